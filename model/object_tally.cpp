// The per-thread tally of objects. See object_tally.h.
#include "model/object_tally.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct TTallyRegistry {
  std::mutex lock;
  std::vector<TObjectTally*> live;  // guarded by lock
  TObjectTally retired;             // the counts of finished threads, and late counts
};

// Never destroyed: threads may end (and fold their tallies in) during the
// process's own exit.
TTallyRegistry& Registry() {
  static TTallyRegistry* registry = new TTallyRegistry;
  return *registry;
}

// Folds this thread's tally into the retired totals when the thread ends.
class TTallyRetirer {
 public:
  ~TTallyRetirer() {
    TObjectTally* tally = tObjectTally;
    if (tally == nullptr) return;
    TTallyRegistry& registry = Registry();
    {
      std::lock_guard<std::mutex> hold(registry.lock);
      for (int column = 0; column < 2; ++column)
        for (int k = 0; k < kTallyKindSlots; ++k)
          registry.retired.counts[column][k].fetch_add(tally->counts[column][k].load(std::memory_order_relaxed),
                                                       std::memory_order_relaxed);
      std::erase(registry.live, tally);
    }
    tObjectTally = nullptr;
    tRetired = true;
    delete tally;
  }

  // Set once this thread's tally is gone: later counts go to the totals.
  static thread_local bool tRetired;
};

thread_local bool TTallyRetirer::tRetired = false;
thread_local TTallyRetirer tRetirer;

// This thread's tally, registered now; null once the thread is ending.
TObjectTally* RegisterTally() {
  if (TTallyRetirer::tRetired) return nullptr;
  auto* tally = new TObjectTally;
  TTallyRegistry& registry = Registry();
  {
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.live.push_back(tally);
  }
  tObjectTally = tally;
  // Touching the retirer makes it, so that its destructor runs at the thread's end.
  static_cast<void>(&tRetirer);
  return tally;
}

long Sum(const std::atomic<long>* counters, int slot) {
  long total = 0;
  for (int k = 0; k < kTallyKindSlots; ++k)
    if (slot < 0 || k == slot) total += counters[k].load(std::memory_order_relaxed);
  return total;
}

}  // namespace

void CountObjectSlow(int column, int slot) {
  if (TObjectTally* tally = RegisterTally()) {
    std::atomic<long>& counter = tally->counts[column][slot];
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return;
  }
  Registry().retired.counts[column][slot].fetch_add(1, std::memory_order_relaxed);
}

long TalliedObjects(int column, int slot) {
  TTallyRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  long total = Sum(registry.retired.counts[column], slot);
  for (const TObjectTally* tally : registry.live) total += Sum(tally->counts[column], slot);
  return total;
}
