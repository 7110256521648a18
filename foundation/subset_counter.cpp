#include "foundation/subset_counter.h"

#include <algorithm>

std::optional<TSubsetCounter> TSubsetCounter::Create(int radix, int length) {
  if (!InBounds(radix, length)) return std::nullopt;
  return TSubsetCounter(radix, length);
}

bool TSubsetCounter::Next(int position, int* changed) {
  if (changed != nullptr) *changed = -1;
  if (position < 0) return false;
  const int length = Length();
  for (int p = std::min(position, length - 1); p >= 0; --p) {
    // The largest value position p can hold leaves radix - 1 - that value
    // values for the length - 1 - p positions to its right.
    const int largest = radix_ - length + p;
    if (digits_[static_cast<std::size_t>(p)] >= largest) continue;
    int value = digits_[static_cast<std::size_t>(p)] + 1;
    for (int i = p; i < length; ++i) digits_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value++);
    if (changed != nullptr) *changed = p;
    return true;
  }
  return false;
}
