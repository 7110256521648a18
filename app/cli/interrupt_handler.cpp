#include "app/cli/interrupt_handler.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <csignal>
#include <iostream>

#include "foundation/stop_flags.h"

namespace {

constexpr int kExitSignalBase = 128;

// A repeat of the first signal from the same process within this time is the
// same request: timeout(1), and process managers like it, signal a job and
// then its whole process group, so the job meets its stop signal twice at
// once. A terminal's Ctrl+C comes from the kernel and is never such a repeat.
constexpr long long kRepeatNanoseconds = 1000000000LL;

// The signal that asked for the stop (the first one); 0 before any. Set in
// the handler, so lock-free atomics, like the sender and the time.
std::atomic<int> stopSignal{0};
// The process that sent it; 0 when the kernel did (a terminal's Ctrl+C).
std::atomic<long> stopSender{0};
std::atomic<long long> stopTime{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<long>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<long long>::is_always_lock_free, "set from a signal handler");

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Only async-signal-safe work: lock-free atomics, clock_gettime, sigaction
// and raise.
extern "C" void OnStopSignal(int signal, siginfo_t* info, void*) {
  const long sender = info != nullptr && info->si_code == SI_USER ? static_cast<long>(info->si_pid) : 0;
  const long long now = MonotonicNanoseconds();
  int first = 0;
  if (stopSignal.compare_exchange_strong(first, signal)) {
    stopSender.store(sender);
    stopTime.store(now);
    RequestStop();
    return;
  }
  if (signal == first && sender != 0 && sender == stopSender.load() && now - stopTime.load() < kRepeatNanoseconds)
    return;
  // A second request ends the program at once, by the signal's default
  // action (raised again once this handler returns, the signal being
  // blocked while it runs).
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  raise(signal);
}

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking read is interrupted, so that the program sees
  // the stop while it waits for its input.
  action.sa_flags = SA_SIGINFO;
  // A scheduler ends a job with SIGTERM at its time limit, and a closed
  // terminal sends SIGHUP: both deserve the orderly stop of Ctrl+C, which
  // saves and prints what is done. While one runs, the others wait.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool InterruptRequested() { return IsStopRequested(); }

int PrintStoppedAndExitStatus() {
  const int signal = stopSignal.load();
  if (signal == SIGTERM) {
    std::cerr << "stopped by SIGTERM\n" << std::flush;
  } else if (signal == SIGHUP) {
    std::cerr << "stopped by SIGHUP\n" << std::flush;
  } else {
    std::cerr << "stopped\n" << std::flush;
  }
  return kExitSignalBase + (signal != 0 ? signal : SIGINT);
}
