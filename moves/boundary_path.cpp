// Paths in the 1-skeleton. See boundary_path.h.
#include "moves/boundary_path.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/flat_pointer_map.h"
#include "foundation/stamped_pointer_table.h"
#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/vertex.h"

namespace {

// How a vertex was reached: by which edge, walked from which end.
struct TStep {
  TObjectHeader* edge = nullptr;
  int fromEnd = 0;
  TObjectHeader* previous = nullptr;
};

// The far end of an edge of v's list that the search may walk (null when it
// may not: a loop, the first edge, an excluded edge, an edge without that
// end), and the end it is walked from. Read in place, without a counted
// handle per edge end, and always inlined into both searches' innermost loop.
[[gnu::always_inline]] inline TObjectHeader* WalkableFarEnd(const TObjectHeader* v, TObjectHeader* e, const TObjectHeader* edge,
                              const TObjectHeader* x1, const TObjectHeader* x2, const TObjectHeader* x3,
                              int& fromEnd) {
  const TEdge* data = TEdge::Of(e);
  if (data == nullptr || e == edge || e == x1 || e == x2 || e == x3) return nullptr;
  if (data->end1.IsValid() && data->end1.Object() == data->end2.Object()) return nullptr;
  fromEnd = data->end1.Object() == v ? 1 : 2;
  return (fromEnd == 1 ? data->end2 : data->end1).Object();
}

// The marks of a search without a path: which of the two sides reached each
// vertex, in an open-addressed table kept per thread and emptied by a new
// stamp, so that a search allocates and clears nothing (the finders ask for
// thousands of them on small tori).
class TSideMarks {
 public:
  void Begin() { marks_.Begin(32); }
  // The side that reached the vertex (0: none yet); marks it with side when
  // none had.
  int Mark(const TObjectHeader* vertex, int side) {
    bool inserted = false;
    int& mark = marks_.Insert(vertex, inserted);
    if (!inserted) return mark;
    mark = side;
    return 0;
  }

 private:
  TStampedPointerTable<int> marks_;
};

// Whether the target is reached from first without a path to record: a
// search from each end at once, one vertex at a time from the side with the
// fewer waiting, until the two meet or one side has run out. The edges are
// undirected, so this answers as the search from first alone would, while a
// side that is cut off (a bridge) or a short cycle is done with after a small
// part of the surface.
bool ReachesWithoutPath(TObjectHeader* first, TObjectHeader* target, const TObjectHeader* edge,
                        const TObjectHeader* x1, const TObjectHeader* x2, const TObjectHeader* x3) {
  if (target == nullptr) return false;
  thread_local TSideMarks marks;
  thread_local std::vector<TObjectHeader*> queues[2];
  marks.Begin();
  std::vector<TObjectHeader*>* queue = queues;
  std::size_t at[2] = {0, 0};
  queue[0].clear();
  queue[1].clear();
  marks.Mark(first, 1);
  marks.Mark(target, 2);
  queue[0].push_back(first);
  queue[1].push_back(target);
  TStopPoll poll;
  for (;;) {
    const std::size_t waiting[2] = {queue[0].size() - at[0], queue[1].size() - at[1]};
    if (waiting[0] == 0 || waiting[1] == 0) return false;
    const int side = waiting[0] <= waiting[1] ? 0 : 1;
    TObjectHeader* v = queue[side][at[side]++];
    const TVertex* ends = TVertex::Of(v);
    const int valency = ends == nullptr ? 0 : ends->edgeList.Count();
    for (int i = 0; i < valency; ++i) {
      poll.Step();
      int fromEnd = 0;
      TObjectHeader* w = WalkableFarEnd(v, ends->edgeList.At(i), edge, x1, x2, x3, fromEnd);
      if (w == nullptr) continue;
      const int seen = marks.Mark(w, side + 1);
      if (seen == 0) {
        queue[side].push_back(w);
      } else if (seen != side + 1) {
        return true;
      }
    }
  }
}

}  // namespace

int FindBoundaryPath(TObjectHeader* start, TObjectHeader* target, TObjectHeader* edge, int direction,
                     const TObjectHeader* x1, const TObjectHeader* x2, const TObjectHeader* x3, TComplex* labels,
                     int labelIndex, std::vector<THandle>* path) {
  if (TEdge::Of(edge) == nullptr) return 0;
  TObjectHeader* first = TEdge::End(edge, 2, direction).Object();
  if (first == target) return 1;
  // An edge without that end leads nowhere.
  if (first == nullptr) return 0;
  const bool writes = labels != nullptr && labelIndex >= 0 && labelIndex <= 3;
  // Only a path that is written needs the order of the search from first.
  if (!writes) return ReachesWithoutPath(first, target, edge, x1, x2, x3) ? 1 : 0;
  // Flat tables: the search runs at every step of the move searches, and a
  // node-based map allocated for every vertex and edge it met.
  // The search is read-only: the incidences are read in place, without a
  // counted handle per edge end.
  // No table of used edges: an edge met a second time is met from its other
  // end, which was expanded and so reached, and is passed over for that. Only
  // the first edge is met again with its far end unreached (the start).
  TFlatPointerMap<TStep> reached;
  // Sized for a search over a small boundary torus at once (its usual
  // extent), rather than grown through every doubling.
  reached.Reserve(32);
  reached[first] = {edge, direction == 1 ? 1 : 2, start};
  // One queue, walked in order: the vertices of each distance in the order
  // they were reached, as level by level.
  std::vector<TObjectHeader*> queue;
  queue.reserve(32);
  queue.push_back(first);
  bool found = false;
  TStopPoll poll;
  for (std::size_t at = 0; at < queue.size() && !found; ++at) {
    TObjectHeader* v = queue[at];
    const TVertex* ends = TVertex::Of(v);
    const int valency = ends == nullptr ? 0 : ends->edgeList.Count();
    for (int i = 0; i < valency && !found; ++i) {
      poll.Step();
      TObjectHeader* e = ends->edgeList.At(i);
      int fromEnd = 0;
      TObjectHeader* w = WalkableFarEnd(v, e, edge, x1, x2, x3, fromEnd);
      if (w == nullptr) continue;
      // One probe both asks and enters: a vertex reached before keeps its step.
      const std::size_t before = reached.Size();
      TStep& step = reached[w];
      if (reached.Size() == before) continue;
      step = {e, fromEnd, v};
      if (w == target) found = true;
      queue.push_back(w);
    }
  }
  if (!found) return 0;
  labels->ResetEdgeLabels(labelIndex);
  // Back from the target to the first edge (the target may be the start).
  for (const TObjectHeader* v = target; v != nullptr;) {
    const TStep& step = reached[v];
    TEdge::SetLabel(step.edge, labelIndex, step.fromEnd == 1 ? 1 : -1);
    if (path != nullptr) path->push_back(THandle(step.edge));
    if (step.edge == edge) break;
    v = step.previous;
  }
  return 1;
}
