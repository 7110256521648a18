// A manifold description filled from a labeled molecule.
//
// The molecule of a spine (or one connected-sum item of it, after
// assembling) is copied into the description and named by the recognisers:
// pieces still exceptional go to the table of atoms (atom_table_lookup.h)
// and, when it does not know them, the description keeps the spine record
// of the whole; otherwise the shapes of piece_recognition.h are tried. A
// chain of tables (Next) gives one summand per table.
#pragma once

#include "model/object_table.h"
#include "recognition/manifold_description.h"

class TSpine;
struct TOptionValues;

// Answers 0, nothing changed, when the molecule has no exceptional atom.
// Otherwise 1: the table atom code of an identified atom, or the spine
// record of the whole molecule.
int RecognizeExceptionalAtoms(TManifoldDescription& description);

// The number of balls the thickened spine lacks beyond the one that the
// name of a closed manifold implies: the boundary spheres of the spine, less
// one when it has no other boundary surface, from the counts that the
// thickening left in the molecule (or in the first table of its chain that
// has them).
int AddedBalls(const TObjectTable& molecule);

// Settles the added balls of a finished description (its summands folded
// and split): the first summand lacks the molecule's AddedBalls (none with
// ignoreAddedBalls), every other summand none, so that a summand rebuilt
// from its pieces does not count them again; a connected sum stays marked
// reducible along all its summands.
void SettleAddedBalls(TManifoldDescription& description, const TObjectTable& molecule, bool ignoreAddedBalls);

// Fills the description from a spine's molecule table (or one
// connected-sum item of it, after assembling) and the tables chained
// behind it (at most maxSummands of them, -1 all). A description that has a
// molecule already gains the result as a new presentation at the end of its
// chain. The first summand counts the added balls (AddedBalls), unless
// ignoreAddedBalls.
void BuildFromSpine(TManifoldDescription& description, const TObjectTable& molecule, int maxSummands,
                    int depth = 0, bool ignoreAddedBalls = false);

// A new presentation from the spine's molecule in place of the description's
// own: its molecule is dropped and the spine's recognised at depth 0 (with
// at most maxSummands summands, -1 all); the summands it had before follow
// the new ones. A description chained behind others gains it at the end of
// the chain, as BuildFromSpine does.
void AddPresentationFromSpine(TManifoldDescription& description, TSpine& spine, int maxSummands);

// Open tori carry no coordinates unless the options keep them (always
// created, or a link exterior, with the boundary not ignored): then every
// virtual edge of the spine's molecule forgets its gluing (all zeros).
void ForgetBoundaryCoordinates(TSpine& spine, const TOptionValues& options);

// The combinatorial code of the spine's Seifert atoms: a copy of its
// molecule with every exceptional fibre made (2, 1), every unit fibre
// (1, 0) and every gluing (0 1; 1 0), recognised, and coded without gluings
// (BuildMoleculeCode). Two spines whose pieces sit alike get equal codes.
TPieceCode BuildSeifertAtomCode(TSpine& spine);
// The same code of a molecule (a description's), which is left unchanged.
TPieceCode BuildSeifertAtomCode(const TObjectTable& molecule);
// The molecule alone (no chain) with what that code forgets set to fixed
// values: a fibre (a, b) of a Seifert atom becomes (2, 1) when a > 1 and
// (1, 0) when a = 1, every gluing the identity.
void CopyWithFibresForgotten(const TObjectTable& molecule, TObjectTable& copy);
