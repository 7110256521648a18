/*
 * Implements the collector's three rules: each appends a clone of the subset to its list and
 * returns 1 when its condition holds, and returns 0 otherwise.
 */
#include "invariants/subset_collector.h"

bool SubsetChosenWithin(const TDigitCounter& part, const TDigitCounter& whole) {
  for (int i = 0; i < part.Length(); ++i) {
    if (part.Digit(i) == 0) continue;
    // For example, part 0110 within whole 1110 gives true, while part 0110 within whole 1010 gives
    // false.
    if (i >= whole.Length() || whole.Digit(i) == 0) return false;
  }
  return true;
}

int TSubsetCollector::Append(std::optional<std::vector<TDigitCounter>>& list, const TDigitCounter& subset) {
  // A list is created only on its first append, so its accessor returns null until then.
  if (!list.has_value()) list.emplace();
  list->push_back(subset.Clone());
  return 1;
}

int TSubsetCollector::CollectSubsetIfFree(int flag1, int flag2, const TDigitCounter& subset) {
  if (flag1 != 0 || flag2 != 0) return 0;
  return Append(first_, subset);
}

int TSubsetCollector::CollectSubsetIfContains(const TDigitCounter& subset, int index) {
  if (!first_.has_value() || index < 0 || index >= static_cast<int>(first_->size())) return 0;
  if (!SubsetChosenWithin((*first_)[static_cast<std::size_t>(index)], subset)) return 0;
  return Append(second_, subset);
}

int TSubsetCollector::CollectSubsetIfContained(const TDigitCounter& subset) {
  // Entry 6 is the seventh; with fewer entries, nothing is collected.
  if (!second_.has_value() || second_->size() < 7) return 0;
  if (!SubsetChosenWithin(subset, (*second_)[6])) return 0;
  return Append(third_, subset);
}
