// The digits shared by the arrangement and subset counters: `length` values
// below `radix`, at most 255 of them, starting at 0, 1, ..., length-1. The
// counters differ only in how they step (arrangement_counter.h,
// subset_counter.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class TSelectionDigits {
 public:
  int Radix() const { return radix_; }
  int Length() const { return static_cast<int>(digits_.size()); }
  std::span<const std::uint8_t> Digits() const { return digits_; }
  // The digit at i; 0xFF outside 0..length-1.
  std::uint8_t Digit(int i) const {
    return static_cast<unsigned>(i) < digits_.size() ? digits_[static_cast<std::size_t>(i)] : 0xFF;
  }

  // The bounds of every counter: 2 <= radix <= 255 and 0 < length < radix.
  static bool InBounds(int radix, int length) { return radix >= 2 && radix <= 255 && length >= 1 && length < radix; }

 protected:
  TSelectionDigits(int radix, int length) : radix_(radix), digits_(static_cast<std::size_t>(length)) {
    for (int i = 0; i < length; ++i) digits_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  }

  int radix_ = 2;
  std::vector<std::uint8_t> digits_;
};
