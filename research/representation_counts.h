// Counting homomorphisms of the fundamental group of a spine into a small
// finite group.
#pragma once

#include <cstdint>

class TFiniteGroup;
class TGroupPresentation;

// |Hom(G, group)| for the group G of the presentation: the number of
// assignments of group elements to its generators under which every relation
// is the identity. No generator: the one trivial assignment, 1. Polls the stop
// flag (throws TComputationStopped); runs over Order^generators assignments.
std::uint64_t CountHomomorphisms(const TGroupPresentation& presentation, const TFiniteGroup& group);
