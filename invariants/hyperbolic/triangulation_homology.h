// The first homology group of the hyperbolic volume engine's triangulation,
// of the whole and of each connected piece.
//
// The simplification may flatten a pair of tetrahedra whose boundary is not
// embedded, and so cut the manifold along a 2-sphere: the triangulation may
// then fall apart into the summands of a connected sum, or lose a summand
// (S^2xS^1, a lens space) altogether. Homology is additive under connected
// sums, which lets the engine tell whether the triangulation it ends with is
// still the whole manifold it was given and whether its pieces are summands
// other than S^3. Exact (GMP where entries grow).
#pragma once

#include <gmpxx.h>

#include <vector>

class TTriangulationStore;

struct TEngineHomology {
  int freeRank = 0;
  std::vector<mpz_class> torsion;  // the invariant factors above 1, each dividing the next

  bool IsTrivial() const { return freeRank == 0 && torsion.empty(); }
  friend bool operator==(const TEngineHomology& a, const TEngineHomology& b) {
    return a.freeRank == b.freeRank && a.torsion == b.torsion;
  }
};

// H_1 of the triangulation (cellular: the edges modulo the boundaries of the
// faces and the edges of a spanning forest of the 1-skeleton). With
// perComponent, also H_1 of each connected piece, in the numbering of
// TTriangulationStore::Components. Cost: a sparse Smith normal form of about
// 2T rows; polls the stop flag (TComputationStopped).
TEngineHomology TriangulationHomology(const TTriangulationStore& store,
                                      std::vector<TEngineHomology>* perComponent = nullptr);
