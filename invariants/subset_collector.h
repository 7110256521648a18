// Lists of subsets of 2-cells met while enumerating subpolyhedra, for
// looking into a state sum by hand.
//
// The epsilon invariant counts subsets of the 2-cells of a special spine
// with a binary digit counter (digit j set: 2-cell j chosen). These
// collectors keep copies of chosen counters in three lists: the subsets a
// caller found free of two kinds of defect, those among any that contain a
// given collected subset, and those contained in the seventh subset of the
// second list. Each list comes into being with its first entry, and a
// collector that consults a list that does not exist yet collects nothing.
// Nothing in the program collects; the lists belong to the collector
// object, not to the process.
#pragma once

#include <optional>
#include <vector>

#include "foundation/digit_counter.h"

class TSubsetCollector {
 public:
  // When both flags are 0, appends a copy of the subset to the first list; 1
  // when it appended.
  int CollectSubsetIfFree(int flag1, int flag2, const TDigitCounter& subset);
  // When the first list has an entry at the index and every 2-cell chosen in
  // that entry is chosen in the subset, appends a copy to the second list.
  int CollectSubsetIfContains(const TDigitCounter& subset, int index);
  // When the second list has at least seven entries and every 2-cell chosen
  // in the subset is chosen in its entry 6 (the only one consulted), appends a
  // copy to the third list.
  int CollectSubsetIfContained(const TDigitCounter& subset);

  // The lists (null while a list has no entry).
  const std::vector<TDigitCounter>* First() const { return Get(first_); }
  const std::vector<TDigitCounter>* Second() const { return Get(second_); }
  const std::vector<TDigitCounter>* Third() const { return Get(third_); }

 private:
  static const std::vector<TDigitCounter>* Get(const std::optional<std::vector<TDigitCounter>>& list) {
    return list.has_value() ? &*list : nullptr;
  }
  static int Append(std::optional<std::vector<TDigitCounter>>& list, const TDigitCounter& subset);

  std::optional<std::vector<TDigitCounter>> first_;
  std::optional<std::vector<TDigitCounter>> second_;
  std::optional<std::vector<TDigitCounter>> third_;
};

// Every digit set in `part` is set in `whole` (digits past either end count
// as 0).
bool SubsetChosenWithin(const TDigitCounter& part, const TDigitCounter& whole);
