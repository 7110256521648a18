// Boundary coordinates of a piece carried to a table record through another
// triangulation.
//
// The torus coordinates of a thickened spine are curves drawn along the sides
// of its thick edges (moves/torus_coordinates.h). In the dual triangulation a
// side is a side of a triangle of a vertex link: the thick edge is a glued
// pair of faces, and its three sides run past the three corners of the face.
// Which corner a side runs past is read off the two cell copies along it:
// each copy belongs to a 2-cell, dual to a tetrahedron edge of the face (at
// the first end's tetrahedron, the edge shared by the face and the next face
// the cell passes through), and the side stands at the one corner the two
// edges share. A curve running along a side, in the direction of its spine
// edge, leaves the link triangle at that corner of the first tetrahedron
// across the face: so the labels become the flows of moves/tet_gluing.h, and
// the moves carry them.
//
// When the moved triangulation is the record's (an isomorphism of gluings
// takes one onto the other), the piece's curves and the record's coordinate
// curves lie on one link. Each piece curve is written in the record's basis
// by solving, exactly, piece curve = a r1 + b r2 + (loops around the link's
// vertices): the loops around the vertices span the boundaries on the link,
// and r1, r2 a basis of its homology, so a and b are unique.
//
// Cost: a thickened spine of n vertices gives its gluing in O(n); the
// isomorphisms of two gluings cost O(24 n^2); solving one link is a rational
// elimination on about 12n rows and 2n + 2 columns.
#pragma once

#include <vector>

#include "moves/tet_gluing.h"
#include "recognition/atom_torus_map.h"

class TSpine;

// The dual gluing of a thickened connected special spine with its torus
// curves (labels 0 and 1) attached as flows; each corner's link label is the
// index (in the spine's order) of the boundary surface its triangle lies on.
// False when the spine is not thickened, its details cannot be made, or the
// labels do not close up as flows (then nothing is promised of the gluing).
bool PeripheralGluingOfSpine(TSpine& spine, TTetGluing& gluing);

// Every isomorphism from one gluing onto another, as the image of each
// tetrahedron and the corner map of each; none when they are not isomorphic.
// Polls the stop flag.
struct TGluingIsomorphism {
  std::vector<int> tet;
  std::vector<TCornerMap> corners;
};
std::vector<TGluingIsomorphism> GluingIsomorphisms(const TTetGluing& from, const TTetGluing& to);

// The peripheral curves taken through an isomorphism onto the target's
// numbering.
std::vector<TTetPeripheral> MapPeripheral(const TTetGluing& from, const TGluingIsomorphism& iso);

// The torus images, as FindTorusImages gives them (atom_torus_map.h), of a
// piece whose curves were carried onto a gluing isomorphic to the record's:
// piece holds the piece's curves (its link labels are the piece's surface
// indices, pieceSurfaces of them), record the record's (link labels the
// record spine's surface indices; recordTorusOfSurface gives each surface's
// ordinal among its tori, -1 for another surface). One row per isomorphism,
// orientation-preserving rows first. 1 when some isomorphism was found, else 0.
int TorusImagesThroughGluings(const TTetGluing& piece, int pieceSurfaces, const TTetGluing& record,
                              const std::vector<int>& recordTorusOfSurface,
                              std::vector<std::vector<TTorusImage>>& maps);
