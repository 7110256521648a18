/*
 * Polls a process's /proc status to tell whether it catches a signal.
 */
#include "support/signal_catching.h"

#include <unistd.h>

#include <fstream>
#include <string>

bool CatchesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // SigCgt is a hex mask with bit signal - 1 set for each caught signal, so signal 10 tests bit
    // 9.
    return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (signal - 1))) != 0;
  }
  return false;
}

bool WaitUntilCatching(pid_t pid, int signal, int maxMilliseconds) {
  for (int waited = 0; waited < maxMilliseconds; ++waited) {
    if (CatchesSignal(pid, signal)) return true;
    usleep(1000);
  }
  return CatchesSignal(pid, signal);
}
