// Layered triangulations of the lens spaces L(p,1), for sweeps and stop
// tests that need a large closed triangulation of a known manifold.
#pragma once

#include <string>

#include "presentations/triangulations/tetrahedra.h"

// The layered triangulation of L(p,1), p >= 4, of p - 3 tetrahedra: the
// one-tetrahedron layered solid torus LST(1,2,3), a tetrahedron layered on
// the middle edge until the boundary edges weigh 1, p - 2 and p - 1, then
// the boundary folded along the edge of weight p - 2, which identifies the
// edges of weights 1 and p - 1 (a fold that identifies edges of weights a
// and b closes the solid torus into a lens space L(a + b, .)). Orientable;
// its first homology is Z/p.
TTetrahedronList LayeredLensSpaceL(int p);

// An isomorphism signature of that triangulation (the walk from the first
// tetrahedron, not the least one: finding that is quadratic).
std::string LayeredLensSpaceSignature(int p);
