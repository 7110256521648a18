// Maximal trees of a graph met as ordered selections of their edges.
//
// A maximal (spanning) tree of a connected graph with V vertices has V-1
// edges. The walk steps an arrangement counter through the ordered
// selections of V-1 different edges in lexicographic order and reads each
// selection position by position: an edge that is a loop, or whose two ends
// are both touched by the edges before it, rejects the selection at that
// position, and the counter moves on from there (every selection with that
// prefix is skipped). A selection that gets through all V-1 positions is a
// maximal tree: after its first edge each edge leads from the vertices
// reached to a new one, so the selection is the tree grown edge by edge.
// One tree is therefore met once for each order in which it can be grown
// (a path of three edges 4 times, a star of three edges 3! = 6 times). The first
// selection met is the tree that takes, each time, the first edge leading
// to a new vertex.
//
// Cost: an accepted selection is reached after at most E rejections per
// position (E edges), each checked in time O(V). Two shortcuts leave the
// selections met and their order unchanged: an edge after the first with
// both ends new is rejected at once (the V-1 edges reach V vertices only if
// each edge after the first adds exactly one), and a graph that is not
// connected has no selection at all. The number of selections grows
// exponentially with V; callers bound the walk and poll the stop flag.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "foundation/arrangement_counter.h"

class TStopPoll;

class TMaximalTreeSelections {
 public:
  // ends: per edge, its two end vertices (0 .. vertices-1). At most 255
  // edges and vertices are walked; a larger graph has no selection here.
  TMaximalTreeSelections(int vertices, std::vector<std::pair<int, int>> ends);

  // Goes to the first selection that is a maximal tree; false when there is
  // none (fewer than two vertices, a graph that is not connected, or one too
  // large). Each step of the search counts one step of the poll, when given
  // (which throws TComputationStopped on a stop).
  bool FirstTree(TStopPoll* poll = nullptr);
  // Goes to the next such selection after the current one; false, and no
  // current selection, when none is left.
  bool NextTree(TStopPoll* poll = nullptr);

  // The edges of the current selection, in the order of the selection.
  std::span<const std::uint8_t> Edges() const;

 private:
  // The position at which the counter's selection is rejected; -1 when the
  // selection is a maximal tree.
  int RejectedPosition();
  // From the counter's state on, the first selection that is accepted.
  bool Settle(TStopPoll* poll);
  bool Connected() const;

  int vertices_ = 0;
  std::vector<std::pair<int, int>> ends_;
  std::optional<TArrangementCounter> counter_;
  std::vector<char> touched_;
};
