/*
 * Tests TComplex on complexes built from cell boundary words by BuildComplexFromWords, in which a
 * positive number is an edge read forward, a negative one the same edge reversed, and a number
 * used twice glues two sides together. The tests check surface classification, counts of
 * components, free edges and isolated vertices, cell removal, copying, releasing of cyclic
 * structures, spine copying and swapping of edges at a vertex. Each test opens a TScopedModelHeap
 * before building anything. Several tests then check its LiveBlocks, or compare the ObjectsCreated
 * and ObjectsDestroyed counters, once the complex is gone.
 */
#include "model/complex.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/cell.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

// Euler characteristic is vertices minus edges plus cells: the torus word 1 2 -1 -2 has 1 vertex,
// 2 edges and 1 cell, giving 0, and a a^-1 has 2 vertices, 1 edge and 1 cell, giving 2.
// SurfaceClass is expected to give 2 for a torus, 1 for a sphere and 0 for all the other surfaces
// here, including the orientable genus-two surface.
TEST(Complex, ClassifiesClosedSurfacesByEulerCharacteristicAndOrientability) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> words;
    int euler;
    int surfaceClass;
    bool orientable;
  };
  const Case cases[] = {
      {"torus a b a^-1 b^-1", {{1, 2, -1, -2}}, 0, 2, true},
      {"Klein bottle a b a b^-1", {{1, 2, 1, -2}}, 0, 0, false},
      {"sphere a a^-1", {{1, -1}}, 2, 1, true},
      {"sphere of two discs on a loop", {{1}, {-1}}, 2, 1, true},
      {"projective plane a a", {{1, 1}}, 1, 0, false},
      {"torus of two squares", {{1, 2, -3, -4}, {3, 4, -1, -2}}, 0, 2, true},
      {"Klein bottle of two cells", {{1, 2, 3}, {3, -2, 1}}, 0, 0, false},
      {"genus two a b a^-1 b^-1 c d c^-1 d^-1", {{1, 2, -1, -2, 3, 4, -3, -4}}, -2, 0, true},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TComplex complex;
    BuildComplexFromWords(complex, c.words);
    EXPECT_TRUE(complex.IsClosedSurface()) << c.name;
    // Starting at 99, a value none of the cases expects, shows that SurfaceClass wrote the Euler
    // characteristic.
    int euler = 99;
    EXPECT_EQ(complex.SurfaceClass(&euler), c.surfaceClass) << c.name;
    EXPECT_EQ(euler, c.euler) << c.name;
    EXPECT_EQ(complex.IsOrientableSurface(), c.orientable) << c.name;
  }
}

// CurrentSpineOrientable is a global atomic; exchange sets it to 1 and returns the old value,
// which is stored back afterwards. The Klein bottle must still get class 0 while the flag says
// orientable.
TEST(Complex, AKleinBottleIsNoTorusWhateverTheCurrentSpine) {
  TScopedModelHeap heap;
  TComplex klein;
  BuildComplexFromWords(klein, {{1, 2, 1, -2}});
  int saved = CurrentSpineOrientable.exchange(1);
  EXPECT_EQ(klein.SurfaceClass(), 0);
  CurrentSpineOrientable.store(saved);
}

TEST(Complex, APointSphereIsAClosedSurface) {
  TScopedModelHeap heap;
  TComplex complex;
  BuildPointSphere(complex);
  EXPECT_TRUE(complex.IsClosedSurface());
  int euler = 0;
  EXPECT_EQ(complex.SurfaceClass(&euler), 1);
  EXPECT_EQ(euler, 2);
  EXPECT_TRUE(complex.IsOrientableSurface());
}

// No edge repeats in 1 2 3, so each edge lies on a single cell; the disc is not closed, and
// IsOrientableSurface is expected to be false for it too.
TEST(Complex, ADiscIsNotAClosedSurface) {
  TScopedModelHeap heap;
  TComplex complex;
  BuildComplexFromWords(complex, {{1, 2, 3}});
  EXPECT_FALSE(complex.IsClosedSurface());
  EXPECT_FALSE(complex.IsOrientableSurface());
}

// An empty complex has no components. Cells {1,2} and {-2,3} share edge 2 and form one component,
// and the loop {4} forms a second.
TEST(Complex, CountsComponentsFreeEdgesAndIsolatedVertices) {
  TScopedModelHeap heap;
  TComplex complex;
  EXPECT_TRUE(complex.IsEmpty());
  EXPECT_EQ(complex.ComponentCount(), 0);
  // Two cells that share an edge, and a loop cell on its own.
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2}, {-2, 3}, {4}});
  EXPECT_FALSE(complex.IsEmpty());
  EXPECT_EQ(complex.ComponentCount(), 2);
  // Edges 1 and 3 each lie on only one cell and still count as not free; only an edge on no cell,
  // like the one created below, counts.
  EXPECT_EQ(complex.CountFreeEdges(), 0);
  // An edge and a vertex created straight through Objects() have no incidences, so they become one
  // free edge and one isolated vertex.
  THandle free(complex.Objects().CreateObject(kEdgeKind));
  THandle lonely(complex.Objects().CreateObject(kVertexKind));
  EXPECT_EQ(complex.CountFreeEdges(), 1);
  EXPECT_EQ(complex.CountIsolatedVertices(), 1);
  // Ordinals count cells from 0 in their order, and NthCell is the inverse. With three cells,
  // NthCell(3) is invalid, and a null cell has ordinal -1.
  EXPECT_EQ(complex.CellOrdinal(built.cells[2]), 2);
  EXPECT_EQ(complex.NthCell(1).Object(), built.cells[1].Object());
  EXPECT_FALSE(complex.NthCell(3).IsValid());
  EXPECT_EQ(complex.CellOrdinal(nullptr), -1);
}

TEST(Complex, CellsThatMeetOnlyAtAVertexAreSeparateComponents) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1}, {2}});
  // Put both loops at one vertex.
  TVertex::MergeVertex(TEdge::End(built.edges[0], 1), TEdge::End(built.edges[1], 1), nullptr);
  ASSERT_EQ(complex.Objects().CountOfKind(kVertexKind), 1);
  EXPECT_EQ(complex.ComponentCount(), 2);
}

// Before removal there are 2 cells, 5 edges and 4 vertices: 3 for the triangle and 1 more for the
// second cell, which reuses both ends of edge 3.
TEST(Complex, RemovingACellTakesItsOrphanedEdgesAndVertices) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3}, {-3, 4, 5}});
  TObjectManager& objects = complex.Objects();
  EXPECT_EQ(complex.RemoveCell(built.cells[0]), 1);
  EXPECT_EQ(objects.CountOfKind(kCellKind), 1);
  EXPECT_EQ(objects.CountOfKind(kEdgeKind), 3);    // 3 stays on the other cell
  EXPECT_EQ(objects.CountOfKind(kVertexKind), 3);  // the vertex between 1 and 2 goes
  // A handle to a cell that has already been removed gives 0, and nothing changes.
  EXPECT_EQ(complex.RemoveCell(built.cells[0]), 0);
  EXPECT_EQ(complex.RemoveCell(built.cells[1]), 1);
  // Removing the last cell also removes the edges and vertices it alone used, leaving the complex
  // empty.
  EXPECT_TRUE(complex.IsEmpty());
}

TEST(Complex, ACopyKeepsStructureAndNumbering) {
  TScopedModelHeap heap;
  TComplex source;
  TBuiltComplex built = BuildComplexFromWords(source, {{1, 2, -1, -2}, {3}, {-3, 4}});
  built.cells[1].SetName(nullptr, "top");
  const int labels[4] = {1, 0, -2, 0};
  TEdge::SetLabels(built.edges[3], labels, 1);

  TComplex target;
  // The target starts with contents of its own so the test can show that CopyTo replaces them
  // while keeping the target's component number, which is checked at the end.
  BuildComplexFromWords(target, {{7, 7}});  // emptied by the copy
  int componentNumber = target.Component().Number();
  source.CopyTo(target);

  const TObjectManager& from = source.Objects();
  const TObjectManager& to = target.Objects();
  ASSERT_EQ(to.Count(), from.Count());
  for (int kind : {kVertexKind, kEdgeKind, kCellKind}) {
    EXPECT_EQ(to.CountOfKind(kind), from.CountOfKind(kind));
    EXPECT_EQ(to.HighestNumber(kind), from.HighestNumber(kind));
  }
  // Objects are compared position by position, so the copy is expected to keep the source's order,
  // kinds, numbers, names, words, vertex edge order, edge ends and labels.
  for (int i = 0; i < from.Count(); ++i) {
    const TObjectHeader* a = from.At(i);
    const TObjectHeader* b = to.At(i);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->number, b->number);
    EXPECT_STREQ(ObjectDisplayName(a), ObjectDisplayName(b));
    if (a->kind == kCellKind) {
      EXPECT_EQ(SignedWord(a), SignedWord(b));
    }
    if (a->kind == kVertexKind) {
      EXPECT_EQ(TVertex::Valency(a), TVertex::Valency(b));
      for (int k = 0; k < TVertex::Valency(a); ++k)
        EXPECT_EQ(TVertex::EdgeAt(a, k).Number(), TVertex::EdgeAt(b, k).Number());
    }
    if (a->kind == kEdgeKind) {
      EXPECT_EQ(TEdge::End(a, 1).Number(), TEdge::End(b, 1).Number());
      EXPECT_EQ(TEdge::End(a, 2).Number(), TEdge::End(b, 2).Number());
      EXPECT_EQ(TEdge::Valency(a), TEdge::Valency(b));
      EXPECT_EQ(TEdge::Label(a, 2), TEdge::Label(b, 2));
      // The copied edge's end must be an object of the target, not a vertex of the source.
      EXPECT_TRUE(to.Contains(TEdge::End(b, 1)));  // references point into the copy
    }
  }
  EXPECT_EQ(target.Component().Number(), componentNumber);

  // The copy is independent: removing from it leaves the source alone.
  target.RemoveCell(target.NthCell(0));
  EXPECT_EQ(source.Objects().CountOfKind(kCellKind), 3);
  EXPECT_EQ(SignedWord(source.NthCell(0)), (std::vector<int>{1, 2, -1, -2}));
}

// Repeated edges make cells, edges and vertices refer to each other in cycles. ReleaseAllObjects
// must free each object exactly once and reset every count and HighestNumber to 0.
TEST(Complex, ReleasingACyclicStructureFreesEveryObjectOnce) {
  TScopedModelHeap heap;
  long created = ObjectsCreated();
  long destroyed = ObjectsDestroyed();
  {
    TComplex complex;
    BuildComplexFromWords(complex, {{1, 2, -1, -2}, {1}, {2, 2, 3}});
    BuildPointSphere(complex);
    ASSERT_GT(heap.LiveBlocks(), 0u);
    complex.ReleaseAllObjects();
    EXPECT_EQ(complex.Objects().Count(), 0);
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
      EXPECT_EQ(complex.Objects().CountOfKind(kind), 0);
      EXPECT_EQ(complex.Objects().HighestNumber(kind), 0);
    }
    // The released complex is built again and then destroyed full at the end of the block, so both
    // release paths feed the created and destroyed counters.
    BuildComplexFromWords(complex, {{1, 2, 3}});  // reused, then destroyed full
  }
  EXPECT_EQ(ObjectsCreated() - created, ObjectsDestroyed() - destroyed);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// Emptying a complex leaves every object it held released (no word, no ends,
// no incidences, no name), whether nothing outside refers into it or a cell
// of another complex passes its edges; that cell is cut at them, not left
// pointing at released edges. Objects held elsewhere stay, emptied; the others
// go at once, with their lists and names (the heap holds no more blocks than
// an empty complex does).
TEST(Complex, ReleasingLeavesHeldObjectsEmptyAndOutsideCellsCut) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> words;
    bool pointSphere;
    int movedCell;   // a cell moved into another complex first; -1 none
    int holdEvery;   // every n-th object is held outside; 0 none
    bool listTwice;  // the first object is listed a second time
  };
  const Case cases[] = {
      {"torus", {{1, 2, -1, -2}}, false, -1, 1, false},
      {"three cells on shared edges", {{1, 2, -1, -2}, {1}, {2, 2, 3}}, false, -1, 1, false},
      {"with a cell attached at a vertex", {{1, 2, 3}}, true, -1, 1, false},
      {"a cell moved to another complex", {{1, 2, -3, -4}, {3, 4, -1, -2}}, false, 1, 1, false},
      {"nothing held", {{1, 2, -1, -2}, {1}, {2, 2, 3}}, false, -1, 0, false},
      {"every other object held", {{1, 2, -1, -2}, {1}, {2, 2, 3}}, false, -1, 2, false},
      {"every third held, a cell at a vertex", {{1, 2, 3}, {-3, 1}}, true, -1, 3, false},
      {"an object listed twice", {{1, 2, -1, -2}, {1}}, false, -1, 2, true},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    long created = ObjectsCreated();
    long destroyed = ObjectsDestroyed();
    {
      TComplex other;
      TComplex complex;
      // The block count of two empty complexes is the baseline that the case with nothing held and
      // no moved cell must return to.
      const std::size_t emptyBlocks = heap.LiveBlocks();
      TBuiltComplex built = BuildComplexFromWords(complex, c.words);
      if (c.pointSphere) BuildPointSphere(complex);
      THandle moved;
      if (c.movedCell >= 0) {
        // The moved cell is registered in other and unregistered from complex, yet its edges stay
        // in complex; this is the outside cell that must be cut at those edges.
        moved = built.cells[static_cast<std::size_t>(c.movedCell)];
        other.Objects().Register(moved);
        complex.Objects().Unregister(moved);
      }
      // Every object gets a name, so the check below shows that release drops names.
      for (int i = 0; i < complex.Objects().Count(); ++i) ObjectSetNameText(complex.Objects().At(i), "", "n");
      if (c.listTwice) complex.Objects().Register(complex.Objects().At(0));
      // Clearing built drops its handles, so from here on only the handles in held keep objects
      // alive.
      built = TBuiltComplex();
      std::vector<THandle> held;
      // A holdEvery of n holds the objects at indices 0, n, 2n and so on; a holdEvery of 0 fails
      // the loop condition at once and holds none.
      for (int i = 0; c.holdEvery > 0 && i < complex.Objects().Count(); i += c.holdEvery)
        held.emplace_back(complex.Objects().At(i));
      complex.ReleaseAllObjects();
      EXPECT_EQ(complex.Objects().Count(), 0) << c.name;
      for (const THandle& object : held) {
        EXPECT_EQ(ObjectNameText(object), nullptr) << c.name;
        switch (object.Kind()) {
          case kVertexKind:
            EXPECT_EQ(TVertex::Valency(object), 0) << c.name;
            EXPECT_EQ(TVertex::SecondListAt(object, 0).Object(), nullptr) << c.name;
            EXPECT_FALSE(TVertex::HasAttachedCell(object)) << c.name;
            break;
          case kEdgeKind:
            EXPECT_FALSE(TEdge::End(object, 1).IsValid()) << c.name;
            EXPECT_FALSE(TEdge::End(object, 2).IsValid()) << c.name;
            EXPECT_EQ(TEdge::Valency(object), 0) << c.name;
            break;
          case kCellKind:
            EXPECT_EQ(TCell::Type(object), 0) << c.name;
            EXPECT_EQ(TCell::BoundaryLength(object), 0) << c.name;
            break;
          default:
            break;
        }
      }
      if (moved.IsValid()) {
        // The moved cell lives on in other, but its boundary is cut to length 0 rather than left
        // naming released edges.
        EXPECT_EQ(TCell::BoundaryLength(moved), 0) << c.name;
      }
      // Held handles and the moved cell keep blocks alive, so the block count is compared with the
      // baseline only when neither is present.
      if (c.holdEvery == 0 && c.movedCell < 0) {
        EXPECT_EQ(heap.LiveBlocks(), emptyBlocks) << c.name;
      }
    }
    // Leaving the block destroys other, complex and the held handles, after which every created
    // object must have been destroyed.
    EXPECT_EQ(ObjectsCreated() - created, ObjectsDestroyed() - destroyed) << c.name;
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.name;
  }
}

// A TComplex made with new inside the scoped heap must leave no live blocks once it is deleted.
TEST(Complex, AComplexMadeWithNewLivesInTheCurrentHeap) {
  TScopedModelHeap heap;
  auto* complex = new TComplex;
  BuildComplexFromWords(*complex, {{1, -1}});
  delete complex;
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// Unlike SurfaceClass, CopyAsSpine accepts the genus-two surface. It refuses two disjoint tori
// even though each is orientable, because they are not one connected surface.
TEST(Complex, CopyAsSpineAcceptsOnlyOneConnectedOrientableClosedSurface) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> words;
    int expected;
  };
  const Case cases[] = {
      {"torus", {{1, 2, -1, -2}}, 1},
      {"torus of two squares", {{1, 2, -3, -4}, {3, 4, -1, -2}}, 1},
      {"sphere a a^-1", {{1, -1}}, 1},
      {"genus two", {{1, 2, -1, -2, 3, 4, -3, -4}}, 1},
      {"Klein bottle", {{1, 2, 1, -2}}, 0},
      {"projective plane", {{1, 1}}, 0},
      {"two tori", {{1, 2, -1, -2}, {3, 4, -3, -4}}, 0},  // orientable, but not one surface
      {"disc", {{1, 2, 3}}, 0},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TComplex complex;
    BuildComplexFromWords(complex, c.words);
    EXPECT_EQ(complex.CopyAsSpine(), c.expected) << c.name;
  }
  // A fresh heap is opened after the loop, because each case's heap ended with its own iteration.
  TScopedModelHeap heap;
  TComplex point;
  BuildPointSphere(point);
  EXPECT_EQ(point.CopyAsSpine(), 1);
}

TEST(Complex, SwapEdgesExchangesOccupiedPositionsOnly) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -1, -2}});
  // The torus word has a single vertex, and both ends of both edges meet there, giving 4 edge
  // positions.
  THandle vertex = TEdge::End(built.edges[0], 1);
  ASSERT_EQ(TVertex::Valency(vertex), 4);
  std::vector<TObjectHeader*> before;
  for (int j = 0; j < 4; ++j) before.push_back(TVertex::EdgeAt(vertex, j).Object());
  // SwapEdges returns 1 on success and exchanges only positions 0 and 3; position 1 keeps its
  // edge.
  EXPECT_EQ(TVertex::SwapEdges(vertex.Object(), 0, 3), 1);
  EXPECT_EQ(TVertex::EdgeAt(vertex, 0).Object(), before[3]);
  EXPECT_EQ(TVertex::EdgeAt(vertex, 3).Object(), before[0]);
  EXPECT_EQ(TVertex::EdgeAt(vertex, 1).Object(), before[1]);
  // A position past the end, a negative one or no vertex: nothing changes.
  for (auto [i, j] : {std::pair{0, 4}, std::pair{-1, 2}}) {
    EXPECT_EQ(TVertex::SwapEdges(vertex.Object(), i, j), 0);
    EXPECT_EQ(TVertex::EdgeAt(vertex, 0).Object(), before[3]);
  }
  EXPECT_EQ(TVertex::SwapEdges(nullptr, 0, 1), 0);
  // Passing an edge object where a vertex is expected returns 0.
  EXPECT_EQ(TVertex::SwapEdges(built.edges[0].Object(), 0, 1), 0);  // an edge is no vertex
  // Reordering the edges at the vertex leaves the surface orientable.
  EXPECT_TRUE(complex.IsOrientableSurface());
}
