#include "model/detail_corners.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/detail.h"
#include "model/objman.h"
#include "support/model_heap.h"

namespace {

std::vector<int> Triple(const int t[3]) { return {t[0], t[1], t[2]}; }

bool IsEven(const std::vector<int>& t) {
  int inversions = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) inversions += t[static_cast<std::size_t>(i)] > t[static_cast<std::size_t>(j)];
  return inversions % 2 == 0;
}

TEST(DetailCorners, GluingByATripleReadsBackAndCountsAsGlued) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle a(objects.CreateObject(kDetailKind));
  THandle b(objects.CreateObject(kDetailKind));
  int triple[3] = {7, 7, 7};
  FaceCorrespondenceArray(a, 2, triple);
  EXPECT_EQ(Triple(triple), (std::vector<int>{-1, -1, -1}));
  EXPECT_FALSE(FaceIsGlued(a, 2));
  const int map[3] = {2, 0, 1};
  ASSERT_EQ(GlueDetailSlotsByTriple(a, 2, b, 0, map, 1), 1);
  FaceCorrespondenceArray(a, 2, triple);
  EXPECT_EQ(Triple(triple), (std::vector<int>{2, 0, 1}));
  FaceCorrespondenceArray(b, 0, triple);
  EXPECT_EQ(Triple(triple), (std::vector<int>{1, 2, 0}));  // the inverse
  EXPECT_TRUE(FaceIsGlued(a, 2));
  EXPECT_TRUE(FaceIsGlued(b, 0));
  EXPECT_FALSE(FaceIsGlued(b, 1));
  // A second gluing of the same face is refused (and keeps the first).
  const int other[3] = {0, 1, 2};
  EXPECT_EQ(GlueDetailSlotsByTriple(a, 2, b, 1, other, 1), 0);
  FaceCorrespondenceArray(a, 2, triple);
  EXPECT_EQ(Triple(triple), (std::vector<int>{2, 0, 1}));
  // Null details and faces out of range read as unglued.
  FaceCorrespondenceArray(nullptr, 0, triple);
  EXPECT_EQ(Triple(triple), (std::vector<int>{-1, -1, -1}));
  EXPECT_FALSE(FaceIsGlued(a, 4));
}

TEST(DetailCorners, TriplesAndFourthCorners) {
  struct Case {
    int type;
    std::vector<int> triple;
  } transpositions[] = {{0, {0, 2, 1}}, {1, {2, 1, 0}}, {2, {1, 0, 2}}, {3, {9, 9, 9}}, {-1, {9, 9, 9}}};
  for (const Case& c : transpositions) {
    int t[3] = {9, 9, 9};
    FaceCornerTriple(c.type, t);
    EXPECT_EQ(Triple(t), c.triple) << c.type;
  }
  // The fourth corner: (i, j, k, l) is an odd ordering for orientation 1 and
  // an even one otherwise; the flag form swaps the two.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const int k = CornerPairSign(i, j, 1);
      if (i == j) {
        EXPECT_EQ(k, -1);
        continue;
      }
      const int l = 6 - i - j - k;
      ASSERT_TRUE(k != i && k != j && l != i && l != j && l != k) << i << j;
      int inversions = 0;
      const int order[4] = {i, j, k, l};
      for (int p = 0; p < 4; ++p)
        for (int q = p + 1; q < 4; ++q) inversions += order[p] > order[q];
      EXPECT_EQ(inversions % 2, 1) << i << j;
      EXPECT_EQ(CornerPairSign(i, j, 2), l) << i << j;
      EXPECT_EQ(CornerPairSignByFlag(i, j, 1), l);
      EXPECT_EQ(CornerPairSignByFlag(i, j, 0), k);
    }
  }
  EXPECT_EQ(CornerPairSign(0, 1, 1), 3);
  EXPECT_EQ(CornerPairSign(0, 4, 1), -1);
}

// Every (position, value, parity) picks the one map of that parity that
// sends the position to the value.
TEST(DetailCorners, PickTriplePermutationFindsTheMapOfThatParity) {
  for (int orientation : {1, 2}) {
    std::set<std::vector<int>> picked;
    for (int position = 0; position < 3; ++position) {
      for (int value = 0; value < 3; ++value) {
        int t[3] = {9, 9, 9};
        ASSERT_TRUE(PickTriplePermutation(position, value, orientation, t));
        const std::vector<int> map = Triple(t);
        EXPECT_EQ(map[static_cast<std::size_t>(position)], value);
        EXPECT_EQ(std::set<int>(map.begin(), map.end()).size(), 3u);
        EXPECT_EQ(IsEven(map), orientation == 1);
        picked.insert(map);
      }
    }
    EXPECT_EQ(picked.size(), 3u);  // each map of the parity is met
  }
  int t[3] = {9, 9, 9};
  EXPECT_TRUE(PickTriplePermutation(1, 0, 1, t));
  EXPECT_EQ(Triple(t), (std::vector<int>{2, 0, 1}));
  EXPECT_FALSE(PickTriplePermutation(3, 0, 1, t));
  EXPECT_FALSE(PickTriplePermutation(0, -1, 2, t));
  EXPECT_EQ(Triple(t), (std::vector<int>{2, 0, 1}));  // untouched
}

}  // namespace
