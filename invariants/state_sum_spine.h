// The spine a state sum runs on: a special spine with fewer vertices, of the
// same manifold and with the same number of boundary spheres, found by
// inverse T-moves, with T-moves to get past the spines where none applies.
//
// The Turaev-Viro state sum as the calculator takes it (no normalising
// factor) is unchanged by a T-move or its inverse: on the dual triangulation
// these are the 2-3 and 3-2 moves, which keep the manifold and the number of
// vertices of the triangulation, that is the number of balls removed from the
// closed manifold (boundary spheres of the thickened spine). So the value on
// the reduced spine is the value on the given one, while the cost of the sum
// falls with the size of the spine. Moves that change the number of balls
// (collapses, the lune move's relatives that merge boundary spheres) would
// change the value by a power of the normalising factor; none is made.
//
// The search is a greedy descent by 3-2 moves; when it is stuck, a few random
// 2-3 moves are tried before descending again, a bounded number of times
// (a fixed seed, so a spine always reduces the same way). It finds the
// minimal spine of most census manifolds from a spine a few vertices larger,
// but it proves nothing about minimality.
#pragma once

#include <memory>
#include <string>

class TSpine;

struct TStateSumSpine {
  // The reduced spine; null when the given spine is summed as it stands (it
  // has no dual triangulation, or no fewer vertices were found).
  std::unique_ptr<TSpine> reduced;
  int givenVertices = 0;
  int vertices = 0;  // of the spine summed
  int movesMade = 0;  // T-moves and inverse T-moves from the given spine
};

// Never changes the given spine (which must be a connected special spine for
// anything to happen). Polls the stop flag (TComputationStopped). Cost: a
// few hundred 3-2 descents on spines of the given size at most.
TStateSumSpine ReduceSpineForStateSum(const TSpine& spine);

// The line of a report that says the sum ran on another spine than the given
// one: "Summed on a spine of 2 vertices, 4 edges, 3 2-cells, reduced from the
// given spine of 6 vertices by 4 moves (T-moves and their inverses)". Empty
// when the given spine was summed as it stands (the report then has no such
// line).
std::string SummedSpineNote(const TStateSumSpine& reduction);
