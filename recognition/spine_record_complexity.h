// The complexity word of a spine record.
//
// A piece that recognition cannot name is kept as a spine record (type 18):
// among its compared words, word 18 is the complexity of the spine the
// record keeps, its number of vertices. That spine is the piece's spine at
// the leaf where the record was made, which moves may have made smaller
// than the input; two inputs whose leaves meet in one spine give one
// record, so the word counts the vertices of the spine kept, never those of
// the input.
//
// The spine kept is written into the record's text block with its
// isomorphism signature, whose size is the number of tetrahedra of the dual
// triangulation: one per vertex of the (special) spine. Tables saved while
// the word held the input's vertex count are brought to the count of the
// spine they keep when they are loaded. A record without a signature (its
// spine not special, or no spine kept) is compared with no other record, so
// its word only places it in the order of the table and is left as it was.
#pragma once

#include "recognition/piece_code.h"

// The vertex count of the spine a spine record keeps, read from its
// isomorphism signature; -1 for another code or a record without one.
long StoredSpineVertexCount(const TPieceCode& code);

// Sets word 18 of a spine record that keeps a signature to the vertex count
// of its spine, the checksum following it; true when the word changed.
bool TakeComplexityOfStoredSpine(TPieceCode& code);
