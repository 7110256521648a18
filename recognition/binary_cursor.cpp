/*
 * Implements the byte streams declared in binary_cursor.h. The writer appends to its string buffer
 * and can overwrite a word already written. The cursor moves one offset through a borrowed view,
 * and every failure throws with that offset plus the base.
 */
#include "recognition/binary_cursor.h"

#include <cstring>

void TBinaryWriter::Put32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  // Least significant byte first, so 1 is written as 01 00 00 00 and -1 as FF FF FF FF.
  const char bytes[4] = {static_cast<char>(u & 0xffu), static_cast<char>((u >> 8) & 0xffu),
                         static_cast<char>((u >> 16) & 0xffu), static_cast<char>((u >> 24) & 0xffu)};
  buffer_.append(bytes, 4);
}

void TBinaryWriter::PutText(std::string_view text) {
  buffer_.append(text);
  buffer_.push_back('\0');
}

void TBinaryWriter::Patch32(std::size_t offset, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  // buffer_.at throws std::out_of_range when the four bytes do not all lie inside what was
  // written.
  for (std::size_t i = 0; i < 4; ++i) buffer_.at(offset + i) = static_cast<char>((u >> (8 * i)) & 0xffu);
}

void TBinaryCursor::Fail(const std::string& message) const {
  throw TBinaryFormatError(message, base_ + at_);
}

void TBinaryCursor::FailAt(std::size_t offset, const std::string& message) const {
  throw TBinaryFormatError(message, base_ + offset);
}

std::string_view TBinaryCursor::GetBytes(std::size_t n, const char* what) {
  // Fails before the cursor moves, so the reported offset is the start of the missing item.
  if (n > Remaining()) {
    Fail(std::string("the file ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
         std::to_string(Remaining()) + " left)");
  }
  const std::string_view part = bytes_.substr(at_, n);
  at_ += n;
  return part;
}

std::int32_t TBinaryCursor::Get32(const char* what) {
  const std::string_view b = GetBytes(4, what);
  std::uint32_t u = 0;
  // Each byte is cast to unsigned char first, so a byte such as 0xFF is not sign-extended before
  // it is shifted.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[static_cast<std::size_t>(i)])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

std::int32_t TBinaryCursor::GetIn(const char* what, std::int32_t low, std::int32_t high) {
  const std::size_t start = at_;
  const std::int32_t value = Get32(what);
  if (value < low || value > high) {
    // The cursor is rewound so the error names the offset of the bad word, not the byte after it.
    at_ = start;
    Fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
         std::to_string(high));
  }
  return value;
}

std::int32_t TBinaryCursor::GetCount(const char* what, std::size_t minBytesEach) {
  const std::size_t start = at_;
  const std::int32_t count = Get32(what);
  if (count < 0) {
    at_ = start;
    Fail(std::string(what) + " " + std::to_string(count) + " is negative");
  }
  // The division avoids overflow. The comparison uses the bytes after the count word, so the
  // message, built after the rewind, subtracts those 4 bytes again.
  if (minBytesEach > 0 && static_cast<std::size_t>(count) > Remaining() / minBytesEach) {
    at_ = start;
    Fail(std::string(what) + " " + std::to_string(count) + " is larger than the data (" +
         std::to_string(Remaining() - 4) + " bytes left)");
  }
  return count;
}

std::string TBinaryCursor::GetText(const char* what) {
  const void* nul = Remaining() == 0 ? nullptr : std::memchr(bytes_.data() + at_, '\0', Remaining());
  if (nul == nullptr) Fail(std::string("the file ends inside ") + what + " (no terminating NUL)");
  const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nul) - (bytes_.data() + at_));
  std::string text(bytes_.substr(at_, n));
  // The extra 1 consumes the NUL.
  at_ += n + 1;
  return text;
}
