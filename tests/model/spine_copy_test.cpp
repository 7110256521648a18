// A copy of a thickened spine compared with its source object by object: the
// copy makes each object with its lists already sized and fills them in one
// pass, so every list, every reference and every count is checked against
// the source, over the spine and each boundary surface.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/cell.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"
#include "support/model_heap.h"
#include "support/thick_spine_support.h"

namespace {

// Where an object sits: the manager (-1 the spine's, k boundary surface k)
// and its position there; {-2, -1} for null, {-3, -1} for an object of no
// manager of the spine.
struct TCopyPlace {
  int manager = -2;
  int position = -1;
  bool operator==(const TCopyPlace&) const = default;
};

TCopyPlace PlaceInSpine(const TSpine& spine, const TObjectHeader* object) {
  if (object == nullptr) return {};
  int position = spine.Objects().IndexOf(object);
  if (position >= 0) return {-1, position};
  for (int k = 0; k < spine.BoundaryCount(); ++k) {
    position = spine.BoundarySurfaceAt(k)->Objects().IndexOf(object);
    if (position >= 0) return {k, position};
  }
  return {-3, -1};
}

std::vector<TCopyPlace> PlacesOfList(const TSpine& spine, const TObjectList& list) {
  std::vector<TCopyPlace> places;
  for (int i = 0; i < list.Count(); ++i) places.push_back(PlaceInSpine(spine, list.At(i)));
  return places;
}

std::vector<TListSlot> ValuesOfList(const TObjectList& list) {
  std::vector<TListSlot> values;
  for (int i = 0; i < list.Count(); ++i) values.push_back(list.ValueAt(i));
  return values;
}

// Every field and list of one object against its copy, the references read
// as places so that they can be compared across the two spines.
void ExpectCopiedObject(const TSpine& source, const TObjectHeader* a, const TSpine& copy,
                        const TObjectHeader* b, const std::string& where) {
  SCOPED_TRACE(where);
  if (a == nullptr || b == nullptr) {
    EXPECT_EQ(a == nullptr, b == nullptr);
    return;
  }
  ASSERT_NE(a, b);
  EXPECT_EQ(a->kind, b->kind);
  EXPECT_EQ(a->number, b->number);
  EXPECT_EQ(a->secondaryNumber, b->secondaryNumber);
  EXPECT_EQ(a->creationTag, b->creationTag);
  EXPECT_EQ(a->refCount, b->refCount);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(a->marks[m], b->marks[m]);
  EXPECT_STREQ(ObjectDisplayName(a), ObjectDisplayName(b));
  auto place = [&](const TSpine& spine, const TObjectHeader* object) { return PlaceInSpine(spine, object); };
  if (const TVertex* v = TVertex::Of(a)) {
    const TVertex* w = TVertex::Of(b);
    EXPECT_EQ(PlacesOfList(source, v->edgeList), PlacesOfList(copy, w->edgeList));
    EXPECT_EQ(PlacesOfList(source, v->cellList), PlacesOfList(copy, w->cellList));
    EXPECT_EQ(place(source, v->attachedCell.Object()), place(copy, w->attachedCell.Object()));
  }
  if (const TEdge* e = TEdge::Of(a)) {
    const TEdge* f = TEdge::Of(b);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(e->labels[k], f->labels[k]);
    EXPECT_EQ(place(source, e->end1.Object()), place(copy, f->end1.Object()));
    EXPECT_EQ(place(source, e->end2.Object()), place(copy, f->end2.Object()));
    EXPECT_EQ(PlacesOfList(source, e->cellList), PlacesOfList(copy, f->cellList));
  }
  if (const TCell* c = TCell::Of(a)) {
    const TCell* d = TCell::Of(b);
    EXPECT_EQ(c->type, d->type);
    EXPECT_EQ(PlacesOfList(source, c->boundaryEdges), PlacesOfList(copy, d->boundaryEdges));
    EXPECT_EQ(ValuesOfList(c->directions), ValuesOfList(d->directions));
    EXPECT_EQ(d->directions.Mode(), c->directions.Mode());
    EXPECT_EQ(place(source, c->vertex.Object()), place(copy, d->vertex.Object()));
  }
  if (TThickEdge::Of(a) != nullptr) {
    EXPECT_EQ(place(source, TThickEdge::Edge(a).Object()), place(copy, TThickEdge::Edge(b).Object()));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(place(source, TThickEdge::Side(a, k).Object()), place(copy, TThickEdge::Side(b, k).Object()));
      EXPECT_EQ(TThickEdge::PassageIndexAt(a, k), TThickEdge::PassageIndexAt(b, k));
    }
  }
  if (TThickCell::Of(a) != nullptr) {
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(place(source, TThickCell::Part(a, n).Object()), place(copy, TThickCell::Part(b, n).Object()));
  }
}

void ExpectCopiedManager(const TSpine& source, const TObjectManager& from, const TSpine& copy,
                         const TObjectManager& to, const std::string& where) {
  ASSERT_EQ(from.Count(), to.Count()) << where;
  for (int kind = 0; kind < kObjectKindCount; ++kind) {
    EXPECT_EQ(from.CountOfKind(kind), to.CountOfKind(kind)) << where << " kind " << kind;
    EXPECT_EQ(from.HighestNumber(kind), to.HighestNumber(kind)) << where << " kind " << kind;
  }
  for (int i = 0; i < from.Count(); ++i)
    ExpectCopiedObject(source, from.At(i), copy, to.At(i), where + " object " + std::to_string(i));
}

void ExpectCopiedSpine(const TSpine& source, const TSpine& copy) {
  ExpectCopiedManager(source, source.Objects(), copy, copy.Objects(), "spine");
  ASSERT_EQ(source.BoundaryCount(), copy.BoundaryCount());
  for (int k = 0; k < source.BoundaryCount(); ++k)
    ExpectCopiedManager(source, source.BoundarySurfaceAt(k)->Objects(), copy,
                        copy.BoundarySurfaceAt(k)->Objects(), "surface " + std::to_string(k));
}

// Census spines and random ones with boundary surfaces of higher genus: long
// incidence lists (vertices of valency four with six corners, long words)
// and short ones, thick edges and cells that point into the surfaces.
TEST(SpineCopy, ACopyOfAThickenedSpineMatchesItsSourceObjectByObject) {
  TScopedModelHeap heap;
  for (const char* signature : {"bkaajn", "cMcabbgqs", "fLLQcacddeenkamnk", "fLAMcbccdeedigdqj"}) {
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, signature)) << signature;
    TSpine copy;
    spine.CopyTo(copy);
    SCOPED_TRACE(signature);
    ExpectCopiedSpine(spine, copy);
    // Into a target that already holds a spine, and a copy of the copy.
    TSpine again;
    ASSERT_TRUE(LoadThickenedSpine(again, "cMcabbgqs"));
    copy.CopyTo(again);
    ExpectCopiedSpine(copy, again);
  }
  // Random spines of n tetrahedra (seeded); 3 and 9 gives two boundary
  // surfaces, so thick objects there refer to both.
  int severalSurfaces = 0;
  for (auto [n, seed] : std::vector<std::pair<int, unsigned>>{{3, 9}, {3, 1}, {4, 2}, {5, 3}, {6, 4}}) {
    TSpine spine;
    ASSERT_TRUE(LoadRandomThickenedSpine(spine, n, seed)) << n << " " << seed;
    if (spine.BoundaryCount() >= 2) ++severalSurfaces;
    TSpine copy;
    spine.CopyTo(copy);
    SCOPED_TRACE("random " + std::to_string(n) + " seed " + std::to_string(seed));
    ExpectCopiedSpine(spine, copy);
  }
  EXPECT_GT(severalSurfaces, 0);
}

}  // namespace
