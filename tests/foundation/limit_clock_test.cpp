// The clock of the search limits counts the work of its thread: the bytes it
// allocates and its polls of the stop flag. Time the thread spends without
// working (asleep here, or waiting for a core on a busy machine) does not
// count, nor does the work of other threads; the same work counts the same
// however long it takes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/private_heap.h"
#include "foundation/stop_flags.h"

namespace {

using namespace std::chrono_literals;
using TWork = std::chrono::duration<std::uint64_t, std::ratio<1, kLimitWorkPerSecond>>;

TWork WorkSince(std::chrono::steady_clock::time_point before) {
  return std::chrono::duration_cast<TWork>(LimitClockNow() - before);
}

TEST(LimitClock, TimeWithoutWorkDoesNotCount) {
  const auto before = LimitClockNow();
  std::this_thread::sleep_for(100ms);
  volatile unsigned long long sink = 0;
  for (int i = 0; i < 1000000; ++i) sink = sink + 1;
  EXPECT_EQ(WorkSince(before).count(), 0U);
}

TEST(LimitClock, AllocationsAndPollsCountAsWork) {
  auto before = LimitClockNow();
  {
    // Held through a volatile pointer, so that the compiler keeps the pair.
    char* volatile block = new char[1000];
    delete[] block;
  }
  EXPECT_EQ(WorkSince(before).count(), 1000U);
  // The first block of a private heap makes the heap too.
  PrivateHeapFree(PrivateHeapAlloc(8, 0));
  before = LimitClockNow();
  void* block = PrivateHeapAlloc(640, 0);
  PrivateHeapFree(block);
  EXPECT_EQ(WorkSince(before).count(), 640U);
  before = LimitClockNow();
  for (int i = 0; i < 10; ++i) IsStopRequested();
  EXPECT_EQ(WorkSince(before).count(), 10 * kLimitWorkPerPoll);
  // Work left out of the count.
  before = LimitClockNow();
  {
    TLimitWorkPause notCounted;
    std::vector<char> progressText(5000);
    IsStopRequested();
  }
  EXPECT_EQ(WorkSince(before).count(), 0U);
}

TEST(LimitClock, EachThreadCountsItsOwnWork) {
  std::atomic<bool> go{false};
  std::thread other([&go] {
    while (!go.load()) std::this_thread::yield();
    std::vector<char> work(1 << 20);
    for (int i = 0; i < 1000; ++i) IsStopRequested();
  });
  // Taken once the thread is made (which allocates its state here).
  const auto before = LimitClockNow();
  go.store(true);
  other.join();
  EXPECT_EQ(WorkSince(before).count(), 0U);
}

}  // namespace
