// The hyperbolic volume engine: the volume of a closed 3-manifold given by a
// special spine, found by solving for a hyperbolic structure on the dual
// triangulation.
//
// One engine object serves one computation at a time; it owns the
// triangulation store and its texts, so two engines on two threads do not
// meet. Every loop polls the stop flag (TComputationStopped is thrown; the
// engine's state is then unspecified but the caller's objects are untouched).
#pragma once

#include <map>
#include <random>
#include <span>
#include <string>

#include "invariants/hyperbolic/engine_messages.h"
#include "invariants/hyperbolic/structure_solver.h"
#include "invariants/hyperbolic/triangulation_homology.h"
#include "invariants/hyperbolic/triangulation_store.h"

// One attempt at a structure: from which triangulation it starts and how
// long it looks.
struct THyperbolicAttempt {
  // 0 starts from the text's own triangulation (simplified); n > 0 from one
  // reached by a random walk of 2-3, 3-2 and 4-4 moves, simplified again,
  // and then made smaller where random moves followed by the simplification
  // find a smaller one, with the seed n + 1 for everything random in the
  // attempt.
  int number = 0;
  // Retriangulations tried after the first solve before the attempt gives
  // up (0, or less: the first triangulation only).
  int retriangulations = 10;
};

// The attempts HyperbolicVolume makes: the text's triangulation and two
// others, each with every retriangulation.
inline constexpr THyperbolicAttempt kDefaultHyperbolicAttempts[] = {{0, 10}, {1, 10}, {2, 10}};

class THyperbolicVolumeEngine {
 public:
  THyperbolicVolumeEngine() : store_(messages_) {}
  THyperbolicVolumeEngine(const THyperbolicVolumeEngine&) = delete;
  THyperbolicVolumeEngine& operator=(const THyperbolicVolumeEngine&) = delete;

  // text: the boundary curves of the spine's 2-cells (see
  // spine_text_parser.h). True when a hyperbolic structure of the manifold
  // was found (IsStructureOfTheManifold); its volume is then written,
  // otherwise volume is left as it was. Approximate (about 1e-12 relative
  // for census manifolds). Where the solver finds nothing on one
  // triangulation it tries up to two more, reached by random moves (fixed
  // seeds: the same text always gives the same answer); a manifold without a
  // structure therefore costs up to three attempts, unless the
  // simplification shows it reducible (FoundReducible).
  bool HyperbolicVolume(const char* text, double& volume);
  // The same with the attempts given, in order; the next is made only when
  // one fails and another triangulation might still give a structure (not
  // after a spherical or flat answer, a lens-space summand, a reducible
  // manifold or a text that does not read).
  bool HyperbolicVolume(const char* text, double& volume, std::span<const THyperbolicAttempt> attempts);
  // One attempt. Sets retriable when another triangulation might still give
  // a structure.
  bool Attempt(const char* text, double& volume, const THyperbolicAttempt& attempt, bool& retriable);
  // Attempt number `attempt` with every retriangulation.
  bool Attempt(const char* text, double& volume, int attempt, bool& retriable) {
    return Attempt(text, volume, THyperbolicAttempt{attempt}, retriable);
  }
  // The attempts the last HyperbolicVolume made (the last one the one that
  // answered or gave up).
  int AttemptsMade() const { return attemptsMade_; }

  // The outcome of the last solve (meaningful after a parse that succeeded).
  THyperbolicOutcome LastOutcome() const { return outcome_; }
  // The last computation showed the manifold reducible (see ShowsReducible):
  // it has no hyperbolic structure, and no further attempt was made.
  bool FoundReducible() const { return reducible_; }
  // The warnings, parse errors and (in verbose mode) progress lines so far.
  TEngineMessages& Messages() { return messages_; }
  const TTriangulationStore& Store() const { return store_; }

 private:
  // A solve that gave up, kept under the triangulation it ran on (its gluing
  // in list order, the tetrahedra's ids, whether turning was allowed): the
  // solver reads nothing else, so it would give up there again, and the
  // rounds of an attempt often swing between two triangulations.
  struct TFailedSolve {
    THyperbolicOutcome outcome = kSolverGaveUp;
    std::vector<double> parameters;  // what it left in the store, per edge
    std::string messages;            // what it said
  };
  // The solver's outcome on the current triangulation, from the failed solves
  // of this computation when it is one of them (the store and the messages
  // then end as the solve would have left them).
  THyperbolicOutcome SolveOrRecall(THyperbolicStructureSolver& solver, bool turning);
  void Retriangulate(std::mt19937& random);
  // Whether the triangulation in the store, reached from the manifold by the
  // simplification, shows the manifold reducible. Flattening a pair of
  // tetrahedra whose boundary is not embedded cuts the manifold along a
  // 2-sphere and caps the cuts with balls: the triangulation then falls
  // apart into the summands of a connected sum, or loses a summand S^2xS^1,
  // RP^3 or L(3, 1); lone tetrahedra that are whole pieces are removed only
  // as S^3 (the only closed one-tetrahedron triangulations with an edge of
  // order 1 are two of S^3). So the manifold is the connected sum of the
  // pieces and of the summands lost, which show in H_1 (additive under
  // connected sums): it is reducible when H_1 lost a free summand (S^2xS^1),
  // or when at least two of its summands are not S^3, a piece being none
  // when its H_1 is not trivial or, with piecesHyperbolic, it carries a
  // hyperbolic structure, and the lost summands being one when H_1 of the
  // pieces together differs from the manifold's.
  bool ShowsReducible(bool piecesHyperbolic) const;
  // The parameters in the store are the structure asked for: a hyperbolic
  // structure (geometric_structure.h) on a triangulation of one piece with
  // the manifold's H_1, no lens summand squeezed out (so the triangulation
  // is of the manifold itself, up to S^3 summands).
  bool IsStructureOfTheManifold() const;
  // Random 2-3 and 4-4 moves, each batch followed by the simplification and
  // kept when it leaves no more edges of order 1 or 2 and no more
  // tetrahedra; true when either number was lowered.
  bool Descend(std::mt19937& random);

  TEngineMessages messages_;
  TTriangulationStore store_;
  THyperbolicOutcome outcome_ = kSolverGaveUp;
  int attemptsMade_ = 0;
  bool reducible_ = false;
  TEngineHomology homology_;  // of the manifold, from the triangulation the text gives
  std::string homologyText_;  // the text homology_ belongs to
  std::map<std::vector<int>, TFailedSolve> failedSolves_;
};
