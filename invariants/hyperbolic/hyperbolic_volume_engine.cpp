// The driver of the hyperbolic volume engine: parse the spine text into the
// dual triangulation (one tetrahedron per vertex of the spine, one edge per
// 2-cell), simplify it by the moves that lower the number of tetrahedra,
// solve for a hyperbolic structure, and evaluate its volume. Only a
// hyperbolic structure of the manifold gives a volume: every tetrahedron a
// genuine hyperbolic one the right way round, the angle sums 2 pi
// (geometric_structure.h), on a triangulation that is still the whole
// manifold (one piece with the manifold's first homology, no lens summand
// squeezed out). Spherical and flat manifolds, and manifolds on which the
// solver finds nothing, are reported as failures; a reducible manifold, when
// the simplification shows it so, as such.
#include "invariants/hyperbolic/hyperbolic_volume_engine.h"

#include <cmath>
#include <utility>

#include "foundation/stop_poll.h"

#include "invariants/hyperbolic/face_retriangulation.h"
#include "invariants/hyperbolic/geometric_structure.h"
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

// The walk that leads the simplification to another triangulation.
constexpr int kWalkStepsPerTetrahedron = 4;
constexpr int kWalkRise = 4;
constexpr int kWalkTries = 50;

// A random walk among the triangulations of the manifold from the one in the
// store, within kWalkRise tetrahedra above its size: 4 T steps (T its
// tetrahedra), each a 4-4 move (a third of the tries) or else a 2-3 move
// up or a 3-2 move down (equal chances, up at the starting size and down at
// the top), at random darts. Lone 2-3 moves would not do: each leaves an
// edge of order 3 around three tetrahedra, which the simplification's 3-2
// move takes straight back, so the simplification would return to the
// triangulation they started from. Moves made among one another, 3-2 moves
// on edges the 2-3 moves did not make and 4-4 moves turning octahedra, leave
// a triangulation the simplification takes elsewhere.
void WalkAmongTriangulations(TTriangulationStore& store, std::mt19937& random) {
  const int start = store.TetrahedronCount();
  const int steps = kWalkStepsPerTetrahedron * start;
  for (int step = 0; step < steps && store.TetrahedronCount() > 0; ++step) {
    ThrowIfStopRequested();
    bool up = random() % 2 == 0;
    if (store.TetrahedronCount() >= start + kWalkRise) up = false;
    if (store.TetrahedronCount() <= start) up = true;
    for (int tries = 0; tries < kWalkTries; ++tries) {
      const int dart = RandomDart(store, random);
      if (random() % 3 == 0) {
        if (store.FourFourMove(dart) >= 0) break;
      } else if ((up ? store.TwoThreeMove(dart) : store.ThreeTwoMove(dart)) >= 0) {
        break;
      }
    }
  }
}

}  // namespace

// A triangulation on which the solver finds nothing may still carry the
// structure in another one. First the moves across the faces where the
// solver's nearest approach folds back; then a search for a smaller
// triangulation (a few random 2-3 and 4-4 moves followed by the
// simplification, kept when it leaves no more edges of order 1 or 2 and no
// more tetrahedra); when neither changes anything, a random walk among
// triangulations leads the simplification elsewhere.
void THyperbolicVolumeEngine::Retriangulate(std::mt19937& random) {
  const int before = store_.TetrahedronCount();
  const std::vector<int> cycles = store_.WriteDartCycles();
  RetriangulateAlongFaces(store_);
  const bool moved = store_.TetrahedronCount() != before || store_.WriteDartCycles() != cycles;
  if (!moved && !Descend(random)) WalkAmongTriangulations(store_, random);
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
    if (rank(candidate) <= rank(store_)) store_.Swap(candidate);
  }
  return lowered;
}

// The solver's success depends on the triangulation it is given, and the
// retriangulations of one attempt all descend from the first simplified one.
// When an attempt finds nothing (and has not shown that no structure exists:
// a spherical or flat answer, a lens-space summand), the next attempt starts
// from another triangulation of the same manifold: a random walk among
// triangulations, simplified again, with another seed for the rounds that
// follow. The seeds are fixed, so a text always gives the same answer.
bool THyperbolicVolumeEngine::HyperbolicVolume(const char* text, double& volume) {
  return HyperbolicVolume(text, volume, kDefaultHyperbolicAttempts);
}

bool THyperbolicVolumeEngine::HyperbolicVolume(const char* text, double& volume,
                                               std::span<const THyperbolicAttempt> attempts) {
  attemptsMade_ = 0;
  reducible_ = false;
  failedSolves_.clear();
  for (const THyperbolicAttempt& attempt : attempts) {
    ++attemptsMade_;
    bool retriable = false;
    if (Attempt(text, volume, attempt, retriable)) return true;
    if (!retriable) return false;
  }
  return false;
}

bool THyperbolicVolumeEngine::ShowsReducible(bool piecesHyperbolic) const {
  std::vector<TEngineHomology> pieces;
  const TEngineHomology whole = TriangulationHomology(store_, &pieces);
  if (whole.freeRank < homology_.freeRank) return true;
  int summands = whole == homology_ ? 0 : 1;
  for (const TEngineHomology& piece : pieces) summands += piecesHyperbolic || !piece.IsTrivial() ? 1 : 0;
  return summands >= 2;
}

bool THyperbolicVolumeEngine::IsStructureOfTheManifold() const {
  std::vector<int> component;
  return !store_.LensSummandFound() && store_.Components(component) == 1 && IsGeometricHyperbolicStructure(store_) &&
         TriangulationHomology(store_) == homology_;
}

bool THyperbolicVolumeEngine::Attempt(const char* text, double& volume, const THyperbolicAttempt& attempt,
                                      bool& retriable) {
  retriable = false;
  reducible_ = false;
  store_.Clear();
  outcome_ = kSolverGaveUp;
  std::vector<int> cycles;
  int cycleCount = 0;
  if (text == nullptr || !ParseSpineTextToDartCycles(text, messages_, cycles, cycleCount)) return false;
  if (!store_.BuildFromDartCycles(cycles) || store_.CheckGluingConsistency() != cycleCount) return false;
  // H_1 of the manifold, from the triangulation the text gives (each
  // attempt reads the same text again).
  if (homologyText_ != text) {
    homology_ = TriangulationHomology(store_);
    homologyText_ = text;
  }
  store_.SimplifyTriangulation();
  std::mt19937 random(1 + static_cast<unsigned>(attempt.number));
  if (attempt.number > 0 && store_.TetrahedronCount() > 0 && !store_.LensSummandFound()) {
    // The simplification can end in a triangulation that every short
    // sequence of moves followed by the simplification leads back to, where
    // the solver finds nothing; the walk leaves it.
    WalkAmongTriangulations(store_, random);
    store_.SimplifyTriangulation();
    // The simplification stops where no edge of low order is left, which
    // can be a triangulation much larger than the manifold needs, and on
    // which the solver finds nothing (some of its tetrahedra would have to
    // lie turned inside out); a smaller one is looked for.
    if (store_.TetrahedronCount() > 0 && !store_.LensSummandFound()) Descend(random);
  }
  if (LowOrderEdgeCount(store_) > 0 && !store_.LensSummandFound()) Descend(random);
  if (messages_.Verbose()) {
    const int t = store_.TetrahedronCount(), v = store_.EdgeCount() - t;
    messages_.Message("%d tetrahedr%s, ", t, t == 1 ? "on" : "a");
    messages_.Message("%d vert%s\n", v, v == 1 ? "ex" : "ices");
  }
  const auto reducible = [&](bool piecesHyperbolic) {
    if (!ShowsReducible(piecesHyperbolic)) return false;
    reducible_ = true;
    outcome_ = kNoSolutionParameters;
    return true;
  };
  // A triangulation in pieces, or one that lost a lens summand, may show it
  // at once; one piece that lost a summand shows it when the attempt ends.
  const auto pieces = [&] {
    std::vector<int> component;
    return store_.Components(component);
  };
  if ((pieces() > 1 || store_.LensSummandFound()) && reducible(false)) return false;
  if (store_.LensSummandFound()) {
    outcome_ = kNoSolutionParameters;
    return false;
  }
  THyperbolicStructureSolver solver(store_, messages_);
  const int rounds = attempt.retriangulations > 0 ? attempt.retriangulations : 0;
  for (int round = 0; round <= rounds; ++round) {
    if (round > 0) {
      if (outcome_ == kNoEdgesOrSpherical || store_.TetrahedronCount() == 0 || store_.LensSummandFound()) break;
      Retriangulate(random);
      if (pieces() > 1 && reducible(false)) return false;
    }
    store_.SetAllParameters(kResetParameter);
    // Turning tetrahedra is costly where no structure exists; the first
    // triangulation gets it, the retries find other triangulations instead.
    solver.AllowTurnedTetrahedra(round == 0);
    outcome_ = SolveOrRecall(solver, round == 0);
    if (outcome_ != kHyperbolicStructureFound) continue;
    if (IsStructureOfTheManifold()) break;
    // A structure on pieces of the manifold that are all hyperbolic, or on
    // one piece that lost a summand: a connected sum.
    if (IsGeometricHyperbolicStructure(store_) && reducible(true)) return false;
    // Turned tetrahedra: not a hyperbolic structure. The moves of the next
    // round start from these parameters, which often lead to one.
    outcome_ = kSolverGaveUp;
  }
  // A connected sum with a lens space has no hyperbolic structure; the
  // triangulation left after the summand was squeezed out describes only
  // the other summand, whose volume is not the answer.
  if (store_.LensSummandFound()) outcome_ = kNoSolutionParameters;
  if (outcome_ != kHyperbolicStructureFound) {
    if (reducible(false)) return false;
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
