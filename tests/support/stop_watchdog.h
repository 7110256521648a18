// A second thread that raises a stop flag when the work it watches runs past
// its patience, so that a test of long work fails instead of hanging.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TStopWatchdog {
 public:
  TStopWatchdog(std::atomic<int>& flag, std::chrono::milliseconds patience)
      : thread_([this, &flag, patience] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, patience, [this] { return finished_; })) {
            fired_ = true;
            flag.store(1);
          }
        }) {}
  ~TStopWatchdog() { Finish(); }
  TStopWatchdog(const TStopWatchdog&) = delete;
  TStopWatchdog& operator=(const TStopWatchdog&) = delete;

  // The work has ended: the watchdog goes without raising the flag (unless
  // it has already). Returns whether it raised it.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool fired_ = false;
  std::thread thread_;
};
