// The checksum that closes a table file.
//
// A table file is read with every count and index checked, but a damaged
// byte inside a number that is merely stored (a summand count, a homology
// word) reads as a different, plausible table. Files of version 6 end with
// the 64-bit FNV-1a hash of every byte before it (8 bytes, little endian),
// and a file whose hash does not match is refused before it is parsed.
//
// FNV-1a detects every change of a single byte: each step maps the running
// state bijectively (xor with the byte, then a multiplication by an odd
// prime modulo 2^64), so two states that differ stay different through all
// later bytes. It is no defence against a deliberate forgery, which a table
// file does not need.
//
// Files of version 5 carry no checksum and are read as before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint64_t kFnv1a64Start = 14695981039346656037ULL;

// The hash of the bytes; from another start, the hash of whatever bytes
// gave that start followed by these (the hash is made a byte at a time).
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t start = kFnv1a64Start);

// Appends the checksum of `bytes` to them.
void AppendTableChecksum(std::string& bytes);

// The bytes of the table proper: for a file of version 6, its bytes without
// the checksum, once the checksum matches (TBinaryFormatError otherwise);
// other files are returned whole for the reader to judge.
std::string_view CheckedTableBytes(std::string_view bytes);
