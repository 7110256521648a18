// TDWTreeSum: the DW state sum of a special spine (dw_calculator.h) by
// dynamic programming over a tree decomposition.
//
// The sum runs over the colourings of the 2-cells by 0 and 1 of a product of
// local factors: one per edge (1 when the three cell passages along it hold
// an even number of 1s, else 0) and one per vertex (-1 when its three
// ordered cells A, B, C are all coloured 1, else +1). As for the
// Turaev-Viro sums (turaev_viro_tree_sum.h), it is taken one cell at a time
// in an order planned by least fill-in (elimination_order.h): the factors
// that hold the cell are multiplied and summed over its colour into one new
// factor on the other cells of its bag. The new factors keep only their
// non-zero entries; a step whose bucket holds such a table runs through that
// table's entries rather than through the colourings of its cells, and the
// edge factors cut every odd colouring off as soon as its last cell is
// coloured. A step therefore costs about the number of colourings of its bag
// that satisfy its edges, which the caller keeps small by holding the cells
// of a gauge at 0 (dw_calculator.h); without that, every coboundary would
// multiply the tables.
//
// The arithmetic is exact: the tables hold checked 64-bit integers, and a
// sum whose entries overflow them is taken again with GMP's integers. The
// gauge factor and the factor 2 of every cell that no factor holds are a
// power of two applied to the big result at the end, so any number of vertex
// classes is summed (their count only sets that power).
//
// Caveats: bags of more than kMaxBag cells are refused (Feasible()); the
// tables grow with the width, so memory grows like time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <gmpxx.h>

// The DW colouring problem in plain numbers: cells 0..n-1, the three cell
// passages at every edge (a cell twice when it runs through the edge twice)
// and the ordered cells A, B, C at every vertex. Cells marked in fixedZero
// (empty: none) keep the colour 0, and the sum over the other cells is
// multiplied by 2^gaugeFactorLog2: the caller's gauge fixing (a cell held at
// 0 must be one that every orbit of colourings of equal weight can be moved
// to 0 on, as a spanning forest of the dual triangulation's vertices is).
struct TDWSumShape {
  int cellCount = 0;
  std::vector<std::array<int, 3>> edges;
  std::vector<std::array<int, 3>> triples;
  std::vector<char> fixedZero;
  int gaugeFactorLog2 = 0;
};

class TDWTreeSum {
 public:
  // The table keys hold one bit a cell.
  static constexpr int kMaxBag = 64;

  // Plans the elimination order. Polls the stop flag while it plans.
  explicit TDWTreeSum(TDWSumShape shape);

  int Width() const { return width_; }
  bool Feasible() const { return width_ <= kMaxBag; }

  // Called every few thousand steps; it may throw (TComputationStopped) or
  // return false to give up.
  using TPoll = std::function<bool()>;

  // The state sum; empty when the poll gave up. Throws std::length_error
  // when not Feasible(), std::bad_alloc when the tables do not fit.
  std::optional<mpz_class> Sum(const TPoll& poll) const;

 private:
  TDWSumShape shape_;
  std::vector<int> order_;
  int width_ = 0;
};
