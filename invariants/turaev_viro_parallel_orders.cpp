// TTuraevViroCalculator::ComputeOrders: several orders of the modular sweep
// at once. The plan of the sweep is shared (read only); each order builds its
// own weights and tables on its own thread. Only the calling thread talks to
// the caller (results in order, progress) and reads the stop flags, which
// may be scoped to it; it relays a stop to the workers through a flag their
// polls read.
//
// The time limit of an order is counted on the clock of the search limits,
// which counts the work of one thread (foundation/limit_clock.h). An order
// is summed from start to end by the one worker that took it, and its limit
// starts on that worker when the order starts, so it counts the work of that
// order alone: neither the other orders running beside it, nor which worker
// took it, nor the load of the machine changes where it runs out. (A count
// summed over the workers would make each order's end depend on how fast
// the others ran.) The calling thread only waits and shows progress; its
// work counts for no order.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/stop_poll.h"
#include "invariants/turaev_viro_calculator.h"

namespace {

// An order's state between its worker and the calling thread.
struct TOrderRun {
  static constexpr int kPending = 0;
  static constexpr int kFailed = -1;  // the worker's exception is kept
  int outcome = kPending;
  std::atomic<double> share{0};
  TCyclotomicNumber full;
  TCyclotomicNumber trivial;
};

// How often the calling thread looks at the stop flags and shows progress.
constexpr std::chrono::milliseconds kWatch{50};

}  // namespace

int TTuraevViroCalculator::ComputeOrders(int first, int last, int variant, long timeLimitMs,
                                         std::atomic<int>* breakFlag,
                                         const std::atomic<int>* stopFlag, unsigned threads,
                                         const std::function<bool(int r, int outcome)>& finished) {
  if (first > last) return kTuraevViroNeverComputed;
  if (!InRange(first) || !InRange(last)) throw std::invalid_argument("Turaev-Viro order out of range");
  if (variant < kTuraevViroBoth || variant > kTuraevViroFull) {
    throw std::invalid_argument("Turaev-Viro variant out of range");
  }
  const bool parallel = threads > 1 && last > first && method_ == TTuraevViroMethod::kModularSweep &&
                        vertexCount_ > 0 && ModularSum().Feasible();
  int outcome = kTuraevViroNeverComputed;
  if (!parallel) {
    for (int r = first; r <= last; ++r) {
      outcome = ComputeOrder(r, variant, timeLimitMs, breakFlag, stopFlag);
      if (!finished(r, outcome) || outcome == kTuraevViroBreak) break;
    }
    return outcome;
  }

  const TTuraevViroModularSum& sweep = ModularSum();
  const int count = last - first + 1;
  std::vector<std::unique_ptr<TOrderRun>> runs;
  for (int i = 0; i < count; ++i) runs.push_back(std::make_unique<TOrderRun>());
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<int> next{first};
  std::atomic<int> halt{0};
  std::exception_ptr failure;
  auto work = [&]() {
    for (;;) {
      // After a stop every order left is marked stopped, so that the calling
      // thread, waiting for the lowest of them, always sees an outcome.
      const int r = next.fetch_add(1);
      if (r > last) return;
      TOrderRun& run = *runs[static_cast<std::size_t>(r - first)];
      const TLimitWorkBudget budget(timeLimitMs);
      auto poll = [&](double share) {
        if (halt.load() != 0) throw TComputationStopped();
        ThrowIfStopRequested();
        run.share.store(share);
        return !budget.Spent();
      };
      TCyclotomicNumber full(r);
      TCyclotomicNumber trivial(r);
      int result = TOrderRun::kFailed;
      try {
        result = halt.load() != 0 ? kTuraevViroBreak : SweepOrder(sweep, r, variant, poll, full, trivial);
      } catch (const TComputationStopped&) {
        result = kTuraevViroBreak;
      } catch (const std::bad_alloc&) {
        result = kTuraevViroOverflow;
      } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
      }
      {
        const std::lock_guard<std::mutex> lock(mutex);
        run.outcome = result;
        run.full = std::move(full);
        run.trivial = std::move(trivial);
      }
      done.notify_all();
    }
  };
  auto watchStop = [&]() {
    if (IsStopRequested() || (stopFlag != nullptr && stopFlag->load() != 0)) halt.store(1);
  };
  watchStop();
  std::vector<std::thread> pool;
  const unsigned workers = std::min(threads, static_cast<unsigned>(count));
  for (unsigned i = 0; i < workers; ++i) pool.emplace_back(work);
  auto stopAll = [&]() {
    halt.store(1);
    for (std::thread& t : pool) t.join();
    pool.clear();
  };

  try {
    for (int r = first; r <= last; ++r) {
      TOrderRun& run = *runs[static_cast<std::size_t>(r - first)];
      {
        std::unique_lock<std::mutex> lock(mutex);
        while (run.outcome == TOrderRun::kPending) {
          watchStop();
          done.wait_for(lock, kWatch);
          if (run.outcome == TOrderRun::kPending && progress_) {
            lock.unlock();
            progress_(r, run.share.load());
            lock.lock();
          }
        }
      }
      outcome = run.outcome;
      if (outcome == TOrderRun::kFailed) break;
      if (outcome == kTuraevViroNeverComputed) {
        // Beyond the sweep's bounds: the exact methods, here.
        outcome = ComputeOrder(r, variant, timeLimitMs, breakFlag, stopFlag);
      } else {
        if (outcome == kTuraevViroBreak && breakFlag != nullptr) breakFlag->store(1);
        if (outcome == kTuraevViroTimeLimit) timeLimitUsed_ = timeLimitMs;
        if (variant != kTuraevViroTrivialPart) Store(full_, r, outcome, run.full, false);
        if (variant != kTuraevViroFull) Store(trivial_, r, outcome, run.trivial, true);
      }
      if (!finished(r, outcome) || outcome == kTuraevViroBreak) break;
    }
  } catch (...) {
    stopAll();
    throw;
  }
  stopAll();
  if (failure) std::rethrow_exception(failure);
  return outcome;
}
