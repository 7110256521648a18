#include "foundation/subset_counter.h"

#include <algorithm>

std::optional<TSubsetCounter> TSubsetCounter::Create(int radix, int length) {
  if (radix < 2 || radix > 255 || length < 1 || length >= radix) return std::nullopt;
  return TSubsetCounter(radix, length);
}

TSubsetCounter::TSubsetCounter(int radix, int length)
    : radix_(radix), digits_(static_cast<std::size_t>(length)) {
  for (int i = 0; i < length; ++i) digits_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

std::uint8_t TSubsetCounter::Digit(int i) const {
  return static_cast<unsigned>(i) < digits_.size() ? digits_[static_cast<std::size_t>(i)] : 0xFF;
}

bool TSubsetCounter::Next(int position, int* changed) {
  if (changed != nullptr) *changed = -1;
  if (position < 0) return false;
  const int length = Length();
  const int last = std::min(position, length - 1);
  for (int p = last; p >= 0; --p) {
    // The digit at p must leave room for the length - 1 - p larger ones after it.
    if (digits_[static_cast<std::size_t>(p)] + 1 > radix_ - length + p) continue;
    ++digits_[static_cast<std::size_t>(p)];
    for (int i = p + 1; i < length; ++i) {
      digits_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digits_[static_cast<std::size_t>(i - 1)] + 1);
    }
    if (changed != nullptr) *changed = p;
    return true;
  }
  return false;
}
