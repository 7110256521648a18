// Two walks over the 1-skeleton of a complex that count what they meet.
#pragma once

class TComplex;

// The edges of the complex, counted by walking them in the manager's order.
int CountEdgeHandles(TComplex& complex);

// The unordered pairs of different edges that join the same two vertices
// (a pair of loops at one vertex among them), found by walking the
// vertices and, at each, the edges whose first end it is. Cost: quadratic
// in the number of edges at a vertex.
int CountParallelEdgePairs(TComplex& complex);
