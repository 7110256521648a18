// The triangle moves on three cells and on two cells with one doubled side.
// See polygon_performers.h.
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

bool EdgeHasWing(const TObjectHeader* edge, const TObjectHeader* cell) {
  return TEdge::CellAt(edge, 0).Object() == cell || TEdge::CellAt(edge, 1).Object() == cell;
}

int Subdivide(TSpine& spine, const THandle& thick, int at, int* p = nullptr, int* q = nullptr) {
  return SubdivideThickEdgeAtPosition(spine, thick, at, p, q);
}

// Splits the thick cell into (first, second) between p and q; 0 when refused.
int Split(TSpine& spine, const THandle& thick, int p, int q, THandle& first, THandle& second) {
  TObjectHeader* raw[2] = {};
  if (SplitThickCell(spine, thick, p, q, &raw[0], &raw[1]) == 0) return 0;
  first = THandle(raw[0]);
  second = THandle(raw[1]);
  return 1;
}

// The labels of the triangle's new edges: edge m between the half sides
// halves[m] and halves[m + 1] (cyclically), its cut's side then the negated.
void MergeLabels(const std::vector<TPolygonCut>& cuts, const std::vector<THandle>& newEdges,
                 const std::vector<THandle>& halves) {
  for (std::size_t m = 0; m < newEdges.size(); ++m) {
    PolygonRebuildHelper(halves[m], newEdges[m], halves[(m + 1) % halves.size()]);
    int labels[4];
    TEdge::LabelsAreZero(newEdges[m], labels);
    TEdge::SetLabels(cuts[m].side, labels, 2);
  }
}

}  // namespace

int TriangleMove3Cells(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text) {
  TComplex* surface = spine.BoundarySurfaceAt(surfaceIndex);
  if (surface == nullptr) return 0;
  THandle e1(surface->Objects().NthOfKind(kEdgeKind, p1));
  THandle e2(surface->Objects().NthOfKind(kEdgeKind, p2));
  THandle e3(surface->Objects().NthOfKind(kEdgeKind, p3));
  if (!e1.IsValid() || !e2.IsValid() || !e3.IsValid()) return 0;
  THandle a = TEdge::CellAt(e1, 0);
  THandle b = TEdge::CellAt(e1, 1);
  if (!EdgeHasWing(e2, a)) std::swap(a, b);
  if (!EdgeHasWing(e2, a)) return 0;
  THandle c = TEdge::CellAt(e2, 0).Object() == a.Object() ? TEdge::CellAt(e2, 1) : TEdge::CellAt(e2, 0);
  // Three different cells around the triangle, e3 between B and C.
  if (a.Object() == b.Object() || a.Object() == c.Object() || b.Object() == c.Object()) return 0;
  if (!EdgeHasWing(e3, b) || !EdgeHasWing(e3, c)) return 0;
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
  if (SplitFace(spine, tc, c, pj, pc, s2, c1, c2) == 0) return 0;

  // B: cut from e3's midpoint to e1's.
  const int pi = TCell::FindPassage(b, i, -1, 0);
  const int pk = TCell::FindPassage(b, k, -1, 0);
  if (pi < 0 || pk < 0) return 0;
  THandle b1;
  THandle b2;
  if (SplitFace(spine, tb, b, pi, pk, s1, b1, b2) == 0) return 0;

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
  MergeLabels(cuts, utp, {k, j, i});
  return FinishPolygonScheme(spine, surface, n);
}

int TriangleMove2Cells1Side(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text) {
  const int positions[4] = {p1, p2, p3, -1};
  TPolygonMoveNames names;
  if (PolygonMoveNamesOf(spine, 3, surfaceIndex, positions, names) == 0) return 0;
  THandle e1(names.edges[0]);
  THandle e2(names.edges[1]);
  THandle e3(names.edges[2]);
  THandle y = TEdge::CellAt(e2, 0);
  if (TEdge::CellAt(e2, 1).Object() != y.Object() || !EdgeHasWing(e1, y) || !EdgeHasWing(e3, y)) return 0;
  THandle x = TEdge::CellAt(e1, 0).Object() == y.Object() ? TEdge::CellAt(e1, 1) : TEdge::CellAt(e1, 0);
  if (x.Object() == y.Object() || !EdgeHasWing(e3, x)) return 0;
  THandle ty = ThickCellOfCell(spine, y);
  THandle tx = ThickCellOfCell(spine, x);
  if (!ty.IsValid() || !tx.IsValid() || ty.Object() == tx.Object()) return 0;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 3, surfaceIndex, positions);
  const bool s1 = CellAlgebraicPassages(y, e1) == CellAlgebraicPassages(x, e1);
  const int sideY = PartOfCell(ty, y);
  const int sideX = PartOfCell(tx, x);

  // Y begins at e1, whose thick edge is halved there.
  const int start = TCell::FindPassage(y, e1, -1, 0);
  if (start < 0 || TThickCell::RotateParts(ty, start, 0) == 0) return 0;
  int y2 = TCell::FindPassage(y, e2, -1, 0);
  int y3 = TCell::FindPassage(y, e3, -1, 0);
  if (y2 < 0 || y3 < 0) return 0;
  if (SubdivideThickEdgeAtPosition(spine, ty, 0, &y2, &y3) == 0) return 0;
  THandle q = TCell::EdgeAt(y, 0);
  const bool forward = y2 < y3;
  THandle p;
  THandle y1;
  THandle other;
  int d1 = 1;
  if (forward) {
    if (SubdivideThickEdgeAtPosition(spine, ty, y2, &y2, &y3) == 0) return 0;
    p = TCell::EdgeAt(y, y2 + 1);
    if (Split(spine, ty, 0, y2 + 1, y1, other) == 0) return 0;
  } else {
    int second = TCell::FindPassage(y, e2, y2, 0);
    if (second < 0 || SubdivideThickEdgeAtPosition(spine, ty, second, &second, &y3) == 0) return 0;
    p = TCell::EdgeAt(y, second + 1);
    if (Split(spine, ty, second, 1, y1, other) == 0) return 0;
    d1 = 2;
  }
  // The first cut: its spine edge L and its side K on the surface.
  THandle c = TThickCell::Part(y1, sideY);
  THandle l = TCell::EdgeAt(TThickCell::Part(y1, 1), 0);
  THandle k = TCell::EdgeAt(c, 0);
  // Forwards, P stands at position 1 of c: its other passage (inside the
  // second crossing of e2, where it ends at the midpoint) lies after it.
  int pp = TCell::FindPassage(c, p, forward ? 1 : -1, 0);
  int pq = TCell::FindPassage(c, e3, -1, 0);
  if (pp < 0 || pq < 0 || SubdivideThickEdgeAtPosition(spine, y1, pq, &pp, &pq) == 0) return 0;
  THandle o = TCell::EdgeAt(c, pq + 1);
  THandle y3Piece;
  THandle y4Piece;
  if (forward) {
    if (Split(spine, y1, pp, pq + 1, y3Piece, y4Piece) == 0) return 0;
  } else if (Split(spine, y1, pp, pq + 1, y4Piece, y3Piece) == 0) {
    return 0;
  }
  THandle j = TCell::EdgeAt(TThickCell::Part(y3Piece, 1), 0);
  THandle i = TCell::EdgeAt(TThickCell::Part(y3Piece, sideY), 0);

  // X: cut from e3's midpoint to e1's.
  const int po = TCell::FindPassage(x, o, -1, 0);
  const int pk = TCell::FindPassage(x, q, -1, 0);
  if (po < 0 || pk < 0) return 0;
  THandle x1;
  THandle x2;
  if (SplitFace(spine, tx, x, po, pk, s1, x1, x2) == 0) return 0;
  THandle d = TThickCell::Part(x1, sideX);

  TComplex* surface = spine.BoundarySurfaceOf(d);
  if (surface == nullptr) return 0;
  // The copies that take the new edges g (for K) and f (for I).
  THandle gCopy = TThickCell::Part(forward ? y3Piece : other, sideY);
  THandle fCopy = TThickCell::Part(forward ? y3Piece : y4Piece, sideY);
  const std::vector<TPolygonCut> cuts = {{l, k, gCopy, d1},
                                         {j, i, fCopy, 1},
                                         {TCell::EdgeAt(TThickCell::Part(x1, 1), 0), TCell::EdgeAt(d, 0), d, 1}};
  std::vector<THandle> gfe;
  THandle n = GluePolygonScheme(spine, *surface, cuts, gfe);
  if (!n.IsValid()) return 0;
  MergeLabels(cuts, gfe, {q, p, o});
  return FinishPolygonScheme(spine, surface, n);
}

int TriangleMove2Cells2Sides(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text) {
  const int positions[4] = {p1, p2, p3, -1};
  TPolygonMoveNames names;
  if (PolygonMoveNamesOf(spine, 4, surfaceIndex, positions, names) == 0) return 0;
  THandle e1(names.edges[0]);
  THandle e2(names.edges[1]);
  THandle e3(names.edges[2]);
  THandle ca = TEdge::CommonCell(e1, e2);
  THandle cx = TEdge::CommonCell(e2, e3);
  THandle cw = TEdge::CommonCell(e1, e3);
  if (!ca.IsValid() || !cx.IsValid() || !cw.IsValid() || ca.Object() == cx.Object()) return 0;
  THandle k = ThickCellOfCell(spine, ca);
  THandle l = ThickCellOfCell(spine, cw);
  if (!k.IsValid() || !l.IsValid() || k.Object() != ThickCellOfCell(spine, cx).Object() || k.Object() == l.Object())
    return 0;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 4, surfaceIndex, positions);
  const int sa = PartOfCell(k, ca);
  const int sx = PartOfCell(k, cx);
  const int sw = PartOfCell(l, cw);
  // K begins at e1, read along it. The senses are taken after the turn:
  // reading K backwards turns e1's sense in Ca.
  const int start = TCell::FindPassage(ca, e1, -1, 0);
  if (start < 0 || TThickCell::RotateParts(k, start, TCell::DirectionAt(ca, start) == 2 ? 1 : 0) == 0) return 0;
  const bool s1 = CellAlgebraicPassages(ca, e1) == CellAlgebraicPassages(cw, e1);
  // On an orientable spine e2 runs the same way through both copies of K.
  const bool s2 = CurrentSpineOrientable.load() == 1 || CellAlgebraicPassages(ca, e2) == CellAlgebraicPassages(cx, e2);
  int x2 = TCell::FindPassage(cx, e2, -1, 0);
  int x3 = TCell::FindPassage(cx, e3, -1, 0);
  if (x2 < 0 || x3 < 0 || Subdivide(spine, k, 0, &x2, &x3) == 0) return 0;
  int a2 = TCell::FindPassage(ca, e2, -1, 0);
  if (a2 < 0) return 0;
  auto at = [](const THandle& cell, int p) { return TCell::EdgeAt(cell, p); };
  auto part = [](const THandle& thick, int n) { return TThickCell::Part(thick, n); };
  THandle j1;
  THandle j2;
  THandle j3;
  THandle k1;
  THandle m;
  THandle g1;
  THandle g2;
  THandle r1;
  THandle q1;
  int dR = 1;
  THandle z0;
  THandle z1;
  THandle z2;
  auto firstSplit = [&](int from, int to, bool k1First) {
    THandle rest;
    if (Split(spine, k, from, to, k1First ? k1 : z0, k1First ? rest : k1) == 0) return false;
    r1 = at(part(k1, 1), 0);
    q1 = at(part(k1, sa), 0);
    return true;
  };
  if (x3 == 0) {
    if (Subdivide(spine, k, 0, &a2) == 0) return 0;
    const int e2x = TCell::FindPassage(cx, e2, -1, 0);
    if (e2x < 0) return 0;
    const bool h = a2 < e2x;
    if (Subdivide(spine, k, a2, &a2) == 0) return 0;
    const int n = a2 + 1;
    j2 = at(ca, n);
    j1 = at(ca, h ? 1 : 0);
    j3 = at(cx, h ? 0 : 1);
    if (!firstSplit(h ? 1 : 0, n, h)) return 0;
    const int u = TCell::FindPassage(part(k1, sx), j2, -1, 0);
    const int w = TCell::FindPassage(part(k1, sx), j3, -1, 0);
    if (u < 0 || w < 0 || Split(spine, k1, w, u, z1, z2) == 0) return 0;
    m = h ? z2 : z1;
    g1 = part(h ? z2 : z0, sa);
    g2 = part(z1, sx);
  } else if (a2 == x3) {
    const int e2x = TCell::FindPassage(cx, e2, -1, 0);
    if (e2x < 0) return 0;
    const bool h = a2 < e2x;
    if (Subdivide(spine, k, a2, &a2) == 0 || Subdivide(spine, k, a2, &a2) == 0) return 0;
    const int mm = h ? a2 + 1 : a2 + 2;
    j1 = at(ca, 0);
    j2 = at(ca, mm);
    j3 = at(cx, h ? mm : a2);
    if (!firstSplit(0, mm, h)) return 0;
    const int u = TCell::FindPassage(part(k1, sx), j2, -1, 0);
    if (u < 0) return 0;
    if (h) {
      if (Split(spine, k1, 1, u, z1, z2) == 0) return 0;
      m = z1;
      g1 = part(z1, sa);
    } else {
      const int w = TCell::FindPassage(part(k1, sx), j3, -1, 0);
      if (w < 0 || Split(spine, k1, w, u, z1, z2) == 0) return 0;
      m = z2;
      g1 = part(z0, sa);
    }
    g2 = part(z1, sx);
  } else if (a2 < x3) {
    j1 = at(ca, 0);
    if (Subdivide(spine, k, a2, &a2, &x3) == 0) return 0;
    const int mm = a2 + 1;
    j2 = at(ca, mm);
    if (!firstSplit(0, mm, true)) return 0;
    THandle kx = part(k1, sx);
    int u = TCell::FindPassage(kx, j2, -1, 0);
    int w = TCell::FindPassage(kx, e3, -1, 0);
    if (u < 0 || w < 0 || Subdivide(spine, k1, w, &u, &w) == 0) return 0;
    j3 = at(kx, w);
    if (Split(spine, k1, w, u, z1, z2) == 0) return 0;
    m = u < w ? z2 : z1;
    g1 = part(m, sa);
    g2 = part(z1, sx);
  } else {
    j1 = at(ca, 0);
    if (Subdivide(spine, k, a2, &a2, &x3) == 0) return 0;
    j2 = at(ca, a2 + 1);
    if (Split(spine, k, a2, 1, k1, z0) == 0) return 0;
    r1 = at(part(k1, 1), 0);
    q1 = at(part(k1, sa), 0);
    g1 = part(z0, sa);
    dR = 2;
    THandle kx = part(k1, sx);
    int u = TCell::FindPassage(kx, j2, -1, 0);
    int w = TCell::FindPassage(kx, e3, -1, 0);
    if (u < 0 || w < 0 || Subdivide(spine, k1, w, &u, &w) == 0) return 0;
    j3 = at(kx, s2 ? w : w + 1);
    if (Split(spine, k1, w, s2 ? u : u + 1, z1, z2) == 0) return 0;
    m = w < u ? z1 : z2;
    g2 = part(s2 ? z1 : z2, sx);
  }
  THandle r2 = at(part(m, 1), 0);
  THandle q2 = at(part(m, sx), 0);

  // L: cut from e3's midpoint to e1's.
  const int pp = TCell::FindPassage(cw, j3, -1, 0);
  const int pq = TCell::FindPassage(cw, j1, -1, 0);
  if (pp < 0 || pq < 0) return 0;
  THandle lw;
  THandle lOther;
  if (SplitFace(spine, l, cw, pp, pq, s1, lw, lOther) == 0) return 0;
  THandle g3 = part(lw, sw);

  TComplex* surface = spine.BoundarySurfaceOf(g3);
  if (surface == nullptr) return 0;
  const std::vector<TPolygonCut> cuts = {
      {r1, q1, g1, dR}, {r2, q2, g2, 2}, {at(part(lw, 1), 0), at(g3, 0), g3, 1}};
  std::vector<THandle> gfe;
  THandle n = GluePolygonScheme(spine, *surface, cuts, gfe);
  if (!n.IsValid()) return 0;
  MergeLabels(cuts, gfe, {j1, j2, j3});
  return FinishPolygonScheme(spine, surface, n);
}

int TriangleAutocrossingMove(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text) {
  const int positions[4] = {p1, p2, p3, -1};
  TPolygonMoveNames names;
  if (PolygonMoveNamesOf(spine, 5, surfaceIndex, positions, names) == 0) return 0;
  THandle e1(names.edges[0]);
  THandle e2(names.edges[1]);
  THandle e3(names.edges[2]);
  THandle y(names.thickCells[0]);
  THandle x(names.thickCells[1]);
  if (y.Object() == x.Object()) return 0;
  // Ca: the copy of Y that e1 runs along; Cu: the other copy; Cb: the cell
  // of e1 in X.
  THandle ca = TEdge::CellAt(e2, 0);
  THandle cu = TEdge::CellAt(e2, 1);
  if (EdgePassageCount(ca, e1) == 0) std::swap(ca, cu);
  if (EdgePassageCount(ca, e1) == 0 || ThickCellOfCell(spine, ca).Object() != y.Object()) return 0;
  THandle cb = TEdge::CellAt(e1, 0).Object() == ca.Object() ? TEdge::CellAt(e1, 1) : TEdge::CellAt(e1, 0);
  if (ThickCellOfCell(spine, cb).Object() != x.Object()) return 0;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 5, surfaceIndex, positions);
  const int sa = PartOfCell(y, ca);
  const int su = PartOfCell(y, cu);
  const int sb = PartOfCell(x, cb);
  const bool s1 = CellAlgebraicPassages(ca, e1) == CellAlgebraicPassages(cb, e1);
  auto at = [](const THandle& cell, int p) { return TCell::EdgeAt(cell, p); };
  auto part = [](const THandle& thick, int n) { return TThickCell::Part(thick, n); };

  const int start = TCell::FindPassage(ca, e1, -1, 0);
  if (start < 0 || TThickCell::RotateParts(y, start, 0) == 0) return 0;
  int p = TCell::FindPassage(ca, e2, -1, 0);
  if (p < 0 || Subdivide(spine, y, 0, &p) == 0) return 0;
  const int u2 = TCell::FindPassage(cu, e2, -1, 0);
  const int u3 = TCell::FindPassage(cu, e3, -1, 0);
  if (u2 < 0 || u3 < 0) return 0;
  THandle j1 = at(ca, 0);
  if (Subdivide(spine, y, p, &p) == 0) return 0;
  THandle j2 = at(ca, p + 1);
  THandle y1;
  THandle y2;
  if (Split(spine, y, 0, p + 1, y1, y2) == 0) return 0;
  PolygonRebuildHelper(j1, at(part(y1, sa), 0), j2);
  // The first cut halved: the crossing stretch meets it at its middle.
  if (Subdivide(spine, y1, 0) == 0) return 0;
  THandle spine1 = at(part(y1, 1), 0);
  THandle spine2 = at(part(y1, 1), 1);
  THandle b1 = at(part(y1, sa), 0);
  THandle b2 = at(part(y1, sa), 1);
  THandle y3;
  THandle y4;
  THandle y5;
  THandle y6;
  THandle j3;
  const bool firstOrder = u2 < u3;
  if (firstOrder) {
    const int q = TCell::FindPassage(part(y2, su), j2, -1, 0);
    if (q < 0 || Split(spine, y2, 0, q, y3, y4) == 0) return 0;
    int r = TCell::FindPassage(part(y1, su), e3, -1, 0);
    if (r < 0 || Subdivide(spine, y1, r, &r) == 0) return 0;
    j3 = at(part(y1, su), r);
    if (Split(spine, y1, r, 1, y5, y6) == 0) return 0;
  } else {
    const int q = TCell::FindPassage(part(y1, su), j2, -1, 0);
    if (q < 0 || Split(spine, y1, 0, q, y3, y5) == 0) return 0;
    int r = TCell::FindPassage(part(y2, su), e3, -1, 0);
    if (r < 0 || Subdivide(spine, y2, r, &r) == 0) return 0;
    j3 = at(part(y2, su), r);
    if (Split(spine, y2, r, 1, y4, y6) == 0) return 0;
  }
  THandle fourth = firstOrder ? y5 : y4;
  THandle b3 = at(part(y3, su), 0);
  THandle b4 = at(part(fourth, su), 0);
  PolygonRebuildHelper(j3, b4, j2);
  int labels[4];
  TEdge::LabelsAreZero(b4, labels);
  TEdge::SetLabels(b3, labels, 1);

  // X: cut from e3's midpoint to e1's.
  const int pq = TCell::FindPassage(cb, j3, -1, 0);
  const int pr = TCell::FindPassage(cb, j1, -1, 0);
  if (pq < 0 || pr < 0) return 0;
  THandle x2;
  THandle x1;
  if (SplitFace(spine, x, cb, pq, pr, s1, x2, x1) == 0) return 0;
  THandle b5 = at(part(x2, sb), 0);
  PolygonRebuildHelper(j3, b5, j1);

  THandle copies[4] = {part(firstOrder ? y6 : y3, sa), part(y5, sa), part(y3, su), part(fourth, su)};
  const std::vector<TPolygonCut> cuts = {{spine1, b1, copies[0], 1},
                                         {spine2, b2, copies[1], 1},
                                         {at(part(y3, 1), 0), b3, copies[2], 2},
                                         {at(part(fourth, 1), 0), b4, copies[3], 2},
                                         {at(part(x2, 1), 0), b5, part(x2, sb), 1}};
  TComplex* surface = spine.BoundarySurfaceOf(b5);
  if (surface == nullptr) return 0;
  std::vector<THandle> made;
  THandle n = GluePolygonScheme(spine, *surface, cuts, made);
  if (!n.IsValid()) return 0;
  // Each new edge carries its cut side's labels, which the side gives up.
  for (std::size_t m = 0; m < cuts.size(); ++m) {
    TEdge::LabelsAreZero(cuts[m].side, labels);
    TEdge::SetLabels(made[m], labels, 1);
    TEdge::SetLabels(cuts[m].side, labels, 2);
  }
  spine.SplitBoundarySurface(surface);
  bool sphere = false;
  for (int k : {3, 2}) {
    TComplex* s = spine.BoundarySurfaceOf(part(n, k));
    if (s != nullptr && spine.BoundarySurfaceClass(s) == 1) {
      s->ResetEdgeLabels(-1);
      sphere = true;
    }
  }
  if (!sphere) return 0;
  PierceLongestPiece(spine, firstOrder ? std::vector<THandle>{y4, y3, y5, y6, x2, x1}
                                       : std::vector<THandle>{y4, y6, y5, y3, x2, x1});
  return 1;
}
