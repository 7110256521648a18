// The tally of objects created and destroyed, kept per thread.
//
// Every object and every list body made or destroyed is counted by kind (for
// the leak tests and ObjectsCreated / ObjectsDestroyed). A shared atomic
// counter would take a locked read-modify-write for each, and a move makes
// and destroys thousands of objects: on the census series those locked
// additions alone cost about 2% of the processor time. Each thread therefore
// counts in a tally of its own, with a plain load and store (it is the
// tally's only writer, so no count is lost); the tally's counters are still
// atomics, so that a reader on another thread sums them without a data race.
//
// A thread's tally is registered on its first count and folded into the
// retired totals when the thread ends; a count made after that (a thread
// local destroyed later that still destroys objects) goes straight to the
// retired totals with an atomic addition. A sum reads the retired totals and
// every live tally under the registry's lock: it is exact for the counts
// made before it by threads that have finished or synchronised with the
// reader, as the shared counters were.
#pragma once

#include <atomic>

inline constexpr int kTallyKindSlots = 16;
// The two columns of a tally.
inline constexpr int kTallyCreated = 0;
inline constexpr int kTallyDestroyed = 1;

struct TObjectTally {
  std::atomic<long> counts[2][kTallyKindSlots] = {};
};

// This thread's tally once registered; null before the first count and after
// the thread's tally has been folded into the retired totals. Constant
// initialised, so reading it is a plain thread-local access.
inline thread_local TObjectTally* tObjectTally = nullptr;

// A count without a tally of this thread (the first one registers it).
void CountObjectSlow(int column, int slot);

// Counts an object (or list body) of the kind slot (0 to kTallyKindSlots - 1)
// made (column kTallyCreated) or destroyed (kTallyDestroyed) on this thread.
inline void CountObject(int column, int slot) {
  if (TObjectTally* tally = tObjectTally) {
    std::atomic<long>& counter = tally->counts[column][slot];
    counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return;
  }
  CountObjectSlow(column, slot);
}

// The sum over every thread of a column's counts of a slot, or of all slots
// when slot is negative.
long TalliedObjects(int column, int slot);
