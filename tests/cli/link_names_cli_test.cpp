// The internal table's link names at run time: the exterior of the table's
// Whitehead link diagram is named by its link, and the figure-eight knot's
// exterior, +1 surgery on one component of that diagram, gets that
// presentation beside its knot's name; a framed component is named by the
// framing typed.
#include <string>

#include "cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;

class LinkNamesCliTest : public CliTest {};

TEST_F(LinkNamesCliTest, LinkExteriorsAndTheirFillingsAreNamedByTheLink) {
  const std::string whitehead = "link crossings 5 signs -1 -1 1 1 -1 code 1 -2 5 -4 3 -5 code -1 2 -3 4";
  struct TCase {
    std::string text;
    std::string name;
  };
  for (const TCase& c : {TCase{whitehead + " end\n", "L5^2_1 ('eLMkbcddddedae')"},
                         TCase{"link code 1 -2 3 -4 2 -1 4 -3 end\n", "C(K4_1) ('cPcbbbiht')"},
                         TCase{"link code 1 -2 3 -4 2 -1 4 -3 end\n", "L5^2_1 1: Free 2: Dehn filling (1,1)"},
                         TCase{whitehead + " framing 5/2 end\n", "L5^2_1 1: Free 2: Dehn filling (5,2)"},
                         TCase{"link crossings 6 signs 1 -1 1 -1 1 -1 code 1 -2 4 -5 code 3 -4 6 -1 code 5 -6 2 -3 end\n",
                               "L6^3_2 ('iLLLQPcceefgghhhddaaadada')"}}) {
    TRunResult r = Run("recognize", c.text);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.name), std::string::npos) << c.text << r.out;
  }
}

}  // namespace
