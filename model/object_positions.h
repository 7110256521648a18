// The position of each object in a manager's list, in a flat table: the
// details description and the quick orientability reading look one up for
// every passage of every cell.
#pragma once

#include <cstddef>

#include "foundation/flat_pointer_map.h"
#include "foundation/stop_poll.h"
#include "model/objman.h"

using TObjectPositions = TFlatPointerMap<int>;

// Later occurrences overwrite earlier ones: the last one counts. A null
// entry is never looked up.
inline TObjectPositions PositionsInList(const TObjectManager& objects) {
  TObjectPositions positions;
  positions.Reserve(static_cast<std::size_t>(objects.Count()));
  TStopPoll poll;
  for (int i = 0; i < objects.Count(); ++i) {
    poll.Step();
    if (const TObjectHeader* object = objects.At(i)) positions[object] = i;
  }
  return positions;
}

// -1 for null or an object not in the list.
inline int PositionIn(const TObjectPositions& positions, const TObjectHeader* object) {
  if (object == nullptr) return -1;
  const int* found = positions.Find(object);
  return found == nullptr ? -1 : *found;
}
