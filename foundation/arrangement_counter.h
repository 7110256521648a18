// Enumerates arrangements: sequences of `length` pairwise different values
// below `radix`, in lexicographic order (the maximal trees of a graph are
// searched as arrangements of edge indices).
//
// `Next` (p) keeps the digits left of p and finds, from p leftwards, the
// first position whose digit can be raised to a value that is larger, below
// the radix and unused by the digits left of it; it takes the smallest such
// value and fills the positions to its right with the smallest unused values
// in increasing order, the least arrangement with that prefix. From the last
// position this is the plain lexicographic successor.
#pragma once

#include <optional>

#include "foundation/selection_digits.h"

class TArrangementCounter : public TSelectionDigits {
 public:
  // Starts at 0, 1, ..., length-1; nothing unless 2 <= radix <= 255 and
  // 0 < length < radix.
  static std::optional<TArrangementCounter> Create(int radix, int length);

  // The step described above; `changed` receives the position of the raised
  // digit, or -1 when none can be raised (then the result is false and
  // nothing changes). A position beyond the last is taken as the last; a
  // negative position finds nothing.
  bool Next(int position, int* changed = nullptr);

 private:
  TArrangementCounter(int radix, int length) : TSelectionDigits(radix, length) {}
};
