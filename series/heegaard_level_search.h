// The search by levels through genus-2 Heegaard diagrams.
//
// Two Heegaard diagrams of one manifold are joined by meridian moves and by
// passing to the dual diagram (exchanging the two handlebodies). The search
// walks, breadth first, every normalised diagram these operations reach from
// a source, and stores each one in the diagram store with its level (distance
// from the source), the move that produced it and its parent, so that a chain
// of moves from the source to any diagram met can be read back.
//
// It serves three searches:
//   type 1  the minimality test of a candidate of the Heegaard enumeration:
//           a short walk (levels below kType1Levels, at most kType1Diagrams
//           diagrams) that fails as soon as it meets a simpler diagram or a
//           diagram some earlier candidate met already;
//   type 2  the search for a diagram of smaller arc sum than the source;
//   type 3  the search for a given destination diagram.
// Types 2 and 3 are bounded only by the store's arc-sum cap (derived diagrams
// above kMaxArcSum are dropped) and by the stop flag; they can run long and
// use memory in proportion to the diagrams met.
//
// The complexity a search compares is the arc sum; a diagram "can be
// lowered" when THeegaardDiagram::Complexity reports a lower value (its
// dual-diagram rule included when the search mode is 1 or 2: the search sets
// HeegaardSearchMode to its settings' mode while it runs).
//
// The items of the store (the full diagrams with their parent links) belong
// to the latest search: each search empties them when it starts, type 1 also
// when it ends. Types 2 and 3 leave them, so that the chain of the diagram
// found can be printed; the parent links stay valid until the next search or
// until the store is reset.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "presentations/heegaard/heegaard_diagram.h"
#include "recognition/heegaard_store.h"

// Sets HeegaardSearchMode for its life and puts the previous value back. The
// mode is the number of the enumeration family whose diagrams are searched
// (1 for a search of plain diagrams): the complexity applies its dual-diagram
// rule only in modes 1 and 2, the families of two-curve diagrams. The rule
// lowers a diagram whose dual has a loop, which for two curves is a diagram
// that simplifies; a one-curve diagram is its own dual, and its "loop" is
// only two neighbouring ends of its curve crossing a disc in opposite
// directions, which every separating curve has (it meets each disc as often
// in one direction as in the other). Applied to the one-curve families the
// rule would call every candidate of the two-cusped families lowerable.
class THeegaardSearchModeScope {
 public:
  explicit THeegaardSearchModeScope(int mode = 1) : previous_(HeegaardSearchMode.exchange(mode)) {}
  ~THeegaardSearchModeScope() { HeegaardSearchMode.store(previous_); }
  THeegaardSearchModeScope(const THeegaardSearchModeScope&) = delete;
  THeegaardSearchModeScope& operator=(const THeegaardSearchModeScope&) = delete;

 private:
  int previous_;
};

// The outcomes of SearchHeegaardLevels.
enum : int {
  kLevelsNotSearched = 0,     // the source's arc sum exceeds the store's cap
  kLevelsNewMinimal = 1,      // type 1: the source is new and minimal
  kLevelsLessFound = 3,       // types 1, 2: a smaller diagram was reached (the store's last item)
  kLevelsLowerable = 4,       // type 1: a diagram whose complexity can be lowered below the source's
  kLevelsSimpleForm = 5,      // type 1 with simple forms: a directly recognisable diagram
  kLevelsAlreadyStored = 6,   // the source, or in type 1 a child, is in the store already
  kLevelsDestFound = 7,       // type 3: the destination was reached
  kLevelsDestNotFound = 8,    // type 3
  kLevelsLessNotFound = 9,    // type 2
};

// Types of search.
enum : int { kLevelsMinimality = 1, kLevelsSmaller = 2, kLevelsDestination = 3 };

// Type 1 expands diagrams of levels below this, and builds fewer than
// kType1Diagrams diagrams.
inline constexpr int kType1Levels = 6;
inline constexpr int kType1Diagrams = 8187;

struct THeegaardLevelSettings {
  // Meridian-move filter (1 all, 2 same arc sum, 3 arc sum not larger) and
  // whether duals are taken.
  int moveFilter = 1;
  int withDuals = 1;
  // Type 1: a diagram of directly recognisable simple form ends the search
  // (outcome 5). The enumeration of two-curve diagrams asks for it.
  bool simpleFormsEnd = false;
  // Types 2 and 3: called now and then with the progress text.
  std::function<void(const std::string&)> status;
  // When given, receives the record of every diagram the search stores, so
  // that a caller can take them back (a stopped candidate of a series).
  std::vector<TDiagramRecord>* added = nullptr;
  // Types 2 and 3: diagrams of this level or more are not expanded (0: no
  // bound). A bounded search is a cheap local minimisation.
  int maxLevel = 0;
  // The search mode (THeegaardSearchModeScope): the enumeration's family.
  int searchMode = 1;
};

// Runs a search from the source. For type 3 the destination (normalised by
// the caller) receives the level, move code and parent of the diagram that
// matched it (the parent lies among the store's items). The store must be
// open. Returns an outcome above. Throws TComputationStopped when the stop
// flag or the series stop flag is set; the store then holds what was met.
// Cost: types 2 and 3 unbounded but for the arc-sum cap; type 1 bounded.
int SearchHeegaardLevels(THeegaardDiagramStore& store, const THeegaardDiagram& source, int type,
                         THeegaardDiagram* destination, const THeegaardLevelSettings& settings = {});

// The stop flag or the series stop flag is set: the Heegaard engines poll
// both (a series sets the second to end its own loops).
bool HeegaardStopRequested();
// Throws TComputationStopped when HeegaardStopRequested().
void ThrowIfHeegaardStopRequested();

// The ancestor of a diagram at a level: its parents are followed until the
// level is at most the one asked for.
const THeegaardDiagram* HeegaardAncestorAtLevel(const THeegaardDiagram& diagram, int level);
