// Triangulations of connected sums, for tests and benchmarks of invariants
// that must multiply (or otherwise combine) over the summands.
//
// Two closed triangulations are summed across an embedded triangle in each:
// a face whose three corners lie in three different vertex classes (so that
// its three edges differ too and its boundary is an embedded circle). Cut
// open along it, each manifold becomes the manifold less a ball, bounded by
// the two sides of the triangle; gluing the sides of one crosswise to those
// of the other gives the connected sum. A summand whose faces all have a
// repeated corner (every one-vertex triangulation) first gets two 1-4 moves:
// a new vertex inside a tetrahedron, then another inside one of the four
// pieces, after which a face between two of the last pieces has the two new
// vertices and an old one for its corners.
#pragma once

#include <string>
#include <vector>

// The isomorphism signature of a triangulation of the connected sum of the
// manifolds of the given closed signatures, summed in order; "" when one
// does not decode. The orientations of the summands are not controlled
// (each summand may come in mirrored).
std::string ConnectedSumSignature(const std::vector<std::string>& summands);
