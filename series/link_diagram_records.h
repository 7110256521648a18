// Link-diagram experiments that gather over many diagrams: the torus
// bracket probe, the grouping of the first 90 diagrams by their brackets
// and determinant polynomials, the records of pair classes and of the
// numbers of the LaTeX row, and the triple relation tests of Gauss codes.
// Each store belongs to its owner (one per series of diagrams) and grows
// from call to call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "invariants/bracket_polynomial.h"
#include "invariants/laurent_polynomial.h"

class TLink;
class TOutput;

// The two-variable bracket of a torus or Klein-bottle diagram, without the
// classes of its loops (homology mode 1, letters t and z): printed with two
// line ends when an output is given; when every term has exactly one row of
// power 1 (each state leaves one loop that bounds no disc), *singleLoop
// grows by one. Then "Prime!" and a line end are printed. Returns 0 (the
// probe decides nothing). Throws as ComputeBracketPolynomial.
int TorusBracketProbe(const TLink& link, TOutput* output, unsigned* singleLoop);

// Groups the first kCalls diagrams handed to it: by their two-variable
// brackets with classes, similar ones (BracketsSimilar) being one group,
// and by the pairs of their determinant polynomials, equal ones being one.
class TTorusDiagramGroups {
 public:
  static constexpr int kCalls = 90;
  // Counts the call and keeps the diagram's bracket and polynomials while
  // fewer than kCalls are kept; true at the kCalls-th call, when Text() is
  // formed. Throws as ComputeBracketPolynomial.
  bool Add(const TLink& link);
  int Calls() const { return calls_; }
  // Formed at the kCalls-th call ("" before): "Brackets\r\n" and one line
  // "%u %u\r\n" per group size (the size, the number of groups of that size,
  // ascending sizes), then "Polynomial pairs\r\n" and its lines likewise.
  const std::string& Text() const { return text_; }
  // The same text over the diagrams kept so far.
  std::string GroupText() const;

 private:
  int calls_ = 0;
  std::vector<TBracketPolynomial> brackets_;
  std::vector<std::pair<TLaurentPolynomial, TLaurentPolynomial>> polynomials_;
  std::string text_;
};

// The pair-class vectors of knots (PairClassVector) as texts of "%d " items,
// each with the name it came with.
class TPairClassRecords {
 public:
  // Adds the vector's text and the name; returns the number of equal texts
  // that were there before.
  int Add(const TLink& link, const std::string& name);
  const std::vector<std::string>& Texts() const { return texts_; }
  const std::vector<std::string>& Names() const { return names_; }
  static std::string VectorText(const std::vector<int>& vector);

 private:
  std::vector<std::string> texts_;
  std::vector<std::string> names_;
};

// Records of a pair of integers and a pair of Laurent polynomials (the p, q
// and P(z), Q(z) of a knot's LaTeX row), each pair kept in the order whose
// text is the smaller: "%d %d" for the integers, the two polynomials joined
// by ",".
class TPairRecords {
 public:
  struct TPresent {
    int numbers = 0;      // equal number texts there before
    int polynomials = 0;  // equal polynomial texts there before
  };
  TPresent Add(const std::string& name, int a, int b, const TLaurentPolynomial& p, const TLaurentPolynomial& q);
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& NumberTexts() const { return numbers_; }
  const std::vector<std::string>& PolynomialTexts() const { return polynomials_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> numbers_;
  std::vector<std::string> polynomials_;
};

// The signed count C(a, b, s, t): walking the crossing entries of component
// 0 cyclically from position s to position t (both exclusive), the sum of
// e(x) over the passages met whose crossing x has a passage strictly inside
// the cyclic interval (a, b).
int SignedChordCount(const TLink& link, int a, int b, int s, int t);
// Whether chords (a, b) and (c, d) cross: exactly one of c, d lies strictly
// inside the cyclic interval (a, b).
bool ChordsCross(int a, int b, int c, int d);

// The triple relation tests over the crossings of component 0 (see the
// source for their sums). A test holds when its sum is 0.
struct TTripleRelationCounts {
  unsigned pairs = 0;          // crossings of opposite signs with crossing chords
  unsigned pairsHolding = 0;
  unsigned triples = 0;        // a crossing whose chord two others cross
  unsigned triplesHolding = 0;
};
// The sum of the first test for crossings x and y (crossing chords).
int TripleRelationSum(const TLink& link, int x, int y);
// The sum of the second test for crossings x, y and z (y and z cross x).
int SharedCrossingRelationSum(const TLink& link, int x, int y, int z);
TTripleRelationCounts TestTripleRelations(const TLink& link);
