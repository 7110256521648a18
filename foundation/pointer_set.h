// A set of pointers in one flat table (TFlatPointerMap), for the walks over a
// complex that ask "seen already?" of every object they pass: no node per
// member. Null is a member like any other (a missing wing or edge).
#pragma once

#include <cstddef>
#include <utility>

#include "foundation/flat_pointer_map.h"

class TPointerSet {
 public:
  explicit TPointerSet(std::size_t expected = 0) { members_.Reserve(expected); }
  void Reserve(std::size_t n) { members_.Reserve(n); }
  // True when the pointer was not yet a member.
  bool Insert(const void* pointer) {
    if (pointer == nullptr) return !std::exchange(hasNull_, true);
    const std::size_t before = members_.Size();
    members_[pointer] = true;
    return members_.Size() != before;
  }
  bool Contains(const void* pointer) const {
    return pointer == nullptr ? hasNull_ : members_.Find(pointer) != nullptr;
  }

 private:
  TFlatPointerMap<bool> members_;
  bool hasNull_ = false;
};
