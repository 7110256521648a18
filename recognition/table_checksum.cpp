#include "recognition/table_checksum.h"

#include "recognition/binary_cursor.h"
#include "recognition/binary_table_file.h"

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr std::size_t kChecksumBytes = 8;
constexpr std::size_t kKeyBytes = sizeof kBinaryTableKey - 1;

}  // namespace

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t start) {
  std::uint64_t hash = start;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

void AppendTableChecksum(std::string& bytes) {
  const std::uint64_t hash = Fnv1a64(bytes);
  for (std::size_t k = 0; k < kChecksumBytes; ++k) bytes += static_cast<char>((hash >> (8 * k)) & 0xFF);
}

std::string_view CheckedTableBytes(std::string_view bytes) {
  TBinaryCursor head(bytes);
  if (bytes.size() < kKeyBytes + 4 || bytes.substr(0, kKeyBytes) != std::string_view(kBinaryTableKey, kKeyBytes))
    return bytes;
  head.Skip(kKeyBytes, "the key");
  if (head.Get32("the version") != kBinaryTableVersion) return bytes;
  if (bytes.size() < kKeyBytes + 4 + kChecksumBytes) head.Fail("the file ends before its checksum");
  const std::string_view table = bytes.substr(0, bytes.size() - kChecksumBytes);
  std::uint64_t stored = 0;
  for (std::size_t k = 0; k < kChecksumBytes; ++k)
    stored |= std::uint64_t{static_cast<unsigned char>(bytes[table.size() + k])} << (8 * k);
  if (stored != Fnv1a64(table))
    throw TBinaryFormatError("the checksum does not match the contents: the file is damaged");
  return table;
}
