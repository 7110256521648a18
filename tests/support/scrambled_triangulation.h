// Other triangulations of a census manifold, for tests and benchmarks that
// must not see the census triangulation itself: random 2-3 and 3-2 moves on
// the triangulation a signature gives, written back as a signature.
#pragma once

#include <string>

// The triangulation of the signature grown by 2-3 moves to the given number
// of tetrahedra, then stirred by as many rounds of a 3-2 move followed by a
// 2-3 move at random (seeded) places. "" when the signature does not decode
// or the size is not reached.
std::string ScrambledSignature(const std::string& signature, int tetrahedra, unsigned seed);
