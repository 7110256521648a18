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
#include "recognition/canonical_code_search.h"
#include "recognition/manifold_description.h"
#include "shell/options.h"

class TSpine;

// Answers 0, nothing changed, when the molecule has no exceptional atom.
// Otherwise 1: the table atom code of an identified atom, or the spine
// record of the whole molecule. The compound code of a molecule with other
// pieces is built with the given options.
int RecognizeExceptionalAtoms(TManifoldDescription& description, const TCompoundCodeOptions& compound);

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
// ignoreAddedBalls. The run's settings decide whether the open tori keep
// their coordinates: the copy taken into the description forgets them
// unless they are kept (ForgetBoundaryCoordinates), and the compound code is
// built with them (CompoundCodeOptionsOf). The molecule itself is only read.
void BuildFromSpine(TManifoldDescription& description, const TObjectTable& molecule, int maxSummands,
                    const TOptionValues& options, int depth = 0, bool ignoreAddedBalls = false);

// A new presentation from the spine's molecule in place of the description's
// own: its molecule is dropped and the spine's recognised at depth 0 (with
// at most maxSummands summands, -1 all); the summands it had before follow
// the new ones. A description chained behind others gains it at the end of
// the chain, as BuildFromSpine does.
void AddPresentationFromSpine(TManifoldDescription& description, TSpine& spine, int maxSummands,
                              const TOptionValues& options);

// Open tori carry no coordinates unless the options keep them: kept when
// they are always created (OptionsAlwaysCreateCoordinatesOnBoundaryTori) or
// the molecule is a link's exterior (source kind 4), and the boundary is not
// ignored (EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary is not 1).
// Otherwise every virtual edge of the molecule forgets its gluing (all
// zeros). The spine's form reads the spine's source kind, the molecule's
// form the molecule's.
void ForgetBoundaryCoordinates(TSpine& spine, const TOptionValues& options);
void ForgetBoundaryCoordinates(TObjectTable& molecule, const TOptionValues& options);

// The options of the compound code (canonical_code_search.h) that the run's
// settings give a molecule of that source kind.
TCompoundCodeOptions CompoundCodeOptionsOf(const TOptionValues& options, int sourceKind);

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
