// The stop flags and the object-naming switch are process-wide: a test that
// stops a computation sets the flags, and reading a document sets the naming
// switch to what its notation wants (a signature leaves objects unnamed). Each
// test program runs all its tests in one process (CI runs them so too), so
// both are set back after every test to what a fresh process has: a stop asked
// for in one test never stops the next, and no test's names depend on what the
// test before it read.
#include <gtest/gtest.h>

#include "foundation/stop_flags.h"
#include "model/object_header.h"

namespace {

class TStopFlagReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    StopFlags().stop.store(0);
    StopFlags().seriesStop.store(0);
    StopFlags().abort.store(0);
    SuppressObjectNames.store(0);
  }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TStopFlagReset);
  return true;
}();

}  // namespace
