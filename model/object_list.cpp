// TObjectList: bodies, growth, counted and plain elements. See object_list.h.
#include "model/object_list.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/private_heap.h"

namespace {

constexpr std::uint32_t kGrowthStep = 3;  // the least growth, and what an empty list asks for
constexpr std::uint32_t kNewListSlots = 4;  // what an empty list's block holds
// A discarded plain body of at most this many slots keeps its block.
constexpr std::uint32_t kDiscardKeepsSlots = 16;
// Lists longer than this lose their first element by starting one slot later
// instead of moving the others: the small incidence lists keep their slots.
constexpr std::uint32_t kFrontRemovalFromCount = 16;
// A cut this near an end of a long list in one stretch moves the near side,
// which keeps the list in one stretch, rather than splitting it.
constexpr std::uint32_t kSmallCutMove = 64;

constexpr std::uint32_t kMaxSlots =
    static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max() / 2);

std::size_t BodyBytes(std::uint32_t slots) {
  return sizeof(TObjectListBody) + static_cast<std::size_t>(slots) * sizeof(TListSlot);
}

// The slots a body block of at least `wanted` slots holds: the header is a
// whole number of 16-byte steps and a slot is 8 bytes, so an even number
// fills the block the heap gives (its blocks come in 16-byte steps).
std::uint32_t SlotsInBlock(std::uint32_t wanted) { return wanted + (wanted & 1u); }

TObjectListBody* NewBody(std::uint32_t slots) {
  if (slots == 0) slots = 1;
  if (slots > kMaxSlots) throw std::bad_alloc();
  slots = SlotsInBlock(slots);
  // No zeroing by the heap: the header is initialised and the slots are
  // filled below.
  void* block = PrivateHeapAlloc(BodyBytes(slots), kHeapGenerateExceptions);
  // Default-initialised, not value-initialised: the member initialisers set
  // every field, so zeroing the block first would only be overwritten.
  auto* body = new (block) TObjectListBody;
  ObjectHeaderInit(body, kObjectListKind);
  // The heap's block has the size asked for: exactly these slots.
  body->capacity = slots;
  // The slots from the block's start (a new body's front is 0), addressed
  // without reading the front back.
  TListSlot* slot = reinterpret_cast<TListSlot*>(body + 1);
  if (slots == kNewListSlots) {
    // A new empty list (nearly every body made): four stores, no loop.
    slot[0] = 0;
    slot[1] = 0;
    slot[2] = 0;
    slot[3] = 0;
  } else {
    std::fill(slot, slot + slots, TListSlot{0});
  }
  body->refCount = 1;  // the one reference of the list that makes it
  return body;
}

// The body of a new list of n null elements and capacity c (see the
// constructor).
TObjectListBody* NewListBody(int n, int c) {
  if (n <= 0) {
    if (c <= 0) return NewBody(kGrowthStep);
    n = 0;
  }
  const auto count = static_cast<std::uint32_t>(n);
  const std::uint32_t capacity = (c == -1 || c <= n) ? (n == 0 ? kGrowthStep : count) : static_cast<std::uint32_t>(c);
  TObjectListBody* body = NewBody(capacity);
  body->count = std::min(count, body->capacity);
  return body;
}

TObjectHeader* AsObject(TListSlot slot) { return reinterpret_cast<TObjectHeader*>(slot); }
TListSlot AsSlot(const TObjectHeader* object) { return reinterpret_cast<TListSlot>(object); }

// Lets go of a reference a list held: the last one runs the release first
// (an empty body has nothing to release; its destroy drops its name).
void LetGoOfBody(TObjectListBody* body) {
  if (body == nullptr) return;
  if (body->refCount == 1 && body->count != 0) ObjectReleaseByKind(body);
  // The common end of a list: the last reference to an empty body that no
  // release or destroy is running on. Its destroy would release nothing, so
  // the block goes at once (counted as destroyed, as the long way does).
  if (body->refCount == 1 && body->count == 0 && body->split == 0 && body->lock == 0 && body->dying == 0 &&
      body->name == nullptr) {
    body->refCount = 0;
    ObjectDestroyReleased(body);
    return;
  }
  ObjectDropRef(body);
}

// The position a search found (-1 for none), with the slots it passed
// counted on the limit clock.
inline int FoundAfterSearch(int position, std::ptrdiff_t slotsPassed) {
  CountLimitWorkForSlots(static_cast<std::uint64_t>(slotsPassed));
  return position;
}

// Moves the n slots after `to` down one place. The incidence lists are
// short, and a few stores beat a call to memmove; the cases are spelled out
// because the compiler turns a copy loop back into that call.
inline void ShiftDownOne(TListSlot* to, std::uint32_t n) {
  switch (n) {
    case 0:
      return;
    case 1:
      to[0] = to[1];
      return;
    case 2:
      to[0] = to[1];
      to[1] = to[2];
      return;
    case 3:
      to[0] = to[1];
      to[1] = to[2];
      to[2] = to[3];
      return;
    default:
      std::copy(to + 1, to + 1 + n, to);
      return;
  }
}

// Sets the n new slots of a grown body to 0. A list grows by a few slots
// (three for the short incidence lists): stores, not a call to memset, which
// the compiler makes of a loop.
inline void ZeroNewSlots(TListSlot* slots, std::uint32_t n) {
  switch (n) {
    case 1:
      slots[0] = 0;
      return;
    case 2:
      slots[0] = 0;
      slots[1] = 0;
      return;
    case 3:
      slots[0] = 0;
      slots[1] = 0;
      slots[2] = 0;
      return;
    default:
      std::fill(slots, slots + n, TListSlot{0});
      return;
  }
}

TListSlot* BlockOf(TObjectListBody* body) { return reinterpret_cast<TListSlot*>(body + 1); }

// ListBodyJoin for a body that lies in two stretches; inline, as every
// append passes here.
inline void JoinIfSplit(TObjectListBody* body) {
  if (body != nullptr && body->split != 0) ListBodyJoin(body);
}

// A stretch of a list lying in its block read as a ring of slots.
struct TRingStretch {
  std::uint32_t start;
  std::uint32_t length;
};

// Moves the stretch by `shift` slots round the ring (forward when forward is
// true), the slots it leaves set to 0; the stretch at its new place.
TRingStretch ShiftStretch(TListSlot* block, std::uint32_t ring, TRingStretch stretch, std::uint32_t shift,
                          bool forward) {
  const std::uint32_t target = forward ? (stretch.start + shift) % ring : (stretch.start + ring - shift) % ring;
  auto at = [&](std::uint32_t base, std::uint32_t j) -> TListSlot& { return block[(base + j) % ring]; };
  // Copied in the order that never overwrites an element not yet moved.
  if (forward) {
    for (std::uint32_t j = stretch.length; j > 0; --j) at(target, j - 1) = at(stretch.start, j - 1);
  } else {
    for (std::uint32_t j = 0; j < stretch.length; ++j) at(target, j) = at(stretch.start, j);
  }
  const std::uint32_t vacated = std::min(shift, stretch.length);
  const std::uint32_t from = forward ? stretch.start : (stretch.start + stretch.length - vacated) % ring;
  for (std::uint32_t j = 0; j < vacated; ++j) at(from, j) = 0;
  return TRingStretch{target, stretch.length};
}

// Ring distance from slot a forward to slot b.
std::uint32_t RingGap(std::uint32_t a, std::uint32_t b, std::uint32_t ring) { return (b + ring - a) % ring; }

// Lays the body out as the stretches `first` then `next` (either may be
// empty); one stretch that does not run past the block's end is the plain
// layout.
void SetStretches(TObjectListBody* body, std::uint32_t ring, TRingStretch first, TRingStretch next) {
  if (first.length == 0) std::swap(first, next);
  body->front = first.start;
  body->capacity = ring - first.start;
  body->split = 0;
  body->second = 0;
  if (next.length == 0 && first.start + first.length <= ring) return;
  if (next.length == 0) {
    // One stretch round the block's end: two in the block.
    next = TRingStretch{0, first.start + first.length - ring};
    first.length -= next.length;
  }
  body->split = first.length;
  body->second = next.start;
}

// RemoveAndContinue on a long list, in the ring layout. The word after the
// cut is B X A, where A and B are the elements before and after the removed
// one in its stretch and X is the other stretch: B and X, or X and A, are
// joined into one stretch by moving the shortest piece across the free slots
// between them (nothing when none lie between).
void CutListRing(TObjectListBody* body, std::uint32_t i) {
  TListSlot* block = BlockOf(body);
  const std::uint32_t ring = body->front + body->capacity;
  const std::uint32_t n = body->count;
  const std::uint32_t firstLength = body->split == 0 ? n : body->split;
  TRingStretch stretches[2] = {{body->front, firstLength}, {body->second, n - firstLength}};
  const int k = i < firstLength ? 0 : 1;
  const TRingStretch cut = stretches[k];
  const TRingStretch other = stretches[1 - k];
  const std::uint32_t offset = k == 0 ? i : i - firstLength;
  const std::uint32_t removedSlot = (cut.start + offset) % ring;
  block[removedSlot] = 0;
  const TRingStretch a{cut.start, offset};
  const TRingStretch b{(removedSlot + 1) % ring, cut.length - offset - 1};
  body->count = n - 1;
  if (other.length == 0) {
    SetStretches(body, ring, b, a);
    return;
  }
  const std::uint32_t gapAfter = RingGap((cut.start + cut.length) % ring, other.start, ring);
  const std::uint32_t gapBefore = RingGap((other.start + other.length) % ring, cut.start, ring);
  const std::uint32_t joinAfter = b.length == 0 || gapAfter == 0 ? 0 : std::min(b.length, other.length);
  const std::uint32_t joinBefore = a.length == 0 || gapBefore == 0 ? 0 : std::min(a.length, other.length);
  if (b.length == 0) {
    SetStretches(body, ring, other, a);
  } else if (a.length == 0) {
    SetStretches(body, ring, b, other);
  } else if (joinAfter <= joinBefore) {
    // B X in one stretch, then A.
    TRingStretch joined{b.start, b.length + other.length};
    if (gapAfter != 0 && b.length <= other.length) {
      joined.start = ShiftStretch(block, ring, b, gapAfter, true).start;
    } else if (gapAfter != 0) {
      ShiftStretch(block, ring, other, gapAfter, false);
    }
    SetStretches(body, ring, joined, a);
  } else {
    // B, then X A in one stretch.
    TRingStretch joined{other.start, other.length + a.length};
    if (a.length <= other.length) {
      ShiftStretch(block, ring, a, gapBefore, false);
    } else {
      joined.start = ShiftStretch(block, ring, other, gapBefore, true).start;
    }
    SetStretches(body, ring, b, joined);
  }
}

}  // namespace

void ListBodyJoin(TObjectListBody* body) {
  if (body == nullptr || body->split == 0) return;
  TListSlot* block = BlockOf(body);
  const std::uint32_t ring = body->front + body->capacity;
  const std::uint32_t first = body->split;
  const std::uint32_t rest = body->count - first;
  // With the ring turned so that the first stretch starts at slot 0, the
  // second lies after it without running past the end.
  const std::uint32_t second = RingGap(body->front, body->second, ring);
  std::rotate(block, block + body->front, block + ring);
  std::copy(block + second, block + second + rest, block + first);
  std::fill(block + body->count, block + ring, TListSlot{0});
  body->front = 0;
  body->capacity = ring;
  body->split = 0;
  body->second = 0;
}

void ObjectListReleaseAll(TObjectListBody* body) {
  if (body == nullptr) return;
  JoinIfSplit(body);
  if (body->mode != 0) {
    std::fill(body->Slots(), body->Slots() + body->count, TListSlot{0});
    body->count = 0;
    // Every slot is 0 now: the empty list starts at the block's start again.
    body->capacity += body->front;
    body->front = 0;
    return;
  }
  // Elements at the end that others hold too only lose a count, which sets
  // nothing off: they go in one sweep, without the checks the loop below
  // makes for a drop that may change the list.
  {
    TListSlot* slots = body->Slots();
    std::uint32_t n = body->count;
    for (; n > 0; --n) {
      TObjectHeader* element = AsObject(slots[n - 1]);
      if (element != nullptr) {
        if (element->refCount <= 1) break;
        --element->refCount;
      }
      slots[n - 1] = 0;
    }
    body->count = n;
  }
  // One element at a time from the end, each taken out before its reference
  // goes: the destroy that a drop sets off may change this list again.
  while (body->count > 0) {
    JoinIfSplit(body);  // a drop may have cut the list again
    TListSlot& slot = body->Slots()[body->count - 1];
    TObjectHeader* element = AsObject(slot);
    slot = 0;
    --body->count;
    ObjectDropRef(element);
  }
  // A drop may have refilled the list; only an empty one starts over.
  if (body->count == 0) {
    body->capacity += body->front;
    body->front = 0;
  }
}

// A new list has no body to let go of: the body is made straight into it.
TObjectList::TObjectList(int n, int c) : body_(NewListBody(n, c)) {}

void TObjectList::InitBody(TObjectList& list, int n, int c) {
  TObjectListBody* body = NewListBody(n, c);
  LetGoOfBody(list.body_);
  list.body_ = body;
}

TObjectList TObjectList::OfBody(TObjectHeader* body) {
  TObjectList list{TNoBody{}};
  if (body != nullptr && body->kind == kObjectListKind) {
    ObjectAddRef(body);
    list.body_ = static_cast<TObjectListBody*>(body);
  }
  return list;
}

TObjectList& TObjectList::operator=(TObjectList&& other) noexcept {
  if (this != &other) {
    TObjectListBody* old = body_;
    body_ = other.body_;
    other.body_ = nullptr;
    LetGoOfBody(old);
  }
  return *this;
}

void TObjectList::LetGoOfOwnBody() {
  TObjectListBody* old = body_;
  body_ = nullptr;
  LetGoOfBody(old);
}

void TObjectList::Reserve(int n) {
  std::uint32_t wanted = n < 1 ? 1u : static_cast<std::uint32_t>(n);
  if (wanted > kMaxSlots) throw std::bad_alloc();
  if (body_ == nullptr) {
    body_ = NewBody(wanted);
    return;
  }
  // The reallocation below copies the block from its start. Nearly every
  // body starts there already: no call then.
  JoinIfSplit(body_);
  if (body_->front != 0) CloseFront();
  // A shrink drops the elements beyond the new size first, one at a time.
  while (body_->count > wanted) {
    TListSlot& slot = body_->Slots()[body_->count - 1];
    TListSlot value = slot;
    slot = 0;
    --body_->count;
    if (body_->mode == 0) ObjectDropRef(AsObject(value));
  }
  wanted = SlotsInBlock(wanted);
  if (wanted == body_->capacity) return;
  if (body_->refCount > 1) {
    // Another list holds this body (an element of a list of lists): it must
    // not move under that holder. A shrink keeps the larger block.
    if (wanted < body_->capacity) return;
    throw std::logic_error("a list body held by another list cannot grow");
  }
  void* moved = PrivateHeapReAlloc(body_, BodyBytes(wanted));
  if (moved == nullptr) {
    if (wanted > body_->capacity) throw std::bad_alloc();
    return;  // a shrink that failed leaves the larger block; nothing is lost
  }
  body_ = static_cast<TObjectListBody*>(moved);
  const std::uint32_t capacity = wanted;  // the block has the size asked for
  if (capacity > body_->capacity) ZeroNewSlots(body_->Slots() + body_->capacity, capacity - body_->capacity);
  body_->capacity = capacity;
}

void TObjectList::SetTag(int tag) {
  if (body_ != nullptr) body_->tag = static_cast<std::int16_t>(tag);
}

void TObjectList::SetWeak(int mode) {
  if (body_ != nullptr) body_->mode = static_cast<std::int16_t>(mode);
}

int TObjectList::IndexOf(const TObjectHeader* element) const { return IndexOfValue(AsSlot(element)); }

int TObjectList::IndexOfValue(TListSlot value) const {
  if (body_ == nullptr) return -1;
  const TObjectListBody* body = body_;
  if (body->split == 0) {
    // One stretch (nearly every list): a plain scan of the slots, with the
    // layout looked at once rather than for every element.
    // Two slots per round: the loop's own bookkeeping was most of the cost.
    // The slots passed count on the limit clock: a search of a long list
    // allocates nothing.
    const TListSlot* slots = body->Slots();
    const TListSlot* end = slots + body->count;
    const TListSlot* p = end;
    while (p - slots >= 2) {
      if (p[-1] == value) return FoundAfterSearch(static_cast<int>(p - 1 - slots), end - p + 1);
      if (p[-2] == value) return FoundAfterSearch(static_cast<int>(p - 2 - slots), end - p + 2);
      p -= 2;
    }
    if (p != slots && slots[0] == value) return FoundAfterSearch(0, end - slots);
    return FoundAfterSearch(-1, end - slots);
  }
  for (std::uint32_t i = body->count; i > 0; --i)
    if (body->At(i - 1) == value) return FoundAfterSearch(static_cast<int>(i - 1), body->count - i + 1);
  return FoundAfterSearch(-1, body->count);
}

void TObjectList::GrowForOneMore() {
  JoinIfSplit(body_);
  if (body_ == nullptr) {
    Reserve(static_cast<int>(kGrowthStep));
  } else if (body_->count >= body_->capacity) {
    // Many free slots before the first element are room enough: a list
    // that loses elements at the front and gains them at the back (a cell's
    // word as it is cut and joined) moves each element O(1) times.
    if (body_->front >= std::max(kGrowthStep, body_->count / 2)) {
      CloseFront();
      return;
    }
    // Geometric growth: appending n elements moves the body O(log n) times.
    std::uint32_t step = std::max(kGrowthStep, body_->count / 2);
    std::uint32_t wanted = body_->count + std::min(step, kMaxSlots - std::min(body_->count, kMaxSlots));
    if (wanted <= body_->count) throw std::bad_alloc();
    Reserve(static_cast<int>(wanted));
  }
}

int TObjectList::AppendGrowing(TObjectHeader* element) {
  GrowForOneMore();
  body_->Slots()[body_->count++] = AsSlot(element);
  if (body_->mode == 0) ObjectAddRef(element);
  return 1;
}

int TObjectList::AppendValueGrowing(TListSlot value) {
  GrowForOneMore();
  body_->Slots()[body_->count++] = value;
  return 1;
}

int TObjectList::InsertAt(int position, TObjectHeader* element) {
  if (position < 0 || position > Count()) return 0;
  GrowForOneMore();
  TListSlot* slots = body_->Slots();
  std::copy_backward(slots + position, slots + body_->count, slots + body_->count + 1);
  slots[position] = AsSlot(element);
  ++body_->count;
  if (body_->mode == 0) ObjectAddRef(element);
  return 1;
}

int TObjectList::SetAt(int position, TObjectHeader* element) {
  if (body_ == nullptr || position < 0) return 0;
  JoinIfSplit(body_);
  if (static_cast<std::uint32_t>(position) >= body_->count) {
    std::uint32_t needed = static_cast<std::uint32_t>(position) + 1;
    if (needed > body_->capacity) Reserve(static_cast<int>(needed));
    body_->count = needed;  // the slots between hold 0 (null)
  }
  if (body_->mode == 0) ObjectAddRef(element);
  TListSlot& slot = body_->Slots()[position];
  TObjectHeader* old = AsObject(slot);
  slot = AsSlot(element);
  if (body_->mode == 0) ObjectDropRef(old);
  return 1;
}

int TObjectList::SetValueAt(int position, TListSlot value) {
  if (body_ == nullptr || body_->mode == 0) return 0;
  return SetAt(position, AsObject(value));
}

void TObjectList::CloseFront() {
  JoinIfSplit(body_);
  if (body_ == nullptr || body_->front == 0) return;
  const std::uint32_t front = body_->front;
  TListSlot* base = body_->Slots() - front;
  std::copy(base + front, base + front + body_->count, base);
  // The slots the elements left keep the rule: beyond the count, all 0.
  std::fill(base + body_->count, base + body_->count + front, TListSlot{0});
  body_->front = 0;
  body_->capacity += front;
}

int TObjectList::RemoveAt(int position) {
  // The body is read once into locals: the element moves below are plain
  // stores, so nothing needs reloading before the drop.
  TObjectListBody* body = body_;
  if (body == nullptr || position < 0 || static_cast<std::uint32_t>(position) >= body->count) return 0;
  JoinIfSplit(body);
  const std::uint32_t count = body->count;
  const auto p = static_cast<std::uint32_t>(position);
  TListSlot* slots = body->Slots();
  TObjectHeader* removed = AsObject(slots[p]);
  if (p == 0 && count > kFrontRemovalFromCount) {
    slots[0] = 0;
    ++body->front;
    --body->capacity;
  } else {
    // Closing up a long list moves its tail, and allocates nothing: the
    // slots moved count on the limit clock.
    CountLimitWorkForSlots(count - p - 1);
    ShiftDownOne(slots + p, count - p - 1);
    slots[count - 1] = 0;
  }
  body->count = count - 1;
  if (body->mode == 0) ObjectDropRef(removed);
  return 1;
}

int TObjectList::RemoveAndContinue(int position) {
  if (body_ == nullptr || position < 0 || static_cast<std::uint32_t>(position) >= body_->count)
    return 0;
  const std::uint32_t n = body_->count;
  const auto i = static_cast<std::uint32_t>(position);
  const std::uint32_t head = i;          // elements before the removed one
  const std::uint32_t tail = n - 1 - i;  // elements after it
  const bool longList = n > kFrontRemovalFromCount;
  if (longList && (body_->split != 0 || std::min(head, tail) > kSmallCutMove)) {
    TObjectHeader* removed = AsObject(body_->At(i));
    CutListRing(body_, i);
    if (body_->mode == 0) ObjectDropRef(removed);
    return 1;
  }
  JoinIfSplit(body_);  // a list cut down to a few elements
  TListSlot* slots = body_->Slots();
  TObjectHeader* removed = AsObject(slots[i]);
  const bool headFits = longList && body_->capacity - n >= head;
  const bool tailFits = longList && body_->front >= tail;
  if (headFits && (head <= tail || !tailFits)) {
    // The head follows the tail: the list starts at the element after i.
    std::copy(slots, slots + head, slots + n);
    std::fill(slots, slots + i + 1, TListSlot{0});
    body_->front += i + 1;
    body_->capacity -= i + 1;
  } else if (tailFits) {
    // The tail goes before the head, into the free slots at the front.
    std::copy(slots + i + 1, slots + n, slots - tail);
    std::fill(slots + i, slots + n, TListSlot{0});
    body_->front -= tail;
    body_->capacity += tail;
  } else if (longList) {
    // No room at either end for the short side: the list lies in two
    // stretches instead.
    CutListRing(body_, i);
    if (body_->mode == 0) ObjectDropRef(removed);
    return 1;
  } else {
    std::copy(slots + i + 1, slots + n, slots + i);
    slots[n - 1] = 0;
    body_->count = n - 1;
    if (n > 1) std::rotate(slots, slots + i % (n - 1), slots + (n - 1));
    if (body_->mode == 0) ObjectDropRef(removed);
    return 1;
  }
  body_->count = n - 1;
  if (body_->mode == 0) ObjectDropRef(removed);
  return 1;
}

void TObjectList::RemoveSlots(const int* positions, int n) {
  if (body_ == nullptr || n <= 0) return;
  JoinIfSplit(body_);
  TListSlot* slots = body_->Slots();
  const std::uint32_t count = body_->count;
  // The removed elements are released after the list is consistent again (a
  // release may change the list). Null slots need no release, so closing
  // gaps of nulls allocates nothing (it runs in destructors).
  std::vector<TListSlot> removed;
  std::uint32_t write = static_cast<std::uint32_t>(positions[0]);
  int next = 0;
  for (std::uint32_t read = write; read < count; ++read) {
    if (next < n && static_cast<std::uint32_t>(positions[next]) == read) {
      ++next;
      if (body_->mode == 0 && slots[read] != 0) removed.push_back(slots[read]);
      continue;
    }
    slots[write++] = slots[read];
  }
  for (std::uint32_t i = write; i < count; ++i) slots[i] = 0;
  body_->count = write;
  for (TListSlot slot : removed) ObjectDropRef(AsObject(slot));
}

int TObjectList::Remove(const TObjectHeader* element) {
  if (element == nullptr) return 0;
  return RemoveAt(IndexOf(element));
}

int TObjectList::RemoveValue(TListSlot value) { return RemoveAt(IndexOfValue(value)); }

int TObjectList::Swap(int i, int j) {
  int count = Count();
  if (i < 0 || j < 0 || i >= count || j >= count) return 0;
  JoinIfSplit(body_);
  std::swap(body_->Slots()[i], body_->Slots()[j]);
  return 1;
}

void TObjectList::RotateLeft(int k) {
  int count = Count();
  if (count < 2) return;
  k %= count;
  if (k < 0) k += count;
  JoinIfSplit(body_);
  std::rotate(body_->Slots(), body_->Slots() + k, body_->Slots() + count);
}

void TObjectList::Reverse() {
  if (Count() < 2) return;
  JoinIfSplit(body_);
  std::reverse(body_->Slots(), body_->Slots() + body_->count);
}

void TObjectList::Clear() {
  if (body_ == nullptr) return;
  ObjectListReleaseAll(body_);
  // A body no larger than a new list's keeps its block: the copies clear
  // every list they fill, and a shrink there would be undone at once.
  if (body_->capacity > kNewListSlots) Reserve(1);
}

void TObjectList::ForgetElements() {
  if (body_ == nullptr) return;
  JoinIfSplit(body_);
  std::fill(body_->Slots(), body_->Slots() + body_->count, TListSlot{0});
  body_->count = 0;
  body_->capacity += body_->front;
  body_->front = 0;
}

bool TObjectList::GiveBackOwnPlainBody() {
  TObjectListBody* body = body_;
  if (body->refCount != 1 || body->mode != 0 || body->tag != 0 || body->lock != 0 || body->dying != 0 ||
      body->name != nullptr)
    return false;
  body_ = nullptr;
  body->refCount = 0;
  ObjectDestroyReleased(body);
  return true;
}

void TObjectList::DiscardForgetting() {
  if (body_ == nullptr) return;
  // The case Discard itself gives back through LetGoOfBody; a list in two
  // stretches is no different once it goes.
  if (GiveBackOwnPlainBody()) return;
  ForgetElements();
  Discard();
}

void TObjectList::Discard() {
  TObjectListBody* body = body_;
  if (body == nullptr) return;
  // An empty body of its own (an edge's cell list once its cells have left,
  // a vertex's lists once its edges have): the release would find nothing
  // and the body would go as LetGoOfBody lets it go, so it goes at once.
  if (body->count == 0 && body->split == 0 && GiveBackOwnPlainBody()) return;
  if (body->mode != 0 && body->split == 0) {
    // A plain list in one stretch (a cell's directions, a thick edge's
    // passages): ObjectListReleaseAll's plain case and the rule below, here
    // without the call, as every released cell and edge has one.
    std::fill(body->Slots(), body->Slots() + body->count, TListSlot{0});
    body->count = 0;
    body->capacity += body->front;
    body->front = 0;
    if (body->capacity > kDiscardKeepsSlots) Reserve(1);
    return;
  }
  ObjectListReleaseAll(body_);
  if (body_->refCount != 1 || body_->mode != 0 || body_->tag != 0) {
    // The body stays (a plain list keeps its mode for the owner's later
    // use). A small one keeps its block too: its owner is going, and the
    // move to a one-slot block would only be undone by the destroy.
    if (body_->capacity > kDiscardKeepsSlots) Reserve(1);
    return;
  }
  TObjectListBody* old = body_;
  body_ = nullptr;
  LetGoOfBody(old);
}

void TObjectList::CopyTo(TObjectList& target) const {
  if (&target == this) return;
  target.Clear();
  if (body_ == nullptr) return;
  if (target.body_ == nullptr) target.Reserve(1);
  target.body_->tag = body_->tag;
  target.body_->mode = body_->mode;
  if (body_->count == 0) return;
  if (body_->count > target.body_->capacity) target.Reserve(static_cast<int>(body_->count));
  for (std::uint32_t i = 0; i < body_->count; ++i) {
    TListSlot slot = body_->At(i);
    if (body_->tag == 0) {
      target.Append(AsObject(slot));  // a reference in counted mode, the value otherwise
    } else if (body_->tag == 1) {
      if (slot == 0) {
        target.Append(nullptr);
        continue;
      }
      TObjectList element = OfBody(AsObject(slot));
      TObjectList copy;
      element.CopyTo(copy);
      target.Append(copy.Body());  // the copy's own reference goes with it
    }
  }
}

TObjectList& TObjectList::CopyFrom(const TObjectList& source) {
  source.CopyTo(*this);
  return *this;
}
