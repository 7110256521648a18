// TPointerCountMap: how often each pointer occurs, in one flat table
// (TFlatPointerMap: open addressing, constant time on average). It stands in
// for a node-based map on paths that add and remove an entry per object built.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/flat_pointer_map.h"

class TPointerCountMap {
 public:
  // Count + 1 for the pointer (null is ignored).
  void Add(const void* key) {
    if (key != nullptr) ++counts_[key];
  }
  // Count - 1; the entry goes when it reaches 0. Absent keys are ignored.
  void Remove(const void* key);
  // The count, 0 when absent.
  std::int32_t Count(const void* key) const {
    const std::int32_t* count = counts_.Find(key);
    return count == nullptr ? 0 : *count;
  }
  bool Contains(const void* key) const { return Count(key) != 0; }
  // Number of distinct keys.
  std::size_t Size() const { return counts_.Size(); }
  void Clear() { counts_.Clear(); }
  // Sizes the table for n distinct keys at once (see TFlatPointerMap).
  void Reserve(std::size_t n) { counts_.Reserve(n); }

 private:
  TFlatPointerMap<std::int32_t> counts_;
};
