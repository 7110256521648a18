// The triangle move on three cells. See polygon_performers.h.
//
// The curve through the midpoints of the sides e1, e2, e3 crosses the three
// cells A (between e1 and e2), C (between e2 and e3) and B (between e3 and
// e1). Each of their thick cells is cut along the curve's stretch in it:
// A's first, after both of its sides are subdivided; then C's, after e3 is;
// then B's, whose sides are halved already. The new spine cell runs along
// the three cuts; on the surface the cuts' sides of the first pieces are
// doubled by new edges (polygon_scheme.h).
#include <utility>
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
#include "moves/polygon_labels.h"
#include "moves/polygon_move_cells.h"
#include "moves/polygon_performers.h"
#include "moves/polygon_scheme.h"
#include "moves/thick_surgery.h"

namespace {

bool HasCell(const TObjectHeader* edge, const TObjectHeader* cell) {
  return TEdge::CellAt(edge, 0).Object() == cell || TEdge::CellAt(edge, 1).Object() == cell;
}

// Splits the thick cell into (first, second) between p and q; 0 when refused.
int Split(TSpine& spine, const THandle& thick, int p, int q, THandle& first, THandle& second) {
  TObjectHeader* raw[2] = {};
  if (SplitThickCell(spine, thick, p, q, &raw[0], &raw[1]) == 0) return 0;
  first = THandle(raw[0]);
  second = THandle(raw[1]);
  return 1;
}

}  // namespace

int TriangleMove3Cells(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text) {
  TComplex* surface = spine.BoundaryAt(surfaceIndex);
  if (surface == nullptr) return 0;
  THandle e1(surface->Objects().NthOfKind(kEdgeKind, p1));
  THandle e2(surface->Objects().NthOfKind(kEdgeKind, p2));
  THandle e3(surface->Objects().NthOfKind(kEdgeKind, p3));
  if (!e1.IsValid() || !e2.IsValid() || !e3.IsValid()) return 0;
  THandle a = TEdge::CellAt(e1, 0);
  THandle b = TEdge::CellAt(e1, 1);
  if (!HasCell(e2, a)) std::swap(a, b);
  if (!HasCell(e2, a)) return 0;
  THandle c = TEdge::CellAt(e2, 0).Object() == a.Object() ? TEdge::CellAt(e2, 1) : TEdge::CellAt(e2, 0);
  // Three different cells around the triangle, e3 between B and C.
  if (a.Object() == b.Object() || a.Object() == c.Object() || b.Object() == c.Object()) return 0;
  if (!HasCell(e3, b) || !HasCell(e3, c)) return 0;
  const bool s1 = CellAlgebraicPassages(a, e1) == CellAlgebraicPassages(b, e1);
  const bool s2 = CellAlgebraicPassages(a, e2) == CellAlgebraicPassages(c, e2);
  THandle ta = ThickCellOfCell(spine, a);
  THandle tb = ThickCellOfCell(spine, b);
  THandle tc = ThickCellOfCell(spine, c);
  if (!ta.IsValid() || !tb.IsValid() || !tc.IsValid()) return 0;
  if (ta.Object() == tb.Object() || ta.Object() == tc.Object() || tb.Object() == tc.Object()) return 0;
  const int positions[4] = {p1, p2, p3, -1};
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 2, surfaceIndex, positions);
  const int sideA = PartOfCell(ta, a);
  const int sideB = PartOfCell(tb, b);
  const int sideC = PartOfCell(tc, c);

  // A: both sides subdivided, then cut between their midpoints.
  int pa = TCell::FindPassage(a, e1, -1, 0);
  int pb = TCell::FindPassage(a, e2, -1, 0);
  if (pa < 0 || pb < 0) return 0;
  if (SubdivideThickEdgeAtPosition(spine, ta, pa, &pa, &pb) == 0) return 0;
  if (SubdivideThickEdgeAtPosition(spine, ta, pb, &pa, &pb) == 0) return 0;
  THandle k = TCell::EdgeAt(a, pa);
  THandle j = TCell::EdgeAt(a, pb + 1);
  THandle a1;
  THandle a2;
  if (Split(spine, ta, pa, pb + 1, a1, a2) == 0) return 0;

  // C: e3 subdivided, then cut from e2's midpoint to e3's.
  int pc = TCell::FindPassage(c, e3, -1, 0);
  if (pc < 0 || SubdivideThickEdgeAtPosition(spine, tc, pc, &pc) == 0) return 0;
  if (!s2) pc = TCell::NeighbourIndex(c, pc, 0);
  THandle i = TCell::EdgeAt(c, pc);
  const int pj = TCell::FindPassage(c, j, -1, 0);
  if (pj < 0) return 0;
  THandle c1;
  THandle c2;
  if (s2) {
    if (Split(spine, tc, TCell::NeighbourIndex(c, pj, 1), TCell::NeighbourIndex(c, pc, 0), c2, c1) == 0) return 0;
  } else if (Split(spine, tc, pj, pc, c1, c2) == 0) {
    return 0;
  }

  // B: cut from e3's midpoint to e1's.
  const int pi = TCell::FindPassage(b, i, -1, 0);
  const int pk = TCell::FindPassage(b, k, -1, 0);
  if (pi < 0 || pk < 0) return 0;
  THandle b1;
  THandle b2;
  if (s1) {
    if (Split(spine, tb, TCell::NeighbourIndex(b, pi, 1), TCell::NeighbourIndex(b, pk, 0), b2, b1) == 0) return 0;
  } else if (Split(spine, tb, pi, pk, b1, b2) == 0) {
    return 0;
  }

  surface = spine.BoundarySurfaceOf(TThickCell::Part(a1, sideA));
  if (surface == nullptr) return 0;
  // Part 3 runs along the cuts' sides; the first pieces' copies take the new
  // edges u, t, p in their place.
  auto cut = [](const THandle& piece, int side) {
    THandle copy = TThickCell::Part(piece, side);
    return TPolygonCut{TCell::EdgeAt(TThickCell::Part(piece, 1), 0), TCell::EdgeAt(copy, 0), copy, 1};
  };
  const std::vector<TPolygonCut> cuts = {cut(a1, sideA), cut(c1, sideC), cut(b1, sideB)};
  std::vector<THandle> utp;
  THandle n = GluePolygonScheme(spine, *surface, cuts, utp);
  if (!n.IsValid()) return 0;
  // Each new edge merges the labels of the half sides at its two ends.
  const THandle* ends[3][2] = {{&k, &j}, {&j, &i}, {&i, &k}};
  for (int q = 0; q < 3; ++q) {
    PolygonRebuildHelper(*ends[q][0], utp[static_cast<std::size_t>(q)], *ends[q][1]);
    int labels[4];
    TEdge::LabelsAreZero(utp[static_cast<std::size_t>(q)], labels);
    TEdge::SetLabels(cuts[static_cast<std::size_t>(q)].side, labels, 2);
  }
  return FinishPolygonScheme(spine, surface, n);
}
