// Taking the last entry of an object out of an incidence list, read in place.
//
// Every change of a cell's word takes the cell out of its edge's cell list
// and out of the cell lists of both ends, so this runs three times per
// passage removed. It is TObjectList::Remove (the last occurrence; nothing
// for null or an absent object) with the search inline on the common
// one-stretch layout.
#pragma once

#include <cstdint>

#include "model/object_list.h"

// 1 when the last occurrence of the object was removed, 0 when absent or null.
inline int RemoveLastEntry(TObjectList& list, const TObjectHeader* object) {
  const TObjectListBody* body = list.Body();
  if (object == nullptr || body == nullptr) return 0;
  if (body->split != 0) return list.Remove(object);
  const TListSlot value = reinterpret_cast<TListSlot>(object);
  const TListSlot* slots = body->Slots();
  for (std::uint32_t i = body->count; i > 0; --i)
    if (slots[i - 1] == value) return list.RemoveAt(static_cast<int>(i - 1));
  return 0;
}
