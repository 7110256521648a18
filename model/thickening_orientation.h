// The orientability of a thickened spine's manifold, read from the sides
// that the "+" copies of its cells take.
//
// Around a thick edge the three wings stand in the cyclic order of their
// positions, which with the edge's direction orients the manifold near the
// edge; a cell's word with its "+" side orients it near the cell. Where
// passage i of cell c runs along edge e the two agree or not by the sign
// s = (+1 along e, -1 against) x (+1 when the "+" side lies towards the next
// position, -1 towards the one before). The manifold is orientable exactly
// when signs o(e), w(c) exist with s = o(e) w(c) at every passage: each cell
// asks its edges to agree pairwise, kept in a union-find of the edges with
// parities (near-linear in the number of passages).
//
// The details description of the spine answers for the component of the
// spine's first vertex (its marks spread from there); so does this, from the
// class of that vertex's first edge.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/flat_pointer_map.h"

class TComplex;
class TStopPoll;
struct TObjectHeader;

class TThickeningOrientation {
 public:
  // The passages of a cell that TThickCell::BuildAll thickened, with the
  // turns it recorded (forward[i]: the "+" side of passage i lies towards
  // the next wing position).
  void AddCell(const TObjectHeader* cell, const std::vector<signed char>& forward, TStopPoll& poll);
  // Room for this many edges, so that the tables are made once instead of
  // growing as the cells come (every thickening of a small spine paid for
  // that).
  void Reserve(std::size_t edges);
  // A cell that was not walked leaves the answer to the details.
  void Decline() { incomplete_ = true; }
  // 1 orientable, 0 not; -1 when the passages do not decide it (a spine
  // without vertices, a cell left out), for the details to answer.
  int Orientability(const TComplex& spine) const;

 private:
  int NodeOf(const TObjectHeader* edge);
  int Find(int x, int& parity) const;
  void Join(int a, int b, int parity);

  TFlatPointerMap<int> nodeOf_;  // 1 + the edge's node
  mutable std::vector<int> parent_;
  mutable std::vector<signed char> parity_;
  std::vector<int> size_;
  std::vector<bool> conflict_;
  bool incomplete_ = false;
};
