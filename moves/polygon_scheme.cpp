// The common end of the biangle and triangle moves. See polygon_scheme.h.
#include "moves/polygon_scheme.h"

#include <algorithm>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/bipass.h"
#include "moves/piercing.h"
#include "moves/surface_rebuild.h"
#include "moves/thick_surgery.h"

int SplitFace(TSpine& spine, const THandle& thick, const THandle& face, int p, int q, bool atNeighbours,
              THandle& kept, THandle& other) {
  // At the neighbours, p moves one passage in direction 1 and q one in direction 0. The two
  // outputs are then exchanged below, so that kept is always the piece the new cell borders.
  if (atNeighbours) {
    p = TCell::NeighbourIndex(face, p, 1);
    q = TCell::NeighbourIndex(face, q, 0);
  }
  TObjectHeader* raw[2] = {};
  if (SplitThickCell(spine, thick, p, q, &raw[0], &raw[1]) == 0) return 0;
  kept = THandle(raw[atNeighbours ? 1 : 0]);
  other = THandle(raw[atNeighbours ? 0 : 1]);
  return 1;
}

void GlueNewThickCell(TSpine& spine, TComplex& surface, const THandle& thick, const THandle& cell,
                      const THandle& part2, const THandle& part3) {
  // The spine cell goes into the spine with its boundary before the three parts of the thick cell
  // are assigned to it.
  spine.AddCellWithBoundary(cell);
  TCell::JoinCorners(part2, surface.Objects());
  TThickCell* t = TThickCell::Of(thick);
  t->cell.Assign(thick, cell);
  t->plusCopy.Assign(thick, part2);
  t->minusCopy.Assign(thick, part3);
}

// Any cell that is not part 2 yields 3, even a cell that does not belong to this thick cell.
int PartOfCell(const TObjectHeader* thickCell, const TObjectHeader* cell) {
  return TThickCell::Part(thickCell, 2).Object() == cell ? 2 : 3;
}

// The first loop checks every cut before any object is created, so a bad cut found there changes
// nothing. A failure in the second loop comes after the new cell is glued and leaves the spine
// half rebuilt.
THandle GluePolygonScheme(TSpine& spine, TComplex& surface, const std::vector<TPolygonCut>& cuts,
                          std::vector<THandle>& newEdges) {
  std::vector<THandle> thickEdges;
  std::vector<TObjectHeader*> corners;
  for (const TPolygonCut& cut : cuts) {
    if (TCell::FindPassage(cut.copy, cut.side, -1, 0) < 0) return THandle();
    if (spine.BoundarySurfaceOf(cut.copy) != &surface) return THandle();
    thickEdges.push_back(ThickEdgeOfObject(spine, cut.spineEdge));
    if (!thickEdges.back().IsValid()) return THandle();
    for (int n = 1; n <= 2; ++n) {
      TObjectHeader* v = TEdge::End(cut.side, n).Object();
      // Each end vertex is kept once even when several sides share it.
      if (v != nullptr && std::find(corners.begin(), corners.end(), v) == corners.end()) corners.push_back(v);
    }
  }
  TObjectManager& objects = surface.Objects();
  THandle newThick(spine.Objects().CreateObject(kThickCellKind));
  THandle cell(spine.Objects().CreateObject(kCellKind));
  THandle outer(objects.CreateObject(kCellKind));  // part 2, on the new edges
  THandle inner(objects.CreateObject(kCellKind));  // part 3, on the cuts' sides
  newEdges.clear();
  for (const TPolygonCut& cut : cuts) {
    // All three boundaries take the cuts in the same order and direction, so the k-th new edge
    // stands opposite the k-th side and the k-th spine edge.
    TCell::AppendPassage(cell, cut.spineEdge, cut.direction);
    TCell::AppendPassage(inner, cut.side, cut.direction);
    newEdges.emplace_back(objects.CreateObject(kEdgeKind));
    TCell::AppendPassage(outer, newEdges.back(), cut.direction);
  }
  GlueNewThickCell(spine, surface, newThick, cell, outer, inner);
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const TPolygonCut& cut = cuts[k];
    const int at = TCell::FindPassage(cut.copy, cut.side, -1, 0);
    // The new edge replaces the side in the copy with the copy's own direction at that passage, so
    // afterwards the side is passed only by part 3.
    if (at < 0 || TCell::ReplacePassage(cut.copy, at, newEdges[k], TCell::DirectionAt(cut.copy, at)) == 0)
      return THandle();
    TThickEdge::AddSide(thickEdges[k], newEdges[k], 2);
  }
  RebuildSurfaceVertices(surface, corners);
  return newThick;
}

int FinishPolygonScheme(TSpine& spine, TComplex* surface, const THandle& newThickCell) {
  // The surface is split first, so that each part of the new cell reports the piece it now lies
  // on.
  spine.SplitBoundarySurface(surface);
  TComplex* sphere = nullptr;
  for (int part : {3, 2}) {
    TComplex* s = spine.BoundarySurfaceOf(TThickCell::Part(newThickCell, part));
    // If both banks are spheres, both lose their labels and the part 2 sphere, checked last, is
    // the one pierced next to.
    if (s != nullptr && spine.BoundarySurfaceClass(s) == 1) {
      s->ResetEdgeLabels(-1);
      sphere = s;
    }
  }
  if (sphere == nullptr) return 0;
  PierceLongestAdjacentCell(spine, sphere, newThickCell);
  return 1;
}

// The autocrossing triangle's piercing: among the pieces that its splits
// made and that are still cells of the spine, the longest spine cell (the
// first of equal length) whose piercing is delicate; none when no piece
// qualifies.
void PierceLongestPiece(TSpine& spine, const std::vector<THandle>& made) {
  THandle best;
  int bestLength = 0;
  // The search starts at length 0 and keeps a piece only when it is strictly longer, so among
  // equal lengths the first qualifying piece wins.
  for (const THandle& piece : made) {
    THandle cell = TThickCell::Part(piece, 1);
    // A negative ordinal means the piece is no longer a cell of the spine, so it is skipped.
    if (!cell.IsValid() || spine.CellOrdinal(cell) < 0) continue;
    const int length = TCell::BoundaryLength(cell);
    if (length > bestLength && ClassifyPiercing(spine, cell) == 1) {
      best = cell;
      bestLength = length;
    }
  }
  if (best.IsValid()) PierceCellQuietly(spine, spine.CellOrdinal(best));
}
