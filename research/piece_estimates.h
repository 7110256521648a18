// Complexity estimates of graph-manifold pieces from their labeled molecules.
//
// The complexity of a closed graph manifold is bounded above by spines built
// piece by piece: a Seifert piece over the disc or the sphere with fibres
// (a_i, b_i) costs about the sum of the lengths of the continued fractions of
// a_i / b_i, and a gluing matrix ( m11 m12 ; m21 m22 ) of two pieces about
// the length of the continued fraction of its columns. Both lengths are
// counted as steps of the subtractive Euclid algorithm (the sum of the
// partial quotients). The twist of a piece (adding a multiple of the fibre
// to the section) changes the gluing matrices next to it without changing
// the manifold, so the estimate searches the twists for the cheapest matrix.
//
// The arithmetic is checked: a value outside 64 bits throws Out_of_Range.
#pragma once

#include <cstdint>

#include "foundation/int_matrix.h"

class TManifoldDescription;
struct TObjectHeader;

// The cost of a pair: subtractive Euclid steps on |p| and |q|.
std::int64_t PairCost(std::int64_t p, std::int64_t q);

// PairCount - 6 FlagA - 3 FlagC + 5, plus the costs of all pairs but the last.
std::int64_t PieceEstimate(const TObjectHeader* vertex);

// The estimate of a piece over the sphere with four fibres of the shapes
// (2,1), (a,1), (b,1), (., -1) that have cheaper spines than the general
// rule, else the general sum over the pairs.
std::int64_t SpecialPieceEstimate(const TObjectHeader* vertex);

// Normalises the matrix by the twists count - start (columns) and n - first
// (rows), then searches the twists i in [start, end] and j in [first, last]
// for the matrix of least cost (subtractive steps of |h| + |m12| and
// |l| + |g|, less 2, at least 0); writes it back and returns its cost. The
// first of equal costs wins.
std::int64_t BestGluingMatrix(TIntQuad& matrix, std::int64_t count, std::int64_t start,
                              std::int64_t end, std::int64_t n, std::int64_t first,
                              std::int64_t last);

// The estimate of a graph manifold (type code 5, no exceptional atom) by the
// shape of its molecule: one piece glued to itself, two pieces joined by one
// edge, or a chain of three pieces A - M - B; -1 for any other description.
// The chain's two gluings are priced as the self-gluing is (less 2 when a
// column changes sign, else less 3), over one twist of M, taken at its
// first edge, and the twists of A and B at their edges; two gluings of cost
// 1 each count 0.
std::int64_t MoleculeComplexityEstimate(const TManifoldDescription& description);

// The agreement of the complexity formula for chains of two and three Seifert
// pieces over the disc (each with three fibres) with stored complexities.
struct TMoleculeFormulaCounts {
  unsigned twoPieceAgree = 0;
  unsigned twoPieceDisagree = 0;
  unsigned threePieceAgree = 0;
  unsigned threePieceDisagree = 0;
};

// The formula's value for one description: the number of pieces of its chain
// (2 or 3; 0 when it is of neither shape) and the value.
struct TMoleculeFormulaValue {
  int pieces = 0;
  std::int64_t value = 0;
};

// The formula for two pieces s, r over the disc, each with fibres
// (alpha, beta), (gamma, delta) and a twist t (its pair (1, t), 0 without
// one), joined by one edge: alpha_s gamma_r + gamma_s alpha_r plus the
// combined twist count (research/twist_bounds.h) of each piece, taken of
// (alpha, t alpha + beta, gamma, delta). For a chain b - m - a whose middle
// lies over the annulus with one fibre (mu, .), see the source. The gluings
// must exchange fibre and section: (0 1; 1 0) up to a common sign.
// Compares the formula with the description's stored complexity and counts
// the outcome; when `formula` is given, writes the value there. Returns the
// type code (5 for a graph manifold; other codes change nothing, as do other
// shapes).
//
// The formula is not the complexity of a spine. Its first term is a sum of
// products of fibre orders of the two ends, which no choice of twists, sign
// of the gluing or order of the pieces changes, while the spine complexity
// grows with the lengths of the fibres' continued fractions. Two graph
// manifolds glued by the exchange and triangulated by 8 tetrahedra, so of
// complexity at most 8, show it: (D, (2,1), (2,1), (1,-3)) with
// (D, (2,1), (3,1), (1,-2)) gives 33, and two copies of
// (D, (2,1), (3,1), (1,-1)) give 18. What it follows is the complexity a
// genus-2 Heegaard series stores, the arc sum of the simplest diagram: the
// second of these has the diagram heegaard 2 5 5 2 3 3 of arc sum 18. There
// it agrees on some manifolds and is larger on the others.
int AnalyseTwoVertexMolecule(const TManifoldDescription& description,
                             TMoleculeFormulaCounts& counts,
                             TMoleculeFormulaValue* formula = nullptr);
