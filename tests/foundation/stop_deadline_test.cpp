#include "foundation/stop_deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// The deadline is on the limit clock, the thread's count of work, which the
// polls themselves advance: time asleep does not bring it nearer, and work up
// to it does, seen no earlier than it passes.
TEST(StopDeadline, OnlyTheThreadsOwnWorkBringsTheDeadline) {
  TStopDeadlineScope deadline(LimitClockNow() + 20ms);
  EXPECT_FALSE(StopSeenWithin(1000));
  std::this_thread::sleep_for(60ms);
  EXPECT_FALSE(StopSeenWithin(1000));
  EXPECT_FALSE(StopDeadlinePassed());
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() < giveUp) seen = IsStopRequested();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(StopDeadlinePassed());
  EXPECT_FALSE(IsStopFlagSet());
}

}  // namespace
