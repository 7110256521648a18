// The biangle move. See polygon_performers.h.
//
// The sides e1 and e2 of the biangle run between the same two cells J and L
// of the boundary surface S, copies of the spine cells I and H. The curve
// through the midpoints of e1 and e2 crosses J and L; cut along it, each of
// I and H falls into two pieces (Q1, Q2 and C1, C2), and the new spine cell
// N runs along the two new spine edges, once along each. On the surface the
// cut's sides of Q1 and C1 bound N's copy part 3, and two new edges f and g
// take their place in the copies of Q2 and C2 and bound part 2: the surface
// is cut along the curve. The curve bounds a disc, so a piece of the surface
// is a sphere; the ball it bounds is given back by piercing a cell next to it
// delicately (PierceLongestAdjacentCell).
#include <algorithm>
#include <vector>

#include "foundation/heap_string.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/bipass.h"
#include "moves/polygon_labels.h"
#include "moves/polygon_move_cells.h"
#include "moves/polygon_performers.h"
#include "moves/surface_rebuild.h"
#include "moves/thick_surgery.h"

namespace {

// The other copy of a boundary cell in its thick cell (3 for part 2).
int OppositePart(const TObjectHeader* thick, const TObjectHeader* cell) {
  return TThickCell::Part(thick, 2).Object() == cell ? 3 : 2;
}

int SamePart(const TObjectHeader* thick, const TObjectHeader* cell) { return 5 - OppositePart(thick, cell); }

void AddEnds(const THandle& edge, std::vector<TObjectHeader*>& corners) {
  for (int n = 1; n <= 2; ++n) {
    TObjectHeader* v = TEdge::End(edge, n).Object();
    if (v != nullptr && std::find(corners.begin(), corners.end(), v) == corners.end()) corners.push_back(v);
  }
}

}  // namespace

int BiangleMove(TSpine& spine, int surfaceIndex, int p1, int p2, TString* text) {
  TComplex* surface = spine.BoundaryAt(surfaceIndex);
  if (surface == nullptr) return 0;
  THandle e1(surface->Objects().NthOfKind(kEdgeKind, p1));
  THandle e2(surface->Objects().NthOfKind(kEdgeKind, p2));
  if (!e1.IsValid() || !e2.IsValid()) return 0;
  THandle j = TEdge::CellAt(e1, 0);
  THandle l = TEdge::CellAt(e1, 1);
  // Two sides between the same two different cells, as the finder gives.
  if (e1.Object() == e2.Object() || j.Object() == l.Object() || !j.IsValid() || !l.IsValid()) return 0;
  const TObjectHeader* d1 = TEdge::CellAt(e2, 0).Object();
  const TObjectHeader* d2 = TEdge::CellAt(e2, 1).Object();
  if (!((d1 == j.Object() && d2 == l.Object()) || (d1 == l.Object() && d2 == j.Object()))) return 0;
  const bool same = CellAlgebraicPassages(j, e1) == CellAlgebraicPassages(l, e1);
  THandle i = ThickCellOfCell(spine, j);
  THandle h = ThickCellOfCell(spine, l);
  if (!i.IsValid() || !h.IsValid() || i.Object() == h.Object()) return 0;
  const int positions[4] = {p1, p2, -1, -1};
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 1, surfaceIndex, positions);
  // The cut's sides on S are doubled: the copies of I and H that lie on S.
  const int sideI = SamePart(i, j);
  const int sideL = SamePart(h, l);

  int a = TCell::FindPassage(j, e1, -1, 0);
  int b = TCell::FindPassage(j, e2, -1, 0);
  if (a < 0 || b < 0) return 0;
  if (SubdivideThickEdgeAtPosition(spine, i, a, &a, &b) == 0) return 0;
  if (SubdivideThickEdgeAtPosition(spine, i, b, &a, &b) == 0) return 0;
  THandle e = TCell::EdgeAt(j, a);
  THandle d = TCell::EdgeAt(j, b + 1);
  TObjectHeader* raw[4] = {};
  if (SplitThickCell(spine, i, a, b + 1, &raw[0], &raw[1]) == 0) return 0;
  THandle q1(raw[0]);
  THandle q2(raw[1]);

  const int a2 = TCell::FindPassage(l, e, -1, 0);
  const int b2 = TCell::FindPassage(l, d, -1, 0);
  if (a2 < 0 || b2 < 0) return 0;
  THandle c1;
  THandle c2;
  if (same) {
    if (SplitThickCell(spine, h, a2, b2, &raw[2], &raw[3]) == 0) return 0;
    c1 = THandle(raw[2]);
    c2 = THandle(raw[3]);
  } else {
    if (SplitThickCell(spine, h, TCell::NeighbourIndex(l, a2, 1), TCell::NeighbourIndex(l, b2, 0), &raw[2], &raw[3]) ==
        0)
      return 0;
    c1 = THandle(raw[3]);
    c2 = THandle(raw[2]);
  }
  surface = spine.BoundarySurfaceOf(TThickCell::Part(q1, sideI));
  if (surface == nullptr || spine.BoundarySurfaceOf(TThickCell::Part(c1, sideL)) != surface) return 0;

  THandle cutI = TCell::EdgeAt(TThickCell::Part(q1, 1), 0);
  THandle cutH = TCell::EdgeAt(TThickCell::Part(c1, 1), 0);
  THandle sI = TCell::EdgeAt(TThickCell::Part(q1, sideI), 0);
  THandle sH = TCell::EdgeAt(TThickCell::Part(c1, sideL), 0);
  THandle copyQ2 = TThickCell::Part(q2, sideI);
  THandle copyC2 = TThickCell::Part(c2, sideL);
  if (TCell::EdgeAt(copyQ2, 0).Object() != sI.Object() || TCell::EdgeAt(copyC2, 0).Object() != sH.Object()) return 0;
  THandle thickI = ThickEdgeOfObject(spine, cutI);
  THandle thickH = ThickEdgeOfObject(spine, cutH);
  if (!thickI.IsValid() || !thickH.IsValid()) return 0;

  TObjectManager& objects = surface->Objects();
  THandle n(spine.Objects().CreateObject(kThickCellKind));
  THandle cell(spine.Objects().CreateObject(kCellKind));
  THandle outer(objects.CreateObject(kCellKind));  // part 2, on f and g
  THandle inner(objects.CreateObject(kCellKind));  // part 3, on the cut's sides
  THandle f(objects.CreateObject(kEdgeKind));
  THandle g(objects.CreateObject(kEdgeKind));
  TCell::AppendPassage(cell, cutI, 1);
  TCell::AppendPassage(cell, cutH, 2);
  TCell::AppendPassage(inner, sI, 1);
  TCell::AppendPassage(inner, sH, 2);
  TCell::AppendPassage(outer, f, 1);
  TCell::AppendPassage(outer, g, 2);
  spine.AddCellWithBoundary(cell);
  TCell::JoinCorners(outer, objects);
  TThickCell* t = TThickCell::Of(n);
  t->cell = cell;
  t->plusCopy = outer;
  t->minusCopy = inner;

  // The labels of f come from its neighbours in Q2's copy, read before f
  // takes sI's place there.
  THandle before = TCell::EdgeAt(copyQ2, TCell::BoundaryLength(copyQ2) - 1);
  THandle after = TCell::EdgeAt(copyQ2, 1);
  std::vector<TObjectHeader*> corners;
  AddEnds(sI, corners);
  AddEnds(sH, corners);
  if (TCell::ReplacePassage(copyQ2, 0, f, TCell::DirectionAt(copyQ2, 0)) == 0) return 0;
  if (TCell::ReplacePassage(copyC2, 0, g, TCell::DirectionAt(copyC2, 0)) == 0) return 0;
  TThickEdge::AddSide(thickI, f, 2);
  TThickEdge::AddSide(thickH, g, 2);
  RebuildSurfaceVertices(*surface, corners);
  inner.Release();
  outer.Release();
  PolygonRebuildHelper(before, f, after);
  int labels[4];
  TEdge::LabelsAreZero(f, labels);
  TEdge::SetLabels(sI, labels, 2);

  spine.SplitBoundarySurface(surface);
  TComplex* sphere = nullptr;
  for (int part : {3, 2}) {
    TComplex* s = spine.BoundarySurfaceOf(TThickCell::Part(n, part));
    if (s != nullptr && spine.BoundarySurfaceClass(s) == 1) {
      s->ResetEdgeLabels(-1);
      sphere = s;
    }
  }
  // Without a sphere bank the curve bounds no disc here: not this move.
  if (sphere == nullptr) return 0;
  PierceLongestAdjacentCell(spine, sphere, n);
  return 1;
}
