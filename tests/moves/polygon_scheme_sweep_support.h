// A sweep that makes every polygon move of one subtype by the subtype's own
// performer, on knot exteriors and on closed spines of random gluings, each
// move on a copy of its spine checked by the spine checker (homology kept)
// and its text checked to begin as given.
#pragma once

// At most `enough` moves in all (up to enough / 2 on the knot exteriors),
// on random gluings of 2 to maxTetrahedra tetrahedra with seeds 1 to seeds.
// Returns the number of moves made; failures are reported to GoogleTest.
int SweepPolygonSchemes(int subtype, const char* textStart, int enough, int maxTetrahedra, unsigned seeds);
