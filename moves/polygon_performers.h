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
class TComplex;
struct TObjectHeader;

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

// The last step of every quadrangle move, once the four lateral cells are
// split: the new thick cell runs along the four cuts' spine edges (each in
// its direction), part 3 along their sides on the surface, part 2 along four
// new edges that take the sides' places in the given faces; on a torus the
// new edges get their labels by PolygonRebuildTail from the four edges
// joined to them. The surface is split into its pieces, a sphere piece loses
// its labels and, unless the move was picked in the Simplify dialog, a cell
// next to the sphere is pierced by the repeat fields (PierceAfterQuadrangle).
// 0 when a cut is not as described or no bank is a sphere.
int FinishQuadrangleMove(TSpine& spine, TComplex* surface, int torus, TObjectHeader* const faces[4],
                         TObjectHeader* const joined[4], TObjectHeader* const spineEdges[4],
                         TObjectHeader* const sides[4], const int directions[4], int* limit, int* counter,
                         TString* text);

// Subtype 6: four different lateral cells. The sides at X0 are subdivided in
// T0 and those at X2 in T2 (the cells between meet the same thick edges);
// the four lateral cells are split from crossing to crossing in cycle order,
// each split in the order that keeps the new cell's boundary coherent.
int QuadrangleMove(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                   TString* text);

// Subtype 3. One side (made e2) has the same cell Y on both banks, X is the
// other cell. Y's thick cell is turned to begin at e1, cut from e1's
// midpoint to e2's first crossing and that piece again from e2's second
// crossing to e3's; X's is cut from e3's midpoint to e1's.
int TriangleMove2Cells1Side(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text);

// Subtype 7: T0 = T1, the curve passing from one copy of that spine cell to
// the other across E1. T0 is turned to begin at E0; the crossings that share
// a thick edge with E0 are halved there together with it.
int QuadrangleMove3CellsAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text);

// Subtype 8: T0 = T2, the curve visiting the two copies of that spine cell
// at X0 and X2. Every crossing is halved in T0, which is turned to begin at
// E0; crossings on one thick edge are halved together.
int QuadrangleMove3CellsOpposite(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text);

// Subtype 10: T0 = T2 and X0 = X2, all four crossings on that one face. The
// face is read in the direction in which the chords (E0, E1) and (E2, E3)
// lie side by side, E1 being the earlier of the middle two.
int QuadrangleMove3FacesOpposite(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text);

// Subtype 9: T0 = T1 and X0 = X1, the face on both banks of E1. The face
// is read in the direction in which the chords (E0, E1) and (E1, E2) lie
// side by side; the second visit meets E1 at its second passage.
int QuadrangleMove3FacesAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text);

// Subtypes 12 and 14: T0 = T2 and T1 = T3 (with X0 = X2 in 14). The sides
// are put in the finder's normal order by their thick edges, T1 is read so
// that the curve passes from X0 to X1 coherently, and the crossings are
// halved by the pattern of thick edges they share; each cell's second visit
// cuts the piece of its first split that holds the later cut.
int QuadrangleMove2CellsAlternating(TSpine& spine, int surfaceIndex, const int positions[4], int* limit,
                                    int* counter, TString* text);
int QuadrangleMove2Cells3FacesAlternating(TSpine& spine, int surfaceIndex, const int positions[4], int* limit,
                                          int* counter, TString* text);

// Subtypes 11 and 13: T0 = T1 and T2 = T3 (with X0 = X1 in 13). The record
// is reflected (11) or E0 and E2 exchanged (13) into the finder's normal
// order by the crossings' thick edges; crossings that share a thick edge are
// halved together, in the cell where both lie.
int QuadrangleMove2CellsAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit, int* counter,
                                 TString* text);
int QuadrangleMove2Cells3FacesAdjacent(TSpine& spine, int surfaceIndex, const int positions[4], int* limit,
                                       int* counter, TString* text);

// Subtype 4. Two of the three cells are the two copies of one spine cell K
// (the cells of e1 and e2, and of e2 and e3, after the sides are exchanged
// into that order); the third, of e1 and e3, is a copy of L. K is turned to
// begin at e1 and split twice, once per visit, in one of four cases by where
// e3 and e2 stand; L is split once.
int TriangleMove2Cells2Sides(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text);

// Subtype 5. One side (made e2) has two cells that are the two copies of one
// spine cell Y: the curve crosses from one side of Y to the other, so its
// two stretches in Y cross in the spine cell. Y is turned to begin at e1 and
// cut from e1's midpoint to e2's; that cut is halved, and the crossing
// stretch then meets it at the middle, so the new cell has five sides. X,
// the other cell's spine cell, is cut once. The longest delicate piece of
// the splits is pierced.
int TriangleAutocrossingMove(TSpine& spine, int surfaceIndex, int p1, int p2, int p3, TString* text);

// The performer of the subtype (1 to 14) with the cursor's fields x =
// (surface index, four edge ordinals) and the repeat fields; 0 for any other
// subtype.
int PerformPolygonScheme(TSpine& spine, int subtype, const int x[5], int* limit, int* counter, TString* text);
