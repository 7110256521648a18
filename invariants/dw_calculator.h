// TDWCalculator: the DW invariant of a 3-manifold for the group Z/2 and the
// 3-cocycle w(a, b, c) = (-1)^(abc), as a state sum over the colourings of
// the 2-cells of a connected special spine.
//
// Read on the triangulation dual to the spine (vertex = tetrahedron, edge =
// triangle, 2-cell = edge, boundary surface of the thickened spine = vertex),
// a colouring of the 2-cells by 0 and 1 that is even at every spine edge (the
// three cell passages along it hold an even number of 1s) is a 1-cocycle x
// with values in Z/2. Ordering the four corners of every tetrahedron by
// their corner numbers (the vertex classes, dw_detail_classes.h) is a
// branching when the four lie in four classes, which the pre-reductions
// (dw_pre_reductions.h) make so. A tetrahedron with corners v0 < v1 < v2 < v3
// then weighs w(x(v0v1), x(v1v2), x(v2v3)), -1 exactly when the three cells
// are coloured 1, and the raw sum adds, over all cocycles, the product of the
// weights. The product is (-1)^<x^3, [M]>, and it does not change when x
// changes by a coboundary, so the raw sum is 2^(b-1) times the invariant
// DW(M) = sum over H^1(M; Z/2) of (-1)^<x^3, [M]> (b the number of vertices,
// each with a sphere for its link): S^3 1, RP^3 0, L(4,1) 2. For a spine of a
// manifold with boundary, some vertices have a boundary surface for their
// link: the triangulation is one of M^, the manifold with its boundary
// surfaces coned off, whose tetrahedra still add up to a cycle mod 2, and the
// raw sum is 2^(b-1) DW(M^) (dw_cohomology_sum.h).
//
// The sum is taken over a tree decomposition of the spine (dw_tree_sum.h),
// one cell at a time in a planned order, as the Turaev-Viro sums are; that
// only reorders the sum over the colourings. On a closed manifold it also
// fixes the gauge: the 2^(b-1) coboundaries move every cocycle, without
// changing its weight, to exactly one that vanishes on the cells of a
// spanning forest of the b vertices, so those cells are held at 0 and the
// sum of the rest is multiplied by 2^(b-1) - the same number, found without
// running through the cocycles that differ by a coboundary. The cost then
// grows like the width of the plan and 2^(dim H^1(M; Z/2)), not like the
// number of cocycles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gmpxx.h>

#include "invariants/dw_tree_sum.h"
#include "invariants/spine_cell_table.h"

class TSpine;

class TDWCalculator {
 public:
  enum TStatus : int { kDone = 1, kStopped = 2, kTimedOut = 3 };

  // Loads a connected special spine. Throws std::invalid_argument, with the
  // reason, when the spine is not connected and special, or when two corners
  // of some dual tetrahedron have one corner number (the spine needs the
  // pre-reductions first).
  void Setup(TSpine& spine);

  // Runs the state sum. A time limit in milliseconds (0 or less: none).
  // kDone with the sum available; kStopped when the stop flag was set;
  // kTimedOut when the limit ran out (then TimeLimitWord holds the limit);
  // either way out early leaves the sum 0, which means nothing. Polls the
  // stop flag every few thousand steps. Throws std::bad_alloc when its
  // tables do not fit.
  TStatus Compute(int timeLimitMs = 0);

  // The raw state sum, exact (2^(b-1) times the invariant on a closed
  // manifold, for any number b of vertex classes).
  const mpz_class& Sum() const { return sum_; }
  int TimeLimitWord() const { return timeLimitWord_; }
  int VertexCount() const { return static_cast<int>(corners_.size()); }
  int EdgeCount() const { return edgeCount_; }
  int CellCount() const { return cells_.Count(); }
  // Number of corner classes (boundary surfaces), and whether each has a
  // sphere for its link (the manifold is closed).
  int CornerClassCount() const { return cornerClasses_; }
  int SphereClassCount() const { return sphereClasses_; }
  bool IsClosed() const { return sphereClasses_ == cornerClasses_; }
  // The four corner numbers of vertex v, face by face of its detail.
  const std::array<int, 4>& CornerNumbers(int v) const { return corners_[static_cast<std::size_t>(v)]; }
  // Positions in the spine's 2-cell order of the cells A, B, C of vertex v.
  const std::array<int, 3>& OrderedTriple(int v) const { return triples_[static_cast<std::size_t>(v)]; }
  // The most cells coloured together at one step of the planned sum.
  int Width() const { return treeSum_ ? treeSum_->Width() : 0; }

 private:
  TSpineCellTable cells_;  // in the spine's 2-cell order
  int edgeCount_ = 0;
  std::shared_ptr<const TDWTreeSum> treeSum_;  // planned by Setup
  std::vector<std::array<int, 4>> corners_;
  std::vector<std::array<int, 3>> triples_;
  int cornerClasses_ = 0;
  int sphereClasses_ = 0;
  mpz_class sum_;
  int timeLimitWord_ = -1;
};
