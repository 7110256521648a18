// Enumerates subsets: strictly increasing sequences of `length` values below
// `radix` (the `length`-element subsets of 0..radix-1), in lexicographic order.
//
// Each subset is met once, which an arrangement counter (all orderings of
// the same values) does not give: the maximal trees of a graph are sets of
// edges, so a tree search steps through subsets.
//
// `Next` (p) keeps the digits left of p and raises, from p leftwards, the
// first digit that can still grow (the digit at i can reach at most
// radix - length + i); the digits to its right follow it one by one, the
// least subset with that prefix. From the last position this is the plain
// lexicographic successor; from a position further left it skips every
// subset that shares the digits up to p, so a search prunes a rejected prefix.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class TSubsetCounter {
 public:
  // Starts at 0, 1, ..., length-1; nothing unless 2 <= radix <= 255 and
  // 0 < length < radix.
  static std::optional<TSubsetCounter> Create(int radix, int length);

  int Radix() const { return radix_; }
  int Length() const { return static_cast<int>(digits_.size()); }
  std::span<const std::uint8_t> Digits() const { return digits_; }
  // The digit at i; 0xFF outside 0..length-1.
  std::uint8_t Digit(int i) const;

  // The step described above; `changed` receives the position of the raised
  // digit, or -1 when none can be raised (then the result is false and
  // nothing changes). A position beyond the last is taken as the last; a
  // negative position finds nothing.
  bool Next(int position, int* changed = nullptr);

 private:
  TSubsetCounter(int radix, int length);

  int radix_ = 2;
  std::vector<std::uint8_t> digits_;
};
