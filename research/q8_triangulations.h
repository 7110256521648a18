// Letter-coded triangulations of eight tetrahedra, as the `census-convert q8`
// mode reads them.
//
// A coded line is 'h', then 16 gluings of four letters each (tetrahedron,
// face, tetrahedron, face: 'a' is tetrahedron 1 or face 0), then after the
// first '_' one letter per gluing 'a'..'x' naming the vertex map: the index
// of a permutation of 0123 in lexicographic order (a = 0123, x = 3210).
#pragma once

#include <optional>
#include <string>

inline constexpr int kQ8Gluings = 16;

// The `triangulation ... end` text of a coded line; nullopt with *error
// saying which letter is wrong when the line is not a coded triangulation.
std::optional<std::string> Q8TriangulationText(const std::string& line, std::string* error);
