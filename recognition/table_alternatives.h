// Alternative presentations of a table atom inside a labeled molecule.
//
// A record's boundary symmetries are self-maps of the atom: symmetry k
// carries torus p(i) to torus i by the matrix R(i) (in the record's torus
// coordinates). Applying it to a table atom of a molecule rewrites the same
// manifold: each torus's gluing, read from the atom, becomes R(i) M, the
// atom's edges are put in the new torus order, and a filled torus takes the
// new slope into its filling. The orientation-reversing symmetry of a record
// rewrites the atom's mirror image in the record's own coordinates.
//
// A gluing G takes the coordinates of its edge's end 1 to those of end 2, so
// it is read from the atom as it stands when the atom is end 2, and as G^-1
// when the atom is end 1. One symmetry moves every torus of the atom alike,
// whichever way the edges are stored: the stored gluing becomes R G at end 2
// and G R^-1 at end 1. (Multiplying by R on the right at end 1 would move
// that torus by the inverse symmetry: for a row whose matrices are not their
// own inverses, one torus of an atom would then be moved forward and another
// back, which no self-map of the atom does.)
#pragma once

class TObjectTable;
struct TObjectHeader;
class TTableRecord;
class TAtomTable;

// Applies symmetry k of the record to the atom of the molecule; 1 when done.
// A symmetry of a two-torus atom that exchanges the tori also exchanges the
// two edges' places in the molecule's table. 0, nothing changed, when k is
// not a row of the record, the record has no tori or more than five, the
// row is not a permutation of the tori, the atom's edges are not one per
// torus (or one is a loop), or an entry would leave the 32-bit range.
int ApplyTableAlternative(TObjectTable& molecule, TObjectHeader* vertex, const TTableRecord& record, int k);

// Every table atom of the molecule gets its record's orientation-reversing
// symmetry. 1 when every table atom had one and it was applied; 0 otherwise
// (atoms already done stay done: use a copy).
int ApplyReversingSymmetries(TObjectTable& molecule);

// The record a table atom's key names in the table (null: the process-wide
// table); null for any other vertex.
const TTableRecord* TableRecordOfAtom(const TObjectHeader* vertex, const TAtomTable* table = nullptr);
