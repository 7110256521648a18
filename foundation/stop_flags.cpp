#include "foundation/stop_flags.h"

#include "foundation/limit_clock.h"
#include "foundation/stop_deadline.h"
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

// The deadline of the innermost TStopDeadlineScope of this thread, on the
// clock of the search limits (the thread's count of work, which the polls
// themselves advance); once passed, the deadline stays seen until it moves.
thread_local constinit bool tDeadlineActive = false;
thread_local constinit bool tDeadlineSeen = false;
thread_local std::chrono::steady_clock::time_point tDeadline{};

bool DeadlineSeenByPoll() {
  if (!tDeadlineActive) return false;
  if (!tDeadlineSeen) tDeadlineSeen = LimitClockNow() >= tDeadline;
  return tDeadlineSeen;
}

bool InGrace() { return tGraceActive && std::chrono::steady_clock::now() < tGraceEnd; }
}  // namespace

TStopFlags& StopFlags() { return gStopFlags; }

bool IsStopFlagSet() {
  return StopFlags().stop.load(std::memory_order_acquire) != 0 ||
         (tCallerStop != nullptr && tCallerStop->load(std::memory_order_acquire) != 0);
}

bool StopDeadlinePassed() { return tDeadlineActive && (tDeadlineSeen || LimitClockNow() >= tDeadline); }

std::optional<std::chrono::steady_clock::time_point> ActiveStopDeadline() {
  if (!tDeadlineActive) return std::nullopt;
  return tDeadline;
}

bool IsStopRequested() {
  // A poll marks a step of work of a loop whose length depends on its input:
  // the clock of the search limits counts it.
  CountLimitWork(kLimitWorkPerPoll);
  const bool requested = IsStopFlagSet() || DeadlineSeenByPoll();
  // The clock is read only when a stop is seen inside a grace scope.
  return requested && !InGrace();
}

TStopDeadlineScope::TStopDeadlineScope(std::chrono::steady_clock::time_point deadline)
    : previous_(tDeadline), previousActive_(tDeadlineActive) {
  tDeadline = deadline;
  tDeadlineActive = true;
  tDeadlineSeen = false;
}

TStopDeadlineScope::~TStopDeadlineScope() {
  tDeadline = previous_;
  tDeadlineActive = previousActive_;
  tDeadlineSeen = false;
}

void TStopDeadlineScope::MoveTo(std::chrono::steady_clock::time_point deadline) {
  tDeadline = deadline;
  tDeadlineSeen = false;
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
