// The cells of genus-2 spines on a complex (homology of lens spaces and of
// every small diagram) and the rules of the star form.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "heegaard_complex_support.h"
#include "model/cell.h"
#include "model/complex.h"
#include "presentations/heegaard/ext_heegaard_complex.h"
#include "presentations/heegaard/heegaard_complex.h"
#include "presentations/heegaard/heegaard_extended_form.h"
#include "support/model_heap.h"

namespace {

// Parses a whole diagram text and records a failed parse as a test failure, but still returns the
// diagram so the caller can go on.
THeegaardDiagram Read(const std::string& text) {
  THeegaardDiagram x;
  const char* end = nullptr;
  EXPECT_EQ(x.ParseText(text.c_str(), end), 1) << text;
  return x;
}

TEST(HeegaardComplex, SphereAndLensSpaces) {
  TScopedModelHeap heap;
  {
    TComplex complex;
    // The sphere diagram builds with result 2, the same code each lens space gives below.
    ASSERT_EQ(BuildHeegaardComplex(Read("heegaard 0 1 1 0 0 0"), complex), 2);
    EXPECT_EQ(H1OfComplex(complex), (TAbelianGroup{{}, 0}));
  }
  // Only coprime pairs are built; pairs with a common factor are skipped.
  for (int p = 2; p <= 9; ++p) {
    for (int q = 1; q < p; ++q) {
      if (std::gcd(p, q) != 1) continue;
      // Reads as a = 0, b1 = p, c1 = 1, d = 0, shift1 = q, shift2 = 0. For example, p = 5 and q =
      // 2 must give the group built from {5}.
      const std::string text = "heegaard 0 " + std::to_string(p) + " 1 0 " + std::to_string(q) + " 0";
      TComplex complex;
      ASSERT_EQ(BuildHeegaardComplex(Read(text), complex), 2) << text;
      EXPECT_EQ(H1OfComplex(complex), (TAbelianGroup{{p}, 0})) << text;
    }
  }
}

TEST(HeegaardComplex, ResultCodesAndTheDroppedDisc) {
  TScopedModelHeap heap;
  THeegaardDiagram empty;
  // An all-zero diagram is refused with code 5, and the complex is left empty.
  ASSERT_TRUE(empty.SetFromFour(0, 0, 0, 0, 0, 0));
  TComplex untouched;
  EXPECT_EQ(BuildHeegaardComplex(empty, untouched), 5);
  EXPECT_TRUE(untouched.IsEmpty());

  // All three extended families have arcs: the separating disc (the second
  // cell built) is the one dropped, so one disc cell fewer than the extended
  // complex, and the diagram keeps its numbers.
  THeegaardDiagram x = Read("heegaard 2 1 1 1 1 2");
  TComplex complex;
  // The build must leave the diagram unchanged, so a and shift2 are checked again afterwards.
  EXPECT_EQ(BuildHeegaardComplex(x, complex), 1);
  EXPECT_EQ(x.A(), 2);
  EXPECT_EQ(x.Shift2(), 2);
  TComplex extended;
  BuildExtHeegaardComplex(HeegaardExtendedForm(x).diagram, extended, nullptr);
  EXPECT_EQ(complex.Objects().CountOfKind(kCellKind),
            extended.Objects().CountOfKind(kCellKind) - 1);
  EXPECT_EQ(HeegaardExtendedForm(x).dropPosition, 1);
}

TEST(HeegaardComplex, HomologyOfEverySmallDiagramMatchesItsCurves) {
  TScopedModelHeap heap;
  int checked = 0;
  for (int a = 0; a <= 2; ++a)
    for (int b1 = 0; b1 <= 2; ++b1)
      for (int b2 = 0; b2 <= 1; ++b2)
        for (int c1 = 0; c1 <= 2; ++c1)
          for (int d = 0; d <= 2; ++d) {
            // These are the arc ends on each disc, and shifts are taken modulo them. For example,
            // a = 1, b1 = 4, b2 = 0, d = 0 gives n1 = 5, so s1 runs from 0 to 4.
            const int n1 = a + b1 + b2 + d;
            const int n2 = a + c1 + d;
            // With max(n, 1), a disc with no ends still gets one pass, with shift 0.
            for (int s1 = 0; s1 < std::max(n1, 1); ++s1)
              for (int s2 = 0; s2 < std::max(n2, 1); ++s2) {
                THeegaardDiagram x;
                // c2 stays at 0. Combinations the diagram rejects or marks invalid are skipped.
                if (!x.SetFromSix(a, b1, b2, c1, 0, d, s1, s2) || x.IsValid() == 0) continue;
                // Only diagrams whose arcs close into exactly two curves are compared.
                if (x.CurveCount() != 2) continue;
                TComplex complex;
                if (BuildHeegaardComplex(x, complex) == 5) continue;
                // The homology of the built complex must equal the group presented by the curves'
                // relations. On failure, all seven numbers are printed.
                ASSERT_EQ(H1OfComplex(complex), AsGroup(GroupOfRelations(x.CurveRelations())))
                    << a << " " << b1 << " " << b2 << " " << c1 << " " << d << " " << s1 << " "
                    << s2;
                ++checked;
              }
          }
  // Guards against the filters above skipping nearly every case.
  EXPECT_GT(checked, 300);
}

TEST(HeegaardStar, FormConditions) {
  THeegaardDiagram x;
  ASSERT_TRUE(x.SetFromSix(1, 0, 0, 0, 0, 1, 0, 0));
  EXPECT_TRUE(StarFormAllowed(x));
  ASSERT_TRUE(x.SetFromSix(1, 2, 0, 2, 0, 1, 0, 0));  // five curves
  EXPECT_FALSE(StarFormAllowed(x));
  ASSERT_TRUE(x.SetFromSix(2, 0, 0, 0, 0, 1, 0, 0));  // even a
  EXPECT_FALSE(StarFormAllowed(x));
  ASSERT_TRUE(x.SetFromSix(1, 1, 1, 0, 0, 1, 0, 0));  // inner arcs
  EXPECT_FALSE(StarFormAllowed(x));
}

}  // namespace
