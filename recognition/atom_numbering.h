// Numbering the atoms of a molecule by their piece codes, and the orders in
// which atoms of equal codes are tried.
//
// The canonical code of a molecule lists its atoms in the order of their
// numbers. Atoms of different codes are ordered by their codes, so only the
// atoms that share a code are left to the search, which tries every order of
// them (OrderingSearch). An open torus whose coordinates are kept (its virtual
// edge has a gluing of non-zero determinant) is a labelled boundary component
// and keeps its own number.
#pragma once

#include <vector>

#include "model/object_table.h"

// Numbering by piece code: the virtual atoms whose edge has a gluing of
// non-zero determinant keep their numbers, the greatest of which is m (0 when
// there is none); every other vertex is numbered from m + 1 in passes: the
// least code (BuildPieceCode mode 2, or the code a vertex holds) among the
// vertices not yet numbered gives the pass's number to every vertex of an
// equal code, and the next pass's number is greater by the number of vertices
// so numbered. Atoms of one number therefore have equal codes.
void NumberAtomsByPieceCode(TObjectTable& molecule);

// The orders of k atoms that share a number a: atom i (in table order) gets
// a + order[i]. For k = 2: (0, 1), (1, 0); for k = 3: (0, 1, 2), (0, 2, 1),
// (2, 0, 1), (2, 1, 0), (1, 2, 0), (1, 0, 2); for larger k all k! orders
// in lexicographic order from the identity.
class TAtomOrdering {
 public:
  explicit TAtomOrdering(int k);
  const std::vector<int>& Order() const { return order_; }
  // The next order; false (back at the first) after the last.
  bool Next();

 private:
  std::vector<int> order_;
  int step_ = 0;
};
