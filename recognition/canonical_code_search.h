// The least compound code over the presentations of a normalised molecule.
//
// A molecule is written in many ways, and the compound code of a graph
// manifold is the least code (BuildMoleculeCode mode 1) over all of them.
// The search is a tree of choices, made over the vertices first, in table
// order, and then over the edges, each choice undone after its subtree:
//   - a table atom is taken as it is and then in each presentation that an
//     orientation-preserving boundary symmetry of its record gives
//     (ApplyTableAlternative), the molecule restored from a copy in between;
//   - a Seifert atom is taken as it is and then, when it has an edge that is
//     not a loop, with its fibre and section both reversed (the matrix of
//     every such edge times -1);
//   - a true edge between two Seifert atoms is taken as it is, times -1 when
//     an end lies over a non-orientable base with two or more boundary
//     circles (the sign is then no invariant), reversed (its matrix inverted
//     and, unless it is a loop, its ends exchanged), and reversed times -1;
//   - at each complete choice the gluings are brought to normal form (true
//     edges first, then the open tori: edge_gluing_normal_form.h), annulus
//     pieces between table atoms are joined away (JoinExceptionalAtoms, the
//     atoms then numbered again), and every order of the atoms that share a
//     number is tried (TAtomOrdering); for each, the edges are numbered by
//     their records (BuildEdgeRecord, least first, equal ones in table order)
//     and the molecule's code is made.
// The first least code in this order wins, with the molecule that gave it:
// a later equal code does not replace it.
//
// The tree has 2^s * a * 2^t * 4^u * prod k_i! leaves (s Seifert atoms with
// an edge that is not a loop, a the combinations of table presentations, t
// and u the Seifert-Seifert edges without and with a sign choice, k_i atoms
// sharing a number). Most of them cannot give the least code, and the search
// does not build them: an edge's record begins with its ends' numbers, and
// each edge adds only its own record to the code's sorted list of records,
// so for each order of the atoms the least code takes at every edge the
// choice of the least record (the edge read from its lower-numbered end, the
// sign that gives the least matrix); only choices of equal records (a loop
// read either way) are tried against each other, on the twists that follow
// the records in the code. Where two leaves give equal codes, the one first
// in the tree's order is kept, as the full tree would keep it. The search
// thus visits 2^s * a * prod k_i! orders of atoms, each in time linear in
// the size of the molecule (and n log n to sort the records).
//
// Normal forms at later leaves start from the previous leaf's: a gluing that
// does not glue fibre to fibre has one normal form whatever it started from;
// one that does keeps the split of its twist made at the first leaf. A
// virtual edge that forgets its gluing takes the index of its torus into its
// end slots from its number, which the search leaves as it found it (the
// leaves' numbering of the edges is the kept molecule's only).
#pragma once

#include <memory>

#include "model/object_table.h"
#include "recognition/piece_code.h"

class TAtomTable;

// The most leaves (orders of atoms over the choices of atoms) the search
// visits; past it the search refuses at once (the molecule stays unnamed).
inline constexpr long long kCompoundSearchLimit = 1LL << 18;

struct TCompoundCodeOptions {
  // A virtual edge keeps its gluing in normal form (boundary coordinates
  // kept); otherwise its gluing and the twist behind it are forgotten.
  bool keepOpenTorusCoordinates = false;
  // The code lists the records of the virtual edges too.
  bool recordOpenTori = false;
  // The table of atoms that the table atoms' keys name (null: the
  // process-wide table).
  const TAtomTable* atomTable = nullptr;
  // Every leaf of the tree is built and coded, the full tree's work: for
  // checking the search on small molecules.
  bool everyLeaf = false;
};

// The options as the profile and the molecule's source give them: boundary
// coordinates are kept when they are not ignored and either always created
// or the molecule comes from a link (source kind 4), and recorded when they
// are not ignored and always created.
TCompoundCodeOptions CompoundCodeOptions(bool alwaysCreateCoordinates, bool ignoreCoordinates, int sourceKind);

struct TCodeSearchResult {
  TPieceCode code;                          // type 0 until a code is found
  std::unique_ptr<TObjectTable> molecule;   // the molecule that gave it
};

// CanonicalCodeSearch: the molecule has been normalised and numbered
// (BuildCompoundCode), its table atoms first; the search takes it over (it
// may become the leaf that is kept). The least
// code found replaces `best` when `best` has none or it is less. False (best
// unchanged) when the search would visit more than kCompoundSearchLimit
// leaves. Throws Out_of_Range when a value leaves the 32-bit range and
// TComputationStopped when asked to stop.
bool CanonicalCodeSearch(std::unique_ptr<TObjectTable> molecule, const TCompoundCodeOptions& options,
                         TCodeSearchResult& best);
