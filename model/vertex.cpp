// Vertices: incidence bookkeeping, merging, and the special vertex test.
//
// At a true vertex of a special polyhedron four edges meet and six sheets:
// the link of the vertex (the boundary of a small ball around it, cut by the
// polyhedron) is the complete graph K4, whose four nodes are the four edge
// ends and whose six arcs are the corners of the cells at the vertex. The test
// in HasSpecialNeighbourhood reads this off the boundary words: a corner of a
// cell joins edge ends i and j when the cell arrives at the vertex through end
// i and leaves through end j at once (or the reverse). The vertex is special
// when each of the six pairs of ends is joined by some corner.
#include "model/vertex.h"

#include <initializer_list>

#include "model/cell.h"
#include "model/edge.h"
#include "model/objman.h"

int TVertex::Valency(const TObjectHeader* vertex) {
  const TVertex* v = Of(vertex);
  return v == nullptr ? 0 : v->edgeList.Count();
}

THandle TVertex::EdgeAt(const TObjectHeader* vertex, int i) {
  const TVertex* v = Of(vertex);
  return v == nullptr ? THandle() : THandle(v->edgeList.At(i));
}

THandle TVertex::SecondListAt(const TObjectHeader* vertex, int i) {
  const TVertex* v = Of(vertex);
  return v == nullptr ? THandle() : THandle(v->cellList.At(i));
}

THandle TVertex::AttachedCell(const TObjectHeader* vertex) {
  const TVertex* v = Of(vertex);
  return v == nullptr ? THandle() : v->attachedCell;
}

bool TVertex::HasAttachedCell(const TObjectHeader* vertex) {
  const TVertex* v = Of(vertex);
  return v != nullptr && v->attachedCell.IsValid();
}

int TVertex::EdgeIndex(const TObjectHeader* vertex, const TObjectHeader* edge) {
  const TVertex* v = Of(vertex);
  if (v == nullptr || edge == nullptr) return -1;
  return v->edgeList.IndexOf(edge);
}

int TVertex::SwapEdges(TObjectHeader* vertex, int i, int j) {
  TVertex* v = Of(vertex);
  if (v == nullptr || i < 0 || j < 0 || i >= v->edgeList.Count() || j >= v->edgeList.Count())
    return 0;
  v->edgeList.Swap(i, j);
  return 1;
}

void TVertex::AddEdgeAndRelink(TObjectHeader* vertex, TObjectHeader* edge) {
  TVertex* v = Of(vertex);
  const TEdge* e = TEdge::Of(edge);
  if (SuspendVertexBookkeeping != 0 || v == nullptr || e == nullptr) return;
  v->edgeList.Append(edge);
  for (int i = 0; i < e->cellList.Count(); ++i) v->cellList.Append(e->cellList.At(i));
}

int TVertex::DetachEdge(TObjectHeader* vertex, TObjectHeader* edge) {
  TVertex* v = Of(vertex);
  const TEdge* e = TEdge::Of(edge);
  if (SuspendVertexBookkeeping != 0 || v == nullptr || e == nullptr) return 0;
  // One search, inline on a short list: the last occurrence is both the
  // test and the one removed (every edge removal detaches both its ends).
  THandle keep(edge);
  if (RemoveLastEntry(v->edgeList, edge) == 0) return 0;
  for (int i = 0; i < e->cellList.Count(); ++i) RemoveLastEntry(v->cellList, e->cellList.At(i));
  return 1;
}

int TVertex::ReplaceEdgeAt(TObjectHeader* vertex, int p, int oldEnd, TObjectHeader* newEdge,
                           int newEnd) {
  TVertex* v = Of(vertex);
  if (SuspendVertexBookkeeping != 0 || v == nullptr || TEdge::Of(newEdge) == nullptr) return 0;
  if (p < 0 || p >= v->edgeList.Count()) return 0;
  THandle keepVertex(vertex);
  THandle oldEdge(v->edgeList.At(p));
  THandle keepNew(newEdge);
  v->edgeList.SetAt(p, newEdge);
  {
    // Move the ends without letting the vertex's edge list be touched again.
    TSuspendVertexBookkeepingScope suspend;
    TEdge::DetachEnd(oldEdge, oldEnd, 1);
    TEdge::SetEndVertex(newEdge, vertex, newEnd, 1);
  }
  if (const TEdge* g = TEdge::Of(oldEdge))
    for (int i = 0; i < g->cellList.Count(); ++i) v->cellList.Remove(g->cellList.At(i));
  const TEdge* f = TEdge::Of(newEdge);
  for (int i = 0; i < f->cellList.Count(); ++i) v->cellList.Append(f->cellList.At(i));
  return 1;
}

int TVertex::ReplaceEdge(TObjectHeader* vertex, TObjectHeader* oldEdge, int oldEnd,
                         TObjectHeader* newEdge, int newEnd) {
  int p = EdgeIndex(vertex, oldEdge);
  if (p < 0) return 0;
  return ReplaceEdgeAt(vertex, p, oldEnd, newEdge, newEnd);
}

void TVertex::SetAttachedCell(TObjectHeader* vertex, TObjectHeader* cell) {
  TVertex* v = Of(vertex);
  if (SuspendVertexBookkeeping != 0 || v == nullptr) return;
  v->attachedCell.AssignObject(cell);
}

void TVertex::ClearAttachedCell(TObjectHeader* vertex) {
  TVertex* v = Of(vertex);
  if (SuspendVertexBookkeeping != 0 || v == nullptr) return;
  v->attachedCell.AssignObject(nullptr);
}

void TVertex::MergeVertex(TObjectHeader* vertex, TObjectHeader* other, TObjectManager* manager) {
  TVertex* u = Of(vertex);
  TVertex* w = Of(other);
  if (u == nullptr || w == nullptr || u == w) return;
  THandle keepU(vertex);
  THandle keepW(other);
  if (SuspendVertexBookkeeping == 0) {
    // Each end at w moves to u as TEdge::SetEndVertex would move it (u gains
    // the edge and its cells), read from w's list in place: w's lists change
    // only when they are given up below, all at once, so no end is searched
    // for in them and no snapshot of them is needed. A loop at w, listed
    // twice, moves both its ends at its first entry.
    const int edgeCount = w->edgeList.Count();
    for (int i = 0; i < edgeCount; ++i) {
      TEdge* e = TEdge::Of(w->edgeList.At(i));
      if (e == nullptr) continue;
      for (THandle* slot : {&e->end1, &e->end2}) {
        if (slot->Object() != other) continue;
        slot->AssignObject(vertex);
        u->edgeList.Append(e);
        for (int k = 0; k < e->cellList.Count(); ++k) u->cellList.Append(e->cellList.At(k));
      }
    }
    w->edgeList.Discard();
    w->cellList.Discard();
  } else {
    // The ends move and no vertex list changes.
    const int edgeCount = w->edgeList.Count();
    for (int i = 0; i < edgeCount; ++i) {
      THandle edge(w->edgeList.At(i));
      if (TEdge::End(edge, 1).Object() == other) TEdge::SetEndVertex(edge, vertex, 1);
      if (TEdge::End(edge, 2).Object() == other) TEdge::SetEndVertex(edge, vertex, 2);
    }
  }
  THandle cell = w->attachedCell;
  if (TCell* c = TCell::Of(cell)) {
    c->vertex.AssignObject(vertex);
    SetAttachedCell(vertex, cell);
    ClearAttachedCell(other);
  }
  ObjectReleaseByKind(other);
  TObjectManager* holder = manager != nullptr ? manager : ManagerOfObject(other);
  if (holder != nullptr) holder->Unregister(other);
}

THandle TVertex::CommonEdge(const TObjectHeader* first, const TObjectHeader* second) {
  const TVertex* u = Of(first);
  const TVertex* w = Of(second);
  if (u == nullptr || w == nullptr) return THandle();
  for (int i = 0; i < u->edgeList.Count(); ++i) {
    TObjectHeader* edge = u->edgeList.At(i);
    if (edge != nullptr && w->edgeList.Contains(edge)) return THandle(edge);
  }
  return THandle();
}

bool TVertex::HasSpecialNeighbourhood(const TObjectHeader* vertex, int* out,
                                      const TObjectHeader** cells) {
  const TVertex* v = Of(vertex);
  if (v == nullptr || v->edgeList.Count() != 4) return false;
  TObjectHeader* edges[4];
  for (int k = 0; k < 4; ++k) {
    edges[k] = v->edgeList.At(k);
    if (TEdge::Valency(edges[k]) != 3) return false;
  }
  // Each entry stands for one end of its edge: the end at this vertex, or for
  // a loop end 1 at its first entry and end 2 at its second. A passage in the
  // arriving direction ends here through that end; one in the leaving
  // direction starts here.
  int arriving[4];
  int leaving[4];
  for (int k = 0; k < 4; ++k) {
    int end;
    if (TEdge::IsLoop(edges[k])) {
      bool earlier = false;
      for (int m = 0; m < k; ++m) earlier = earlier || edges[m] == edges[k];
      end = earlier ? 2 : 1;
    } else {
      end = TEdge::EndNumber(edges[k], vertex);
      if (end == 0) return false;  // an entry whose edge does not end here
    }
    arriving[k] = end == 1 ? 2 : 1;
    leaving[k] = end == 1 ? 1 : 2;
  }
  static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  const TObjectHeader* joiningCell[6];
  for (int pair = 0; pair < 6; ++pair) {
    int i = kPairs[pair][0];
    int j = kPairs[pair][1];
    bool joined = false;
    for (int wing = 0; wing < 3 && !joined; ++wing) {
      TObjectHeader* cell = TEdge::CellAt(edges[i], wing);
      if (!EdgeBoundsCell(cell, edges[j])) continue;
      const TCell* x = TCell::Of(cell);
      int length = TCell::BoundaryLength(cell);
      // A long word gives the passages of edges[i] from its index; a short
      // one, or an edge with many passages, is read whole.
      int places[8];
      int placeCount = -1;
      if (length >= TCell::kIndexedWordLength) placeCount = TCell::PassagePositions(cell, edges[i], places, 8);
      const int steps = placeCount >= 0 ? placeCount : length;
      for (int step = 0; step < steps && !joined; ++step) {
        const int p = placeCount >= 0 ? places[step] : step;
        if (x->boundaryEdges.At(p) != edges[i]) continue;
        int direction = static_cast<int>(x->directions.ValueAt(p));
        if (direction == arriving[i]) {
          int q = (p + 1) % length;
          joined = x->boundaryEdges.At(q) == edges[j] &&
                   static_cast<int>(x->directions.ValueAt(q)) == leaving[j];
        } else if (direction == leaving[i]) {
          int q = (p + length - 1) % length;
          joined = x->boundaryEdges.At(q) == edges[j] &&
                   static_cast<int>(x->directions.ValueAt(q)) == arriving[j];
        }
        if (joined) joiningCell[pair] = cell;
      }
    }
    if (!joined) return false;
  }
  // Pairs (0,1), (0,2), (0,3), (2,3), (1,3), (1,2).
  static constexpr int kOrder[6] = {0, 1, 2, 5, 4, 3};
  if (out != nullptr)
    for (int k = 0; k < 6; ++k) out[k] = joiningCell[kOrder[k]]->number;
  if (cells != nullptr)
    for (int k = 0; k < 6; ++k) cells[k] = joiningCell[kOrder[k]];
  return true;
}

void TVertex::CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                       const TObjectCorrespondence& map) {
  TVertex* to = Of(target);
  const TVertex* from = Of(source);
  if (to == nullptr || from == nullptr) return;
  // An empty list keeps its block: a new copy's lists are already sized.
  if (to->edgeList.Count() != 0) to->edgeList.Clear();
  if (to->cellList.Count() != 0) to->cellList.Clear();
  ReserveForCopy(to->edgeList, from->edgeList.Count());
  map.AppendImages(to->edgeList, from->edgeList);
  to->attachedCell.AssignObject(map(from->attachedCell.Object()));
  ReserveForCopy(to->cellList, from->cellList.Count());
  map.AppendImages(to->cellList, from->cellList);
}

void TVertexReleaseData(TVertex* v) {
  if (v == nullptr) return;
  v->edgeList.Discard();
  v->cellList.Discard();
  v->attachedCell.AssignObject(nullptr);
}

void TVertexRelease(TObjectHeader* vertex) {
  TVertex* v = TVertex::Of(vertex);
  if (v == nullptr || !BeginObjectRelease(vertex)) return;
  TVertexReleaseData(v);
  EndObjectRelease(vertex);
}

void TVertexDestroy(TObjectHeader* vertex) {
  TVertex* v = TVertex::Of(vertex);
  if (v == nullptr) return;
  TVertexRelease(vertex);
  v->~TVertex();
}
