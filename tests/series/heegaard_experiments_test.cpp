// Arithmetic of the Heegaard experiments: unit solutions, the composition
// from two quadruples, the order of diagrams, the step counts of extended
// diagrams and the surface-class prediction for Seifert manifolds.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "presentations/heegaard/ext_step_count.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "series/heegaard_experiments.h"
#include "series/separating_curves.h"

namespace {

std::array<int, 8> Numbers(const THeegaardDiagram& d) {
  return {d.A(), d.B1(), d.B2(), d.C1(), d.C2(), d.D(), d.Shift1(), d.Shift2()};
}

THeegaardDiagram Six(int a, int b1, int b2, int c1, int c2, int d, int s1, int s2) {
  THeegaardDiagram x;
  EXPECT_TRUE(x.SetFromSix(a, b1, b2, c1, c2, d, s1, s2));
  return x;
}

TEST(HeegaardExperiments, UnitSolutions) {
  struct Case {
    long long a, b, c, n;
  };
  const std::vector<Case> cases = {
      {1, 0, 1, 1},  // the two fixed answers
      {0, 1, 1, 1},
      {5, 2, 2, 1},  // 5 * 1 = 2 * 2 + 1
      {7, 3, 2, 1},  // 7 * 1 = 3 * 2 + 1
      {7, 2, 3, 1},  // 7 * 1 = 2 * 3 + 1
      {4, 2, 4, 4},  // 2c + 1 is odd, 4n even: none, both end at a
      {5, -2, 5, 5}, // -2c + 1 is never a positive multiple of 5
  };
  for (const Case& k : cases) {
    long long c = 0, n = 0;
    FindUnitSolution(k.a, k.b, c, n);
    EXPECT_EQ(c, k.c) << k.a << " " << k.b;
    EXPECT_EQ(n, k.n) << k.a << " " << k.b;
  }
}

TEST(HeegaardExperiments, ComposeFromTwoQuadruples) {
  struct Case {
    std::array<long long, 8> in;
    bool ok;
    std::array<int, 8> out;
  };
  const std::vector<Case> cases = {
      // c, g < 2 and b > a, f > e: first piece (0, 1, 0, 0, 0, 1; -3, 1), second
      // (0, 0, 0, 1, 0, 1; 1, 1); the shifts -2 and 2 are taken modulo 3.
      {{1, 2, 1, 0, 1, 2, 1, 0}, true, {0, 1, 0, 1, 0, 2, 1, 2}},
      // The twist d = 5 is reduced modulo c = 1 (five turns into b): the same.
      {{1, -3, 1, 5, 1, 2, 1, 0}, true, {0, 1, 0, 1, 0, 2, 1, 2}},
      // c, g < 2 with 0 < b < a and 0 < f < e: (0,0,0,0,1,1; -3,2) + (0,0,1,0,0,1;
      // 2,1); the shifts -1 and 3 taken modulo 3.
      {{2, 1, 1, 0, 2, 1, 1, 0}, true, {0, 0, 1, 0, 1, 2, 2, 0}},
      // c >= 2, b >= 1: (0,2,0,0,0,1; 2,1) with unit solution (1, 1) of (2, 1),
      // plus (0,1,0,1,0,1; 1,1); shifts 3 mod 5 and 2 mod 3.
      {{1, 1, 2, 1, 1, 2, 1, 0}, true, {0, 3, 0, 1, 0, 2, 3, 2}},
      // c >= 2, b < -a, (2, 0) without a unit solution (both 2): (1,3,0,0,0,0;
      // 2,1) plus (0,1,0,1,0,1; 2,1).
      {{1, -2, 2, 0, 1, 2, 1, 0}, true, {1, 4, 0, 1, 0, 1, 4, 2}},
      // g >= 2, f >= 1 in the second piece: (0,1,0,1,0,1; -3,1) plus
      // (0,0,0,2,0,1; 1,2).
      {{1, 2, 1, 0, 1, 1, 2, 1}, true, {0, 1, 0, 3, 0, 2, 1, 3}},
      // The remaining cases of each piece, worked out from the two tables. The
      // partner quadruple is (1, 2, 1, 0) (c or g < 2, b or f above a or e) unless
      // said; a negative shift v of a disc with N ends is N - (-v mod N).
      // c < 2, -a < b < 0: (1,0,0,0,1,0; -1,2) + (0,0,0,1,0,1; 1,1); N2 = 4.
      {{2, -1, 1, 0, 1, 2, 1, 0}, true, {1, 0, 0, 1, 1, 1, 0, 3}},
      // c < 2, b < -a: (1,2,0,0,0,0; 2,1) + (0,0,0,1,0,1; 1,1); shifts 3 mod 4, 2 mod 3.
      {{1, -3, 1, 0, 1, 2, 1, 0}, true, {1, 2, 0, 1, 0, 1, 3, 2}},
      // c >= 2, -a < b < 0 with a count that stays non-negative: (3, -1, 2, 1) has
      // the unit solution (1, 1) of (2, 1), b1 = 1 (3 - 2) + 2 - 3 = 0, s0 = 3 - 1:
      // (1,0,0,0,0,2; 2,3) + (0,1,0,1,0,1; 1,1), both discs N = 5.
      {{3, -1, 2, 1, 1, 2, 1, 0}, true, {1, 1, 0, 1, 0, 3, 3, 4}},
      // g < 2, -e < f < 0: (0,1,0,0,0,1; -3,1) + (1,0,1,0,0,0; 2,0); shift -1 mod 4.
      {{1, 2, 1, 0, 2, -1, 1, 0}, true, {1, 1, 1, 0, 0, 1, 3, 1}},
      // g < 2, f < -e: (0,1,0,0,0,1; -3,1) + (1,0,0,2,0,0; 1,2); shift -2 mod 3.
      {{1, 2, 1, 0, 1, -3, 1, 0}, true, {1, 1, 0, 2, 0, 1, 1, 3}},
      // g >= 2, -e < f < 0, the mirror of the first piece's case: (0,1,0,1,0,1;
      // -3,1) + (1,0,0,0,0,2; 3,2), both discs N = 5.
      {{1, 2, 1, 0, 3, -1, 2, 1}, true, {1, 1, 0, 1, 0, 3, 0, 3}},
      // g >= 2, f < -e, (2, 0) without a unit solution (both 2): (0,1,0,1,0,1;
      // -3,2) + (1,0,0,3,0,0; 1,2); shift -2 mod 3.
      {{1, 2, 1, 0, 1, -2, 2, 0}, true, {1, 1, 0, 4, 0, 1, 1, 4}},
      // Boundaries between the cases select none: b = a, b = 0, f = e, f = 0.
      {{1, 1, 1, 0, 1, 2, 1, 0}, false, {}},
      {{1, 0, 1, 0, 1, 2, 1, 0}, false, {}},
      {{1, 2, 1, 0, 1, 1, 1, 0}, false, {}},
      {{1, 2, 1, 0, 1, 0, 1, 0}, false, {}},
      // c >= 2, -a < b < 0, d = 0: the first piece's b1 is 0 + 2 - 5 = -3 and
      // the second piece adds only (c - 1) e = 1: a negative count is refused,
      // never stored wrapped.
      {{5, -1, 2, 0, 1, 2, 1, 0}, false, {}},
      // Non-positive a or e, and inputs beyond the 16-bit range.
      {{0, 2, 1, 0, 1, 2, 1, 0}, false, {}},
      {{1, 2, 1, 0, -1, 2, 1, 0}, false, {}},
      {{1, 70000, 1, 0, 1, 2, 1, 0}, false, {}},
  };
  for (const Case& k : cases) {
    THeegaardDiagram result = Six(9, 0, 0, 0, 0, 0, 0, 0);
    const auto& v = k.in;
    const bool ok = ComposeDiagramFromPairs(result, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    EXPECT_EQ(ok, k.ok) << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " | " << v[4] << " " << v[5];
    if (ok && k.ok) {
      EXPECT_EQ(Numbers(result), k.out);
    } else if (!ok) {
      // A refusal leaves the result as it was.
      EXPECT_EQ(Numbers(result), (std::array<int, 8>{9, 0, 0, 0, 0, 0, 0, 0}));
    }
  }
}

TEST(HeegaardExperiments, DiagramOrder) {
  const THeegaardDiagram small = Six(1, 1, 0, 0, 0, 0, 0, 0);
  const THeegaardDiagram large = Six(1, 3, 0, 1, 0, 0, 0, 0);
  EXPECT_EQ(DiagramIsMoreComplex(large, small), 1);  // smaller arc sum
  EXPECT_EQ(DiagramIsMoreComplex(small, large), 0);
  // Equal arc sums: inner arcs count as more complex.
  const THeegaardDiagram inner = Six(1, 1, 1, 0, 0, 0, 0, 0);
  const THeegaardDiagram outer = Six(1, 2, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DiagramIsMoreComplex(inner, outer), 1);
  EXPECT_EQ(DiagramIsMoreComplex(outer, inner), 0);
  // Otherwise the first differing count in the order a, d, b1, b2, c1, c2.
  EXPECT_EQ(DiagramIsMoreComplex(Six(2, 0, 0, 0, 0, 0, 0, 0), Six(1, 0, 0, 0, 0, 1, 0, 0)), 1);
  EXPECT_EQ(DiagramIsMoreComplex(Six(1, 2, 0, 0, 0, 0, 0, 0), Six(1, 1, 0, 1, 0, 0, 0, 0)), 1);
  EXPECT_EQ(DiagramIsMoreComplex(small, small), 0);
}

TEST(HeegaardExperiments, ExtStepCounts) {
  struct Case {
    long long a, b, n, k;
  };
  const std::vector<Case> cases = {
      {3, 2, 5, 4},   // 4 * 2 = 8 = 3 (mod 5)
      {-1, 1, 5, 4},  // a is taken into 0..4 first
      {0, 2, 4, 2},
      {1, 2, 4, 4},   // 2k is never odd modulo 4: n
      {0, 0, 5, 0},
      {1, 0, 5, 5},
      {1, -2, 5, 5},  // a non-positive step: n
      {1, 1, 0, 0},   // no circle
  };
  for (const Case& c : cases) EXPECT_EQ(ExtStepCount(c.a, c.b, c.n), c.k) << c.a << " " << c.b << " " << c.n;
  EXPECT_EQ(ExtStepCountMin(0, 2, 2, 5), 1);  // x = 2 takes one step
  EXPECT_EQ(ExtStepCountMin(0, 0, 2, 5), 5);
  EXPECT_EQ(ExtStepCountMin(0, 2, 0, 5), 5);
}

TEST(SeparatingCurves, SeifertSurfaceClassPrediction) {
  struct Case {
    std::vector<long long> alpha, beta;
    int cls;
    int count;  // -7: left unchanged
  };
  const std::vector<Case> cases = {
      {{2, 4, 1}, {1, 1, 0}, 3, 1},       // two even alphas summing to 2 mod 4
      {{2, 2, 1}, {1, 1, 0}, 2, 1},       // even alphas summing to 0 mod 4
      {{2, 2, 2, 1}, {1, 1, 1, 0}, 2, 3}, // 2^(3-1) - 1
      {{2, 3, 1}, {1, 1, 0}, 1, 0},       // one even alpha
      {{3, 5, 1}, {1, 2, 0}, 1, 0},       // all odd, an odd number of odd betas
      {{3, 3, 1}, {1, 1, 1}, 1, 0},       // the last fibre folded in: betas 4, 1
      {{3, 5, 1}, {1, 1, 0}, 2, 1},       // s = (1 + 3) + (1 - 5) = 0
      {{3, 3, 1}, {1, 1, 0}, 3, 1},       // s = 4 - 2 = 2
      {{3, 5, 1}, {2, 4, 0}, 3, 1},       // s = 6
      {{3, 5, 1}, {2, 2, 0}, 2, 1},       // s = 4
      {{3}, {1}, 0, -7},                  // no pair before the last: nothing predicted
  };
  for (const Case& c : cases) {
    int count = -7;
    EXPECT_EQ(PredictSeifertSurfaceClass(count, static_cast<int>(c.alpha.size()), c.alpha.data(), c.beta.data()),
              c.cls)
        << c.alpha[0] << " " << c.beta[0];
    EXPECT_EQ(count, c.count) << c.alpha[0] << " " << c.beta[0];
  }
}

}  // namespace
