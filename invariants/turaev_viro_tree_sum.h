// TTuraevViroTreeSum: the Turaev-Viro state sum of a special spine by
// dynamic programming over a tree decomposition, exactly.
//
// The state sum is a sum over the colourings of the 2-cells of a product of
// local weights: one per 2-cell ((-1)^c [c+1]), one per edge (the triangle
// weight F(a,b,c) times the sign (-1)^((a+b+c)/2), zero unless the triple is
// admissible) and one per vertex (the Racah sum of its six colours, zero
// unless its four triples are admissible); see turaev_viro_calculator.h for
// why these are the factors. A sum of products of local factors can be taken
// one variable at a time (variable elimination): the factors that hold cell
// x are multiplied together and summed over the colour of x, which leaves
// one new factor on the other cells they hold (the bag of x minus x). The
// cost is the number of admissible colourings of each bag, so it grows like
// (r - 1)^w with w the width of the elimination order (one more than the
// treewidth of the graph whose nodes are the cells and whose edges join cells
// that meet at a vertex), not like (r - 1)^F. The order is chosen greedily by
// least fill-in, which is near optimal on the small spines of the field.
//
// The arithmetic is exact and only reorders the products and sums of the
// colouring-by-colouring sum, so both give the same number.
//
// Caveats: a spine of width above kMaxBag (the bags are keyed by 4 bits a
// cell) is refused by Feasible(); the intermediate factors keep one number
// per admissible colouring of a bag, so memory grows like time.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "invariants/cyclotomic_number.h"

class TTuraevViroOrderTables;

// The colouring problem of a special spine in plain numbers: cells 0..F-1,
// the three cells at every edge and the six cells at every vertex in
// tetrahedral order (places (0,1,2), (0,4,5), (1,3,5), (2,3,4) are the
// triples of the four edge ends).
struct TStateSumShape {
  int cellCount = 0;
  std::vector<std::array<int, 3>> edges;
  std::vector<std::array<int, 6>> vertices;
};

class TTuraevViroTreeSum {
 public:
  static constexpr int kMaxBag = 16;

  // Plans the elimination order (greedy least fill-in; cost about F^2 times
  // the square of the bag size). Polls the stop flag while it plans.
  explicit TTuraevViroTreeSum(TStateSumShape shape);

  // The largest bag of the plan: the cells coloured together at one step.
  int Width() const { return width_; }
  bool Feasible() const { return width_ <= kMaxBag && shape_.cellCount > 0; }

  // Called every few thousand steps with the share of the work done (0..1);
  // it may throw (TComputationStopped) or return false to give up.
  using TPoll = std::function<bool(double share)>;

  // The state sum over the colourings with colours 0..r-2 (all of them, or
  // only the even ones for the homologically trivial part), r being the order
  // of the tables. Empty when the poll gave up. Requires Feasible().
  // Throws what the arithmetic throws (std::bad_alloc).
  std::optional<TCyclotomicNumber> Sum(TTuraevViroOrderTables& tables, bool evenOnly,
                                       const TPoll& poll) const;

 private:
  TStateSumShape shape_;
  std::vector<int> order_;  // the cells in elimination order
  int width_ = 0;
};
