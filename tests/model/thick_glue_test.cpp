// Gluing the halves of a split edge into the thick cells around it, one wing
// at a time, against the subdivision that splits every wing at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_kinds.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/thick_surgery.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

// Closed census manifolds: one-vertex spines, whose edges are loops passed
// twice by one cell, and a three-vertex one with edges between vertices.
const char* const kGlueSignatures[] = {"bkaagj", "bkaajn", "cMcabbgqs"};

// Every word of the spine and of its boundary surfaces, edges by name,
// against an edge marked "-".
std::string GlueWordsText(TSpine& spine) {
  std::string text;
  auto add = [&text](TComplex& complex) {
    for (int c = 0;; ++c) {
      THandle cell = complex.NthCell(c);
      if (!cell.IsValid()) break;
      text += std::string(cell.DisplayName()) + ":";
      for (int i = 0; i < TCell::BoundaryLength(cell); ++i)
        text += std::string(TCell::DirectionAt(cell, i) == 2 ? " -" : " ") +
                TCell::EdgeAt(cell, i).DisplayName();
      text += "\n";
    }
  };
  add(spine);
  for (int b = 0; b < spine.BoundaryCount(); ++b) add(*spine.BoundarySurfaceAt(b));
  return text;
}

// The thick edge of an edge about to be split, and the thick edges of its
// halves, made with their sides as the subdivision makes them (the sides'
// halves first, then the edge's) but not yet in any cell.
struct TGlueSplit {
  THandle edge;
  THandle oldThick;
  THandle first;   // the half from the edge's end 1
  THandle second;  // the half to its end 2
};

// The halves of an edge through a new middle vertex of the complex, with the
// edge's labels.
void MakeGlueHalves(TComplex& complex, const TObjectHeader* edge, THandle halves[2]) {
  TObjectManager& objects = complex.Objects();
  THandle middle(objects.CreateObject(kVertexKind));
  halves[0] = THandle(objects.CreateObject(kEdgeKind));
  halves[1] = THandle(objects.CreateObject(kEdgeKind));
  TEdge::SetEndVertex(halves[0], TEdge::End(edge, 1), 1);
  TEdge::SetEndVertex(halves[0], middle, 2);
  TEdge::SetEndVertex(halves[1], middle, 1);
  TEdge::SetEndVertex(halves[1], TEdge::End(edge, 2), 2);
  int labels[4];
  if (!TEdge::LabelsAreZero(edge, labels))
    for (THandle* half = halves; half != halves + 2; ++half) TEdge::SetLabels(*half, labels, 1);
}

TGlueSplit PrepareGlueSplit(TSpine& spine, const TObjectHeader* edge) {
  TGlueSplit split;
  split.edge = THandle(const_cast<TObjectHeader*>(edge));
  split.oldThick = ThickEdgeOfObject(spine, edge);
  THandle sideHalves[3][2];
  for (int k = 0; k < 3; ++k) {
    THandle side = TThickEdge::Side(split.oldThick, k);
    MakeGlueHalves(*spine.BoundarySurfaceOf(side), side, sideHalves[k]);
  }
  THandle halves[2];
  MakeGlueHalves(spine, edge, halves);
  THandle* thick[2] = {&split.first, &split.second};
  for (int h = 0; h < 2; ++h) {
    *thick[h] = THandle(spine.Objects().CreateObject(kThickEdgeKind));
    TThickEdge::CopyNameToObject(*thick[h], halves[h]);
    for (int k = 0; k < 3; ++k) TThickEdge::AddSide(*thick[h], sideHalves[k][h], k);
  }
  return split;
}

// Each glued thick cell passes the checks that hold half-way through a
// split (until every wing is glued, some halves lie on no cell yet, and the
// old edge still lies on the others).
void ExpectGluedThickCellSound(const TSpine& spine, const TObjectHeader* thick, int length) {
  for (int part = 1; part <= 3; ++part) {
    THandle cell = TThickCell::Part(thick, part);
    EXPECT_EQ(TCell::BoundaryLength(cell), length) << "part " << part;
    EXPECT_EQ(CheckCellBoundary(cell), 1) << "part " << part;
  }
  EXPECT_EQ(CheckThickCell(spine, TThickCell::Part(thick, 1)), 1) << SpineValidationFailureText();
}

// Glues every wing of the edge and retires the old thick edge once the edge
// has gone.
void GlueEveryWing(TSpine& spine, const TGlueSplit& split) {
  int wings = 0;
  while (TEdge::Valency(split.edge) > 0) {
    SCOPED_TRACE("wing " + std::to_string(wings));
    THandle cell = TEdge::CellAt(split.edge, 0);
    THandle thick = ThickCellOfCell(spine, cell);
    int i = TCell::FindPassage(cell, split.edge, -1, 0);
    int length = TCell::BoundaryLength(cell);
    ASSERT_EQ(TThickCell::Glue(thick, i, split.first, split.second), 1);
    ExpectGluedThickCellSound(spine, thick, length + 1);
    ++wings;
  }
  EXPECT_EQ(wings, 3);
  EXPECT_FALSE(spine.Objects().Contains(split.edge));
  for (int k = 0; k < 3; ++k) {
    THandle side = TThickEdge::Side(split.oldThick, k);
    EXPECT_EQ(TEdge::Valency(side), 0);
    EXPECT_EQ(spine.BoundarySurfaceOf(side), nullptr);
  }
  for (int k = 2; k >= 0; --k) TThickEdge::Detach(split.oldThick, TThickEdge::Side(split.oldThick, k));
  ObjectReleaseByKind(split.oldThick);
  spine.Objects().Unregister(split.oldThick);
}

// Gluing the three wings of an edge, one by one, gives the spine and the
// boundary words that the subdivision of the edge gives, for every edge.
TEST(ThickCellGlue, GluingEveryWingIsSubdividingTheEdge) {
  for (const char* signature : kGlueSignatures) {
    TScopedModelHeap heap;
    TSpine probe;
    ASSERT_TRUE(LoadThickenedSpine(probe, signature));
    const int edges = probe.Objects().CountOfKind(kEdgeKind);
    for (int n = 0; n < edges; ++n) {
      SCOPED_TRACE(std::string(signature) + " edge " + std::to_string(n));
      TSpine spine;
      ASSERT_TRUE(LoadThickenedSpine(spine, signature));
      TSpine subdivided;  // the same spine, made the same way, so its objects are named alike
      ASSERT_TRUE(LoadThickenedSpine(subdivided, signature));
      TSpineChecker checker(spine);

      // The n-th edge in the spine's order, and its first passage.
      THandle edge;
      for (int k = 0, seen = 0; k < spine.Objects().Count() && !edge.IsValid(); ++k)
        if (ObjectKind(spine.Objects().At(k)) == kEdgeKind && seen++ == n)
          edge = THandle(spine.Objects().At(k));
      ASSERT_TRUE(edge.IsValid());
      THandle cell = TEdge::CellAt(edge, 0);
      int i = TCell::FindPassage(cell, edge, -1, 0);
      int ordinal = spine.CellOrdinal(cell);

      GlueEveryWing(spine, PrepareGlueSplit(spine, edge));
      EXPECT_TRUE(checker.Check(spine));

      THandle thick = ThickCellOfCell(subdivided, subdivided.NthCell(ordinal));
      ASSERT_EQ(SubdivideThickEdgeAtPosition(subdivided, thick, i), 1);
      EXPECT_EQ(GlueWordsText(spine), GlueWordsText(subdivided));
      EXPECT_EQ(SpineSignature(spine), SpineSignature(subdivided));
    }
  }
}

// A glue that cannot be done leaves the three parts, and everything else, as
// they were; the split can still be glued afterwards.
TEST(ThickCellGlue, RefusedGlueChangesNothing) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "bkaajn"));
  TSpineChecker checker(spine);
  THandle cell = spine.NthCell(0);
  THandle thick = ThickCellOfCell(spine, cell);
  const int length = TCell::BoundaryLength(cell);
  THandle edge = TCell::EdgeAt(cell, 0);
  int elsewhere = 0;  // a passage of another edge
  while (TCell::EdgeAt(cell, elsewhere).Object() == edge.Object()) ++elsewhere;
  ASSERT_LT(elsewhere, length);
  TGlueSplit split = PrepareGlueSplit(spine, edge);

  // Thick edges like the halves', but with sides 0 and 1 exchanged: part 1
  // could be rebuilt, the copies not.
  THandle twisted[2];
  const THandle* halves[2] = {&split.first, &split.second};
  for (int h = 0; h < 2; ++h) {
    twisted[h] = THandle(spine.Objects().CreateObject(kThickEdgeKind));
    TThickEdge* t = TThickEdge::Of(twisted[h]);
    t->edge.Assign(twisted[h], TThickEdge::Edge(*halves[h]));
    t->side[0].Assign(twisted[h], TThickEdge::Side(*halves[h], 1));
    t->side[1].Assign(twisted[h], TThickEdge::Side(*halves[h], 0));
    t->side[2].Assign(twisted[h], TThickEdge::Side(*halves[h], 2));
  }

  struct Case {
    const char* what;
    TObjectHeader* thickCell;
    int i;
    TObjectHeader* first;
    TObjectHeader* second;
  };
  const Case cases[] = {
      {"position past the end", thick.Object(), length, split.first.Object(), split.second.Object()},
      {"negative position", thick.Object(), -1, split.first.Object(), split.second.Object()},
      {"a cell, not a thick cell", cell.Object(), 0, split.first.Object(), split.second.Object()},
      {"halves in the wrong order", thick.Object(), 0, split.second.Object(), split.first.Object()},
      // Every edge is a loop at the one vertex: only the sides tell the edges apart.
      {"halves of another edge", thick.Object(), elsewhere, split.first.Object(), split.second.Object()},
      {"sides that are not the copies' halves", thick.Object(), 0, twisted[0].Object(),
       twisted[1].Object()},
      {"edges, not thick edges", thick.Object(), 0, TThickEdge::Edge(split.first).Object(),
       TThickEdge::Edge(split.second).Object()},
  };
  const std::string before = GlueWordsText(spine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int s = 0;
    int t = length - 1;
    EXPECT_EQ(TThickCell::Glue(c.thickCell, c.i, c.first, c.second, &s, &t), 0);
    EXPECT_EQ(GlueWordsText(spine), before);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(t, length - 1);
    EXPECT_EQ(TEdge::Valency(edge), 3);
    EXPECT_EQ(TEdge::Valency(TThickEdge::Edge(split.first)), 0);
  }
  for (THandle& h : twisted) {
    ObjectReleaseByKind(h);
    spine.Objects().Unregister(h);
  }

  GlueEveryWing(spine, split);
  EXPECT_TRUE(checker.Check(spine));
}

// The trackers of a thick cell follow their passages through a glue.
TEST(ThickCellGlue, TrackersFollowTheirPassages) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "cMcabbgqs"));
  THandle cell = spine.NthCell(0);
  THandle thick = ThickCellOfCell(spine, cell);
  const int length = TCell::BoundaryLength(cell);
  ASSERT_GE(length, 3);
  THandle edge = TCell::EdgeAt(cell, 1);
  THandle before = TCell::EdgeAt(cell, 0);
  THandle after = TCell::EdgeAt(cell, 2);
  TGlueSplit split = PrepareGlueSplit(spine, edge);
  int s = 0;
  int t = 2;
  ASSERT_EQ(TThickCell::Glue(thick, 1, split.first, split.second, &s, &t), 1);
  ExpectGluedThickCellSound(spine, thick, length + 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(TCell::EdgeAt(cell, s).Object(), before.Object());
  EXPECT_EQ(TCell::EdgeAt(cell, t).Object(), after.Object());
  // The copies grew at the same place: their passages 1 and 2 are the
  // halves of one side, in the order part 1 passes the halves of the edge.
  const bool along = TCell::DirectionAt(cell, 1) == 1;
  const THandle& met = along ? split.first : split.second;  // the half part 1 passes first
  const THandle& next = along ? split.second : split.first;
  EXPECT_EQ(TCell::EdgeAt(cell, 1).Object(), TThickEdge::Edge(met).Object());
  EXPECT_EQ(TCell::EdgeAt(cell, 2).Object(), TThickEdge::Edge(next).Object());
  for (int part = 2; part <= 3; ++part) {
    THandle copy = TThickCell::Part(thick, part);
    int k = TThickEdge::SideIndex(met, TCell::EdgeAt(copy, 1));
    ASSERT_GE(k, 0) << "part " << part;
    EXPECT_EQ(TCell::EdgeAt(copy, 2).Object(), TThickEdge::Side(next, k).Object());
    EXPECT_EQ(TCell::DirectionAt(copy, 1), TCell::DirectionAt(cell, 1));
    EXPECT_EQ(TCell::DirectionAt(copy, 2), TCell::DirectionAt(cell, 2));
  }
}

}  // namespace
