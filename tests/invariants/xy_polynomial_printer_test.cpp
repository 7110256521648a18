// The two-variable polynomial written with the letters x and y: the terms
// and signs of its own writer, whatever letters it carries, which stay.
#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "invariants/two_variable_polynomial.h"

namespace {

std::string XYPrinted(const TTwoVariablePolynomial& p) {
  TOutput out;
  PrintXYPolynomial(out, p);
  return out.Text();
}

std::string OwnPrinted(const TTwoVariablePolynomial& p) {
  TOutput out;
  p.Print(out);
  return out.Text();
}

TEST(XYPolynomialPrinter, WritesTheTermsWithXAndY) {
  TTwoVariablePolynomial p;
  EXPECT_EQ(XYPrinted(p), "0");
  p.AddTerm({2, 1, 0});
  p.AddTerm({-1, 0, 0});
  p.AddTerm({1, -1, 1});
  p.AddTerm({-3, 0, -2});
  p.AddTerm({1, 0, 2});
  EXPECT_EQ(XYPrinted(p), "x^{-1}y-3y^{-2}-1+y^2+2x");
  EXPECT_EQ(OwnPrinted(p), "u^{-1}v-3v^{-2}-1+v^2+2u");
  p.SetVariableLetter(1, 't');
  p.SetVariableLetter(2, 's');
  EXPECT_EQ(XYPrinted(p), "x^{-1}y-3y^{-2}-1+y^2+2x");
  EXPECT_EQ(p.VariableLetter(1), 't');
  EXPECT_EQ(p.VariableLetter(2), 's');
  TTwoVariablePolynomial one;
  one.SetConstant(-1);
  EXPECT_EQ(XYPrinted(one), "-1");
}

}  // namespace
