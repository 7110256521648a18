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
#include <algorithm>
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
#include "model/thickedge.h"
#include "moves/polygon_labels.h"
#include "moves/polygon_move_cells.h"
#include "moves/polygon_move_finder.h"
#include "moves/polygon_move_performer.h"
#include "moves/polygon_performers.h"
#include "moves/polygon_quadruples.h"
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

namespace {

// The working record of one quadrangle move: the crossings E0..E3 in the
// order the curve meets them, the faces Xi between Ei and E(i+1), their thick
// cells Ti (one spine cell may be visited twice), the part each face is,
// the directions of the crossings in the faces, and the cut edges.
struct TQuadrangle {
  TComplex* surface = nullptr;
  int torus = 0;
  THandle e[4];
  THandle x[4];
  THandle t[4];
  int side[4] = {};
  int inDir[4] = {};
  int outDir[4] = {};
  THandle c[4];
  // Which piece of split 0 carries over to the later visit of its cell:
  // 1 the first, 0 the second, -1 the one that holds the later cut.
  int flag = -1;
};

// The quadrangle of the sides, classified and in cycle order, when its
// numbers of lateral cells and of faces are those given.
bool TakeQuadrangle(TSpine& spine, int surfaceIndex, const int positions[4], int thickCount, int faceCount,
                    TQuadrangle& r) {
  r.surface = spine.BoundarySurfaceAt(surfaceIndex);
  if (r.surface == nullptr || positions == nullptr) return false;
  TObjectHeader* edges[4];
  TObjectHeader* cells[8];
  TObjectHeader* thick[8];
  for (int i = 0; i < 4; ++i) {
    edges[i] = r.surface->Objects().NthOfKind(kEdgeKind, positions[i]);
    if (edges[i] == nullptr) return false;
  }
  for (int i = 0; i < 8; ++i) {
    cells[i] = TEdge::CellAt(edges[i / 2], i % 2).Object();
    thick[i] = ThickCellOfCell(spine, cells[i]).Object();
  }
  TQuadrangleArrangement q;
  if (ClassifyQuadrangle(edges, cells, thick, q) != 1 || q.thickCount != thickCount || q.lateralCount != faceCount)
    return false;
  r.torus = spine.BoundarySurfaceClass(r.surface) == 2 ? 1 : 0;
  for (int i = 0; i < 4; ++i) {
    r.e[i] = q.edges[i];
    r.x[i] = q.lateral[i];
    r.t[i] = q.thick[i];
  }
  return true;
}

// The passage of the edge in the face: the first one, or the one after it
// when `second` (the face that lies on both banks of the edge).
int PassageIn(const THandle& face, const THandle& edge, bool second) {
  const int first = TCell::FindPassage(face, edge, -1, 0);
  if (!second || first < 0) return first;
  const int next = TCell::FindPassage(face, edge, first, 0);
  return next < 0 ? first : next;
}

// Sides and directions (frame step 5); with `doubled`, face X1 is X0 and
// meets E1 at its second passage.
bool ReadDirections(TQuadrangle& r, bool doubled = false) {
  for (int i = 0; i < 4; ++i) {
    r.side[i] = PartOfCell(r.t[i], r.x[i]);
    const int in = PassageIn(r.x[i], r.e[i], doubled && i == 1);
    const int out = TCell::FindPassage(r.x[i], r.e[(i + 1) % 4], -1, 0);
    if (in < 0 || out < 0) return false;
    r.inDir[i] = TCell::DirectionAt(r.x[i], in);
    r.outDir[i] = TCell::DirectionAt(r.x[i], out);
  }
  return true;
}

// Four passages a, p, q, d of one face, with p < q, read from a forwards,
// give side by side chords (a, p) and (q, d) (and not nested or crossing
// ones) exactly in these orders; otherwise the face is read backwards.
bool ChordsSideBySide(int a, int p, int q, int d) {
  return (a < p && q < d) || (d < a && a < p) || (p < d && d < a && a < q) || (q < d && d < a);
}

// Face X0 = X1 meets E0, E1 twice and E2: T0 is turned to begin at E0 and
// read in the direction in which the chords (E0, E1) and (E1, E2) lie side
// by side (forwards tells which).
bool TurnDoubledFace(TQuadrangle& r, bool& forwards) {
  const THandle& x0 = r.x[0];
  const int a = TCell::FindPassage(x0, r.e[0], -1, 0);
  const int b1 = TCell::FindPassage(x0, r.e[1], -1, 0);
  const int b2 = b1 < 0 ? -1 : TCell::FindPassage(x0, r.e[1], b1, 0);
  const int c = TCell::FindPassage(x0, r.e[2], -1, 0);
  if (a < 0 || b1 < 0 || b2 <= b1 || c < 0) return false;
  forwards = ChordsSideBySide(a, b1, b2, c);
  return (a == 0 && forwards) || TThickCell::RotateParts(r.t[0], a, forwards ? 0 : 1) != 0;
}

// TakeQuadrangle, with faces i and j one face (so their lateral cells one
// cell), then the move's text.
bool TakeQuadrangleOnFace(TSpine& spine, int subtype, int surfaceIndex, const int positions[4], int thickCount,
                          int i, int j, TQuadrangle& r, TString* text) {
  if (!TakeQuadrangle(spine, surfaceIndex, positions, thickCount, 3, r)) return false;
  if (r.t[i].Object() != r.t[j].Object() || r.x[i].Object() != r.x[j].Object()) return false;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, subtype, surfaceIndex, positions);
  return true;
}


bool OpenQuadrangle(TSpine& spine, int subtype, int surfaceIndex, const int positions[4], int thickCount,
                    int faceCount, int i, int j, TQuadrangle& r, TString* text) {
  if (!TakeQuadrangle(spine, surfaceIndex, positions, thickCount, faceCount, r)) return false;
  if (r.t[i].Object() != r.t[j].Object()) return false;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, subtype, surfaceIndex, positions);
  return ReadDirections(r);
}

int SubdivideQuadrangle(TSpine& spine, const THandle& thick, int at, int* p = nullptr, int* q = nullptr) {
  return SubdivideThickEdgeAtPosition(spine, thick, at, p, q);
}

// The piece (of two) whose copy `part` passes the edge; null when neither or
// both do.
THandle PieceHolding(const THandle pieces[2], int part, const TObjectHeader* edge) {
  const bool first = TCell::FindPassage(TThickCell::Part(pieces[0], part), edge, -1, 0) >= 0;
  const bool second = TCell::FindPassage(TThickCell::Part(pieces[1], part), edge, -1, 0) >= 0;
  if (first == second) return THandle();
  return first ? pieces[0] : pieces[1];
}

// The piece that a later visit cuts: the one whose copy holds both of the
// visit's cut edges, or else the one that holds its end, or its start.
THandle PieceOfVisit(const THandle pieces[2], int part, const TObjectHeader* start, const TObjectHeader* end) {
  for (const THandle& piece : {pieces[0], pieces[1]}) {
    THandle copy = TThickCell::Part(piece, part);
    const bool both = TCell::FindPassage(copy, start, -1, 0) >= 0 && TCell::FindPassage(copy, end, -1, 0) >= 0;
    THandle other = piece.Object() == pieces[0].Object() ? pieces[1] : pieces[0];
    THandle otherCopy = TThickCell::Part(other, part);
    const bool otherBoth =
        TCell::FindPassage(otherCopy, start, -1, 0) >= 0 && TCell::FindPassage(otherCopy, end, -1, 0) >= 0;
    if (both && !otherBoth) return piece;
  }
  THandle byEnd = PieceHolding(pieces, part, end);
  return byEnd.IsValid() ? byEnd : PieceHolding(pieces, part, start);
}

// The record read the other way round the curve: E1 and E3 exchanged, and
// the faces and cells with them (X0 with X3, X1 with X2).
void Reflect(TQuadrangle& r, THandle te[4]) {
  std::swap(r.e[1], r.e[3]);
  std::swap(r.x[0], r.x[3]);
  std::swap(r.x[1], r.x[2]);
  std::swap(r.t[0], r.t[3]);
  std::swap(r.t[1], r.t[2]);
  std::swap(te[1], te[3]);
}

// Turns a lateral cell's words backwards: the directions of the crossings in
// its two faces i and j change.
bool Reverse(TQuadrangle& r, const THandle& thick, int at, int i, int j) {
  if (TThickCell::RotateParts(thick, at, 1) == 0) return false;
  for (int k : {i, j}) {
    r.inDir[k] = OtherSide(r.inDir[k]);
    r.outDir[k] = OtherSide(r.outDir[k]);
  }
  return true;
}

// The thick edges of the four crossings.
void ThickEdgesOf(TSpine& spine, const TQuadrangle& r, THandle te[4]) {
  for (int i = 0; i < 4; ++i) te[i] = ThickEdgeOfObject(spine, r.e[i]);
}

// E2 (unless it was crossed already) and E3 halved in T2; the cut edges are
// the halves the curve leaves from, which `e` (the curve turning at E2)
// tells.
bool HalveInT2(TSpine& spine, TQuadrangle& r, bool e, bool crossE2) {
  if (crossE2) {
    int p = TCell::FindPassage(r.x[2], r.e[2], -1, 0);
    if (p < 0 || SubdivideQuadrangle(spine, r.t[2], p, &p) == 0) return false;
    r.c[2] = TCell::EdgeAt(r.x[2], e ? p : p + 1);
  }
  int q = TCell::FindPassage(r.x[2], r.e[3], -1, 0);
  if (q < 0 || SubdivideQuadrangle(spine, r.t[2], q, &q) == 0) return false;
  r.c[3] = TCell::EdgeAt(r.x[2], e ? q + 1 : q);
  return true;
}

// The crossings E0 and E1 halved in T0 = T1 (turned to begin at E0), when E1
// shares no thick edge with E0: with E2 too when E1 and E2 stand at one
// passage b0 = c1 (then crossE2 is cleared), else alone. b0 and b1 are E1's
// passages in X0 and X1, c1 E2's in X1. The flag tells which piece of
// split 0 the visit of X1 cuts.
bool CrossAfterE0(TSpine& spine, TQuadrangle& r, int b0, int b1, int c1, bool& crossE2) {
  THandle t0 = r.t[0];
  if (b0 == c1) {
    r.flag = b0 < b1 ? 1 : 0;
    if (SubdivideQuadrangle(spine, t0, 0, &b0) == 0) return false;
    if (SubdivideQuadrangle(spine, t0, b0, &b0) == 0 || SubdivideQuadrangle(spine, t0, b0, &b0) == 0) return false;
    r.c[0] = TCell::EdgeAt(r.x[0], 0);
    r.c[1] = TCell::EdgeAt(r.x[0], r.flag == 1 ? b0 + 1 : b0 + 2);
    r.c[2] = TCell::EdgeAt(r.x[1], r.flag == 1 ? b0 + 1 : b0);
    crossE2 = false;
    return true;
  }
  if (SubdivideQuadrangle(spine, t0, 0, &b0, &c1) == 0) return false;
  r.c[0] = TCell::EdgeAt(r.x[0], 0);
  int w = TCell::FindPassage(r.x[0], r.e[1], -1, 0);
  if (w < 0) return false;
  r.flag = w < c1 ? 1 : 0;
  if (SubdivideQuadrangle(spine, t0, w, &w) == 0) return false;
  r.c[1] = TCell::EdgeAt(r.x[0], w + 1);
  return true;
}

// T0 turned to begin at E0's passage in X0.
bool TurnToE0(TQuadrangle& r) {
  const int start = TCell::FindPassage(r.x[0], r.e[0], -1, 0);
  return start >= 0 && TThickCell::RotateParts(r.t[0], start, 0) != 0;
}

// How often the spine edge of the thick edge runs along the spine cell of
// the thick cell.
int SpinePassages(const THandle& thickEdge, const THandle& thickCell) {
  return EdgePassageCount(TThickCell::Part(thickCell, 1), TThickEdge::Edge(thickEdge));
}

// Frame step 7 and the finisher: the four splits in cycle order, each in the
// order that keeps the new cell coherent. A lateral cell visited again is
// cut at its later visit in the piece of the earlier split that still holds
// the later cut (or as the flag says, after split 0); the face that takes a
// cut's new edge is the piece of the first output's copy that still holds
// the cut's side once every split is made.
int SplitAndFinish(TSpine& spine, TQuadrangle& r, int* limit, int* counter, TString* text, bool doubled = false) {
  TObjectHeader* spineEdges[4];
  TObjectHeader* sides[4];
  THandle faceCell[4];  // the thick cell whose copy side[i] takes new edge i
  int o[4] = {1, 1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const int from = PassageIn(r.x[i], r.c[i], doubled && i == 1);
    const int to = TCell::FindPassage(r.x[i], r.c[(i + 1) % 4], -1, 0);
    if (from < 0 || to < 0) return 0;
    TObjectHeader* old = r.t[i].Object();
    TObjectHeader* raw[2] = {};
    const int done = o[i] == 1 ? SplitThickCell(spine, r.t[i], from, to, &raw[0], &raw[1])
                               : SplitThickCell(spine, r.t[i], to, from, &raw[0], &raw[1]);
    if (done == 0) return 0;
    const THandle pieces[2] = {THandle(raw[0]), THandle(raw[1])};
    spineEdges[i] = TCell::EdgeAt(TThickCell::Part(pieces[0], 1), 0).Object();
    sides[i] = TCell::EdgeAt(TThickCell::Part(pieces[0], r.side[i]), 0).Object();
    // Faces waiting in the cell just split follow their sides.
    for (int k = 0; k < i; ++k) {
      if (faceCell[k].Object() != old) continue;
      faceCell[k] = PieceHolding(pieces, r.side[k], sides[k]);
      if (!faceCell[k].IsValid()) return 0;
    }
    faceCell[i] = pieces[0];
    for (int j = i + 1; j < 4; ++j) {
      if (r.t[j].Object() != old) continue;
      THandle next = i == 0 && r.flag != -1
                         ? pieces[r.flag == 1 ? 0 : 1]
                         : PieceOfVisit(pieces, r.side[j], r.c[j].Object(), r.c[(j + 1) % 4].Object());
      if (!next.IsValid()) return 0;
      r.t[j] = next;
      r.x[j] = TThickCell::Part(next, r.side[j]);
    }
    if (i < 3) o[i + 1] = r.outDir[i] == r.inDir[i + 1] ? OtherSide(o[i]) : o[i];
  }
  TObjectHeader* faces[4];
  for (int i = 0; i < 4; ++i) faces[i] = TThickCell::Part(faceCell[i], r.side[i]).Object();
  TComplex* surface = spine.BoundarySurfaceOf(faces[0]);
  TObjectHeader* const joined[4] = {r.c[0].Object(), r.c[1].Object(), r.c[2].Object(), r.c[3].Object()};
  return FinishQuadrangleMove(spine, surface, r.torus, faces, joined, spineEdges, sides, o, limit, counter, text);
}

}  // namespace

int QuadrangleMove(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                   TString* text) {
  TQuadrangle r;
  if (!OpenQuadrangle(spine, 6, surfaceIndex, positions, 4, 4, 0, 0, r, text)) return 0;
  // The crossings: E0 and E1 halved in T0, E2 and E3 in T2.
  int p = TCell::FindPassage(r.x[0], r.e[0], -1, 0);
  if (p < 0 || SubdivideQuadrangle(spine, r.t[0], p, &p) == 0) return 0;
  r.c[0] = TCell::EdgeAt(r.x[0], p);
  p = TCell::FindPassage(r.x[0], r.e[1], -1, 0);
  if (p < 0 || SubdivideQuadrangle(spine, r.t[0], p, &p) == 0) return 0;
  r.c[1] = TCell::EdgeAt(r.x[0], p + 1);
  const bool turns1 = r.outDir[0] == r.inDir[1];
  const bool turns2 = r.outDir[1] == r.inDir[2];
  if (!HalveInT2(spine, r, turns1 == turns2, true)) return 0;
  return SplitAndFinish(spine, r, limit, counter, text);
}

int QuadrangleMove3CellsAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text) {
  TQuadrangle r;
  if (!OpenQuadrangle(spine, 7, surfaceIndex, positions, 3, 4, 0, 1, r, text)) return 0;
  const bool e = r.outDir[1] == r.inDir[2];
  THandle t0 = r.t[0];
  if (!TurnToE0(r)) return 0;
  int b0 = TCell::FindPassage(r.x[0], r.e[1], -1, 0);
  const int b1 = TCell::FindPassage(r.x[1], r.e[1], -1, 0);
  int c1 = TCell::FindPassage(r.x[1], r.e[2], -1, 0);
  if (b0 < 0 || b1 < 0 || c1 < 0) return 0;
  bool crossE2 = true;  // E2 still to be halved in T2
  if (b1 == 0) {
    if (SubdivideQuadrangle(spine, t0, 0, &b0, &c1) == 0 || SubdivideQuadrangle(spine, t0, 0, &b0, &c1) == 0) return 0;
    r.flag = b0 < c1 ? 1 : 0;
    r.c[0] = TCell::EdgeAt(r.x[0], r.flag == 1 ? 1 : 0);
    r.c[1] = TCell::EdgeAt(r.x[1], r.flag == 1 ? 1 : 2);
  } else if (c1 == 0) {
    if (SubdivideQuadrangle(spine, t0, 0, &b0) == 0 || SubdivideQuadrangle(spine, t0, 0, &b0) == 0) return 0;
    int u = TCell::FindPassage(r.x[0], r.e[1], -1, 0);
    const int v = TCell::FindPassage(r.x[1], r.e[1], -1, 0);
    if (u < 0 || v < 0) return 0;
    r.flag = u < v ? 1 : 0;
    r.c[0] = TCell::EdgeAt(r.x[0], r.flag == 1 ? 1 : 0);
    r.c[2] = TCell::EdgeAt(r.x[1], r.flag == 1 ? 0 : 1);
    if (SubdivideQuadrangle(spine, t0, u, &u) == 0) return 0;
    r.c[1] = TCell::EdgeAt(r.x[0], u + 1);
    crossE2 = false;
  } else if (!CrossAfterE0(spine, r, b0, b1, c1, crossE2)) {
    return 0;
  }
  if (!HalveInT2(spine, r, e, crossE2)) return 0;
  return SplitAndFinish(spine, r, limit, counter, text);
}

int QuadrangleMove3CellsOpposite(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text) {
  TQuadrangle r;
  if (!OpenQuadrangle(spine, 8, surfaceIndex, positions, 3, 4, 0, 2, r, text)) return 0;
  THandle t0 = r.t[0];
  if (!TurnToE0(r)) return 0;
  int b = TCell::FindPassage(r.x[0], r.e[1], -1, 0);
  int c = TCell::FindPassage(r.x[2], r.e[2], -1, 0);
  int d = TCell::FindPassage(r.x[2], r.e[3], -1, 0);
  if (b < 0 || c < 0 || d < 0) return 0;
  auto at = [&](int face, int p) { return TCell::EdgeAt(r.x[face], p); };
  auto set = [&](THandle c0, THandle c1, THandle c2, THandle c3, int flag) {
    r.c[0] = c0;
    r.c[1] = c1;
    r.c[2] = c2;
    r.c[3] = c3;
    r.flag = flag;
  };
  if ((d == 0 && b == c) || (c == 0 && b == d)) {
    const bool ad = d == 0;
    if (SubdivideQuadrangle(spine, t0, 0, &b) == 0 || SubdivideQuadrangle(spine, t0, 0, &b) == 0) return 0;
    if (SubdivideQuadrangle(spine, t0, b, &b) == 0 || SubdivideQuadrangle(spine, t0, b, &b) == 0) return 0;
    if (ad) set(at(0, 0), at(0, b + 2), at(2, b + 1), at(2, 1), 0);
    else set(at(0, 0), at(0, b + 2), at(2, 2), at(2, b), 0);
  } else if (d == 0 || c == 0) {
    // E3 (or E2) shares E0's thick edge; the other crossing stands apart.
    const bool ad = d == 0;
    int other = ad ? c : d;
    if (SubdivideQuadrangle(spine, t0, 0, &b, &other) == 0 || SubdivideQuadrangle(spine, t0, 0, &b, &other) == 0) return 0;
    if (SubdivideQuadrangle(spine, t0, b, &b, &other) == 0 || SubdivideQuadrangle(spine, t0, other, &b, &other) == 0) return 0;
    const bool below = other < b;
    if (ad) {
      if (below) set(at(0, 0), at(0, b + 1), at(2, other + 1), at(2, 1), 0);
      else set(at(0, 1), at(0, b + 1), at(2, other + 1), at(2, 0), 1);
    } else {
      if (below) set(at(0, 0), at(0, b + 1), at(2, 2), at(2, other), 0);
      else set(at(0, 1), at(0, b + 1), at(2, 1), at(2, other), 1);
    }
  } else if (b == c || b == d) {
    // E1 shares a thick edge with E2 (or E3).
    const bool bc = b == c;
    int other = bc ? d : c;
    if (SubdivideQuadrangle(spine, t0, 0, &b, &other) == 0 || SubdivideQuadrangle(spine, t0, other, &b, &other) == 0) return 0;
    if (SubdivideQuadrangle(spine, t0, b, &b, &other) == 0 || SubdivideQuadrangle(spine, t0, b, &b, &other) == 0) return 0;
    const bool below = other < b;
    if (bc) {
      if (below) set(at(0, 0), at(0, b + 2), at(2, b + 1), at(2, other), 0);
      else set(at(0, 0), at(0, b + 1), at(2, b + 2), at(2, other), 1);
    } else {
      if (below) set(at(0, 0), at(0, b + 2), at(2, other + 1), at(2, b), 0);
      else set(at(0, 0), at(0, b + 1), at(2, other + 1), at(2, b + 1), 1);
    }
  } else if (c < b) {
    if (SubdivideQuadrangle(spine, t0, b, &b, &c) == 0) return 0;
    r.c[1] = at(0, b + 1);
    if (SubdivideQuadrangle(spine, t0, c, &c) == 0) return 0;
    r.c[2] = at(2, c + 1);
    d = TCell::FindPassage(r.x[2], r.e[3], -1, 0);
    if (d < 0 || SubdivideQuadrangle(spine, t0, d, &d) == 0) return 0;
    r.c[3] = at(2, d);
    if (SubdivideQuadrangle(spine, t0, 0) == 0) return 0;
    r.c[0] = at(0, 0);
    r.flag = 0;
  } else if (c > b && d > b) {
    if (SubdivideQuadrangle(spine, t0, d, &c, &d) == 0) return 0;
    r.c[3] = at(2, d);
    if (SubdivideQuadrangle(spine, t0, c, &c) == 0) return 0;
    r.c[2] = at(2, c + 1);
    b = TCell::FindPassage(r.x[0], r.e[1], -1, 0);
    if (b < 0 || SubdivideQuadrangle(spine, t0, b, &b) == 0) return 0;
    r.c[1] = at(0, b + 1);
    if (SubdivideQuadrangle(spine, t0, 0) == 0) return 0;
    r.c[0] = at(0, 0);
    r.flag = 1;
  } else {
    // d < b < c: the chords would cross, which the finder never offers.
    return 0;
  }
  return SplitAndFinish(spine, r, limit, counter, text);
}

int QuadrangleMove3FacesOpposite(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text) {
  TQuadrangle r;
  if (!TakeQuadrangleOnFace(spine, 10, surfaceIndex, positions, 3, 0, 2, r, text)) return 0;
  THandle t0 = r.t[0];
  THandle x0 = r.x[0];
  const int a = TCell::FindPassage(x0, r.e[0], -1, 0);
  const int p1 = TCell::FindPassage(x0, r.e[1], -1, 0);
  const int p2 = TCell::FindPassage(x0, r.e[2], -1, 0);
  const int d = TCell::FindPassage(x0, r.e[3], -1, 0);
  if (a < 0 || p1 < 0 || p2 < 0 || d < 0) return 0;
  const int lo = std::min(p1, p2);
  const int hi = std::max(p1, p2);
  // Read so that the chords (E0, E1) and (E2, E3) lie side by side.
  const bool forwards = ChordsSideBySide(a, lo, hi, d);
  if (TThickCell::RotateParts(t0, a, forwards ? 0 : 1) == 0) return 0;
  if (TCell::FindPassage(x0, r.e[2], -1, 0) < TCell::FindPassage(x0, r.e[1], -1, 0)) std::swap(r.e[1], r.e[2]);
  if (!ReadDirections(r)) return 0;
  if (SubdivideQuadrangle(spine, t0, 0) == 0) return 0;
  r.c[0] = TCell::EdgeAt(x0, 0);
  for (int i = 1; i <= 3; ++i) {
    int p = TCell::FindPassage(x0, r.e[i], -1, 0);
    if (p < 0 || SubdivideQuadrangle(spine, t0, p, &p) == 0) return 0;
    r.c[i] = TCell::EdgeAt(x0, i == 2 ? p : p + 1);
  }
  r.flag = 1;
  return SplitAndFinish(spine, r, limit, counter, text);
}

int QuadrangleMove3FacesAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text) {
  TQuadrangle r;
  if (!TakeQuadrangleOnFace(spine, 9, surfaceIndex, positions, 3, 0, 1, r, text)) return 0;
  if (!ReadDirections(r, true)) return 0;
  THandle t0 = r.t[0];
  THandle x0 = r.x[0];
  bool forwards = true;
  if (!TurnDoubledFace(r, forwards)) return 0;
  if (!forwards)
    for (int i = 0; i < 2; ++i) {
      r.inDir[i] = OtherSide(r.inDir[i]);
      r.outDir[i] = OtherSide(r.outDir[i]);
    }
  int b = TCell::FindPassage(x0, r.e[1], -1, 0);
  int c = TCell::FindPassage(x0, r.e[2], -1, 0);
  if (b < 0 || c < 0) return 0;
  const bool e = r.outDir[1] == r.inDir[2];
  if (SubdivideQuadrangle(spine, t0, 0, &b, &c) == 0) return 0;
  r.c[0] = TCell::EdgeAt(x0, 0);
  if (SubdivideQuadrangle(spine, t0, b, &b, &c) == 0) return 0;
  r.c[1] = TCell::EdgeAt(x0, b + 1);
  if (SubdivideQuadrangle(spine, t0, c, &c) == 0) return 0;
  r.c[2] = TCell::EdgeAt(x0, c + 1);
  int p = TCell::FindPassage(r.x[2], r.e[3], -1, 0);
  if (p < 0 || SubdivideQuadrangle(spine, r.t[2], p, &p) == 0) return 0;
  r.c[3] = TCell::EdgeAt(r.x[2], e ? p : p + 1);
  r.flag = 1;
  return SplitAndFinish(spine, r, limit, counter, text, true);
}

namespace {

// Subtypes 12 and 14 (T0 = T2, T1 = T3): the sides put in the finder's
// normal order by their thick edges, T1 read so that the curve leaves X0
// and enters X1 in opposite directions, T0 turned to begin at E0, then the
// crossings halved by the pattern of shared thick edges. With `oneFace` (14)
// X0 = X2 and every crossing of T0 is read in X0.
int AlternatingQuadrangle(TSpine& spine, int subtype, int surfaceIndex, const int positions[4], int* limit,
                          int* counter, TString* text) {
  const bool oneFace = subtype == 14;
  TQuadrangle r;
  if (!TakeQuadrangle(spine, surfaceIndex, positions, 2, oneFace ? 3 : 4, r)) return 0;
  if (r.t[0].Object() != r.t[2].Object() || r.t[1].Object() != r.t[3].Object()) return 0;
  if (oneFace && r.x[0].Object() != r.x[2].Object()) return 0;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, subtype, surfaceIndex, positions);
  THandle te[4];
  int count = 0;
  CountDistinctThickEdgesOfFour(spine, r.e, te, r.x, r.t, &count);
  if (!oneFace && count == 2 && te[0].Object() == te[2].Object() && SpinePassages(te[0], r.t[0]) == 2)
    Reflect(r, te);
  if (!ReadDirections(r)) return 0;
  THandle t0 = r.t[0];
  THandle t1 = r.t[1];
  if (r.outDir[0] == r.inDir[1] && !Reverse(r, t1, 0, 1, 3)) return 0;
  if (!TurnToE0(r)) return 0;
  THandle x0 = r.x[0];
  THandle x1 = r.x[1];
  THandle x2 = r.x[2];
  THandle x3 = r.x[3];
  int p1 = TCell::FindPassage(x0, r.e[1], -1, 0);
  int p2 = TCell::FindPassage(x2, r.e[2], -1, 0);
  int p3 = TCell::FindPassage(x2, r.e[3], -1, 0);
  if (p1 < 0 || p2 < 0 || p3 < 0) return 0;
  const bool t01 = te[0].Object() == te[1].Object();
  const bool t23 = te[2].Object() == te[3].Object();
  const bool t02 = te[0].Object() == te[2].Object();
  const bool t13 = te[1].Object() == te[3].Object();
  auto at = [](const THandle& face, int p) { return TCell::EdgeAt(face, p); };
  auto rotateAt = [&](const THandle& thick, const THandle& face, const THandle& edge) {
    const int p = TCell::FindPassage(face, edge, -1, 0);
    return p >= 0 && TThickCell::RotateParts(thick, p, 0) != 0;
  };
  // E1 and E2 halved in T1 next to each other, E3 with them (te1 = te3).
  auto halveInT1 = [&]() {
    if (!rotateAt(t1, x1, r.e[1])) return false;
    if (SubdivideQuadrangle(spine, t1, 0) == 0) return false;
    r.c[1] = at(x1, 0);
    int v = TCell::FindPassage(x3, r.e[3], -1, 0);
    if (v < 0 || SubdivideQuadrangle(spine, t1, v, &v) == 0) return false;
    r.c[3] = at(x3, v + 1);
    int w = TCell::FindPassage(x1, r.e[2], -1, 0);
    if (w < 0 || SubdivideQuadrangle(spine, t1, w, &w, &v) == 0 || SubdivideQuadrangle(spine, t1, w, &w, &v) == 0) return false;
    const bool below = v < w;
    r.c[2] = at(x1, below ? w + 2 : w + 1);
    r.c[0] = at(x3, below ? w : w + 1);
    return true;
  };
  if (t01 && t23) {
    int p = TCell::FindPassage(x1, r.e[1], -1, 0);
    if (p < 0 || SubdivideQuadrangle(spine, t1, p, &p) == 0 || SubdivideQuadrangle(spine, t1, p, &p) == 0) return 0;
    r.c[0] = at(x3, p + 1);
    r.c[1] = at(x1, p);
    int q = TCell::FindPassage(x1, r.e[2], -1, 0);
    if (q < 0 || SubdivideQuadrangle(spine, t1, q, &q) == 0 || SubdivideQuadrangle(spine, t1, q, &q) == 0) return 0;
    r.c[2] = at(x1, q + 2);
    r.c[3] = at(x3, q + 1);
  } else if (oneFace && t02 && t13) {
    int p = TCell::FindPassage(x1, r.e[1], -1, 0);
    if (p < 0 || SubdivideQuadrangle(spine, t1, p, &p) == 0 || SubdivideQuadrangle(spine, t1, p, &p) == 0) return 0;
    r.c[1] = at(x1, p + 1);
    r.c[3] = at(x3, p + 1);
    int q = TCell::FindPassage(x3, r.e[0], -1, 0);
    if (q < 0 || SubdivideQuadrangle(spine, t1, q, &q) == 0 || SubdivideQuadrangle(spine, t1, q, &q) == 0) return 0;
    r.c[0] = at(x3, q + 1);
    r.c[2] = at(x1, q + 1);
  } else if (t02 && t13 && SpinePassages(te[1], t0) == 1) {
    if (SubdivideQuadrangle(spine, t0, 0, &p1) == 0 || SubdivideQuadrangle(spine, t0, 0, &p1) == 0) return 0;
    r.c[0] = at(x0, 0);
    r.c[2] = at(x2, 2);
    if (SubdivideQuadrangle(spine, t0, p1, &p1) == 0 || SubdivideQuadrangle(spine, t0, p1, &p1) == 0) return 0;
    r.c[1] = at(x0, p1 + 2);
    r.c[3] = at(x2, p1);
  } else if (t02 && t13) {
    const bool f1 = p3 < p1;
    if (!rotateAt(t1, x1, r.e[1])) return 0;
    const int e0 = TCell::FindPassage(x3, r.e[0], -1, 0);
    const int e2 = TCell::FindPassage(x1, r.e[2], -1, 0);
    if (e0 < 0 || e2 < 0) return 0;
    const bool f2 = e0 < e2;
    if (SubdivideQuadrangle(spine, t0, 0) == 0 || SubdivideQuadrangle(spine, t0, 0) == 0) return 0;
    r.c[0] = at(x0, f1 ? 0 : 1);
    r.c[2] = at(x2, f1 ? 2 : 1);
    if (SubdivideQuadrangle(spine, t1, 0) == 0 || SubdivideQuadrangle(spine, t1, 0) == 0) return 0;
    r.c[1] = at(x1, f2 ? 0 : 1);
    r.c[3] = at(x3, f2 ? 2 : 1);
  } else if (t01 && !t23) {
    if (!rotateAt(t1, x1, r.e[1])) return 0;
    if (SubdivideQuadrangle(spine, t1, 0) == 0 || SubdivideQuadrangle(spine, t1, 0) == 0) return 0;
    int u = TCell::FindPassage(x1, r.e[2], -1, 0);
    int v = TCell::FindPassage(x3, r.e[3], -1, 0);
    if (u < 0 || v < 0 || SubdivideQuadrangle(spine, t1, u, &u, &v) == 0 || SubdivideQuadrangle(spine, t1, v, &u, &v) == 0) return 0;
    const bool below = v < u;
    r.c[0] = at(x3, below ? 1 : 0);
    r.c[1] = at(x1, below ? 0 : 1);
    r.c[2] = at(x1, u + 1);
    r.c[3] = at(x3, v + 1);
  } else if (t02 && !t13 && (oneFace || p2 != 0)) {
    if (!halveInT1()) return 0;
  } else if (t02 && !t13) {
    if (SubdivideQuadrangle(spine, t0, 0, &p1, &p3) == 0 || SubdivideQuadrangle(spine, t0, 0, &p1, &p3) == 0) return 0;
    const bool below = p3 < p1;
    r.c[0] = at(x0, below ? 0 : 1);
    r.c[2] = at(x2, below ? 2 : 1);
    if (SubdivideQuadrangle(spine, t0, p1, &p1, &p3) == 0) return 0;
    r.c[1] = at(x0, p1 + 1);
    if (SubdivideQuadrangle(spine, t0, p3, &p3) == 0) return 0;
    r.c[3] = at(x2, p3);
  } else if (p3 > 0 && p2 < p1) {
    if (SubdivideQuadrangle(spine, t0, p1, &p1, &p2) == 0) return 0;
    r.c[1] = at(x0, p1 + 1);
    if (SubdivideQuadrangle(spine, t0, p2, &p2) == 0) return 0;
    r.c[2] = at(x2, oneFace ? p2 : p2 + 1);
    p3 = TCell::FindPassage(x2, r.e[3], -1, 0);
    if (p3 < 0 || SubdivideQuadrangle(spine, t0, p3, &p3) == 0) return 0;
    r.c[3] = at(x2, oneFace ? p3 + 1 : p3);
    if (SubdivideQuadrangle(spine, t0, 0) == 0) return 0;
    r.c[0] = at(x0, 0);
  } else if (p2 > p1 && p3 > p1) {
    // The later of E2 and E3 first, so that the earlier keeps its place.
    if (p3 > p2) {
      if (SubdivideQuadrangle(spine, t0, p3, &p2, &p3) == 0) return 0;
      r.c[3] = at(x2, oneFace ? p3 + 1 : p3);
      if (SubdivideQuadrangle(spine, t0, p2, &p2) == 0) return 0;
      r.c[2] = at(x2, oneFace ? p2 : p2 + 1);
    } else {
      if (SubdivideQuadrangle(spine, t0, p2, &p2, &p3) == 0) return 0;
      r.c[2] = at(x2, oneFace ? p2 : p2 + 1);
      if (SubdivideQuadrangle(spine, t0, p3, &p3) == 0) return 0;
      r.c[3] = at(x2, oneFace ? p3 + 1 : p3);
    }
    p1 = TCell::FindPassage(x0, r.e[1], -1, 0);
    if (p1 < 0 || SubdivideQuadrangle(spine, t0, p1, &p1) == 0) return 0;
    r.c[1] = at(x0, p1 + 1);
    if (SubdivideQuadrangle(spine, t0, 0) == 0) return 0;
    r.c[0] = at(x0, 0);
  } else {
    // P3 < P1 < P2: crossing chords, which the finder never offers.
    return 0;
  }
  return SplitAndFinish(spine, r, limit, counter, text);
}

}  // namespace

int QuadrangleMove2CellsAlternating(TSpine& spine, int surfaceIndex, const int positions[4], int* limit,
                                    int* counter, TString* text) {
  return AlternatingQuadrangle(spine, 12, surfaceIndex, positions, limit, counter, text);
}

int QuadrangleMove2Cells3FacesAlternating(TSpine& spine, int surfaceIndex, const int positions[4], int* limit,
                                          int* counter, TString* text) {
  return AlternatingQuadrangle(spine, 14, surfaceIndex, positions, limit, counter, text);
}

int QuadrangleMove2CellsAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text) {
  TQuadrangle r;
  if (!TakeQuadrangle(spine, surfaceIndex, positions, 2, 4, r)) return 0;
  if (text != nullptr) ReportPolygonMoveCells(*text, spine, 11, surfaceIndex, positions);
  THandle te[4];
  ThickEdgesOf(spine, r, te);
  if (te[0].Object() == te[3].Object() || (te[0].Object() != te[1].Object() && te[2].Object() == te[3].Object()) ||
      (te[0].Object() == te[2].Object() && SpinePassages(te[0], r.t[2]) == 2))
    Reflect(r, te);
  if (r.t[0].Object() != r.t[1].Object() || r.t[2].Object() != r.t[3].Object()) return 0;
  if (!ReadDirections(r)) return 0;
  const bool e = r.outDir[1] == r.inDir[2];
  const bool f01 = te[0].Object() == te[1].Object();
  const bool f02 = te[0].Object() == te[2].Object();
  const bool f23 = te[2].Object() == te[3].Object();
  THandle t0 = r.t[0];
  THandle t2 = r.t[2];
  THandle x0 = r.x[0];
  THandle x1 = r.x[1];
  THandle x2 = r.x[2];
  THandle x3 = r.x[3];
  if (!TurnToE0(r)) return 0;
  int b0 = TCell::FindPassage(x0, r.e[1], -1, 0);
  const int b1 = TCell::FindPassage(x1, r.e[1], -1, 0);
  int c1 = TCell::FindPassage(x1, r.e[2], -1, 0);
  if (b0 < 0 || b1 < 0 || c1 < 0) return 0;
  auto at = [](const THandle& face, int p) { return TCell::EdgeAt(face, p); };
  // T2 (= T3) turned to begin at E0's crossing in X3; whether E3 comes
  // earlier in X2 than in X3 there.
  auto e3EarlierInX2 = [&](bool& earlier) {
    const int q = TCell::FindPassage(x3, r.e[0], -1, 0);
    if (q < 0 || TThickCell::RotateParts(t2, q, 0) == 0) return false;
    const int u = TCell::FindPassage(x2, r.e[3], -1, 0);
    const int v = TCell::FindPassage(x3, r.e[3], -1, 0);
    if (u < 0 || v < 0) return false;
    earlier = u < v;
    return true;
  };
  bool crossE2 = !f23;  // E2 still to be halved in T2
  if (f01 && f02) {
    bool earlier = false;
    if (!e3EarlierInX2(earlier)) return 0;
    for (int k = 0; k < 3; ++k)
      if (SubdivideQuadrangle(spine, t0, 0, &b0) == 0) return 0;
    const bool first = e == earlier;
    r.c[0] = at(x0, first ? 0 : 2);
    r.c[1] = at(x1, first ? 3 : 1);
    r.flag = first ? 0 : 1;
    r.c[2] = at(x1, b0 + 1);
    crossE2 = false;
  } else if (b1 == 0 && c1 != b0) {
    if (SubdivideQuadrangle(spine, t0, 0, &b0, &c1) == 0 || SubdivideQuadrangle(spine, t0, 0, &b0, &c1) == 0) return 0;
    r.flag = b0 < c1 ? 1 : 0;
    r.c[0] = at(x0, r.flag == 1 ? 1 : 0);
    r.c[1] = at(x1, r.flag == 1 ? 1 : 2);
  } else if (f02 && !f01) {
    bool earlier = false;
    if (!e3EarlierInX2(earlier)) return 0;
    if (SubdivideQuadrangle(spine, t0, 0, &c1) == 0 || SubdivideQuadrangle(spine, t0, 0, &c1) == 0) return 0;
    int u = TCell::FindPassage(x0, r.e[1], -1, 0);
    const int v = TCell::FindPassage(x1, r.e[1], -1, 0);
    if (u < 0 || v < 0) return 0;
    r.flag = u < v ? 1 : 0;
    const bool first = e == earlier;
    r.c[0] = at(x0, first ? 0 : 1);
    r.c[2] = at(x1, first ? c1 + 1 : c1);
    if (SubdivideQuadrangle(spine, t0, u, &u) == 0) return 0;
    r.c[1] = at(x0, u + 1);
    crossE2 = false;
  } else if (!CrossAfterE0(spine, r, b0, b1, c1, crossE2)) {
    return 0;
  }
  if (!f23) {
    if (!HalveInT2(spine, r, e, crossE2)) return 0;
  } else {
    // E2 and E3 on one thick edge: T2 read from E2 so that they follow.
    const int p = TCell::FindPassage(x2, r.e[2], -1, 0);
    if (p < 0) return 0;
    if (r.outDir[1] != r.inDir[2]) {
      if (!Reverse(r, t2, p, 2, 3)) return 0;
    } else if (TThickCell::RotateParts(t2, p, 0) == 0) {
      return 0;
    }
    int sPos = TCell::FindPassage(x2, r.e[3], -1, 0);
    if (sPos < 0 || SubdivideQuadrangle(spine, t2, 0, &sPos) == 0 || SubdivideQuadrangle(spine, t2, 0, &sPos) == 0) return 0;
    const int tPos = TCell::FindPassage(x3, r.c[0], -1, 0);
    if (tPos < 0) return 0;
    const bool below = sPos < tPos;
    r.c[2] = at(x2, below ? 1 : 0);
    r.c[3] = at(x3, below ? 1 : 2);
  }
  return SplitAndFinish(spine, r, limit, counter, text);
}

int QuadrangleMove2Cells3FacesAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit,
                                       int* counter, TString* text) {
  TQuadrangle r;
  if (!TakeQuadrangleOnFace(spine, 13, surfaceIndex, positions, 2, 0, 1, r, text)) return 0;
  if (r.t[2].Object() != r.t[3].Object()) return 0;
  THandle te[4];
  ThickEdgesOf(spine, r, te);
  if (te[0].Object() == te[3].Object()) {
    std::swap(r.e[0], r.e[2]);
    std::swap(te[0], te[2]);
    std::swap(r.x[2], r.x[3]);
  }
  THandle t0 = r.t[0];
  THandle t2 = r.t[2];
  THandle x0 = r.x[0];
  THandle x2 = r.x[2];
  THandle x3 = r.x[3];
  bool forwards = true;
  if (!TurnDoubledFace(r, forwards)) return 0;
  if (!ReadDirections(r, true)) return 0;
  if (r.outDir[1] == r.inDir[2]) {
    const int p = TCell::FindPassage(x2, r.e[2], -1, 0);
    if (p < 0 || !Reverse(r, t2, p, 2, 3)) return 0;
  }
  auto at = [](const THandle& face, int p) { return TCell::EdgeAt(face, p); };
  auto startT2AtE2 = [&]() {
    const int p = TCell::FindPassage(x2, r.e[2], -1, 0);
    return p == 0 || (p > 0 && TThickCell::RotateParts(t2, p, 0) != 0);
  };
  auto crossE1 = [&]() {
    int b = TCell::FindPassage(x0, r.e[1], -1, 0);
    if (b < 0 || SubdivideQuadrangle(spine, t0, b, &b) == 0) return false;
    r.c[1] = at(x0, b + 1);
    return true;
  };
  if (te[0].Object() == te[2].Object()) {
    if (!startT2AtE2()) return 0;
    int x = TCell::FindPassage(x2, r.e[3], -1, 0);
    int y = TCell::FindPassage(x3, r.e[3], -1, 0);
    if (x < 0 || y < 0 || SubdivideQuadrangle(spine, t2, 0, &x, &y) == 0 || SubdivideQuadrangle(spine, t2, 0, &x, &y) == 0) return 0;
    const bool below = y < x;
    r.c[2] = at(x2, below ? 0 : 1);
    r.c[0] = at(x3, below ? 1 : 0);
    if (SubdivideQuadrangle(spine, t2, x, &x) == 0) return 0;
    r.c[3] = at(x2, x + 1);
    if (!crossE1()) return 0;
  } else if (te[2].Object() == te[3].Object()) {
    if (!startT2AtE2()) return 0;
    const int x = TCell::FindPassage(x2, r.e[3], -1, 0);
    int w = TCell::FindPassage(x3, r.e[0], -1, 0);
    if (x < 0 || w < 0) return 0;
    const bool below = w < x;
    if (SubdivideQuadrangle(spine, t2, w, &w) == 0) return 0;
    r.c[0] = at(x3, w);
    if (SubdivideQuadrangle(spine, t2, 0) == 0 || SubdivideQuadrangle(spine, t2, 0) == 0) return 0;
    r.c[2] = at(x2, below ? 0 : 1);
    r.c[3] = at(x3, below ? 2 : 1);
    if (!crossE1()) return 0;
  } else {
    int b = TCell::FindPassage(x0, r.e[1], -1, 0);
    int c = TCell::FindPassage(x0, r.e[2], -1, 0);
    if (b < 0 || c < 0 || SubdivideQuadrangle(spine, t0, 0, &b, &c) == 0) return 0;
    r.c[0] = at(x0, 0);
    if (SubdivideQuadrangle(spine, t0, b, &b, &c) == 0) return 0;
    r.c[1] = at(x0, b + 1);
    if (SubdivideQuadrangle(spine, t0, c, &c) == 0) return 0;
    r.c[2] = at(x0, c + 1);
    int q = TCell::FindPassage(x2, r.e[3], -1, 0);
    if (q < 0 || SubdivideQuadrangle(spine, t2, q, &q) == 0) return 0;
    r.c[3] = at(x2, q + 1);
  }
  r.flag = 1;
  // As in subtype 9, the second visit of X0 meets E1 at its second passage.
  return SplitAndFinish(spine, r, limit, counter, text, true);
}
