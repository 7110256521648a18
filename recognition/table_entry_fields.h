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
#pragma once

#include <string>

class TManifoldDescription;

// The first field of the node (and of its summands) that disagrees with
// what its codes determine, as a message that names the entry (counted from
// 1) and the field; "" when every field agrees. `presentation` says that the
// node heads a presentation, whose geometry word the reports read.
// Cost: a copy of the node's summand chain and one classification of its
// geometry.
std::string StoredFieldFault(const TManifoldDescription& node, int entry, bool presentation);
