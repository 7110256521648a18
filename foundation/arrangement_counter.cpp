/*
 * Steps to the next arrangement by scanning leftwards from the given position for a digit that can
 * be raised, then rebuilding everything to its right.
 */
#include "foundation/arrangement_counter.h"

#include <algorithm>
#include <array>

std::optional<TArrangementCounter> TArrangementCounter::Create(int radix, int length) {
  if (!InBounds(radix, length)) return std::nullopt;
  return TArrangementCounter(radix, length);
}

bool TArrangementCounter::Next(int position, int* changed) {
  if (changed != nullptr) *changed = -1;
  if (position < 0) return false;
  const int last = std::min(position, Length() - 1);
  for (int p = last; p >= 0; --p) {
    // Values used by the digits left of p; a local table, one flag per value.
    std::array<bool, 256> used{};
    for (int i = 0; i < p; ++i) used[digits_[i]] = true;
    int raised = digits_[p] + 1;
    while (raised < radix_ && used[raised]) ++raised;
    if (raised >= radix_) continue;
    digits_[p] = static_cast<std::uint8_t>(raised);
    used[raised] = true;
    int value = 0;
    // For example, take radix 4 and digits 0,1,3 from position 2. At p=2 no free value lies above
    // 3. At p=1 the digit rises to 2, and the tail refills with 1, giving 0,2,1.
    for (int i = p + 1; i < Length(); ++i) {
      while (used[value]) ++value;
      digits_[i] = static_cast<std::uint8_t>(value);
      used[value] = true;
    }
    if (changed != nullptr) *changed = p;
    return true;
  }
  return false;
}
