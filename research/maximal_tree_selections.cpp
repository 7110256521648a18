/*
 * Walks the spanning trees of a graph by driving an arrangement counter over ordered edge
 * selections. FirstTree checks the size bounds and connectivity, creates the counter and calls
 * Settle. NextTree advances the counter past the current selection and settles again. Settle
 * repeats RejectedPosition, which scans the counter's digits using the shared touched_ marks, and
 * advances the counter from the first failing position. When the walk ends the counter is reset,
 * so Edges gives an empty span and NextTree answers false.
 */
#include "research/maximal_tree_selections.h"

#include <algorithm>
#include <numeric>

#include "foundation/stop_poll.h"

TMaximalTreeSelections::TMaximalTreeSelections(int vertices, std::vector<std::pair<int, int>> ends)
    : vertices_(vertices), ends_(std::move(ends)), touched_(static_cast<std::size_t>(std::max(vertices, 0)), 0) {}

bool TMaximalTreeSelections::Connected() const {
  std::vector<int> parent(static_cast<std::size_t>(vertices_));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int v) {
    while (parent[static_cast<std::size_t>(v)] != v) v = parent[static_cast<std::size_t>(v)];
    return v;
  };
  int components = vertices_;
  for (const auto& [a, b] : ends_) {
    // An edge end outside 0..vertices-1 makes the graph count as not connected, so FirstTree finds
    // no selection.
    if (a < 0 || b < 0 || a >= vertices_ || b >= vertices_) return false;
    const int ra = root(a);
    const int rb = root(b);
    if (ra == rb) continue;
    parent[static_cast<std::size_t>(ra)] = rb;
    --components;
  }
  return components == 1;
}

bool TMaximalTreeSelections::FirstTree(TStopPoll* poll) {
  counter_.reset();
  if (vertices_ < 2 || vertices_ > 255 || ends_.size() > 255 || !Connected()) return false;
  // The counter's values run over the edges; a graph with exactly V-1 edges
  // (a tree) needs one value more than it has edges, which stands for no
  // edge and is always rejected.
  const int radix = std::max(static_cast<int>(ends_.size()), vertices_);
  counter_ = TArrangementCounter::Create(radix, vertices_ - 1);
  return counter_ && Settle(poll);
}

bool TMaximalTreeSelections::NextTree(TStopPoll* poll) {
  if (!counter_) return false;
  // Position V-2 is the last one, so the whole selection serves as the prefix to skip, and the
  // walk moves to the very next selection.
  if (!counter_->Next(vertices_ - 2) || !Settle(poll)) {
    counter_.reset();
    return false;
  }
  return true;
}

std::span<const std::uint8_t> TMaximalTreeSelections::Edges() const {
  if (!counter_) return {};
  return counter_->Digits();
}

int TMaximalTreeSelections::RejectedPosition() {
  std::fill(touched_.begin(), touched_.end(), 0);
  const int length = vertices_ - 1;
  for (int p = 0; p < length; ++p) {
    const std::size_t edge = counter_->Digit(p);
    // A digit equal to the edge count is the extra value that stands for no edge.
    if (edge >= ends_.size()) return p;
    const auto [a, b] = ends_[edge];
    char& ta = touched_[static_cast<std::size_t>(a)];
    char& tb = touched_[static_cast<std::size_t>(b)];
    // Both ends already touched means this edge would close a cycle among the vertices reached so
    // far.
    if (a == b || (ta != 0 && tb != 0)) return p;
    // Both ends new after the first edge: no way to finish (see the header).
    if (p > 0 && ta == 0 && tb == 0) return p;
    ta = 1;
    tb = 1;
  }
  return -1;
}

bool TMaximalTreeSelections::Settle(TStopPoll* poll) {
  for (;;) {
    if (poll != nullptr) poll->Step();
    const int rejected = RejectedPosition();
    if (rejected < 0) return true;
    if (!counter_->Next(rejected)) {
      counter_.reset();
      return false;
    }
  }
}
