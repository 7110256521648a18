#pragma once

#include <chrono>

// The clock on which the wall-clock limits of searches are measured (the
// recognition time limit of the settings, a series item's limit). Those
// limits are chosen for an optimised build. A build instrumented by the
// sanitizers does the same work several times slower; there this clock runs
// slower by SORVELIN_LIMIT_CLOCK_SLOWDOWN, so that its tests see the searches
// an optimised build makes within the same limits, not shorter ones.
#ifndef SORVELIN_LIMIT_CLOCK_SLOWDOWN
#define SORVELIN_LIMIT_CLOCK_SLOWDOWN 1
#endif

inline std::chrono::steady_clock::time_point LimitClockNow() {
  constexpr int kSlowdown = SORVELIN_LIMIT_CLOCK_SLOWDOWN;
  const auto now = std::chrono::steady_clock::now();
  if constexpr (kSlowdown == 1) {
    return now;
  } else {
    return std::chrono::steady_clock::time_point(now.time_since_epoch() / kSlowdown);
  }
}
