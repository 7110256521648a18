// Names that recognition gives to closed census manifolds whose first
// homology cannot tell a right name from a wrong one. Over RP^2 the fibre h
// has order 2 in H_1 (the crosscap reverses it), so the obstruction b of a
// Seifert manifold is seen only mod 2 there: (RP^2,(3,2),(3,2)) and
// (RP^2,(3,1),(3,1),(1,6)) have the same H_1 = Z_6+Z_6 but different Euler
// numbers (4/3 and 20/3), hence are different manifolds. Each expected name
// below was checked against the census invariants: the Euler number
// e = sum b_i/a_i and the fibre types b_i mod a_i agree up to orientation.
// Most of these pass through a Mobius atom (a ring cut with a twisted band).
//
// The graph manifolds glued from two Seifert pieces over the disc along a
// matrix that matches neither fibration of the piece (2,1)(2,1) have a JSJ
// torus, so no Seifert name is right for them. Their compound descriptions
// were checked against the census by the invariants of a graph manifold of
// two pieces: p, the intersection number of the two fibres on the torus, and
// for each piece the Euler number of the closed manifold got by filling it
// along the other piece's fibre; both descriptions give p = 2 and the same
// pair up to orientation, e.g. (-1/2, 3/7) for the first case (the gluing
// (1 2; 1 1) takes the first piece's fibre to (2, 1) on the second).
#include <gtest/gtest.h>

#include <string>

#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/shared_test_constants.h"

namespace {


std::string Recognize(const char* signature) {
  const TCommandResult result = RunCommandOnText(kRecognize, std::string(signature) + "\n", TOptionValues{});
  return result.shown;
}

struct TCensusCase {
  const char* census;     // the census name, for the failure message
  const char* signature;  // its triangulation
  const char* name;       // the right name (for a compound: its second atom)
  const char* homology;
};

TEST(CensusSeifertNames, NamesOverTheProjectivePlaneCarryTheCensusEulerNumber) {
  const TCensusCase cases[] = {
      {"SFS [RP2/n2: (2,1) (7,3)]", "jLALLMQbcbefghiiixhjsqobieu", "Seifert manifold (RP^2,(2,1),(7,3) )", "H_1=Z_56"},
      {"SFS [RP2/n2: (2,1) (11,-7)]", "kLAwvAQkbcbdhgjijijxhjqqxbwbrb", "Seifert manifold (RP^2,(2,1),(11,4),(1,-1) )",
       "H_1=Z_88"},
      {"SFS [RP2/n2: (3,1) (7,-5)]", "kLAvLAQkbcbgfiijjhjhhwhqvvxhjh", "Seifert manifold (RP^2,(3,1),(7,2),(1,-1) )",
       "H_1=Z_2+Z_42"},
      {"SFS [RP2/n2: (3,2) (7,3)]", "kLALLPMkbcbefggijjjxhjsqjwptfc", "Seifert manifold (RP^2,(3,2),(7,3) )",
       "H_1=Z_84"},
      {"SFS [RP2/n2: (5,3) (5,3)]", "kLLzAQzkcdcefghhijjqsjqobieohr", "Seifert manifold (RP^2,(5,3),(5,3) )",
       "H_1=Z_10+Z_10"},
      {"SFS [RP2/n2: (3,2) (3,2)]", "iLAvMQcbccegfghhlpksmjrfr", "Seifert manifold (RP^2,(3,2),(3,2) )",
       "H_1=Z_6+Z_6"},
      {"SFS [RP2/n2: (3,2) (5,3)]", "jLAvMPQbccegighhilpksmhrfrr", "Seifert manifold (RP^2,(3,2),(5,3) )", "H_1=Z_60"},
      {"SFS [RP2/n2: (2,1) (6,-5)]", "kLAwvMQkbcbdhgjijijhhjhhxfsfjf",
       "Seifert manifold (RP^2,(2,1),(6,1),(1,-1) )", "H_1=Z_4+Z_12"},
  };
  for (const TCensusCase& c : cases) {
    SCOPED_TRACE(c.census);
    const std::string shown = Recognize(c.signature);
    EXPECT_NE(shown.find(c.homology), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.name), std::string::npos) << shown;
  }
}

TEST(CensusSeifertNames, GraphManifoldsWithATwistedGluingAreNamedAsCompounds) {
  const TCensusCase cases[] = {
      {"SFS [D: (2,1) (2,1)] U/m SFS [D: (2,1) (7,3)], m = [ -1,2 | -1,1 ]", "kLALAvQkcbbeffhijjjqhknmxmnkrb",
       "Seifert atom 2 (D^2,(2,1),(7,3),(1,-1) )", "H_1=Z_2+Z_26"},
      {"SFS [D: (2,1) (2,1)] U/m SFS [D: (3,1) (5,2)], m = [ -1,2 | -1,1 ]", "kLLAwMAkcdcdfhghijjqcckwhwwrqj",
       "Seifert atom 2 (D^2,(3,1),(5,2),(1,-1) )", "H_1=Z_44"},
      {"SFS [D: (2,1) (2,1)] U/m SFS [D: (3,2) (4,1)], m = [ -1,2 | -1,1 ]", "kLLAwMAkcdcdfhghijjqcckwhswrqn",
       "Seifert atom 2 (D^2,(3,2),(4,1),(1,-1) )", "H_1=Z_2+Z_22"},
      {"SFS [D: (2,1) (2,1)] U/m SFS [D: (3,2) (5,3)], m = [ -1,2 | -1,1 ]", "kLLAwMAkcdcdfhghijjqcckwhswrhr",
       "Seifert atom 2 (D^2,(3,2),(5,3),(1,-1) )", "H_1=Z_76"},
  };
  for (const TCensusCase& c : cases) {
    SCOPED_TRACE(c.census);
    const std::string shown = Recognize(c.signature);
    EXPECT_NE(shown.find(c.homology), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Seifert manifold"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Compound Nongeometric"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Seifert atom 1 (D^2,(2,1),(2,1),(1,-1) )"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.name), std::string::npos) << shown;
    EXPECT_NE(shown.find("{ Seifert atom 1 , Seifert atom 2  }\t(1 2) (1 1)"), std::string::npos) << shown;
  }
}

}  // namespace
