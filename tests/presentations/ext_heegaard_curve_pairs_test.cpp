// The curves of extended Heegaard diagrams: their words, the surface cut
// open along two of them, and the operations on the words.
#include "presentations/heegaard/ext_heegaard_curve_pairs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "presentations/heegaard/ext_heegaard_complex.h"

namespace {

TExtHeegaardDiagram CurvePairsDiagram(long long a0, long long a1, long long a2, long long b0, long long b1, long long b2) {
  TExtHeegaardDiagram x;
  x.Set(a0, a1, a2, b0, b1, b2);
  return x;
}

// Every arc is passed once: family j + 1 stands A(j) times with each sign.
// Diagrams whose three curves form a dual diagram never have two curves that
// separate the surface; those that do not close into three curves always do.
TEST(ExtHeegaardCurvePairs, WordsCountTheArcsAndDualFormingCurvesNeverSeparate) {
  int connectedByCode[5] = {};
  int separatedByCode[5] = {};
  for (int k = 0; k <= 3; ++k)
    for (int l = 0; l <= 3; ++l)
      for (int m = 0; m <= 3; ++m)
        for (int b0 = 0; b0 < 3; ++b0)
          for (int b1 = 0; b1 < 3; ++b1)
            for (int b2 = 0; b2 < 3; ++b2) {
              const TExtHeegaardDiagram x = CurvePairsDiagram(k, l, m, b0, b1, b2);
              const int code = ExtHeegaardBuildCode(x, nullptr);
              const std::vector<std::vector<int>> words = ExtHeegaardCurveWords(x);
              const int arcs[3] = {k, l, m};
              int seen[7] = {};
              for (const auto& word : words)
                for (int letter : word) {
                  ASSERT_TRUE(letter != 0 && std::abs(letter) <= 3);
                  ++seen[letter + 3];
                }
              for (int f = 1; f <= 3; ++f) {
                EXPECT_EQ(seen[3 + f], arcs[f - 1]);
                EXPECT_EQ(seen[3 - f], arcs[f - 1]);
              }
              (CurvePairsKeepSurfaceConnected(x) == 1 ? connectedByCode : separatedByCode)[code] += 1;
            }
  EXPECT_GT(connectedByCode[kExtBuildDone], 0);
  EXPECT_EQ(separatedByCode[kExtBuildDone], 0);
  EXPECT_EQ(separatedByCode[kExtBuildDualLoop], 0);
  EXPECT_GT(separatedByCode[kExtBuildWrongCurves], 0);
  EXPECT_EQ(connectedByCode[kExtBuildWrongCurves], 0);
  EXPECT_EQ(CurvePairsKeepSurfaceConnected(CurvePairsDiagram(0, 0, 0, 0, 0, 0)), 0);
}

TEST(ExtHeegaardCurvePairs, WordsTurnToASymmetricStartAndRunsAreCounted) {
  struct Case {
    std::vector<int> word;
    int value;
    std::vector<int> turned;
  };
  const Case cases[] = {
      {{1, 2, 1, 3, 3}, 3, {3, 1, 2, 1, 3}},  // symmetric, starting at a 3
      {{1, 2, 1, 3, 3}, 2, {3, 1, 2, 1, 3}},  // no symmetric turn starts at a 2: any symmetric one
      {{2, -1, 2}, 1, {2, -1, 2}},            // already symmetric with -1 second
      {{1, 2, 3}, 1, {1, 2, 3}},              // never symmetric: unchanged
      {{}, 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<int>> words{c.word};
    TurnCurveWords(words, c.value);
    EXPECT_EQ(words[0], c.turned);
  }
  const std::vector<int> word{4, 4, 4, -1, 4};
  EXPECT_EQ(CurveWordRunLength(word, 0), 3);
  EXPECT_EQ(CurveWordRunLength(word, 2), 1);
  EXPECT_EQ(CurveWordRunLength(word, 4), 1);
  EXPECT_EQ(CurveWordRunLength(word, 5), 0);
  EXPECT_EQ(CurveWordRunLength(word, -1), 0);
}

}  // namespace
