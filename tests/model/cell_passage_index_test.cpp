// The passage index of long cells: every answer equals a reading of the word,
// through cuts (which the index follows) and through every other change
// (which leaves it behind, to be built afresh).
#include "model/cell_passage_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/vertex.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

// A word of `length` passages over edges 1..edges, each edge passed one to
// three times, at random places and in random directions.
std::vector<int> LongRandomWord(std::mt19937& rng, int length, int edges) {
  std::vector<int> word;
  for (int i = 0; i < length; ++i) {
    const int edge = 1 + static_cast<int>(rng() % static_cast<unsigned>(edges));
    word.push_back(rng() % 2 == 0 ? edge : -edge);
  }
  return word;
}

// The positions of the edge's passages by reading the word.
std::vector<int> ReadPositions(const TObjectHeader* cell, const TObjectHeader* edge) {
  std::vector<int> positions;
  for (int p = 0; p < TCell::BoundaryLength(cell); ++p)
    if (TCell::EdgeAt(cell, p).Object() == edge) positions.push_back(p);
  return positions;
}

// Every edge of the complex asked twice (the first look-up reads the word,
// the second builds the index), and the answers compared with the word.
::testing::AssertionResult AnswersMatchTheWord(const TObjectHeader* cell, const TBuiltComplex& built) {
  for (int round = 0; round < 2; ++round) {
    for (const THandle& edge : built.edges) {
      const std::vector<int> expected = ReadPositions(cell, edge);
      int positions[8];
      const int found = TCell::PassagePositions(cell, edge, positions, 8);
      if (static_cast<int>(expected.size()) > 8) {
        if (found != -1) return ::testing::AssertionFailure() << "too many passages answered " << found;
        continue;
      }
      if (std::vector<int>(positions, positions + std::max(found, 0)) != expected || found < 0) {
        return ::testing::AssertionFailure() << "edge " << edge.Object()->number << ": " << found
                                             << " passages answered, " << expected.size() << " in the word";
      }
      const int first = TCell::FirstPassageOf(cell, edge);
      if (first != TCell::FindPassage(cell, edge, -1, 0))
        return ::testing::AssertionFailure() << "edge " << edge.Object()->number << ": first passage " << first;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(CellPassageIndex, FollowsCutsWithoutBeingRebuilt) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TScopedModelHeap heap;
    TComplex complex;
    std::mt19937 rng(seed);
    TBuiltComplex built = BuildComplexFromWords(complex, {LongRandomWord(rng, 300, 140)});
    THandle cell = built.cells[0];
    ASSERT_TRUE(AnswersMatchTheWord(cell, built));
    const TCellPassageIndex* index = TCell::Of(cell)->passageIndex.get();
    ASSERT_NE(index, nullptr);
    // Cuts at the ends, in the middle and anywhere, down to a short word;
    // the same index answers after every one.
    for (int step = 0; TCell::BoundaryLength(cell) > TCell::kIndexedWordLength; ++step) {
      const int length = TCell::BoundaryLength(cell);
      const int where[] = {0, length - 1, length / 2, static_cast<int>(rng() % static_cast<unsigned>(length))};
      ASSERT_EQ(TCell::CutAtPassage(cell, where[step % 4], 0), 1);
      ASSERT_TRUE(AnswersMatchTheWord(cell, built)) << "after cut " << step;
      ASSERT_EQ(TCell::Of(cell)->passageIndex.get(), index) << "rebuilt after cut " << step;
      EXPECT_EQ(index->Count(), TCell::BoundaryLength(cell));
    }
  }
}

TEST(CellPassageIndex, OtherChangesNeverGiveAWrongAnswer) {
  struct TChange {
    std::string name;
    std::function<void(TComplex&, TBuiltComplex&, const THandle&)> apply;
  };
  const std::vector<TChange> changes = {
      {"a rotation", [](TComplex&, TBuiltComplex&, const THandle& c) { TCell::RotateBoundary(c, 37, 0); }},
      {"a reversed rotation", [](TComplex&, TBuiltComplex&, const THandle& c) { TCell::RotateBoundary(c, 11, 1); }},
      {"a cut that reverses the word", [](TComplex&, TBuiltComplex&, const THandle& c) { TCell::CutAtPassage(c, 50, 1); }},
      {"an appended passage",
       [](TComplex&, TBuiltComplex& b, const THandle& c) { TCell::AppendPassage(c, b.edges[3], 2); }},
      {"a replaced passage",
       [](TComplex&, TBuiltComplex& b, const THandle& c) { TCell::ReplacePassage(c, 20, b.edges[5], 1); }},
      {"a replaced edge",
       [](TComplex&, TBuiltComplex& b, const THandle& c) { TCell::ReplaceEdge(c, b.edges[7], b.edges[8], 2); }},
      {"a subdivided edge",
       [](TComplex& complex, TBuiltComplex& b, const THandle& c) {
         TObjectManager& objects = complex.Objects();
         const int p = TCell::FirstPassageOf(c, b.edges[9]);
         const THandle e = b.edges[9];
         THandle middle(objects.CreateObject(kVertexKind));
         THandle f1(objects.CreateObject(kEdgeKind));
         THandle f2(objects.CreateObject(kEdgeKind));
         TEdge::SetEndVertex(f1, TEdge::End(e, 1), 1);
         TEdge::SetEndVertex(f1, middle, 2);
         TEdge::SetEndVertex(f2, middle, 1);
         TEdge::SetEndVertex(f2, TEdge::End(e, 2), 2);
         ASSERT_GT(TCell::SubdivideEdge(c, p, f1, f2), 0);
         b.edges.push_back(f1);
         b.edges.push_back(f2);
       }},
      // A change made to the list behind the cell's back: the index cannot
      // know of it, and must still not be believed.
      {"two passages exchanged in the list",
       [](TComplex&, TBuiltComplex&, const THandle& c) { TCell::Of(c)->boundaryEdges.Swap(3, 90); }},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.name);
    TScopedModelHeap heap;
    TComplex complex;
    std::mt19937 rng(17);
    TBuiltComplex built = BuildComplexFromWords(complex, {LongRandomWord(rng, 200, 60)});
    THandle cell = built.cells[0];
    ASSERT_TRUE(AnswersMatchTheWord(cell, built));
    ASSERT_EQ(TCell::CutAtPassage(cell, 100, 0), 1);
    change.apply(complex, built, cell);
    EXPECT_TRUE(AnswersMatchTheWord(cell, built));
    // And cuts go on being followed after the index is built afresh.
    for (int k = 0; k < 40; ++k) {
      ASSERT_EQ(TCell::CutAtPassage(cell, TCell::BoundaryLength(cell) / 3, 0), 1);
      ASSERT_TRUE(AnswersMatchTheWord(cell, built)) << "after cut " << k;
    }
  }
}

TEST(CellPassageIndex, ShortWordsAndEdgesOfManyPassagesAreRead) {
  TScopedModelHeap heap;
  TComplex complex;
  // Edge 1 passes ten times along a long word; edge 2 twice along a short one.
  std::vector<int> word;
  for (int i = 0; i < 100; ++i) word.push_back(i % 10 == 0 ? 1 : 3 + i);
  TBuiltComplex built = BuildComplexFromWords(complex, {word, {2, 2, -2, 2}});
  for (int round = 0; round < 3; ++round) {
    int positions[8];
    EXPECT_EQ(TCell::PassagePositions(built.cells[0], built.edges[0], positions, 8), -1);
    EXPECT_EQ(TCell::FirstPassageOf(built.cells[0], built.edges[0]), 0);
    ASSERT_EQ(TCell::PassagePositions(built.cells[1], built.edges[1], positions, 8), 4);
    EXPECT_EQ(std::vector<int>(positions, positions + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(TCell::PassagePositions(built.cells[1], built.edges[0], positions, 8), 0);
    EXPECT_EQ(TCell::FirstPassageOf(built.cells[1], built.edges[0]), -1);
  }
  EXPECT_EQ(TCell::Of(built.cells[1])->passageIndex, nullptr);
}
