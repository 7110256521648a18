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
// clock of the search limits (the thread's processor time). The polls read
// that clock every kDeadlineEvery-th time only, as some poll at every step;
// once passed, the deadline stays seen until it moves.
thread_local constinit bool tDeadlineActive = false;
thread_local constinit bool tDeadlineSeen = false;
thread_local constinit unsigned tDeadlinePolls = 0;
thread_local std::chrono::steady_clock::time_point tDeadline{};
constexpr unsigned kDeadlineEvery = 64;

// The last reading of the limit clock on this thread, and the steady clock
// read just before it.
thread_local constinit bool tHaveLimitReading = false;
thread_local std::chrono::steady_clock::time_point tLastLimitReading{};
thread_local std::chrono::steady_clock::time_point tLastWallReading{};

// Whether the limit clock has reached the deadline. The thread's processor
// clock is a system call, where the steady clock is read in user space, and
// the processor time of one thread never runs faster than the steady clock:
// the limit clock now is at most the last reading plus the steady time since.
// While that bound is short of the deadline the deadline cannot have passed,
// and the processor clock is not read; a census of thousands of short items
// would otherwise make a system call every few polls.
bool LimitClockReached(std::chrono::steady_clock::time_point deadline) {
  const auto wall = std::chrono::steady_clock::now();
  if (tHaveLimitReading && tLastLimitReading + (wall - tLastWallReading) < deadline) return false;
  tLastWallReading = wall;
  tLastLimitReading = LimitClockNow();
  tHaveLimitReading = true;
  return tLastLimitReading >= deadline;
}

bool DeadlineSeenByPoll() {
  if (!tDeadlineActive) return false;
  if (!tDeadlineSeen && ++tDeadlinePolls >= kDeadlineEvery) {
    tDeadlinePolls = 0;
    tDeadlineSeen = LimitClockReached(tDeadline);
  }
  return tDeadlineSeen;
}

bool InGrace() { return tGraceActive && std::chrono::steady_clock::now() < tGraceEnd; }
}  // namespace

TStopFlags& StopFlags() { return gStopFlags; }

bool IsStopFlagSet() {
  return StopFlags().stop.load(std::memory_order_acquire) != 0 ||
         (tCallerStop != nullptr && tCallerStop->load(std::memory_order_acquire) != 0);
}

bool StopDeadlinePassed() { return tDeadlineActive && (tDeadlineSeen || LimitClockReached(tDeadline)); }

bool IsStopRequested() {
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
