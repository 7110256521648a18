// Completions of a presentation by gluing two triangles.
//
// A presentation text that leaves two triangles open, with edges 201, 203,
// 205 and 202, 204, 206, is completed by six cells of length two, each
// identifying one of those edges with one of the face edges 301..306 (the
// faces 301, 303, 305 on one side, 302, 304, 306 on the other), by a
// permutation of each triangle's edges and an orientation sign for each.
// Every completion is a special polyhedron read as any cell text; its
// isomorphism signature tells which completions give the same spine, which
// is how the symmetries of the gluing show: 2 x 6 x 6 x 4 = 288 completions,
// and as many distinct spines as the gluing has classes.
#pragma once

#include <string>

// The report of all 288 completions of the base text: per completion its
// number, the two triangle maps, orientability, H_1 and the number of torus
// boundary surfaces of the reduced spine, and its signature, with
// "Manifold #n" at each signature not met before (or why the completion
// gives no spine). *distinct, when given, receives the number of distinct
// signatures. Polls the stop flag.
std::string PrintTriangulationSymmetries(const std::string& baseText, unsigned* distinct = nullptr);
