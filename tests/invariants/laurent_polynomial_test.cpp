// The one- and two-variable Laurent polynomials: ranges, arithmetic, the text
// forms and the checked coefficients.
#include <gtest/gtest.h>

#include <string>

#include "foundation/checked_int64.h"
#include "foundation/output.h"
#include "invariants/laurent_polynomial.h"
#include "invariants/two_variable_polynomial.h"

namespace {

// Prints the polynomial through a TOutput and returns the collected text, so each test can compare
// the printed form; it serves both the one- and two-variable types.
template <class TPolynomial>
std::string PolynomialText(const TPolynomial& p) {
  TOutput out;
  p.Print(out);
  return out.Text();
}

// Builds -t^{-2}-t^2; a term is written {coefficient, exponent}, so {-1, -2} is -t^{-2}.
TLaurentPolynomial D() {
  TLaurentPolynomial d;
  d.AddTerm({-1, -2});
  d.AddTerm({-1, 2});
  return d;
}

TEST(LaurentPolynomialTest, PrintsTermsFromTheLowestExponent) {
  EXPECT_EQ(PolynomialText(D()), "-t^{-2}-t^2");
  TLaurentPolynomial p;
  // A polynomial that was never set prints "EmptyObject", not "0", though Equals still treats it
  // as the constant zero (see ComparesAsPolynomials).
  EXPECT_EQ(PolynomialText(p), "EmptyObject");
  p.SetConstant(0);
  EXPECT_EQ(PolynomialText(p), "0");
  p.AddTerm({-1, 0});
  p.AddTerm({2, 1});
  p.AddTerm({1, -1});
  // Terms added in any order print from the lowest exponent up; a coefficient of 1 and an exponent
  // of 1 are left out, and a negative exponent is braced.
  EXPECT_EQ(PolynomialText(p), "t^{-1}-1+2t");
  p.SetVariable('x');
  EXPECT_EQ(PolynomialText(p), "x^{-1}-1+2x");
}

TEST(LaurentPolynomialTest, ExtendingTheRangeKeepsTheCoefficients) {
  TLaurentPolynomial p;
  p.AddTerm({3, 2});
  p.AddTerm({5, -4});  // below the range: the old terms move up
  EXPECT_EQ(p.Lowest(), -4);
  EXPECT_EQ(p.Highest(), 2);
  EXPECT_EQ(p.Coefficient(2), 3);
  EXPECT_EQ(p.Coefficient(-4), 5);
  // Exponents inside the range that were never set read 0, as do exponents outside it.
  EXPECT_EQ(p.Coefficient(0), 0);
  EXPECT_EQ(p.Coefficient(7), 0);
}

TEST(LaurentPolynomialTest, MultipliesAndRaisesToPowers) {
  TLaurentPolynomial square;
  // LaurentPower returns 1 on success: (-t^{-2}-t^2)^2 = t^{-4}+2t^0+t^4.
  ASSERT_EQ(LaurentPower(square, D(), 2), 1);
  EXPECT_EQ(PolynomialText(square), "t^{-4}+2+t^4");
  TLaurentPolynomial one;
  ASSERT_EQ(LaurentPower(one, D(), 0), 1);
  EXPECT_EQ(PolynomialText(one), "1");
  TLaurentPolynomial untouched = D();
  // A negative power and an empty base both return 0 and leave the target as it was, which the
  // print below checks.
  EXPECT_EQ(LaurentPower(untouched, D(), -1), 0);
  EXPECT_EQ(LaurentPower(untouched, TLaurentPolynomial(), 2), 0);
  EXPECT_EQ(PolynomialText(untouched), "-t^{-2}-t^2");

  // A product with the constant 0 spans the product's range and is zero.
  TLaurentPolynomial zero;
  zero.SetConstant(0);
  TLaurentPolynomial p = D();
  p.Multiply(zero);
  EXPECT_TRUE(p.IsZero());
  // The range of a product is the sum of the ranges: [-2, 2] + [0, 0] gives [-2, 2], even though
  // every coefficient in it is zero.
  EXPECT_EQ(p.Lowest(), -2);
  EXPECT_EQ(p.Highest(), 2);
  EXPECT_EQ(PolynomialText(p), "0");

  p = D();
  p.MultiplyByTerm({-1, -3});
  // Multiplying by -t^{-3}: -t^{-2} becomes t^{-5} and -t^2 becomes t^{-1}.
  EXPECT_EQ(PolynomialText(p), "t^{-5}+t^{-1}");
  EXPECT_EQ(p.CoefficientWeight(), 2);
}

TEST(LaurentPolynomialTest, ComparesAsPolynomials) {
  TLaurentPolynomial a;
  a.AddTerm({1, 1});
  a.AddTerm({1, 5});
  TLaurentPolynomial b;
  b.AddTerm({1, 1});
  // The two differ only in the t^5 term, and the check holds in both directions.
  EXPECT_FALSE(a.Equals(b));
  EXPECT_FALSE(b.Equals(a));
  TLaurentPolynomial zero;
  zero.SetConstant(0);
  EXPECT_TRUE(TLaurentPolynomial().Equals(zero));
  // Zeros at the ends of a range do not matter.
  b.ExtendRange(-3);
  b.AddTerm({1, 5});
  EXPECT_TRUE(a.Equals(b));
}

TEST(LaurentPolynomialTest, AnOverflowThrowsAndKeepsTheValue) {
  TLaurentPolynomial p;
  // p is INT64_MAX + t^3, so any addition to its constant term overflows.
  p.AddTerm({INT64_MAX, 0});
  p.AddTerm({1, 3});
  TLaurentPolynomial q;
  q.AddTerm({1, 0});
  EXPECT_THROW(p.Add(q), Out_of_Range);
  EXPECT_THROW(p.MultiplyByInt(2), Out_of_Range);
  TLaurentPolynomial r;  // 1 + t^-3: the constant term overflows
  r.AddTerm({1, 0});
  r.AddTerm({1, -3});
  EXPECT_THROW(p.Multiply(r), Out_of_Range);
  // None of the three failed operations changed p.
  EXPECT_EQ(p.Coefficient(0), INT64_MAX);
  EXPECT_EQ(p.Coefficient(3), 1);
}

TEST(TwoVariablePolynomialTest, KeepsTermsSortedWithoutZeros) {
  TTwoVariablePolynomial p;
  p.AddTerm({3, 1, 1});
  p.AddTerm({-3, 1, 1});
  // Opposite coefficients at the same exponents cancel, and the zero term that results is dropped.
  EXPECT_TRUE(p.IsZero());
  EXPECT_EQ(PolynomialText(p), "0");

  // A term is {coefficient, exponent1, exponent2}, printed as u^exponent1 v^exponent2.
  const TTwoVariableTerm terms[] = {{1, 2, 0}, {1, 0, 5}, {1, 0, -1}};
  // Whatever the insertion order, the terms come out sorted by exponent1 and then by exponent2:
  // (0,-1), (0,5), (2,0).
  const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
  TTwoVariablePolynomial first;
  for (const auto& order : orders) {
    TTwoVariablePolynomial q;
    for (int i : order) q.AddTerm(terms[i]);
    ASSERT_EQ(q.TermCount(), 3);
    EXPECT_EQ(q.TermAt(0).exponent2, -1);
    EXPECT_EQ(q.TermAt(1).exponent2, 5);
    EXPECT_EQ(q.TermAt(2).exponent1, 2);
    // An empty polynomial is zero, so the result of the first order becomes the reference for the
    // others.
    if (first.IsZero()) first = q;
    EXPECT_TRUE(q.Equals(first));
  }
  EXPECT_EQ(PolynomialText(first), "v^{-1}+v^5+u^2");
}

// Terms: a zero term has the same exponents as any other; its exponents
// mean nothing.
TEST(TwoVariablePolynomialTest, AZeroTermSharesEveryExponentPair) {
  const TTwoVariableTerm zero{0, 4, -2};
  const TTwoVariableTerm a{3, 1, 2};
  const TTwoVariableTerm b{-3, 1, 2};
  const TTwoVariableTerm c{3, 2, 1};
  EXPECT_TRUE(zero.SameExponents(a));
  EXPECT_TRUE(a.SameExponents(zero));
  EXPECT_TRUE(a.SameExponents(b));
  EXPECT_FALSE(a.SameExponents(c));
  // Equals also compares coefficients, so the zero term matches every other zero term but not a.
  EXPECT_FALSE(zero.Equals(a));
  EXPECT_TRUE(zero.Equals(TTwoVariableTerm{0, 0, 0}));
  // A polynomial still finds a term only by its exponents, also among the
  // zero terms Resize leaves.
  TTwoVariablePolynomial p;
  p.Resize(2);
  // The two zero terms left by Resize do not count as a match for exponents (1, 2).
  EXPECT_EQ(p.FindTerm(1, 2), -1);
  p.AddTerm(a);
  EXPECT_EQ(p.FindTerm(1, 2), 0);
  EXPECT_EQ(p.FindTerm(2, 1), -1);
}

TEST(TwoVariablePolynomialTest, PrintsCoefficientsAndLetters) {
  struct Case {
    TTwoVariableTerm term;
    const char* text;
  };
  const Case cases[] = {
      {{1, 0, 0}, "1"},          {{-1, 0, 0}, "-1"},      {{-1, -1, -1}, "-u^{-1}v^{-1}"},
      {{2, -1, 1}, "2u^{-1}v"},  {{-7, 2, 0}, "-7u^2"},   {{1, 0, 3}, "v^3"},
  };
  for (const Case& c : cases) {
    TTwoVariablePolynomial p;
    p.SetTerm(c.term);
    EXPECT_EQ(PolynomialText(p), c.text);
  }
  TTwoVariablePolynomial p;
  // Renames the first variable; these terms use only exponent1.
  p.SetVariableLetter(1, 't');
  p.AddTerm({1, 1, 0});
  p.AddTerm({-1, 0, 0});
  p.AddTerm({1, -1, 0});
  EXPECT_EQ(PolynomialText(p), "t^{-1}-1+t");
}

TEST(TwoVariablePolynomialTest, MultipliesTermByTerm) {
  TTwoVariablePolynomial d;  // -u^-1 v^-1 - u v
  d.AddTerm({-1, -1, -1});
  d.AddTerm({-1, 1, 1});
  TTwoVariablePolynomial square;
  TwoVariablePower(square, d, 2);
  // The cross terms give 2(u^{-1}v^{-1})(uv) = 2, the constant.
  EXPECT_EQ(PolynomialText(square), "u^{-2}v^{-2}+2+u^2v^2");
  TwoVariablePower(square, d, 0);
  EXPECT_EQ(PolynomialText(square), "1");

  TTwoVariablePolynomial zero;
  TTwoVariablePolynomial p = d;
  // An empty factor makes the product zero whichever side it is on.
  p.Multiply(zero);
  EXPECT_TRUE(p.IsZero());
  zero.Multiply(d);
  EXPECT_TRUE(zero.IsZero());

  TTwoVariablePolynomial big;
  big.SetConstant(INT64_MAX);
  TTwoVariablePolynomial three;
  three.SetConstant(3);
  EXPECT_THROW(big.Multiply(three), Out_of_Range);
  EXPECT_THROW(big.MultiplyByInt(2), Out_of_Range);
  EXPECT_EQ(big.Coefficient(0, 0), INT64_MAX);
}

}  // namespace

// SetTerm replaces the whole polynomial; its range shrinks to the single exponent, even for a zero
// coefficient such as {0, 4}.
TEST(LaurentPolynomialTest, SetTermMakesAOneExponentRange) {
  struct Case {
    TLaurentTerm term;
    const char* text;
  };
  const Case cases[] = {{{3, -2}, "3t^{-2}"}, {{-1, 1}, "-t"}, {{5, 0}, "5"}, {{0, 4}, "0"}};
  for (const Case& c : cases) {
    TLaurentPolynomial p = D();
    p.SetTerm(c.term);
    EXPECT_EQ(p.Lowest(), c.term.exponent);
    EXPECT_EQ(p.Highest(), c.term.exponent);
    EXPECT_EQ(PolynomialText(p), c.text);
  }
}

TEST(TwoVariablePolynomialTest, ResizeHoldsZeroTermsUntilTheFirstAddition) {
  TTwoVariablePolynomial p;
  p.AddTerm({2, 1, 1});
  // Resize leaves three zero terms: TermCount is 3, but the polynomial is zero and prints "0".
  p.Resize(3);
  EXPECT_EQ(p.TermCount(), 3);
  EXPECT_TRUE(p.IsZero());
  EXPECT_EQ(PolynomialText(p), "0");
  TTwoVariablePolynomial zero;
  EXPECT_TRUE(p.Equals(zero));
  EXPECT_TRUE(zero.Equals(p));
  // The first addition drops the zero terms, so order and uniqueness hold again.
  p.AddTerm({1, 0, 5});
  p.AddTerm({1, 0, 0});
  EXPECT_EQ(p.TermCount(), 2);
  // The constant (0,0) sorts before v^5 (0,5).
  EXPECT_EQ(PolynomialText(p), "1+v^5");
  p.Resize(0);
  EXPECT_EQ(p.TermCount(), 0);
}
