// The compound type of a graph manifold read from a Seifert-atom code: its
// edges with virtual ends named as such, and its atoms by base and fibres.
#include "recognition/compound_type_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/output.h"
#include "recognition/piece_code.h"

namespace {

// A tuple of a Seifert atom (words 12 to 26 of its piece code): base with
// the given boundary circles, orientability and Euler characteristic, and
// the number of fibre pairs.
std::vector<int> SeifertTuple(int circles, bool orientable, int euler, int pairs) {
  std::vector<int> t(15, 0);
  t[0] = kSeifertCode;
  t[10] = 1;
  t[11] = circles;
  t[12] = orientable ? 0 : 1;
  t[13] = -euler;
  t[14] = pairs;
  return t;
}

std::vector<int> VirtualTuple() {
  std::vector<int> t(15, 0);
  t[0] = kSeifertCode;
  t[11] = 1;
  t[12] = -1;
  t[13] = -2147483647;
  return t;
}

// A compound code of the tuples (virtual ones first) and edges.
TPieceCode CompoundCode(const std::vector<std::vector<int>>& tuples, int virtuals,
                        const std::vector<std::pair<int, int>>& edges) {
  const int n = static_cast<int>(tuples.size());
  TPieceCode code;
  code.Resize(18 + 15 * n + 2 * static_cast<int>(edges.size()));
  code.SetWord(kCodeType, kCompoundCode);
  code.SetWord(kCodeWord13, virtuals);
  code.SetWord(16, n);
  code.SetWord(17, static_cast<int>(edges.size()));
  for (int v = 0; v < n; ++v)
    for (int t = 0; t < 15; ++t) code.SetWord(18 + t * n + v, tuples[static_cast<std::size_t>(v)][static_cast<std::size_t>(t)]);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    code.SetWord(18 + 15 * n + 2 * static_cast<int>(e), edges[e].first);
    code.SetWord(18 + 15 * n + 2 * static_cast<int>(e) + 1, edges[e].second);
  }
  code.Finish();
  return code;
}

TEST(CompoundType, EdgesNameVirtualEndsAndAtomsTheirFibres) {
  // Two open tori, a Seifert atom over the annulus without exceptional
  // fibre, one over the disc with one, one over the Mobius band with two,
  // joined in a chain; a torus between the two open ends as well.
  const TPieceCode code = CompoundCode({VirtualTuple(), VirtualTuple(), SeifertTuple(2, true, 0, 1),
                                        SeifertTuple(1, true, 1, 2), SeifertTuple(1, false, 0, 3)},
                                       2, {{1, 2}, {1, 3}, {3, 4}, {4, 5}});
  TOutput output;
  PrintCompoundType(output, code);
  EXPECT_EQ(std::string(output.Text()),
            "\t\t\tEdge 1 { Virtual vertex 1,Virtual vertex 2 }\r\n"
            "\t\t\tEdge 2 { Virtual vertex 1,Atom 1 }\r\n"
            "\t\t\tEdge 3 { Atom 1,Atom 2 }\r\n"
            "\t\t\tEdge 4 { Atom 2,Atom 3 }\r\n"
            "\t\t\tAtom 1 (A^2,no exceptional fibers)\r\n"
            "\t\t\tAtom 2 (D^2,1 exceptional fiber)\r\n"
            "\t\t\tAtom 3 (M^2,2 exceptional fibers)\r\n");
}

TEST(CompoundType, ATableAtomTheTableDoesNotKnowIsLeftBlank) {
  std::vector<int> unknown(15, 0);
  unknown[0] = kSeifertCode;
  unknown[4] = 1;
  unknown[8] = 0;  // no key
  const TPieceCode code = CompoundCode({SeifertTuple(1, true, 1, 2), unknown}, 0, {{1, 2}});
  TOutput output;
  PrintCompoundAtom(output, 2, code, 1);
  EXPECT_STREQ(output.Text(), "");
}

}  // namespace
