// The bicoloured cycles of a code graph, walked to check that they close.
//
// In a properly edge-coloured graph every vertex meets exactly one edge of
// each colour, so for any two colours the edges of those colours fall into
// disjoint cycles of even length that alternate between them (the 2-cells
// of the crystallization's spine). The code of a graph guarantees this when
// each word is a permutation; a graph matrix filled by hand, or read from
// a damaged text, may not: a walk then runs into a vertex it has passed
// before without closing, or onto a vertex with no edge of its colour.
#pragma once

#include "foundation/int_matrix.h"

// For every pair of colours of a code graph of w rows and n columns (colour 0
// pairing 2i and 2i + 1, colour c joining 2i to 2 graph(c - 1, i) + 1), walks
// every bicoloured cycle marking the vertices it meets: 1 when some walk meets
// a marked vertex before it closes or finds no edge to go on with (a value
// outside 0..n-1, or an odd vertex that no entry of a row reaches); 0 when
// every cycle closes. Cost: w^2 n.
int ColourCyclesMeetTwice(const TIntMatrix& graph);
