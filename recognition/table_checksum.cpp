/*
 * Frames a table file with an optional closing block and checks byte-level hashes over it.
 * AppendTableExtension writes the key, a version word, the contents, a size word giving the
 * block's total length, and then an 8-byte hash of everything before it, table bytes included.
 * SplitTableFile works back from the end: it uses the size word to find the block start and the
 * key to recognise the block. It treats a missing or malformed frame as a plain table, and throws
 * only when a recognised block fails its hash or has the wrong version. CheckedOwnLayoutBytes
 * checks just a trailing hash. All multi-byte words are little-endian.
 */
#include "recognition/table_checksum.h"

#include "recognition/binary_cursor.h"

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::size_t kChecksumBytes = 8;
// The count excludes the key array's terminating null, so only the key's characters are written
// and compared.
constexpr std::size_t kKeyBytes = sizeof kTableExtensionKey - 1;
// The key, the version word, the size word and the hash.
constexpr std::size_t kFrameBytes = kKeyBytes + 4 + 4 + kChecksumBytes;
constexpr char kDamagedFileText[] = "the checksum does not match the contents: the file is damaged";

// This reads the last eight bytes as a little-endian value; the caller must first make sure the
// input holds at least that many.
std::uint64_t StoredHash(std::string_view bytes) {
  std::uint64_t stored = 0;
  const std::size_t at = bytes.size() - kChecksumBytes;
  for (std::size_t k = 0; k < kChecksumBytes; ++k)
    stored |= std::uint64_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return stored;
}

std::uint32_t WordAt(std::string_view bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (std::size_t k = 0; k < 4; ++k) u |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * k);
  return u;
}

void PutWord(std::string& bytes, std::uint32_t u) {
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>((u >> (8 * k)) & 0xFF);
}

}  // namespace

// Each byte is XORed into the hash and then multiplied; passing an earlier result as start
// continues the hash over a concatenation.
std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t start) {
  std::uint64_t hash = start;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

void AppendTableExtension(std::string& bytes, std::string_view contents) {
  bytes.append(kTableExtensionKey, kKeyBytes);
  PutWord(bytes, kTableExtensionVersion);
  bytes.append(contents);
  // The size word counts the whole block, so contents of 10 bytes give kFrameBytes + 10, and
  // SplitTableFile subtracts this from the file length.
  PutWord(bytes, static_cast<std::uint32_t>(kFrameBytes + contents.size()));
  // The hash covers the table bytes already in `bytes` as well as the block, so a change anywhere
  // before the hash is detected.
  const std::uint64_t hash = Fnv1a64(bytes);
  for (std::size_t k = 0; k < kChecksumBytes; ++k) bytes += static_cast<char>((hash >> (8 * k)) & 0xFF);
}

TTableFileParts SplitTableFile(std::string_view bytes) {
  TTableFileParts parts;
  parts.table = bytes;
  // Input too short, a size word out of range, or a key mismatch all leave the whole input as the
  // table with no extension, not an error.
  if (bytes.size() < kFrameBytes) return parts;
  const std::size_t size = WordAt(bytes, bytes.size() - kChecksumBytes - 4);
  if (size < kFrameBytes || size > bytes.size()) return parts;
  const std::size_t start = bytes.size() - size;
  if (bytes.substr(start, kKeyBytes) != std::string_view(kTableExtensionKey, kKeyBytes)) return parts;
  // The block is there: the hash must hold, and then the version.
  // The hash tells that some byte changed, not which one: the fault has no
  // place to name.
  if (StoredHash(bytes) != Fnv1a64(bytes.substr(0, bytes.size() - kChecksumBytes)))
    throw TBinaryFormatError(kDamagedFileText);
  // The version is checked only after the hash has matched.
  const std::uint32_t version = WordAt(bytes, start + kKeyBytes);
  if (version != kTableExtensionVersion) {
    throw TBinaryFormatError("the closing block is of version " + std::to_string(version) + ", only version " +
                                 std::to_string(kTableExtensionVersion) + " is read",
                             start + kKeyBytes);
  }
  parts.table = bytes.substr(0, start);
  parts.hasExtension = true;
  // The contents are the bytes between the version word and the size word.
  parts.contents = bytes.substr(start + kKeyBytes + 4, size - kFrameBytes);
  return parts;
}

std::string_view CheckedOwnLayoutBytes(std::string_view bytes) {
  // Input shorter than this minimum throws, with the input's length as the position.
  if (bytes.size() < 14 + 4 + kChecksumBytes)
    throw TBinaryFormatError("the file ends before its checksum", bytes.size());
  // The returned view is the input without its trailing hash.
  const std::string_view table = bytes.substr(0, bytes.size() - kChecksumBytes);
  if (StoredHash(bytes) != Fnv1a64(table)) throw TBinaryFormatError(kDamagedFileText);
  return table;
}
