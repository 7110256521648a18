#include "invariants/state_sum_spine.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/details_description.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "moves/tet_gluing.h"

namespace {

// The corners spanning the six edges of a tetrahedron.
constexpr int kEdgeCorners[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

// 3-2 moves, each on a candidate drawn at random, until none applies.
// Returns the number made.
int Descend(TTetGluing& gluing, std::mt19937& random, TStopPoll& poll) {
  int made = 0;
  std::vector<int> candidates;
  for (;;) {
    candidates.resize(static_cast<std::size_t>(6 * gluing.Count()));
    std::iota(candidates.begin(), candidates.end(), 0);
    std::shuffle(candidates.begin(), candidates.end(), random);
    bool moved = false;
    for (int k : candidates) {
      poll.Step();
      if (gluing.ThreeTwo(k / 6, kEdgeCorners[k % 6][0], kEdgeCorners[k % 6][1])) {
        moved = true;
        ++made;
        break;
      }
    }
    if (!moved) return made;
  }
}

int Uniform(std::mt19937& random, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(random);
}

}  // namespace

TStateSumSpine ReduceSpineForStateSum(const TSpine& spine) {
  TStateSumSpine result;
  result.givenVertices = spine.Objects().CountOfKind(kVertexKind);
  result.vertices = result.givenVertices;
  if (spine.Next() != nullptr) return result;
  TDetailsDescription description;
  if (description.FromSpine(spine) == 0) return result;
  TTetGluing given;
  if (!given.FromDetails(description) || given.Count() != result.givenVertices) return result;

  // A fixed seed: the same spine always reduces to the same spine.
  std::mt19937 random(0x5eed46u);
  TStopPoll poll(256);
  TTetGluing current = given;
  int currentMoves = Descend(current, random, poll);
  TTetGluing best = current;
  int bestMoves = currentMoves;
  // Stuck: up to three random 2-3 moves, then down again. A trial that ends
  // no larger is kept (a walk among the spines of the smallest size found),
  // and the search ends after this many trials in a row find nothing smaller.
  const int patience = 16 + 4 * given.Count();
  for (int failures = 0; failures < patience && best.Count() > 2; ) {
    TTetGluing trial = current;
    int moves = currentMoves;
    const int ups = 1 + Uniform(random, 3);
    for (int i = 0; i < ups; ++i) {
      // Drawn one after the other: the order of a call's arguments is the
      // compiler's choice, and the spine found must not depend on it.
      const int tet = Uniform(random, trial.Count());
      const int face = Uniform(random, 4);
      if (trial.TwoThree(tet, face)) ++moves;
    }
    moves += Descend(trial, random, poll);
    if (trial.Count() <= current.Count()) {
      current = trial;
      currentMoves = moves;
    }
    if (trial.Count() < best.Count()) {
      best = std::move(trial);
      bestMoves = moves;
      failures = 0;
    } else {
      ++failures;
    }
  }
  if (best.Count() >= given.Count()) return result;

  TDetailsDescription reducedDescription;
  best.ToDetails(reducedDescription);
  auto reduced = std::make_unique<TSpine>();
  if (reducedDescription.BuildSpine(*reduced, 1) == 0) return result;
  result.reduced = std::move(reduced);
  result.vertices = best.Count();
  result.movesMade = bestMoves;
  return result;
}

namespace {

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string SummedSpineNote(const TStateSumSpine& reduction) {
  if (!reduction.reduced) return {};
  const TObjectManager& objects = reduction.reduced->Objects();
  const std::string shape = Plural(objects.CountOfKind(kVertexKind), "vertex", "vertices") + ", " +
                            Plural(objects.CountOfKind(kEdgeKind), "edge", "edges") + ", " +
                            Plural(objects.CountOfKind(kCellKind), "2-cell", "2-cells");
  return "Summed on a spine of " + shape + ", reduced from the given spine of " +
         Plural(reduction.givenVertices, "vertex", "vertices") + " by " +
         Plural(reduction.movesMade, "move", "moves") + " (T-moves and their inverses)";
}
