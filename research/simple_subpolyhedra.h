// Proper simple subpolyhedra of a spine: the unions of some of its 2-cells,
// neither none nor all, in which no edge is met exactly once (so the union
// has no free edge and cannot be collapsed from an edge). A special spine of
// a closed manifold with no such subpolyhedron is minimal in a strong sense.
//
// Cost: all 2^C subsets of the C cells are tried, each in time linear in the
// spine; spines of more than kMaxSubpolyhedronCells cells are refused, and the
// stop flag is polled.
#pragma once

#include <cstdint>
#include <optional>

#include "research/covering_builder.h"

inline constexpr int kMaxSubpolyhedronCells = 30;

// The number of proper simple subpolyhedra; nullopt when the spine has more
// than kMaxSubpolyhedronCells cells. Throws TComputationStopped on a stop.
std::optional<std::uint64_t> CountSimpleSubpolyhedra(const TSpineCombinatorics& spine);

// The probe form of the same test: 0 as soon as one proper simple
// subpolyhedron is found, 1 when there is none; nullopt, as above, beyond
// kMaxSubpolyhedronCells cells. Throws TComputationStopped on a stop.
std::optional<int> NoClosedCellSubset(const TSpineCombinatorics& spine);
