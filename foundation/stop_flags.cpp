#include "foundation/stop_flags.h"

#include "foundation/stop_grace.h"

namespace {
// Constant-initialised, so a signal handler never meets a guarded first use.
constinit TStopFlags gStopFlags;
// The flag of the innermost TStopFlagScope of this thread. Thread-local, so
// two commands on two threads never see each other's flag.
thread_local constinit const std::atomic<int>* tCallerStop = nullptr;
// The grace of the innermost TStopGraceScope of this thread.
thread_local constinit bool tGraceActive = false;
thread_local std::chrono::steady_clock::time_point tGraceEnd{};

bool InGrace() { return tGraceActive && std::chrono::steady_clock::now() < tGraceEnd; }
}  // namespace

TStopFlags& StopFlags() { return gStopFlags; }

bool IsStopRequested() {
  const bool requested = StopFlags().stop.load(std::memory_order_acquire) != 0 ||
                         (tCallerStop != nullptr && tCallerStop->load(std::memory_order_acquire) != 0);
  // The clock is read only when a stop is seen inside a grace scope.
  return requested && !InGrace();
}

TStopFlagScope::TStopFlagScope(const std::atomic<int>* flag) : previous_(tCallerStop) {
  if (flag != nullptr) tCallerStop = flag;
}

TStopFlagScope::~TStopFlagScope() { tCallerStop = previous_; }

TStopGraceScope::TStopGraceScope(std::chrono::milliseconds grace)
    : previous_(tGraceEnd), previousActive_(tGraceActive) {
  tGraceEnd = std::chrono::steady_clock::now() + grace;
  tGraceActive = true;
}

TStopGraceScope::~TStopGraceScope() {
  tGraceEnd = previous_;
  tGraceActive = previousActive_;
}

void RequestStop() { StopFlags().stop.store(1, std::memory_order_release); }

bool IsAbortRequested() { return StopFlags().abort.load(std::memory_order_acquire) != 0; }

std::atomic<int>& SeriesStopFlag() { return StopFlags().seriesStop; }
