// Comparison and simplification by T-moves (see t_move_search.h).
//
// The comparison always ends: every pass either adds a spine to a cloud,
// which the radius limit bounds (and the count limit, for kinds 1 and 2), or
// finds that no cloud may grow, which ends the search at once (a complete
// cloud gives no more spines). The simplification of kind 2 heeds no limit
// and ends only by a stop (or a complete cloud), which is what it is for: the
// user watches the best chain improve and stops when content.
#include "moves/t_move_search.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "foundation/text_format.h"
#include "model/spine.h"
#include "moves/polyhedron_cloud.h"
#include "shell/options.h"

namespace {

unsigned U(std::int64_t value) { return static_cast<unsigned>(std::max<std::int64_t>(value, 0)); }

// The cloud given, or one made here and owned by the holder.
TPolyhedronCloud& CloudOrOwn(TPolyhedronCloud* given, std::unique_ptr<TPolyhedronCloud>& holder) {
  if (given != nullptr) return *given;
  holder = std::make_unique<TPolyhedronCloud>();
  return *holder;
}

bool Ready(TPolyhedronCloud& cloud, const TSpine& spine, std::int64_t capacity) {
  cloud.SetMode(1);
  // A cloud kept on disk between searches comes back first; one that does
  // not read back cannot take part.
  if (cloud.IsSwappedOut() && !cloud.SwapIn()) return false;
  if (cloud.IsBuilt()) return true;
  return cloud.Build(spine, static_cast<std::size_t>(std::clamp<std::int64_t>(capacity, 16, 1 << 20)));
}

// The number of moves from the cloud's source to the polyhedron: the length
// of its chain of parents.
int TMoveChainLength(const TPolyhedronCloud& cloud, int index) {
  int length = 0;
  for (const TPolyhedronCloud::TPolyhedron* p = cloud.At(index); p != nullptr && p->parent >= 0;
       p = cloud.At(p->parent))
    ++length;
  return length;
}

// The moves of the path through a polyhedron of the first cloud that the
// second holds too: its chain in the first plus its chain in the second.
int TMovePathThrough(const TPolyhedronCloud& a, int index, const TPolyhedronCloud& b) {
  return TMoveChainLength(a, index) + TMoveChainLength(b, b.IndexOf(a.At(index)->signature));
}

// The shortest path through the polyhedra the two clouds share; -1 when they
// share none.
int TMoveShortestMeeting(const TPolyhedronCloud& a, const TPolyhedronCloud& b) {
  int shortest = -1;
  for (int i = 0; i < a.Count(); ++i) {
    if (!b.Contains(a.At(i)->signature)) continue;
    const int length = TMovePathThrough(a, i, b);
    if (shortest < 0 || length < shortest) shortest = length;
  }
  return shortest;
}

}  // namespace

TTMoveLimits TMoveLimitsOf(const TOptionValues& options) {
  TTMoveLimits limits;
  limits.count = options.MaxAllVariantsTime / 1000;
  limits.radius = options.AllVariantsStepToMakeAll;
  return limits;
}

int ComparePolyhedraByTMoves(const TSpine& first, const TSpine& second, int kind,
                             bool stopOnSimpler, const TTMoveLimits& limits,
                             std::string* output, TPolyhedronCloud* firstCloud,
                             TPolyhedronCloud* secondCloud) {
  std::int64_t countLimit = limits.count;
  if (kind == 2) countLimit *= 2;
  if (kind == 3) countLimit = 0;
  const int radiusLimit = limits.radius;
  std::unique_ptr<TPolyhedronCloud> ownA;
  std::unique_ptr<TPolyhedronCloud> ownB;
  TPolyhedronCloud& a = CloudOrOwn(firstCloud, ownA);
  TPolyhedronCloud& b = CloudOrOwn(secondCloud, ownB);
  int result = kTMoveNotFound;
  // The moves of the path found, once the clouds meet.
  int pathLength = -1;
  const bool built = Ready(a, first, countLimit) && Ready(b, second, countLimit);
  if (built) pathLength = TMoveShortestMeeting(a, b);
  if (pathLength >= 0) result = kTMoveEquivalent;
  auto mayGrow = [&](const TPolyhedronCloud& cloud) {
    if (cloud.IsComplete()) return false;
    if (kind == 3) return true;
    return cloud.Radius() <= radiusLimit && cloud.Count() <= countLimit;
  };
  // One side grows by one spine; true when it did.
  auto grow = [&](TPolyhedronCloud& side, const TPolyhedronCloud& other, int simpler) {
    if (!mayGrow(side)) return false;
    int complexity = -1;
    const int index = side.ExpandNext(&complexity);
    if (index < 0) return false;
    if (other.Contains(side.At(index)->signature)) {
      result = kTMoveEquivalent;
      pathLength = TMovePathThrough(side, index, other);
    } else if (stopOnSimpler && complexity < side.StartComplexity()) {
      result = simpler;
    }
    return true;
  };
  for (unsigned pass = 1; built && result == kTMoveNotFound; ++pass) {
    if (countLimit > 0 && a.Count() > countLimit && b.Count() > countLimit) break;
    if (a.Radius() > radiusLimit && b.Radius() > radiusLimit) break;
    bool grew = grow(a, b, kTMoveSimplerFromFirst);
    if (result == kTMoveNotFound) grew = grow(b, a, kTMoveSimplerFromSecond) || grew;
    // Neither side may grow: the search is over, not merely waiting for a
    // stop (a count limit of 0 lets kinds 1 and 2 expand nothing).
    if (!grew) break;
    ThrowIfStopRequested();
    if (output != nullptr && pass % 10 == 0) {
      const int s = a.Radius() + b.Radius();
      ShowStatusText(FormatText("Polyhedra %u   Chain length %u", U(a.Count() + b.Count()),
                                U(s <= 1 ? s : s - 1))
                         .c_str());
    }
  }
  if (output != nullptr) {
    const int s = a.Radius() + b.Radius();
    if (result == kTMoveEquivalent) {
      // The path found, counted move by move: the radii of the two clouds
      // say only which layers were being expanded, not where they met.
      *output += pathLength == 0
                     ? std::string("Given polyhedra are homeomorphic\r\n")
                     : FormatText("Given polyhedra are equivalent\r\nvia not more than %u moves.\r\n",
                                  U(pathLength));
    } else {
      const int n = s <= 1 ? 0 : s - 2;
      *output += FormatText(
          "Sequence of moves is not found,all sequences length <=%u and some length <=%u were tested.\r\n",
          U(n), U(n + 2));
    }
    *output += FormatText(
        "Builded %u polyhedra equivalent to first given polyhedron and %u equivalent to second\r\n",
        U(a.Count()), U(b.Count()));
  }
  return result;
}

int SimplifyPolyhedronByTMoves(const TSpine& spine, int kind, const TTMoveLimits& limits,
                               std::string* output, TPolyhedronCloud* given, int* bestOut,
                               const TTMoveSimplificationHooks& hooks, bool* stopped) {
  std::unique_ptr<TPolyhedronCloud> own;
  TPolyhedronCloud& cloud = CloudOrOwn(given, own);
  if (bestOut != nullptr) *bestOut = 0;
  if (stopped != nullptr) *stopped = false;
  if (!Ready(cloud, spine, limits.count)) return 1;
  int result = 1;
  if (kind == 0) return result;
  const int start = cloud.StartComplexity();
  int best = start;
  int highest = start;
  int bestIndex = 0;
  for (std::int64_t n = cloud.Count();;) {
    ++n;
    if (kind != 2 && (n > limits.count || cloud.Radius() > limits.radius)) break;
    int complexity = -1;
    int index = -1;
    try {
      ThrowIfStopRequested();
      index = cloud.ExpandNext(&complexity);
    } catch (const TComputationStopped&) {
      // The chain to the best spine is whole (only finished spines enter the
      // cloud), so kind 2 ends here with it as with a limit.
      if (kind != 2) throw;
      if (stopped != nullptr) *stopped = true;
      cloud.EndedByStop();
      break;
    }
    if (index < 0) break;  // complete
    highest = std::max(highest, complexity);
    if (complexity < best) {
      best = complexity;
      bestIndex = index;
      result = 0;
      if (kind == 1) break;
      if (hooks.showReport) hooks.showReport(ReportTMoveSimplification(cloud, bestIndex, best, highest));
    }
    if (hooks.spineAdded) hooks.spineAdded(cloud.Count(), cloud.Radius());
    if (n == 1 || n % 100 == 0)
      ShowStatusText(FormatText("Polyhedra: %u, Radius: %u, %u <=complexity <=%u\tTo stop click Ctrl+break",
                                U(n), U(cloud.Radius()), U(best), U(highest))
                         .c_str());
  }
  if (bestOut != nullptr) *bestOut = bestIndex;
  if (output != nullptr) *output += ReportTMoveSimplification(cloud, bestIndex, best, highest);
  return result;
}

std::string ReportTMoveSimplification(const TPolyhedronCloud& cloud, int bestIndex,
                                      int bestComplexity, int highestComplexity) {
  std::string text;
  if (bestComplexity < cloud.StartComplexity() && cloud.At(bestIndex) != nullptr) {
    std::vector<int> chain;
    for (int i = bestIndex; i >= 0 && cloud.At(i) != nullptr; i = cloud.At(i)->parent) {
      chain.push_back(i);
      if (i == 0) break;
    }
    std::reverse(chain.begin(), chain.end());
    text += "Given polyhedron can be simplified!";
    for (std::size_t k = 0; k < chain.size(); ++k) {
      const TPolyhedronCloud::TPolyhedron* p = cloud.At(chain[k]);
      text += k == 0 ? FormatText("\r\n\r\nStep %u: %s\r\n", 0u, "Source")
                     : FormatText("\r\n\r\nStep %u: %s gives\r\n", static_cast<unsigned>(k),
                                  p->moveText.c_str());
      text += FormatMoveChainEntry(p->cells);
    }
  }
  text += FormatText(
      "\r\n\r\n\tBuilded polyhedra: %u, Radius: %u,\r\n\tStart complexity: %u,\r\n\tBuilded: %u "
      "<=complexity <=%u.\r\n",
      U(cloud.Count()), U(cloud.Radius()), U(cloud.StartComplexity()), U(bestComplexity),
      U(highestComplexity));
  return text;
}

std::string FormatMoveChainEntry(const std::string& cells) {
  std::string text;
  unsigned group = 0;
  for (std::size_t open = cells.find('{'); open != std::string::npos;
       open = cells.find('{', open + 1)) {
    const std::size_t close = cells.find('}', open);
    if (close == std::string::npos) break;
    text += FormatText("%u: ", ++group);
    text += cells.substr(open + 1, close - open - 1);
    text += "\r\n";
    open = close;
  }
  return text;
}
