#include "invariants/edge_equation_tracker.h"

#include <bit>
#include <stdexcept>

TEdgeEquationTracker::TEdgeEquationTracker(const TEdgeWingTable& edges, int cellCount) : edges_(edges) {
  const std::size_t n = cellCount > 0 ? static_cast<std::size_t>(cellCount) : 0;
  // Counting sort of (cell, edge) pairs; an edge that a cell is two or three
  // wings of is listed once for it.
  cellStart_.assign(n + 1, 0);
  auto distinctCells = [&](const TEdgeWingRecord& r, auto&& visit) {
    for (std::size_t w = 0; w < 3; ++w) {
      const std::int32_t cell = r.cells[w];
      if (cell < 0) continue;
      if (static_cast<std::size_t>(cell) >= n) throw std::invalid_argument("an edge names a cell beyond the vector");
      if ((w > 0 && cell == r.cells[w - 1]) || (w > 1 && cell == r.cells[0])) continue;
      visit(static_cast<std::size_t>(cell));
    }
  };
  for (int e = 0; e < edges.Count(); ++e) distinctCells(edges.At(e), [&](std::size_t c) { ++cellStart_[c + 1]; });
  for (std::size_t c = 0; c < n; ++c) cellStart_[c + 1] += cellStart_[c];
  cellEdges_.resize(static_cast<std::size_t>(cellStart_[n]));
  std::vector<std::int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int e = 0; e < edges.Count(); ++e)
    distinctCells(edges.At(e), [&](std::size_t c) { cellEdges_[static_cast<std::size_t>(fill[c]++)] = e; });
  failing_.assign(static_cast<std::size_t>(edges.Count()), 0);
  failingAt_.assign(n, 0);
  std::size_t bits = n;
  do {
    const std::size_t words = (bits + 63) / 64;
    levels_.emplace_back(words == 0 ? 1 : words, 0);
    bits = words;
  } while (bits > 1);
}

void TEdgeEquationTracker::MarkFailing(int position) {
  if (failingAt_[static_cast<std::size_t>(position)]++ != 0) return;
  std::size_t at = static_cast<std::size_t>(position);
  for (std::vector<std::uint64_t>& level : levels_) {
    level[at / 64] |= std::uint64_t{1} << (at % 64);
    at /= 64;
  }
}

void TEdgeEquationTracker::UnmarkFailing(int position) {
  if (--failingAt_[static_cast<std::size_t>(position)] != 0) return;
  std::size_t at = static_cast<std::size_t>(position);
  for (std::vector<std::uint64_t>& level : levels_) {
    std::uint64_t& word = level[at / 64];
    word &= ~(std::uint64_t{1} << (at % 64));
    // The level above keeps its bit while this word has another.
    if (word != 0) return;
    at /= 64;
  }
}

void TEdgeEquationTracker::Refresh(int cell, std::span<const std::uint8_t> digits) {
  const std::size_t c = static_cast<std::size_t>(cell);
  for (std::int32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
    const std::int32_t e = cellEdges_[static_cast<std::size_t>(k)];
    const TEdgeWingRecord& r = edges_.At(e);
    const std::uint8_t fails = EdgeEquationsHold(r, digits) ? 0 : 1;
    std::uint8_t& known = failing_[static_cast<std::size_t>(e)];
    if (fails == known) continue;
    known = fails;
    // An edge that can fail has a wing, so its largest index is a cell.
    if (fails != 0)
      MarkFailing(r.Largest());
    else
      UnmarkFailing(r.Largest());
  }
}

void TEdgeEquationTracker::Follow(std::span<const std::uint8_t> digits, int changed) {
  // Every non-zero digit right of the raised one was set to 0.
  while (!nonZero_.empty() && nonZero_.back() > changed) {
    const int cell = nonZero_.back();
    nonZero_.pop_back();
    Refresh(cell, digits);
  }
  Refresh(changed, digits);
  if (nonZero_.empty() || nonZero_.back() != changed) nonZero_.push_back(changed);
}

bool TEdgeEquationTracker::Holds(int& skip) const {
  if (levels_.back()[0] == 0) return true;
  // Down from the top word: the lowest set bit of each level names the word
  // of the level below that holds the lowest position.
  std::size_t at = 0;
  for (std::size_t l = levels_.size(); l-- > 0;) {
    at = at * 64 + static_cast<std::size_t>(std::countr_zero(levels_[l][at]));
  }
  const int lowest = static_cast<int>(at);
  if (lowest < skip) skip = lowest;
  return false;
}
