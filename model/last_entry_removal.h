// Taking the last entries of an object out of an incidence list, read in place.
//
// Every change of a cell's word takes the cell out of its edge's cell list
// and out of the cell lists of both ends, so this runs three times per
// passage removed. It is TObjectList::Remove (the last occurrence; nothing
// for null or an absent object) with the search inline on the common
// one-stretch layout. A short list (the incidence lists nearly always are)
// also closes up inline, moving the few later elements one by one; a long
// one is left to TObjectList::RemoveAt, which takes a long list apart from
// its front without moving the rest.
#pragma once

#include <cstdint>

#include "foundation/limit_clock.h"
#include "model/object_header.h"
#include "model/object_list.h"

// Lists of at most this many elements close up inline. RemoveAt moves a
// list of this length the same way (its front removal starts above it).
inline constexpr std::uint32_t kInlineRemovalCount = 16;

// The walk both removals from the end of a short list make: from the last
// slot down, each slot passed takes what stood after it (the last slot
// takes carry), up to and including the last slot that holds value. True
// when one does. False when none does: then every slot has moved down one
// place and carry holds what stood first; PutBackAfterWalk undoes that.
// Two slots per round: the loop's own bookkeeping was half its cost.
inline bool WalkBackClosingUp(TListSlot* slots, std::uint32_t count, TListSlot value, TListSlot& carry) {
  TListSlot* p = slots + count;
  TListSlot after = carry;
  while (p - slots >= 2) {
    const TListSlot last = p[-1];
    p[-1] = after;
    if (last == value) return true;
    const TListSlot before = p[-2];
    p[-2] = last;
    if (before == value) return true;
    after = before;
    p -= 2;
  }
  if (p != slots) {
    const TListSlot first = slots[0];
    slots[0] = after;
    if (first == value) return true;
    after = first;
  }
  carry = after;
  return false;
}

// Undoes a WalkBackClosingUp that found nothing.
inline void PutBackAfterWalk(TListSlot* slots, std::uint32_t count, TListSlot carry) {
  if (count == 0) return;
  for (std::uint32_t i = count - 1; i > 0; --i) slots[i] = slots[i - 1];
  slots[0] = carry;
}

// 1 when the last occurrence of the object was removed, 0 when absent or null.
// RemoveLastEntries with n 1 gives the same list, but its close-up tests
// every later element; this one only moves them, which the census series,
// running this a million times, feels (about 2.5% of its instructions).
inline int RemoveLastEntry(TObjectList& list, const TObjectHeader* object) {
  TObjectListBody* body = list.Body();
  if (object == nullptr || body == nullptr) return 0;
  if (body->split != 0) return list.Remove(object);
  const TListSlot value = reinterpret_cast<TListSlot>(object);
  TListSlot* slots = body->Slots();
  const std::uint32_t count = body->count;
  if (count > kInlineRemovalCount) {
    std::uint32_t i = count;
    while (i > 0 && slots[i - 1] != value) --i;
    CountLimitWorkForSlots(count - i);  // the slots searched, on the limit clock
    return i > 0 ? list.RemoveAt(static_cast<int>(i - 1)) : 0;
  }
  // One walk from the end finds the entry and closes up behind it (the last
  // slot takes 0, the slot past the new count), so the later elements are
  // read once instead of twice.
  TListSlot carry = 0;
  if (!WalkBackClosingUp(slots, count, value, carry)) {
    PutBackAfterWalk(slots, count, carry);
    return 0;
  }
  body->count = count - 1;
  if (body->mode == 0) ObjectDropRef(const_cast<TObjectHeader*>(object));
  return 1;
}

// RemoveLastEntry n times over, in one search: the last n occurrences of
// the object (all of them when there are fewer) leave, the other elements
// close up in their order, and only then do the removed entries lose their
// references. A whole word cut at once takes its cell out of a vertex's list
// twice at each corner there; one search from the end serves both. A long
// list takes the entries out one by one, as RemoveLastEntry does. The
// number removed.
inline int RemoveLastEntries(TObjectList& list, const TObjectHeader* object, int n) {
  TObjectListBody* body = list.Body();
  if (object == nullptr || body == nullptr || n <= 0) return 0;
  if (body->split != 0 || body->count > kInlineRemovalCount) {
    int removed = 0;
    while (removed < n && RemoveLastEntry(list, object) == 1) ++removed;
    return removed;
  }
  const TListSlot value = reinterpret_cast<TListSlot>(object);
  TListSlot* slots = body->Slots();
  const std::uint32_t count = body->count;
  // The lowest of the last n occurrences; every occurrence above it goes too.
  std::uint32_t low = count;
  int found = 0;
  for (std::uint32_t i = count; i > 0;) {
    if (slots[--i] == value) {
      low = i;
      if (++found == n) break;
    }
  }
  if (found == 0) return 0;
  // Each slot read is cleared, and what stays is written back lower down:
  // the slots beyond the new count end 0, as a list keeps them.
  std::uint32_t write = low;
  for (std::uint32_t read = low; read < count; ++read) {
    const TListSlot element = slots[read];
    slots[read] = 0;
    if (element != value) slots[write++] = element;
  }
  body->count = write;
  if (body->mode == 0)
    for (int k = 0; k < found; ++k) ObjectDropRef(const_cast<TObjectHeader*>(object));
  return found;
}
