/*
 * Computes Turaev-Viro state sums of a special spine given by the boundary words of its 2-cells.
 * Setup derives, from the words alone, the three cells on each edge and the six on each vertex,
 * and checks specialness on the way. ComputeOrder then runs one method for one order r: a modular
 * sweep, a tree sum, or a walk over all colourings. It stores the outcome and value per order, for
 * the full sum and for the part over all-even colourings. Shape feeds the tree and sweep plans,
 * which are built once and reused for every order.
 */
#include "invariants/turaev_viro_calculator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <new>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/checked_int64.h"
#include "foundation/limit_clock.h"
#include "foundation/stop_poll.h"

namespace {

// Edge ends are numbered 2(e-1) (where edge e starts) and 2(e-1)+1 (where it
// ends). A passage along its edge runs from the start to the end.
int EndOfPassage(int signedEdge) {
  // Example: edge 3 has ends 4 (start) and 5 (end); passage +3 ends at 5 and starts at 4, while
  // passage -3 ends at 4 and starts at 5.
  const int e = signedEdge > 0 ? signedEdge : -signedEdge;
  return 2 * (e - 1) + (signedEdge > 0 ? 1 : 0);
}
int StartOfPassage(int signedEdge) {
  const int e = signedEdge > 0 ? signedEdge : -signedEdge;
  return 2 * (e - 1) + (signedEdge > 0 ? 0 : 1);
}

int Find(std::vector<int>& parent, int x) {
  // Union-find root with path halving: each step points x at its grandparent, which keeps the
  // trees shallow.
  while (parent[static_cast<std::size_t>(x)] != x) {
    parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
    x = parent[static_cast<std::size_t>(x)];
  }
  return x;
}

// Place of the wing between edge ends x < y of the sorted four A < B < C < D.
int WingPlace(int x, int y) {
  // Places 0..2 are the wings at A (with B, C, D) and places 3..5 their opposites (C-D, B-D, B-C),
  // so the wings at i and i+3 share no edge end.
  static const int places[4][4] = {{-1, 0, 1, 2}, {0, -1, 5, 4}, {1, 5, -1, 3}, {2, 4, 3, -1}};
  return places[x][y];
}

// Units of the clock of the limits (foundation/limit_clock.h) for the
// check of one edge of a colouring of the sum over colourings.
constexpr std::uint64_t kColouringWorkPerEdge = 4;

[[noreturn]] void NotSpecial(const char* why) {
  throw std::invalid_argument(std::string("the cells do not form a special spine: ") + why);
}

}  // namespace

void TTuraevViroCalculator::Setup(const TSpine& spine) {
  TSpineCellTable cells;
  // Load returns the edge count, which sizes the edge and vertex lists.
  const int edgeCount = cells.Load(spine);
  SetupCells(std::move(cells), edgeCount);
}

void TTuraevViroCalculator::Setup(TSpineCellTable cells) {
  std::int64_t largest = 0;
  for (int i = 0; i < cells.Count(); ++i) {
    TSpineCellRecord* record = cells.Cell(static_cast<unsigned>(i));
    // Cells are renumbered 1..n in table order, because a cell's colour is read at number - 1. The
    // edge count is taken as the largest edge number in any word, capped at INT_MAX.
    record->number = i + 1;
    for (std::int32_t x : record->edges) largest = std::max<std::int64_t>(largest, x < 0 ? -std::int64_t{x} : x);
  }
  SetupCells(std::move(cells), static_cast<int>(std::min<std::int64_t>(largest, INT_MAX)));
}

void TTuraevViroCalculator::SetupCells(TSpineCellTable cells, int edgeCount) {
  // Every derived table and cached plan is cleared before rebuilding, and a failure clears the
  // rest, so a failed setup leaves an empty calculator rather than one mixing two spines.
  cells_ = std::move(cells);
  edgeCells_.clear();
  vertexCells_.clear();
  vertexCount_ = 0;
  edgeCount_ = 0;
  colouringOrder_ = 0;
  treeSum_.reset();
  modularSum_.reset();
  try {
    // Every edge lies on three sides of cells: checked before the edges'
    // lists are made, so that a forged edge number allocates nothing.
    std::int64_t passages = 0;
    for (int i = 0; i < cells_.Count(); ++i) passages += cells_.Cell(static_cast<unsigned>(i))->BoundaryLength();
    // E.g. 4 edges need at least 12 passages; with fewer, setup fails before the 3 x edgeCount
    // slots are allocated.
    if (3 * std::int64_t{edgeCount} > passages) NotSpecial("an edge on fewer than three wings");
    edgeCount_ = edgeCount;
    BuildEdgeCells();
    BuildVertexCells();
  } catch (...) {
    cells_.Clear();
    edgeCells_.clear();
    vertexCells_.clear();
    vertexCount_ = 0;
    edgeCount_ = 0;
    throw;
  }
}

void TTuraevViroCalculator::BuildEdgeCells() {
  // Cells in table order, each boundary word in order: a cell that passes
  // an edge twice is listed twice.
  edgeCells_.assign(static_cast<std::size_t>(3 * edgeCount_), nullptr);
  std::vector<int> filled(static_cast<std::size_t>(edgeCount_), 0);
  for (int i = 0; i < cells_.Count(); ++i) {
    const TSpineCellRecord* record = cells_.Cell(static_cast<unsigned>(i));
    for (int x : record->edges) {
      const std::int64_t e = x > 0 ? x : -std::int64_t{x};
      if (e == 0) NotSpecial("a passage without edge");
      if (e > edgeCount_) NotSpecial("a passage along an edge the spine does not have");
      int& n = filled[static_cast<std::size_t>(e - 1)];
      // A fourth passage is refused as soon as it appears; counts below three are caught only
      // after all words are read.
      if (n == 3) NotSpecial("an edge on more than three wings");
      edgeCells_[static_cast<std::size_t>(3 * (e - 1) + n++)] = record;
    }
  }
  for (int n : filled) {
    if (n != 3) NotSpecial("an edge on fewer than three wings");
  }
}

void TTuraevViroCalculator::BuildVertexCells() {
  struct TCorner {
    int from;  // edge end where a passage arrives
    int to;    // edge end where the next one leaves
    const TSpineCellRecord* cell;
  };
  std::vector<TCorner> corners;
  // One set per edge end. Each corner of a boundary word joins the end where a passage arrives
  // with the end where the next passage leaves, since both lie at the same vertex.
  std::vector<int> parent(static_cast<std::size_t>(2 * edgeCount_));
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i < cells_.Count(); ++i) {
    const TSpineCellRecord* record = cells_.Cell(static_cast<unsigned>(i));
    const int length = record->BoundaryLength();
    for (int p = 0; p < length; ++p) {
      // The word is cyclic: the last passage is followed by the first.
      const TCorner corner{EndOfPassage(record->EdgeAt(p)),
                           StartOfPassage(record->EdgeAt((p + 1) % length)), record};
      corners.push_back(corner);
      parent[static_cast<std::size_t>(Find(parent, corner.from))] = Find(parent, corner.to);
    }
  }
  // Vertices in the order of their first edge end.
  std::map<int, int> vertexOfRoot;
  std::vector<std::vector<int>> ends;
  for (int end = 0; end < 2 * edgeCount_; ++end) {
    const int root = Find(parent, end);
    auto [it, added] = vertexOfRoot.emplace(root, static_cast<int>(ends.size()));
    if (added) ends.emplace_back();
    ends[static_cast<std::size_t>(it->second)].push_back(end);
  }
  vertexCount_ = static_cast<int>(ends.size());
  for (const std::vector<int>& v : ends) {
    if (v.size() != 4) NotSpecial("a vertex without four edge ends");
  }
  vertexCells_.assign(static_cast<std::size_t>(6 * vertexCount_), nullptr);
  for (const TCorner& corner : corners) {
    const int v = vertexOfRoot.at(Find(parent, corner.from));
    const std::vector<int>& four = ends[static_cast<std::size_t>(v)];
    int x = -1;
    int y = -1;
    // x and y are the positions of the corner's ends among the vertex's four ends. These are
    // ascending because ends were appended in increasing order, so WingPlace sees them as A < B <
    // C < D.
    for (int k = 0; k < 4; ++k) {
      if (four[static_cast<std::size_t>(k)] == corner.from) x = k;
      if (four[static_cast<std::size_t>(k)] == corner.to) y = k;
    }
    if (x == y) NotSpecial("a wing that returns to its edge end");
    const int place = WingPlace(x < y ? x : y, x < y ? y : x);
    const TSpineCellRecord*& slot = vertexCells_[static_cast<std::size_t>(6 * v + place)];
    // A second corner on the same pair of ends fails, so each place holds at most one cell.
    if (slot != nullptr) NotSpecial("two wings between the same edge ends");
    slot = corner.cell;
  }
}

std::array<int, 3> TTuraevViroCalculator::EdgeCellNumbers(int e) const {
  // The numbers of the three cells on edge e (counted from 1), as Setup assigned them.
  std::array<int, 3> numbers{};
  for (int j = 0; j < 3; ++j) {
    numbers[static_cast<std::size_t>(j)] = edgeCells_[static_cast<std::size_t>(3 * (e - 1) + j)]->number;
  }
  return numbers;
}

std::array<int, 6> TTuraevViroCalculator::VertexCellNumbers(int v) const {
  std::array<int, 6> numbers{};
  for (int j = 0; j < 6; ++j) {
    numbers[static_cast<std::size_t>(j)] = vertexCells_[static_cast<std::size_t>(6 * (v - 1) + j)]->number;
  }
  return numbers;
}

int TTuraevViroCalculator::ComputeOrder(int r, int variant, long timeLimitMs,
                                        std::atomic<int>* breakFlag,
                                        const std::atomic<int>* stopFlag) {
  // Order and variant are checked before any work. Results are stored even for a stopped or
  // overflowing run, so the status reflects the last attempt.
  if (!InRange(r)) throw std::invalid_argument("Turaev-Viro order out of range");
  if (variant < kTuraevViroBoth || variant > kTuraevViroFull) {
    throw std::invalid_argument("Turaev-Viro variant out of range");
  }
  TCyclotomicNumber full(r);
  TCyclotomicNumber trivial(r);
  int outcome = kTuraevViroDone;
  try {
    outcome = RunStateSum(r, variant, timeLimitMs, breakFlag, stopFlag, full, trivial);
  } catch (const TComputationStopped&) {
    if (breakFlag != nullptr) breakFlag->store(1);
    outcome = kTuraevViroBreak;
  } catch (const std::bad_alloc&) {
    tables_.reset();
    outcome = kTuraevViroOverflow;
  } catch (const Out_of_Range&) {
    outcome = kTuraevViroOverflow;
  }
  // Only the parts the variant asked for are stored; the trivial part keeps an earlier done result
  // over a later failure.
  if (variant != kTuraevViroTrivialPart) Store(full_, r, outcome, full, false);
  if (variant != kTuraevViroFull) Store(trivial_, r, outcome, trivial, true);
  return outcome;
}

int TTuraevViroCalculator::RunStateSum(int r, int variant, long timeLimitMs,
                                       std::atomic<int>* breakFlag,
                                       const std::atomic<int>* stopFlag, TCyclotomicNumber& full,
                                       TCyclotomicNumber& trivial) {
  const TLimitWorkBudget budget(timeLimitMs);
  unsigned steps = 0;
  const std::vector<std::int32_t>* odometerAt = nullptr;
  // Every 32 colourings visited (a few milliseconds at most): the stop flags
  // and the time limit.
  auto poll = [&]() -> int {
    if (++steps < 32) return 0;
    steps = 0;
    // The clock of the limits: the colourings' checks of the edges (their
    // products of field numbers count themselves).
    CountLimitWork(32 * kColouringWorkPerEdge * static_cast<std::uint64_t>(edgeCount_));
    ThrowIfStopRequested();
    if (stopFlag != nullptr && stopFlag->load() != 0) throw TComputationStopped();
    if (progress_ && odometerAt != nullptr && !odometerAt->empty()) {
      // The share done: the leading two digits of the colouring.
      const double span = static_cast<double>(r - 1);
      // share = (d0 + d1/(r-1)) / (r-1); e.g. r = 5 with digits 2, 2 gives (2 + 0.5) / 4 = 0.625.
      const double share = ((*odometerAt)[0] + (odometerAt->size() > 1 ? (*odometerAt)[1] / span : 0)) / span;
      ShowProgress(r, share);
    }
    // A spent limit records the limit used and returns kTuraevViroTimeLimit instead of throwing.
    if (budget.Spent()) {
      timeLimitUsed_ = timeLimitMs;
      return kTuraevViroTimeLimit;
    }
    return 0;
  };
  (void)breakFlag;

  // The modular sweep is tried first when it is chosen and feasible. Its kTuraevViroNeverComputed,
  // given for a value out of range, falls through to the exact methods.
  if (method_ == TTuraevViroMethod::kModularSweep && vertexCount_ > 0 && ModularSum().Feasible()) {
    const int outcome = RunModularSum(r, variant, timeLimitMs, stopFlag, full, trivial);
    if (outcome != kTuraevViroNeverComputed) return outcome;
  }
  // The field's own tables, for the exact methods.
  if (!tables_ || tables_->Order() != r) {
    tables_.reset();
    tables_ = std::make_unique<TTuraevViroOrderTables>(r);
  }
  TTuraevViroOrderTables& tables = *tables_;
  // The tree sum runs for any method except kColourings when its plan is feasible; a spine without
  // vertices always falls to the colouring walk.
  if (method_ != TTuraevViroMethod::kColourings && vertexCount_ > 0 && TreeSum().Feasible()) {
    return RunTreeSum(r, variant, timeLimitMs, stopFlag, full, trivial);
  }
  const int cellCount = cells_.Count();
  TColouringOdometer odometer;
  // One colour digit per cell, read at cell number - 1.
  odometer.Init(r, static_cast<unsigned>(cellCount), variant);
  const std::vector<std::int32_t>& colours = odometer.Digits();
  odometerAt = &colours;
  auto colourOf = [&colours](const TSpineCellRecord* cell) {
    return colours[static_cast<std::size_t>(cell->number - 1)];
  };
  TCyclotomicNumber term(r);
  for (;;) {
    if (const int stopped = poll(); stopped != 0) return stopped;
    int failed = 0;
    // The first inadmissible edge stops the check and its number goes to Advance with the
    // edge-cell table; an admissible colouring advances with no edge.
    for (int e = 1; e <= edgeCount_ && failed == 0; ++e) {
      const TSpineCellRecord* const* at = &edgeCells_[static_cast<std::size_t>(3 * (e - 1))];
      if (!tables.IsAdmissibleTriple(colourOf(at[0]), colourOf(at[1]), colourOf(at[2]))) failed = e;
    }
    if (failed != 0) {
      if (odometer.IsLast()) break;
      odometer.Advance(edgeCells_.data(), failed);
      continue;
    }
    term.SetInt64(1);
    bool zero = false;
    for (int v = 0; v < vertexCount_ && !zero; ++v) {
      const TSpineCellRecord* const* at = &vertexCells_[static_cast<std::size_t>(6 * v)];
      const TCyclotomicNumber& racah = tables.RacahSum(colourOf(at[0]), colourOf(at[1]),
                                                       colourOf(at[2]), colourOf(at[3]),
                                                       colourOf(at[4]), colourOf(at[5]));
      // One zero Racah sum makes the whole term zero, so the remaining vertices are skipped and
      // nothing is added.
      if (racah.IsZero()) {
        zero = true;
      } else {
        term.Multiply(racah);
      }
    }
    if (!zero) {
      for (int e = 0; e < edgeCount_; ++e) {
        const TSpineCellRecord* const* at = &edgeCells_[static_cast<std::size_t>(3 * e)];
        term.Multiply(tables.TriangleWeight(colourOf(at[0]), colourOf(at[1]), colourOf(at[2])));
      }
      // The face weights (-1)^c [c+1]; the edge sign (-1)^((a+b+c)/2) summed
      // over the edges is (-1)^(N/2) with N = sum of colour x boundary length.
      long negations = 0;
      long n = 0;
      for (int i = 0; i < cellCount; ++i) {
        const TSpineCellRecord* cell = cells_.Cell(static_cast<unsigned>(i));
        const int c = colours[static_cast<std::size_t>(i)];
        // Only colours other than 0 and r - 2 multiply in a quantum integer, but every colour
        // still adds its parity to the sign.
        if (c != 0 && c != r - 2) term.Multiply(tables.QuantumIntegerAt(c + 1));
        negations += c % 2;
        n += static_cast<long>(c) * cell->BoundaryLength();
      }
      // N/2 is odd exactly when N is 2 mod 4. E.g. colours 1 and 1 on cells of length 3 give N = 6
      // and one extra negation, so the term is negated three times in all.
      if (n % 4 != 0) ++negations;
      if (negations % 2 != 0) term.Negate();
      if (variant != kTuraevViroTrivialPart) full.Add(term);
      // A term enters the trivial part only when all colours are even.
      if (variant != kTuraevViroFull && odometer.AllEven()) trivial.Add(term);
    }
    if (odometer.IsLast()) break;
    odometer.Advance(nullptr, 0);
  }
  return kTuraevViroDone;
}

void TTuraevViroCalculator::ApplyColouring(const TColouringOdometer& odometer) {
  // The odometer must colour exactly the table's cells; its colours are written into the records
  // and its order is kept for the checks below.
  if (static_cast<int>(odometer.DigitCount()) != cells_.Count()) {
    throw std::invalid_argument("a colouring of " + std::to_string(odometer.DigitCount()) +
                                " cells for a spine of " + std::to_string(cells_.Count()));
  }
  for (unsigned i = 0; i < odometer.DigitCount(); ++i) cells_.Cell(i)->colour = odometer.Digit(i);
  colouringOrder_ = odometer.Order();
}

bool TTuraevViroCalculator::FirstInadmissibleEdge(int& edge) const {
  // colouringOrder_ stays 0 until ApplyColouring, so these checks refuse to run before a colouring
  // is applied.
  if (colouringOrder_ == 0) throw std::logic_error("no colouring applied");
  for (int e = 1; e <= edgeCount_; ++e) {
    const TSpineCellRecord* const* at = &edgeCells_[static_cast<std::size_t>(3 * (e - 1))];
    if (!TTuraevViroOrderTables::IsAdmissibleTripleOfOrder(colouringOrder_, at[0]->colour,
                                                           at[1]->colour, at[2]->colour)) {
      // On failure, edge is the number (from 1) of the first inadmissible edge; on success it is
      // 0.
      edge = e;
      return false;
    }
  }
  edge = 0;
  return true;
}

bool TTuraevViroCalculator::IsColourSumDivisibleByFour() const {
  if (colouringOrder_ == 0) throw std::logic_error("no colouring applied");
  long sum = 0;
  // Each cell counts once per vertex place it fills, so this sums colours over the six wings of
  // every vertex.
  for (const TSpineCellRecord* cell : vertexCells_) sum += cell->colour;
  return sum % 4 == 0;
}

TStateSumShape TTuraevViroCalculator::Shape() const {
  TStateSumShape shape;
  shape.cellCount = cells_.Count();
  for (int e = 1; e <= edgeCount_; ++e) {
    const std::array<int, 3> numbers = EdgeCellNumbers(e);
    // Shape uses cell indices from 0, one below the numbers Setup gave.
    shape.edges.push_back({numbers[0] - 1, numbers[1] - 1, numbers[2] - 1});
  }
  for (int v = 1; v <= vertexCount_; ++v) {
    const std::array<int, 6> numbers = VertexCellNumbers(v);
    std::array<int, 6> cells{};
    for (std::size_t k = 0; k < 6; ++k) cells[k] = numbers[k] - 1;
    shape.vertices.push_back(cells);
  }
  return shape;
}

const TTuraevViroTreeSum& TTuraevViroCalculator::TreeSum() {
  // Each plan is built once from Shape and kept until the next Setup resets it.
  if (!treeSum_) treeSum_ = std::make_unique<TTuraevViroTreeSum>(Shape());
  return *treeSum_;
}

const TTuraevViroModularSum& TTuraevViroCalculator::ModularSum() {
  if (!modularSum_) modularSum_ = std::make_unique<TTuraevViroModularSum>(Shape());
  return *modularSum_;
}

std::function<bool(double)> TTuraevViroCalculator::OrderPoll(int r, long timeLimitMs,
                                                             const std::atomic<int>* stopFlag) {
  // The budget is made with the closure, so the limit counts from the call to OrderPoll. The
  // closure returns false once the limit is spent, after recording it, and otherwise shows
  // progress.
  return [this, r, timeLimitMs, stopFlag, budget = TLimitWorkBudget(timeLimitMs)](double share) {
    ThrowIfStopRequested();
    if (stopFlag != nullptr && stopFlag->load() != 0) throw TComputationStopped();
    if (budget.Spent()) {
      timeLimitUsed_ = timeLimitMs;
      return false;
    }
    ShowProgress(r, share);
    return true;
  };
}

int TTuraevViroCalculator::RunModularSum(int r, int variant, long timeLimitMs,
                                         const std::atomic<int>* stopFlag, TCyclotomicNumber& full,
                                         TCyclotomicNumber& trivial) {
  // The plan first: it is made once for every order, and the limit of this
  // order counts from after it, as when the orders run side by side.
  const TTuraevViroModularSum& sweep = ModularSum();
  return SweepOrder(sweep, r, variant, OrderPoll(r, timeLimitMs, stopFlag), full, trivial);
}

int TTuraevViroCalculator::SweepOrder(const TTuraevViroModularSum& sweep, int r, int variant,
                                      const std::function<bool(double)>& poll,
                                      TCyclotomicNumber& full, TCyclotomicNumber& trivial) {
  // With both parts the full sum is about nine tenths of the work.
  double from = 0;
  // from and span map a part's own share 0..1 onto the whole run; e.g. the even-only part at 0.5
  // shows as 0.9 + 0.1 x 0.5 = 0.95.
  double span = variant == kTuraevViroBoth ? 0.9 : 1;
  const TTuraevViroModularSum::TPoll part = [&](double share) { return poll(from + span * share); };
  using TStatus = TTuraevViroModularSum::TResult::TStatus;
  for (const bool evenOnly : {false, true}) {
    if (evenOnly ? variant == kTuraevViroFull : variant == kTuraevViroTrivialPart) continue;
    TTuraevViroModularSum::TResult value = sweep.Sum(r, evenOnly, part);
    if (value.status == TStatus::kGaveUp) return kTuraevViroTimeLimit;
    // An out-of-range value returns kTuraevViroNeverComputed, which RunStateSum takes as the cue
    // to use the exact methods.
    if (value.status == TStatus::kOutOfRange) return kTuraevViroNeverComputed;
    (evenOnly ? trivial : full) = std::move(value.value);
    from = span;
    span = 1 - from;
  }
  return kTuraevViroDone;
}

void TTuraevViroCalculator::ShowProgress(int r, double share) const {
  if (!progress_) return;
  // How often a view shows progress depends on the wall clock; what it does
  // then must not move the limit.
  const TLimitWorkPause pause;
  progress_(r, share);
}

// A spine with no cells reports width 0 without building a plan.
int TTuraevViroCalculator::TreeWidth() { return cells_.Count() == 0 ? 0 : TreeSum().Width(); }

int TTuraevViroCalculator::SweepWidth() { return cells_.Count() == 0 ? 0 : ModularSum().Width(); }

int TTuraevViroCalculator::RunTreeSum(int r, int variant, long timeLimitMs,
                                      const std::atomic<int>* stopFlag, TCyclotomicNumber& full,
                                      TCyclotomicNumber& trivial) {
  // With both parts the full sum is about nine tenths of the work.
  double from = 0;
  double span = 1;
  const std::function<bool(double)> orderPoll = OrderPoll(r, timeLimitMs, stopFlag);
  auto poll = [&](double share) { return orderPoll(from + span * share); };
  const TTuraevViroTreeSum& sum = TreeSum();
  if (variant != kTuraevViroTrivialPart) {
    if (variant == kTuraevViroBoth) span = 0.9;
    std::optional<TCyclotomicNumber> value = sum.Sum(*tables_, false, poll);
    // An empty result means the poll stopped on the time limit.
    if (!value) return kTuraevViroTimeLimit;
    full = std::move(*value);
    from = span;
    span = 1 - from;
  }
  if (variant != kTuraevViroFull) {
    std::optional<TCyclotomicNumber> value = sum.Sum(*tables_, true, poll);
    if (!value) return kTuraevViroTimeLimit;
    trivial = std::move(*value);
  }
  return kTuraevViroDone;
}

void TTuraevViroCalculator::Store(std::array<TStored, kLastOrder - kFirstOrder + 1>& slots, int r,
                                  int outcome, const TCyclotomicNumber& value, bool keepDone) {
  TStored& slot = slots[static_cast<std::size_t>(r - kFirstOrder)];
  // keepDone lets an earlier done value survive. Otherwise the slot takes the new outcome and
  // keeps a value only when that outcome is done.
  if (keepDone && slot.outcome == kTuraevViroDone) return;
  slot.outcome = outcome;
  slot.value.reset();
  if (outcome == kTuraevViroDone) slot.value = std::make_unique<TCyclotomicNumber>(value);
}

int TTuraevViroCalculator::FullStatus(int r) const {
  // Orders out of range read as status 0, with a null result.
  return InRange(r) ? full_[static_cast<std::size_t>(r - kFirstOrder)].outcome : 0;
}

int TTuraevViroCalculator::TrivialPartStatus(int r) const {
  return InRange(r) ? trivial_[static_cast<std::size_t>(r - kFirstOrder)].outcome : 0;
}

const TCyclotomicNumber* TTuraevViroCalculator::FullResult(int r) const {
  return InRange(r) ? full_[static_cast<std::size_t>(r - kFirstOrder)].value.get() : nullptr;
}

const TCyclotomicNumber* TTuraevViroCalculator::TrivialPartResult(int r) const {
  return InRange(r) ? trivial_[static_cast<std::size_t>(r - kFirstOrder)].value.get() : nullptr;
}

int TTuraevViroCalculator::HighestFullOrder() const {
  // Searches from the highest order down; gives 0 when no order has a value.
  for (int r = kLastOrder; r >= kFirstOrder; --r) {
    if (FullResult(r) != nullptr) return r;
  }
  return 0;
}

int TTuraevViroCalculator::HighestTrivialPartOrder() const {
  for (int r = kLastOrder; r >= kFirstOrder; --r) {
    if (TrivialPartResult(r) != nullptr) return r;
  }
  return 0;
}
