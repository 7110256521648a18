// Edges: ends, cell lists, labels, and removal from a complex. See edge.h.
#include "model/edge.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "foundation/checked_int64.h"
#include "model/cell.h"
#include "model/last_entry_removal.h"
#include "model/objman.h"
#include "model/vertex.h"

namespace {

bool IsLabelIndex(int i) { return i >= 0 && i < 4; }

}  // namespace

int TEdge::EndNumber(const TObjectHeader* edge, const TObjectHeader* vertex) {
  const TEdge* e = Of(edge);
  if (e == nullptr || vertex == nullptr) return 0;
  bool atFirst = e->end1.Object() == vertex;
  bool atSecond = e->end2.Object() == vertex;
  if (atFirst && !atSecond) return 1;
  if (atSecond && !atFirst) return 2;
  return 0;
}

bool TEdge::HasEnd(const TObjectHeader* edge, const TObjectHeader* vertex) {
  const TEdge* e = Of(edge);
  return e != nullptr && vertex != nullptr &&
         (e->end1.Object() == vertex || e->end2.Object() == vertex);
}

bool TEdge::IsLoop(const TObjectHeader* edge) {
  const TEdge* e = Of(edge);
  return e != nullptr && e->end1.IsValid() && e->end1.Object() == e->end2.Object();
}

bool TEdge::SharesEnd(const TObjectHeader* edge, const TObjectHeader* other) {
  const TEdge* e = Of(edge);
  if (e == nullptr || Of(other) == nullptr) return false;
  return HasEnd(other, e->end1) || HasEnd(other, e->end2);
}

void TEdge::SetEndVertex(TObjectHeader* edge, TObjectHeader* vertex, int n, int direction) {
  TEdge* e = Of(edge);
  if (e == nullptr) return;
  THandle keep(edge);
  THandle* slot = EndSlot(e, n, direction);
  if (slot->IsValid()) TVertex::DetachEdge(*slot, edge);
  slot->AssignObject(vertex);
  if (vertex != nullptr) TVertex::AddEdgeAndRelink(vertex, edge);
}

int TEdge::DetachEnd(TObjectHeader* edge, int n, int direction) {
  TEdge* e = Of(edge);
  if (e == nullptr) return 0;
  THandle* slot = EndSlot(e, n, direction);
  if (!slot->IsValid()) return 0;
  THandle keep(edge);
  TVertex::DetachEdge(*slot, edge);
  slot->AssignObject(nullptr);
  return 1;
}

int TEdge::DetachVertex(TObjectHeader* edge, TObjectHeader* vertex) {
  TEdge* e = Of(edge);
  if (e == nullptr || vertex == nullptr) return 0;
  int detached = 0;
  if (e->end1.Object() == vertex) detached |= DetachEnd(edge, 1);
  if (e->end2.Object() == vertex) detached |= DetachEnd(edge, 2);
  return detached;
}

void TEdge::AddCell(TObjectHeader* edge, TObjectHeader* cell) {
  TEdge* e = Of(edge);
  if (e == nullptr) return;
  e->cellList.Append(cell);
  TVertex::AddToSecondList(e->end1, cell);
  TVertex::AddToSecondList(e->end2, cell);
}

int TEdge::RemoveCell(TObjectHeader* edge, TObjectHeader* cell) {
  TEdge* e = Of(edge);
  if (e == nullptr || cell == nullptr) return 0;
  THandle keep(cell);
  if (RemoveLastEntry(e->cellList, cell) == 0) return 0;
  TVertex::RemoveFromSecondList(e->end1, cell);
  TVertex::RemoveFromSecondList(e->end2, cell);
  return 1;
}

THandle TEdge::CommonCell(const TObjectHeader* first, const TObjectHeader* second) {
  const TEdge* e = Of(first);
  const TEdge* f = Of(second);
  if (e == nullptr || f == nullptr) return THandle();
  for (int i = 0; i < e->cellList.Count(); ++i) {
    TObjectHeader* cell = e->cellList.At(i);
    if (cell != nullptr && f->cellList.Contains(cell)) return THandle(cell);
  }
  return THandle();
}

namespace {

// The failed-test code of an edge label out of range.
constexpr std::int32_t kLabelOverflow = 32;

// A label that leaves the 32-bit range is an overflow of the curve
// coordinates, reported as such, never wrapped.
std::int32_t CheckedLabel(long long value) {
  if (value < INT32_MIN || value > INT32_MAX)
    throw Out_of_Range(TInt64::FromLongLong(value), TInt64(), kLabelOverflow);
  return static_cast<std::int32_t>(value);
}

}  // namespace

int TEdge::Label(const TObjectHeader* edge, int i) {
  const TEdge* e = Of(edge);
  return e == nullptr || !IsLabelIndex(i) ? 0 : e->labels[i];
}

void TEdge::SetLabel(TObjectHeader* edge, int i, int value) {
  TEdge* e = Of(edge);
  if (e != nullptr && IsLabelIndex(i)) e->labels[i] = value;
}

void TEdge::SetLabels(TObjectHeader* edge, const int values[4], int sign) {
  TEdge* e = Of(edge);
  if (e == nullptr || values == nullptr) return;
  std::int32_t result[4];
  for (int i = 0; i < 4; ++i) result[i] = CheckedLabel(sign == 1 ? values[i] : -static_cast<long long>(values[i]));
  for (int i = 0; i < 4; ++i) e->labels[i] = result[i];
}

void TEdge::AddLabels(TObjectHeader* edge, const int values[4], int sign) {
  TEdge* e = Of(edge);
  if (e == nullptr || values == nullptr) return;
  // All four are checked before any is stored.
  std::int32_t result[4];
  for (int i = 0; i < 4; ++i) {
    long long term = sign == 1 ? values[i] : -static_cast<long long>(values[i]);
    result[i] = CheckedLabel(static_cast<long long>(e->labels[i]) + term);
  }
  for (int i = 0; i < 4; ++i) e->labels[i] = result[i];
}

bool TEdge::LabelsAreZero(const TObjectHeader* edge, int out[4]) {
  const TEdge* e = Of(edge);
  if (e == nullptr) return true;
  if (out != nullptr)
    for (int i = 0; i < 4; ++i) out[i] = e->labels[i];
  return e->labels[0] == 0 && e->labels[1] == 0 && e->labels[2] == 0 && e->labels[3] == 0;
}

void TEdge::CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                     const TObjectCorrespondence& map) {
  TEdge* to = Of(target);
  const TEdge* from = Of(source);
  if (to == nullptr || from == nullptr) return;
  for (int i = 0; i < 4; ++i) to->labels[i] = from->labels[i];
  to->end1.AssignObject(map(from->end1.Object()));
  to->end2.AssignObject(map(from->end2.Object()));
  if (to->cellList.Count() != 0) to->cellList.Clear();  // a new copy's list is already sized
  ReserveForCopy(to->cellList, from->cellList.Count());
  map.AppendImages(to->cellList, from->cellList);
}

void TEdgeRelease(TObjectHeader* edge) {
  TEdge* e = TEdge::Of(edge);
  if (e == nullptr || !BeginObjectRelease(edge)) return;
  // The ends are mostly detached already (RemoveEdgeFromManager detaches
  // them first): only an end still held is detached here.
  if (e->end1.IsValid()) TEdge::DetachEnd(edge, 1);
  if (e->end2.IsValid()) TEdge::DetachEnd(edge, 2);
  // Every cell along the edge is cut at it; each cut takes one entry out of
  // the cell list (an entry whose cell does not pass the edge is dropped).
  while (e->cellList.Count() > 0) {
    int before = e->cellList.Count();
    THandle cell(e->cellList.At(before - 1));
    TCell::CutAtEdge(cell, edge, 0);
    if (e->cellList.Count() >= before) e->cellList.RemoveAt(before - 1);
  }
  e->cellList.Discard();
  EndObjectRelease(edge);
}

void TEdgeDestroy(TObjectHeader* edge) {
  TEdge* e = TEdge::Of(edge);
  if (e == nullptr) return;
  // An edge that left its complex was released then: without ends, cell
  // list body or name its release would find nothing to do (the destroy
  // has cleared any pending destroy), so it is not run a second time.
  if (e->end1.IsValid() || e->end2.IsValid() || e->cellList.HasBody() || e->name != nullptr) TEdgeRelease(edge);
  e->~TEdge();
}

void RemoveEdgeFromManager(TObjectManager* manager, TObjectHeader* edge) {
  TEdge* e = TEdge::Of(edge);
  if (e == nullptr || e->lock == 1) return;  // locked: its release is running
  THandle keep(edge);
  // Each end as TEdge::DetachEnd detaches it, read in place: every edge that
  // leaves a complex passes here.
  for (THandle* slot : {&e->end1, &e->end2}) {
    if (!slot->IsValid()) continue;
    TVertex::DetachEdge(*slot, edge);
    // The end's reference moves to the local handle: the end is cleared
    // without a count taken and dropped again.
    THandle vertex = std::move(*slot);
    const TVertex* v = TVertex::Of(vertex);
    if (v == nullptr || (v->edgeList.Count() == 0 && !v->attachedCell.IsValid())) {
      ObjectReleaseByKind(vertex);
      TObjectManager* holder = manager != nullptr ? manager : ManagerOfObject(vertex);
      if (holder != nullptr) holder->Unregister(vertex);
    }
  }
  // A plain edge's release without the dispatch on its kind.
  if (edge->kind == kEdgeKind)
    TEdgeRelease(edge);
  else
    ObjectReleaseByKind(edge);
}

void ReleaseEdgeObject(TObjectManager* manager, TObjectHeader* edge) {
  if (TEdge::Of(edge) != nullptr) RemoveEdgeFromManager(manager, edge);
}

int EdgePassageCount(const TObjectHeader* cell, const TObjectHeader* edge) {
  const TEdge* e = TEdge::Of(edge);
  if (e == nullptr || cell == nullptr) return 0;
  const TObjectListBody* body = e->cellList.Body();
  if (body == nullptr) return 0;
  // Read in place: the reductions and the surgeries count for every passage
  // they look at.
  const TListSlot value = reinterpret_cast<TListSlot>(cell);
  int count = 0;
  for (std::uint32_t i = 0; i < body->count; ++i)
    if (body->At(i) == value) ++count;
  return count;
}

bool EdgeBoundsCell(const TObjectHeader* cell, const TObjectHeader* edge) {
  const TEdge* e = TEdge::Of(edge);
  return e != nullptr && cell != nullptr && e->cellList.Contains(cell);
}
