// SearchGroupPresentation: simplification of a group presentation by
// eliminating generators through relations, over every order of eliminations.
//
// A move takes a generator a and a relation r: when r is the single letter
// +-a, a is trivial; when a occurs exactly once in a longer r, solving r for a
// expresses a through the other generators. Either way a and r go, and a is
// substituted everywhere. The search runs depth first over all sequences of
// moves (each removes a generator, so the depth is at most the number of
// generators) and keeps the best presentation where no move applies
// (TGroupPresentation::IsBetterThan). The number of sequences grows
// factorially with the generators: the search runs until it is done or the
// user stops it (or, when asked, until it has visited a given number of
// presentations). It polls the stop flag on entering a presentation and
// after every tested pair; a stop ends it with the best presentation found
// so far, a level that had made no move yet taking its presentation as
// terminal (every presentation the search meets presents the group).
#pragma once

#include <cstdint>
#include <functional>

#include "invariants/group_presentation.h"

struct TGroupSearchOutcome {
  std::uint64_t visited = 0;  // presentations entered
  bool limitReached = false;  // the search ended at the limit, not exhausted
  bool stopped = false;       // a stop request ended the search
};

// Searches from p, which is left as it came; best holds the best terminal
// presentation found (it should come in as a copy of p). `limit` bounds the
// presentations visited (0: no bound). `improved`, when given, sees every new
// best. A stop does not throw: the outcome says so, and best is the answer.
TGroupSearchOutcome SearchGroupPresentation(
    TGroupPresentation& p, TGroupPresentation& best, std::uint64_t limit,
    const std::function<void(const TGroupPresentation&)>& improved = {});
