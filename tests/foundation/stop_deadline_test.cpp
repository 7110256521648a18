#include "foundation/stop_deadline.h"

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/limit_clock.h"
#include "foundation/stop_flags.h"

namespace {

using namespace std::chrono_literals;

// Polls until one reports a stop (the deadline is read every few polls), at
// most `polls` times.
bool StopSeenWithin(int polls) {
  for (int i = 0; i < polls; ++i)
    if (IsStopRequested()) return true;
  return false;
}

// A passed deadline reads as a stop in the polls of its thread, told apart
// from the user's stop; a deadline moved later, and the end of the scope,
// take it back; an inner scope holds while it lives.
TEST(StopDeadline, APassedDeadlineIsAStopOfItsOwn) {
  ASSERT_FALSE(IsStopRequested());
  EXPECT_FALSE(StopDeadlinePassed());
  {
    TStopDeadlineScope deadline(LimitClockNow() + 1h);
    EXPECT_FALSE(StopSeenWithin(1000));
    EXPECT_FALSE(StopDeadlinePassed());
    {
      TStopDeadlineScope inner(LimitClockNow() - 1ms);
      EXPECT_TRUE(StopDeadlinePassed());
      EXPECT_TRUE(StopSeenWithin(1000));
      EXPECT_FALSE(IsStopFlagSet());
    }
    EXPECT_FALSE(StopSeenWithin(1000));
    deadline.MoveTo(LimitClockNow() - 1ms);
    EXPECT_TRUE(StopSeenWithin(1000));
    deadline.MoveTo(LimitClockNow() + 1h);
    EXPECT_FALSE(StopSeenWithin(1000));
  }
  EXPECT_FALSE(StopSeenWithin(1000));
}

}  // namespace
