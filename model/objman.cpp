// TObjectManager, the registry of managers and the correspondence between a
// manager and its copy. See objman.h.
#include "model/objman.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/private_heap.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/object_kinds.h"
#include "model/thickedge.h"

namespace {

constexpr const char* kObjmanSource = "objman";
constexpr unsigned kLineLostCursor = 369;
constexpr unsigned kLineNoObject = 595;

// The managers of one heap context, kept in that context's registry heap. The
// record never moves (managers remember it); its array grows in the same heap.
struct TManagerRegistry {
  THeapHandle heap = nullptr;
  TObjectManager** items = nullptr;
  int count = 0;
  int capacity = 0;
};

TManagerRegistry* InstalledRegistry() {
  return static_cast<TManagerRegistry*>(CurrentManagerRegistry());
}

TManagerRegistry* InstalledRegistryCreating() {
  if (auto* registry = InstalledRegistry()) return registry;
  THeapHandle heap = CurrentRegistryHeap();
  if (heap == nullptr) {
    heap = PrivateHeapCreate(0);
    SetCurrentRegistryHeap(heap);
  }
  void* block = PrivateHeapAllocIn(heap, sizeof(TManagerRegistry));
  if (block == nullptr) throw std::bad_alloc();
  auto* registry = new (block) TManagerRegistry();
  registry->heap = heap;
  SetCurrentManagerRegistry(registry);
  return registry;
}

void* Enter(TObjectManager* manager) {
  TManagerRegistry* registry = InstalledRegistryCreating();
  if (registry->count == registry->capacity) {
    int capacity = registry->capacity + 8;
    std::size_t bytes = static_cast<std::size_t>(capacity) * sizeof(TObjectManager*);
    void* items = registry->items == nullptr
                      ? PrivateHeapAllocIn(registry->heap, bytes)
                      : PrivateHeapReAllocIn(registry->heap, registry->items, bytes);
    if (items == nullptr) throw std::bad_alloc();
    registry->items = static_cast<TObjectManager**>(items);
    registry->capacity = capacity;
  }
  registry->items[registry->count++] = manager;
  return registry;
}

void Leave(void* where, TObjectManager* manager) {
  auto* registry = static_cast<TManagerRegistry*>(where);
  if (registry == nullptr) return;
  for (int i = registry->count - 1; i >= 0; --i) {
    if (registry->items[i] != manager) continue;
    for (int j = i + 1; j < registry->count; ++j) registry->items[j - 1] = registry->items[j];
    --registry->count;
    return;
  }
}

// The position of slot in the list of count slots: from start down, then
// above start; -1 when absent.
int FindFromHint(const TObjectListBody* body, int count, int start, TListSlot slot) {
  if (body->split == 0) {
    const TListSlot* inPlace = body->Slots();
    // Four slots per round: the walk passes every removal since, and the
    // loop's own bookkeeping was most of its cost.
    int i = start;
    for (; i >= 3; i -= 4) {
      if (inPlace[i] == slot) return i;
      if (inPlace[i - 1] == slot) return i - 1;
      if (inPlace[i - 2] == slot) return i - 2;
      if (inPlace[i - 3] == slot) return i - 3;
    }
    for (; i >= 0; --i)
      if (inPlace[i] == slot) return i;
    for (i = start + 1; i < count; ++i)
      if (inPlace[i] == slot) return i;
    return -1;
  }
  for (int i = start; i >= 0; --i)
    if (body->At(static_cast<std::uint32_t>(i)) == slot) return i;
  for (int i = start + 1; i < count; ++i)
    if (body->At(static_cast<std::uint32_t>(i)) == slot) return i;
  return -1;
}

bool IsKindIndex(int kind) { return kind >= 0 && kind < kObjectKindCount; }

}  // namespace

// ---- Construction ------------------------------------------------------------

TObjectManager::TObjectManager() {
  ResetCursors();
  registry_ = Enter(this);
}

TObjectManager::~TObjectManager() { Leave(registry_, this); }

void TObjectManager::ResetCursors() {
  for (int k = 0; k < kObjectKindCount; ++k) {
    cursorPositions_[k] = -1;
    cursorObjects_[k] = nullptr;
  }
  cursorsInUse_ = 0;
}

void TObjectManager::SetCursor(int kind, int position, const TObjectHeader* object) {
  cursorPositions_[kind] = position;
  cursorObjects_[kind] = object;
  const std::uint32_t bit = std::uint32_t{1} << kind;
  if (position != -1 || object != nullptr)
    cursorsInUse_ |= bit;
  else
    cursorsInUse_ &= ~bit;
}

void TObjectManager::Reset() {
  ++changes_;
  if (objects_.Count() > 0) objects_.Clear();
  occurrences_.Clear();
  positions_.Clear();
  gaps_.clear();
  for (int k = 0; k < kObjectKindCount; ++k) {
    counts_[k] = 0;
    highest_[k] = 0;
  }
  ResetCursors();
  creationTag_ = 0;
}

void TObjectManager::ResetForgettingObjects() {
  objects_.ForgetElements();
  objects_.Clear();  // the shrink that Reset's clear makes of a full list
  Reset();
}

// ---- Factory and membership ----------------------------------------------------

TObjectHeader* TObjectManager::CreateObject(int kind) {
  if (!IsCreatableKind(kind)) return nullptr;
  TObjectHeader* object = ConstructObjectOfKind(kind);
  object->creationTag = creationTag_;
  if (kind != kComponentKind && kind != kEdgeChainKind) {
    try {
      Register(object);
    } catch (...) {
      ObjectDestroyByKind(object);
      throw;
    }
  }
  object->number = NextSerial(kind);
  return object;
}

void TObjectManager::NoteAdded(const TObjectHeader* object, int position) {
  if (object == nullptr) return;
  TOccurrences& held = occurrences_[object];
  ++held.count;
  held.position = position;
}

void TObjectManager::NoteRemoved(const TObjectHeader* object) {
  TOccurrences* held = occurrences_.Find(object);
  if (held != nullptr && --held->count <= 0) occurrences_.EraseFound(held);
}

int TObjectManager::PositionOfHeld(const TObjectHeader* object, const TOccurrences& held) const {
  if (deferDepth_ > 0)
    if (const int* position = positions_.Find(object)) return *position;
  // Held more than once: the last occurrence, which the walk from the end meets first.
  if (held.count != 1) return objects_.IndexOf(object);
  const TObjectListBody* body = objects_.Body();
  const int count = objects_.Count();
  if (count == 0) return -1;
  const int start = std::min(held.position, count - 1);
  const auto slot = reinterpret_cast<TListSlot>(object);
  // Down from where it was last put (removals only moved it down), then, in
  // case a change this manager did not see moved it up, the rest. The walk
  // allocates nothing; on the list of a large spine it passes every removal
  // since (objects moved out one by one pass most of the list each), so the
  // slots passed count on the limit clock.
  const int found = FindFromHint(body, count, start, slot);
  CountLimitWorkForSlots(static_cast<std::uint64_t>(found < 0 ? count : found <= start ? start - found + 1 : found + 1));
  return found;
}


int TObjectManager::IndexOf(const TObjectHeader* object) const {
  // A null entry (left by CopyObjectsTo) is not counted: look for it in the list.
  if (object == nullptr) return objects_.IndexOf(object);
  const TOccurrences* held = occurrences_.Find(object);
  return held == nullptr ? -1 : PositionOfHeld(object, *held);
}

void TObjectManager::BeginDeferredRemoval() {
  if (deferDepth_++ > 0) return;
  positions_.Clear();
  positions_.Reserve(occurrences_.Size());
  gaps_.clear();
  // Later occurrences overwrite earlier ones: the last one counts, as in IndexOf.
  for (int i = 0; i < objects_.Count(); ++i)
    if (const TObjectHeader* object = objects_.At(i)) positions_[object] = i;
}

void TObjectManager::EndDeferredRemoval() {
  if (deferDepth_ == 0 || --deferDepth_ > 0) return;
  CloseGaps();
  positions_ = TFlatPointerMap<int>();
  gaps_ = std::vector<int>();
}

void TObjectManager::CloseGaps() {
  if (gaps_.empty()) return;
  std::sort(gaps_.begin(), gaps_.end());
  // A cursor on a gap steps back one, as UnregisterAt moves it; every cursor
  // moves down by the gaps before it.
  for (std::uint32_t inUse = cursorsInUse_; inUse != 0; inUse &= inUse - 1) {
    const int k = std::countr_zero(inUse);
    const int p = cursorPositions_[k];
    if (p < 0) continue;
    const auto at = std::lower_bound(gaps_.begin(), gaps_.end(), p);
    const int before = static_cast<int>(at - gaps_.begin());
    cursorPositions_[k] = p - before - (at != gaps_.end() && *at == p ? 1 : 0);
  }
  ++changes_;
  objects_.RemoveSlots(gaps_.data(), static_cast<int>(gaps_.size()));
  gaps_.clear();
}

void TObjectManager::Reserve(int n) {
  if (n <= 0) return;
  if (n > objects_.Capacity()) objects_.Reserve(n);
  occurrences_.Reserve(static_cast<std::size_t>(n));
}

void TObjectManager::Register(TObjectHeader* object) {
  if (object == nullptr) return;
  ++changes_;
  objects_.Append(object);
  NoteAdded(object, objects_.Count() - 1);
  if (deferDepth_ > 0) positions_[object] = objects_.Count() - 1;
  if (IsKindIndex(object->kind)) {
    ++counts_[object->kind];
    if (object->number > highest_[object->kind]) highest_[object->kind] = object->number;
  }
}

int TObjectManager::Unregister(TObjectHeader* object) {
  if (object == nullptr) return 0;
  TOccurrences* held = occurrences_.Find(object);
  if (held == nullptr) return 0;
  const int index = PositionOfHeld(object, *held);
  if (deferDepth_ > 0 || index < 0) return UnregisterAt(index);
  // The entry found once serves the position and the count.
  RemoveListed(index, object, held);
  return 1;
}

int TObjectManager::UnregisterAt(int index) {
  if (index < 0 || index >= objects_.Count()) return 0;
  TObjectHeader* object = objects_.At(index);
  if (deferDepth_ > 0) {
    if (object != nullptr) {
      // The entry stays, null, until the gaps are closed; the cursors keep
      // their positions, which stay right while nothing moves.
      if (IsKindIndex(object->kind)) --counts_[object->kind];
      NoteRemoved(object);
      // An earlier occurrence left behind is found by a walk.
      positions_.Erase(object);
      gaps_.push_back(index);
      ++changes_;
      objects_.SetAt(index, nullptr);  // may destroy the object
      return 1;
    }
    // A null entry of the caller's: close the gaps first and find where the
    // entry went; a gap of our own is gone with them.
    const bool ours = std::find(gaps_.begin(), gaps_.end(), index) != gaps_.end();
    const int before = static_cast<int>(std::count_if(gaps_.begin(), gaps_.end(), [index](int g) { return g < index; }));
    CloseGaps();
    positions_.Clear();
    for (int i = 0; i < objects_.Count(); ++i)
      if (const TObjectHeader* at = objects_.At(i)) positions_[at] = i;
    if (ours) return 1;
    index -= before;
  }
  RemoveListed(index, object, object == nullptr ? nullptr : occurrences_.Find(object));
  return 1;
}

void TObjectManager::RemoveListed(int index, TObjectHeader* object, TOccurrences* held) {
  // Keep every cursor at its place: a cursor on the removed object steps back
  // one, so that the scan resumes with the entry that moves into its position.
  // A reset cursor (position -1, no object) matches neither test and is skipped.
  static_assert(kObjectKindCount <= 32);
  for (std::uint32_t inUse = cursorsInUse_; inUse != 0; inUse &= inUse - 1) {
    const int k = std::countr_zero(inUse);
    if ((object != nullptr && cursorObjects_[k] == object) || cursorPositions_[k] == index)
      cursorPositions_[k] = index - 1;
    else if (cursorPositions_[k] > index)
      --cursorPositions_[k];
  }
  if (object != nullptr && IsKindIndex(object->kind)) --counts_[object->kind];
  if (held != nullptr && --held->count <= 0) occurrences_.EraseFound(held);
  ++changes_;
  objects_.RemoveAt(index);  // may destroy the object
}

int TObjectManager::CountOfKind(int kind) const { return IsKindIndex(kind) ? counts_[kind] : 0; }

int TObjectManager::HighestNumber(int kind) const { return IsKindIndex(kind) ? highest_[kind] : 0; }

void TObjectManager::SetHighestNumber(int kind, int n) {
  if (IsKindIndex(kind)) highest_[kind] = n;
}

// ---- Iteration -------------------------------------------------------------------

TObjectHeader* TObjectManager::First(int kind) {
  if (!IsKindIndex(kind)) return nullptr;
  SetCursor(kind, -1, nullptr);
  return Advance(kind);
}

TObjectHeader* TObjectManager::Next(const TObjectHeader* object) {
  if (object == nullptr) return nullptr;
  // The cursor objects are compared before the object is looked at: the
  // current object of a loop may have been unregistered and destroyed.
  for (std::uint32_t inUse = cursorsInUse_; inUse != 0; inUse &= inUse - 1)
    if (const int k = std::countr_zero(inUse); cursorObjects_[k] == object) return Advance(k);
  int kind = object->kind;
  int index = IndexOf(object);
  if (!IsKindIndex(kind) || index < 0) {
    ReportInternalError(kObjmanSource, kLineLostCursor);
    return nullptr;
  }
  SetCursor(kind, index, object);
  return Advance(kind);
}

TObjectHeader* TObjectManager::Advance(int kind) {
  if (!IsKindIndex(kind)) return nullptr;
  int count = objects_.Count();
  const int start = std::max(cursorPositions_[kind] + 1, 0);
  const TObjectListBody* body = objects_.Body();
  if (body != nullptr && body->split == 0) {
    // The list in one stretch (as it nearly always is): its slots read
    // directly, without the range and layout checks of At per entry.
    const TListSlot* slots = body->Slots();
    for (int i = start; i < count; ++i) {
      auto* object = reinterpret_cast<TObjectHeader*>(slots[i]);
      if (object != nullptr && object->kind == kind) {
        SetCursor(kind, i, object);
        return object;
      }
    }
  } else {
    for (int i = start; i < count; ++i) {
      TObjectHeader* object = objects_.At(i);
      if (object != nullptr && object->kind == kind) {
        SetCursor(kind, i, object);
        return object;
      }
    }
  }
  SetCursor(kind, -1, nullptr);
  return nullptr;
}

TObjectHeader* TObjectManager::NthOfKind(int kind, int n) {
  if (n < 0 || !IsKindIndex(kind)) return nullptr;
  // One pass; the cursor ends where First and n Advances would leave it.
  // The pass starts at the last answer when the list has not changed since
  // and n is not before it.
  const int count = objects_.Count();
  int from = 0;
  int remaining = n;
  if (nth_.kind == kind && nth_.changes == changes_ && nth_.ordinal <= n && nth_.position < count) {
    from = nth_.position;
    remaining = n - nth_.ordinal;
  }
  for (int i = from; i < count; ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object == nullptr || object->kind != kind || remaining-- > 0) continue;
    SetCursor(kind, i, object);
    nth_ = TNthMemo{kind, n, i, changes_};
    return object;
  }
  SetCursor(kind, -1, nullptr);
  return nullptr;
}

// ---- Lookup and numbering ----------------------------------------------------------

TObjectHeader* TObjectManager::FindByName(int kind, const char* text) const {
  for (int i = 0; i < objects_.Count(); ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object != nullptr && object->kind == kind && ObjectIsNamed(object, text)) return object;
  }
  return nullptr;
}

int TObjectManager::OrdinalOfKind(int kind, const TObjectHeader* object) const {
  if (object == nullptr || object->kind != kind) return -1;
  int ordinal = 0;
  for (int i = 0; i < objects_.Count(); ++i) {
    const TObjectHeader* at = objects_.At(i);
    if (at == nullptr || at->kind != kind) continue;
    if (at == object) return ordinal;
    ++ordinal;
  }
  return -1;
}

TObjectHeader* TObjectManager::FindByNumber(int kind, int n, int slot) const {
  for (int i = 0; i < objects_.Count(); ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object != nullptr && object->kind == kind && ObjectNumber(object, slot) == n) return object;
  }
  return nullptr;
}

int TObjectManager::FirstFreeNumber(int kind) const {
  // Among n objects some number in 1..n+1 is free.
  std::vector<bool> used(static_cast<std::size_t>(objects_.Count()) + 2, false);
  for (int i = 0; i < objects_.Count(); ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object == nullptr || object->kind != kind) continue;
    if (object->number >= 1 && static_cast<std::size_t>(object->number) < used.size())
      used[static_cast<std::size_t>(object->number)] = true;
  }
  for (std::size_t n = 1; n < used.size(); ++n)
    if (!used[n]) return static_cast<int>(n);
  return static_cast<int>(used.size());
}

int TObjectManager::NextSerial(int kind) {
  if (!IsKindIndex(kind)) return 0;
  TObjectManager& numbering = owner_ != nullptr ? owner_->Objects() : *this;
  return ++numbering.highest_[kind];
}

int TObjectManager::AssignNextNumber(TObjectHeader* object) {
  if (object == nullptr || !IsKindIndex(object->kind)) return 0;
  object->number = ++highest_[object->kind];
  return object->number;
}

void TObjectManager::Renumber() {
  creationTag_ = 1;
  for (int k = 0; k < kObjectKindCount; ++k) highest_[k] = 0;
  for (int i = 0; i < objects_.Count(); ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object == nullptr || !IsKindIndex(object->kind)) continue;
    ObjectSetNameObject(object, nullptr);
    object->number = ++highest_[object->kind];
    object->creationTag = 1;
  }
  // A thick edge is known by its edge's number (the sides' names are made
  // from it), so after the edges have their new numbers the thick edges take
  // them over, whatever list places the two kinds hold.
  if (counts_[kThickEdgeKind] == 0) return;
  for (int i = 0; i < objects_.Count(); ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object == nullptr || object->kind != kThickEdgeKind) continue;
    if (const TObjectHeader* edge = TThickEdge::Of(object)->edge.Object()) object->number = edge->number;
  }
}

// ---- Order -----------------------------------------------------------------------------

void TObjectManager::SwapAt(int i, int j) {
  ++changes_;
  if (objects_.Swap(i, j) == 0 || i == j) return;
  for (const int to : {i, j})
    if (const TObjectHeader* object = objects_.At(to))
      if (TOccurrences* held = occurrences_.Find(object); held != nullptr && held->count == 1) held->position = to;
  if (deferDepth_ > 0) {
    // Objects and gaps alike follow the swap.
    for (const auto& [to, from] : {std::pair{i, j}, std::pair{j, i}}) {
      if (const TObjectHeader* object = objects_.At(to)) {
        positions_[object] = to;
      } else if (auto gap = std::find(gaps_.begin(), gaps_.end(), from); gap != gaps_.end()) {
        *gap = to;
      }
    }
  }
  for (std::uint32_t inUse = cursorsInUse_; inUse != 0; inUse &= inUse - 1) {
    const int k = std::countr_zero(inUse);
    if (cursorPositions_[k] == i)
      cursorPositions_[k] = j;
    else if (cursorPositions_[k] == j)
      cursorPositions_[k] = i;
  }
}

void TObjectManager::SwapObjects(const TObjectHeader* a, const TObjectHeader* b) {
  int i = IndexOf(a);
  int j = IndexOf(b);
  if (i >= 0 && j >= 0) SwapAt(i, j);
}

void TObjectManager::SortKindByNumber(int kind, int slot) {
  std::vector<int> positions;
  for (int i = 0; i < objects_.Count(); ++i) {
    TObjectHeader* object = objects_.At(i);
    if (object != nullptr && object->kind == kind) positions.push_back(i);
  }
  // With distinct numbers the sorted arrangement is unique: sort once and
  // bring each object to its place by one swap, following its position.
  std::vector<std::pair<int, int>> keyed;  // (number, index into positions)
  keyed.reserve(positions.size());
  for (std::size_t a = 0; a < positions.size(); ++a)
    keyed.emplace_back(ObjectNumber(objects_.At(positions[a]), slot), static_cast<int>(a));
  std::sort(keyed.begin(), keyed.end());
  bool distinct = true;
  for (std::size_t a = 1; a < keyed.size() && distinct; ++a) distinct = keyed[a - 1].first != keyed[a].first;
  if (distinct) {
    // holder[a]: where (in positions) the object first at positions[a] is now;
    // at[p]: which original object stands at positions[p].
    std::vector<int> holder(positions.size());
    std::vector<int> at(positions.size());
    for (std::size_t a = 0; a < positions.size(); ++a) holder[a] = at[a] = static_cast<int>(a);
    for (std::size_t p = 0; p < keyed.size(); ++p) {
      const int wanted = keyed[p].second;
      const int from = holder[static_cast<std::size_t>(wanted)];
      if (from == static_cast<int>(p)) continue;
      SwapAt(positions[p], positions[static_cast<std::size_t>(from)]);
      const int displaced = at[p];
      at[static_cast<std::size_t>(from)] = displaced;
      holder[static_cast<std::size_t>(displaced)] = from;
      at[p] = wanted;
      holder[static_cast<std::size_t>(wanted)] = static_cast<int>(p);
    }
    return;
  }
  // Equal numbers: the exchange sort, whose order of equal objects callers
  // have always seen.
  for (std::size_t a = 0; a < positions.size(); ++a)
    for (std::size_t b = a + 1; b < positions.size(); ++b)
      if (ObjectNumber(objects_.At(positions[b]), slot) < ObjectNumber(objects_.At(positions[a]), slot))
        SwapAt(positions[a], positions[b]);
}

// ---- Moving and copying ---------------------------------------------------------------

void TObjectManager::SwapContentsWith(TObjectManager& other) noexcept {
  if (&other == this) return;
  objects_.SwapBodies(other.objects_);
  std::swap(occurrences_, other.occurrences_);
  std::swap(positions_, other.positions_);
  std::swap(gaps_, other.gaps_);
  std::swap(counts_, other.counts_);
  std::swap(highest_, other.highest_);
  std::swap(cursorPositions_, other.cursorPositions_);
  std::swap(cursorObjects_, other.cursorObjects_);
  std::swap(cursorsInUse_, other.cursorsInUse_);
  std::swap(creationTag_, other.creationTag_);
  // Both lists have changed under what NthOfKind remembers.
  const std::uint64_t changes = std::max(changes_, other.changes_) + 1;
  changes_ = changes;
  other.changes_ = changes;
}

void TObjectManager::MoveAllTo(TObjectManager& other) {
  if (objects_.Count() == 0 || &other == this) return;
  other.objects_.Reserve(other.objects_.Count() + objects_.Count());
  for (int i = 0; i < objects_.Count(); ++i) other.Register(objects_.At(i));
  Reset();
}

void TObjectManager::CopyObjectsTo(TObjectManager& target, TStopPoll* poll) const {
  if (&target == this) return;
  target.Reset();
  target.owner_ = nullptr;
  target.objects_.Reserve(objects_.Count());
  // The membership table too: grown step by step it rehashed several times
  // on every copy of a complex.
  target.occurrences_.Reserve(static_cast<std::size_t>(objects_.Count()));
  const int count = objects_.Count();
  const TObjectListBody* body = objects_.Body();
  // The source read in place when it lies in one stretch.
  const TListSlot* inPlace = count > 0 && body->split == 0 ? body->Slots() : nullptr;
  for (int i = 0; i < count; ++i) {
    if (poll != nullptr) poll->Step();
    TObjectHeader* source = reinterpret_cast<TObjectHeader*>(inPlace != nullptr ? inPlace[i] : body->At(static_cast<std::uint32_t>(i)));
    if (source == nullptr || !IsCreatableKind(source->kind)) {
      ++target.changes_;
      target.objects_.Append(nullptr);  // keeps the positions of the two lists equal
      continue;
    }
    // Its lists sized for the source's at once: the complex copy fills them next.
    TObjectHeader* copy = ConstructObjectLike(source);
    ++target.changes_;
    try {
      target.objects_.Append(copy);
    } catch (...) {
      ObjectDestroyByKind(copy);
      throw;
    }
    // A new object, held once: its membership entry is made, not looked up.
    TOccurrences& held = target.occurrences_[copy];
    held.count = 1;
    held.position = i;
    // Counted as it comes, so that a copy cut short by a stop tears down
    // with its counts right; the full copy takes the source's counts below.
    if (IsKindIndex(copy->kind)) ++target.counts_[copy->kind];
    ObjectCopyIdentity(source, copy);
  }
  for (int k = 0; k < kObjectKindCount; ++k) {
    target.highest_[k] = highest_[k];
    target.counts_[k] = counts_[k];
  }
}

void TObjectManager::MapObjects(TObjectList& output, const TObjectList& source,
                                const TObjectManager& target) const {
  output.Clear();
  for (int i = 0; i < source.Count(); ++i)
    output.Append(target.objects_.At(IndexOf(source.At(i))));
}

std::unordered_map<const TObjectHeader*, int> PositionsOfObjects(const TObjectManager& objects) {
  std::unordered_map<const TObjectHeader*, int> positions;
  positions.reserve(static_cast<std::size_t>(objects.Count()));
  // Later occurrences overwrite earlier ones: the last one counts.
  for (int i = 0; i < objects.Count(); ++i) positions[objects.At(i)] = i;
  return positions;
}

// ---- Registry --------------------------------------------------------------------------

TObjectManager* ManagerAt(int i) {
  TManagerRegistry* registry = InstalledRegistry();
  if (registry == nullptr || i < 0 || i >= registry->count) return nullptr;
  return registry->items[i];
}

TObjectManager* ManagerOfObject(const TObjectHeader* object) {
  if (object == nullptr) {
    ReportInternalError(kObjmanSource, kLineNoObject);
    return nullptr;
  }
  // Newest first: the objects a computation works on belong to the managers
  // it made last, while a long run (a series) keeps many older managers
  // registered (its result table's molecules); an object is in one manager
  // only, so the order changes nothing but the time.
  TManagerRegistry* registry = InstalledRegistry();
  if (registry == nullptr) return nullptr;
  for (int i = registry->count - 1; i >= 0; --i)
    if (registry->items[i]->Contains(object)) return registry->items[i];
  return nullptr;
}

TObjectHeader* CreateObjectLike(int kind, const TObjectHeader* object) {
  TObjectManager* manager = ManagerOfObject(object);
  return manager == nullptr ? nullptr : manager->CreateObject(kind);
}

// ---- Correspondence ----------------------------------------------------------------------

TObjectCorrespondence::TObjectCorrespondence(const TObjectManager& source,
                                             const TObjectManager& target) {
  AddManagers(source, target);
}

void TObjectCorrespondence::AddManagers(const TObjectManager& source, const TObjectManager& target,
                                        TStopPoll* poll) {
  const int count = source.Count();
  Reserve(map_.Size() + static_cast<std::size_t>(count));
  const TObjectListBody* from = source.Objects().Body();
  const TObjectListBody* to = target.Objects().Body();
  if (count == 0 || from->split != 0 || to == nullptr || to->split != 0 || to->count < from->count) {
    for (int i = 0; i < count; ++i) {
      if (poll != nullptr) poll->Step();
      Add(source.At(i), target.At(i));
    }
    return;
  }
  // Both lists in one stretch: the pairs are read in place.
  const TListSlot* in = from->Slots();
  const TListSlot* out = to->Slots();
  for (int i = 0; i < count; ++i) {
    if (poll != nullptr) poll->Step();
    Add(reinterpret_cast<const TObjectHeader*>(in[i]), reinterpret_cast<TObjectHeader*>(out[i]));
  }
}

void TObjectCorrespondence::Reserve(std::size_t n) { map_.Reserve(n); }

void TObjectCorrespondence::Add(const TObjectHeader* source, TObjectHeader* target) {
  if (source != nullptr) map_[source] = target;
}

void TObjectCorrespondence::AppendImages(TObjectList& target, const TObjectList& source) const {
  const int n = source.Count();
  if (n == 0) return;
  if (target.Count() + n > target.Capacity()) target.Reserve(target.Count() + n);
  TObjectListBody* to = target.Body();
  const TObjectListBody* from = source.Body();
  if (to->split != 0 || to->mode != 0) {
    for (int i = 0; i < n; ++i) target.Append((*this)(source.At(i)));
    return;
  }
  // Room was made above, so the images go straight into their slots.
  TListSlot* out = to->Slots() + to->count;
  const TListSlot* in = from->split == 0 ? from->Slots() : nullptr;
  for (int i = 0; i < n; ++i) {
    const TListSlot element = in != nullptr ? in[i] : from->At(static_cast<std::uint32_t>(i));
    TObjectHeader* image = (*this)(reinterpret_cast<const TObjectHeader*>(element));
    ObjectAddRef(image);
    out[i] = reinterpret_cast<TListSlot>(image);
  }
  to->count += static_cast<std::uint32_t>(n);
}
