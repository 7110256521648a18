// The quadrangle move on four different lateral cells and the finishing step
// of every quadrangle move. See polygon_performers.h.
//
// The curve runs X0, E1, X1, E2, X2, E3, X3, E0 and back: it crosses the
// sides E0..E3 at their midpoints and cuts each face Xi (a copy of the spine
// cell Ti) from its crossing of Ei to its crossing of E(i+1). The crossings
// are made by subdividing the sides' thick edges: in T0 at E0 and E1, in T2
// at E2 and E3, which halves them in every cell through them. The cut edge
// C[i] is the half of Ei at which split i begins (C[4] = C[0]). Split i runs
// from the end of one passage to the start of the other, so whether it takes
// (C[i], C[i+1]) or (C[i+1], C[i]) follows from how the curve crosses: it
// keeps the order of split i-1 when the crossing Ei is passed in opposite
// directions by its two faces, and turns it otherwise.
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
#include "moves/polygon_move_finder.h"
#include "moves/polygon_move_performer.h"
#include "moves/polygon_performers.h"
#include "moves/polygon_scheme.h"
#include "moves/thick_surgery.h"

int FinishQuadrangleMove(TSpine& spine, TComplex* surface, int torus, TObjectHeader* const faces[4],
                         TObjectHeader* const joined[4], TObjectHeader* const spineEdges[4],
                         TObjectHeader* const sides[4], const int directions[4], int* limit, int* counter,
                         TString* text) {
  if (surface == nullptr) return 0;
  std::vector<TPolygonCut> cuts;
  for (int i = 0; i < 4; ++i)
    cuts.push_back({THandle(spineEdges[i]), THandle(sides[i]), THandle(faces[i]), directions[i]});
  std::vector<THandle> made;
  THandle n = GluePolygonScheme(spine, *surface, cuts, made);
  if (!n.IsValid()) return 0;
  if (torus == 1) {
    TObjectHeader* const newEdges[4] = {made[0].Object(), made[1].Object(), made[2].Object(), made[3].Object()};
    PolygonRebuildTail(joined, newEdges);
    for (int i = 0; i < 4; ++i) {
      int labels[4];
      TEdge::LabelsAreZero(newEdges[i], labels);
      TEdge::SetLabels(sides[i], labels, 2);
    }
  }
  spine.SplitBoundarySurface(surface);
  TComplex* outer = spine.BoundarySurfaceOf(TThickCell::Part(n, 2));
  TComplex* inner = spine.BoundarySurfaceOf(TThickCell::Part(n, 3));
  const bool outerSphere = outer != nullptr && spine.BoundarySurfaceClass(outer) == 1;
  const bool innerSphere = inner != nullptr && spine.BoundarySurfaceClass(inner) == 1;
  if (!outerSphere && !innerSphere) return 0;
  if (outerSphere) outer->ResetEdgeLabels(-1);
  if (innerSphere) inner->ResetEdgeLabels(-1);
  if (PolygonMoveChosenInDialog.load() == 0)
    PierceAfterQuadrangle(spine, outerSphere ? outer : inner, n, limit, counter, text);
  return 1;
}

int QuadrangleMove(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                   TString* text) {
  TComplex* surface = spine.BoundaryAt(surfaceIndex);
  if (surface == nullptr || positions == nullptr) return 0;
  TObjectHeader* edges[4];
  TObjectHeader* cells[8];
  TObjectHeader* thick[8];
  for (int i = 0; i < 4; ++i) {
    edges[i] = surface->Objects().NthOfKind(kEdgeKind, positions[i]);
    if (edges[i] == nullptr) return 0;
  }
  for (int i = 0; i < 8; ++i) {
    cells[i] = TEdge::CellAt(edges[i / 2], i % 2).Object();
    thick[i] = ThickCellOfCell(spine, cells[i]).Object();
  }
  TQuadrangleArrangement q;
  if (ClassifyQuadrangle(edges, cells, thick, q) != 1 || q.thickCount != 4 || q.lateralCount != 4) return 0;
  const int torus = spine.BoundarySurfaceClass(surface) == 2 ? 1 : 0;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 6, surfaceIndex, positions);
  THandle e[4];
  THandle x[4];
  THandle t[4];
  int side[4];
  int inDir[4];
  int outDir[4];
  for (int i = 0; i < 4; ++i) {
    e[i] = q.edges[i];
    x[i] = q.lateral[i];
    t[i] = q.thick[i];
    side[i] = PartOfCell(t[i], x[i]);
  }
  for (int i = 0; i < 4; ++i) {
    const int in = TCell::FindPassage(x[i], e[i], -1, 0);
    const int out = TCell::FindPassage(x[i], e[(i + 1) % 4], -1, 0);
    if (in < 0 || out < 0) return 0;
    inDir[i] = TCell::DirectionAt(x[i], in);
    outDir[i] = TCell::DirectionAt(x[i], out);
  }

  // The crossings: E0 and E1 halved in T0, E2 and E3 in T2.
  THandle c[4];
  int p = TCell::FindPassage(x[0], e[0], -1, 0);
  if (p < 0 || SubdivideThickEdgeAtPosition(spine, t[0], p, &p) == 0) return 0;
  c[0] = TCell::EdgeAt(x[0], p);
  p = TCell::FindPassage(x[0], e[1], -1, 0);
  if (p < 0 || SubdivideThickEdgeAtPosition(spine, t[0], p, &p) == 0) return 0;
  c[1] = TCell::EdgeAt(x[0], p + 1);
  const bool turns1 = outDir[0] == inDir[1];
  const bool turns2 = outDir[1] == inDir[2];
  p = TCell::FindPassage(x[2], e[2], -1, 0);
  if (p < 0 || SubdivideThickEdgeAtPosition(spine, t[2], p, &p) == 0) return 0;
  c[2] = TCell::EdgeAt(x[2], turns1 == turns2 ? p : p + 1);
  p = TCell::FindPassage(x[2], e[3], -1, 0);
  if (p < 0 || SubdivideThickEdgeAtPosition(spine, t[2], p, &p) == 0) return 0;
  c[3] = TCell::EdgeAt(x[2], turns1 == turns2 ? p + 1 : p);

  // The four splits, in cycle order.
  TObjectHeader* faces[4];
  TObjectHeader* spineEdges[4];
  TObjectHeader* sides[4];
  int o[4] = {1, 1, 1, 1};
  std::vector<THandle> pieces;
  for (int i = 0; i < 4; ++i) {
    const int from = TCell::FindPassage(x[i], c[i], -1, 0);
    const int to = TCell::FindPassage(x[i], c[(i + 1) % 4], -1, 0);
    if (from < 0 || to < 0) return 0;
    TObjectHeader* raw[2] = {};
    const int done = o[i] == 1 ? SplitThickCell(spine, t[i], from, to, &raw[0], &raw[1])
                               : SplitThickCell(spine, t[i], to, from, &raw[0], &raw[1]);
    if (done == 0) return 0;
    pieces.emplace_back(raw[0]);
    pieces.emplace_back(raw[1]);
    THandle face = TThickCell::Part(raw[0], side[i]);
    faces[i] = face.Object();
    spineEdges[i] = TCell::EdgeAt(TThickCell::Part(raw[0], 1), 0).Object();
    sides[i] = TCell::EdgeAt(face, 0).Object();
    if (i < 3) o[i + 1] = outDir[i] == inDir[i + 1] ? OtherSide(o[i]) : o[i];
  }
  surface = spine.BoundarySurfaceOf(faces[0]);
  TObjectHeader* const joined[4] = {c[0].Object(), c[1].Object(), c[2].Object(), c[3].Object()};
  return FinishQuadrangleMove(spine, surface, torus, faces, joined, spineEdges, sides, o, limit, counter, text);
}
