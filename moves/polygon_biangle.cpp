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
#include "moves/polygon_labels.h"
#include "moves/polygon_move_cells.h"
#include "moves/polygon_performers.h"
#include "moves/polygon_scheme.h"
#include "moves/thick_surgery.h"

int BiangleMove(TSpine& spine, int surfaceIndex, int p1, int p2, TString* text) {
  TComplex* surface = spine.BoundarySurfaceAt(surfaceIndex);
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
  const int sideI = PartOfCell(i, j);
  const int sideL = PartOfCell(h, l);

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
  // Where e1 runs through J and L in opposite senses, L is read the other
  // way round.
  THandle c1;
  THandle c2;
  if (SplitFace(spine, h, l, a2, b2, !same, c1, c2) == 0) return 0;
  surface = spine.BoundarySurfaceOf(TThickCell::Part(q1, sideI));
  if (surface == nullptr || spine.BoundarySurfaceOf(TThickCell::Part(c1, sideL)) != surface) return 0;

  // The labels of f come from its neighbours in Q2's copy, read before f
  // takes the cut's side's place there.
  THandle copyQ2 = TThickCell::Part(q2, sideI);
  THandle before = TCell::EdgeAt(copyQ2, TCell::BoundaryLength(copyQ2) - 1);
  THandle after = TCell::EdgeAt(copyQ2, 1);
  const std::vector<TPolygonCut> cuts = {
      {TCell::EdgeAt(TThickCell::Part(q1, 1), 0), TCell::EdgeAt(TThickCell::Part(q1, sideI), 0), copyQ2, 1},
      {TCell::EdgeAt(TThickCell::Part(c1, 1), 0), TCell::EdgeAt(TThickCell::Part(c1, sideL), 0),
       TThickCell::Part(c2, sideL), 2}};
  std::vector<THandle> fg;
  THandle n = GluePolygonScheme(spine, *surface, cuts, fg);
  if (!n.IsValid()) return 0;
  PolygonRebuildHelper(before, fg[0], after);
  int labels[4];
  TEdge::LabelsAreZero(fg[0], labels);
  TEdge::SetLabels(cuts[0].side, labels, 2);
  return FinishPolygonScheme(spine, surface, n);
}
