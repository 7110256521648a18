// The driver of the hyperbolic volume engine: parse the spine text into the
// dual triangulation (one tetrahedron per vertex of the spine, one edge per
// 2-cell), simplify it by the moves that lower the number of tetrahedra,
// solve for a hyperbolic structure, and evaluate its volume. Only a
// structure whose parameters are all hyperbolic (x >= -0.0001, one above
// 0.0001) gives a volume: spherical and flat manifolds, and manifolds on
// which the solver finds nothing, are reported as failures.
#include "invariants/hyperbolic/hyperbolic_volume_engine.h"

#include <cmath>
#include <utility>

#include "foundation/stop_poll.h"

#include "invariants/hyperbolic/face_retriangulation.h"
#include "invariants/hyperbolic/spine_text_parser.h"
#include "invariants/hyperbolic/volume_evaluation.h"

namespace {

constexpr double kResetParameter = 1.0e12;

// The edges of order 1 or 2: where the simplification could not remove
// them, no structure exists (the angles around such an edge cannot add up to
// 2 pi without a tetrahedron folding flat).
int LowOrderEdgeCount(const TTriangulationStore& store) {
  int count = 0;
  for (int e = 0; e < store.EdgeCount(); ++e) count += store.Edge(e).order <= 2 ? 1 : 0;
  return count;
}

// A random dart of a triangulation that has tetrahedra.
int RandomDart(const TTriangulationStore& store, std::mt19937& random) {
  const int count = store.TetrahedronCount();
  return store.TetrahedronDart(static_cast<int>(random() % static_cast<unsigned>(count))) +
         static_cast<int>(random() % 12u);
}

}  // namespace

// A triangulation on which the solver finds nothing may still carry the
// structure in another one. First the moves across the faces where the
// solver's nearest approach folds back; then a search for a smaller
// triangulation (a few random 2-3 and 4-4 moves followed by the
// simplification, kept when it leaves no more edges of order 1 or 2 and no
// more tetrahedra); when neither changes anything, a few 2-3 moves at
// pseudo-random faces lead the simplification elsewhere, more of them in
// later rounds.
void THyperbolicVolumeEngine::Retriangulate(std::mt19937& random, int round) {
  const int before = store_.TetrahedronCount();
  const std::vector<int> cycles = store_.WriteDartCycles();
  RetriangulateAlongFaces(store_);
  const bool moved = store_.TetrahedronCount() != before || store_.WriteDartCycles() != cycles;
  if (!moved && !Descend(random)) {
    const int moves = 2 + round;
    for (int made = 0, attempt = 0; made < moves && attempt < 20 * moves; ++attempt) {
      ThrowIfStopRequested();
      if (store_.TwoThreeMove(RandomDart(store_, random)) >= 0) ++made;
    }
  }
  store_.SimplifyTriangulation();
  if (messages_.Verbose()) {
    const int t = store_.TetrahedronCount(), v = store_.EdgeCount() - t;
    messages_.Message("%d tetrahedr%s, ", t, t == 1 ? "on" : "a");
    messages_.Message("%d vert%s\n", v, v == 1 ? "ex" : "ices");
  }
}

THyperbolicOutcome THyperbolicVolumeEngine::SolveOrRecall(THyperbolicStructureSolver& solver, bool turning) {
  std::vector<int> key = store_.WriteDartCycles();
  for (int p = 0; p < store_.TetrahedronCount(); ++p) key.push_back(store_.TetrahedronDart(p));
  key.push_back(turning ? 1 : 0);
  if (const auto found = failedSolves_.find(key); found != failedSolves_.end()) {
    const TFailedSolve& failed = found->second;
    for (int e = 0; e < store_.EdgeCount(); ++e) store_.Edge(e).parameter = failed.parameters[static_cast<std::size_t>(e)];
    store_.ResetOrientations();
    if (!failed.messages.empty()) messages_.Message("%s", failed.messages.c_str());
    return failed.outcome;
  }
  const std::size_t said = messages_.Text().size();
  const THyperbolicOutcome outcome = solver.Solve();
  // Only a solve that gave up leaves nothing but its parameters behind (the
  // orientations back at positive).
  if (outcome == kSolverGaveUp) {
    TFailedSolve& failed = failedSolves_[std::move(key)];
    failed.outcome = outcome;
    failed.parameters.resize(static_cast<std::size_t>(store_.EdgeCount()));
    for (int e = 0; e < store_.EdgeCount(); ++e) failed.parameters[static_cast<std::size_t>(e)] = store_.Edge(e).parameter;
    failed.messages = messages_.Text().size() >= said ? messages_.Text().substr(said) : std::string();
  }
  return outcome;
}

bool THyperbolicVolumeEngine::Descend(std::mt19937& random) {
  bool lowered = false;
  const int trials = 20 * store_.TetrahedronCount();
  // One candidate serves every trial: assigned the store's state, it keeps
  // its arrays and work space, and a kept candidate changes places with the
  // store instead of being moved into it.
  TTriangulationStore candidate = store_;
  for (int trial = 0; trial < trials && store_.TetrahedronCount() > 0; ++trial) {
    ThrowIfStopRequested();
    if (trial > 0) candidate = store_;
    const int moves = 1 + trial % 3;
    for (int k = 0; k < moves; ++k) {
      const int dart = RandomDart(candidate, random);
      if (random() % 3 == 0) candidate.FourFourMove(dart);
      else candidate.TwoThreeMove(dart);
    }
    candidate.SimplifyTriangulation();
    const auto rank = [](const TTriangulationStore& t) {
      return std::pair<int, int>(LowOrderEdgeCount(t), t.TetrahedronCount());
    };
    if (rank(candidate) < rank(store_)) lowered = true;
    if (rank(candidate) <= rank(store_)) std::swap(store_, candidate);
  }
  return lowered;
}

// The solver's success depends on the triangulation it is given, and the
// retriangulations of one attempt all descend from the first simplified one.
// When an attempt finds nothing (and has not shown that no structure exists:
// a spherical or flat answer, a lens-space summand), the next attempt starts
// from another triangulation of the same manifold: a few 2-3 moves at
// random faces, simplified again, with another seed for the rounds that
// follow. The seeds are fixed, so a text always gives the same answer.
bool THyperbolicVolumeEngine::HyperbolicVolume(const char* text, double& volume) {
  return HyperbolicVolume(text, volume, kDefaultHyperbolicAttempts);
}

bool THyperbolicVolumeEngine::HyperbolicVolume(const char* text, double& volume,
                                               std::span<const THyperbolicAttempt> attempts) {
  attemptsMade_ = 0;
  failedSolves_.clear();
  for (const THyperbolicAttempt& attempt : attempts) {
    ++attemptsMade_;
    bool retriable = false;
    if (Attempt(text, volume, attempt, retriable)) return true;
    if (!retriable) return false;
  }
  return false;
}

bool THyperbolicVolumeEngine::Attempt(const char* text, double& volume, const THyperbolicAttempt& attempt,
                                      bool& retriable) {
  retriable = false;
  store_.Clear();
  outcome_ = kSolverGaveUp;
  std::vector<int> cycles;
  int cycleCount = 0;
  if (text == nullptr || !ParseSpineTextToDartCycles(text, messages_, cycles, cycleCount)) return false;
  if (!store_.BuildFromDartCycles(cycles) || store_.CheckGluingConsistency() != cycleCount) return false;
  store_.SimplifyTriangulation();
  std::mt19937 random(1 + static_cast<unsigned>(attempt.number));
  if (attempt.number > 0 && store_.TetrahedronCount() > 0 && !store_.LensSummandFound()) {
    const int moves = 2 * attempt.number + store_.TetrahedronCount() / 4;
    for (int made = 0, tries = 0; made < moves && tries < 20 * moves; ++tries) {
      ThrowIfStopRequested();
      if (store_.TwoThreeMove(RandomDart(store_, random)) >= 0) ++made;
    }
    store_.SimplifyTriangulation();
  }
  if (LowOrderEdgeCount(store_) > 0 && !store_.LensSummandFound()) Descend(random);
  if (messages_.Verbose()) {
    const int t = store_.TetrahedronCount(), v = store_.EdgeCount() - t;
    messages_.Message("%d tetrahedr%s, ", t, t == 1 ? "on" : "a");
    messages_.Message("%d vert%s\n", v, v == 1 ? "ex" : "ices");
  }
  if (store_.LensSummandFound()) {
    outcome_ = kNoSolutionParameters;
    return false;
  }
  THyperbolicStructureSolver solver(store_, messages_);
  const int rounds = attempt.retriangulations > 0 ? attempt.retriangulations : 0;
  for (int round = 0; round <= rounds; ++round) {
    if (round > 0) {
      if (outcome_ == kNoEdgesOrSpherical || store_.TetrahedronCount() == 0 || store_.LensSummandFound()) break;
      Retriangulate(random, round);
    }
    store_.SetAllParameters(kResetParameter);
    // Turning tetrahedra is costly where no structure exists; the first
    // triangulation gets it, the retries find other triangulations instead.
    solver.AllowTurnedTetrahedra(round == 0);
    outcome_ = SolveOrRecall(solver, round == 0);
    if (outcome_ == kHyperbolicStructureFound) break;
  }
  // A connected sum with a lens space has no hyperbolic structure; the
  // triangulation left after the summand was squeezed out describes only
  // the other summand, whose volume is not the answer.
  if (store_.LensSummandFound()) outcome_ = kNoSolutionParameters;
  if (outcome_ != kHyperbolicStructureFound) {
    retriable = outcome_ != kNoEdgesOrSpherical && !store_.LensSummandFound();
    return false;
  }
  const double value = VolumeFromParameters(store_);
  if (!std::isfinite(value) || !(value > 0)) {
    outcome_ = kSolverGaveUp;
    return false;
  }
  volume = value;
  return true;
}
