// Which reader takes a document: a text whose first word names a cell is
// read as cells, however much that word looks like another notation's code;
// the words after a code are not read, whatever they hold.
#include <gtest/gtest.h>

#include <string>

#include "shell/document_readers.h"

namespace {

struct TKindCase {
  const char* text;
  const char* notation;
};

// "bottom" and "bkaajn" both have the length of a one-tetrahedron signature.
const TKindCase kCases[] = {
    {"bkaajn", "isosig"},
    {"  bkaajn\r\n", "isosig"},
    {"bkaajn % a comment { = }\n", "isosig"},
    {"bottom = { #8, a, a, #8 }\r\ntop = { #8, b }\r\n", "cells"},
    {"% a printed report\r\nbottom = { a b }\r\n", "cells"},
    {"bottom={ a b }", "cells"},
    {"bkaajn = { 1 2 }\n", "cells"},
    {"bkaajn\n{ 1 -2 }\n", "cells"},
    {"Cell #28 = { -#24 }", "cells"},
    {"bkaajn{ 1 2 }", "cells"},
    // A census line: the name after the signature may hold "=" and braces.
    {"bkaajn\tSFS [S2: (2,1) (2,1) (2,-1)], m = [ 0,1 | 1,0 ]\n", "isosig"},
    {"bkaajn L(5,2)\nbottom = { a b }\n", "isosig"},
    {"bkaajn name {with braces}\n", "isosig"},
};

TEST(DocumentKind, CellEntriesAreNeverTakenForASignature) {
  for (const TKindCase& c : kCases)
    EXPECT_STREQ(ReaderForText(c.text).notation, c.notation) << c.text;
}

}  // namespace
