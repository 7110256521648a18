// Subdividing an edge and splitting a cell.
#include "moves/cell_surgery.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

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

}  // namespace
