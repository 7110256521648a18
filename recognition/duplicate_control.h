// Duplicate control: telling the entries of a census table apart by their
// invariants.
//
// Recognition names most manifolds of a census, but two entries it cannot
// tell apart (two unnamed spines, or one manifold met twice in forms the
// table cannot compare) must be told apart, or shown equal, by invariants.
// While a series runs with the duplicate control on, every new entry keeps
// the text of its epsilon invariant and a spine for its Turaev-Viro
// invariants; after the series, FindDuplicatesByInvariants compares every
// pair of entries: first what is already known (the recognised manifolds,
// the homology, the epsilon texts), then the Turaev-Viro invariants order by
// order, each computation bounded by a time limit.
//
// The settings and the statistics live here, in the recognition subsystem,
// with the table that owns them. The Turaev-Viro work belongs to the
// invariants, which build on the recognition: the functions at the end of
// this header are the narrow interface through which the table reaches them,
// and the invariants define them (invariants/entry_turaev_viro.cpp).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TSpine;

// The values of EnumerationOfManifoldsDuplicateControl.
enum : int {
  kDuplicateControlNone = 1,
  kDuplicateControlTuraevViro = 2,  // homology, epsilon, both Turaev-Viro values
  kDuplicateControlEpsilon = 3,     // homology, epsilon, the homologically trivial part
  kDuplicateControlTuraevViroOnly = 4,  // epsilon and the full Turaev-Viro value
};

// What a pair of entries that no invariant told apart is to each other (the
// value of the references between them).
enum : int {
  kRelationApriori = 1,    // recognised as one manifold: the invariants are equal a priori
  kRelationIdentical = 2,  // every invariant computed is equal
  kRelationNoTime = 3,     // the time limit ended the comparison first
};

struct TDuplicateControlSettings {
  int mode = kDuplicateControlNone;
  bool extended = false;  // the epsilon text of the extended invariant
  bool keepFullInformation = true;  // an entry keeps every relation, not only its first
  int maxOrder = 16;      // 3..16
  long long timeLimitMs = 3600000;  // per state sum; 0 or less: none
  bool Active() const { return mode >= kDuplicateControlTuraevViro && mode <= kDuplicateControlTuraevViroOnly; }
};

inline constexpr int kFirstInvariantOrder = 3;
inline constexpr int kLastInvariantOrder = 16;
inline constexpr int kInvariantOrders = kLastInvariantOrder - kFirstInvariantOrder + 1;

// What the last duplicate control found, as the table of invariants prints
// it. Per order (index r - 3): the pairs first told apart at that order by
// the full value only, by the trivial part only (the epsilon column: the
// epsilon invariant is a trivial part too), by both; and the state sums
// computed, overflowed and out of time at that order. The last three are
// kept across a table file: they count the work behind the values the
// entries keep.
struct TDuplicateStatistics {
  using TPerOrder = std::array<std::uint32_t, kInvariantOrders>;
  std::uint32_t groups = 0;          // classes of entries no invariant told apart
  std::uint32_t identicalPairs = 0;  // every invariant computed equal
  std::uint32_t noTimePairs = 0;     // ended by the time limit
  std::uint32_t aprioriPairs = 0;    // recognised as one manifold
  std::uint32_t homologyPairs = 0;   // told apart by the homology
  TPerOrder fullOnly{};
  TPerOrder trivialOnly{};
  TPerOrder both{};
  TPerOrder computed{};
  TPerOrder overflow{};
  TPerOrder outOfTime{};

  // The counts of one comparison run (not the work counters).
  void ResetComparisons() {
    groups = identicalPairs = noTimePairs = aprioriPairs = homologyPairs = 0;
    fullOnly = {};
    trivialOnly = {};
    both = {};
  }
  void ResetWork() { computed = {}; overflow = {}; outOfTime = {}; }
};

// ---- The interface to the invariants (defined in invariants/) ----

// The Turaev-Viro values an entry keeps: per order, the outcome and value of
// the full sum and of its trivial part, and the spine they are computed
// from. Opaque here.
class TEntryTuraevViro;
struct TEntryTuraevViroDeleter {
  void operator()(TEntryTuraevViro* record) const;
};
using TEntryTuraevViroPtr = std::unique_ptr<TEntryTuraevViro, TEntryTuraevViroDeleter>;

// A record for the spine (a copy of its cells is kept); null when the spine
// is not a special spine of one component, which the state sums need.
TEntryTuraevViroPtr NewEntryTuraevViro(const TSpine& spine);
TEntryTuraevViroPtr CopyEntryTuraevViro(const TEntryTuraevViro& record);

// The text compared by the duplicate control: the epsilon invariant of the
// spine (the extended form, canonical under renumbering, when asked). Empty
// when the spine is not special. Polls the stop flag (TComputationStopped).
std::string EntryEpsilonText(const TSpine& spine, bool extended);

// The outcome of a comparison.
enum : int {
  kComparedApart = 1,
  kComparedEqual = 2,
  kComparedBreak = 3,
  kComparedTimeLimit = 4,
};

// Compares the Turaev-Viro invariants of two entries: first the values both
// keep, then orders 3..maxOrder, computing what a side lacks (variant 1 both
// values, 2 the trivial part, 3 the full value) within the time limit. A
// null record has nothing and computes nothing: its orders are skipped. An
// order is skipped too where a side overflowed, or ran out of a time limit
// not below the one in force; in the latter case a pair that nothing tells
// apart gives kComparedTimeLimit. Books into the statistics; with storedOnly
// nothing is computed. A stop (the flag or the process-wide one) gives
// kComparedBreak. The records keep what was computed.
int CompareTuraevViroResults(TEntryTuraevViro* a, TEntryTuraevViro* b, int variant,
                             const TDuplicateControlSettings& settings, TDuplicateStatistics& statistics,
                             const std::atomic<int>* stop, bool storedOnly = false);

// The result record of a table file (binary_table_file.h): the thirteen
// words of a Turaev-Viro calculator, w0 to w12 (w0 0, w1 the time limit used
// in milliseconds up to 2^31 - 1, w2 to w5 whether the outcomes and values of
// the full sum and of its trivial part follow, w6 the number of cells and w7
// whether they follow, w8 to w10 the numbers of vertices, edges and cells of
// the spine, w11 and w12 whether the cells at each edge and at each vertex
// follow), then: 14 full outcomes (orders 3 to 16), 14 words saying which
// orders have a value and the value of each (a cyclotomic number's stored
// form, invariants/turaev_viro_stored_forms.h), the same for the trivial
// part, per cell four words (colour -1, length, its number from 1, 0) and
// its signed edge numbers, and last the calculator's cells at the edges (3
// words an edge) and at the vertices (6 words a vertex, in tetrahedral
// order), each the index of a cell from 0. A value too large for the stored
// form is written as never computed.
void AppendTuraevViroResultRecord(std::string& out, const TEntryTuraevViro& record);
// Reads such a record, every word checked against what a calculator can
// hold (outcomes, values of the right order for exactly the orders done, the
// cells of a special spine: every edge of E in three places, E = 2V; when
// w11 or w12 is set, the cells of a special spine with, at each edge, the
// cells its words give in order, and at the vertices each cell as often as
// it has sides; the arrays are then dropped, a calculator makes them again).
// Throws std::runtime_error naming the fault; `at` advances past the record.
TEntryTuraevViroPtr ReadTuraevViroResultRecord(std::string_view bytes, std::size_t& at);
// The time limit a record's values ran out of, in full (the record holds it
// in 32 bits).
long long EntryTuraevViroTimeLimit(const TEntryTuraevViro& record);
void SetEntryTuraevViroTimeLimit(TEntryTuraevViro& record, long long ms);

// The stored form of a record in the program's own version 6 of the file
// (the cells, the time limit in two words, per part and order the outcome
// and the value): throws std::runtime_error on a malformed record; `at`
// advances past it.
TEntryTuraevViroPtr ReadEntryTuraevViro(std::string_view bytes, std::size_t& at);
