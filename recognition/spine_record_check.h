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
// presentation. The counts are read off the molecule; the homology, the
// signature and the boundary spheres are made again from the spine of the
// text, rather than believed from another word that repeats them.
//
// Cost: for a record with a text block, one reading of the text, one
// thickening, one homology and one isomorphism signature of the piece's
// spine (a few cells for the records a census keeps); for the others, a
// count of the molecule's objects.
#pragma once

#include <string>

class TManifoldDescription;

// "" when the record of `d` (a type-18 code) agrees with its molecule and
// its spine; otherwise what disagrees, naming the word. Other types: "".
std::string SpineRecordFault(const TManifoldDescription& d);
