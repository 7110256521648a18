// Subdividing an edge and splitting a cell. See cell_surgery.h.
#include "moves/cell_surgery.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/entry_handover.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/vertex.h"

namespace {

bool IsWordCellOf(TComplex& complex, TObjectHeader* cell) {
  return TCell::Of(cell) != nullptr && TCell::Type(cell) == 1 && complex.Objects().Contains(cell);
}

bool Below(const int* position, int length) { return position == nullptr || (*position >= 0 && *position < length); }

// End n of a new edge, which has neither ends nor cells yet, is put at the
// vertex as TEdge::SetEndVertex puts it: there is no old end to detach and
// no cell to list, so the vertex only lists the edge. Every subdivision sets
// four such ends.
void SetNewEdgeEndInSurgery(TObjectHeader* edge, TObjectHeader* vertex, int n) {
  TEdge* e = TEdge::Of(edge);
  if (e == nullptr || (n == 1 ? e->end1 : e->end2).IsValid() || e->cellList.Count() != 0) {
    TEdge::SetEndVertex(edge, vertex, n);
    return;
  }
  (n == 1 ? e->end1 : e->end2).AssignObject(vertex);
  TVertex* v = TVertex::Of(vertex);
  if (v != nullptr && SuspendVertexBookkeeping == 0) v->edgeList.Append(edge);
}

}  // namespace

int CanSubdivideEdgeAtPosition(TComplex& complex, TObjectHeader* cell, int i, const int* p, const int* q) {
  if (!IsWordCellOf(complex, cell)) return 0;
  const int length = TCell::BoundaryLength(cell);
  return i >= 0 && i < length && Below(p, length) && Below(q, length) ? 1 : 0;
}

int CanSplitCell(TComplex& complex, TObjectHeader* cell, int a, int b) {
  if (!IsWordCellOf(complex, cell)) return 0;
  const int length = TCell::BoundaryLength(cell);
  return a >= 0 && a < length && b >= 0 && b < length ? 1 : 0;
}

int RemoveCellEdge(TComplex& complex, TObjectHeader* cell, int i, int* p, int* q) {
  if (CanSubdivideEdgeAtPosition(complex, cell, i, p, q) == 0) return 0;
  THandle keepCell(cell);
  THandle edge = TCell::EdgeAt(cell, i);
  TObjectManager& objects = complex.Objects();
  THandle middle(objects.CreateObject(kVertexKind));
  THandle first(objects.CreateObject(kEdgeKind));
  THandle second(objects.CreateObject(kEdgeKind));
  const TEdge* old = TEdge::Of(edge);
  SetNewEdgeEndInSurgery(first, old != nullptr ? old->end1.Object() : nullptr, 1);
  SetNewEdgeEndInSurgery(first, middle, 2);
  SetNewEdgeEndInSurgery(second, middle, 1);
  SetNewEdgeEndInSurgery(second, old != nullptr ? old->end2.Object() : nullptr, 2);
  int labels[4];
  if (!TEdge::LabelsAreZero(edge, labels)) {
    TEdge::SetLabels(first, labels, 1);
    TEdge::SetLabels(second, labels, 1);
  }
  TCell::SubdivideEdge(cell, i, first, second, p, q, &objects);
  // Then every other cell along e, in the order of its cell list. Any passage
  // of e names it; it is searched from both ends of the word, where the edges
  // of a long word that a builder is still working on stand.
  for (;;) {
    THandle other = TEdge::CellAt(edge, 0);
    if (!other.IsValid()) break;
    int at = TCell::FindPassageNearAnEnd(other, edge);
    if (at < 0 || TCell::SubdivideEdge(other, at, first, second, nullptr, nullptr, &objects) == 0) break;
  }
  if (objects.Contains(edge)) {
    RemoveEdgeFromManager(&objects, edge);
    objects.Unregister(edge);
  }
  return 1;
}

int SplitCellByEdge(TComplex& complex, TObjectHeader* cell, int a, int b, TObjectHeader** first,
                    TObjectHeader** second) {
  if (CanSplitCell(complex, cell, a, b) == 0) return 0;
  const int length = TCell::BoundaryLength(cell);
  THandle keepCell(cell);
  // The word is read in place, without a copy: the old cell holds its edges
  // and keeps its word until the new cells hold them too.
  TCell* word = TCell::Of(cell);
  // Nothing below changes the old word before its passages have all been
  // read: lists in one stretch are read from their slots, without the
  // checks of At at every passage.
  const TObjectListBody* edgeBody = word->boundaryEdges.Body();
  const TObjectListBody* directionBody = word->directions.Body();
  const bool slotsInPlace = edgeBody != nullptr && directionBody != nullptr && edgeBody->split == 0 &&
                            directionBody->split == 0 && static_cast<int>(edgeBody->count) == length &&
                            static_cast<int>(directionBody->count) == length;
  const TListSlot* edgeSlots = slotsInPlace ? edgeBody->Slots() : nullptr;
  const TListSlot* directionSlots = slotsInPlace ? directionBody->Slots() : nullptr;
  auto edgeAt = [&](int k) {
    return edgeSlots != nullptr ? reinterpret_cast<TObjectHeader*>(edgeSlots[k]) : word->boundaryEdges.At(k);
  };
  auto directionAt = [&](int k) {
    return static_cast<int>(directionSlots != nullptr ? directionSlots[k] : word->directions.ValueAt(k));
  };
  auto startOf = [&](int k) { return TEdge::End(edgeAt(k), 1, directionAt(k)); };
  auto endOf = [&](int k) { return TEdge::End(edgeAt(k), 2, directionAt(k)); };
  TObjectManager& objects = complex.Objects();
  // The new words close up corner by corner, and hold only what the complex
  // holds, when the old word does (its corners are the ends of its edges,
  // and the new edge joins two of them): adding the new cells to the complex
  // then has nothing to join or register, and is left out.
  bool inPlace = true;
  for (int k = 0; k < length && inPlace; ++k) {
    const int next = (k + 1) % length;
    const TEdge* here = TEdge::Of(edgeAt(k));
    const TEdge* after = TEdge::Of(edgeAt(next));
    if (here == nullptr || after == nullptr) {
      inPlace = false;
      break;
    }
    // End 2 of passage k and end 1 of the next, under their directions.
    const TObjectHeader* corner = (directionAt(k) == 2 ? here->end1 : here->end2).Object();
    const TObjectHeader* start = (directionAt(next) == 2 ? after->end2 : after->end1).Object();
    inPlace = corner != nullptr && corner == start && objects.Contains(edgeAt(k)) && objects.Contains(corner);
  }
  // The old passages then pass over to the new cells: each edge and end
  // vertex takes the old cell's last entry out as it appends the new cell
  // (entry_handover.h), which leaves every list as appending all the new
  // passages and then cutting the old word would, without growing it.
  const bool handOver = inPlace && SuspendVertexBookkeeping == 0;
  // The new cell with more of the old passages takes over the old cell's
  // word lists (below), so its passages join only the edges' and vertices'
  // lists here.
  const int firstCount = (a - b + length) % length + 1;  // passages b..a
  const bool firstTakesWord = firstCount >= length - firstCount;
  auto appendPassage = [&](TObjectHeader* to, int k, bool toWord) {
    if (!handOver) {
      TCell::AppendPassage(to, edgeAt(k), directionAt(k));
      return;
    }
    TObjectHeader* edge = edgeAt(k);
    if (toWord) {
      TCell* target = TCell::Of(to);
      target->boundaryEdges.Append(edge);
      target->directions.AppendValue(directionAt(k));
    }
    TEdge* e = TEdge::Of(edge);
    // An end loses an entry of the old cell only for a passage whose edge
    // held one, as a cut of the old word takes them out.
    const bool held = HandOverLastEntry(e->cellList, cell, to) != 0;
    for (TObjectHeader* end : {e->end1.Object(), e->end2.Object()}) {
      TVertex* v = TVertex::Of(end);
      if (v == nullptr) continue;
      if (held)
        HandOverLastEntry(v->cellList, cell, to);
      else
        v->cellList.Append(to);
    }
  };
  THandle f(objects.CreateObject(kEdgeKind));
  TEdge::SetEndVertex(f, endOf(a), 1);
  TEdge::SetEndVertex(f, startOf(b), 2);
  // f in front of a new word, along (1) in the first cell, against (2) in
  // the second; the cell that takes over the old word only joins f's lists.
  auto beginWord = [&](TObjectHeader* to, int passages, int direction, bool takesWord) {
    if (handOver && takesWord) {
      TEdge::AddCell(f, to);
      return;
    }
    TCell::ReserveBoundary(to, passages + 1);
    TCell::AppendPassage(to, f, direction);
  };
  // The words are sized ahead: f and the passages from b to a, and f and
  // those from a + 1 to b - 1.
  THandle one(objects.CreateObject(kCellKind));
  beginWord(one, firstCount, 1, firstTakesWord);
  for (int k = b;; k = (k + 1) % length) {
    appendPassage(one, k, !firstTakesWord);
    if (k == a) break;
  }
  THandle two(objects.CreateObject(kCellKind));
  beginWord(two, length - firstCount, 2, !firstTakesWord);
  for (int k = (a + 1) % length; k != b; k = (k + 1) % length) appendPassage(two, k, firstTakesWord);
  if (!inPlace) {
    complex.AddCellWithBoundary(one);
    complex.AddCellWithBoundary(two);
  }
  if (handOver) {
    // No list holds the old cell any more. Its word, turned to begin at the
    // taker's first passage (b, or a + 1), without the passages the other
    // cell took and with f in front, is the taker's word: those passages
    // keep their references.
    const int begin = firstTakesWord ? b : (a + 1) % length;
    const int taken = firstTakesWord ? length - firstCount : firstCount;
    const TListSlot fDirection = firstTakesWord ? 1 : 2;
    TObjectListBody* edges = word->boundaryEdges.Body();
    TObjectListBody* directions = word->directions.Body();
    word->type = 0;
    const bool inOneStretch = edges != nullptr && directions != nullptr && edges->split == 0 &&
                              directions->split == 0 && edges->refCount == 1 && directions->refCount == 1 &&
                              edges->mode == 0 && directions->mode != 0 &&
                              static_cast<int>(edges->count) == length && static_cast<int>(directions->count) == length;
    const int kept = length - taken;
    if (inOneStretch && (taken > 0 || (static_cast<int>(edges->capacity) > length &&
                                       static_cast<int>(directions->capacity) > length))) {
      // The word is rewritten in its own slots, without a call per passage.
      TListSlot* edgeSlots = edges->Slots();
      TListSlot* directionSlots = directions->Slots();
      TListSlot displaced = 0;
      if (taken > 0) {
        // One rotation puts the passage before the first kept one in front,
        // where f goes; the other taken passages follow the kept ones.
        const int front = (begin + length - 1) % length;
        std::rotate(edgeSlots, edgeSlots + front, edgeSlots + length);
        std::rotate(directionSlots, directionSlots + front, directionSlots + length);
        displaced = edgeSlots[0];
      } else {
        // Every passage is kept: f takes a spare slot in front of them.
        std::rotate(edgeSlots, edgeSlots + begin, edgeSlots + length);
        std::rotate(directionSlots, directionSlots + begin, directionSlots + length);
        std::move_backward(edgeSlots, edgeSlots + length, edgeSlots + length + 1);
        std::move_backward(directionSlots, directionSlots + length, directionSlots + length + 1);
      }
      edgeSlots[0] = reinterpret_cast<TListSlot>(f.Object());
      directionSlots[0] = fDirection;
      ObjectAddRef(f);
      edges->count = static_cast<std::uint32_t>(kept + 1);
      directions->count = edges->count;
      // Each taken edge is in the other new word too: no reference dropped
      // here is its last.
      if (displaced != 0) ObjectDropRef(reinterpret_cast<TObjectHeader*>(displaced));
      for (int k = kept + 1; k < length; ++k) {
        const TListSlot dropped = edgeSlots[k];
        edgeSlots[k] = 0;
        directionSlots[k] = 0;
        ObjectDropRef(reinterpret_cast<TObjectHeader*>(dropped));
      }
    } else {
      TObjectList& edgeList = word->boundaryEdges;
      TObjectList& directionList = word->directions;
      edgeList.RotateLeft(begin);
      directionList.RotateLeft(begin);
      for (int k = 0; k < taken; ++k) {
        edgeList.RemoveAt(edgeList.Count() - 1);
        directionList.RemoveAt(directionList.Count() - 1);
      }
      edgeList.InsertAt(0, f);
      // A plain list stores what it is given as its value: the direction.
      directionList.InsertAt(0, reinterpret_cast<TObjectHeader*>(fDirection));
    }
    TCell* target = TCell::Of(firstTakesWord ? one : two);
    target->boundaryEdges = std::move(word->boundaryEdges);
    target->directions = std::move(word->directions);
    target->type = 1;
  }
  complex.RemoveCell(cell);
  if (first != nullptr) *first = one.Object();
  if (second != nullptr) *second = two.Object();
  return 1;
}
