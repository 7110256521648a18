// Pointer counts over the flat pointer table. See pointer_count_map.h.
#include "foundation/pointer_count_map.h"

void TPointerCountMap::Remove(const void* key) {
  std::int32_t* count = counts_.Find(key);
  if (count == nullptr) return;
  if (--*count <= 0) counts_.EraseFound(count);
}
