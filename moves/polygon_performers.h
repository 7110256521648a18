// The performers of the polygon moves that follow the move's own scheme of
// subdivisions and splits (polygon_move_performer.h has the general
// construction that stands in for the others and for a performer that
// refuses).
//
// Each takes the spine, the boundary surface's index and the ordinals of the
// polygon's sides among that surface's edges, and the text (null: none),
// which it writes in the long form before anything changes. 1 when done; 0
// when a primitive refused (the spine may then be half rebuilt: the
// dispatcher restores it).
#pragma once

class TSpine;
class TString;

// Subtype 1. The sides e1, e2 share their two cells J and L (of different
// spine cells I and H). Both sides are subdivided in I, I is split between
// the midpoints, and H likewise (between the neighbouring positions, the
// pieces exchanged, when e1 runs through J and L in opposite senses); the
// new cell runs along the two cuts, its copies cap the cut surface on both
// banks, and a cell next to the sphere that results is pierced delicately.
int BiangleMove(TSpine& spine, int surfaceIndex, int p1, int p2, TString* text);

// Subtype 2. A is the cell of e1 and e2, B the other cell of e1 and C that of
// e2 (e3 runs between B and C), copies of three different spine cells. Both
// sides at A are subdivided in A's thick cell and it is split between the
// midpoints; e3 is subdivided in C's, which is split from e2's midpoint to
// e3's; B's is split from e3's midpoint to e1's (at the neighbouring
// positions, the pieces exchanged, where a side runs through its two cells
// in the same sense). The new cell runs along the three cuts.
int TriangleMove3Cells(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text);
