// Random orientable triangulations, for sweeps in tests and for benchmarks.
#pragma once

#include <random>

#include "presentations/triangulations/tetrahedra.h"

class TDetailsDescription;

// Adds n tetrahedra to the description and glues their faces at random
// (seeded) in pairs by odd maps. Odd gluings make the triangulation
// orientable, its vertex links orientable surfaces of any genus, so the dual
// special spine always thickens.
void GlueTetrahedraAtRandom(TDetailsDescription& details, int n, unsigned seed);

// Glues the faces still free, in random pairs and by random vertex maps (one
// face left over when their number is odd).
void PairFreeFacesAtRandom(TTetrahedronList& tetrahedra, std::mt19937& random);

// A closed connected triangulation of n tetrahedra with pseudo-random
// (seeded) gluings: a chain that connects everything, then the other faces
// paired at random by random vertex maps.
TTetrahedronList RandomTriangulation(int n, unsigned seed);
