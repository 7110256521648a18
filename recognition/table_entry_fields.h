// What a table file's entry must agree with: the fields that its piece codes
// and molecules determine.
//
// A table file keeps some words twice over, or keeps a word that follows
// from others: the geometry word of a code follows from the code and its
// molecule, the ball count is mirrored in the molecule's counter, a lens
// space's parameters are coprime and in their normal form, and the lone atom
// of a lens space's molecule carries the same pair. A file of the version
// without a checksum guards none of these words, and a file whose checksum
// was recomputed after a change guards nothing: the reader refuses an entry
// whose words disagree, rather than print a manifold that no spine gave.
//
// Beyond what repeats, every field a table file gives must be a value a
// table can hold: a homology list of torsion orders above 1 and zeros (or
// the single 1 of the trivial group), a lens, Seifert, torus-bundle or
// compound name whose own first homology is the entry's, an isomorphism
// signature in its alphabet, a source that names a listed name with an item
// number, blocks that lie inside their code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TManifoldDescription;
class TPackedRecordList;
class TPackedRecordListSet;

// The first field of the node (and of its summands) that disagrees with
// what its codes determine, as a message that names the entry (counted from
// 1) and the field; "" when every field agrees: lens parameters, ball
// counts, a table atom's code against its record and itself (its tori,
// coprime slopes, matrices of determinant 1 or -1, the words that repeat
// one another), the molecule (gluings of determinant 1 or -1, coprime
// fibres, a table atom with an edge per torus, glued at its own cusps), a
// compound code against the
// molecule it was made from, and the geometry word. `presentation` says
// that the node heads a presentation, whose geometry word the reports read.
// Cost: a copy of the node's summand chain, one classification of its
// geometry and the compound code of each molecule.
std::string StoredFieldFault(const TManifoldDescription& node, int entry, bool presentation);

// The words that name the manifold of a presentation of one summand whose
// code is a table atom's (an atom of one torus, filled or free, or a lone
// atom of several tori with its fillings): its type and compared words and
// its ball count, and in `atom` the atom's name; empty for any other
// presentation. A sorted table looks a new presentation up by these words,
// so two of its entries that both list them are one manifold entered twice.
std::vector<std::int32_t> TableAtomCodeWords(const TManifoldDescription& presentation, std::string& atom);

// A homology list as the messages write it: "Z_7+Z", "0" for the trivial
// group, "(none)" for an empty list.
std::string HomologyGroupText(const std::vector<std::int32_t>& list);

// The fault of a homology list ("" when it is one): its entries are 0 (a
// free summand) or torsion orders above 1, or it is the single 1 of the
// trivial group.
std::string HomologyListFault(const std::vector<std::int32_t>& list);

// The first field of a presentation's summands that no table holds (a
// code's blocks, volume, type-18 texts and signature, the cached
// reducibility, word 3, the marks, the sources given `names` source names),
// as a message naming the entry; "" when there is none.
std::string StoredValueFault(const TManifoldDescription& presentation, int entry, int names);

// Whether the name of the presentation contradicts the entry's homology: the
// group a name of a lens space, a Seifert manifold, a torus bundle, a
// compound manifold, a table atom or a filling of some of its tori (with
// every summand's S^2xS^1 and solid tori) gives is not the entry's; where a
// summand's name gives no group, the entry must still have a free summand
// for each torus the name leaves free. A message naming the entry and both
// groups; "" when they agree or the name gives no group.
// Cost: the group of the name (a table atom builds its record's spine).
std::string NamedHomologyFault(const TManifoldDescription& presentation, const std::vector<std::int32_t>& homology,
                               int entry);

// Whether the closed surfaces found in the entry's spines contradict its
// homology: a non-orientable surface needs H_1(M; Z_2) != 0 (an even or a
// free summand), RP^2 in a closed manifold of finite H_1 (orientable)
// splits off RP^3, a summand Z_2, and a spine with one boundary sphere of a
// closed manifold of finite H_1 holds no orientable surface. The first of
// `presentations` (every presentation of the entry) heads the entry: its
// name says whether the manifold is closed; their ball counts and molecules
// how many boundary spheres the spines searched have. A message naming the
// entry; "" when they agree.
std::string SurfaceHomologyFault(const TPackedRecordListSet& surfaces,
                                 std::span<const TManifoldDescription* const> presentations,
                                 const std::vector<std::int32_t>& homology, int entry);

// The fault of a list of surface types ("" when it is one the surface search
// makes): disconnected surfaces first (keys -1 and 3, counted at least once,
// two to four components in their first slots, each a connected surface of
// the list), then connected closed surfaces (orientability 0 or 1, an Euler
// characteristic of such a surface: even and at most 2, or at most 1, and
// no slots); at least one entry.
std::string SurfaceListFault(const TPackedRecordList& list);

// Whether the surface lists of an entry hold more, or larger, surfaces than
// the spines of its presentations can: a list counts at most 2^d - 1
// surfaces, d the dimension of the spine's 2-cycles mod 2 (from the entry's
// homology when it has one, else the spine's 2-cells), and a surface of a
// spine of V vertices has an Euler characteristic of at least -2V. A
// message naming the entry; "" when they fit.
std::string SurfaceSizeFault(const TPackedRecordListSet& surfaces,
                             std::span<const TManifoldDescription* const> presentations,
                             const std::vector<std::int32_t>* homology, int entry);
