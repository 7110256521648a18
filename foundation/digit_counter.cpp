/*
 * Implements the odometer declared in digit_counter.h. Create checks the radix and length and can
 * also count the states. Next, SetDigit and Fill keep top_ an upper bound on the last non-zero
 * digit, so that each step clears only the digits between the raised one and top_. The remaining
 * members read, count or compare the digits without changing them.
 */
#include "foundation/digit_counter.h"

#include <algorithm>

std::optional<TDigitCounter> TDigitCounter::Create(int radix, int length, std::uint64_t* total) {
  if (radix < 1 || radix > 255 || length < 1) return std::nullopt;
  if (total != nullptr) {
    std::uint64_t states = 1;
    for (int i = 0; i < length; ++i) {
      // Each factor is checked, and an overflow stops the loop at the saturated value: radix 2
      // with length 63 gives 2^63, while length 64 gives UINT64_MAX.
      if (__builtin_mul_overflow(states, static_cast<std::uint64_t>(radix), &states)) {
        states = UINT64_MAX;
        break;
      }
    }
    *total = states;
  }
  return TDigitCounter(radix, length);
}

bool TDigitCounter::CopyInto(TDigitCounter& target) const {
  // Only the digits and top_ are copied; the target keeps its own radix_.
  if (target.digits_.size() != digits_.size()) return false;
  target.digits_ = digits_;
  target.top_ = top_;
  return true;
}

bool TDigitCounter::Next(int position, int* changed) {
  if (changed != nullptr) *changed = -1;
  if (position < 0) return false;
  // The position is clamped to the last digit, so Next(1000) on a counter of length 3 starts at
  // position 2.
  int p = std::min(position, Length() - 1);
  for (; p >= 0; --p) {
    if (digits_[p] < radix_ - 1) {
      ++digits_[p];
      // Right of top_ every digit is 0 already.
      if (top_ > p) std::fill(digits_.begin() + p + 1, digits_.begin() + top_ + 1, 0);
      top_ = p;
      if (changed != nullptr) *changed = p;
      return true;
    }
  }
  return false;
}

std::uint8_t TDigitCounter::Digit(int i) const {
  // The unsigned cast turns a negative i into a huge value, so this one comparison rejects both
  // ends.
  return static_cast<unsigned>(i) < digits_.size() ? digits_[i] : 0xFF;
}

void TDigitCounter::SetDigit(int i, std::uint8_t d) {
  if (static_cast<unsigned>(i) >= digits_.size()) return;
  digits_[i] = d;
  // Writing 0 never lowers top_: a top_ that is too high still has only zeros to its right, and
  // that is all Next relies on.
  if (d != 0 && i > top_) top_ = i;
}

void TDigitCounter::Fill(std::uint8_t d) {
  std::fill(digits_.begin(), digits_.end(), d);
  top_ = d != 0 ? Length() - 1 : -1;
}

int TDigitCounter::CountNonZero() const {
  return static_cast<int>(std::count_if(digits_.begin(), digits_.end(),
                                        [](std::uint8_t d) { return d != 0; }));
}

std::uint8_t TDigitCounter::MaxDigit() const {
  if (digits_.empty()) return 0;
  return *std::max_element(digits_.begin(), digits_.end());
}

int TDigitCounter::Compare(const TDigitCounter& other) const {
  if (digits_.size() != other.digits_.size()) return 0;
  // The vectors compare lexicographically from position 0, the most significant digit.
  if (digits_ < other.digits_) return 1;
  if (digits_ > other.digits_) return 3;
  return 2;
}
