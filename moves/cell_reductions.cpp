// The driver of the cell reductions. See cell_reductions.h.
#include "moves/cell_reductions.h"

#include <algorithm>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "model/objman.h"
#include "model/spine.h"
#include "moves/reduction.h"

namespace {

constexpr int kReductionsDoneText = 269;

// The spines whose reductions are in progress on this thread: a nested call
// on the same spine returns at once, one on another spine runs.
thread_local std::vector<const TSpine*> tRunning;

class TRunningScope {
 public:
  explicit TRunningScope(const TSpine& spine) : spine_(&spine) { tRunning.push_back(spine_); }
  ~TRunningScope() { std::erase(tRunning, spine_); }
  TRunningScope(const TRunningScope&) = delete;
  TRunningScope& operator=(const TRunningScope&) = delete;

 private:
  const TSpine* spine_;
};

// Each removal is a whole move that leaves a valid spine, so a stop between
// two of them leaves the spine reduced part of the way.
template <typename Remove>
int Repeat(TSpine& spine, Remove remove, int moveType) {
  // Each removal unregisters objects anywhere in the spine's long list.
  TDeferredRemovalScope deferred(spine.Objects());
  int count = 0;
  for (;;) {
    ThrowIfStopRequested();
    if (remove(spine) == 0) break;
    spine.LogEvent(moveType, nullptr);
    ++count;
  }
  return count;
}

}  // namespace

int ReduceSuperfluousVertices(TSpine& spine) {
  // One scan resumed from removal to removal (TVertexReductionScan): the
  // same removals in the same order, without rescanning a long spine.
  TVertexReductionScan scan;
  return Repeat(spine, [&scan](TSpine& s) { return RemoveSuperfluousVertex(s, scan); }, 2);
}

int ReduceSuperfluousEdges(TSpine& spine) {
  TSuperfluousEdgeScan scan;
  return Repeat(spine, [&scan](TSpine& s) { return RemoveSuperfluousEdge(s, scan); }, 3);
}

int ReduceNeedles(TSpine& spine) {
  TVertexReductionScan scan;
  return Repeat(spine, [&scan](TSpine& s) { return RemoveNeedle(s, scan); }, 4);
}

int RunCellReductions(TSpine& spine, TOutput* report) {
  if (std::find(tRunning.begin(), tRunning.end(), &spine) != tRunning.end()) return 0;
  TRunningScope running(spine);
  TDeferredRemovalScope deferred(spine.Objects());
  int total = 0;
  for (;;) {
    const bool edges = SuperfluousEdgeReductionEnabled.load() != 0;
    const bool needles = NeedleReductionEnabled.load() != 0;
    int pass = 0;
    if (SuperfluousVertexReductionEnabled.load() != 0) pass += ReduceSuperfluousVertices(spine);
    int later = 0;
    if (edges) later += ReduceSuperfluousEdges(spine);
    if (needles) later += ReduceNeedles(spine);
    pass += later;
    total += pass;
    if (pass == 0) break;
    // When the edges and needles removed nothing, the spine is as the
    // vertex reductions left it, run to their end: a further pass would
    // scan everything again and remove nothing (unless a kind switched off
    // in this pass has been switched on since).
    const bool switchedOn = (!edges && SuperfluousEdgeReductionEnabled.load() != 0) ||
                            (!needles && NeedleReductionEnabled.load() != 0);
    if (later == 0 && !switchedOn) break;
  }
  spine.SetReduced(1);
  if (report != nullptr && QuietMode.load() == 0) {
    TString text;
    text.FormatResource(kReductionsDoneText, static_cast<unsigned>(total));
    report->AppendString(text);
  }
  return total;
}
