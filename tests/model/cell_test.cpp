// Vertices, edges and cells: incidence bookkeeping and the word operations.
#include "model/cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/status_reporter.h"
#include "model/edge.h"
#include "model/spine_consistency.h"
#include "model/vertex.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

// The one-vertex special spine of the 3-sphere: two loops a = 1 and b = 2 and
// the cells a and a b a b^-1 b^-1 (its fundamental group <a, b | a, a b a b^-1
// b^-1> is trivial). Every edge has valency 3 and the link of the vertex is
// the complete graph on four vertices.
const std::vector<std::vector<int>> kSphereSpine = {{1}, {1, 2, 1, -2, -2}};

int VertexCount(TComplex& complex) { return complex.Objects().CountOfKind(kVertexKind); }

// The two halves of edge e, made in the complex's manager and not yet on any
// cell: f1 from e's end 1 to a new middle vertex, f2 from there to e's end 2.
struct TEdgeHalves {
  THandle f1;
  THandle f2;
};
TEdgeHalves MakeEdgeHalves(TObjectManager& objects, const THandle& e) {
  THandle m(objects.CreateObject(kVertexKind));
  TEdgeHalves halves{THandle(objects.CreateObject(kEdgeKind)), THandle(objects.CreateObject(kEdgeKind))};
  TEdge::SetEndVertex(halves.f1, TEdge::End(e, 1), 1);
  TEdge::SetEndVertex(halves.f1, m, 2);
  TEdge::SetEndVertex(halves.f2, m, 1);
  TEdge::SetEndVertex(halves.f2, TEdge::End(e, 2), 2);
  return halves;
}

// The signed word with edge 1 replaced by its halves h1 h2 (h1 first along
// the edge), as a subdivision of edge 1 should leave it.
std::vector<int> WordWithEdgeOneSubdivided(const std::vector<int>& word, int h1, int h2) {
  std::vector<int> expected;
  for (int letter : word) {
    if (letter == 1) {
      expected.insert(expected.end(), {h1, h2});
    } else if (letter == -1) {
      expected.insert(expected.end(), {-h2, -h1});
    } else {
      expected.push_back(letter);
    }
  }
  return expected;
}

}  // namespace

// A single cell's corners are every vertex of its complex: the count must
// agree for short words, for words past the count kept on the stack (with
// and without corners repeated beyond it), and for folded words.
TEST(Cell, CornerVertexCountCountsEachCornerOnce) {
  auto run = [](int n) {
    std::vector<int> word;
    for (int e = 1; e <= n; ++e) word.push_back(e);
    return word;
  };
  auto folded = [&run](int n) {  // a1 .. an an^-1 .. a1^-1
    std::vector<int> word = run(n);
    for (int e = n; e >= 1; --e) word.push_back(-e);
    return word;
  };
  auto twice = [&run](int n) {  // a1 .. an a1 .. an
    std::vector<int> word = run(n);
    std::vector<int> again = run(n);
    word.insert(word.end(), again.begin(), again.end());
    return word;
  };
  const std::vector<std::vector<int>> words = {run(3),     run(31),     run(32),  run(33),   run(70),
                                               folded(20), folded(40), twice(5), twice(40), {1, 2, -1, -2}};
  for (const std::vector<int>& word : words) {
    TScopedModelHeap heap;
    TComplex complex;
    TBuiltComplex built = BuildComplexFromWords(complex, {word});
    ASSERT_EQ(built.cells.size(), 1u);
    EXPECT_EQ(TCell::CornerVertexCount(built.cells[0]), VertexCount(complex)) << "word of length " << word.size();
  }
}

TEST(Cell, BuildingFromWordsJoinsTheCorners) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -3}});  // a triangle
  EXPECT_EQ(VertexCount(complex), 3);
  THandle cell = built.cells[0];
  EXPECT_EQ(TCell::Type(cell), 1);
  EXPECT_EQ(TCell::CornerVertexCount(cell), 3);
  // Consecutive passages meet: the end of each is the start of the next.
  for (int i = 0; i < 3; ++i) {
    int j = TCell::NeighbourIndex(cell, i, 0);
    EXPECT_EQ(TEdge::End(TCell::EdgeAt(cell, i), 2, TCell::DirectionAt(cell, i)).Object(),
              TEdge::End(TCell::EdgeAt(cell, j), 1, TCell::DirectionAt(cell, j)).Object());
  }
  THandle e1 = built.edges[0];
  EXPECT_EQ(TEdge::Valency(e1), 1);
  EXPECT_TRUE(EdgeBoundsCell(cell, e1));
  EXPECT_EQ(CellAlgebraicPassages(cell, built.edges[2]), -1);
  THandle v = TEdge::End(e1, 1);
  EXPECT_EQ(TVertex::Valency(v), 2);
  EXPECT_TRUE(CellHasEndVertex(cell, v));
}

TEST(Cell, ALoopOccursTwiceAtItsVertex) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1}});
  THandle loop = built.edges[0];
  ASSERT_TRUE(TEdge::IsLoop(loop));
  THandle v = TEdge::End(loop, 1);
  EXPECT_EQ(TVertex::Valency(v), 2);
  EXPECT_EQ(TEdge::EndNumber(loop, v), 0);
  EXPECT_EQ(TVertex::Of(v)->cellList.Count(), 2);  // the cell once per edge end
  EXPECT_EQ(TEdge::DetachVertex(loop, v), 1);
  EXPECT_EQ(TVertex::Valency(v), 0);
  EXPECT_FALSE(TEdge::End(loop, 1).IsValid());
  EXPECT_FALSE(TEdge::End(loop, 2).IsValid());
}

TEST(Cell, FindPassageNeverReturnsItsStart) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 1, 3}});
  THandle cell = built.cells[0];
  THandle a = built.edges[0];
  EXPECT_EQ(TCell::FindPassage(cell, a, -1, 0), 0);
  EXPECT_EQ(TCell::FindPassage(cell, a, -1, 1), 2);
  EXPECT_EQ(TCell::FindPassage(cell, a, 0, 0), 2);
  EXPECT_EQ(TCell::FindPassage(cell, a, 2, 0), 0);
  EXPECT_EQ(TCell::FindPassage(cell, built.edges[1], 1, 1), -1);  // only at the start
  EXPECT_EQ(TCell::FindPassage(cell, a, 4, 0), -1);
  EXPECT_EQ(TCell::NeighbourIndex(cell, 0, 1), 3);
  EXPECT_EQ(TCell::NeighbourIndex(cell, 4, 0), -1);
}

TEST(Cell, AppendingToAnAttachedCellStartsAtItsVertex) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildPointSphere(complex);
  THandle cell = built.cells[0];
  THandle v = TCell::AttachedVertex(cell);
  ASSERT_TRUE(v.IsValid());
  THandle edge(complex.Objects().CreateObject(kEdgeKind));
  TCell::AppendPassage(cell, edge, 2);
  EXPECT_EQ(TCell::Type(cell), 1);
  EXPECT_FALSE(TCell::AttachedVertex(cell).IsValid());
  EXPECT_EQ(TEdge::End(edge, 1, 2).Object(), v.Object());  // the passage starts at v
  EXPECT_FALSE(TVertex::HasAttachedCell(v));
  EXPECT_TRUE(complex.Objects().Contains(v));  // v still has an edge
}

TEST(Cell, DetachingACellWithoutItsVertexIsAnInternalError) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildPointSphere(complex);
  THandle cell = built.cells[0];
  TCell::Of(cell)->vertex.AssignObject(nullptr);
  unsigned long errors = InternalErrorCount();
  EXPECT_EQ(TCell::DetachFromVertex(cell, nullptr), 0);
  EXPECT_EQ(InternalErrorCount(), errors + 1);
}

TEST(Cell, CuttingTheOnlyPassageRemovesTheEdge) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1}});
  THandle cell = built.cells[0];
  EXPECT_EQ(TCell::CutAtPassage(cell, 0, 0), 1);
  EXPECT_EQ(TCell::Type(cell), 0);
  EXPECT_EQ(complex.Objects().CountOfKind(kEdgeKind), 0);
  EXPECT_EQ(VertexCount(complex), 0);  // orphaned with its edge
}

TEST(Cell, CuttingRewritesTheWordFromTheNextPassage) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3, 4}, {3}});
  THandle cell = built.cells[0];
  TCell::CutAtPassage(cell, 1, 0);
  EXPECT_EQ(SignedWord(cell), (std::vector<int>{3, 4, 1}));
  TCell::CutAtEdge(cell, built.edges[3], 1);  // reverse: backward from before it
  EXPECT_EQ(SignedWord(cell), (std::vector<int>{-3, -1}));
  EXPECT_FALSE(complex.Objects().Contains(built.edges[1]));
  EXPECT_TRUE(complex.Objects().Contains(built.edges[2]));  // still on the other cell
  TCell::RotateBoundary(cell, 1, 0);
  EXPECT_EQ(SignedWord(cell), (std::vector<int>{-1, -3}));
  TCell::RotateBoundary(cell, 0, 1);
  EXPECT_EQ(SignedWord(cell), (std::vector<int>{1, 3}));
  EXPECT_EQ(TCell::RotateBoundary(cell, 2, 0), 0);
}

// A cut at any passage of words short and long (lists of up to 16 slots are
// cut in place, longer ones as rings): the word continues from the next
// passage, or runs backward from the one before it, and each edge's cell
// list keeps one entry per passage left. Edge 1 is passed twice, so a cut of
// one of its passages keeps it in the complex.
TEST(Cell, CuttingAnyPassageOfAWordOfAnyLength) {
  for (int n : {1, 2, 3, 7, 15, 16, 17, 24}) {
    std::vector<int> word;
    for (int k = 1; k <= n; ++k) word.push_back(k % 3 == 0 ? -k : k);
    if (n >= 4) word.back() = -1;
    for (int i = 0; i < n; ++i) {
      for (int reverse : {0, 1}) {
        SCOPED_TRACE("length " + std::to_string(n) + ", passage " + std::to_string(i) +
                     (reverse == 1 ? ", reversed" : ""));
        TScopedModelHeap heap;
        TComplex complex;
        TBuiltComplex built = BuildComplexFromWords(complex, {word});
        const THandle& cell = built.cells[0];
        std::vector<int> expected;
        for (int k = 1; k < n; ++k) expected.push_back(word[static_cast<std::size_t>((i + k) % n)]);
        if (reverse == 1) {
          std::reverse(expected.begin(), expected.end());
          for (int& letter : expected) letter = -letter;
        }
        const int cutEdge = std::abs(word[static_cast<std::size_t>(i)]);
        ASSERT_EQ(TCell::CutAtPassage(cell, i, reverse), 1);
        EXPECT_EQ(SignedWord(cell), expected);
        const bool kept = std::any_of(expected.begin(), expected.end(), [&](int l) { return std::abs(l) == cutEdge; });
        EXPECT_EQ(complex.Objects().Contains(built.edges[static_cast<std::size_t>(cutEdge - 1)]), kept);
        for (int e = 1; e <= static_cast<int>(built.edges.size()); ++e) {
          const auto passes = std::count_if(expected.begin(), expected.end(), [e](int l) { return std::abs(l) == e; });
          EXPECT_EQ(EdgePassageCount(cell, built.edges[static_cast<std::size_t>(e - 1)]), passes) << "edge " << e;
        }
        // The rest goes from the middle on; nothing is left behind.
        while (TCell::BoundaryLength(cell) > 0) ASSERT_EQ(TCell::CutAtPassage(cell, TCell::BoundaryLength(cell) / 2, 0), 1);
        EXPECT_EQ(TCell::Type(cell), 0);
        EXPECT_EQ(complex.Objects().CountOfKind(kEdgeKind), 0);
      }
    }
  }
}

TEST(Cell, SubdividingAnEdgeKeepsTheTrackersOnTheirPassages) {
  TScopedModelHeap heap;
  TComplex complex;
  // Edge 1 is passed along at 0 and against at 2; the cell is a b a^-1 c.
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -1, 3}});
  THandle cell = built.cells[0];
  THandle e = built.edges[0];
  TObjectManager& objects = complex.Objects();
  const auto [f1, f2] = MakeEdgeHalves(objects, e);
  int s = 2;
  int t = 3;
  EXPECT_EQ(TCell::SubdivideEdge(cell, 0, f1, f2, &s, &t), 2);
  EXPECT_EQ(SignedWord(cell),
            (std::vector<int>{f1.Number(), f2.Number(), 2, -f2.Number(), -f1.Number(), 3}));
  EXPECT_EQ(s, 3);  // still the passage against e, now its first half
  EXPECT_EQ(t, 5);  // still the passage along 3
  EXPECT_FALSE(objects.Contains(e));
  EXPECT_EQ(TEdge::Valency(f1), 2);

  // A bad subdivision (f2 does not end where the edge ends) changes nothing.
  THandle g(objects.CreateObject(kEdgeKind));
  EXPECT_EQ(TCell::SubdivideEdge(cell, 1, f1, g), 0);
  EXPECT_EQ(TCell::BoundaryLength(cell), 6);
}

TEST(Cell, SubdividingWithBothTrackersOnTheEdge) {
  struct Case {
    int s, t;        // before
    int newS, newT;  // after
  };
  // The word is a b a^-1 c with a subdivided at position 0.
  const Case cases[] = {
      {0, 2, 0, 4},  // both on e: the later one moves on to its second passage
      {2, 0, 4, 0},
      {0, 0, 0, 1},  // equal and at p: the second tracker moves on
      {2, 2, 3, 3},  // equal elsewhere
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TComplex complex;
    TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -1, 3}});
    THandle e = built.edges[0];
    TObjectManager& objects = complex.Objects();
    const auto [f1, f2] = MakeEdgeHalves(objects, e);
    int s = c.s;
    int t = c.t;
    ASSERT_EQ(TCell::SubdivideEdge(built.cells[0], 0, f1, f2, &s, &t), 2);
    EXPECT_EQ(s, c.newS) << c.s << " " << c.t;
    EXPECT_EQ(t, c.newT) << c.s << " " << c.t;
  }
}

// Both passages of the edge are replaced wherever they stand in a long word,
// whichever of them is named.
TEST(Cell, SubdividingFindsThePassagesOfTheEdgeAnywhereInALongWord) {
  struct Case {
    int first, second;  // positions of the passages of edge 1 (along, then against)
    int named;          // the position handed to SubdivideEdge
  };
  const Case cases[] = {{0, 39, 0}, {0, 39, 39}, {5, 6, 6}, {20, 2, 20}, {17, 30, 30}};
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TComplex complex;
    std::vector<int> word;
    for (int k = 0, next = 2; k < 40; ++k) word.push_back(k == c.first ? 1 : k == c.second ? -1 : next++);
    TBuiltComplex built = BuildComplexFromWords(complex, {word});
    THandle e = built.edges[0];
    TObjectManager& objects = complex.Objects();
    const auto [f1, f2] = MakeEdgeHalves(objects, e);
    ASSERT_EQ(TCell::SubdivideEdge(built.cells[0], c.named, f1, f2), 2) << c.first << " " << c.second;
    EXPECT_EQ(SignedWord(built.cells[0]), WordWithEdgeOneSubdivided(word, f1.Number(), f2.Number()))
        << c.first << " " << c.second;
    EXPECT_EQ(TEdge::Valency(f1), 2);
    EXPECT_EQ(TEdge::Valency(f2), 2);
    EXPECT_FALSE(objects.Contains(e));
  }
}

// An edge that passes a word many times (more than are looked for on the
// stack) has every passage replaced, each by the halves in its direction.
TEST(Cell, SubdividingAnEdgeThatPassesTheWordManyTimes) {
  for (int passes : {3, 16, 17, 24}) {
    SCOPED_TRACE(passes);
    TScopedModelHeap heap;
    TComplex complex;
    std::vector<int> word;
    for (int k = 0; k < passes; ++k) word.insert(word.end(), {k % 3 == 1 ? -1 : 1, k + 2});
    TBuiltComplex built = BuildComplexFromWords(complex, {word});
    TObjectManager& objects = complex.Objects();
    const auto [f1, f2] = MakeEdgeHalves(objects, built.edges[0]);
    ASSERT_EQ(TCell::SubdivideEdge(built.cells[0], 2 * (passes / 2), f1, f2), passes);
    EXPECT_EQ(SignedWord(built.cells[0]), WordWithEdgeOneSubdivided(word, f1.Number(), f2.Number()));
    EXPECT_EQ(TEdge::Valency(f1), passes);
    EXPECT_EQ(TEdge::Valency(f2), passes);
    EXPECT_FALSE(objects.Contains(built.edges[0]));
  }
}

// Splitting one passage of an edge leaves its other passages on the old
// edge; trackers follow their passages, and only a second tracker on the very
// passage split moves on to its second half.
TEST(Cell, BuildingOnePassageFromTheHalvesOfItsEdge) {
  struct Case {
    int i;           // the passage split, in the word a b a^-1 c
    int s, t;        // trackers before
    int newS, newT;  // after
  };
  const Case cases[] = {
      {2, 0, 3, 0, 4},  // the other passage of a stays where it was
      {2, 0, 2, 0, 2},  // one tracker on each passage of a: neither moves on
      {0, 2, 0, 3, 0},
      {0, 0, 0, 0, 1},  // both on the passage split
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "i=" << c.i << " s=" << c.s << " t=" << c.t);
    TScopedModelHeap heap;
    TComplex complex;
    TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -1, 3}});
    THandle cell = built.cells[0];
    THandle e = built.edges[0];
    TObjectManager& objects = complex.Objects();
    const auto [f1, f2] = MakeEdgeHalves(objects, e);

    // The halves in the wrong order, or a tracker outside the word, change nothing.
    int outside = 4;
    EXPECT_EQ(TCell::BuildFromEdges(cell, c.i, f2, f1), 0);
    EXPECT_EQ(TCell::BuildFromEdges(cell, c.i, f1, f2, &outside), 0);
    EXPECT_EQ(TCell::BuildFromEdges(cell, 4, f1, f2), 0);
    EXPECT_EQ(SignedWord(cell), (std::vector<int>{1, 2, -1, 3}));
    EXPECT_EQ(outside, 4);

    int s = c.s;
    int t = c.t;
    ASSERT_EQ(TCell::BuildFromEdges(cell, c.i, f1, f2, &s, &t), 1);
    std::vector<int> expected = c.i == 0 ? std::vector<int>{f1.Number(), f2.Number(), 2, -1, 3}
                                         : std::vector<int>{1, 2, -f2.Number(), -f1.Number(), 3};
    EXPECT_EQ(SignedWord(cell), expected);
    EXPECT_EQ(s, c.newS);
    EXPECT_EQ(t, c.newT);
    EXPECT_TRUE(objects.Contains(e));
    EXPECT_EQ(TEdge::Valency(e), 1);
    EXPECT_EQ(TEdge::Valency(f1), 1);
    EXPECT_EQ(CheckCellBoundary(cell), 1);  // the word is still a closed path

    // The other passage too: a leaves the complex with its last passage.
    int other = TCell::FindPassage(cell, e, -1, 0);
    ASSERT_EQ(TCell::BuildFromEdges(cell, other, f1, f2), 1);
    EXPECT_FALSE(objects.Contains(e));
    EXPECT_EQ(SignedWord(cell),
              (std::vector<int>{f1.Number(), f2.Number(), 2, -f2.Number(), -f1.Number(), 3}));
  }
}

TEST(Cell, ReplacingAnEdgeMovesTheCellAndDropsTheOldEdge) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3}});
  THandle cell = built.cells[0];
  THandle old = built.edges[1];
  TObjectManager& objects = complex.Objects();
  THandle replacement(objects.CreateObject(kEdgeKind));
  TEdge::SetEndVertex(replacement, THandle(objects.CreateObject(kVertexKind)), 1);
  TEdge::SetEndVertex(replacement, THandle(objects.CreateObject(kVertexKind)), 2);
  EXPECT_EQ(TCell::ReplaceEdge(cell, old, replacement, 2), 1);
  EXPECT_EQ(SignedWord(cell), (std::vector<int>{1, -replacement.Number(), 3}));
  EXPECT_FALSE(objects.Contains(old));
  EXPECT_EQ(TEdge::Valency(replacement), 1);
  // The corners were joined: the new edge's own ends were merged into the end
  // of passage 1 and the start of passage 3.
  EXPECT_EQ(VertexCount(complex), 3);
  EXPECT_EQ(TEdge::End(replacement, 2).Object(), TEdge::End(built.edges[0], 2).Object());
  EXPECT_EQ(TEdge::End(replacement, 1).Object(), TEdge::End(built.edges[2], 1).Object());
}

TEST(Cell, MergingVerticesMovesEveryEdgeEnd) {
  TScopedModelHeap heap;
  TComplex complex;
  BuildComplexFromWords(complex, {{1, 2, 3}});
  TObjectManager& objects = complex.Objects();
  THandle u(objects.First(kVertexKind));
  THandle w(objects.Next(u));
  ASSERT_TRUE(w.IsValid());
  TVertex::MergeVertex(u, w, &objects);
  EXPECT_EQ(VertexCount(complex), 2);
  EXPECT_EQ(TVertex::Valency(u), 4);
  EXPECT_EQ(TVertex::Valency(w), 0);  // released
}

// The merged vertex's lists follow its edge ends in order, every edge keeps
// its count of references, and the vertex merged away holds nothing more;
// also when that vertex has more edge ends than a handful.
TEST(Cell, MergingVerticesKeepsListsAndCountsInStep) {
  std::vector<int> loops;  // each edge passed twice in a row: a loop, all at one vertex
  for (int k = 1; k <= 8; ++k) loops.insert(loops.end(), {k, k});
  const struct {
    const char* name;
    std::vector<std::vector<int>> words;
    int wEnds;  // the edge ends of the vertex merged away
  } cases[] = {
      {"two cells over a triangle", {{1, 2, 3}, {-3, -2, -1}}, 2},
      {"a triangle and a vertex of sixteen loop ends", {{9, 10, 11}, loops}, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    TComplex complex;
    BuildComplexFromWords(complex, c.words);
    TObjectManager& objects = complex.Objects();
    THandle u(objects.First(kVertexKind));
    // w: the vertex of most edge ends after u (the first of them).
    THandle w;
    for (TObjectHeader* v = objects.Next(u); v != nullptr; v = objects.Next(v))
      if (!w.IsValid() || TVertex::Valency(v) > TVertex::Valency(w)) w = THandle(v);
    ASSERT_EQ(TVertex::Valency(w), c.wEnds);
    // u keeps its lists and gains w's edge ends, each with its edge's cells.
    std::vector<THandle> expectedEdges;
    std::vector<THandle> expectedCells;
    for (int i = 0; i < TVertex::Valency(u); ++i) expectedEdges.push_back(TVertex::EdgeAt(u, i));
    for (int i = 0; TVertex::SecondListAt(u, i).IsValid(); ++i) expectedCells.push_back(TVertex::SecondListAt(u, i));
    for (int i = 0; i < TVertex::Valency(w); ++i) {
      THandle edge = TVertex::EdgeAt(w, i);
      expectedEdges.push_back(edge);
      for (int k = 0; k < TEdge::Valency(edge); ++k) expectedCells.push_back(TEdge::CellAt(edge, k));
    }
    std::vector<int> counts;
    for (const THandle& edge : expectedEdges) counts.push_back(ObjectRefCount(edge));
    TVertex::MergeVertex(u, w, &objects);
    ASSERT_EQ(TVertex::Valency(u), static_cast<int>(expectedEdges.size()));
    for (std::size_t i = 0; i < expectedEdges.size(); ++i) {
      EXPECT_EQ(TVertex::EdgeAt(u, static_cast<int>(i)).Object(), expectedEdges[i].Object()) << i;
      EXPECT_EQ(ObjectRefCount(expectedEdges[i]), counts[i]) << i;
    }
    for (std::size_t i = 0; i < expectedCells.size(); ++i)
      EXPECT_EQ(TVertex::SecondListAt(u, static_cast<int>(i)).Object(), expectedCells[i].Object()) << i;
    EXPECT_FALSE(TVertex::SecondListAt(u, static_cast<int>(expectedCells.size())).IsValid());
    EXPECT_EQ(TVertex::Valency(w), 0);
    EXPECT_FALSE(TVertex::SecondListAt(w, 0).IsValid());
    EXPECT_FALSE(objects.Contains(w));
  }
}

// A loop whose two ends stand apart in the merged-away vertex's list moves
// both ends at its first entry, as moving the ends one by one does: u's
// lists then hold the loop twice before the edge that stood between.
TEST(Cell, MergingVerticesMovesBothEndsOfALoopAtItsFirstEntry) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle u(objects.CreateObject(kVertexKind));
  THandle w(objects.CreateObject(kVertexKind));
  THandle x(objects.CreateObject(kVertexKind));
  THandle loop(objects.CreateObject(kEdgeKind));
  THandle e(objects.CreateObject(kEdgeKind));
  THandle f(objects.CreateObject(kEdgeKind));
  THandle cell(objects.CreateObject(kCellKind));
  THandle other(objects.CreateObject(kCellKind));
  TEdge::SetEndVertex(f, u, 1);
  TEdge::SetEndVertex(f, x, 2);
  TEdge::SetEndVertex(loop, w, 1);
  TEdge::SetEndVertex(e, w, 1);
  TEdge::SetEndVertex(e, x, 2);
  TEdge::SetEndVertex(loop, w, 2);
  TEdge::AddCell(loop, cell);
  TEdge::AddCell(e, other);
  TEdge::AddCell(e, cell);
  ASSERT_EQ(TVertex::Valency(w), 3);
  TVertex::MergeVertex(u, w, &objects);
  const TObjectHeader* edges[] = {f, loop, loop, e};
  ASSERT_EQ(TVertex::Valency(u), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TVertex::EdgeAt(u, i).Object(), edges[i]) << i;
  const TObjectHeader* cells[] = {cell, cell, other, cell};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(TVertex::SecondListAt(u, i).Object(), cells[i]) << i;
  EXPECT_FALSE(TVertex::SecondListAt(u, 4).IsValid());
  EXPECT_EQ(TEdge::End(loop, 1).Object(), u.Object());
  EXPECT_EQ(TEdge::End(loop, 2).Object(), u.Object());
  EXPECT_EQ(TEdge::End(e, 1).Object(), u.Object());
  EXPECT_FALSE(objects.Contains(w));
}

TEST(Cell, EdgeLabelsAreCheckedThirtyTwoBitValues) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle e(objects.CreateObject(kEdgeKind));
  const int values[4] = {1, -2, 3, 0};
  TEdge::SetLabels(e, values, 0);
  int out[4];
  EXPECT_FALSE(TEdge::LabelsAreZero(e, out));
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{-1, 2, -3, 0}));
  // Past 16 bits nothing wraps; past 32 bits the sum is refused whole.
  const int big[4] = {32767, 5, 0, 0};
  TEdge::SetLabels(e, big, 1);
  const int one[4] = {1, 1, 0, 0};
  TEdge::AddLabels(e, one, 1);
  EXPECT_EQ(TEdge::Label(e, 0), 32768);
  const int top[4] = {7, INT32_MAX, 0, 0};
  TEdge::SetLabels(e, top, 1);
  EXPECT_THROW(TEdge::AddLabels(e, one, 1), Out_of_Range);
  EXPECT_EQ(TEdge::Label(e, 0), 7);
  EXPECT_EQ(TEdge::Label(e, 1), INT32_MAX);
  const int bottom[4] = {INT32_MIN, 0, 0, 0};
  EXPECT_THROW(TEdge::SetLabels(e, bottom, 0), Out_of_Range);
  EXPECT_EQ(TEdge::Label(e, 0), 7);
  EXPECT_EQ(TEdge::Label(e, 4), 0);
  EXPECT_TRUE(TEdge::LabelsAreZero(nullptr));
}

TEST(Vertex, TheVertexOfASpecialSpineHasTheCompleteGraphAsItsLink) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, kSphereSpine);
  ASSERT_EQ(VertexCount(complex), 1);
  THandle v(complex.Objects().First(kVertexKind));
  ASSERT_EQ(TVertex::Valency(v), 4);
  int cells[6] = {-9, -9, -9, -9, -9, -9};
  ASSERT_TRUE(TVertex::HasSpecialNeighbourhood(v, cells));
  // The two ends of loop 1 are joined only by the corner of cell 1 (the word
  // "1"); every other pair of ends by a corner of cell 2.
  std::vector<int> entriesOfA;
  for (int k = 0; k < 4; ++k)
    if (TVertex::EdgeAt(v, k).Object() == built.edges[0].Object()) entriesOfA.push_back(k);
  ASSERT_EQ(entriesOfA.size(), 2u);
  const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {2, 3}, {1, 3}, {1, 2}};  // output order
  for (int k = 0; k < 6; ++k) {
    bool bothA = pairs[k][0] == entriesOfA[0] && pairs[k][1] == entriesOfA[1];
    EXPECT_EQ(cells[k], bothA ? 1 : 2) << "pair " << k;
  }
  THandle spine2 = built.cells[1];
  EXPECT_EQ(TCell::CountSpecialVertices(spine2, -1, -1), 1);
  EXPECT_EQ(TCell::HasMoreSpecialVertices(spine2, 0, 2, 1), 1);
  EXPECT_EQ(TCell::HasMoreSpecialVertices(spine2, 1, -1, -1), 0);
}

TEST(Vertex, VerticesThatAreNotSpecialFailAndLeaveTheOutputAlone) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> words;
  };
  const Case cases[] = {
      // One vertex of valency 4 but edges of valency 2.
      {"torus", {{1, 2, -1, -2}}},
      // Valency 4 and edges of valency 3, but the corners join the two ends of
      // each loop twice and leave the pairs (start of 1, start of 2) and
      // (end of 1, end of 2) unjoined.
      {"repeated corner", {{1}, {1, 1, 2, 2, 2}}},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TComplex complex;
    BuildComplexFromWords(complex, c.words);
    THandle v(complex.Objects().First(kVertexKind));
    ASSERT_EQ(TVertex::Valency(v), 4) << c.name;
    int out[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(TVertex::HasSpecialNeighbourhood(v, out)) << c.name;
    EXPECT_TRUE(std::all_of(out, out + 6, [](int x) { return x == 7; })) << c.name;
  }
}

// Cutting a whole word at once leaves every list as the cuts at its last
// passage, one by one, leave it: the same edges go (those only this cell
// passed, and the vertices they orphan), the others lose exactly this
// cell's entries, in the same order.
TEST(Cell, CuttingTheWholeWordAtOnceEqualsCuttingItsLastPassageAgainAndAgain) {
  std::vector<int> longWord;
  for (int k = 0; k < 80; ++k) longWord.push_back(k % 2 == 0 ? 1 : 2);  // indexed (64 or more)
  const struct {
    const char* name;
    std::vector<std::vector<int>> words;
    int cut;  // the cell cut
  } cases[] = {
      {"the sphere spine's long cell", kSphereSpine, 1},
      {"a cell whose edges all go", {{1, 2, 3}, {4}}, 0},
      {"a cell sharing edges with cells before and after it", {{1, 2}, {2, -1, 3, 3, -2}, {3, 1}}, 1},
      {"a long word of two edges, one also elsewhere", {longWord, {2, 2, 2}}, 0},
      // One vertex holds the cell's entries among those of the cells
      // before and after it, and a run of loops gives it many at once.
      {"the middle cell at one vertex", {{1, 2}, {1, -2, 3}, {3, 1, 1}, {2, 3}}, 1},
      {"a run of loops", {{2, 1}, {1, 1, 1, 1, 1, 1, -2, 1, 1, 1, 1, 1}, {2, 2}}, 1},
  };
  for (const auto& c : cases) {
    TScopedModelHeap heap;
    TComplex oneByOne;
    TComplex atOnce;
    TBuiltComplex a = BuildComplexFromWords(oneByOne, c.words);
    TBuiltComplex b = BuildComplexFromWords(atOnce, c.words);
    ASSERT_EQ(ComplexIncidenceText(oneByOne), ComplexIncidenceText(atOnce)) << c.name;
    const THandle& first = a.cells[static_cast<std::size_t>(c.cut)];
    const THandle& second = b.cells[static_cast<std::size_t>(c.cut)];
    // A look-up builds the long word's passage index, which the cuts must not trip over.
    EXPECT_GE(TCell::FindPassage(first, a.edges[0], -1, 0), 0) << c.name;
    EXPECT_GE(TCell::FindPassage(second, b.edges[0], -1, 0), 0) << c.name;
    while (TCell::BoundaryLength(first) > 0) ASSERT_EQ(TCell::CutAtPassage(first, TCell::BoundaryLength(first) - 1, 0), 1);
    TCell::CutWholeWord(second);
    EXPECT_EQ(TCell::Type(second), 0) << c.name;
    EXPECT_EQ(ComplexIncidenceText(oneByOne), ComplexIncidenceText(atOnce)) << c.name;
    EXPECT_EQ(oneByOne.RemoveCell(first), 1) << c.name;
    EXPECT_EQ(atOnce.RemoveCell(second), 1) << c.name;
    EXPECT_EQ(ComplexIncidenceText(oneByOne), ComplexIncidenceText(atOnce)) << c.name;
  }
}

// One cell taking over another's word leaves every list as appending the
// other's passages one by one (turned round and from the last backwards,
// when reversed) and then cutting the other's whole word leave it: each edge
// and vertex loses its last occurrences of the other cell and gains this
// one at its end, and no edge goes.
TEST(Cell, TakingOverAWordEqualsAppendingItsPassagesAndCuttingIt) {
  std::vector<int> longWord;
  for (int k = 0; k < 70; ++k) longWord.push_back(k % 3 == 0 ? 2 : 1);  // indexed (64 or more)
  const struct {
    const char* name;
    std::vector<std::vector<int>> words;
  } cases[] = {
      {"the sphere spine's cells", kSphereSpine},
      {"cells sharing a vertex and an edge", {{1, 2, 3}, {-3, 4, 5, 4}}},
      {"a cell through a loop twice and a third cell", {{1, -2, 3}, {2, 2, 4}, {4, 1}}},
      {"a long word taking over a short one", {longWord, {1, -2, 2, 3}}},
  };
  for (const auto& c : cases) {
    for (int reverse : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (reverse == 1 ? ", reversed" : ""));
      TScopedModelHeap heap;
      TComplex plain;
      TComplex fast;
      TBuiltComplex p = BuildComplexFromWords(plain, c.words);
      TBuiltComplex f = BuildComplexFromWords(fast, c.words);
      const THandle& cell = p.cells[0];
      const THandle& other = p.cells[1];
      // The taker's index is built first: taking over must drop it.
      EXPECT_GE(TCell::FindPassage(f.cells[0], f.edges[0], -1, 0), 0);
      const int length = TCell::BoundaryLength(other);
      for (int k = 0; k < length; ++k) {
        const int q = reverse == 1 ? length - 1 - k : k;
        const int direction = TCell::DirectionAt(other, q);
        TCell::AppendPassage(cell, TCell::EdgeAt(other, q), reverse == 1 ? 3 - direction : direction);
      }
      TCell::CutWholeWord(other);
      EXPECT_EQ(TCell::TakeOverWord(f.cells[0], f.cells[1], reverse), length);
      EXPECT_EQ(TCell::Type(f.cells[1]), 0);
      EXPECT_EQ(ComplexIncidenceText(plain), ComplexIncidenceText(fast));
      for (int k = 0; k < TCell::BoundaryLength(f.cells[0]); ++k)
        EXPECT_EQ(TCell::FindPassage(f.cells[0], TCell::EdgeAt(f.cells[0], k), -1, 0), TCell::FindPassage(cell, TCell::EdgeAt(cell, k), -1, 0)) << k;
      EXPECT_EQ(plain.RemoveCell(other), 1);
      EXPECT_EQ(fast.RemoveCell(f.cells[1]), 1);
      EXPECT_EQ(ComplexIncidenceText(plain), ComplexIncidenceText(fast));
    }
  }
  // Nothing to take: a cell without a word, or the cell itself.
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2}, {-2, -1}});
  const std::string before = ComplexIncidenceText(complex);
  EXPECT_EQ(TCell::TakeOverWord(built.cells[0], built.cells[0], 0), 0);
  THandle empty(complex.Objects().CreateObject(kCellKind));
  EXPECT_EQ(TCell::TakeOverWord(built.cells[0], empty, 0), 0);
  EXPECT_EQ(TCell::TakeOverWord(built.cells[0], built.edges[0], 0), 0);
  complex.Objects().Unregister(empty);
  EXPECT_EQ(ComplexIncidenceText(complex), before);
}

namespace {

// A few random words over edges 1..edges (each edge used at least once, so
// that every edge has a cell), with loops, repeated and reversed passages.
std::vector<std::vector<int>> RandomWords(std::mt19937& rng, int words, int edges) {
  std::vector<std::vector<int>> out(static_cast<std::size_t>(words));
  for (int edge = 1; edge <= edges; ++edge)
    out[rng() % out.size()].push_back(rng() % 2 == 0 ? edge : -edge);
  for (auto& word : out) {
    const int extra = static_cast<int>(rng() % 5);
    for (int k = 0; k < extra; ++k) {
      const int edge = 1 + static_cast<int>(rng() % static_cast<unsigned>(edges));
      word.insert(word.begin() + static_cast<long>(rng() % (word.size() + 1)), rng() % 2 == 0 ? edge : -edge);
    }
    if (word.empty()) word.push_back(1);
  }
  return out;
}

}  // namespace

// Taking over a word moves each passage's incidence entries with one walk per
// list; on random complexes (loops at one vertex, edges passed several times
// by both cells) the lists must end as the plain steps leave them: appending
// every passage and then cutting the other's whole word, and equally the
// per-passage TEdge::RemoveCell and TEdge::AddCell.
TEST(Cell, TakingOverAWordMatchesThePlainStepsOnRandomComplexes) {
  std::mt19937 rng(20261214);
  for (int round = 0; round < 300; ++round) {
    const auto words = RandomWords(rng, 2 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 6));
    const int reverse = static_cast<int>(rng() % 2);
    const auto taker = static_cast<std::size_t>(rng() % words.size());
    const auto given = (taker + 1 + rng() % (words.size() - 1)) % words.size();
    SCOPED_TRACE("round " + std::to_string(round));
    TScopedModelHeap heap;
    TComplex fast;
    TComplex appended;
    TComplex stepwise;
    TBuiltComplex f = BuildComplexFromWords(fast, words);
    TBuiltComplex a = BuildComplexFromWords(appended, words);
    TBuiltComplex s = BuildComplexFromWords(stepwise, words);
    const int length = TCell::BoundaryLength(a.cells[given]);
    for (int k = 0; k < length; ++k) {
      const int q = reverse == 1 ? length - 1 - k : k;
      const int direction = TCell::DirectionAt(a.cells[given], q);
      TCell::AppendPassage(a.cells[taker], TCell::EdgeAt(a.cells[given], q), reverse == 1 ? 3 - direction : direction);
    }
    TCell::CutWholeWord(a.cells[given]);
    for (int k = 0; k < length; ++k) {
      const int q = reverse == 1 ? length - 1 - k : k;
      const int direction = TCell::DirectionAt(s.cells[given], q);
      THandle edge = TCell::EdgeAt(s.cells[given], q);
      TCell* word = TCell::Of(s.cells[taker]);
      word->boundaryEdges.Append(edge);
      word->directions.AppendValue(reverse == 1 ? 3 - direction : direction);
      TEdge::RemoveCell(edge, s.cells[given]);
      TEdge::AddCell(edge, s.cells[taker]);
    }
    TCell* emptied = TCell::Of(s.cells[given]);
    emptied->boundaryEdges.Discard();
    emptied->directions.Discard();
    emptied->type = 0;

    ASSERT_EQ(TCell::TakeOverWord(f.cells[taker], f.cells[given], reverse), length);
    const std::string expected = ComplexIncidenceText(appended);
    EXPECT_EQ(ComplexIncidenceText(fast), expected);
    EXPECT_EQ(ComplexIncidenceText(stepwise), expected);
  }
}

// A cut or a subdivision told which manager holds the cell's edges gives
// the same complex as one left to search: an emptied edge leaves its own
// manager even when the caller names another one (which does not hold it).
TEST(Cell, CutsAndSubdivisionsNamingAHolderEqualThoseThatSearch) {
  std::mt19937 rng(7);
  for (int round = 0; round < 100; ++round) {
    const auto words = RandomWords(rng, 1 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 5));
    SCOPED_TRACE("round " + std::to_string(round));
    TScopedModelHeap heap;
    TComplex searched;
    TComplex named;
    TComplex decoy;
    TBuiltComplex s = BuildComplexFromWords(searched, words);
    TBuiltComplex n = BuildComplexFromWords(named, words);
    BuildComplexFromWords(decoy, words);
    // Each round names the right manager, a wrong one or none.
    TObjectManager* holders[] = {&named.Objects(), &decoy.Objects(), nullptr};
    TObjectManager* holder = holders[round % 3];
    // One edge of the first cell subdivided, with fresh halves in each.
    const int p = static_cast<int>(rng() % static_cast<unsigned>(TCell::BoundaryLength(s.cells[0])));
    TEdgeHalves hs = MakeEdgeHalves(searched.Objects(), TCell::EdgeAt(s.cells[0], p));
    TEdgeHalves hn = MakeEdgeHalves(named.Objects(), TCell::EdgeAt(n.cells[0], p));
    ASSERT_EQ(TCell::SubdivideEdge(s.cells[0], p, hs.f1, hs.f2),
              TCell::SubdivideEdge(n.cells[0], p, hn.f1, hn.f2, nullptr, nullptr, holder));
    // Then every word cut away passage by passage, edges leaving as they empty.
    for (std::size_t c = 0; c < words.size(); ++c) {
      while (TCell::BoundaryLength(s.cells[c]) > 0) {
        const int at = static_cast<int>(rng() % static_cast<unsigned>(TCell::BoundaryLength(s.cells[c])));
        ASSERT_EQ(TCell::CutAtPassage(s.cells[c], at, 0), 1);
        ASSERT_EQ(TCell::CutAtPassage(n.cells[c], at, 0, holder), 1);
        ASSERT_EQ(ComplexIncidenceText(named), ComplexIncidenceText(searched));
      }
    }
    EXPECT_EQ(named.Objects().CountOfKind(kEdgeKind), 0);
    EXPECT_EQ(decoy.Objects().CountOfKind(kEdgeKind), static_cast<int>(s.edges.size()));
  }
}

// The merges that join a replacement's corners find the manager of the
// vertices that go once and ask it again; here the replacement and its ends
// live in another complex than the cell, so the old edge must still leave
// the cell's complex, and the two merged-away ends the other one.
TEST(Cell, ReplacingByAnEdgeOfAnotherComplexMergesAndDropsWhereEachIsHeld) {
  TScopedModelHeap heap;
  TComplex complex;
  TComplex other;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3}});
  TObjectManager& elsewhere = other.Objects();
  THandle replacement(elsewhere.CreateObject(kEdgeKind));
  TEdge::SetEndVertex(replacement, THandle(elsewhere.CreateObject(kVertexKind)), 1);
  TEdge::SetEndVertex(replacement, THandle(elsewhere.CreateObject(kVertexKind)), 2);
  ASSERT_EQ(elsewhere.CountOfKind(kVertexKind), 2);
  THandle old = built.edges[1];
  EXPECT_EQ(TCell::ReplaceEdge(built.cells[0], old, replacement, 1), 1);
  EXPECT_FALSE(complex.Objects().Contains(old));
  EXPECT_EQ(complex.Objects().CountOfKind(kEdgeKind), 2);
  EXPECT_EQ(elsewhere.CountOfKind(kVertexKind), 0);
  EXPECT_EQ(TEdge::End(replacement, 1).Object(), TEdge::End(built.edges[0], 2).Object());
  EXPECT_EQ(TEdge::End(replacement, 2).Object(), TEdge::End(built.edges[2], 1).Object());
}

// Replacing an edge rewrites the word in its slots and moves the cell between
// the two edges' lists without the per-passage calls; on random complexes it
// must leave what those calls leave (each passage set, the old edge losing
// the cell and the new one gaining it, then the corners joined by merges and
// the old edge dropped when it has no cell left), with a fresh edge or one
// already in the complex as the replacement, either way round.
TEST(Cell, ReplacingAnEdgeMatchesThePlainStepsOnRandomComplexes) {
  std::mt19937 rng(1214);
  for (int round = 0; round < 200; ++round) {
    const auto words = RandomWords(rng, 1 + static_cast<int>(rng() % 3), 2 + static_cast<int>(rng() % 5));
    const std::size_t cellIndex = rng() % words.size();
    const auto& word = words[cellIndex];
    const int oldNumber = std::abs(word[rng() % word.size()]);
    const bool fresh = rng() % 2 == 0;
    const int newNumber = 1 + static_cast<int>(rng() % 7);
    const int orientation = 1 + static_cast<int>(rng() % 2);
    SCOPED_TRACE("round " + std::to_string(round));
    TScopedModelHeap heap;
    TComplex fast;
    TComplex plain;
    TBuiltComplex f = BuildComplexFromWords(fast, words);
    TBuiltComplex p = BuildComplexFromWords(plain, words);
    auto replacementIn = [&](TComplex& complex, const TBuiltComplex& built) {
      if (!fresh && newNumber <= static_cast<int>(built.edges.size())) return built.edges[newNumber - 1];
      TObjectManager& objects = complex.Objects();
      THandle edge(objects.CreateObject(kEdgeKind));
      TEdge::SetEndVertex(edge, THandle(objects.CreateObject(kVertexKind)), 1);
      TEdge::SetEndVertex(edge, THandle(objects.CreateObject(kVertexKind)), 2);
      return edge;
    };
    THandle fastNew = replacementIn(fast, f);
    THandle plainNew = replacementIn(plain, p);
    THandle fastOld = f.edges[static_cast<std::size_t>(oldNumber - 1)];
    THandle plainOld = p.edges[static_cast<std::size_t>(oldNumber - 1)];
    if (fastNew.Object() == fastOld.Object()) continue;
    const THandle& cell = p.cells[cellIndex];
    TCell* c = TCell::Of(cell);
    const int length = TCell::BoundaryLength(cell);
    int first = -1;
    int replaced = 0;
    for (int k = 0; k < length; ++k) {
      if (TCell::EdgeAt(cell, k).Object() != plainOld.Object()) continue;
      const int direction = TCell::DirectionAt(cell, k);
      c->boundaryEdges.SetAt(k, plainNew);
      c->directions.SetValueAt(k, orientation == 2 ? 3 - direction : direction);
      TEdge::RemoveCell(plainOld, cell);
      TEdge::AddCell(plainNew, cell);
      if (first < 0) first = k;
      ++replaced;
    }
    auto endOf = [&](int k, int n) { return TEdge::End(TCell::EdgeAt(cell, k), n, TCell::DirectionAt(cell, k)); };
    TVertex::MergeVertex(endOf((first + length - 1) % length, 2), endOf(first, 1), nullptr);
    TVertex::MergeVertex(endOf((first + 1) % length, 1), endOf(first, 2), nullptr);
    if (TEdge::Valency(plainOld) == 0) {
      RemoveEdgeFromManager(&plain.Objects(), plainOld);
      plain.Objects().Unregister(plainOld);
    }

    EXPECT_EQ(TCell::ReplaceEdge(f.cells[cellIndex], fastOld, fastNew, orientation), replaced);
    EXPECT_EQ(ComplexIncidenceText(fast), ComplexIncidenceText(plain));
  }
}
