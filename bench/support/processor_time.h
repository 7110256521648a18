// The processor time of the calling thread, for benchmarks that report how
// long the work took (the limits of the searches count work instead:
// foundation/limit_clock.h).
#pragma once

#include <time.h>

#include <chrono>

// As a time point of the steady clock's type (its epoch is the thread's
// start; only differences on one thread mean anything).
inline std::chrono::steady_clock::time_point ThreadProcessorTimeNow() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return std::chrono::steady_clock::now();
  const auto since = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(since));
}
