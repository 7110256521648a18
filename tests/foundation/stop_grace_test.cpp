#include "foundation/stop_grace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/stop_flags.h"

namespace {

using namespace std::chrono_literals;

// A stop already taken is not seen during the grace, is seen again once it
// has run out (so the finishing work stops too), and is seen at once after
// the scope; an inner scope's shorter grace holds while it lives.
TEST(StopGrace, HidesATakenStopForTheGracePeriodOnly) {
  std::atomic<int> stop{1};
  TStopFlagScope scope(&stop);
  ASSERT_TRUE(IsStopRequested());
  {
    TStopGraceScope grace(10s);
    EXPECT_FALSE(IsStopRequested());
    {
      TStopGraceScope inner(0ms);
      EXPECT_TRUE(IsStopRequested());
    }
    EXPECT_FALSE(IsStopRequested());
  }
  EXPECT_TRUE(IsStopRequested());
  {
    TStopGraceScope grace(20ms);
    EXPECT_FALSE(IsStopRequested());
    std::this_thread::sleep_for(40ms);
    EXPECT_TRUE(IsStopRequested());
  }
  // The grace is this thread's: another thread sees the stop.
  TStopGraceScope grace(10s);
  bool seen = false;
  std::thread other([&] {
    TStopFlagScope otherScope(&stop);
    seen = IsStopRequested();
  });
  other.join();
  EXPECT_TRUE(seen);
}

}  // namespace
