// The two-variable bracket polynomial: classes of rows, term order, grouping
// in the text form, and the reduction of loop classes on the surfaces.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/output.h"
#include "invariants/bracket_polynomial.h"
#include "invariants/kauffman_states.h"

namespace {

std::string Text(const TBracketPolynomial& p) {
  TOutput out;
  p.Print(out);
  return out.Text();
}

TBracketMonomial Term(int mode, std::int64_t c, std::int32_t e, std::int32_t power = 0,
                      std::int32_t x = 0, std::int32_t y = 0) {
  TBracketMonomial m(2);
  m.SetFlag(mode);
  m.SetCoefficient(c);
  m.SetExponent(e);
  if (power > 0) {
    const std::int32_t cls[2] = {x, y};
    m.AddExponentRow(power, cls);
  }
  return m;
}

TEST(BracketPolynomialTest, ClassesAreKeptUpToSign) {
  struct Case {
    std::int32_t in[2];
    std::int32_t stored[2];
  };
  const Case cases[] = {{{-1, 2}, {1, -2}}, {{0, -3}, {0, 3}}, {{2, -1}, {2, -1}}, {{0, 0}, {0, 0}}};
  for (const Case& c : cases) {
    TBracketMonomial m(2);
    m.AddExponentRow(1, c.in);
    std::int32_t out[2] = {9, 9};
    EXPECT_EQ(m.GetExponents(0, out), 1);
    EXPECT_EQ(out[0], c.stored[0]);
    EXPECT_EQ(out[1], c.stored[1]);
    EXPECT_EQ(m.FindRow(c.in), 0);  // found again by either sign
  }
  // Rows are sorted by class.
  TBracketMonomial m(2);
  const std::int32_t a[2] = {1, 1};
  const std::int32_t b[2] = {0, 1};
  m.AddExponentRow(1, a);
  EXPECT_EQ(m.AddExponentRow(2, b), 0);
}

TEST(BracketPolynomialTest, AddsAlikeTermsAndRemovesZeros) {
  TBracketPolynomial p(2);
  p.AddMonomial(Term(0, 1, 1, 1, 1, 0));
  p.AddMonomial(Term(0, -1, 1, 1, 1, 0));
  EXPECT_TRUE(p.IsZero());
  EXPECT_EQ(Text(p), "0");

  // Without classes, z(1,0) and z(0,1) are one factor z.
  TBracketPolynomial q(2);
  q.SetHomologyMode(1);
  q.AddMonomial(Term(1, 1, 0, 1, 1, 0));
  q.AddMonomial(Term(1, 1, 0, 1, 0, 1));
  EXPECT_EQ(Text(q), "2z");
  TBracketPolynomial r(2);
  r.AddMonomial(Term(0, 1, 0, 1, 1, 0));
  r.AddMonomial(Term(0, 1, 0, 1, 0, 1));
  EXPECT_EQ(Text(r), "z(0,1)+z(1,0)");
}

// Resize: growing appends zero terms of the polynomial's class length and
// homology mode that leave the value alone and are filled by later sums;
// shrinking keeps the first terms in term order.
TEST(BracketPolynomialTest, ResizeKeepsOrAppendsTerms) {
  struct Case {
    int mode;
    int size;
    int termCount;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, "0"},                        // all dropped
      {0, 1, 1, "3"},                        // the first term in term order
      {0, 3, 3, "(3-t^4)-t^{-2}z(1,1)^2"},     // the last term dropped
      {0, 4, 4, "(3-t^4)+(-t^{-2}+t^2)z(1,1)^2"},
      {1, 6, 4, "(3-t^4)+(-t^{-2}+t^2)z^2"},  // two zero terms appended, not printed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TBracketPolynomial p(2);
    p.SetHomologyMode(c.mode);
    p.AddMonomial(Term(c.mode, 1, 2, 2, 1, 1));
    p.AddMonomial(Term(c.mode, -1, -2, 2, 1, 1));
    p.AddMonomial(Term(c.mode, 3, 0));
    p.AddMonomial(Term(c.mode, -1, 4));
    p.Resize(c.size);
    EXPECT_EQ(p.TermCount(), c.termCount);
    EXPECT_EQ(p.IsZero(), c.termCount == 0);
    EXPECT_EQ(Text(p), c.text);
    const TBracketPolynomial copy = p;
    p.Resize(c.size + 2);
    EXPECT_TRUE(p.Equals(copy));
  }
  TBracketPolynomial grown(2);
  grown.SetHomologyMode(1);
  grown.Resize(2);
  EXPECT_TRUE(grown.IsZero());
  EXPECT_EQ(grown.TermCount(), 0);
  EXPECT_EQ(grown.TermAt(1).Flag(), 1);
  EXPECT_EQ(grown.TermAt(1).ClassLength(), 2);
  grown.AddMonomial(Term(1, 5, 1));
  grown.AddMonomial(Term(1, 2, 0));
  EXPECT_EQ(Text(grown), "(2+5t)");  // terms without rows are one group
  EXPECT_THROW(grown.Resize(-1), std::invalid_argument);
}

TEST(BracketPolynomialTest, ClassLengthChangesOnlyWithoutRows) {
  TBracketMonomial m(2);
  m.SetClassLength(3);
  EXPECT_EQ(m.ClassLength(), 3);
  const std::int32_t cls[3] = {0, -1, 4};
  m.AddExponentRow(1, cls);
  std::int32_t out[3] = {9, 9, 9};
  m.GetExponents(0, out);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], -4);
  EXPECT_THROW(m.SetClassLength(2), std::logic_error);
  EXPECT_EQ(m.ClassLength(), 3);
  m.SetClassLength(3);  // the same length is no change
  EXPECT_THROW(TBracketMonomial(2).SetClassLength(-1), std::invalid_argument);
}

TEST(BracketPolynomialTest, PrintsTermsWithTheSameRowsAsOneGroup) {
  TBracketPolynomial p(2);
  p.AddMonomial(Term(0, 1, 2, 2, 1, 1));
  p.AddMonomial(Term(0, -1, -2, 2, 1, 1));
  p.AddMonomial(Term(0, 3, 0));
  p.AddMonomial(Term(0, -1, 4));
  // The terms without rows are alike too, and form a group of their own.
  EXPECT_EQ(Text(p), "(3-t^4)+(-t^{-2}+t^2)z(1,1)^2");
  // A term alone with its rows, or alone without rows, stands bare.
  TBracketPolynomial single(2);
  single.AddMonomial(Term(0, 3, 0));
  single.AddMonomial(Term(0, -1, 2, 2, 1, 1));
  EXPECT_EQ(Text(single), "3-t^2z(1,1)^2");
}

TEST(BracketPolynomialTest, MultipliesAndRaisesToPowers) {
  TBracketPolynomial d(2);
  d.AddMonomial(Term(0, -1, -2));
  d.AddMonomial(Term(0, -1, 2));
  TBracketPolynomial p(2);
  BracketPower(p, d, 0);
  EXPECT_EQ(Text(p), "1");
  BracketPower(p, d, 2);
  EXPECT_EQ(Text(p), "(t^{-4}+2+t^4)");
  p.MultiplyByMonomial(Term(0, 2, 1, 1, 0, -1));
  EXPECT_EQ(Text(p), "(2t^{-3}+4t+2t^5)z(0,1)");
  TBracketPolynomial zero(2);
  p.Multiply(zero);
  EXPECT_TRUE(p.IsZero());
}

TEST(BracketPolynomialTest, LoopClassesReduceOnTheKleinBottle) {
  struct Case {
    TLoopClass in;
    bool klein;
    bool trivial;
    TLoopClass out;
  };
  const Case cases[] = {
      {{0, 0}, false, true, {0, 0}},   {{2, 0}, false, false, {2, 0}},
      {{0, -2}, true, false, {0, 2}},  {{0, 2}, true, false, {0, 2}},
      {{2, 0}, true, true, {0, 0}},    {{0, 4}, true, true, {0, 0}},
      {{-3, 1}, true, false, {0, 1}},  {{-3, 2}, true, false, {1, 0}},
  };
  for (const Case& c : cases) {
    TLoopClass cls = c.in;
    EXPECT_EQ(IsTrivialSurfaceLoop(cls, c.klein), c.trivial) << c.in[0] << "," << c.in[1];
    EXPECT_EQ(cls, c.out) << c.in[0] << "," << c.in[1];
  }
}

}  // namespace

namespace {

TEST(BracketPolynomialTest, SubtractionUndoesAddition) {
  TBracketPolynomial p;
  p.AddMonomial(Term(0, 1, 1, 1, 1, 0));
  p.AddMonomial(Term(0, -2, -2));
  TBracketPolynomial q = p;
  q.SubtractMonomial(Term(0, 1, 1, 1, 1, 0));
  EXPECT_EQ(Text(q), "-2t^{-2}");
  q.SubtractPolynomial(p);
  EXPECT_EQ(Text(q), "-tz(1,0)");
  q.AddPolynomial(p);
  EXPECT_EQ(Text(q), "-2t^{-2}");

  TBracketMonomial m = Term(0, 3, 2);
  m.SubtractFrom(Term(0, 1, 2));
  EXPECT_EQ(m.GetCoefficient(), 2);
  TBracketMonomial zero(2);
  zero.SubtractFrom(Term(0, 4, 2));
  EXPECT_EQ(zero.GetCoefficient(), -4);
  EXPECT_EQ(zero.GetExponent(), 2);

  q.SetMonomial(Term(0, -1, 3, 2, 1, 1));
  EXPECT_EQ(Text(q), "-t^3z(1,1)^2");
  q.SetMonomial(TBracketMonomial(2));
  EXPECT_TRUE(q.IsZero());
}

TEST(BracketPolynomialTest, AddTransformedMapsEveryLoopClass) {
  struct Case {
    std::int32_t matrix[4];
    const char* text;
  };
  // Terms t z(1,0) and 2 z(1,-1)^2 (the lower power of t first).
  TBracketPolynomial q;
  q.AddMonomial(Term(0, 1, 1, 1, 1, 0));
  q.AddMonomial(Term(0, 2, 0, 2, 1, -1));
  const Case cases[] = {
      {{1, 0, 0, 1}, "2z(1,-1)^2+tz(1,0)"},
      {{0, 1, 1, 0}, "2z(1,-1)^2+tz(0,1)"},  // (1,-1) -> (-1,1), normalised back
      {{1, 1, 0, 1}, "2z(0,1)^2+tz(1,0)"},
      {{2, 0, 0, 1}, "2z(2,-1)^2+tz(2,0)"},
  };
  for (const Case& c : cases) {
    TBracketPolynomial p;
    AddTransformed(p, q, c.matrix);
    EXPECT_EQ(Text(p), c.text);
  }
  // Added into what p holds: the identity doubles q.
  TBracketPolynomial p = q;
  AddTransformed(p, q, {1, 0, 0, 1});
  TBracketPolynomial doubled = q;
  doubled.MultiplyByInt(2);
  EXPECT_TRUE(p.Equals(doubled));
}

}  // namespace
