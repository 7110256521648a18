// The clock of the limits of searches: a count of the work of the calling
// thread, not a reading of time.
//
// The recognition time limit of the settings, its quarter, a series item's
// limit and its fivefold extension bound the work of a search, and a search
// must end at the same place, with the same answer, on a busy machine as on
// an idle one, and in a build instrumented by the sanitizers as in an
// optimised one. No clock of the system measures that. The wall clock counts
// the time the thread waits for a core. The processor time of the thread
// counts the time its work took, and that grows with the load as well
// (caches and memory shared with other processes, the frequency of the
// cores, a virtual machine's share of its host): on a shared virtual machine
// one and the same search took 18 s of processor time in one run and 26 s in
// another, and a search that ends at its limit then names other
// presentations, or fewer.
//
// So the work is counted where it is done: the bytes the thread allocates
// (through the standard allocator and the private heaps), and a share for
// each poll of the stop flag, so that a loop that allocates nothing still
// counts its steps (every loop whose length depends on its input polls).
// The searches build as they go (a copy of the spine for each move tried,
// molecules and descriptions at each leaf, triangulations and their
// signatures in the search of a cusped piece), and what they allocate
// follows what they do: over the searches of the recognition commands, from
// a census lens space to the default moves of a spine of a thousand
// crossings, between 9 and 13 instructions were executed per byte. The
// count depends on nothing but the input and the settings.
//
// kLimitWorkPerSecond units make a second on this clock, about a second of
// an idle machine's processor time, so that a limit in seconds means about
// that. A slower or busier machine takes longer for the same work; the
// answers are the same everywhere. Work whose amount depends on the wall
// clock (a progress text shown every quarter second, an auto-save every n
// seconds) is left out of the count (TLimitWorkPause). A stop request does
// not wait for this clock: it is a flag, polled as before.
#pragma once

#include <chrono>
#include <cstdint>

// Units of work (bytes allocated, and kLimitWorkPerPoll for a poll) that
// make one second on the limit clock.
inline constexpr std::uint64_t kLimitWorkPerSecond = 500'000'000;
inline constexpr std::uint64_t kLimitWorkPerPoll = 64;

// The work the calling thread has done so far, as a time point of the steady
// clock's type (its epoch is the thread's start; only differences on one
// thread mean anything). Cheap: a read of a thread-local count.
std::chrono::steady_clock::time_point LimitClockNow();

// Counts units of work of the calling thread (the allocations and the polls
// of the stop flag count themselves).
void CountLimitWork(std::uint64_t units);

// While the scope lives, the work of its thread is not counted: for work
// whose amount depends on the wall clock, which would make the count, and so
// the place where a search ends, differ from run to run.
class TLimitWorkPause {
 public:
  TLimitWorkPause();
  ~TLimitWorkPause();
  TLimitWorkPause(const TLimitWorkPause&) = delete;
  TLimitWorkPause& operator=(const TLimitWorkPause&) = delete;

 private:
  std::uint64_t saved_;
};
