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
