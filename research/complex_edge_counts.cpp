// Counting walks over the 1-skeleton. See complex_edge_counts.h.
#include "research/complex_edge_counts.h"

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"

int CountEdgeHandles(TComplex& complex) {
  TObjectManager& objects = complex.Objects();
  TStopPoll poll;
  int count = 0;
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    poll.Step();
    ++count;
  }
  return count;
}

int CountParallelEdgePairs(TComplex& complex) {
  TObjectManager& objects = complex.Objects();
  TStopPoll poll;
  // The edges by their first end; then, vertex by vertex, the second ends
  // of its edges, each repeated end making pairs with the earlier ones.
  std::unordered_map<const TObjectHeader*, std::vector<const TObjectHeader*>> byFirstEnd;
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    poll.Step();
    const TObjectHeader* a = TEdge::End(e, 1).Object();
    const TObjectHeader* b = TEdge::End(e, 2).Object();
    // An edge is filed under the lower of its ends, so that a and b joined
    // both ways meet.
    if (std::less<const TObjectHeader*>()(b, a)) std::swap(a, b);
    byFirstEnd[a].push_back(b);
  }
  int pairs = 0;
  for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
    auto found = byFirstEnd.find(v);
    if (found == byFirstEnd.end()) continue;
    std::unordered_map<const TObjectHeader*, int> seen;
    for (const TObjectHeader* other : found->second) {
      poll.Step();
      pairs += seen[other]++;
    }
  }
  return pairs;
}
