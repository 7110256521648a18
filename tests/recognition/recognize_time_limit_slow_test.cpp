// The recognition time limit of the settings on the +1 surgery of the
// (2,501) torus knot: the default moves before the first leaf take a few
// seconds, within five times a limit of 2 s, and the answer is the Seifert
// manifold that +1 surgery on T(2,n) is, with exceptional fibres of orders
// 2, n and 2n - 1 and trivial first homology (a homology sphere).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "foundation/limit_clock.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/shared_test_constants.h"
#include "support/torus_knot_text.h"

namespace {

TEST(RecognizeTimeLimitSlow, PlusOneSurgeryOnTheTorusKnotOf501CrossingsIsNamedWithinTheLimit) {
  TOptionValues options;
  options.MaxAllVariantsTime = 2000;
  const auto before = LimitClockNow();
  const TCommandResult result = RunCommandOnText(kRecognize, TorusKnotSurgeryText(501, 1), options);
  const auto spent = LimitClockNow() - before;
  ASSERT_EQ(result.outcome, TCommandOutcome::kDone) << result.shown;
  EXPECT_NE(result.shown.find("Seifert manifold (S^2,(2,1),(501,250),(1001,1),(1,-1) )"), std::string::npos)
      << result.shown;
  EXPECT_NE(result.shown.find("H_1=0"), std::string::npos) << result.shown;
  // It was named before the deadline (10 s of the limit clock); the entry
  // and the report add a moment.
  EXPECT_LT(spent, std::chrono::seconds(12));
}

// The settings of a fresh profile on a one-cusped census manifold of nine
// tetrahedra (H_1 = Z + Z_2) that no table atom is: the search of its piece
// for a record gives up at four times the limit, and the manifold is shown
// with its unrecognized part, with status 0, within five times the limit.
TEST(RecognizeTimeLimitSlow, ACuspedManifoldBeyondTheTableIsShownAsUnrecognizedWithinTheLimit) {
  const TOptionValues options;
  const auto before = LimitClockNow();
  const TCommandResult result = RunCommandOnText(kRecognize, "jLLvMQQcdfgighgiihsajrkvnco", options);
  const auto spent = LimitClockNow() - before;
  ASSERT_EQ(result.outcome, TCommandOutcome::kDone) << result.shown;
  EXPECT_NE(result.shown.find("Manifold contains unrecognized part\tH_1=Z_2+Z"), std::string::npos) << result.shown;
  EXPECT_LT(spent, 5 * std::chrono::milliseconds(options.MaxAllVariantsTime));
}

}  // namespace
