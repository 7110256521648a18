// Handing an incidence entry over from one object to another in one pass.
//
// When a cell is rebuilt from the passages of an old one (a split), each
// edge and each end vertex first gains the new cell at the end of its cell
// list and later loses its last entry of the old cell. As long as the two
// cells differ, the list ends the same whichever comes first, so both can be
// made in one search from the end: the later elements close up one place
// and the new cell takes the last slot. The list keeps its count, so it
// neither grows nor moves.
#pragma once

#include <cstdint>

#include "foundation/limit_clock.h"
#include "model/last_entry_removal.h"
#include "model/object_header.h"
#include "model/object_list.h"

// The list RemoveLastEntry(list, from) then Append(to) leave (from and to
// differ). 1 when an entry of from was taken out, 0 when there was none (to
// is appended all the same).
inline int HandOverLastEntry(TObjectList& list, const TObjectHeader* from, TObjectHeader* to) {
  CountLimitWork(kLimitWorkPerHandOver);  // it allocates nothing: work on the limit clock
  TObjectListBody* body = list.Body();
  if (body == nullptr || from == nullptr || from == to || body->split != 0 || body->count > kInlineRemovalCount) {
    const int removed = RemoveLastEntry(list, from);
    list.Append(to);
    return removed;
  }
  const TListSlot value = reinterpret_cast<TListSlot>(from);
  TListSlot* slots = body->Slots();
  const std::uint32_t count = body->count;
  // One walk from the end: each slot takes what stood after it (the last
  // takes the new entry) until the slot of the entry that leaves.
  TListSlot carry = reinterpret_cast<TListSlot>(to);
  if (WalkBackClosingUp(slots, count, value, carry)) {
    if (body->mode == 0) {
      ObjectAddRef(to);
      ObjectDropRef(const_cast<TObjectHeader*>(from));
    }
    return 1;
  }
  // None there: the elements go back, and the new entry is appended.
  PutBackAfterWalk(slots, count, carry);
  list.Append(to);
  return 0;
}
