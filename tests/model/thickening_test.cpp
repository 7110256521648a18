#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"
#include "presentations/details/details_reader.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/last_status.h"
#include "support/thick_spine_support.h"

namespace {

// Spines used below, with what their thickenings are known to be.
//
// The twice-punctured 3-sphere: one vertex, loops 1 and 2, cells 1, 2 and
// 1 2 -1 -2 (S^2 x I has two sphere boundaries).
const std::vector<std::vector<int>> kTwicePuncturedSphereCells = {{1}, {2}, {1, 2, -1, -2}};
// One vertex, one cell: the thickening of this spine is the Gieseking
// manifold, non-orientable with a Klein bottle boundary.
const std::vector<std::vector<int>> kGieseking = {{1, 1, 2, -1, -2, -2}};

// One-tetrahedron triangulations of closed manifolds (their dual spines have
// one vertex, so the thickening has one sphere boundary).
const char* const kSphereDetails =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {2 1 3} 4: D1_3 {2 1 3}\n";
const char* const kLens52Details =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n";
const char* const kLens41Details =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {1 3 2} 4: D1_3 {1 3 2}\n";
// One tetrahedron glued to itself by an even map: a cell of its dual spine is
// one-sided, so the spine does not thicken.
const char* const kOneSidedDetails =
    "Details:\nD1 = 1: D1_2 {1 2 3} 2: D1_1 {1 2 3} 3: D1_4 {2 3 1} 4: D1_3 {3 1 2}\n";
// Two tetrahedra glued by odd maps into an orientable manifold with one
// torus boundary (chi(P) = 2 - 4 + 2 = 0).
const char* const kTorusDetails =
    "Details:\n"
    "A1 = 1: A1_2 {2 1 3} 2: A1_1 {2 1 3} 3: B2_1 {2 1 3} 4: B2_2 {1 3 2}\n"
    "B2 = 1: A1_3 {2 1 3} 2: A1_4 {1 3 2} 3: B2_4 {1 3 2} 4: B2_3 {1 3 2}\n";

void BuildFromDetails(TSpine& spine, const char* text) {
  TDetailsDescription details;
  ASSERT_EQ(ParseDetails(details, text, 1), 1) << text;
  ASSERT_EQ(details.BuildComplex(spine, 1), 1) << text;
}

int EulerCharacteristic(const TComplex& complex) {
  const TObjectManager& objects = complex.Objects();
  return objects.CountOfKind(kVertexKind) - objects.CountOfKind(kEdgeKind) +
         objects.CountOfKind(kCellKind);
}

int BoundaryEulerSum(const TSpine& spine) {
  int sum = 0;
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    int euler = 0;
    spine.BoundarySurfaceClass(spine.BoundarySurfaceAt(i), &euler);
    sum += euler;
  }
  return sum;
}

std::vector<int> BoundaryClasses(const TSpine& spine) {
  std::vector<int> classes;
  for (int i = 0; i < spine.BoundaryCount(); ++i)
    classes.push_back(spine.BoundarySurfaceClass(spine.BoundarySurfaceAt(i)));
  std::sort(classes.begin(), classes.end());
  return classes;
}

// Every boundary surface is closed: each of its edges has two passages.
bool BoundarySurfacesAreClosed(const TSpine& spine) {
  for (int i = 0; i < spine.BoundaryCount(); ++i)
    if (!spine.BoundarySurfaceAt(i)->IsClosedSurface()) return false;
  return true;
}

int CountKind(const TComplex& complex, int kind) { return complex.Objects().CountOfKind(kind); }

THomologyNormalForm Homology(TSpine& spine) {
  THomologyList list;
  list.Compute(spine, 1);
  std::vector<std::int32_t> elements = list.Elements();
  return HomologyNormalForm(elements);
}

struct TKnownThickening {
  const char* name;
  std::function<void(TSpine&)> build;
  std::vector<int> classes;  // sorted surface classes: 1 sphere, 2 torus, 0 other
  int orientable;
  int freeRank;  // of the first homology group
};

TEST(Thickening, BoundarySurfacesOfKnownSpines) {
  const TKnownThickening cases[] = {
      {"twice-punctured S^3", [](TSpine& s) { BuildComplexFromWords(s, kTwicePuncturedSphereCells); },
       {1, 1}, 1, 0},
      {"S^3", [](TSpine& s) { BuildFromDetails(s, kSphereDetails); }, {1}, 1, 0},
      {"L(5,2)", [](TSpine& s) { BuildFromDetails(s, kLens52Details); }, {1}, 1, 0},
      {"L(4,1)", [](TSpine& s) { BuildFromDetails(s, kLens41Details); }, {1}, 1, 0},
      // A torus boundary makes the first Betti number at least 1.
      {"torus boundary", [](TSpine& s) { BuildFromDetails(s, kTorusDetails); }, {2}, 1, 1},
      // The Gieseking manifold: H_1 = Z.
      {"Gieseking", [](TSpine& s) { BuildComplexFromWords(s, kGieseking); }, {0}, 0, 1},
  };
  for (const TKnownThickening& c : cases) {
    TScopedModelHeap heap;
    {
      TSpine spine;
      c.build(spine);
      ASSERT_EQ(spine.Thicken(1), 1) << c.name << ": " << LastStatus();
      EXPECT_EQ(LastStatus(), "Spine is thickenable") << c.name;
      EXPECT_TRUE(spine.IsThickened()) << c.name;
      EXPECT_EQ(BoundaryClasses(spine), c.classes) << c.name;
      EXPECT_EQ(spine.Orientability(2), c.orientable) << c.name;
      EXPECT_EQ(Homology(spine).freeRank, c.freeRank) << c.name;
      // The boundary of the thickening has twice the spine's characteristic.
      EXPECT_EQ(BoundaryEulerSum(spine), 2 * EulerCharacteristic(spine)) << c.name;
      EXPECT_TRUE(BoundarySurfacesAreClosed(spine)) << c.name;
      // Three sides per edge, two copies per cell; the four boundary vertices
      // of each true vertex.
      int sides = 0;
      int copies = 0;
      int vertices = 0;
      for (int i = 0; i < spine.BoundaryCount(); ++i) {
        sides += CountKind(*spine.BoundarySurfaceAt(i), kEdgeKind);
        copies += CountKind(*spine.BoundarySurfaceAt(i), kCellKind);
        vertices += CountKind(*spine.BoundarySurfaceAt(i), kVertexKind);
      }
      EXPECT_EQ(sides, 3 * CountKind(spine, kEdgeKind)) << c.name;
      EXPECT_EQ(copies, 2 * CountKind(spine, kCellKind)) << c.name;
      EXPECT_EQ(vertices, 4 * CountKind(spine, kVertexKind)) << c.name;
      EXPECT_EQ(CountKind(spine, kThickEdgeKind), CountKind(spine, kEdgeKind)) << c.name;
      EXPECT_EQ(CountKind(spine, kThickCellKind), CountKind(spine, kCellKind)) << c.name;
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.name;
  }
}

TEST(Thickening, ThickeningTwiceChangesNothing) {
  TScopedModelHeap heap;
  TSpine spine;
  BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  int objects = spine.Objects().Count();
  TComplex* first = spine.BoundarySurfaceAt(0);
  EXPECT_EQ(spine.Thicken(1), 1);
  EXPECT_EQ(spine.Objects().Count(), objects);
  EXPECT_EQ(spine.BoundaryCount(), 2);
  EXPECT_EQ(spine.BoundarySurfaceAt(0), first);
}

struct TNotThickenable {
  const char* name;
  std::function<void(TSpine&)> build;
  const char* message;
};

TEST(Thickening, NonThickenableSpinesReportAndLeaveNothingBehind) {
  const TNotThickenable cases[] = {
      {"edge of valency 2", [](TSpine& s) { BuildComplexFromWords(s, {{1, 2}, {1, -2}}); },
       "Thicking error : Valency of Edge 1 equals 2"},
      {"vertex of valency 3",
       [](TSpine& s) { BuildComplexFromWords(s, {{1, -2}, {2, -3}, {3, -1}}); },
       "Thicking error : Valency of vertex 'v1' is equal 3"},
      {"two cells through one corner",
       [](TSpine& s) { BuildComplexFromWords(s, {{1}, {1, 1, 2, 2, 2}}); },
       "Thicking error : Cells Cell #1 and Cell #2 have common neighboring edges 1 and 1"},
      {"a missing corner", [](TSpine& s) { BuildComplexFromWords(s, {{1, 1, 2, 1, 2, 2}}); },
       "Thicking error : There is no cell passing from edge '1' to '2'"},
      {"empty spine", [](TSpine&) {}, "Thicking error : Unable to build special polyhedron!"},
  };
  for (const TNotThickenable& c : cases) {
    TScopedModelHeap heap;
    {
      TSpine spine;
      c.build(spine);
      int objects = spine.Objects().Count();
      EXPECT_EQ(spine.Thicken(1), 0) << c.name;
      EXPECT_EQ(LastStatus(), c.message) << c.name;
      EXPECT_FALSE(spine.IsThickened()) << c.name;
      EXPECT_EQ(spine.BoundaryCount(), 0) << c.name;
      EXPECT_EQ(CountKind(spine, kThickEdgeKind), 0) << c.name;
      EXPECT_EQ(CountKind(spine, kThickCellKind), 0) << c.name;
      EXPECT_EQ(spine.Objects().Count(), objects) << c.name;
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.name;
  }
}

TEST(Thickening, OneSidedCellIsCountedAndItsCopiesJoin) {
  TScopedModelHeap heap;
  TSpine spine;
  BuildFromDetails(spine, kOneSidedDetails);
  TThickeningReport report;
  EXPECT_EQ(spine.Thicken(1, &report), 0);
  EXPECT_GE(report.failedCount, 1);
  ASSERT_EQ(report.cells.size(), 2u);
  EXPECT_EQ(report.cells[0].failed + report.cells[1].failed, report.failedCount);
  EXPECT_FALSE(spine.IsThickened());
  EXPECT_EQ(CountKind(spine, kThickCellKind), 0);

  // The reporting mode keeps the surfaces: the one-sided cell's two copies
  // are one boundary cell of twice its length.
  EXPECT_EQ(spine.Thicken(3, &report), 0);
  EXPECT_GE(report.failedCount, 1);
  EXPECT_TRUE(spine.IsThickened());
  int failedLength = 0;
  for (const TThickeningCellEntry& entry : report.cells)
    if (entry.failed != 0) failedLength = entry.boundaryLength;
  bool found = false;
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    TComplex* surface = spine.BoundarySurfaceAt(i);
    for (int n = 0;; ++n) {
      THandle cell = surface->NthCell(n);
      if (!cell.IsValid()) break;
      if (TCell::BoundaryLength(cell) == 2 * failedLength) found = true;
    }
  }
  EXPECT_TRUE(found);
  spine.RemoveThickObjects();
  EXPECT_FALSE(spine.IsThickened());
  EXPECT_EQ(CountKind(spine, kThickEdgeKind), 0);
}

TEST(Thickening, ChainWithUnthickenableSecondSpineStaysUnthickened) {
  TScopedModelHeap heap;
  TSpine spine;
  BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  TSpine* second = new TSpine();
  BuildComplexFromWords(*second, {{1, 2}, {1, -2}});
  spine.SetNext(second);
  EXPECT_EQ(spine.Thicken(1), 0);
  EXPECT_FALSE(spine.IsThickened());
  EXPECT_EQ(spine.BoundaryCount(), 0);
  EXPECT_EQ(CountKind(spine, kThickEdgeKind), 0);
}

// A later component that fails fails the chain, and its failed cells are
// counted with the head's (none) and listed after them with their component;
// a later component that fails its vertex or edge check leaves no count.
TEST(Thickening, TheFailedCellsOfALaterComponentAreCounted) {
  TScopedModelHeap heap;
  TSpine spine;
  BuildFromDetails(spine, kLens52Details);
  TSpine* second = new TSpine();
  BuildFromDetails(*second, kOneSidedDetails);
  spine.SetNext(second);
  TThickeningReport report;
  EXPECT_EQ(spine.Thicken(1, &report), 0);
  EXPECT_FALSE(spine.IsThickened());
  EXPECT_EQ(spine.BoundaryCount(), 0);
  const int headCells = CountKind(spine, kCellKind);
  ASSERT_EQ(report.cells.size(), static_cast<std::size_t>(headCells + CountKind(*second, kCellKind)));
  int failed = 0;
  for (std::size_t i = 0; i < report.cells.size(); ++i) {
    EXPECT_EQ(report.cells[i].component, i < static_cast<std::size_t>(headCells) ? 0 : 1) << i;
    failed += report.cells[i].failed;
  }
  EXPECT_EQ(report.failedCount, 2);
  EXPECT_EQ(failed, 2);

  // Both components fail: the cells of both count, and the second is left
  // as unthickened as the first.
  TSpine both;
  BuildFromDetails(both, kOneSidedDetails);
  TSpine* alsoOneSided = new TSpine();
  BuildFromDetails(*alsoOneSided, kOneSidedDetails);
  both.SetNext(alsoOneSided);
  EXPECT_EQ(both.Thicken(1, &report), 0);
  EXPECT_EQ(report.failedCount, 4);
  ASSERT_EQ(report.cells.size(), 4u);
  EXPECT_EQ(report.cells[3].component, 1);
  EXPECT_FALSE(both.IsThickened());
  EXPECT_EQ(alsoOneSided->BoundaryCount(), 0);
  EXPECT_EQ(CountKind(*alsoOneSided, kThickCellKind), 0);

  TSpine other;
  BuildFromDetails(other, kLens52Details);
  TSpine* valencyTwo = new TSpine();
  BuildComplexFromWords(*valencyTwo, {{1, 2}, {1, -2}});
  other.SetNext(valencyTwo);
  EXPECT_EQ(other.Thicken(1, &report), 0);
  EXPECT_EQ(report.failedCount, -1);
}

// In the twice-punctured 3-sphere (a torus T with a meridian disc, cell 1,
// inside and a longitude disc, cell 2, outside), both sides of a disc face
// the same ball, while the two sides of T face the two balls.
TEST(Thickening, RemovingACellWithBothCopiesOnOneSphereMakesItATorus) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  THandle thick = ThickCellOfCell(spine, built.cells[0]);
  ASSERT_TRUE(thick.IsValid());
  EXPECT_EQ(spine.BoundarySurfaceOf(TThickCell::Part(thick, 2)),
            spine.BoundarySurfaceOf(TThickCell::Part(thick, 3)));
  EXPECT_EQ(spine.RemoveThickCell(thick), 1);
  EXPECT_EQ(CountKind(spine, kCellKind), 2);
  EXPECT_EQ(CountKind(spine, kThickCellKind), 2);
  // Drilling through the meridian disc turns the inner sphere into a torus.
  EXPECT_EQ(BoundaryClasses(spine), (std::vector<int>{1, 2}));
  EXPECT_EQ(BoundaryEulerSum(spine), 2 * EulerCharacteristic(spine));
  EXPECT_TRUE(BoundarySurfacesAreClosed(spine));
  // Edge 1 now has valency 2 and its thick edge two sides.
  THandle edge1 = built.edges[0];
  EXPECT_EQ(TEdge::Valency(edge1), 2);
  THandle thickEdge = ThickEdgeOfObject(spine, edge1);
  EXPECT_TRUE(TThickEdge::Side(thickEdge, 1).IsValid());
  EXPECT_FALSE(TThickEdge::Side(thickEdge, 2).IsValid());
}

TEST(Thickening, RemovingACellBetweenTwoSurfacesJoinsThem) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  THandle thick = ThickCellOfCell(spine, built.cells[2]);
  EXPECT_NE(spine.BoundarySurfaceOf(TThickCell::Part(thick, 2)),
            spine.BoundarySurfaceOf(TThickCell::Part(thick, 3)));
  // Give the sides of edge 1 labels, to see them carried to the one that stays.
  THandle thickEdge = ThickEdgeOfObject(spine, built.edges[0]);
  for (int k = 0; k < 3; ++k) TEdge::SetLabel(TThickEdge::Side(thickEdge, k), 0, 1 << k);
  EXPECT_EQ(spine.RemoveThickCell(thick), 1);
  EXPECT_EQ(CountKind(spine, kCellKind), 2);
  EXPECT_EQ(spine.BoundaryCount(), 1);
  EXPECT_TRUE(BoundarySurfacesAreClosed(spine));
  // The cell passed edge 1 twice beside cell 1: one side is left, along which
  // both copies of cell 1 run; its label is the sum of the three.
  THandle side = TThickEdge::Side(thickEdge, 0);
  ASSERT_TRUE(side.IsValid());
  EXPECT_FALSE(TThickEdge::Side(thickEdge, 1).IsValid());
  EXPECT_EQ(TEdge::Valency(side), 2);
  EXPECT_EQ(TEdge::Label(side, 0), 7);
  THandle cellThick = ThickCellOfCell(spine, built.cells[0]);
  EXPECT_EQ(EdgePassageCount(TThickCell::Part(cellThick, 2), side), 1);
  EXPECT_EQ(EdgePassageCount(TThickCell::Part(cellThick, 3), side), 1);
}

TEST(Thickening, FailedRemovalLeavesTheSpineAsItWas) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  // Break the thickening of edge 2: its thick edge loses a side that a copy
  // of the cell 2 runs along.
  THandle broken = ThickEdgeOfObject(spine, built.edges[1]);
  THandle lost = TThickEdge::Side(broken, 0);
  TThickEdge::Detach(broken, lost);
  THandle cell2 = ThickCellOfCell(spine, built.cells[1]);
  auto snapshot = [&]() {
    std::vector<std::vector<int>> words;
    for (const THandle& cell : built.cells) words.push_back(SignedWord(cell));
    for (int i = 0; i < spine.BoundaryCount(); ++i)
      for (int n = 0;; ++n) {
        THandle cell = spine.BoundarySurfaceAt(i)->NthCell(n);
        if (!cell.IsValid()) break;
        words.push_back(SignedWord(cell));
      }
    words.push_back({spine.Objects().Count(), spine.BoundaryCount()});
    return words;
  };
  auto before = snapshot();
  EXPECT_EQ(spine.RemoveThickCell(cell2), 0);
  EXPECT_EQ(snapshot(), before);
}

TEST(Thickening, CountsOfBoundaries) {
  TScopedModelHeap heap;
  TSpine spine;
  BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  EXPECT_EQ(spine.CountBoundaries(0), 2);
  EXPECT_EQ(spine.CountBoundaries(1), 2);
  EXPECT_EQ(spine.CountBoundaries(2), 0);
  EXPECT_EQ(spine.CountBoundaries(3), 0);
  EXPECT_EQ(spine.CountBoundariesByEuler(1, 2), 2);
  // On an orientable spine nothing counts as non-orientable.
  EXPECT_EQ(spine.CountBoundariesByEuler(0, 2), 0);
}

TEST(Thickening, NamingTheThickObjects) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  {
    TSuppressObjectNamesScope names(1);
    ASSERT_EQ(spine.Thicken(1), 1);
  }
  spine.NameThickObjects();
  THandle thick = ThickCellOfCell(spine, built.cells[0]);
  EXPECT_STREQ(TThickCell::Part(thick, 2).DisplayName(), "Cell #1+");
  EXPECT_STREQ(TThickCell::Part(thick, 3).DisplayName(), "Cell #1-");
  THandle thickEdge = ThickEdgeOfObject(spine, built.edges[1]);
  EXPECT_STREQ(TThickEdge::Side(thickEdge, 2).DisplayName(), "2_3");
}

TEST(ThickEdge, AdjacentSlotsAndDetach) {
  EXPECT_EQ(AdjacentSlot(0, 2, 3), 2);
  EXPECT_EQ(AdjacentSlot(2, 0, 3), 2);
  EXPECT_EQ(AdjacentSlot(0, 1, 3), 0);
  EXPECT_EQ(AdjacentSlot(2, 1, 3), 1);
  EXPECT_EQ(AdjacentSlot(1, 1, 3), -1);

  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  THandle thickEdge = ThickEdgeOfObject(spine, built.edges[0]);
  THandle s0 = TThickEdge::Side(thickEdge, 0);
  THandle s1 = TThickEdge::Side(thickEdge, 1);
  THandle s2 = TThickEdge::Side(thickEdge, 2);
  std::string name0 = s0.DisplayName();
  std::string name1 = s1.DisplayName();
  TThickEdge::Detach(thickEdge, s0);
  EXPECT_EQ(TThickEdge::Side(thickEdge, 0).Object(), s1.Object());
  EXPECT_EQ(TThickEdge::Side(thickEdge, 1).Object(), s2.Object());
  EXPECT_FALSE(TThickEdge::Side(thickEdge, 2).IsValid());
  EXPECT_EQ(std::string(s1.DisplayName()), name0);
  EXPECT_EQ(std::string(s2.DisplayName()), name1);
}

// A side that moves down is renamed; a name object another object shares, or
// a name of another length, is replaced, never rewritten under its holders.
TEST(ThickEdge, DetachRenamesWithoutTouchingSharedNames) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  THandle thickEdge = ThickEdgeOfObject(spine, built.edges[0]);
  THandle s0 = TThickEdge::Side(thickEdge, 0);
  THandle s1 = TThickEdge::Side(thickEdge, 1);
  THandle s2 = TThickEdge::Side(thickEdge, 2);
  const std::string name0 = s0.DisplayName();
  const std::string name1 = s1.DisplayName();
  const std::string name2 = s2.DisplayName();
  TComplex other;
  THandle holder(other.Objects().CreateObject(kVertexKind));
  ObjectSetNameObject(holder, s1.Object()->name);
  ObjectSetNameText(s2, nullptr, "a longer name");
  TThickEdge::Detach(thickEdge, s0);
  EXPECT_EQ(std::string(s1.DisplayName()), name0);
  EXPECT_EQ(std::string(s2.DisplayName()), name1);
  EXPECT_EQ(std::string(holder.DisplayName()), name1);
  // Alone and of the same length, the name is rewritten: s2 moves down again.
  ObjectSetNameText(s2, nullptr, name2.c_str());
  TThickEdge::Detach(thickEdge, s1);
  EXPECT_EQ(std::string(s2.DisplayName()), name0);
  EXPECT_EQ(std::string(holder.DisplayName()), name1);
}

// A side is named after the thick edge's display name, whether that is its
// own name or its kind's prefix and number, and numbered 10 x number + k + 1.
TEST(ThickEdge, SidesAreNamedAfterTheThickEdgesDisplayName) {
  struct Case {
    int creationTag;
    int number;
    const char* name;  // the thick edge's own name, or null
    const char* expected;  // side 2
  };
  const Case cases[] = {
      {1, 7, nullptr, "73"},        {1, 1234567, nullptr, "12345673"},
      {4, 12, nullptr, "#123"},     {1, 5, "e5", "e53"},
      {1, 9, "a name longer than thirty-one characters", "a name longer than thirty-one c3"},
  };
  TScopedModelHeap heap;
  TComplex complex;
  for (const Case& c : cases) {
    THandle thickEdge(complex.Objects().CreateObject(kThickEdgeKind));
    thickEdge.Object()->creationTag = c.creationTag;
    ObjectSetNumber(thickEdge, c.number);
    if (c.name != nullptr) ObjectSetNameText(thickEdge, nullptr, c.name);
    THandle side(complex.Objects().CreateObject(kEdgeKind));
    TThickEdge::AddSide(thickEdge, side, 2);
    EXPECT_STREQ(ObjectNameText(side.Object()), c.expected) << c.number;
    EXPECT_EQ(side.Number(), 10 * c.number + 3) << c.number;
  }
}

TEST(ThickEdge, CellPassingAnEdgeTwiceHasTwoPassageIndices) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  THandle thickEdge = ThickEdgeOfObject(spine, built.edges[1]);
  std::vector<int> indices;
  for (int k = 0; k < 3; ++k)
    if (TThickEdge::CellAtPassage(thickEdge, k).Object() == built.cells[2].Object())
      indices.push_back(TThickEdge::PassageIndexAt(thickEdge, k));
  EXPECT_EQ(indices, (std::vector<int>{1, 3}));
  EXPECT_EQ(TThickEdge::PassageIndexAt(thickEdge, 3), -1);
}

// The finders' internal errors carry fixed texts: a thick edge asked for an
// edge outside the installed context's managers, a passage that is not at
// its edge, and a passage whose wings record other indices (the cell's word
// turned without its thick edges).
TEST(ThickEdge, InternalErrorsOfTheFindersHaveTheirFixedTexts) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
  ASSERT_EQ(spine.Thicken(1), 1);
  {
    TScopedModelHeap elsewhere;
    EXPECT_FALSE(ThickEdgeOfEdge(built.edges[0]).IsValid());
    EXPECT_EQ(LastStatus(), "Internal error : thickedge 460");
  }
  THandle thickCell = ThickCellOfCell(spine, built.cells[2]);
  ASSERT_TRUE(thickCell.IsValid());
  EXPECT_GE(TThickCell::PassagePosition(thickCell, 0), 0);
  EXPECT_EQ(TThickCell::PassagePosition(thickCell, 4), -1);
  EXPECT_EQ(LastStatus(), "Internal error : thickcell 385");
  ASSERT_EQ(TCell::RotateBoundary(built.cells[2], 1, 0), 1);
  EXPECT_EQ(TThickCell::PassagePosition(thickCell, 0), -1);
  EXPECT_EQ(LastStatus(), "Internal error : thickcell 392");
}

}  // namespace

namespace {

TEST(Thickening, CopyOfAThickenedSpineHasItsOwnThickening) {
  TScopedModelHeap heap;
  TSpine copy;
  {
    TSpine spine;
    BuildComplexFromWords(spine, kTwicePuncturedSphereCells);
    ASSERT_EQ(spine.Thicken(1), 1);
    spine.CopyTo(copy);
  }
  ASSERT_EQ(copy.BoundaryCount(), 2);
  EXPECT_EQ(BoundaryClasses(copy), (std::vector<int>{1, 1}));
  for (int k = 0; k < copy.Objects().Count(); ++k) {
    TObjectHeader* object = copy.Objects().At(k);
    if (ObjectKind(object) == kThickEdgeKind) {
      EXPECT_TRUE(copy.Objects().Contains(TThickEdge::Edge(object)));
      for (int s = 0; s < 3; ++s)
        EXPECT_NE(copy.BoundarySurfaceOf(TThickEdge::Side(object, s)), nullptr);
    }
    if (ObjectKind(object) == kThickCellKind) {
      EXPECT_TRUE(copy.Objects().Contains(TThickCell::Part(object, 1)));
      EXPECT_NE(copy.BoundarySurfaceOf(TThickCell::Part(object, 2)), nullptr);
      EXPECT_NE(copy.BoundarySurfaceOf(TThickCell::Part(object, 3)), nullptr);
    }
  }
  // The copy can lose a cell like the original.
  THandle thick(copy.Objects().First(kThickCellKind));
  EXPECT_EQ(copy.RemoveThickCell(thick), 1);
  EXPECT_EQ(copy.BoundaryCount(), 2);
}

// The index of wing passages against its definition: the k-th wing of an
// edge, the n-th of that edge's wings that is its cell, takes the cell's n-th
// passage along the edge. The number of wings checked.
int CheckWingIndexAgainstDefinition(const TSpine& spine) {
  const TWingPassages wings = IndexWingPassages(spine);
  int checked = 0;
  for (int e = 0; e < spine.Objects().Count(); ++e) {
    const TObjectHeader* edge = spine.Objects().At(e);
    if (ObjectKind(edge) != kEdgeKind) continue;
    std::unordered_map<const TObjectHeader*, int> earlierWings;
    for (int k = 0; k < TEdge::Valency(edge); ++k) {
      const TObjectHeader* cell = TEdge::CellAt(edge, k).Object();
      int n = earlierWings[cell]++;
      int expected = -1;
      for (int j = 0; j < TCell::BoundaryLength(cell) && expected < 0; ++j) {
        if (TCell::EdgeAt(cell, j).Object() == edge && n-- == 0) expected = j;
      }
      EXPECT_EQ(IndexedWingPassage(wings, edge, k), expected) << "edge " << ObjectNumber(edge) << " wing " << k;
      ++checked;
    }
  }
  return checked;
}

// On a spine of more cells than one sorted run of the general index holds
// (its cells are sorted in runs that are then merged).
TEST(Thickening, WingIndexOfManyCellsAgreesWithItsDefinition) {
  TScopedModelHeap heap;
  std::vector<std::vector<int>> words(70000, std::vector<int>{1, 2, -1, -2});
  words.push_back({1, 1, 3, -2});
  words.push_back({3, -3, 2});
  TSpine spine;
  BuildComplexFromWords(spine, words);
  EXPECT_EQ(CheckWingIndexAgainstDefinition(spine), 4 * 70000 + 4 + 3);
}

// Short words and low valencies are indexed passage by passage, long ones
// and high valencies (here in one cell among short ones) the general way:
// cells passing an edge two and three times, in both directions.
TEST(Thickening, WingIndexOfSmallSpinesAgreesWithItsDefinition) {
  std::vector<int> longWord;
  for (int i = 0; i < 40; ++i) longWord.insert(longWord.end(), {1, -2});
  const std::vector<std::vector<std::vector<int>>> cases = {
      {{1, 1, 1}},
      {{1, 1, 2, -1, -2, -2}},
      {{1}, {2}, {1, 2, -1, -2}},
      {{1, 2, -1, -2}, {1, 1, 3, -2}, {3, -3, 2}},
      {{1, 2, -1, -2}, {1, 2, -1, -2}, {1, 2, -1, -2}, {1, 2, -1, -2}, {1, 2, -1, -2}},
      {{1, 2, 3}, longWord, {3, -3, 2, 1}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(testing::Message() << "case " << c);
    TScopedModelHeap heap;
    TSpine spine;
    BuildComplexFromWords(spine, cases[c]);
    int passages = 0;
    for (const std::vector<int>& word : cases[c]) passages += static_cast<int>(word.size());
    EXPECT_EQ(CheckWingIndexAgainstDefinition(spine), passages);
  }
}

}  // namespace

// The build joins the corners of both copies of every cell, so collecting the
// boundary surfaces does not join them again: on random thickenings, joining
// every corner of every surface afterwards changes nothing, and each surface
// holds the edges of its cells' passages and their ends.
TEST(Thickening, BoundaryCopiesComeWithTheirCornersJoined) {
  int surfaces = 0;
  for (unsigned seed = 1; seed <= 16; ++seed) {
    TScopedModelHeap heap;
    TSpine spine;
    if (!LoadRandomThickenedSpine(spine, 2 + static_cast<int>(seed % 5), seed)) continue;
    for (TSpine* part = &spine; part != nullptr; part = part->Next()) {
      for (int i = 0; i < part->BoundaryCount(); ++i) {
        TComplex* surface = part->BoundarySurfaceAt(i);
        const std::string before = ComplexIncidenceText(*surface);
        std::vector<THandle> cells;
        for (int k = 0; k < surface->Objects().Count(); ++k)
          if (ObjectKind(surface->Objects().At(k)) == kCellKind) cells.emplace_back(surface->Objects().At(k));
        for (const THandle& cell : cells) {
          for (int p = 0; p < TCell::BoundaryLength(cell); ++p) {
            THandle edge = TCell::EdgeAt(cell, p);
            EXPECT_TRUE(surface->Objects().Contains(edge)) << seed;
            EXPECT_TRUE(surface->Objects().Contains(TEdge::End(edge, 1))) << seed;
            EXPECT_TRUE(surface->Objects().Contains(TEdge::End(edge, 2))) << seed;
          }
          TCell::JoinCorners(cell, surface->Objects());
        }
        EXPECT_EQ(ComplexIncidenceText(*surface), before) << seed;
        ++surfaces;
      }
    }
  }
  EXPECT_GT(surfaces, 8);
}
