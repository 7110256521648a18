// Enumerates subsets: strictly increasing sequences of `length` values below
// `radix` (the `length`-element subsets of 0..radix-1), in lexicographic
// order, from 0, 1, ..., length-1 to radix-length, ..., radix-1.
//
// `Next` (p) keeps the digits left of p and finds, from p leftwards, the
// first position i whose digit can be raised with room left for the digits
// to its right (digit i at most radix - length + i); it raises that digit by
// one and fills the positions to its right with the values that follow it,
// the least subset with that prefix. From the last position this is the
// plain lexicographic successor; from an earlier one it skips every subset
// that shares the prefix up to p. There are radix choose length subsets.
#pragma once

#include <optional>

#include "foundation/selection_digits.h"

class TSubsetCounter : public TSelectionDigits {
 public:
  // Starts at 0, 1, ..., length-1; nothing unless 2 <= radix <= 255 and
  // 0 < length < radix.
  static std::optional<TSubsetCounter> Create(int radix, int length);

  // The step described above; `changed` receives the position of the raised
  // digit, or -1 when none can be raised (then the result is false and
  // nothing changes). A position beyond the last is taken as the last; a
  // negative position finds nothing.
  bool Next(int position, int* changed = nullptr);

 private:
  TSubsetCounter(int radix, int length) : TSelectionDigits(radix, length) {}
};
