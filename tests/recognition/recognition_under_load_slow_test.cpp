// A recognition that ends at the time limit of a fresh profile lists the
// same presentations beside busy work on every core as alone: the exterior
// of the knot of eight crossings below is no table atom, so the search runs
// to its limit, and a leaf takes seconds (the search for its cusped piece).
#include <gtest/gtest.h>

#include <string>

#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/busy_machine.h"
#include "support/shared_test_constants.h"

namespace {

TEST(RecognitionUnderLoadSlow, AKnotThatRunsToTheLimitListsTheSamePresentations) {
  const char* const knot = "link dowkercode 4 8 12 2 16 14 6 10 end\n";
  const TCommandResult alone = RunCommandOnText(kRecognize, knot, TOptionValues{});
  ASSERT_NE(alone.shown.find("Manifold contains unrecognized part"), std::string::npos) << alone.shown;
  TCommandResult loaded;
  {
    TBusyMachine busy;
    loaded = RunCommandOnText(kRecognize, knot, TOptionValues{});
  }
  EXPECT_EQ(loaded.shown, alone.shown);
}

}  // namespace
