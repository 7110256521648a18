// The checksum and the closing block of a table file.
//
// A table file is read with every count, index and value checked, but a
// damaged byte inside a number that is merely stored (a summand count, a
// homology word) can read as a different, plausible table. A file written
// here therefore ends with a closing block after the last item of the
// base layout (binary_table_file.h), where a reader that walks that layout
// never looks:
//   the key "TableExtension" (14 bytes, no NUL), the block's version (1),
//   the block's contents (what the base layout cannot hold), the number of
//   bytes of the whole block from its key to its end, and the 64-bit FNV-1a
//   hash of every byte of the file before the hash (8 bytes, little endian).
// The size word at a fixed place from the end finds the block; a file whose
// hash does not match is refused before it is parsed. A file without the
// block is read as the base layout alone.
//
// FNV-1a detects every change of a single byte: each step maps the running
// state bijectively (xor with the byte, then a multiplication by an odd
// prime modulo 2^64), so two states that differ stay different through all
// later bytes. It is no defence against a deliberate forgery, for which the
// reader checks every value against what a table can hold.
//
// The program's own version 6 ended with the same hash, without the block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint64_t kFnv1a64Start = 14695981039346656037ULL;

// The hash of the bytes; from another start, the hash of whatever bytes
// gave that start followed by these (the hash is made a byte at a time).
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t start = kFnv1a64Start);

inline constexpr char kTableExtensionKey[] = "TableExtension";
inline constexpr int kTableExtensionVersion = 1;

// Appends the closing block holding `contents` to the bytes of a table.
void AppendTableExtension(std::string& bytes, std::string_view contents);

// A table file cut at its closing block.
struct TTableFileParts {
  std::string_view table;  // the base layout
  bool hasExtension = false;
  std::string_view contents;  // the block's contents (when it has one)
};

// Finds the closing block. A file whose end has the block's shape must
// carry a matching hash (TBinaryFormatError otherwise, at no place: the hash
// does not tell which byte changed);
// any other file is returned whole as the base layout.
TTableFileParts SplitTableFile(std::string_view bytes);

// The bytes of a file of the program's version 6 without its hash, once
// the hash matches (TBinaryFormatError otherwise).
std::string_view CheckedOwnLayoutBytes(std::string_view bytes);
