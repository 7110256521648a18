// Other triangulations of a census manifold, for tests and benchmarks that
// must not see the census triangulation itself: random 2-3 and 3-2 moves on
// the triangulation a signature gives, written back as a signature.
#pragma once

#include <string>
#include <vector>

// The triangulation of the signature grown by 2-3 moves to the given number
// of tetrahedra, then stirred by as many rounds of a 3-2 move followed by a
// 2-3 move at random (seeded) places. "" when the signature does not decode
// or the size is not reached.
std::string ScrambledSignature(const std::string& signature, int tetrahedra, unsigned seed);

// The triangulations that a random (seeded) walk of 2-3 and 3-2 moves from
// the signature's triangulation meets: each step is a move up or down with
// equal chance, always up at `lowest` tetrahedra and always down at
// `highest`. Their canonical signatures, each once, in the order first met,
// of those with at most `kept` tetrahedra. Empty when the signature does not
// decode. A walk that rises well above the smallest size reaches
// triangulations that a search within a small rise does not.
std::vector<std::string> WalkedSignatures(const std::string& signature, int lowest, int highest, long steps,
                                          unsigned seed, int kept);
