#pragma once

#include <time.h>

#include <chrono>

// The clock on which the limits of searches are measured (the recognition
// time limit of the settings, its quarter, a series item's limit and its
// fivefold extension): the processor time of the calling thread, which is
// the thread that searches. The wall clock would make the answers depend on
// the load of the machine: on a busy node a search gets fewer moves done in
// the same seconds, so a census run there names fewer manifolds, or other
// presentations, than the same run on an idle node. Processor time counts
// only the search's own work; what is left of the load (caches shared with
// other processes, frequency scaling) changes it by a few per cent, which
// matters only to a search that ends at its limit. A count of work would not
// vary at all, but no count weighs the steps of the search (moves,
// descriptions, table look-ups, volumes) as the user's seconds do. A stop
// request does not wait for this clock: it is a flag, polled as before.
//
// Those limits are chosen for an optimised build. A build instrumented by the
// sanitizers does the same work several times slower; there this clock runs
// slower by SORVELIN_LIMIT_CLOCK_SLOWDOWN, so that its tests see the searches
// an optimised build makes within the same limits, not shorter ones.
#ifndef SORVELIN_LIMIT_CLOCK_SLOWDOWN
#define SORVELIN_LIMIT_CLOCK_SLOWDOWN 1
#endif

// The processor time of the calling thread, as a time point of the steady
// clock's type (its epoch is the thread's start; only differences on one
// thread mean anything).
inline std::chrono::steady_clock::time_point ThreadProcessorTimeNow() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return std::chrono::steady_clock::now();
  const auto since = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(since));
}

inline std::chrono::steady_clock::time_point LimitClockNow() {
  constexpr int kSlowdown = SORVELIN_LIMIT_CLOCK_SLOWDOWN;
  const auto now = ThreadProcessorTimeNow();
  if constexpr (kSlowdown == 1) {
    return now;
  } else {
    return std::chrono::steady_clock::time_point(now.time_since_epoch() / kSlowdown);
  }
}
