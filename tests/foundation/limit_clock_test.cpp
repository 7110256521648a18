// The clock of the search limits counts the searching thread's own work:
// time the thread spends without running (asleep here, or waiting for a
// core on a busy machine) does not bring a search nearer its limit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/limit_clock.h"

namespace {

using namespace std::chrono_literals;

TEST(LimitClock, TimeWithoutRunningDoesNotCount) {
  const auto before = LimitClockNow();
  std::this_thread::sleep_for(150ms);
  EXPECT_LT(LimitClockNow() - before, 30ms);
}

TEST(LimitClock, WorkCounts) {
  const auto before = LimitClockNow();
  const auto wallStart = std::chrono::steady_clock::now();
  volatile unsigned long long sink = 0;
  // Spins until the clock has moved on by 10 ms, for at most 10 s of wall
  // time (a loaded machine gives the thread less of each second).
  while (LimitClockNow() - before < 10ms && std::chrono::steady_clock::now() - wallStart < 10s) sink = sink + 1;
  EXPECT_GE(LimitClockNow() - before, 10ms);
}

}  // namespace
