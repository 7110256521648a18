// Tori in a special spine: pairs of edges that bound tori together.
//
// Two edges e1, e2 of a special spine that run along the same three 2-cells
// A, B, C can cut the spine's neighbourhood along an annulus or torus: in
// the thickening, each of A, B, C meets the neighbourhoods of e1 and e2, and
// when the three sheets pass the two edges the same net number of times and
// the three sides of the two thick edges match pair by pair (the side between
// the wings A and B of e1 against the side between A and B of e2, and so on),
// the six boundary copies of A, B, C (a "+" and a "-" copy of each) close up
// into tori on the boundary of the thickening. How they lie on the boundary
// surfaces tells how many tori the pair bounds: all six on one surface is one
// torus; four on one surface and two on another, or two on each of three
// surfaces, is two or three tori.
//
// The search is quadratic in the number of edges and polls the stop flag.
#pragma once

#include <string>

class TSpine;

// What the searches of one run have met (statistics; a run owns them).
struct TToriSearchCounts {
  unsigned calls = 0;               // spines searched
  unsigned finds = 0;               // accepted pairs over all spines
  unsigned spinesWithFinds = 0;     // counted only by searches without a report
  unsigned hexagonalWithFinds = 0;  // those whose every cell has boundary length 6
};

// Searches the thickened spine (one connected spine whose thick edges, thick
// cells and boundary surfaces exist) for edge pairs bounding tori. With a
// report: "Source spine:", the spine's cells numbered one a line
// ("1: 1 6 -2"), then one paragraph per accepted pair ("First edge ..
// Second edge .. Cells .. .. ..", "1 torus:", "2 tori:" or "3 tori:" and the
// surfaces met with how often), or "Not found!". Without one the counts
// alone grow. Returns the number of accepted pairs.
unsigned FindToriInSpine(std::string* report, TSpine& spine, TToriSearchCounts& counts);
