// A sweep over the exceptional fibres of one Seifert piece: each choice of
// fibres under a complexity bound is described as a manifold, and the new
// manifolds are looked for in a given table.
//
// The piece lies over the closed non-orientable surface of Euler
// characteristic -1 and has n pairs: n - 1 exceptional fibres (a_i, b_i)
// with a_0 <= a_1 <= ... and 0 < b_i < a_i coprime to a_i, and last the
// twist (1, b). The first value of fibre i is bounded by a Fibonacci number
// that shrinks with the fibre's distance from the twist: position p (the
// fibre n - 2 - p) is bounded by the entry 16 div (p + 1) - 2 of the table
// 2, 3, 5, 8, 13, ..., 610, 987, 243, 2574 (the Fibonacci numbers but for its
// last two), so 243 next to the twist, then 34, 8, 5, 3 and 2. A pair (a, b) costs about as many spine vertices as the
// subtractive Euclid algorithm takes steps on it, which is why the bounds
// fall so fast as the fibres multiply: a sum of costs stays below 16.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TManifoldTable;

// The largest complexity the sweep estimates; a state whose pairs cost more
// is not looked up.
constexpr std::int64_t kPieceSweepBound = 16;

// The bound of the first value of the fibre at position p (0 to 7).
std::int64_t PieceSweepBound(int position);

// The states of the sweep in order. Stepping works on a digit index over the
// pairs' values (2i for a_i, 2i + 1 for b_i), starting at the twist: the
// twist rises while the estimate of the state stays below the bound; then
// the b of the fibres rise through the values coprime to their a, the later
// fibres restarting (equal a, equal b: the fibres stay sorted); then the a
// rise up to their bounds.
class TPieceSweep {
 public:
  // n from 1 to 8 pairs (the last the twist).
  explicit TPieceSweep(int pairs);
  const std::vector<std::pair<int, int>>& Pairs() const { return pairs_; }
  // Moves to the next state, given the estimate of the current one; false
  // when the sweep has ended.
  bool Next(std::int64_t estimate);

 private:
  void RestartAfter(int fibre);
  std::vector<std::pair<int, int>> pairs_;
  int position_;
};

// The estimate of a state: the bound, unless the pairs' costs plus n + 11
// stay within it; then the piece estimate of the pairs (SpecialPieceEstimate).
std::int64_t PieceSweepEstimate(const std::vector<std::pair<int, int>>& pairs);

struct TPieceSweepCounts {
  std::uint64_t states = 0;
  std::uint64_t lookups = 0;
  std::uint64_t newEntries = 0;
  std::uint64_t matches = 0;
};

// Sweeps the piece with the given number of pairs; every state whose
// estimate is at most the given table's largest complexity is described and
// looked up in a fresh table, and each new manifold is searched for in the
// given table. Each match adds a line to the report. The sweep ends early
// after more than 40,000 new manifolds. Polls the stop flag.
TPieceSweepCounts FibonacciTableExperiment(const TManifoldTable& given, int pairs, std::string& report);
