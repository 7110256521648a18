// Busy work on every core while a scope lives: threads that spin over memory
// of their own, so that the work under test shares the cores, the caches
// and the memory bus as on a loaded machine.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class TBusyMachine {
 public:
  TBusyMachine() {
    const unsigned cores = std::max(2U, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      threads_.emplace_back([this] {
        // 4 MB a thread: more than its share of the caches.
        std::vector<std::uint64_t> memory(std::size_t{1} << 19, 1);
        std::uint64_t sum = 0;
        while (!done_.load(std::memory_order_relaxed))
          for (std::uint64_t& word : memory) sum += word++;
        sink_.fetch_add(sum, std::memory_order_relaxed);
      });
    }
  }
  ~TBusyMachine() {
    done_.store(true);
    for (std::thread& thread : threads_) thread.join();
  }
  TBusyMachine(const TBusyMachine&) = delete;
  TBusyMachine& operator=(const TBusyMachine&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::atomic<std::uint64_t> sink_{0};
  std::vector<std::thread> threads_;
};
