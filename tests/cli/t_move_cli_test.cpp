// The T-move commands on the command line: the comparison's radius is the
// search level of the profile, and the simplification runs until Ctrl+C,
// then prints the chain it had found and says that it was stopped.
#include <string>

#include "cli_child.h"
#include "cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;
using namespace cli_child;

class TMoveCliTest : public CliTest {};

TEST_F(TMoveCliTest, TheComparisonGrowsItsCloudsToTheSearchLevel) {
  const std::string input = "cMcabbjqw <-> cMcabbjxr\n";
  const TRunResult fresh = Run("compare-polyhedra-via-t-move", input);
  EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
  EXPECT_NE(fresh.out.find("Builded 7 polyhedra equivalent to first given polyhedron and 7 equivalent to second"),
            std::string::npos)
      << fresh.out;
  const TRunResult deeper = Run("--set AllVariantsStepToMakeAll=3 compare-polyhedra-via-t-move", input);
  EXPECT_EQ(deeper.exitCode, 0) << deeper.err;
  EXPECT_NE(deeper.out.find("Builded 29 polyhedra equivalent to first given polyhedron and 29 equivalent to second"), std::string::npos)
      << deeper.out;
}

// The 4-vertex spine of the figure-eight knot's exterior: a fresh profile's
// limits (two layers, six spines) would have ended the search long before.
TEST_F(TMoveCliTest, TheSimplificationRunsUntilCtrlC) {
  TChild child(directory_, std::string("cPcbbbiht\n"), "simplify-polyhedron-via-t-move");
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForHandler()) << child.Err();
  ASSERT_TRUE(child.RunFor(2s)) << "ended by itself: " << child.Out();
  child.Interrupt();
  child.WaitForEnd();
  ASSERT_TRUE(WIFEXITED(child.Status()));
  EXPECT_EQ(WEXITSTATUS(child.Status()), 130) << child.Err();
  const std::string err = child.Err();
  EXPECT_TRUE(err.size() >= 8 && err.compare(err.size() - 8, 8, "stopped\n") == 0) << err;
  const std::string out = child.Out();
  EXPECT_NE(out.find("\tBuilded polyhedra: "), std::string::npos) << out;
  EXPECT_NE(out.find("\tStart complexity: 2,"), std::string::npos) << out;
  EXPECT_NE(out.find("Search stopped: the simplest spine found until then is shown\n"), std::string::npos) << out;
}

}  // namespace
