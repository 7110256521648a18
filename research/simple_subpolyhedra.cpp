#include "research/simple_subpolyhedra.h"

#include <algorithm>
#include <vector>

#include "foundation/stop_poll.h"

namespace {

// The proper subsets without an edge met once, all of them or (firstOnly)
// up to the first.
std::optional<std::uint64_t> CountClosedSubsets(const TSpineCombinatorics& spine, bool firstOnly) {
  const int cells = static_cast<int>(spine.cells.size());
  if (cells > kMaxSubpolyhedronCells) return std::nullopt;
  const std::uint64_t all = (std::uint64_t{1} << cells) - 1;
  std::vector<int> met(spine.edgeEnds.size(), 0);
  std::uint64_t count = 0;
  TStopPoll poll(64);
  // The empty subset and the whole spine are not proper subpolyhedra.
  for (std::uint64_t subset = 1; subset < all; ++subset) {
    poll.Step();
    std::fill(met.begin(), met.end(), 0);
    for (int c = 0; c < cells; ++c) {
      if ((subset >> c & 1U) == 0) continue;
      for (const auto& passage : spine.cells[static_cast<std::size_t>(c)]) ++met[static_cast<std::size_t>(passage.first)];
    }
    bool simple = true;
    for (int m : met) simple = simple && m != 1;
    if (simple && ++count == 1 && firstOnly) break;
  }
  return count;
}

}  // namespace

std::optional<std::uint64_t> CountSimpleSubpolyhedra(const TSpineCombinatorics& spine) {
  return CountClosedSubsets(spine, false);
}

std::optional<int> NoClosedCellSubset(const TSpineCombinatorics& spine) {
  const std::optional<std::uint64_t> found = CountClosedSubsets(spine, true);
  if (!found) return std::nullopt;
  return *found == 0 ? 1 : 0;
}
