// Experiments on Gauss codes of knot diagrams, mostly of knots drawn on a
// torus: windings of stretches of the code, the crossing polynomial of a
// torus knot diagram, the similarity of two-variable brackets under a change
// of basis of the torus's homology, and the pair classes of a Gauss diagram.
// No command runs them; the link sign experiment of the link table series
// uses the similarity test.
//
// All read component 0 of a parsed diagram. Positions count the entries of
// the component that are crossing passages (side passages skipped), from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "invariants/laurent_polynomial.h"

class TLink;
class TBracketPolynomial;

// The winding (h, v) of a stretch of a torus diagram's code: its exits
// through the sides of the square, side l giving h - 1, r h + 1, t v + 1 and
// b v - 1 (the re-entries on the glued side are not counted again).
struct TWinding {
  int h = 0;
  int v = 0;
  bool operator==(const TWinding&) const = default;
};

// The winding of component 0 from crossing position `from` (exclusive) on
// to the other passage of the same crossing (exclusive), walked cyclically.
// A position outside the component gives (0, 0).
TWinding StretchWinding(const TLink& link, int from);
// The winding of the whole of component 0.
TWinding ComponentWinding(const TLink& link);

// The degree of a torus knot diagram: q gets, for every crossing j whose two
// stretches (from its first passage to its second, w1, and the rest, w2 =
// whole - w1) both wind, the term e(j) z(w1) z(w2) (rows taken in the order
// (w1, w2) when the first passage is over, (w2, w1) otherwise). hQ is
// gcd(|h|, |v|) of the whole winding (0 when both are 0), absQ the sum of
// the absolute coefficients of q. q must be built
// by the caller with two class entries; it is overwritten.
struct TTorusKnotDegree {
  std::int64_t hQ = 0;
  std::int64_t absQ = 0;
};
TTorusKnotDegree TorusKnotDegree(const TLink& link, TBracketPolynomial& q);
// "h(Q)=..\t|Q| =..\r\nq=" and q, as a report line.
std::string TorusKnotDegreeText(const TLink& link);

// The basis test: A and B are pairs of class vectors, (a1, a2) and (b1, b2),
// the columns of M_A and M_B. True when |det M_A| = |det M_B| != 0, X =
// M_B M_A^-1 is an integer matrix, and F with every class row mapped by X
// equals G.
bool BracketBasisTest(const TBracketPolynomial& f, const TBracketPolynomial& g, const std::int32_t a[2][2],
                      const std::int32_t b[2][2]);

// F with every class row (x, y) replaced by X (x, y) (rows normalised as the
// bracket keeps them). x holds the rows of X.
void TransformBracketRows(TBracketPolynomial& result, const TBracketPolynomial& f, const std::int64_t x[2][2]);

// Whether two brackets of torus diagrams are similar: equal, or alike in
// their coefficient statistics and carried into one another by a change of
// basis that some of their terms fix (see the .cpp). With `tryNegated`,
// bases with a zero coordinate are also tried with their first vector
// negated (the comparison of the link sign experiment).
bool BracketsSimilar(const TBracketPolynomial& f, const TBracketPolynomial& g, bool tryNegated = false);

// A row of a LaTeX table of knots: "$name$ & $p$ & $q$ & $P(z)$ & $Q(z)$ \\".
// Over the ordered pairs of crossings i, j whose chords interleave (i1 < j1
// < i2 < j2) and whose first passages are of opposite kinds, c = e(i) e(j)
// goes into p, and c z^g into P, when i is first passed over, into q and Q
// otherwise; g is gcd(|h1|, |h2|) of the h-windings of the stretches from
// i1 and from j1. The name's first line opens the row when a name is given.
std::string KnotLatexRow(const TLink& link, const std::string& name);
// The numbers of the row: p, q and the polynomials P(z) and Q(z).
struct TKnotLatexData {
  int p = 0;
  int q = 0;
  TLaurentPolynomial first;
  TLaurentPolynomial second;
};
TKnotLatexData KnotLatexNumbers(const TLink& link);

// The determinant polynomials of a torus diagram: every crossing j with
// stretch windings w1, w2 gives e(j) z^|det(w1, w2)|, into `positive` when
// e(j) det(w1, w2) > 0, else into `negative` (both overwritten).
void DeterminantPolynomials(const TLink& link, TLaurentPolynomial& positive, TLaurentPolynomial& negative);

// Histograms over many torus knot diagrams of how far the crossing count n
// exceeds two measures of the crossing polynomial, each over the values 0..5
// (others are not counted): n - |Q| (AddCrossingExcess), and n - the weight
// of the determinant polynomials (AddDeterminantExcess), where every crossing
// j with stretch windings w1, w2 gives e(j) z^|det(w1, w2)|, in one
// polynomial or another by the sign of e(j) det(w1, w2). The histograms
// belong to the object: one per series of diagrams.
class TTorusDiagramHistograms {
 public:
  void AddCrossingExcess(const TLink& link);
  void AddDeterminantExcess(const TLink& link);
  // "%u\t%u\r\n" per value 0..5 (the value, its count) for each histogram.
  std::string CrossingExcessText() const { return Text(crossingExcess_); }
  std::string DeterminantExcessText() const { return Text(determinantExcess_); }
  unsigned CrossingExcess(int value) const { return value >= 0 && value < 6 ? crossingExcess_[value] : 0; }
  unsigned DeterminantExcess(int value) const { return value >= 0 && value < 6 ? determinantExcess_[value] : 0; }

 private:
  static std::string Text(const unsigned (&counts)[6]);
  unsigned crossingExcess_[6] = {0, 0, 0, 0, 0, 0};
  unsigned determinantExcess_[6] = {0, 0, 0, 0, 0, 0};
};

// The pair classes of a knot's Gauss diagram: ordered pairs (k, m) of
// crossings with kp < mn < kn < mp (p the positive, n the negative passage),
// joined into classes when they share their first or their second crossing;
// the non-zero sums of e(k) e(m) over the classes, ascending.
std::vector<int> PairClassVector(const TLink& link);
