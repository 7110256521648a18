// The clock of the search limits counts the work of the moves themselves,
// not only what they allocate. The reductions of the default moves on the
// layered triangulation of L(p,1) unite cells along edges: each union moves
// a word of thousands of passages into another cell and hands over the
// entries of long incidence lists, and allocates almost nothing. While that
// work went uncounted, an item of 19,997 tetrahedra with a limit of one
// second ran for a minute. Here the item is held against a search whose
// steps allocate as they go (the knot 8_8, whose exterior is no table atom,
// so its search runs to its limit): the processor time per second of the
// limit clock must be of the same order for both. A busy machine slows both
// alike, and the bound is generous: it tells a count that follows the work
// from one that misses most of it. The item ends the same way beside busy
// work on every core.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "foundation/limit_clock.h"
#include "foundation/output.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/busy_machine.h"
#include "support/layered_lens_space.h"
#include "support/shared_test_constants.h"

#include <time.h>

namespace {

double ThreadProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double LimitClockSeconds() { return std::chrono::duration<double>(LimitClockNow().time_since_epoch()).count(); }

// Processor seconds per second of the limit clock over a piece of work.
struct TRatio {
  double processor = 0;
  double work = 0;
  double Ratio() const { return work > 0 ? processor / work : 1e9; }
};

template <typename Work>
TRatio Measure(Work work) {
  const double processor = ThreadProcessorSeconds();
  const double clock = LimitClockSeconds();
  work();
  return {ThreadProcessorSeconds() - processor, LimitClockSeconds() - clock};
}

// The report of a series without its lines of times.
std::string WithoutTimes(const std::string& report) {
  std::istringstream lines(report);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.find("Time") == std::string::npos && line.find("time") == std::string::npos) kept += line + "\n";
  return kept;
}

std::string RunItem(const std::string& text, const TOptionValues& options) {
  TOutput output;
  TSeriesRunner runner(options, output);
  runner.Run(text);
  return output.Text();
}

TEST(SeriesLargeItemLimit, ALayeredLensSpaceEndsNearItsLimit) {
  const std::string item = LayeredLensSpaceSignature(4000) + "\n";
  TOptionValues options;
  options.MaxAllVariantsTime = 100;  // ms: the item ends at five times that
  std::string report;
  const TRatio large = Measure([&] { report = RunItem(item, options); });
  EXPECT_NE(report.find("nothing found within the time limit"), std::string::npos) << report;
  // The item's clock starts after reading it (3,997 tetrahedra); the
  // reading's work counts on the thread's clock all the same.
  EXPECT_LT(large.work, 5 * 0.1 + 1.0);

  TOptionValues reference;
  reference.MaxAllVariantsTime = 100;
  const TRatio allocating =
      Measure([&] { RunCommandOnText(kRecognize, "link dowkercode 4 8 12 2 16 14 6 10 end\n", reference); });
  EXPECT_LT(large.Ratio(), 4 * allocating.Ratio())
      << "item: " << large.processor << " s for " << large.work << " s of work; the knot: " << allocating.processor
      << " s for " << allocating.work << " s of work";

  std::string loaded;
  {
    TBusyMachine busy;
    loaded = RunItem(item, options);
  }
  EXPECT_EQ(WithoutTimes(loaded), WithoutTimes(report));
}

}  // namespace
