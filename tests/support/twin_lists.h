// Pairs of incidence lists filled alike, for tests that hold a fast list
// edit to the plain one it stands for.
#pragma once

#include <cstdint>
#include <vector>

#include "model/object_header.h"
#include "model/object_list.h"

// The entries of a list, in order.
inline std::vector<TObjectHeader*> EntriesOfList(const TObjectList& list) {
  std::vector<TObjectHeader*> entries;
  for (int i = 0; i < list.Count(); ++i) entries.push_back(list.At(i));
  return entries;
}

// A reproducible stream of small numbers (a linear congruence), from which
// the tests draw the entries of their lists and what they remove.
class TSmallDraws {
 public:
  explicit TSmallDraws(std::uint32_t seed) : seed_(seed) {}
  std::uint32_t operator()(std::uint32_t bound) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 8) % bound;
  }

 private:
  std::uint32_t seed_;
};

// Appends the same drawn entries to both lists; then, for a list of more
// than two, cuts both at cutAt, which leaves a long list in two stretches.
inline void FillTwinLists(TObjectList& a, TObjectList& b, int length, int cutAt,
                          const std::vector<TObjectHeader*>& elements, TSmallDraws& next) {
  for (int k = 0; k < length; ++k) {
    TObjectHeader* e = elements[next(static_cast<std::uint32_t>(elements.size()))];
    a.Append(e);
    b.Append(e);
  }
  if (cutAt > 0 && length > 2) {
    a.RemoveAndContinue(cutAt);
    b.RemoveAndContinue(cutAt);
  }
}
