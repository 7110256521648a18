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
// (through the standard allocator and the private heaps), a share for each
// poll of the stop flag, so that a loop that allocates nothing still counts
// its steps (every loop whose length depends on its input polls), and the
// work of the moves' primitives that allocate next to nothing. The
// searches build as they go (a copy of the spine for each move tried,
// molecules and descriptions at each leaf, triangulations and their
// signatures in the search of a cusped piece), and what they allocate
// follows what they do: over the searches of the recognition commands, from
// a census lens space to the default moves of a spine of a thousand
// crossings, between 9 and 13 instructions were executed per byte. The
// reductions of a spine of tens of thousands of cells are another matter:
// uniting two cells along an edge moves one's word of thousands of passages
// into the other and hands each incidence entry over, in place, so on the
// layered lens space L(20000,1) the bytes alone made a limit of one second
// last a minute of processor time. Those primitives count each entry
// handed over and each stretch of a long list searched or closed up (the
// objects of a spine leave its list so when a cut splits it). The count depends
// on nothing but the input and the settings.
//
// kLimitWorkPerSecond units make a second on this clock, about a second of
// an idle machine's processor time on every kind of input (0.8 to 1.4 s
// over those of bench/limit_ratio_bench.cpp, and more on the largest
// Heegaard diagram there, whose copies of a spine of 420,000 objects are
// bound by the memory: 2.4 s on a busy machine), so that a limit in seconds
// means about that. A slower or busier machine takes longer for the same work; the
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

namespace limit_clock_detail {
// The units of work of this thread (limit_clock.cpp). Thread-local: each
// search counts its own work, whatever other threads do. Constant-
// initialised (so the count is one add to a thread-local word, with no
// guard), and trivially destroyed, so any point of a thread's life may count.
extern thread_local constinit std::uint64_t tWork;
}  // namespace limit_clock_detail

// Counts units of work of the calling thread (the allocations and the polls
// of the stop flag count themselves). Inline and cheap, for the inner loops
// of the primitives that count what they do.
inline void CountLimitWork(std::uint64_t units) { limit_clock_detail::tWork += units; }

// The work of the moves' primitives, which allocate next to nothing: the
// reductions of a large spine unite cells along edges, moving words of
// thousands of passages from one cell to another and searching long
// incidence lists, and the clock must move with them. Units for each entry
// of an incidence list handed over from one cell to another (a cache miss
// or two on a large spine), and for sixteen slots of a list searched in
// place. They were found on the default moves of the layered lens spaces
// L(5000,1) and L(20000,1), whose time goes almost all into uniting cells
// along edges: a hand-over took about 25 ns there (the entries of a large
// spine are rarely in the cache), and a list searched in place about half a
// nanosecond a slot. With these, a series item on L(20000,1) with a limit of
// one second ends at 5 s of this clock after 5 to 7 s of processor time,
// reading included (it ran for 78 s when only the bytes counted), about the
// ratio of the search of the knot 8_8, which allocates as it goes
// (bench/limit_ratio_bench.cpp).
inline constexpr std::uint64_t kLimitWorkPerHandOver = 12;
inline constexpr std::uint64_t kLimitWorkPerSixteenSlots = 4;

// Units for a probe into a hash table larger than the caches (the objects
// of a spine of hundreds of thousands, in the tables of its manager and of
// a copy's correspondence): a cache miss, as a hand-over is, and no
// allocation. Copying or thickening the spine of a Heegaard diagram of
// 60,000 arcs makes millions of them.
inline constexpr std::uint64_t kLimitWorkPerLargeTableProbe = kLimitWorkPerHandOver;

// Counts the slots of a list searched in place or moved up or down one
// place. The list of a manager of a large spine holds hundreds of thousands
// of objects, and taking one object out walks from where it was last put
// down to where it now stands and closes the list up behind it: no
// allocation, but on a Heegaard diagram of 60,000 arcs the splits of a cut
// take minutes of that. A slot moved costs about what a slot searched does
// (a stream through memory either way).
inline void CountLimitWorkForSlots(std::uint64_t slotCount) { CountLimitWork(slotCount * kLimitWorkPerSixteenSlots / 16); }

// A limit in milliseconds on this clock, counted from construction on the
// thread that made it: Spent() once the calling thread has done that much
// work since. A limit of 0 or less never runs out. Only the thread that made
// it may ask (the count is that thread's).
class TLimitWorkBudget {
 public:
  explicit TLimitWorkBudget(long long limitMs)
      : limitMs_(limitMs), start_(limitMs > 0 ? LimitClockNow() : std::chrono::steady_clock::time_point{}) {}
  bool Spent() const { return limitMs_ > 0 && LimitClockNow() - start_ > std::chrono::milliseconds(limitMs_); }

 private:
  long long limitMs_;
  std::chrono::steady_clock::time_point start_;
};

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
