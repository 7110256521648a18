// The test that decides whether the edge parameters the solver left in the
// engine's triangulation are a hyperbolic structure on it.
//
// Parameters are a hyperbolic structure when every tetrahedron is a genuine
// hyperbolic tetrahedron with those edge lengths, lying the right way round
// (none turned inside out), and the dihedral angles around every edge add up
// to 2 pi. Then the tetrahedra glue to a hyperbolic metric on the whole
// manifold: around the interior of an edge the angles close up; at a vertex
// the link is a triangulated 2-sphere made of spherical triangles whose
// angles add up to 2 pi at each of its vertices, a spherical surface without
// cone points, hence the round sphere, so the vertex has a ball around it in
// hyperbolic space. A closed manifold with such a metric is hyperbolic.
// A solution with a turned tetrahedron, or with one folded flat, is no such
// metric (a connected sum can carry one), and is not accepted.
//
// Numerically: all parameters positive, every dihedral angle at least
// kGeometricAngleMargin from 0 and from pi, and the angle sums within
// kGeometricDefectNorm of 2 pi (Euclidean norm over the edges).
#pragma once

class TTriangulationStore;

inline constexpr double kGeometricAngleMargin = 0.0001;
inline constexpr double kGeometricDefectNorm = 1e-9;

// True when the store's parameters pass the test above (and the store has
// tetrahedra).
bool IsGeometricHyperbolicStructure(const TTriangulationStore& store);
