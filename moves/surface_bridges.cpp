// Bridges of a surface's 1-skeleton. See surface_bridges.h.
#include "moves/surface_bridges.h"

#include <algorithm>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/vertex.h"

namespace {

// The far end of an edge of v's list, as the path search walks it: null for
// a loop, an edge that is no edge, or one without that end.
TObjectHeader* FarEnd(const TObjectHeader* v, TObjectHeader* e) {
  const TEdge* data = TEdge::Of(e);
  if (data == nullptr) return nullptr;
  if (data->end1.IsValid() && data->end1.Object() == data->end2.Object()) return nullptr;
  return (data->end1.Object() == v ? data->end2 : data->end1).Object();
}

}  // namespace

bool TSurfaceBridges::IsBridge(const TObjectHeader* edge) {
  const TEdge* data = TEdge::Of(edge);
  if (data == nullptr || !data->end1.IsValid() || !data->end2.IsValid()) return true;
  TObjectHeader* end = data->end1.Object();
  if (end == data->end2.Object()) return false;
  if (order_.Find(end) == nullptr) Explore(end);
  return bridges_.Contains(edge);
}

void TSurfaceBridges::Explore(TObjectHeader* root) {
  // An explicit stack: a surface of a large spine is far deeper than the
  // call stack.
  struct TFrame {
    TObjectHeader* vertex;
    const TObjectHeader* parentEdge;  // the tree edge it was reached by (null at the root)
    int next;                         // the next position in its edge list
    int low;                          // the least number reached from its subtree
  };
  std::vector<TFrame> stack;
  int counter = static_cast<int>(order_.Size());
  order_[root] = counter;
  stack.push_back({root, nullptr, 0, counter});
  ++counter;
  TStopPoll poll;
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TVertex* ends = TVertex::Of(frame.vertex);
    const int valency = ends == nullptr ? 0 : ends->edgeList.Count();
    if (frame.next < valency) {
      poll.Step();
      // A look-up or two in the numbering, on a large spine a cache miss
      // each, and no allocation: on the limit clock it counts as an
      // incidence entry handed over does.
      CountLimitWork(kLimitWorkPerHandOver);
      TObjectHeader* e = ends->edgeList.At(frame.next++);
      TObjectHeader* w = FarEnd(frame.vertex, e);
      // Only the tree edge itself leads back to the parent: a parallel edge
      // is a second way there.
      if (w == nullptr || e == frame.parentEdge) continue;
      if (const int* seen = order_.Find(w)) {
        frame.low = std::min(frame.low, *seen);
        continue;
      }
      order_[w] = counter;
      stack.push_back({w, e, 0, counter});
      ++counter;
      continue;
    }
    const TFrame done = frame;
    stack.pop_back();
    if (stack.empty()) break;
    TFrame& parent = stack.back();
    parent.low = std::min(parent.low, done.low);
    if (done.low > *order_.Find(parent.vertex)) bridges_.Insert(done.parentEdge);
  }
}
