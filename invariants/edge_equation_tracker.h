// The edge equations of the surface search, kept up to date as the digit
// counter steps instead of checked afresh for every vector.
//
// The search visits plate-count vectors in lexicographic order. A step of
// the counter (TDigitCounter::Next) raises one digit and sets every digit
// right of it to 0, so it changes only that digit and the non-zero digits
// right of it; and an edge looks only at the digits of its three wings. The
// tracker keeps, for the vector it followed last, which edges fail, and on
// a step re-checks just the edges of the changed cells. The search's skip
// position is the least largest-cell index of a failing edge: the failing
// edges are counted by that index in a bitset of a few levels, whose lowest
// set position is found in one word per level.
//
// A step then costs the edges of the cells it changes, not all edges. Each
// non-zero digit is set once and cleared once, so over a whole enumeration
// the work is that of the vectors visited times the length of a 2-cell's
// boundary, where the full check costs the vectors times the edge count:
// on the spine of a layered lens space of 20,000 cells, which visits tens of
// thousands of vectors before its one surface, some seconds became some
// tens of milliseconds.
//
// The answers are those of CheckEdgeEquations on the same vector: the same
// vectors pass and the same skip positions come out, so the enumeration
// finds the same surfaces in the same order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "invariants/surface_wing_tables.h"

// The equations of one edge: the wing counts x, y, z have an even sum and
// none exceeds the sum of the other two. A missing wing counts 0.
inline bool EdgeEquationsHold(const TEdgeWingRecord& r, std::span<const std::uint8_t> plates) {
  int x[3];
  for (std::size_t w = 0; w < 3; ++w) x[w] = r.cells[w] >= 0 ? plates[static_cast<std::size_t>(r.cells[w])] : 0;
  const int sum = x[0] + x[1] + x[2];
  const int largest = x[0] > x[1] ? (x[0] > x[2] ? x[0] : x[2]) : (x[1] > x[2] ? x[1] : x[2]);
  return sum % 2 == 0 && 2 * largest <= sum;
}

class TEdgeEquationTracker {
 public:
  // For vectors over `cellCount` cells (the length of the counter it will
  // follow), starting at the all-zero vector, where every edge holds. The
  // table must name cells below cellCount only (std::invalid_argument
  // otherwise). Cost: linear in the table and the cell count.
  TEdgeEquationTracker(const TEdgeWingTable& edges, int cellCount);

  // Follows one step of the counter: `digits` is the counter after Next
  // returned true with `changed` the raised position, and the tracker
  // followed every step before it from the all-zero vector. Cost: the
  // edges of the cells whose digit changed.
  void Follow(std::span<const std::uint8_t> digits, int changed);

  // CheckEdgeEquations for the vector followed last: true when every edge
  // holds; otherwise false with skip lowered to the least largest-cell
  // index of a failing edge. Cost: one word per level of the bitset.
  bool Holds(int& skip) const;

 private:
  void Refresh(int cell, std::span<const std::uint8_t> digits);
  void MarkFailing(int position);
  void UnmarkFailing(int position);

  const TEdgeWingTable& edges_;
  // The edges of each cell, each edge once: cellEdges_[cellStart_[c] ..
  // cellStart_[c + 1]).
  std::vector<std::int32_t> cellStart_;
  std::vector<std::int32_t> cellEdges_;
  std::vector<std::uint8_t> failing_;  // per edge
  // Failing edges per largest-cell index, and the bitset of the indices
  // with any: levels_[0] one bit per index, each level above one bit per
  // word below it, the last level a single word.
  std::vector<std::int32_t> failingAt_;
  std::vector<std::vector<std::uint64_t>> levels_;
  // The positions of the non-zero digits, ascending: the ones a step may
  // clear are at the end.
  std::vector<std::int32_t> nonZero_;
};
