#include "research/simple_subpolyhedra.h"

#include <vector>

#include "foundation/stop_poll.h"

namespace {

// The proper subsets without an edge met once, all of them or (firstOnly)
// up to the first.
std::uint64_t CountClosedSubsets(const TSpineCombinatorics& spine, bool firstOnly) {
  const std::size_t cells = spine.cells.size();
  std::vector<char> chosen(cells, 0);
  std::vector<std::uint64_t> met(spine.edgeEnds.size(), 0);
  std::size_t metOnce = 0;  // edges met exactly once by the chosen cells
  std::size_t size = 0;     // chosen cells
  auto flip = [&](std::size_t c) {
    const bool add = chosen[c] == 0;
    chosen[c] = add ? 1 : 0;
    size = add ? size + 1 : size - 1;
    for (const auto& passage : spine.cells[c]) {
      std::uint64_t& m = met[static_cast<std::size_t>(passage.first)];
      if (m == 1) --metOnce;
      m = add ? m + 1 : m - 1;
      if (m == 1) ++metOnce;
    }
  };
  std::uint64_t count = 0;
  TStopPoll poll(64);
  // The binary counter, the last cell turning fastest: the trailing chosen
  // cells are dropped and the cell before them taken. The empty subset
  // (the start) and the whole spine are not proper subpolyhedra.
  for (;;) {
    poll.Step();
    std::size_t c = cells;
    while (c > 0 && chosen[c - 1] != 0) flip(--c);
    if (c == 0) break;  // every cell was chosen: the counter has wrapped
    flip(c - 1);
    if (metOnce == 0 && size < cells && ++count == 1 && firstOnly) break;
  }
  return count;
}

}  // namespace

std::uint64_t CountSimpleSubpolyhedra(const TSpineCombinatorics& spine) { return CountClosedSubsets(spine, false); }

int NoClosedCellSubset(const TSpineCombinatorics& spine) { return CountClosedSubsets(spine, true) == 0 ? 1 : 0; }
