// The gluing matrix of a boundary torus that carries two pairs of curves.
//
// The labels of a boundary torus carry four closed curves as edge weights
// (model/edge_labels.h): curves 0 and 1 are one basis of H_1 of the torus
// (the coordinates of the piece on one side), curves 2 and 3 another (those
// of the piece glued on). Reduced to one vertex, the torus has two edges
// E1, E2, a basis of its H_1, and each curve is the combination of them its
// labels give. With A the matrix whose rows are (curve 0, curve 1) written in
// E1, E2 and B the same for curves 2 and 3, the gluing matrix is the product
// of the inverse of A^T with B^T (A^T has a row per edge holding its labels 0
// and 1, B^T its labels 2 and 3): it relates the two bases. Both pairs being
// bases, A and B are unimodular and so is the result.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class TComplex;
class TIntMatrix;
struct TObjectHeader;

// The frame in which the curves of a torus are read: a basis of its H_1 by a
// spanning tree of its graph and one of its dual graph (the two edges in
// neither close up to the basis), and the order in which a curve is brought
// onto those two edges by subtracting boundaries of cells. It depends on the
// cells alone: read once, it gives the coordinates of whatever curves the
// labels carry, until a cell, edge or vertex of the surface changes (then it
// must be read again). Reading costs linear time in the surface (times the
// longest cell); each curve's coordinates the same without the set-up.
class TTorusFrame {
 public:
  // false when the surface is not a torus, or is not a complex of that shape
  // (a cell attached at a vertex, an edge without its ends; reported as an
  // internal error). The frame then gives no coordinates.
  bool Read(const TComplex& surface);
  // The same for a surface whose class (TComplex::SurfaceClass) the caller
  // already knows, say from its spine, which can tell it without walking the
  // surface: the frame is read only for class 2.
  bool Read(const TComplex& surface, int surfaceClass);
  bool IsValid() const { return valid_; }
  // The coordinates of label curve 0..3 on the two basis edges (0, 0 when
  // the frame is not valid).
  void Coordinates(int curve, long long out[2]) const;
  // SpineBoundaryGluingMatrix of the surface as its labels stand now.
  int GluingMatrix(int out[4]) const;

 private:
  bool ReadShape(const TComplex& surface);
  int CoefficientIn(int cell, int edge) const;

  bool valid_ = false;
  std::vector<const TObjectHeader*> edges_;
  std::vector<std::pair<int, int>> words_;
  std::vector<std::size_t> wordStart_;
  std::vector<int> order_;
  std::vector<int> parentEdge_;
  std::vector<int> parentCell_;
  int left_[2] = {-1, -1};
  std::vector<int> leftCells_[2];
  mutable std::vector<long long> x_;
};

// The gluing matrix from the coordinates of curves 0 .. 3 in one frame: 1
// and out written when curves 0 and 1 are a basis (determinant +-1), else 0.
int TorusGluingMatrix(const long long first[2], const long long second[2], const long long third[2],
                      const long long fourth[2], int out[4]);

// Writes the four entries of the gluing matrix (rows first) into out. The
// basis E1, E2 is read off the surface as it stands, by a spanning tree of
// its graph and one of its dual graph (the two edges in neither close up to
// a basis of H_1), and every curve is brought onto those two edges by
// subtracting boundaries of cells: the same matrix as a reduction of the
// surface to one vertex would give, without a copy. Cost linear in the
// surface (times the longest cell). Returns 1; 0 without writing when the
// surface is not a torus, is not a complex of that shape (a cell attached at
// a vertex, an edge without its ends; reported as an internal error), or
// curves 0 and 1 are no basis (determinant of A not +-1). The surface is left
// unchanged.
int SpineBoundaryGluingMatrix(const TComplex& surface, int out[4]);

// The same matrix stored as a 2 x 2 TIntMatrix (row i holds out[2i],
// out[2i + 1]). Returns 1; 0 with the matrix unchanged when
// SpineBoundaryGluingMatrix gives none or the matrix cannot be sized.
int SetBoundaryGluingMatrix(const TComplex& surface, TIntMatrix& matrix);
