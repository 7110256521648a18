// Connected sums of closed triangulations, for tests of what the system
// answers on reducible manifolds.
//
// The sum of M1 and M2 is made at a point inside a tetrahedron of each: the
// small ball around the point is cut out, which leaves the tetrahedron as
// four prisms (a face of it times an interval) around the ball, and the two
// balls' boundary spheres are glued. The two layers of prisms then merge
// into one: the result is the triangulation of M1 with that tetrahedron
// removed, the triangulation of M2 likewise, and between them a layer of
// four prisms over the faces of a tetrahedron (the product of its boundary
// sphere with an interval), each cut into three tetrahedra by the staircase
// of the vertex order, so that neighbouring prisms cut their common side by
// one diagonal. The top face of the prism over face k is glued where face k
// of the first tetrahedron was, the bottom one where the face of the second
// tetrahedron was; so the construction holds when a removed tetrahedron is
// glued to itself. The two vertex classes of the layer stay apart: the sum
// of two one-vertex triangulations has two vertices, and n1 + n2 + 10
// tetrahedra.
#pragma once

#include <string>

// The signature of a triangulation of M1 # M2 from signatures of closed
// triangulations of M1 and M2. reversed chooses which of the two sums (M1 #
// M2 or M1 # -M2, in an order the construction does not tell) is made, by
// an odd identification of the two boundary spheres. "" when a signature
// does not decode.
std::string ConnectedSumSignature(const std::string& first, const std::string& second, bool reversed = false);
