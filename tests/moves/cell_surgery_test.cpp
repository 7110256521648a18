// Subdividing an edge and splitting a cell.
#include "moves/cell_surgery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/vertex.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/scrambled_spine.h"

namespace {

TEST(CellSurgeryTest, SubdividingAnEdgeReplacesEveryPassage) {
  TScopedModelHeap heap;
  TComplex complex;
  // A torus: edge 1 is passed once each way.
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -1, -2}});
  THandle cell = built.cells[0];
  int p = 0;
  int q = 2;
  int vertices = complex.Objects().CountOfKind(kVertexKind);
  ASSERT_EQ(RemoveCellEdge(complex, cell, 0, &p, &q), 1);
  EXPECT_EQ(complex.Objects().CountOfKind(kVertexKind), vertices + 1);
  EXPECT_EQ(complex.Objects().CountOfKind(kEdgeKind), 3);
  EXPECT_EQ(TCell::BoundaryLength(cell), 6);
  // e1 e2 along, then e2 e1 against; the trackers follow their passages.
  std::vector<int> word = SignedWord(cell);
  EXPECT_EQ(word[0], -word[4]);
  EXPECT_EQ(word[1], -word[3]);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 4);  // the later tracker moves to the second of its two passages
  THandle middle = TEdge::End(TCell::EdgeAt(cell, 0), 2);
  EXPECT_EQ(TEdge::End(TCell::EdgeAt(cell, 1), 1).Object(), middle.Object());
  EXPECT_EQ(RemoveCellEdge(complex, cell, 6), 0);
}

TEST(CellSurgeryTest, SplittingACellAlongANewEdge) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3, 4}});
  TObjectHeader* first = nullptr;
  TObjectHeader* second = nullptr;
  ASSERT_EQ(SplitCellByEdge(complex, built.cells[0], 1, 3, &first, &second), 1);
  EXPECT_EQ(complex.Objects().CountOfKind(kCellKind), 2);
  EXPECT_EQ(complex.Objects().Contains(built.cells[0]), false);
  // f from the end of passage 1 to the start of passage 3.
  THandle f = TCell::EdgeAt(first, 0);
  EXPECT_EQ(TCell::EdgeAt(second, 0).Object(), f.Object());
  EXPECT_EQ(TEdge::End(f, 1).Object(), TEdge::End(built.edges[1], 2).Object());
  EXPECT_EQ(TEdge::End(f, 2).Object(), TEdge::End(built.edges[3], 1).Object());
  int n = THandle(f).Number();
  EXPECT_EQ(SignedWord(first), (std::vector<int>{n, 4, 1, 2}));
  EXPECT_EQ(SignedWord(second), (std::vector<int>{-n, 3}));
  EXPECT_EQ(TEdge::Valency(f), 2);
  EXPECT_EQ(SplitCellByEdge(complex, first, 0, 9), 0);
}

// A word a builder is still making may leave a corner open (two passages
// meeting at different vertices): the split joins the corners of the new
// cells, as adding any cell to the complex does, while a closed word's split
// makes no vertex and joins nothing.
TEST(CellSurgeryTest, SplittingAWordWithAnOpenCornerJoinsIt) {
  TScopedModelHeap heap;
  TComplex complex;
  TObjectManager& objects = complex.Objects();
  THandle v[4];
  for (THandle& vertex : v) vertex = THandle(objects.CreateObject(kVertexKind));
  // e1 from v0 to v1, e2 from v2 to v3, e3 from v3 to v0: the corner of e1
  // and e2 is open.
  const int ends[3][2] = {{0, 1}, {2, 3}, {3, 0}};
  THandle e[3];
  THandle cell(objects.CreateObject(kCellKind));
  for (int k = 0; k < 3; ++k) {
    e[k] = THandle(objects.CreateObject(kEdgeKind));
    TEdge::SetEndVertex(e[k], v[ends[k][0]], 1);
    TEdge::SetEndVertex(e[k], v[ends[k][1]], 2);
    TCell::AppendPassage(cell, e[k], 1);
  }
  ASSERT_EQ(objects.CountOfKind(kVertexKind), 4);
  TObjectHeader* first = nullptr;
  TObjectHeader* second = nullptr;
  ASSERT_EQ(SplitCellByEdge(complex, cell, 0, 2, &first, &second), 1);
  EXPECT_EQ(objects.CountOfKind(kVertexKind), 3);
  EXPECT_EQ(TEdge::End(e[0], 2).Object(), TEdge::End(e[1], 1).Object());
  // A closed word: the next split changes no vertex.
  ASSERT_EQ(TCell::BoundaryLength(first), 3);
  ASSERT_EQ(SplitCellByEdge(complex, first, 0, 2), 1);
  EXPECT_EQ(objects.CountOfKind(kVertexKind), 3);
  EXPECT_EQ(objects.CountOfKind(kCellKind), 3);
}

// Every incidence list and word of a complex, by object: what a subdivision
// must leave as the plain rounds below leave it.
struct TSubdivisionIncidence {
  std::map<const TObjectHeader*, std::vector<const TObjectHeader*>> edgesAt;  // a vertex's edge ends
  std::map<const TObjectHeader*, std::vector<const TObjectHeader*>> cellsAt;
  std::map<const TObjectHeader*, std::vector<std::pair<const TObjectHeader*, int>>> words;
};

std::vector<const TObjectHeader*> ListedObjects(const TObjectList& list) {
  std::vector<const TObjectHeader*> out;
  for (int k = 0; k < list.Count(); ++k) out.push_back(list.At(k));
  return out;
}

TSubdivisionIncidence SubdivisionIncidenceOf(const TComplex& complex) {
  TSubdivisionIncidence incidence;
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    if (const TEdge* e = TEdge::Of(object)) {
      incidence.cellsAt[object] = ListedObjects(e->cellList);
    } else if (const TVertex* v = TVertex::Of(object)) {
      incidence.edgesAt[object] = ListedObjects(v->edgeList);
      incidence.cellsAt[object] = ListedObjects(v->cellList);
    } else if (TCell::Of(object) != nullptr) {
      auto& word = incidence.words[object];
      for (int k = 0; k < TCell::BoundaryLength(object); ++k)
        word.emplace_back(TCell::EdgeAt(object, k).Object(), TCell::DirectionAt(object, k));
    }
  }
  return incidence;
}

void RemoveLastOccurrence(std::vector<const TObjectHeader*>& list, const TObjectHeader* object,
                          bool* removed = nullptr) {
  auto at = std::find(list.rbegin(), list.rend(), object);
  if (removed != nullptr) *removed = at != list.rend();
  if (at != list.rend()) list.erase(std::next(at).base());
}

// Subdividing an edge leaves every list as plain rounds leave it: the halves
// get their ends (e1 at e's end 1 and at m, e2 at m and at e's end 2), then
// for each cell along e (this one first, then the others in the order of
// e's list) and each passage of e in it, e loses the cell and so do both of
// its ends, and e1 and e2 gain it as their ends do; the passage becomes the
// two halves; e leaves both ends' edge lists. Loops, an edge passed twice by
// one cell, three cells along an edge and lists long enough to be taken
// apart from their front all take their own ways through the subdivision.
TEST(CellSurgeryTest, SubdividingLeavesTheListsThatPassageByPassageRoundsLeave) {
  std::vector<int> longWord;
  for (int k = 0; k < 40; ++k) longWord.push_back(k % 3 == 0 ? 2 : 1);
  const struct {
    const char* name;
    std::vector<std::vector<int>> words;
    int cell;
    int position;
    bool loop;
  } cases[] = {
      {"a torus: a loop passed both ways by one cell", {{1, 2, -1, -2}}, 0, 2, true},
      {"three cells along an edge, from the second", {{1, 2, 3}, {-3, 4, 5}, {3, 6, 7}}, 1, 0, false},
      {"an edge passed twice by one cell and once by another", {{1, 2, -1, 3}, {1, 4}}, 0, 2, false},
      {"the same from the other cell", {{1, 2, -1, 3}, {1, 4}}, 1, 0, false},
      {"a long word through a loop many times", {longWord, {1, -2, 2, 3}}, 1, 0, true},
      {"the sphere spine's one-passage cell", {{1}, {1, 2, 1, -2, -2}}, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    TComplex complex;
    TBuiltComplex built = BuildComplexFromWords(complex, c.words);
    const TObjectHeader* cell = built.cells[static_cast<std::size_t>(c.cell)].Object();
    THandle edge = TCell::EdgeAt(cell, c.position);
    const TObjectHeader* start = TEdge::End(edge, 1).Object();
    const TObjectHeader* end = TEdge::End(edge, 2).Object();
    EXPECT_EQ(start == end, c.loop);
    TSubdivisionIncidence expected = SubdivisionIncidenceOf(complex);
    std::set<const TObjectHeader*> before;
    for (int i = 0; i < complex.Objects().Count(); ++i) before.insert(complex.Objects().At(i));

    ASSERT_EQ(RemoveCellEdge(complex, built.cells[static_cast<std::size_t>(c.cell)], c.position), 1);

    // The new vertex and halves.
    const TObjectHeader* middle = nullptr;
    const TObjectHeader* f1 = nullptr;
    const TObjectHeader* f2 = nullptr;
    for (int i = 0; i < complex.Objects().Count(); ++i) {
      const TObjectHeader* object = complex.Objects().At(i);
      if (before.count(object) != 0) continue;
      if (TVertex::Of(object) != nullptr) middle = object;
    }
    ASSERT_NE(middle, nullptr);
    for (int i = 0; i < complex.Objects().Count(); ++i) {
      const TObjectHeader* object = complex.Objects().At(i);
      if (before.count(object) != 0 || TEdge::Of(object) == nullptr) continue;
      (TEdge::End(object, 1).Object() == middle ? f2 : f1) = object;
    }
    ASSERT_NE(f1, nullptr);
    ASSERT_NE(f2, nullptr);

    // The plain rounds, on the lists read before.
    auto& at = expected.cellsAt;
    at[middle];
    at[f1];
    at[f2];
    expected.edgesAt[start].push_back(f1);
    expected.edgesAt[middle] = {f1, f2};
    expected.edgesAt[end].push_back(f2);
    std::vector<const TObjectHeader*> order = {cell};
    for (const TObjectHeader* other : at[edge.Object()])
      if (std::find(order.begin(), order.end(), other) == order.end()) order.push_back(other);
    for (const TObjectHeader* along : order) {
      auto& word = expected.words[along];
      std::vector<std::pair<const TObjectHeader*, int>> rebuilt;
      for (const auto& [e, direction] : word) {
        if (e != edge.Object()) {
          rebuilt.emplace_back(e, direction);
          continue;
        }
        rebuilt.emplace_back(direction == 1 ? f1 : f2, direction);
        rebuilt.emplace_back(direction == 1 ? f2 : f1, direction);
        bool removed = false;
        RemoveLastOccurrence(at[edge.Object()], along, &removed);
        if (removed) {
          RemoveLastOccurrence(at[start], along);
          RemoveLastOccurrence(at[end], along);
        }
        for (const TObjectHeader* list : {f1, start, middle, f2, middle, end}) at[list].push_back(along);
      }
      word = rebuilt;
    }
    RemoveLastOccurrence(expected.edgesAt[start], edge.Object());
    RemoveLastOccurrence(expected.edgesAt[end], edge.Object());
    at.erase(edge.Object());

    EXPECT_FALSE(complex.Objects().Contains(edge));
    const TSubdivisionIncidence actual = SubdivisionIncidenceOf(complex);
    EXPECT_EQ(actual.edgesAt, expected.edgesAt);
    EXPECT_EQ(actual.cellsAt, expected.cellsAt);
    EXPECT_EQ(actual.words, expected.words);
  }
}

// The tests say what the actions will accept: a cell with a boundary word of
// this complex, positions below its length.
TEST(CellSurgeryTest, TheTestsRefuseWhatTheActionsRefuse) {
  TScopedModelHeap heap;
  TComplex complex;
  TComplex other;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -1, -2}});
  TBuiltComplex elsewhere = BuildComplexFromWords(other, {{1, -1}});
  THandle cell = built.cells[0];
  const int four = 4;
  const int minus = -1;
  struct TCase {
    const char* what;
    TObjectHeader* cell;
    int i;
    const int* p;
    int subdivide;
    int split;  // with b = i
  };
  const TCase cases[] = {
      {"inside", cell, 3, nullptr, 1, 1},
      {"past the end", cell, 4, nullptr, 0, 0},
      {"negative", cell, -1, nullptr, 0, 0},
      {"tracker past the end", cell, 0, &four, 0, 1},
      {"negative tracker", cell, 0, &minus, 0, 1},
      {"a cell of another complex", elsewhere.cells[0], 0, nullptr, 0, 0},
      {"an edge", built.edges[0], 0, nullptr, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CanSubdivideEdgeAtPosition(complex, c.cell, c.i, c.p), c.subdivide);
    EXPECT_EQ(CanSplitCell(complex, c.cell, c.i, c.i), c.split);
  }
  // The action under the moves' name is the same subdivision.
  ASSERT_EQ(SubdivideEdgeAtPosition(complex, cell, 0), 1);
  EXPECT_EQ(TCell::BoundaryLength(cell), 6);
}

// The split made step by step: the new edge and cells, every passage
// appended, then the old cell removed with its whole word.
void SplitStepByStep(TComplex& complex, TObjectHeader* cell, int a, int b) {
  const int length = TCell::BoundaryLength(cell);
  TObjectManager& objects = complex.Objects();
  THandle keep(cell);
  THandle f(objects.CreateObject(kEdgeKind));
  TEdge::SetEndVertex(f, TEdge::End(TCell::EdgeAt(cell, a), 2, TCell::DirectionAt(cell, a)), 1);
  TEdge::SetEndVertex(f, TEdge::End(TCell::EdgeAt(cell, b), 1, TCell::DirectionAt(cell, b)), 2);
  THandle one(objects.CreateObject(kCellKind));
  TCell::AppendPassage(one, f, 1);
  for (int k = b;; k = (k + 1) % length) {
    TCell::AppendPassage(one, TCell::EdgeAt(cell, k), TCell::DirectionAt(cell, k));
    if (k == a) break;
  }
  THandle two(objects.CreateObject(kCellKind));
  TCell::AppendPassage(two, f, 2);
  for (int k = (a + 1) % length; k != b; k = (k + 1) % length)
    TCell::AppendPassage(two, TCell::EdgeAt(cell, k), TCell::DirectionAt(cell, k));
  complex.RemoveCell(cell);
}

// The reference count of every object of the complex, in list order: a
// split that rewrites a word in place must leave the references the plain
// one leaves, not only the same lists.
std::string SplitReferenceCountsText(TComplex& complex) {
  std::string text;
  const TObjectManager& objects = complex.Objects();
  for (int i = 0; i < objects.Count(); ++i)
    if (const TObjectHeader* object = objects.At(i)) text += std::to_string(object->refCount) + " ";
  return text;
}

// A split leaves every list of the complex, in its order, as appending the
// new cells' passages one by one and then cutting the old word leave it:
// each edge and vertex loses the old cell's entries and gains the new
// cells' at its end. The cases reach edges passed twice by the cell, loops,
// and incidence lists longer than the ones that close up inline.
TEST(CellSurgeryTest, SplittingLeavesEveryListAsAppendingAndCuttingDo) {
  std::vector<std::vector<int>> manyOnOneEdge;
  for (int k = 2; k <= 19; ++k) manyOnOneEdge.push_back({1, k});  // edge 1 on 18 cells
  const struct {
    const char* name;
    std::vector<std::vector<int>> words;
  } cases[] = {
      {"a square beside another cell", {{1, 2, 3, 4}, {-4, -3, -2, -1}}},
      {"a torus, each edge passed twice", {{1, 2, -1, -2}}},
      {"a cell through a loop twice and a third cell", {{1, -2, 3, 2, 2}, {2, 4}, {4, 1}}},
      {"a genus-3 surface of one vertex", {{1, 2, -1, -2, 3, 4, -3, -4, 5, 6, -5, -6}}},
      {"an edge on eighteen cells", manyOnOneEdge},
  };
  for (const auto& c : cases) {
    const int length = static_cast<int>(c.words[0].size());
    for (int a = 0; a < length; ++a) {
      for (int b = 0; b < length; ++b) {
        SCOPED_TRACE(testing::Message() << c.name << ", a " << a << ", b " << b);
        TScopedModelHeap heap;
        TComplex plain;
        TComplex fast;
        TBuiltComplex p = BuildComplexFromWords(plain, c.words);
        TBuiltComplex f = BuildComplexFromWords(fast, c.words);
        SplitStepByStep(plain, p.cells[0], a, b);
        ASSERT_EQ(SplitCellByEdge(fast, f.cells[0], a, b), 1);
        EXPECT_EQ(ComplexIncidenceText(plain), ComplexIncidenceText(fast));
        EXPECT_EQ(SplitReferenceCountsText(plain), SplitReferenceCountsText(fast));
      }
    }
  }
}

// The same on a long word: one that has its passage index (built at the
// second look-up), and one cut in the middle first, which may leave its
// lists in two stretches of their blocks.
TEST(CellSurgeryTest, SplittingALongWordLeavesEveryListAsAppendingAndCuttingDo) {
  // Edge 41 is a loop at the far end: cutting its passage leaves the word
  // closed.
  std::vector<int> longWord;
  for (int k = 1; k <= 40; ++k) longWord.push_back(k);
  longWord.push_back(41);
  for (int k = 40; k >= 1; --k) longWord.push_back(-k);
  for (bool cutFirst : {false, true}) {
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{5, 70}, std::pair{70, 5}, std::pair{40, 41},
                               std::pair{41, 40}, std::pair{78, 0}}) {
      SCOPED_TRACE(testing::Message() << (cutFirst ? "cut first, " : "") << "a " << a << ", b " << b);
      TScopedModelHeap heap;
      TComplex plain;
      TComplex fast;
      TBuiltComplex p = BuildComplexFromWords(plain, {longWord});
      TBuiltComplex f = BuildComplexFromWords(fast, {longWord});
      for (int look = 0; look < 2; ++look) {
        ASSERT_GE(TCell::FindPassage(p.cells[0], p.edges[7], -1, 0), 0);
        ASSERT_GE(TCell::FindPassage(f.cells[0], f.edges[7], -1, 0), 0);
      }
      if (cutFirst) {
        ASSERT_EQ(TCell::CutAtPassage(p.cells[0], 40, 0), 1);
        ASSERT_EQ(TCell::CutAtPassage(f.cells[0], 40, 0), 1);
        EXPECT_NE(TCell::Of(f.cells[0])->boundaryEdges.Body()->split, 0u);
      }
      SplitStepByStep(plain, p.cells[0], a, b);
      ASSERT_EQ(SplitCellByEdge(fast, f.cells[0], a, b), 1);
      EXPECT_EQ(ComplexIncidenceText(plain), ComplexIncidenceText(fast));
      EXPECT_EQ(SplitReferenceCountsText(plain), SplitReferenceCountsText(fast));
    }
  }
}

// The same on special spines of census manifolds grown by random 2-3 moves,
// every cell split between a few pairs of positions.
TEST(CellSurgeryTest, SplittingGrownSpinesLeavesEveryListAsAppendingAndCuttingDo) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    TSpine probe;
    ASSERT_TRUE(LoadScrambledSpine(probe, "fvPQcdecedekrsnrs", 6, seed));
    const int cells = probe.Objects().CountOfKind(kCellKind);
    for (int n = 0; n < cells; ++n) {
      const int length = TCell::BoundaryLength(probe.NthCell(n));
      for (const auto& [a, b] : {std::pair{0, length / 2}, std::pair{length - 1, 0}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", cell " << n << ", a " << a << ", b " << b);
        TSpine plain;
        TSpine fast;
        ASSERT_TRUE(LoadScrambledSpine(plain, "fvPQcdecedekrsnrs", 6, seed));
        ASSERT_TRUE(LoadScrambledSpine(fast, "fvPQcdecedekrsnrs", 6, seed));
        if (plain.IsThickened()) plain.RemoveThickObjects();
        if (fast.IsThickened()) fast.RemoveThickObjects();
        ASSERT_EQ(ComplexIncidenceText(plain), ComplexIncidenceText(fast));
        SplitStepByStep(plain, plain.NthCell(n), a % length, b % length);
        ASSERT_EQ(SplitCellByEdge(fast, fast.NthCell(n), a % length, b % length), 1);
        EXPECT_EQ(ComplexIncidenceText(plain), ComplexIncidenceText(fast));
        EXPECT_EQ(SplitReferenceCountsText(plain), SplitReferenceCountsText(fast));
      }
    }
  }
}

}  // namespace
