// The canonical code of a compound graph manifold.
//
// A graph manifold given by a labeled molecule (Seifert pieces, table atoms,
// fillings and open tori glued along tori) is named by the least compound
// code (BuildMoleculeCode mode 1) over all the ways its molecule can be
// written, so that equal manifolds get equal codes and the order of codes
// sorts the result table. BuildCompoundCode first brings the molecule to a
// normal form that fixes what needs no search (NormalizeCompound):
//   a. the table atoms come first, sorted by their codes, and the edges at
//      each of them in the table follow their order at the atom;
//   b. the Seifert atoms are oriented so that every gluing that is no open
//      torus reverses orientation (determinant -1), where an orientation
//      does: reversing an atom (its section, and every twist b_i negated)
//      changes the sign of the determinant of each gluing at it but a loop,
//      so this is a 2-colouring of the graph of the atoms that can be
//      reversed. Of the solutions, the one that reverses the earliest atoms
//      least (in table order) is taken, as a search over the atoms in table
//      order, each as it is first, would find it; with none the atoms keep
//      their orientations;
//   c. the fibres of the Seifert atoms in normal form without a choice of
//      orientation; a piece over the Moebius band with one unit fibre (1, e)
//      (the twisted I-bundle over the Klein bottle) fibred again over the
//      disc with the fibres (2, 1), (2, 1), (1, 0);
//   d. the open tori at end 1 of their edges, the table atoms at end 2;
//   e. with two or more open tori, their edges first, by their tori.
// The atoms are then numbered by their codes (atom_numbering.h) and the
// least code is searched (canonical_code_search.h), on the molecule and, for
// a graph manifold without table atoms or with table atoms that all have an
// orientation-reversing symmetry, on its mirror image; the mirror's code
// replaces the first only when it is less.
#pragma once

#include "model/object_table.h"
#include "recognition/canonical_code_search.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"

// Builds the description's code of the given type (word 12) from its
// molecule; 1 when it acted (the molecule then is the one that gives the
// least code, in number order). A molecule of one open torus and a solid
// torus (or a Seifert piece over the disc with at most one exceptional fibre)
// becomes the solid torus. 0, description unchanged, for a molecule without
// edges, one edge at a first atom that is an annulus without fibres, a
// search past kCompoundSearchLimit, or a value past the 32-bit range.
int BuildCompoundCode(TManifoldDescription& description, int type, const TCompoundCodeOptions& options);

// Whether the description's code is a compound code of the search above:
// a graph manifold, or a molecule of table atoms with other pieces (types 8
// and 16 only then; a lone table atom gets a code of its own).
bool HasCompoundLayout(const TManifoldDescription& d);

// Tables saved before the code of a table atom wrote the census words of its
// key (words 17 to 19 of the atom's code) hold zeros there
// (earlier_compound_codes.cpp). The first sets the census words of the table
// atoms of a compound code to zero (the checksum made again), as such a
// table saved it; the second tells whether a compound code has a table atom
// with zero census words whose record's are not zero.
void ClearTableAtomCensusWords(TPieceCode& code);
bool LacksTableAtomCensusWords(const TPieceCode& code);

// The normal form before the search (steps a to e above) and the numbering
// of the atoms; throws Out_of_Range when a value leaves the 32-bit range.
void NormalizeCompound(TObjectTable& molecule);
