// The shortcuts of the thick objects against the plain ways they stand for:
// naming a thick edge's edge and sides at once, finding thick cells through
// one index, and removing a thick cell with the sides its check found.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine_consistency.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

// What a naming leaves on one object: its own name text ("" for none) and number.
struct TNamed {
  std::string name;
  int number;
  bool operator==(const TNamed&) const = default;
};

TNamed NamedOf(const TObjectHeader* object) {
  const char* text = ObjectNameText(object);
  return {text == nullptr ? "" : text, ObjectNumber(object)};
}

// A thick edge, its edge and three sides; a side slot left out is null.
struct TThickEdgeFixture {
  THandle thick;
  THandle edge;
  THandle sides[3];
};

TThickEdgeFixture MakeThickEdgeFixture(TComplex& complex, const char* name, int number, bool withEdge,
                                       const bool (&withSide)[3]) {
  TThickEdgeFixture f;
  f.thick = THandle(complex.Objects().CreateObject(kThickEdgeKind));
  ObjectSetNumber(f.thick, number);
  if (name != nullptr) ObjectSetNameText(f.thick, nullptr, name);
  if (withEdge) {
    // Numbered alike in both twins: only a naming that suppresses names numbers it.
    f.edge = THandle(complex.Objects().CreateObject(kEdgeKind));
    ObjectSetNumber(f.edge, 1000);
  }
  for (int k = 0; k < 3; ++k)
    if (withSide[k]) f.sides[k] = THandle(complex.Objects().CreateObject(kEdgeKind));
  return f;
}

TEST(ThickEdgeNaming, AtOnceAsOneByOne) {
  const std::string longName(60, 'x');
  struct TCase {
    const char* what;
    const char* name;  // null: the thick edge displays as prefix and number
    int number;
    bool withEdge;
    bool withSide[3];
    int suppressed;
  };
  const TCase cases[] = {
      {"unnamed, all three sides", nullptr, 12, true, {true, true, true}, 0},
      {"unnamed, two sides (a chord)", nullptr, 7, true, {true, true, false}, 0},
      {"unnamed, sides only", nullptr, 3, false, {true, true, true}, 0},
      {"unnamed, sides 0 and 2", nullptr, 40, true, {true, false, true}, 0},
      {"named", "E5", 5, true, {true, true, true}, 0},
      {"named longer than a side's name can hold", longName.c_str(), 9, true, {true, true, true}, 0},
      {"without a number", nullptr, -1, true, {true, true, false}, 0},
      {"names suppressed", nullptr, 21, true, {true, true, true}, 1},
      {"names suppressed, named", "E8", 8, true, {false, true, true}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedModelHeap heap;
    TComplex complex;
    TSuppressObjectNamesScope names(c.suppressed);
    TThickEdgeFixture plain = MakeThickEdgeFixture(complex, c.name, c.number, c.withEdge, c.withSide);
    TThickEdgeFixture atOnce = MakeThickEdgeFixture(complex, c.name, c.number, c.withEdge, c.withSide);

    if (plain.edge.IsValid()) TThickEdge::CopyNameToObject(plain.thick, plain.edge);
    for (int k = 0; k < 3; ++k)
      if (plain.sides[k].IsValid()) TThickEdge::AddSide(plain.thick, plain.sides[k], k);
    TObjectHeader* const sides[3] = {atOnce.sides[0].Object(), atOnce.sides[1].Object(), atOnce.sides[2].Object()};
    TThickEdge::NameAndAddSides(atOnce.thick, atOnce.edge.Object(), sides);

    EXPECT_EQ(TThickEdge::Edge(atOnce.thick).Object(), atOnce.edge.Object());
    if (c.withEdge) {
      EXPECT_EQ(NamedOf(atOnce.edge), NamedOf(plain.edge));
    }
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("side " + std::to_string(k));
      EXPECT_EQ(TThickEdge::Side(atOnce.thick, k).Object(), atOnce.sides[k].Object());
      EXPECT_EQ(TThickEdge::Side(plain.thick, k).IsValid(), TThickEdge::Side(atOnce.thick, k).IsValid());
      if (c.withSide[k]) {
        EXPECT_EQ(NamedOf(atOnce.sides[k]), NamedOf(plain.sides[k]));
      }
    }
  }
}

// A side detached from a thick edge leaves the later sides a slot lower,
// each named and numbered as a side added in that slot.
TEST(ThickEdgeNaming, DetachingRenamesTheLaterSidesAsAddingThem) {
  for (const char* name : {static_cast<const char*>(nullptr), "E5"}) {
    for (int detached = 0; detached < 3; ++detached) {
      SCOPED_TRACE(std::string(name == nullptr ? "unnamed" : name) + ", side " + std::to_string(detached));
      TScopedModelHeap heap;
      TComplex complex;
      const bool all[3] = {true, true, true};
      TThickEdgeFixture f = MakeThickEdgeFixture(complex, name, 12, true, all);
      TObjectHeader* const sides[3] = {f.sides[0].Object(), f.sides[1].Object(), f.sides[2].Object()};
      TThickEdge::NameAndAddSides(f.thick, f.edge.Object(), sides);
      TThickEdge::Detach(f.thick, f.sides[detached]);
      EXPECT_FALSE(TThickEdge::Side(f.thick, 2).IsValid());
      for (int k = 0; k < 2; ++k) {
        THandle side = TThickEdge::Side(f.thick, k);
        EXPECT_EQ(side.Object(), f.sides[k < detached ? k : k + 1].Object());
        // The name a side added in slot k gets.
        THandle fresh(complex.Objects().CreateObject(kEdgeKind));
        TThickEdgeFixture twin = MakeThickEdgeFixture(complex, name, 12, false, all);
        TThickEdge::AddSide(twin.thick, fresh, k);
        EXPECT_EQ(NamedOf(side), NamedOf(fresh)) << "slot " << k;
      }
    }
  }
}

// Thickened spines of random closed triangulations: surfaces of any genus
// and cells that pass edges more than once.
constexpr int kLookupTetrahedra = 6;
constexpr unsigned kLookupSeeds = 30;

// Every object of the spine and of its boundary surfaces.
std::vector<TObjectHeader*> EveryObject(const TSpine& spine) {
  std::vector<TObjectHeader*> objects;
  auto add = [&objects](const TComplex& complex) {
    for (int i = 0; i < complex.Objects().Count(); ++i) objects.push_back(complex.Objects().At(i));
  };
  add(spine);
  for (int b = 0; b < spine.BoundaryCount(); ++b) add(*spine.BoundarySurfaceAt(b));
  return objects;
}

TEST(ThickCellFinder, FindsWhatTheLookUpFinds) {
  for (unsigned seed = 1; seed <= kLookupSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadRandomThickenedSpine(spine, kLookupTetrahedra, seed));
    // A second thick cell claiming a cell that one before it holds: the
    // look-up finds the first.
    THandle firstCell = spine.NthCell(0);
    THandle claim(spine.Objects().CreateObject(kThickCellKind));
    TThickCell::Of(claim)->cell.Assign(claim, firstCell);

    // The finder indexes from its second look-up on; a second finder made
    // while the first holds the thread's table looks up as the plain way does.
    TThickCellFinder finder(spine);
    std::optional<TThickCellFinder> inner;
    int found = 0;
    for (TObjectHeader* object : EveryObject(spine)) {
      const THandle expected = ThickCellOfCell(spine, object);
      EXPECT_EQ(finder.Of(object).Object(), expected.Object()) << ObjectDisplayName(object);
      if (!inner) inner.emplace(spine);
      EXPECT_EQ(inner->Of(object).Object(), expected.Object()) << ObjectDisplayName(object);
      found += expected.IsValid() ? 1 : 0;
    }
    EXPECT_NE(ThickCellOfCell(spine, firstCell).Object(), claim.Object());
    EXPECT_GT(found, 0);
    EXPECT_FALSE(finder.Of(nullptr).IsValid());
    TThickCell::Of(claim)->cell.Release();
    ObjectReleaseByKind(claim);
    spine.Objects().Unregister(claim);
  }
}

// The look-up reads the holder off the object's link while one slot holds
// it, and walks otherwise: through a second holder coming and going (after
// it, and made first in list order), a holder unregistered from the
// manager, and a holder that lets go, it names what a walk over the
// manager's thick cells in list order names.
TEST(ThickLink, LookUpNamesTheFirstHolderInListOrder) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadRandomThickenedSpine(spine, kLookupTetrahedra, 7));
  TObjectManager& objects = spine.Objects();
  const THandle cell = spine.NthCell(0);
  const THandle original = ThickCellOfCell(spine, cell);
  ASSERT_TRUE(original.IsValid());
  const auto walk = [&] {
    return FirstObjectOfKindWhere(objects, kThickCellKind, [&](const TObjectHeader* t) {
      return static_cast<const TThickCell*>(t)->Holds(cell.Object());
    });
  };
  const auto expectWalk = [&](const char* when) {
    EXPECT_EQ(ThickCellOfCell(spine, cell).Object(), walk()) << when;
  };

  THandle later(objects.CreateObject(kThickCellKind));
  TThickCell::Of(later)->cell.Assign(later, cell);
  expectWalk("a second holder after the first");
  EXPECT_EQ(ThickCellOfCell(spine, cell).Object(), original.Object());
  // The original lets go: the later one is the only holder.
  TThickCell::Of(original)->cell.Release();
  expectWalk("the first let go");
  EXPECT_EQ(ThickCellOfCell(spine, cell).Object(), later.Object());
  // The only holder leaves the manager: no thick cell of this spine holds it.
  objects.Unregister(later);
  expectWalk("the holder unregistered");
  EXPECT_FALSE(ThickCellOfCell(spine, cell).IsValid());
  objects.Register(later);
  expectWalk("the holder registered again");
  // The original takes the cell back, and is earlier in list order.
  TThickCell::Of(original)->cell.Assign(original, cell);
  expectWalk("the first took it back");
  EXPECT_EQ(ThickCellOfCell(spine, cell).Object(), original.Object());
  TThickCell::Of(later)->cell.Release();
  expectWalk("the second let go");
  ObjectReleaseByKind(later);
  objects.Unregister(later);
  EXPECT_EQ(ThickCellOfCell(spine, cell).Object(), original.Object());
}

// What the removal of a thick cell must do at an edge that its cell passes
// once: the neighbour's copy that ran along the "+" copy's side h runs along
// the "-" copy's side g instead, and h has left the thick edge.
struct TGluedEdge {
  THandle thickEdge;
  THandle h;
  THandle g;
  THandle neighbour;
};

std::vector<TGluedEdge> EdgesToGlue(const TSpine& spine, const TObjectHeader* thick) {
  std::vector<TGluedEdge> glued;
  THandle cell = TThickCell::Part(thick, 1);
  THandle plus = TThickCell::Part(thick, 2);
  THandle minus = TThickCell::Part(thick, 3);
  for (int i = 0; i < TCell::BoundaryLength(cell); ++i) {
    THandle edge = TCell::EdgeAt(cell, i);
    const int passages = EdgePassageCount(cell, edge);
    if (passages != 1 || TEdge::Valency(edge) == passages) continue;
    TGluedEdge e;
    e.thickEdge = ThickEdgeOfObject(spine, edge);
    e.h = TThickEdge::SideOfCell(e.thickEdge, plus);
    e.g = TThickEdge::SideOfCell(e.thickEdge, minus);
    for (int w = 0; w < TEdge::Valency(e.h); ++w)
      if (TEdge::CellAt(e.h, w).Object() != plus.Object()) e.neighbour = TEdge::CellAt(e.h, w);
    glued.push_back(e);
  }
  return glued;
}

// Every thick cell of every spine, each removed from a fresh copy of the
// spine, glues along the sides that were the copies' before the removal
// began, whatever it did at the cell's other edges first.
TEST(ThickCellRemoval, GluesAlongTheSidesOfTheCopiesBeforehand) {
  int removals = 0;
  int drills = 0;
  int gluedEdges = 0;
  for (unsigned seed = 1; seed <= kLookupSeeds; ++seed) {
    TScopedModelHeap heap;
    TSpine probe;
    ASSERT_TRUE(LoadRandomThickenedSpine(probe, kLookupTetrahedra, seed));
    const int thickCells = probe.Objects().CountOfKind(kThickCellKind);
    for (int n = 0; n < thickCells; ++n) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " thick cell " + std::to_string(n));
      TSpine spine;
      probe.CopyTo(spine);
      THandle thick(spine.Objects().First(kThickCellKind));
      for (int k = 0; k < n; ++k) thick = THandle(spine.Objects().Next(thick));
      ASSERT_TRUE(thick.IsValid());
      TSpineChecker checker(spine);
      const std::vector<TGluedEdge> glued = EdgesToGlue(spine, thick);
      // A cell that passes each of its edges once is a disc the removal
      // drills through: what is left is the neighbourhood of a polyhedron
      // again, and the whole check holds. A cell that passes an edge more
      // than once may leave a polyhedron whose boundary the surfaces no
      // longer count; its removal is only a sound structure.
      const bool drilled = static_cast<int>(glued.size()) == TCell::BoundaryLength(TThickCell::Part(thick, 1));
      if (spine.RemoveThickCell(thick) == 0) continue;
      ++removals;
      drills += drilled ? 1 : 0;
      if (drilled) {
        EXPECT_TRUE(checker.Check(spine, false));
      } else {
        EXPECT_EQ(ValidateSpine(spine), 1) << SpineValidationFailureText();
        EXPECT_TRUE(spine.IsThickened());
      }
      for (const TGluedEdge& e : glued) {
        ++gluedEdges;
        EXPECT_EQ(TThickEdge::SideIndex(e.thickEdge, e.h), -1);
        EXPECT_GE(TThickEdge::SideIndex(e.thickEdge, e.g), 0);
        EXPECT_GE(EdgePassageCount(e.neighbour, e.g), 1);
        EXPECT_EQ(TEdge::Valency(e.h), 0);
      }
    }
  }
  // The sweep did glue, in drillings and beside edges passed more than once.
  EXPECT_GT(removals, 20);
  EXPECT_GT(drills, 0);
  EXPECT_GT(gluedEdges, removals);
}

}  // namespace
