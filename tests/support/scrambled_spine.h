// Spines of a census manifold made larger on purpose: the dual triangulation
// of an isomorphism signature grown by random 2-3 moves, so the result is a
// special spine of the same manifold with the same number of balls removed,
// as a triangulation that comes out of a construction would be.
#pragma once

class TSpine;

// Loads the signature into the (empty) spine and makes 2-3 moves on faces
// drawn at random (seeded) until the triangulation has `extra` more
// tetrahedra. False when the signature does not load or has no face a 2-3
// move accepts.
bool LoadScrambledSpine(TSpine& spine, const char* signature, int extra, unsigned seed);
