// What a spine record (a piece code of type 18) read from a table file must
// agree with: the data it was made from, made again.
//
// A spine record stands for a manifold that recognition could not name. It
// is compared word for word, so each of its words decides whether a spine
// met later finds its entry: a forged count of boundary spheres, a forged
// homology or signature makes the table keep a second entry for the same
// spine, and the report print a group or a signature that no spine has. The
// record keeps what they came from: its molecule (the counts of its atoms
// and edges) and, in its text block, the spine of its piece as a cell
// presentation. The counts are read off the molecule; the homology and the
// signature are made again from the spine of the text, rather than believed
// from another word that repeats them. The boundary spheres are those the
// molecule counted when the spine was thickened (the added balls rest on the
// same count, and moves may since have filled a ball of the piece): at most
// the molecule's boundary surfaces that are not tori, and, where the
// molecule keeps no counts, those of the spine of the text.
//
// Cost: for a record with a text block, one reading of the text, one
// homology and one isomorphism signature of the piece's spine (a few cells
// for the records a census keeps), and a thickening where the molecule keeps
// no boundary counts; for the others, a count of the molecule's objects.
#pragma once

#include <string>

class TManifoldDescription;

class TPieceCode;

// Whether a type-18 code has the layout of a spine record: 22 compared words
// at least, negated counts of Seifert atoms, atoms (at least one) and edges
// in words 16, 19 and 20, and 0 or -1 in word 21. A table of the older type
// numbering, which gave 18 to another kind, may carry codes of type 18 in
// other layouts until it is renumbered.
bool HasSpineRecordLayout(const TPieceCode& code);

// "" when the record of `d` (a code of type 18 in the layout of a spine
// record) agrees with its molecule and its spine; otherwise what disagrees,
// naming the word. Other codes: "".
std::string SpineRecordFault(const TManifoldDescription& d);
