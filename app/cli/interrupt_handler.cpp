#include "app/cli/interrupt_handler.h"

#include <atomic>
#include <csignal>
#include <iostream>

#include "foundation/stop_flags.h"

namespace {

constexpr int kExitSignalBase = 128;

// The signal that asked for the stop (the first one); 0 before any. Set in
// the handler, so a lock-free atomic.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// Only async-signal-safe work: the stop flag is a lock-free atomic.
extern "C" void OnStopSignal(int signal) {
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
  RequestStop();
}

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the handler runs once, then the signal has its default
  // action again, so a second one ends the process at once.
  action.sa_flags = SA_RESETHAND;
  // A scheduler ends a job with SIGTERM at its time limit, and a closed
  // terminal sends SIGHUP: both deserve the orderly stop of Ctrl+C, which
  // saves and prints what is done.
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
