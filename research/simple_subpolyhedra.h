// Proper simple subpolyhedra of a spine: the unions of some of its 2-cells,
// neither none nor all, in which no edge is met exactly once (so the union
// has no free edge and cannot be collapsed from an edge). A special spine of
// a closed manifold with no such subpolyhedron is minimal in a strong sense.
//
// Cost: all 2^C subsets of the C cells are stepped through as a binary
// counter. A step flips two cells on average, and each flip updates the
// counts of the edges along that cell's boundary and the number of edges met
// exactly once, so a step costs about two cell boundaries, not the whole
// spine. From about 30 cells on this takes long (2^30 steps): the stop flag
// is polled throughout.
#pragma once

#include <cstdint>

#include "research/covering_builder.h"

// The number of proper simple subpolyhedra. Throws TComputationStopped on a
// stop.
std::uint64_t CountSimpleSubpolyhedra(const TSpineCombinatorics& spine);

// The probe form of the same test: 0 as soon as one proper simple
// subpolyhedron is found, 1 when there is none. Throws TComputationStopped
// on a stop.
int NoClosedCellSubset(const TSpineCombinatorics& spine);
