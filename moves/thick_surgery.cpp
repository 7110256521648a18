// Surgery on thickened spines. See thick_surgery.h.
#include "moves/thick_surgery.h"

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/cell_surgery.h"

namespace {

bool Below(const int* position, int length) { return position == nullptr || (*position >= 0 && *position < length); }

// The complex of each part: the spine for part 1, its boundary surface else.
TComplex* ComplexOfPart(TSpine& spine, TObjectHeader* thickCell, int part) {
  THandle cell = TThickCell::Part(thickCell, part);
  if (part == 1) return spine.Objects().Contains(cell) ? &spine : nullptr;
  return spine.BoundarySurfaceOf(cell);
}

bool HoldsThickCell(TSpine& spine, TObjectHeader* thickCell) {
  return spine.IsThickened() && TThickCell::Of(thickCell) != nullptr && spine.Objects().Contains(thickCell);
}

// The two halves that replaced a passage at position j in direction d: the
// one from the old edge's end 1 first. Read in place: the word holds them.
void HalvesAt(const TObjectHeader* cell, int j, int direction, TObjectHeader*& first, TObjectHeader*& second) {
  const TCell* word = TCell::Of(cell);
  TObjectHeader* a = word->boundaryEdges.At(j);
  TObjectHeader* b = word->boundaryEdges.At(j + 1);
  first = direction == 1 ? a : b;
  second = direction == 1 ? b : a;
}

void SetParts(TObjectHeader* thickCell, TObjectHeader* cell, TObjectHeader* plus, TObjectHeader* minus) {
  TThickCell* t = TThickCell::Of(thickCell);
  t->cell.Assign(thickCell, cell);
  t->plusCopy.Assign(thickCell, plus);
  t->minusCopy.Assign(thickCell, minus);
}

}  // namespace

namespace {

// The test of CanSubdivideThickEdgeAtPosition; the thick edge to subdivide
// when it passes, else null.
THandle ThickEdgeToSubdivide(TSpine& spine, TObjectHeader* thickCell, int i, const int* p, const int* q) {
  if (!HoldsThickCell(spine, thickCell)) return THandle();
  for (int part = 1; part <= 3; ++part) {
    TObjectHeader* cell = TThickCell::Part(thickCell, part).Object();
    TComplex* complex = ComplexOfPart(spine, thickCell, part);
    if (complex == nullptr || TCell::Type(cell) != 1) return THandle();
    int length = TCell::BoundaryLength(cell);
    if (i < 0 || i >= length || !Below(p, length) || !Below(q, length)) return THandle();
  }
  return ThickEdgeOfObject(spine, TCell::EdgeAt(TThickCell::Part(thickCell, 1), i));
}

}  // namespace

int CanSubdivideThickEdgeAtPosition(TSpine& spine, TObjectHeader* thickCell, int i, const int* p, const int* q) {
  return ThickEdgeToSubdivide(spine, thickCell, i, p, q).IsValid() ? 1 : 0;
}

namespace {

// Subdivides the thick edge of the edge at passage i of the cell (a cell of
// the spine along it): every side in its surface, then the spine edge with
// the trackers p, q (RemoveCellEdge). The halves
// make two new thick edges, the one at the old edge's end 1 first; the old
// thick edge (the edge's, found by the caller) is released.
void SubdivideThickEdgeThrough(TSpine& spine, const THandle& cell, int i, int* p, int* q, const THandle& oldThick,
                               TObjectHeader** firstOut, TObjectHeader** secondOut) {
  THandle edge = TCell::EdgeAt(cell, i);
  const TThickEdge* old = TThickEdge::Of(oldThick);
  // Every side is subdivided in its surface, in all the copies along it.
  // The words of the cells hold the halves.
  TObjectHeader* sideHalves[3][2] = {};
  for (int k = 0; k < 3; ++k) {
    TObjectHeader* side = old->side[k].Object();
    TComplex* surface = spine.BoundarySurfaceOf(side);
    if (surface == nullptr) continue;
    THandle along = TEdge::CellAt(side, 0);
    int j = TCell::FindPassage(along, side, -1, 0);
    int d = TCell::DirectionAt(along, j);
    RemoveCellEdge(*surface, along, j);
    HalvesAt(along, j, d, sideHalves[k][0], sideHalves[k][1]);
  }
  // The halves are read at the first passage of the edge, which no earlier
  // replacement shifts.
  int first = TCell::FindPassage(cell, edge, -1, 0);
  int firstDirection = TCell::DirectionAt(cell, first);
  RemoveCellEdge(spine, cell, i, p, q);
  TObjectHeader* halves[2];
  HalvesAt(cell, first, firstDirection, halves[0], halves[1]);
  THandle thick[2];
  for (int h = 0; h < 2; ++h) {
    thick[h] = THandle(spine.Objects().CreateObject(kThickEdgeKind));
    TObjectHeader* const sides[3] = {sideHalves[0][h], sideHalves[1][h], sideHalves[2][h]};
    TThickEdge::NameAndAddSides(thick[h], halves[h], sides);
  }
  for (int k = 2; k >= 0; --k) {
    THandle side = TThickEdge::Side(oldThick, k);
    if (side.IsValid()) TThickEdge::Detach(oldThick, side);
  }
  ObjectReleaseByKind(oldThick);
  spine.Objects().Unregister(oldThick);
  if (firstOut != nullptr) *firstOut = thick[0].Object();
  if (secondOut != nullptr) *secondOut = thick[1].Object();
}

}  // namespace

int SubdivideThickEdge(TSpine& spine, TObjectHeader* thickEdge, TObjectHeader** first, TObjectHeader** second) {
  if (!spine.IsThickened() || TThickEdge::Of(thickEdge) == nullptr || !spine.Objects().Contains(thickEdge)) return 0;
  THandle keep(thickEdge);
  THandle edge = TThickEdge::Edge(thickEdge);
  if (!edge.IsValid()) return 0;
  THandle cell = TEdge::CellAt(edge, 0);
  if (!cell.IsValid()) return 0;
  const int i = TCell::FindPassage(cell, edge, -1, 0);
  if (i < 0 || CanSubdivideEdgeAtPosition(spine, cell, i) == 0) return 0;
  SubdivideThickEdgeThrough(spine, cell, i, nullptr, nullptr, ThickEdgeOfObject(spine, edge), first, second);
  return 1;
}

namespace {

// SubdivideThickEdgeAtPosition without trackers on a thick cell that has
// passed CanSplitThickCell since the last change other than a subdivision
// of one of its edges: such a change keeps the thick cell, its parts and
// their complexes, so of the test only the length of the words is read again.
// With the thick edge of the edge at i when the caller has found it.
int SubdivideTestedThickEdgeAt(TSpine& spine, TObjectHeader* thickCell, int i, TObjectHeader* found = nullptr) {
  for (int part = 1; part <= 3; ++part)
    if (i < 0 || i >= TCell::BoundaryLength(TThickCell::Part(thickCell, part).Object())) return 0;
  THandle cell = TThickCell::Part(thickCell, 1);
  THandle oldThick = found != nullptr ? THandle(found) : ThickEdgeOfObject(spine, TCell::EdgeAt(cell, i));
  if (!oldThick.IsValid()) return 0;
  THandle keep(thickCell);
  SubdivideThickEdgeThrough(spine, cell, i, nullptr, nullptr, oldThick, nullptr, nullptr);
  return 1;
}

}  // namespace

int SubdivideThickEdgeAtPosition(TSpine& spine, TObjectHeader* thickCell, int i, int* p, int* q) {
  THandle oldThick = ThickEdgeToSubdivide(spine, thickCell, i, p, q);
  if (!oldThick.IsValid()) return 0;
  THandle keep(thickCell);
  SubdivideThickEdgeThrough(spine, TThickCell::Part(thickCell, 1), i, p, q, oldThick, nullptr, nullptr);
  return 1;
}

namespace {

// The complexes that hold the three parts (the spine, then the surfaces of
// the two copies), when the thick cell can be split between a and b
// (CanSplitThickCell); false else.
bool FindSplitComplexes(TSpine& spine, TObjectHeader* thickCell, int a, int b, TComplex* complexes[3]) {
  if (!HoldsThickCell(spine, thickCell)) return false;
  for (int part = 1; part <= 3; ++part) {
    TObjectHeader* cell = TThickCell::Part(thickCell, part).Object();
    complexes[part - 1] = ComplexOfPart(spine, thickCell, part);
    if (complexes[part - 1] == nullptr || TCell::Type(cell) != 1) return false;
    int length = TCell::BoundaryLength(cell);
    if (a < 0 || a >= length || b < 0 || b >= length) return false;
  }
  return true;
}

// SplitThickCell once its test has passed, with the complexes it found.
int SplitThickCellIn(TSpine& spine, TObjectHeader* thickCell, int a, int b, TComplex* const complexes[3],
                     TObjectHeader** first, TObjectHeader** second) {
  THandle keep(thickCell);
  TObjectHeader* halves[3][2] = {};
  for (int part = 1; part <= 3; ++part) {
    SplitCellByEdge(*complexes[part - 1], TThickCell::Part(thickCell, part), a, b, &halves[part - 1][0],
                    &halves[part - 1][1]);
  }
  THandle one(spine.Objects().CreateObject(kThickCellKind));
  THandle two(spine.Objects().CreateObject(kThickCellKind));
  SetParts(one, halves[0][0], halves[1][0], halves[2][0]);
  SetParts(two, halves[0][1], halves[1][1], halves[2][1]);
  THandle chord(spine.Objects().CreateObject(kThickEdgeKind));
  TObjectHeader* const sides[3] = {TCell::EdgeAt(halves[1][0], 0), TCell::EdgeAt(halves[2][0], 0), nullptr};
  TThickEdge::NameAndAddSides(chord, TCell::EdgeAt(halves[0][0], 0), sides);
  ObjectReleaseByKind(thickCell);
  spine.Objects().Unregister(thickCell);
  if (first != nullptr) *first = one.Object();
  if (second != nullptr) *second = two.Object();
  return 1;
}

}  // namespace

int CanSplitThickCell(TSpine& spine, TObjectHeader* thickCell, int a, int b) {
  TComplex* complexes[3];
  return FindSplitComplexes(spine, thickCell, a, b, complexes) ? 1 : 0;
}

int SplitThickCell(TSpine& spine, TObjectHeader* thickCell, int a, int b, TObjectHeader** first,
                   TObjectHeader** second) {
  TComplex* complexes[3];
  if (!FindSplitComplexes(spine, thickCell, a, b, complexes)) return 0;
  return SplitThickCellIn(spine, thickCell, a, b, complexes, first, second);
}

namespace {

// ThickEdgeOfObject of two different objects in one walk over the spine's
// objects: the first thick edge that holds each, or null.
void ThickEdgesOfPair(const TSpine& spine, const TObjectHeader* a, const TObjectHeader* b, TObjectHeader*& ofA,
                      TObjectHeader*& ofB) {
  ofA = nullptr;
  ofB = nullptr;
  if (a == nullptr || b == nullptr) return;
  FirstObjectOfKindWhere(spine.Objects(), kThickEdgeKind, [&](TObjectHeader* candidate) {
    const auto* t = static_cast<const TThickEdge*>(candidate);
    if (ofA == nullptr && t->Holds(a)) ofA = candidate;
    if (ofB == nullptr && t->Holds(b)) ofB = candidate;
    return ofA != nullptr && ofB != nullptr;
  });
}

// The number of passages of the edge at positions below x (below the
// length), read in place.
int CountBefore(const TObjectHeader* cell, const TObjectHeader* edge, int x) {
  const TObjectList& edges = TCell::Of(cell)->boundaryEdges;
  int n = 0;
  for (int k = 0; k < x; ++k) n += edges.At(k) == edge ? 1 : 0;
  return n;
}

}  // namespace

int CutOffThickStretch(TSpine& spine, TObjectHeader* thickCell, int p, int q, TObjectHeader** rest,
                       TObjectHeader** piece) {
  TComplex* complexes[3];
  if (p == q || !FindSplitComplexes(spine, thickCell, p, q, complexes)) return 0;
  THandle keep(thickCell);
  THandle cell = TThickCell::Part(thickCell, 1);
  THandle first = TCell::EdgeAt(cell, p);
  THandle second = TCell::EdgeAt(cell, q);
  bool sameEdge = first.Object() == second.Object();
  // Subdividing an edge replaces each of its passages by two, the first
  // ending at the midpoint; the positions are followed through that.
  int a = p + CountBefore(cell, first, p);
  int b = q + CountBefore(cell, first, q) + (sameEdge ? 1 : 0);
  // Both thick edges in one walk: subdividing the first edge takes only its
  // own thick edge away, and the thick edges it adds hold only its halves and
  // theirs, so the second edge keeps the thick edge found now.
  TObjectHeader* firstThick = nullptr;
  TObjectHeader* secondThick = nullptr;
  if (!sameEdge) ThickEdgesOfPair(spine, first, second, firstThick, secondThick);
  if (SubdivideTestedThickEdgeAt(spine, thickCell, p, firstThick) == 0) return 0;
  if (!sameEdge) {
    int a2 = a + CountBefore(cell, second, a);
    int b2 = b + CountBefore(cell, second, b) + 1;
    if (SubdivideTestedThickEdgeAt(spine, thickCell, b, secondThick) == 0) return 0;
    a = a2;
    b = b2;
  }
  // The subdivisions rewrite the parts' words in place: each part stays in
  // the complex found above, and only the positions need a look.
  for (int part = 1; part <= 3; ++part) {
    const int length = TCell::BoundaryLength(TThickCell::Part(thickCell, part));
    if (a < 0 || a >= length || b < 0 || b >= length) return 0;
  }
  return SplitThickCellIn(spine, thickCell, a, b, complexes, rest, piece);
}

int CanCutThickCell(TSpine& spine, TObjectHeader* thickCell, int a, int b) {
  return a != b && CanSplitThickCell(spine, thickCell, a, b) != 0 ? 1 : 0;
}

int CutThickCell(TSpine& spine, TObjectHeader* thickCell, int a, int b, TObjectHeader** remainder,
                 TObjectHeader** strip, TObjectHeader** otherSide) {
  // CutOffThickStretch makes the test of CanCutThickCell before it changes anything.
  TObjectHeader* side = nullptr;
  TObjectHeader* other = nullptr;
  if (CutOffThickStretch(spine, thickCell, a, b, &side, &other) == 0) return 0;
  // The side keeps the chord at position 0, between the half of the edge at
  // b (position 1) and the half of the edge at a (its last position); a
  // second chord between their midpoints cuts the strip along the first.
  int last = TCell::BoundaryLength(TThickCell::Part(side, 1)) - 1;
  TObjectHeader* band = nullptr;
  TObjectHeader* rest = nullptr;
  if (CutOffThickStretch(spine, side, 1, last, &band, &rest) == 0) return 0;
  if (remainder != nullptr) *remainder = rest;
  if (strip != nullptr) *strip = band;
  if (otherSide != nullptr) *otherSide = other;
  return 1;
}
