// 2-cells: boundary words and the operations that edit them while keeping the
// edges' cell lists and the vertices in step. See cell.h.
//
// A boundary word is two parallel lists, the edges (counted) and the
// directions (plain). Rewriting a word (rotation, reversal, cutting out a
// passage) permutes the slots without touching reference counts; replacing a
// passage moves the cell between the two edges' cell lists. An edge left
// without cells leaves the complex through RemoveEdgeFromManager, taking the
// vertices it orphans with it.
//
// Internal errors name the source "cell".
#include "model/cell.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "foundation/status_reporter.h"
#include "model/cell_passage_index.h"
#include "model/edge.h"
#include "model/entry_handover.h"
#include "model/last_entry_removal.h"
#include "model/objman.h"
#include "model/vertex.h"

namespace {

constexpr const char* kCellSource = "cell";
constexpr unsigned kLineDetachedWithoutVertex = 498;

int Opposite(int direction) { return direction == 2 ? 1 : 2; }
int NormalDirection(int direction) { return direction == 2 ? 2 : 1; }

void ReleaseCellPassageIndex(const TCell* cell) { cell->passageIndex.reset(); }

// Any change of the word other than a cut leaves the passage index behind.
// Inline, as every append passes here and nearly every word has no index.
inline void DropCellPassageIndex(const TCell* cell) {
  if (cell->passageIndex != nullptr) ReleaseCellPassageIndex(cell);
  cell->unindexedLookups = 0;
}

inline TObjectHeader* EdgeOf(const TCell* cell, int i) { return cell->boundaryEdges.At(i); }

// The word's edges as one stretch of slots, or null when the list has no
// body or lies in two stretches: the searches for a passage read them in
// place, without EdgeOf's checks at every passage.
const TListSlot* WordEdgeSlots(const TCell* cell) {
  const TObjectListBody* body = cell->boundaryEdges.Body();
  return body == nullptr || body->split != 0 ? nullptr : body->Slots();
}
inline int DirectionOf(const TCell* cell, int i) { return static_cast<int>(cell->directions.ValueAt(i)); }

void FlipDirections(TCell* cell) {
  for (int i = 0; i < cell->directions.Count(); ++i)
    cell->directions.SetValueAt(i, Opposite(DirectionOf(cell, i)));
}

// End n of the edge under the direction (as TEdge::End), read without
// taking a handle: the corner tests below run it for every passage.
TObjectHeader* EdgeEndObject(const TObjectHeader* edge, int n, int direction) {
  const TEdge* e = TEdge::Of(edge);
  if (e == nullptr) return nullptr;
  const bool first = (n == 1) != (direction == 2);
  return (first ? e->end1 : e->end2).Object();
}

// The vertex at which passage i ends / starts. Always inlined: the corner
// joins and the edge replacements of every thick cell removal read them at
// each passage, and a call cost more than the read.
[[gnu::always_inline]] inline TObjectHeader* PassageEnd(const TCell* cell, int i) {
  return EdgeEndObject(EdgeOf(cell, i), 2, DirectionOf(cell, i));
}
[[gnu::always_inline]] inline TObjectHeader* PassageStart(const TCell* cell, int i) {
  return EdgeEndObject(EdgeOf(cell, i), 1, DirectionOf(cell, i));
}

// An edge that has lost its last cell leaves the complex that holds it, with
// the vertices it orphans; without a manager it is only released. A holder
// named by the caller is asked first: an object is in one manager only, so
// when it holds the edge it is the manager the search would find.
void DropEdgeIfUnused(TObjectHeader* edge, TObjectManager* holder = nullptr) {
  // The valency read in place: every cut of a word asks it.
  const TEdge* e = TEdge::Of(edge);
  if (e == nullptr || e->cellList.Count() != 0) return;
  THandle keep(edge);
  TObjectManager* manager = holder != nullptr && holder->Contains(edge) ? holder : ManagerOfObject(edge);
  RemoveEdgeFromManager(manager, edge);
  if (manager != nullptr) manager->Unregister(edge);
}

// TObjectList::RemoveAt at the last slot, inline: nothing moves, the slot
// is cleared and its reference dropped. A word cut from its end does this
// twice per passage.
void RemoveLastSlotOfWord(TObjectList& list) {
  TObjectListBody* body = list.Body();
  if (body == nullptr || body->count == 0) return;
  if (body->split != 0) {
    list.RemoveAt(static_cast<int>(body->count) - 1);
    return;
  }
  TListSlot& slot = body->Slots()[body->count - 1];
  TObjectHeader* removed = reinterpret_cast<TObjectHeader*>(slot);
  slot = 0;
  --body->count;
  if (body->mode == 0) ObjectDropRef(removed);
}

// Empties a type-1 cell's word from its last passage. A cut there moves
// nothing else of the word, so each step leaves the word CutAtPassage
// leaves, and a long word goes in linear time. With dropUnusedEdges an edge
// left without cells leaves the complex as it goes (a teardown releases the
// edges itself next).
//
// Each cut takes the cell out of its edge's list and, when that succeeds,
// out of the lists of both ends, the last entry each time. The passages
// are taken end vertex first, so the two entries of a corner (where one
// passage starts and the one cut next ends) leave the vertex's list
// together, in one search (RemoveLastEntries). The entries waiting so are
// taken out before any edge leaves the complex, which may release its ends;
// until then nothing reads a vertex's cell list.
void CutWordFromItsEnd(TCell* c, TObjectHeader* cell, bool dropUnusedEdges) {
  THandle keepCell(cell);
  // The index would only follow cuts of a word that is going altogether.
  DropCellPassageIndex(c);
  TObjectHeader* waiting = nullptr;  // the vertex whose entries wait
  int waitingEntries = 0;
  auto takeOutWaiting = [&]() {
    if (waiting != nullptr) RemoveLastEntries(TVertex::Of(waiting)->cellList, cell, waitingEntries);
    waiting = nullptr;
    waitingEntries = 0;
  };
  auto takeOutOf = [&](TObjectHeader* vertex) {
    if (TVertex::Of(vertex) == nullptr) return;
    if (vertex != waiting) {
      takeOutWaiting();
      waiting = vertex;
    }
    ++waitingEntries;
  };
  for (int last = c->boundaryEdges.Count() - 1; last >= 0; --last) {
    THandle edge(EdgeOf(c, last));
    const bool along = DirectionOf(c, last) != 2;
    RemoveLastSlotOfWord(c->boundaryEdges);
    RemoveLastSlotOfWord(c->directions);
    if (last == 0) c->type = 0;
    if (TEdge* e = TEdge::Of(edge); e != nullptr && RemoveLastEntries(e->cellList, cell, 1) != 0 &&
                                    SuspendVertexBookkeeping == 0) {
      takeOutOf((along ? e->end2 : e->end1).Object());
      takeOutOf((along ? e->end1 : e->end2).Object());
    }
    if (dropUnusedEdges && (TEdge::Of(edge) == nullptr || TEdge::Of(edge)->cellList.Count() == 0)) {
      takeOutWaiting();
      DropEdgeIfUnused(edge);
    }
  }
  takeOutWaiting();
}

// The stretch of passages from i to j (see CountSpecialVertices), visited in
// order until visit returns true.
template <typename Visit>
void VisitStretch(const TCell* cell, int i, int j, Visit visit) {
  int length = cell->boundaryEdges.Count();
  if (length == 0) return;
  if (i == -1) i = 0;
  if (j == -1) j = length - 1;
  if (i < 0 || i >= length || j < 0 || j >= length) return;
  int steps = i < j ? j - i + 1 : length - i + j + 1;
  for (int s = 0; s < steps; ++s)
    if (visit((i + s) % length)) return;
}

}  // namespace

TCell::TCell() { directions.SetWeak(2); }

TCell::TCell(int passageCapacity) : boundaryEdges(0, passageCapacity), directions(0, passageCapacity) {
  directions.SetWeak(2);
}

TCell::~TCell() = default;

int TCell::NeighbourIndex(const TObjectHeader* cell, int i, int backward) {
  int length = BoundaryLength(cell);
  if (length == 0 || i < 0 || i >= length) return -1;
  return backward == 1 ? (i + length - 1) % length : (i + 1) % length;
}

int TCell::FindPassage(const TObjectHeader* cell, const TObjectHeader* edge, int start,
                       int backward) {
  int length = BoundaryLength(cell);
  if (length == 0) return -1;
  const TCell* c = Of(cell);
  if (start == -1 && backward != 1) {
    if (const TListSlot* slots = WordEdgeSlots(c)) {
      const TListSlot value = reinterpret_cast<TListSlot>(edge);
      for (int p = 0; p < length; ++p)
        if (slots[p] == value) return p;
      return -1;
    }
  }
  if (start == -1) {
    for (int s = 0; s < length; ++s) {
      int p = backward == 1 ? length - 1 - s : s;
      if (EdgeOf(c, p) == edge) return p;
    }
    return -1;
  }
  if (start < 0 || start >= length || length < 2) return -1;
  for (int s = 1; s < length; ++s) {
    int p = backward == 1 ? (start - s + length) % length : (start + s) % length;
    if (EdgeOf(c, p) == edge) return p;
  }
  return -1;
}

int TCell::FindPassageNearAnEnd(const TObjectHeader* cell, const TObjectHeader* edge) {
  int length = BoundaryLength(cell);
  const TCell* c = Of(cell);
  if (length == 0) return -1;
  if (const TListSlot* slots = WordEdgeSlots(c)) {
    const TListSlot value = reinterpret_cast<TListSlot>(edge);
    for (int low = 0, high = length - 1; low <= high; ++low, --high) {
      if (slots[low] == value) return low;
      if (slots[high] == value) return high;
    }
    return -1;
  }
  for (int low = 0, high = length - 1; low <= high; ++low, --high) {
    if (EdgeOf(c, low) == edge) return low;
    if (EdgeOf(c, high) == edge) return high;
  }
  return -1;
}

int TCell::PassagePositions(const TObjectHeader* cell, const TObjectHeader* edge, int* positions,
                            int max) {
  const int length = BoundaryLength(cell);
  if (length == 0) return 0;
  const int expected = EdgePassageCount(cell, edge);
  if (expected == 0) return 0;
  if (expected > max) return -1;
  const TCell* c = Of(cell);
  if (length >= kIndexedWordLength) {
    // One look-up is answered by reading; a second one on the same word
    // pays for the index.
    if (c->passageIndex == nullptr && ++c->unindexedLookups >= 2)
      c->passageIndex = std::make_unique<TCellPassageIndex>(*c);
    if (c->passageIndex != nullptr) {
      int found = c->passageIndex->Find(*c, edge, expected, positions, max);
      if (found < 0) {
        // Left behind by a change the index did not follow: built afresh.
        c->passageIndex = std::make_unique<TCellPassageIndex>(*c);
        found = c->passageIndex->Find(*c, edge, expected, positions, max);
      }
      if (found >= 0) return found;
    }
  }
  int found = 0;
  for (int p = 0; p < length && found < expected; ++p)
    if (EdgeOf(c, p) == edge) positions[found++] = p;
  return found;
}

int TCell::FirstPassageOf(const TObjectHeader* cell, const TObjectHeader* edge) {
  const int length = BoundaryLength(cell);
  if (length >= kIndexedWordLength) {
    // A passage among the first few is the first: a word cut one passage
    // after another from its start has the next edge there.
    const TCell* c = Of(cell);
    for (int p = 0; p < kNearEndReach; ++p)
      if (EdgeOf(c, p) == edge) return p;
    int positions[8];
    const int found = PassagePositions(cell, edge, positions, 8);
    if (found >= 0) return found == 0 ? -1 : positions[0];
  }
  return FindPassage(cell, edge, -1, 0);
}

void TCell::AppendPassage(TObjectHeader* cell, TObjectHeader* edge, int direction) {
  TCell* c = Of(cell);
  if (c == nullptr || TEdge::Of(edge) == nullptr) return;
  THandle keep(cell);
  DropCellPassageIndex(c);
  direction = NormalDirection(direction);
  if (c->type == 2) {
    THandle vertex = c->vertex;
    if (vertex.IsValid() && !TEdge::End(edge, 1, direction).IsValid())
      TEdge::SetEndVertex(edge, vertex, 1, direction);
    DetachFromVertex(cell, nullptr);
  }
  c->type = 1;
  c->boundaryEdges.Append(edge);
  c->directions.AppendValue(direction);
  TEdge::AddCell(edge, cell);
}

void TCell::ReserveBoundary(TObjectHeader* cell, int n) {
  TCell* c = Of(cell);
  if (c == nullptr) return;
  // Grown only: a new cell's lists hold a short word already, and shrinking
  // them to its size would move them for nothing.
  if (n > c->boundaryEdges.Capacity()) c->boundaryEdges.Reserve(n);
  if (n > c->directions.Capacity()) c->directions.Reserve(n);
}

int TCell::AttachToVertex(TObjectHeader* cell, TObjectHeader* vertex) {
  TCell* c = Of(cell);
  if (c == nullptr || c->type != 0 || TVertex::Of(vertex) == nullptr) return 0;
  c->vertex.AssignObject(vertex);
  c->type = 2;
  TVertex::SetAttachedCell(vertex, cell);
  return 1;
}

THandle TCell::AttachedVertex(const TObjectHeader* cell) {
  const TCell* c = Of(cell);
  return c == nullptr || c->type != 2 ? THandle() : c->vertex;
}

int TCell::DetachFromVertex(TObjectHeader* cell, TObjectManager* manager) {
  TCell* c = Of(cell);
  if (c == nullptr || c->type != 2) return 0;
  if (!c->vertex.IsValid()) {
    ReportInternalError(kCellSource, kLineDetachedWithoutVertex);
    return 0;
  }
  THandle keep(cell);
  THandle vertex = c->vertex;
  // Only this cell is dropped: another cell attached there since stays.
  if (TVertex::AttachedCell(vertex).Object() == cell) TVertex::ClearAttachedCell(vertex);
  if (TVertex::Valency(vertex) == 0 && !TVertex::HasAttachedCell(vertex)) {
    ObjectReleaseByKind(vertex);
    TObjectManager* holder = manager != nullptr ? manager : ManagerOfObject(vertex);
    if (holder != nullptr) holder->Unregister(vertex);
  }
  c->vertex.AssignObject(nullptr);
  c->type = 0;
  return 1;
}

int TCell::RotateBoundary(TObjectHeader* cell, int i, int reverse) {
  int length = BoundaryLength(cell);
  if (i < 0 || i >= length) return 0;
  TCell* c = Of(cell);
  DropCellPassageIndex(c);
  if (reverse == 1) {
    // i, i - 1, ..., 0, length - 1, ..., i + 1, each passage turned round.
    c->boundaryEdges.RotateLeft(i + 1);
    c->directions.RotateLeft(i + 1);
    c->boundaryEdges.Reverse();
    c->directions.Reverse();
    FlipDirections(c);
  } else {
    c->boundaryEdges.RotateLeft(i);
    c->directions.RotateLeft(i);
  }
  return 1;
}

namespace {

// Words up to this length are cut in place below, as TObjectList cuts a list
// of that length in its own block (longer ones it keeps in a ring).
constexpr std::uint32_t kShortWordCutLength = 16;

// TObjectList::RemoveAndContinue(i) on both lists of a short word at once:
// the word continues from passage i + 1 round to i - 1 in the same slots
// (the freed last slot 0), and the edge list drops its reference to the
// removed edge. Short words are the common case, and one pass over both
// lists spares two rotations. False, changing nothing, when a list lies in
// two stretches, is longer, or the two lists disagree in length.
bool CutShortWordInPlace(TCell* c, std::uint32_t i) {
  TObjectListBody* edges = c->boundaryEdges.Body();
  TObjectListBody* directions = c->directions.Body();
  if (edges == nullptr || directions == nullptr || edges->split != 0 || directions->split != 0) return false;
  const std::uint32_t n = edges->count;
  if (n > kShortWordCutLength || directions->count != n || i >= n) return false;
  TListSlot* e = edges->Slots();
  TListSlot* d = directions->Slots();
  const TListSlot removedEdge = e[i];
  const TListSlot removedDirection = d[i];
  // The head (before i) waits aside while the tail moves down to the front.
  TListSlot headEdges[kShortWordCutLength];
  TListSlot headDirections[kShortWordCutLength];
  for (std::uint32_t k = 0; k < i; ++k) {
    headEdges[k] = e[k];
    headDirections[k] = d[k];
  }
  const std::uint32_t tail = n - 1 - i;
  for (std::uint32_t k = 0; k < tail; ++k) {
    e[k] = e[i + 1 + k];
    d[k] = d[i + 1 + k];
  }
  for (std::uint32_t k = 0; k < i; ++k) {
    e[tail + k] = headEdges[k];
    d[tail + k] = headDirections[k];
  }
  e[n - 1] = 0;
  d[n - 1] = 0;
  edges->count = n - 1;
  directions->count = n - 1;
  if (edges->mode == 0) ObjectDropRef(reinterpret_cast<TObjectHeader*>(removedEdge));
  if (directions->mode == 0) ObjectDropRef(reinterpret_cast<TObjectHeader*>(removedDirection));
  return true;
}

}  // namespace

int TCell::CutAtPassage(TObjectHeader* cell, int i, int reverse) { return CutAtPassage(cell, i, reverse, nullptr); }

int TCell::CutAtPassage(TObjectHeader* cell, int i, int reverse, TObjectManager* holder) {
  int length = BoundaryLength(cell);
  if (i < 0 || i >= length) return 0;
  TCell* c = Of(cell);
  THandle keepCell(cell);
  THandle edge(EdgeOf(c, i));
  // The index follows a cut; a reversal reorders the whole word.
  if (c->passageIndex != nullptr && (reverse == 1 || !c->passageIndex->NoteCut(i, length)))
    DropCellPassageIndex(c);
  // The word now continues from the passage that followed i. A long word
  // moves few of its slots (TObjectList::RemoveAndContinue): cuts in the
  // middle of a long cell, as its superfluous vertices go one by one, would
  // otherwise rewrite the whole word each.
  if (!CutShortWordInPlace(c, static_cast<std::uint32_t>(i))) {
    c->boundaryEdges.RemoveAndContinue(i);
    c->directions.RemoveAndContinue(i);
  }
  int rest = length - 1;
  if (rest > 0) {
    if (reverse == 1) {
      c->boundaryEdges.Reverse();
      c->directions.Reverse();
      FlipDirections(c);
    }
  } else {
    c->type = 0;
  }
  // TEdge::RemoveCell, inline (the cell is held above): every cut runs it.
  if (TEdge* e = TEdge::Of(edge); e != nullptr && RemoveLastEntry(e->cellList, cell) != 0) {
    TVertex::RemoveFromSecondList(e->end1, cell);
    TVertex::RemoveFromSecondList(e->end2, cell);
  }
  DropEdgeIfUnused(edge, holder);
  return 1;
}

void TCell::CutWholeWord(TObjectHeader* cell) {
  TCell* c = Of(cell);
  if (c == nullptr || c->type != 1) return;
  CutWordFromItsEnd(c, cell, true);
}

void TCell::ReleaseWordForTeardown(TObjectHeader* cell) {
  TCell* c = Of(cell);
  if (c == nullptr || c->type != 1) return;
  CutWordFromItsEnd(c, cell, false);
  c->type = 0;
}

int TCell::CutAtEdge(TObjectHeader* cell, TObjectHeader* edge, int reverse) {
  // The last passage of the edge; when it is the only one (the edge's cell
  // list says so) it is looked for from both ends, which keeps taking a long
  // cell apart edge by edge linear.
  int p = EdgePassageCount(cell, edge) == 1 ? FindPassageNearAnEnd(cell, edge)
                                            : FindPassage(cell, edge, -1, 1);
  if (p < 0) return 0;
  return CutAtPassage(cell, p, reverse);
}

int TCell::ReplacePassage(TObjectHeader* cell, int i, TObjectHeader* newEdge, int newDirection) {
  int length = BoundaryLength(cell);
  if (i < 0 || i >= length || TEdge::Of(newEdge) == nullptr) return 0;
  TCell* c = Of(cell);
  THandle keepCell(cell);
  THandle oldEdge(EdgeOf(c, i));
  THandle keepNew(newEdge);
  DropCellPassageIndex(c);
  c->boundaryEdges.SetAt(i, newEdge);
  c->directions.SetValueAt(i, NormalDirection(newDirection));
  TEdge::RemoveCell(oldEdge, cell);
  TEdge::AddCell(newEdge, cell);
  DropEdgeIfUnused(oldEdge);
  return 1;
}

int TCell::ReplaceEdge(TObjectHeader* cell, TObjectHeader* oldEdge, TObjectHeader* newEdge,
                       int orientation) {
  TCell* c = Of(cell);
  if (c == nullptr || TEdge::Of(oldEdge) == nullptr || TEdge::Of(newEdge) == nullptr) return 0;
  // The last passage of the old edge bounds the loop below.
  const int last = c->boundaryEdges.IndexOf(oldEdge);
  if (last < 0) return 0;
  THandle keepCell(cell);
  THandle keepOld(oldEdge);
  THandle keepNew(newEdge);
  DropCellPassageIndex(c);
  int length = c->boundaryEdges.Count();
  int first = -1;
  int replaced = 0;
  // Words in one stretch (nearly all) are rewritten in their slots, as
  // SetAt and SetValueAt rewrite them there; the old edge is held above, so
  // the reference it loses per passage is never its last.
  TObjectListBody* edgeBody = c->boundaryEdges.Body();
  TObjectListBody* directionBody = c->directions.Body();
  TListSlot* edgeSlots = nullptr;
  TListSlot* directionSlots = nullptr;
  if (edgeBody->split == 0 && edgeBody->mode == 0 && directionBody != nullptr && directionBody->split == 0 &&
      directionBody->mode != 0 && directionBody->count > static_cast<std::uint32_t>(last)) {
    edgeSlots = edgeBody->Slots();
    directionSlots = directionBody->Slots();
  }
  TEdge* from = TEdge::Of(oldEdge);
  TEdge* to = TEdge::Of(newEdge);
  const TListSlot oldValue = reinterpret_cast<TListSlot>(oldEdge);
  for (int p = 0; p <= last; ++p) {
    if ((edgeSlots != nullptr ? edgeSlots[p] : reinterpret_cast<TListSlot>(EdgeOf(c, p))) != oldValue) continue;
    int direction = directionSlots != nullptr ? static_cast<int>(directionSlots[p]) : DirectionOf(c, p);
    if (orientation == 2) direction = Opposite(direction);
    if (edgeSlots != nullptr) {
      ObjectAddRef(newEdge);
      edgeSlots[p] = reinterpret_cast<TListSlot>(newEdge);
      ObjectDropRef(oldEdge);
      directionSlots[p] = static_cast<TListSlot>(direction);
    } else {
      c->boundaryEdges.SetAt(p, newEdge);
      c->directions.SetValueAt(p, direction);
    }
    // TEdge::RemoveCell(oldEdge, cell) and then TEdge::AddCell(newEdge,
    // cell), without the calls: the old edge's ends lose the cell only when
    // the old edge did.
    if (RemoveLastEntry(from->cellList, cell) != 0) {
      TVertex::RemoveFromSecondList(from->end1, cell);
      TVertex::RemoveFromSecondList(from->end2, cell);
    }
    to->cellList.Append(cell);
    TVertex::AddToSecondList(to->end1, cell);
    TVertex::AddToSecondList(to->end2, cell);
    if (first < 0) first = p;
    ++replaced;
  }
  // Join the corners of the first replaced passage: the previous passage ends
  // where the new edge starts, and the next one starts where it ends. The
  // vertices that go and the old edge are nearly always held by one manager:
  // it is searched for once, at the first merge that needs it, and asked
  // first after that (an object is in one manager only).
  TObjectManager* holder = nullptr;
  auto holderOf = [&holder](TObjectHeader* object) -> TObjectManager* {
    if (holder != nullptr) return holder->Contains(object) ? holder : nullptr;
    holder = ManagerOfObject(object);
    return holder;
  };
  auto join = [&holderOf](TObjectHeader* kept, TObjectHeader* gone) {
    if (TVertex::Of(kept) == nullptr || TVertex::Of(gone) == nullptr || kept == gone) return;
    TVertex::MergeVertex(kept, gone, holderOf(gone));
  };
  int previous = (first + length - 1) % length;
  join(PassageEnd(c, previous), PassageStart(c, first));
  int next = (first + 1) % length;
  join(PassageStart(c, next), PassageEnd(c, first));
  DropEdgeIfUnused(oldEdge, holder);
  return replaced;
}

int TCell::TakeOverWord(TObjectHeader* cell, TObjectHeader* other, int reverse) {
  TCell* c = Of(cell);
  TCell* o = Of(other);
  if (c == nullptr || o == nullptr || c == o || c->type == 2 || o->type != 1) return 0;
  const int length = o->boundaryEdges.Count();
  if (length == 0) return 0;
  THandle keepCell(cell);
  THandle keepOther(other);
  DropCellPassageIndex(c);
  DropCellPassageIndex(o);
  const int start = c->boundaryEdges.Count();
  if (start + length > c->boundaryEdges.Capacity()) ReserveBoundary(cell, start + length);
  c->type = 1;
  // The other's word is read in place when it lies in one stretch (nothing
  // below changes it before the end).
  const TListSlot* edgeSlots = WordEdgeSlots(o);
  const TObjectListBody* directionBody = o->directions.Body();
  const TListSlot* directionSlots =
      edgeSlots != nullptr && directionBody != nullptr && directionBody->split == 0 &&
              directionBody->count == static_cast<std::uint32_t>(length)
          ? directionBody->Slots()
          : nullptr;
  const bool bookkeeping = SuspendVertexBookkeeping == 0;
  for (int k = 0; k < length; ++k) {
    const int q = reverse == 1 ? length - 1 - k : k;
    TObjectHeader* edge = edgeSlots != nullptr ? reinterpret_cast<TObjectHeader*>(edgeSlots[q]) : EdgeOf(o, q);
    TEdge* e = TEdge::Of(edge);
    if (e == nullptr) continue;
    const int read = directionSlots != nullptr ? static_cast<int>(directionSlots[q]) : DirectionOf(o, q);
    const int direction = reverse == 1 ? Opposite(read) : NormalDirection(read);
    c->boundaryEdges.Append(edge);
    c->directions.AppendValue(direction);
    // The other cell leaves the edge's lists before this one joins them:
    // each list loses its last occurrences of the other cell and gains this
    // one at its end in any order of the steps, and the search for the
    // other cell's entry then passes none of this one's new entries. The
    // edge gains this cell at once, so it never leaves the complex. Each
    // list takes both steps in one walk (TEdge::RemoveCell, then AddCell):
    // an end loses an entry of the other cell only when the edge did, and a
    // loop's one vertex takes both ends' steps, which leave its list as the
    // two removals followed by the two appends do.
    const bool held = HandOverLastEntry(e->cellList, other, cell) != 0;
    if (!bookkeeping) continue;
    for (TObjectHeader* end : {e->end1.Object(), e->end2.Object()}) {
      TVertex* v = TVertex::Of(end);
      if (v == nullptr) continue;
      if (held)
        HandOverLastEntry(v->cellList, other, cell);
      else
        v->cellList.Append(cell);
    }
  }
  o->boundaryEdges.Discard();
  o->directions.Discard();
  o->type = 0;
  return length;
}

namespace {

// Replaces the passages at the given places (sorted, all of one edge e) in
// the word by the halves f1, f2 of e, without touching any incidence list:
// the word gains one slot per place, e loses a reference per place and the
// halves gain one each.
void ReplacePassagesInWord(TCell* c, std::span<const int> places, TObjectHeader* f1, TObjectHeader* f2) {
  const int length = c->boundaryEdges.Count();
  const int replaced = static_cast<int>(places.size());
  // Room first, so that the changes below cannot fail half-way; a word whose
  // body another list holds too is copied first, as that body may not move.
  auto unshare = [](TObjectList& list) {
    if (list.HasBody() && list.Body()->refCount > 1) {
      TObjectList own;
      list.CopyTo(own);
      list = std::move(own);
    }
  };
  unshare(c->boundaryEdges);
  unshare(c->directions);
  auto makeRoom = [length, replaced](TObjectList& list) {
    if (list.Capacity() < length + replaced)
      list.Reserve(std::max(length + replaced, list.Capacity() + list.Capacity() / 2));
  };
  makeRoom(c->boundaryEdges);
  makeRoom(c->directions);
  TObjectListBody* edges = c->boundaryEdges.Body();
  TObjectListBody* directions = c->directions.Body();
  if (edges->split != 0 || directions->split != 0 || edges->mode != 0 || directions->mode == 0) {
    // From the last passage back, so that the earlier places stay where they are.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
      const int q = *place;
      const bool along = DirectionOf(c, q) == 1;
      const TListSlot direction = along ? 1 : 2;
      c->boundaryEdges.SetAt(q, along ? f1 : f2);
      c->boundaryEdges.InsertAt(q + 1, along ? f2 : f1);
      c->directions.SetValueAt(q, direction);
      c->directions.InsertAt(q + 1, reinterpret_cast<TObjectHeader*>(direction));
    }
    return;
  }
  // Both lists lie in one stretch with room: one pass from the end moves
  // every later passage up by the places below it and writes the halves,
  // leaving the slots SetAt and InsertAt would leave.
  TListSlot* edgeSlots = edges->Slots();
  TListSlot* directionSlots = directions->Slots();
  const TListSlot edge = edgeSlots[places[0]];
  const TListSlot first = reinterpret_cast<TListSlot>(f1);
  const TListSlot second = reinterpret_cast<TListSlot>(f2);
  int write = length + replaced - 1;
  int read = length - 1;
  for (int k = replaced - 1; k >= 0; --k) {
    const int q = places[static_cast<std::size_t>(k)];
    for (; read > q; --read, --write) {
      edgeSlots[write] = edgeSlots[read];
      directionSlots[write] = directionSlots[read];
    }
    const bool along = directionSlots[q] == 1;
    const TListSlot direction = along ? 1 : 2;
    edgeSlots[write] = along ? second : first;
    directionSlots[write] = direction;
    edgeSlots[write - 1] = along ? first : second;
    directionSlots[write - 1] = direction;
    write -= 2;
    --read;
  }
  edges->count = static_cast<std::uint32_t>(length + replaced);
  directions->count = edges->count;
  for (int k = 0; k < replaced; ++k) {
    ObjectAddRef(f1);
    ObjectAddRef(f2);
    ObjectDropRef(reinterpret_cast<TObjectHeader*>(edge));
  }
}

// What TEdge::RemoveCell of e and TEdge::AddCell of a half do to the cell
// list of an end of e that is no loop's: the last entry of the cell moves to
// the end of the list (the cell is appended when the list has none).
void MoveLastCellEntryToEnd(TObjectList& list, TObjectHeader* cell) {
  TObjectListBody* body = list.Body();
  if (body != nullptr && body->split == 0 && body->count <= kInlineRemovalCount) {
    const TListSlot value = reinterpret_cast<TListSlot>(cell);
    TListSlot* slots = body->Slots();
    const std::uint32_t count = body->count;
    for (std::uint32_t i = count; i > 0; --i) {
      if (slots[i - 1] != value) continue;
      for (std::uint32_t j = i; j < count; ++j) slots[j - 1] = slots[j];
      slots[count - 1] = value;
      return;
    }
  }
  RemoveLastEntry(list, cell);
  list.Append(cell);
}

// The cell's entries in the incidence lists follow k passages of e
// replaced by the halves f1, f2, as k rounds of TEdge::RemoveCell(e) and
// TEdge::AddCell(f1), TEdge::AddCell(f2) leave them. When e's list holds at
// least k entries of the cell (entries, counted by the caller) and e's ends
// and the middle vertex are vertices, the middle one apart from the others,
// the rounds after the first change nothing more, and the lists are edited
// at once: e loses its last k entries of the cell, f1 and f2 gain k each,
// the middle vertex 2k, and each end of e moves its last entry of the cell
// to its end (a loop's one vertex its last two).
void MoveCellEntriesToHalves(TObjectHeader* cell, TObjectHeader* edge, int k, int entries, TObjectHeader* f1,
                             TObjectHeader* f2) {
  TEdge* e = TEdge::Of(edge);
  TEdge* h1 = TEdge::Of(f1);
  TEdge* h2 = TEdge::Of(f2);
  TVertex* start = TVertex::Of(e->end1.Object());
  TVertex* end = TVertex::Of(e->end2.Object());
  TVertex* middle = TVertex::Of(h1->end2.Object());
  const bool atOnce = SuspendVertexBookkeeping == 0 && start != nullptr && end != nullptr && middle != nullptr &&
                      middle != start && middle != end && edge != f1 && edge != f2 && f1 != f2 && entries >= k;
  if (!atOnce) {
    for (int n = 0; n < k; ++n) {
      TEdge::RemoveCell(edge, cell);
      TEdge::AddCell(f1, cell);
      TEdge::AddCell(f2, cell);
    }
    return;
  }
  RemoveLastEntries(e->cellList, cell, k);
  if (start == end) {
    RemoveLastEntries(start->cellList, cell, 2);
    start->cellList.Append(cell);
    start->cellList.Append(cell);
  } else {
    MoveLastCellEntryToEnd(start->cellList, cell);
    MoveLastCellEntryToEnd(end->cellList, cell);
  }
  for (int n = 0; n < k; ++n) {
    h1->cellList.Append(cell);
    h2->cellList.Append(cell);
    middle->cellList.Append(cell);
    middle->cellList.Append(cell);
  }
}

// Replaces the passages at the given places (sorted, all of one edge e, the
// named passage p among them) by the halves f1, f2 of e, moving the trackers
// along (see SubdivideEdge). entries is the number of e's entries for the
// cell (EdgePassageCount). The caller has checked the halves and the
// trackers; nothing here can fail.
int SplitPassages(TObjectHeader* cell, int p, std::span<const int> places, int entries, TObjectHeader* f1,
                  TObjectHeader* f2, int* s, int* t, TObjectManager* holder = nullptr) {
  TCell* c = TCell::Of(cell);
  THandle edge(EdgeOf(c, p));
  THandle keepCell(cell);
  THandle keepF1(f1);
  THandle keepF2(f2);
  DropCellPassageIndex(c);
  const int replaced = static_cast<int>(places.size());
  auto passagesBefore = [&places](int q) {
    return static_cast<int>(std::lower_bound(places.begin(), places.end(), q) - places.begin());
  };
  auto isPlace = [&places](int q) { return std::binary_search(places.begin(), places.end(), q); };
  // Trackers keep pointing at the same passages; when both point at replaced
  // passages, the later one moves on to the second of its two new passages,
  // and when both point at p, the second tracker does.
  int newS = s != nullptr ? *s + passagesBefore(*s) : 0;
  int newT = t != nullptr ? *t + passagesBefore(*t) : 0;
  if (s != nullptr && t != nullptr && isPlace(*s) && isPlace(*t)) {
    if (*s < *t)
      ++newT;
    else if (*t < *s)
      ++newS;
    else if (*s == p)
      ++newT;
  }
  ReplacePassagesInWord(c, places, f1, f2);
  if (s != nullptr) *s = newS;
  if (t != nullptr) *t = newT;
  MoveCellEntriesToHalves(cell, edge, replaced, entries, f1, f2);
  DropEdgeIfUnused(edge, holder);
  return replaced;
}

// The checks shared by SubdivideEdge and BuildFromEdges: p and the trackers
// lie in the word and f1, f2 are the halves of the edge of passage p.
bool CanSplitPassage(const TObjectHeader* cell, int p, const TObjectHeader* f1,
                     const TObjectHeader* f2, const int* s, const int* t) {
  int length = TCell::BoundaryLength(cell);
  if (p < 0 || p >= length) return false;
  if ((s != nullptr && (*s < 0 || *s >= length)) || (t != nullptr && (*t < 0 || *t >= length)))
    return false;
  return SplitsEdge(EdgeOf(TCell::Of(cell), p), f1, f2);
}

}  // namespace

bool SplitsEdge(const TObjectHeader* edge, const TObjectHeader* f1, const TObjectHeader* f2) {
  if (TEdge::Of(edge) == nullptr || TEdge::Of(f1) == nullptr || TEdge::Of(f2) == nullptr) return false;
  return EdgeEndObject(f1, 1, 1) == EdgeEndObject(edge, 1, 1) && EdgeEndObject(f2, 1, 1) == EdgeEndObject(f1, 2, 1) &&
         EdgeEndObject(f2, 2, 1) == EdgeEndObject(edge, 2, 1);
}

int TCell::SubdivideEdge(TObjectHeader* cell, int p, TObjectHeader* f1, TObjectHeader* f2, int* s,
                         int* t) {
  return SubdivideEdge(cell, p, f1, f2, s, t, nullptr);
}

int TCell::SubdivideEdge(TObjectHeader* cell, int p, TObjectHeader* f1, TObjectHeader* f2, int* s, int* t,
                         TObjectManager* holder) {
  if (!CanSplitPassage(cell, p, f1, f2, s, t)) return 0;
  const int length = BoundaryLength(cell);
  const TCell* c = Of(cell);
  const TObjectHeader* edge = EdgeOf(c, p);
  // The passages of e. The word is changed in place rather than copied: a
  // long word (a meridian disc that winds many times) would otherwise be
  // copied, a reference taken for every element, at each subdivision of one
  // of its edges, and a twisted filling would cost quadratic time. For the
  // same reason the passages are searched outward from p, where the
  // passages of one edge usually stand, until as many are found as e's cell
  // list holds entries for this cell (one per passage).
  const int entries = EdgePassageCount(cell, edge);
  const int expected = std::max(1, entries);
  // Nearly every edge passes a word a few times: its places stay on the stack.
  constexpr int kFewPlaces = 16;
  int few[kFewPlaces + 1];
  std::vector<int> many;
  int* places = few;
  if (expected > kFewPlaces) {
    many.resize(static_cast<std::size_t>(expected) + 1);
    places = many.data();
  }
  int found = 0;
  places[found++] = p;
  // Up to two are found per step: one more than expected fits.
  for (int step = 1; step < length && found < expected; ++step) {
    const int up = p + step;
    const int down = p - step;
    if (up >= length && down < 0) break;
    if (up < length && EdgeOf(c, up) == edge) places[found++] = up;
    if (down >= 0 && EdgeOf(c, down) == edge) places[found++] = down;
  }
  // Mostly one or two places: sorted without the call.
  if (found == 2) {
    if (places[1] < places[0]) std::swap(places[0], places[1]);
  } else if (found > 2) {
    std::sort(places, places + found);
  }
  return SplitPassages(cell, p, std::span<const int>(places, static_cast<std::size_t>(found)), entries, f1, f2, s,
                       t, holder);
}

int TCell::BuildFromEdges(TObjectHeader* cell, int i, TObjectHeader* f1, TObjectHeader* f2, int* s,
                          int* t) {
  if (!CanSplitPassage(cell, i, f1, f2, s, t)) return 0;
  const int place = i;
  SplitPassages(cell, i, std::span<const int>(&place, 1), EdgePassageCount(cell, EdgeOf(Of(cell), i)), f1, f2, s, t);
  return 1;
}

namespace {

// JoinCorners, making new vertices in the given manager, or else in the one
// that holds the cell.
void JoinCornersIn(TObjectHeader* cell, TObjectManager* manager) {
  int length = TCell::BoundaryLength(cell);
  if (length == 0) return;
  TCell* c = TCell::Of(cell);
  THandle keepCell(cell);
  for (int i = 0; i < length; ++i) {
    int j = (i + 1) % length;
    TObjectHeader* end = PassageEnd(c, i);
    TObjectHeader* start = PassageStart(c, j);
    // Most corners are joined already: no handles are taken for them.
    if (end != nullptr && end == start) continue;
    THandle u(end);
    THandle w(start);
    if (!u.IsValid() && !w.IsValid()) {
      THandle vertex(manager != nullptr ? manager->CreateObject(kVertexKind)
                                        : CreateObjectLike(kVertexKind, cell));
      if (!vertex.IsValid()) continue;
      TEdge::SetEndVertex(EdgeOf(c, i), vertex, 2, DirectionOf(c, i));
      TEdge::SetEndVertex(EdgeOf(c, j), vertex, 1, DirectionOf(c, j));
    } else if (!w.IsValid()) {
      TEdge::SetEndVertex(EdgeOf(c, j), u, 1, DirectionOf(c, j));
    } else if (!u.IsValid()) {
      TEdge::SetEndVertex(EdgeOf(c, i), w, 2, DirectionOf(c, i));
    } else if (u.Object() != w.Object()) {
      TVertex::MergeVertex(u, w, manager);
    }
  }
}

}  // namespace

void TCell::JoinCorners(TObjectHeader* cell) { JoinCornersIn(cell, nullptr); }

bool TCell::CornersJoined(const TObjectHeader* cell) {
  const TCell* c = Of(cell);
  const int length = BoundaryLength(cell);
  for (int i = 0; i < length; ++i) {
    const TObjectHeader* end = PassageEnd(c, i);
    if (end == nullptr || end != PassageStart(c, i + 1 == length ? 0 : i + 1)) return false;
  }
  return true;
}

void TCell::JoinCorners(TObjectHeader* cell, TObjectManager& manager) {
  JoinCornersIn(cell, &manager);
}

bool TCell::SharesEdgeWith(const TObjectHeader* cell, const TObjectHeader* other) {
  const TCell* c = Of(cell);
  const TCell* o = Of(other);
  if (c == nullptr || o == nullptr) return false;
  for (int i = 0; i < c->boundaryEdges.Count(); ++i) {
    TObjectHeader* edge = EdgeOf(c, i);
    if (edge != nullptr && o->boundaryEdges.Contains(edge)) return true;
  }
  return false;
}

int TCell::CornerVertexCount(const TObjectHeader* cell) {
  const TCell* c = Of(cell);
  if (c == nullptr) return 0;
  int length = c->boundaryEdges.Count();
  if (length < 2) return 1;
  // The distinct corners seen so far: on the stack for the usual short word
  // (this is asked of every cell a move looks at), in a vector beyond that.
  constexpr int kCornersOnStack = 32;
  const TObjectHeader* onStack[kCornersOnStack];
  int stacked = 0;
  std::vector<const TObjectHeader*> beyond;
  for (int i = 0; i < length; ++i) {
    const TObjectHeader* vertex = PassageStart(c, i);
    if (std::find(onStack, onStack + stacked, vertex) != onStack + stacked) continue;
    if (std::find(beyond.begin(), beyond.end(), vertex) != beyond.end()) continue;
    if (stacked < kCornersOnStack)
      onStack[stacked++] = vertex;
    else
      beyond.push_back(vertex);
  }
  return stacked + static_cast<int>(beyond.size());
}

int TCell::CountSpecialVertices(const TObjectHeader* cell, int i, int j) {
  const TCell* c = Of(cell);
  if (c == nullptr || c->type != 1) return 0;
  std::vector<int> numbers;
  VisitStretch(c, i, j, [&](int p) {
    TObjectHeader* vertex = PassageEnd(c, p);
    if (vertex == nullptr || !TVertex::HasSpecialNeighbourhood(vertex)) return false;
    if (std::find(numbers.begin(), numbers.end(), vertex->number) == numbers.end())
      numbers.push_back(vertex->number);
    return false;
  });
  return static_cast<int>(numbers.size());
}

int TCell::HasMoreSpecialVertices(const TObjectHeader* cell, int n, int i, int j) {
  const TCell* c = Of(cell);
  if (c == nullptr || c->type != 1) return 0;
  std::vector<int> numbers;
  bool more = false;
  VisitStretch(c, i, j, [&](int p) {
    TObjectHeader* vertex = PassageEnd(c, p);
    if (vertex == nullptr || !TVertex::HasSpecialNeighbourhood(vertex)) return false;
    if (std::find(numbers.begin(), numbers.end(), vertex->number) == numbers.end())
      numbers.push_back(vertex->number);
    more = static_cast<int>(numbers.size()) > n;
    return more;
  });
  return more ? 1 : 0;
}

void TCell::CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                     const TObjectCorrespondence& map) {
  TCell* to = Of(target);
  const TCell* from = Of(source);
  if (to == nullptr || from == nullptr) return;
  DropCellPassageIndex(to);
  to->type = from->type;
  // Empty lists keep their blocks: a new copy's lists are already sized.
  if (to->boundaryEdges.Count() != 0) to->boundaryEdges.Clear();
  if (to->directions.Count() != 0) to->directions.Clear();
  int length = from->boundaryEdges.Count();
  ReserveForCopy(to->boundaryEdges, length);
  ReserveForCopy(to->directions, length);
  map.AppendImages(to->boundaryEdges, from->boundaryEdges);
  // The directions are plain values: copied as one block where both lists
  // allow it (room reserved above, one stretch each, a direction per passage).
  TObjectListBody* toDirections = to->directions.Body();
  const TObjectListBody* fromDirections = from->directions.Body();
  if (length > 0 && toDirections != nullptr && toDirections->mode != 0 && toDirections->split == 0 &&
      fromDirections != nullptr && fromDirections->split == 0 &&
      fromDirections->count >= static_cast<std::uint32_t>(length) &&
      toDirections->capacity - toDirections->count >= static_cast<std::uint32_t>(length)) {
    std::copy_n(fromDirections->Slots(), length, toDirections->Slots() + toDirections->count);
    toDirections->count += static_cast<std::uint32_t>(length);
  } else {
    for (int i = 0; i < length; ++i) to->directions.AppendValue(DirectionOf(from, i));
  }
  to->vertex.AssignObject(from->type == 2 ? map(from->vertex.Object()) : nullptr);
}

void TCellRelease(TObjectHeader* cell) {
  TCell* c = TCell::Of(cell);
  if (c == nullptr || !BeginObjectRelease(cell)) return;
  DropCellPassageIndex(c);
  for (int i = 0; i < c->boundaryEdges.Count(); ++i) TEdge::RemoveCell(EdgeOf(c, i), cell);
  c->boundaryEdges.Discard();
  c->directions.Discard();
  if (c->vertex.IsValid()) {
    if (TVertex::AttachedCell(c->vertex).Object() == cell) TVertex::ClearAttachedCell(c->vertex);
    c->vertex.AssignObject(nullptr);
  }
  c->type = 0;
  EndObjectRelease(cell);
}

void TCellDestroy(TObjectHeader* cell) {
  TCell* c = TCell::Of(cell);
  if (c == nullptr) return;
  TCellRelease(cell);
  c->~TCell();
}

bool CellHasEndVertex(const TObjectHeader* cell, const TObjectHeader* vertex) {
  const TCell* c = TCell::Of(cell);
  if (c == nullptr || vertex == nullptr) return false;
  for (int i = 0; i < c->boundaryEdges.Count(); ++i)
    if (TEdge::HasEnd(EdgeOf(c, i), vertex)) return true;
  return false;
}

int CellAlgebraicPassages(const TObjectHeader* cell, const TObjectHeader* edge) {
  const TCell* c = TCell::Of(cell);
  if (c == nullptr || edge == nullptr) return 0;
  int sum = 0;
  for (int i = 0; i < c->boundaryEdges.Count(); ++i)
    if (EdgeOf(c, i) == edge) sum += DirectionOf(c, i) == 1 ? 1 : -1;
  return sum;
}
