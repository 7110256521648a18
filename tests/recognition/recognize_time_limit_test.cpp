// The recognition time limit of the settings bounds a single command also
// where the work before its first leaf is long: the default moves of the +1
// surgery on a (2,n) torus knot take minutes for n in the thousands. The
// tests watch the command from a second thread, which stops it when it runs
// far past any bound (so a failure does not hang the suite).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "foundation/limit_clock.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/shared_test_constants.h"
#include "support/stop_watchdog.h"
#include "support/torus_knot_text.h"

namespace {

// Runs the recognition of the text with the given limit; the watchdog
// raises the command's stop flag after `patience` of wall time.
struct TWatchedRecognition {
  TCommandResult result;
  bool stoppedByWatchdog = false;
};

TWatchedRecognition RecogniseWatched(const std::string& text, std::chrono::milliseconds limit,
                                     std::chrono::seconds patience) {
  TWatchedRecognition watched;
  std::atomic<int> stop{0};
  TStopWatchdog watchdog(stop, patience);
  TOptionValues options;
  options.MaxAllVariantsTime = limit.count();
  watched.result = RunCommandOnText(kRecognize, text, options, &stop);
  watched.stoppedByWatchdog = watchdog.Finish();
  return watched;
}

// The +1 surgery on the (2,2001) torus knot with a limit of 0.2 s: the
// first leaf lies minutes of default moves away, and the search ends at
// five times the limit, counted from the command's start, saying that it
// found nothing in that time.
TEST(RecognizeTimeLimit, EndsTheWorkBeforeTheFirstLeafAtFiveTimesTheLimit) {
  const TWatchedRecognition watched =
      RecogniseWatched(TorusKnotSurgeryText(2001, 1), std::chrono::milliseconds(200), std::chrono::seconds(120));
  ASSERT_FALSE(watched.stoppedByWatchdog);
  EXPECT_EQ(watched.result.outcome, TCommandOutcome::kRefused);
  EXPECT_NE(watched.result.shown.find("Nothing found within the time limit (MaxAllVariantsTime=0.2 s"),
            std::string::npos)
      << watched.result.shown;
}

// A one-cusped census manifold of nine tetrahedra, larger than the table's
// atoms, whose piece's search for a record runs for several limits before
// the first look-up. The search gives up a limit before the deadline, and
// the manifold is shown with its unrecognized part and its homology, within
// five times the limit (here set low, so the test runs in seconds).
TEST(RecognizeTimeLimit, ACuspedManifoldWhosePieceSearchOutlastsTheLimitIsShownAsUnrecognized) {
  const auto before = LimitClockNow();
  const TWatchedRecognition watched =
      RecogniseWatched("jLLvMQQcdfgighgiihsajrkvnco", std::chrono::milliseconds(1000), std::chrono::seconds(120));
  const auto spent = LimitClockNow() - before;
  ASSERT_FALSE(watched.stoppedByWatchdog);
  EXPECT_EQ(watched.result.outcome, TCommandOutcome::kDone) << watched.result.shown;
  EXPECT_NE(watched.result.shown.find("Manifold contains unrecognized part\tH_1=Z_2+Z"), std::string::npos)
      << watched.result.shown;
  EXPECT_LT(spent, std::chrono::seconds(5));
}

}  // namespace
