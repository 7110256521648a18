// Little-endian byte streams for the binary table file.
//
// Every value of a table file is written field by field through
// TBinaryWriter and read back through TBinaryCursor; no structure is ever
// copied as a memory image, so a file means the same on every platform and
// a pointer can never come back from disk. Integers are 32-bit two's
// complement, least significant byte first; a text is its bytes followed by
// one NUL.
//
// The cursor checks every read against the bytes that remain and every
// count against what that many items would need at the least, so a damaged
// or hostile file can neither read past its end nor make the reader reserve
// memory it does not describe. A failure throws TBinaryFormatError, whose
// text names the item and the byte offset where reading stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct TBinaryFormatError : std::runtime_error {
  // A fault of the table as a whole, at no one place of the file.
  explicit TBinaryFormatError(const std::string& message) : std::runtime_error(message) {}
  // A fault found at a byte of the file, which the message names.
  TBinaryFormatError(const std::string& message, std::size_t offset)
      : std::runtime_error(message + " at byte " + std::to_string(offset)), at(offset) {}
  // How far reading came (the byte offset); npos for a fault of the whole.
  std::size_t at = std::string::npos;
};

class TBinaryWriter {
 public:
  void Put32(std::int32_t value);
  void PutBytes(std::string_view bytes) { buffer_.append(bytes); }
  // The text and one NUL. A text must not hold a NUL itself.
  void PutText(std::string_view text);
  // Overwrites a word written earlier at the byte offset.
  void Patch32(std::size_t offset, std::int32_t value);
  std::size_t Size() const { return buffer_.size(); }
  const std::string& Bytes() const { return buffer_; }
  // The bytes written, handed over (the writer is empty afterwards).
  std::string Take() { return std::move(buffer_); }

 private:
  std::string buffer_;
};

class TBinaryCursor {
 public:
  // `base` is the offset of the bytes in their file, for the messages.
  explicit TBinaryCursor(std::string_view bytes, std::size_t base = 0) : bytes_(bytes), base_(base) {}

  std::size_t Offset() const { return at_; }
  std::size_t Remaining() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  // The bytes not read yet (for a reader of its own, which then Skips what
  // it took).
  std::string_view Rest() const { return bytes_.substr(at_); }

  // `what` names the item in the error message.
  std::int32_t Get32(const char* what);
  // A word that must lie in [low, high].
  std::int32_t GetIn(const char* what, std::int32_t low, std::int32_t high);
  // A count of items of at least `minBytesEach` bytes each: non-negative and
  // no larger than the remaining bytes allow.
  std::int32_t GetCount(const char* what, std::size_t minBytesEach);
  std::string_view GetBytes(std::size_t n, const char* what);
  // Bytes up to the next NUL, which is consumed.
  std::string GetText(const char* what);
  void Skip(std::size_t n, const char* what) { GetBytes(n, what); }

  [[noreturn]] void Fail(const std::string& message) const;
  // A fault of an item read before, at its offset (an Offset() of this
  // cursor).
  [[noreturn]] void FailAt(std::size_t offset, const std::string& message) const;

 private:
  std::string_view bytes_;
  std::size_t base_ = 0;
  std::size_t at_ = 0;
};
