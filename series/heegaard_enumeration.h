// The enumeration of normalised genus-2 Heegaard diagrams of one family,
// complexity by complexity, keeping those that are new and minimal.
//
// A family is a kind of diagram with the number of torus boundary surfaces
// its spines have; the first diagram of a series chooses it (star form:
// family 6; otherwise its first shift 0 to 4 gives families 2, 3, 5, 1, 4).
// For each complexity C (the arc sum; for the star form a + d) the
// candidates run over a (and d <= a), the outer count b1 and a second count
// that is b2 (inner arcs) or c1, and every pair of shifts. A candidate goes
// on only when, normalised, it is valid for its kind, its complexity cannot
// be lowered (by the dual-diagram rule too in the two-curve families 1 and
// 2; see THeegaardSearchModeScope), in family 2 it has no directly recognisable simple form, and
// the minimality search (type 1 of the level search) finds it new and
// minimal. Equal diagrams arise from many candidates; the store makes sure
// each class is kept once, at its first and simplest representative.
//
// Resuming: the store keeps the last candidate handled (the one being
// recognised, while it is); an enumeration resumed from it starts its loops
// there and skips that candidate. A stop takes back what the interrupted
// candidate stored and the resume point goes back to the one before, so a
// resumed run ends with the same store and table as one that was never
// stopped; a table saved during a recognition (an auto-save) holds the
// candidate's entry and is resumed behind it. The store grows with every diagram met (the memory of a long run).
#pragma once

#include <functional>

#include "presentations/heegaard/heegaard_diagram.h"
#include "recognition/heegaard_store.h"

struct THeegaardSearchFamily {
  int number = 0;       // 1 to 6; 0: no family
  int kind = 0;         // kind of the candidates
  int tori = 0;         // torus boundary surfaces of their spines
};

// The family chosen by the first diagram of a series; number 0 when its
// first shift lies outside 0 .. 4 (kinds other than the star form).
THeegaardSearchFamily HeegaardFamilyOf(const THeegaardDiagram& first);
// The same by the kind and the first shift as the user wrote it: a diagram
// stores its shifts reduced modulo the arc ends of their curve, so that
// "heegaard 1 0 0 1 4 0" holds the shift 0, yet asks for the family of 4.
THeegaardSearchFamily HeegaardFamilyOf(int kind, long long writtenShift);

// The complexity of a diagram as written, without the lowering: a + d for
// the star form, else the arc sum. The first and the last diagram of a
// series bound its enumeration by it, even when they themselves simplify.
int HeegaardWrittenComplexity(const THeegaardDiagram& diagram);

class THeegaardEnumeration {
 public:
  // Called with each new minimal diagram (normalised) and its complexity C;
  // false ends the enumeration as a stop (the diagram's trace is taken back).
  using TOnMinimal = std::function<bool(const THeegaardDiagram&, int)>;

  // The store must be open; it is used and grows.
  THeegaardEnumeration(THeegaardDiagramStore& store, const THeegaardSearchFamily& family);

  // Resume behind the store's current diagram (when it is of the family's
  // kind; otherwise the run starts afresh). 1 when resuming.
  int ResumeFromStore();

  // Walks complexities from..to (from the saved candidate's when resuming).
  // Returns 1 when the range was walked, 0 when stopped (the stop flag,
  // the series stop flag or the callback). The store's current diagram is
  // the last candidate handled completely.
  int Run(int from, int to, const TOnMinimal& onMinimal);

  // Candidates built, and those the minimality search accepted.
  unsigned long long Candidates() const { return candidates_; }
  unsigned long long Minimal() const { return minimal_; }

 private:
  // Handles one candidate; false on a stop.
  bool Handle(THeegaardDiagram& candidate, int complexity, const TOnMinimal& onMinimal);

  THeegaardDiagramStore& store_;
  THeegaardSearchFamily family_;
  bool resuming_ = false;
  THeegaardDiagram saved_;
  unsigned long long candidates_ = 0;
  unsigned long long minimal_ = 0;
};
