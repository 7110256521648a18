// Paths in the 1-skeleton. See boundary_path.h.
#include "moves/boundary_path.h"

#include <cstddef>
#include <vector>

#include "foundation/flat_pointer_map.h"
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

}  // namespace

int FindBoundaryPath(TObjectHeader* start, TObjectHeader* target, TObjectHeader* edge, int direction,
                     const TObjectHeader* x1, const TObjectHeader* x2, const TObjectHeader* x3, TComplex* labels,
                     int labelIndex, std::vector<THandle>* path) {
  if (TEdge::Of(edge) == nullptr) return 0;
  TObjectHeader* first = TEdge::End(edge, 2, direction).Object();
  if (first == target) return 1;
  // An edge without that end leads nowhere.
  if (first == nullptr) return 0;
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
      const TEdge* data = TEdge::Of(e);
      const bool loop = data != nullptr && data->end1.IsValid() && data->end1.Object() == data->end2.Object();
      if (e == nullptr || loop || e == edge || e == x1 || e == x2 || e == x3 || data == nullptr) continue;
      int fromEnd = data->end1.Object() == v ? 1 : 2;
      TObjectHeader* w = (fromEnd == 1 ? data->end2 : data->end1).Object();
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
  if (labels != nullptr && labelIndex >= 0 && labelIndex <= 3) {
    labels->ResetEdgeLabels(labelIndex);
    // Back from the target to the first edge (the target may be the start).
    for (const TObjectHeader* v = target; v != nullptr;) {
      const TStep& step = reached[v];
      TEdge::SetLabel(step.edge, labelIndex, step.fromEnd == 1 ? 1 : -1);
      if (path != nullptr) path->push_back(THandle(step.edge));
      if (step.edge == edge) break;
      v = step.previous;
    }
  }
  return 1;
}
