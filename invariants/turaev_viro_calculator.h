// TTuraevViroCalculator: the Turaev-Viro invariants of a closed 3-manifold
// from a special spine, exactly, for the orders r = 3..16.
//
// A colouring gives each 2-cell a colour 0..r-2; it is admissible when the
// three colours at every edge form an admissible triple. The invariant of
// order r is
//   sum over admissible colourings of
//     prod_cells (-1)^c [c+1]  *  prod_vertices |c0 .. c5|  *  (-1)^(sum_edges (a+b+c)/2),
// where |c0 .. c5| is the symmetric tetrahedral symbol of the six cells at a
// vertex (TTuraevViroOrderTables). Its homologically trivial part is the same
// sum over the colourings with every colour even. No normalising factor is
// needed: a special spine of a closed manifold is dual to a one-vertex
// triangulation.
//
// The tetrahedral symbol is the Racah sum S times the square roots Delta of
// the triangle weights F of its four edge ends. Each edge of the spine has two
// ends, with the same three cells, so over the whole spine the square roots
// pair up: the product of the symbols is prod_vertices S * prod_edges F, and
// every term of the sum is computed in the cyclotomic field without forms.
//
// At a vertex the six wings are put in tetrahedral order: with the four edge
// ends A, B, C, D, places 0..5 hold the wings AB, AC, AD, CD, BD, BC, so that
// (0,1,2), (0,4,5), (1,3,5), (2,3,4) are the wing triples of A, B, C, D. The
// wings are found from the boundary words alone: the corner between two
// consecutive passages joins the end where one passage ends to the end where
// the next begins, and the classes of edge ends so joined are the vertices.
//
// Cost: the sum is taken by a sweep over the vertices in arithmetic modulo
// primes (turaev_viro_modular_sum.h): its work is the size of the table of
// the open cells' colourings times the extensions per entry, each a few
// dozen machine products. A spine too wide for the sweep is summed by dynamic
// programming over a tree decomposition in the field's exact arithmetic
// (turaev_viro_tree_sum.h), which grows like (r - 1)^w with w the width of
// the decomposition, not like (r - 1)^F. The colouring-by-colouring sum (the
// odometer skips blocks of colourings that fail at the same edge, but still
// visits up to (r - 1)^F colourings, each at about 4V field multiplications)
// stays as the method for a spine too wide for both and as a reference. All
// poll the stop flags within a millisecond or so.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "invariants/colouring_odometer.h"
#include "invariants/cyclotomic_number.h"
#include "invariants/spine_cell_table.h"
#include "invariants/turaev_viro_modular_sum.h"
#include "invariants/turaev_viro_order_tables.h"
#include "invariants/turaev_viro_tree_sum.h"

class TSpine;

// The outcome of one state sum.
enum : int {
  kTuraevViroNeverComputed = 0,
  kTuraevViroDone = 1,
  kTuraevViroOverflow = 2,  // memory ran out (exact arithmetic never overflows)
  kTuraevViroBreak = 3,     // the user stopped it
  kTuraevViroTimeLimit = 4,
};

// How a state sum is taken; the value is the same.
enum class TTuraevViroMethod {
  kModularSweep,       // default; the tree decomposition for a spine too wide for it
  kTreeDecomposition,  // exact field arithmetic; the colourings for a spine too wide
  kColourings,         // every admissible colouring in turn (the reference)
};

// Variants of a state sum.
enum : int {
  kTuraevViroBoth = 1,
  kTuraevViroTrivialPart = 2,
  kTuraevViroFull = 3,
};

class TTuraevViroCalculator {
 public:
  static constexpr int kFirstOrder = TTuraevViroOrderTables::kFirstOrder;
  static constexpr int kLastOrder = TTuraevViroOrderTables::kLastOrder;

  // Loads the cells of the spine (this component) and finds the cells at
  // every edge and vertex. Throws std::invalid_argument, leaving the
  // calculator empty, when the cells do not form a special spine (an edge
  // not on exactly three wings, a vertex whose link is not a tetrahedron's
  // edges).
  void Setup(const TSpine& spine);
  // The same from the cells alone, as their boundary words (signed edge
  // numbers 1..E, E the largest number): what a table file keeps of a
  // spine. The cells are numbered 1..F in the order given; the edge cells
  // are then determined by the words, the vertex cells up to the
  // tetrahedral order chosen at each vertex. Throws as Setup(spine).
  void Setup(TSpineCellTable cells);

  // The state sum of order r (3..16) in the variant; stores and returns the
  // outcome. The order's tables are built inside, so nothing escapes: exhausted
  // memory gives kTuraevViroOverflow; the stop flag (IsStopRequested, or
  // *stopFlag when given) gives kTuraevViroBreak and sets *breakFlag; a time
  // limit above 0 ms that runs out gives kTuraevViroTimeLimit. The limit is
  // counted on the clock of the search limits (foundation/limit_clock.h), as
  // work of the thread that sums, so it ends a sum at the same place however
  // busy the machine is. Throws
  // std::invalid_argument for an order or variant out of range.
  int ComputeOrder(int r, int variant, long timeLimitMs, std::atomic<int>* breakFlag,
                   const std::atomic<int>* stopFlag = nullptr);

  // The state sums of the orders first..last, each as ComputeOrder makes it,
  // with up to `threads` orders at once on threads of their own (the modular
  // sweep only; otherwise one after the other). The calling thread hands the
  // outcome of each order to `finished` in increasing order, as soon as that
  // order and every lower one are done, shows the progress of the lowest
  // order not done, and watches the stop flags (IsStopRequested on this
  // thread, *stopFlag): a stop ends every sum within a poll; the lowest order
  // not done reports kTuraevViroBreak (and sets *breakFlag) and no higher
  // order is reported. The time limit holds per order, as in ComputeOrder:
  // an order is summed by one thread from start to end, and its limit counts
  // that thread's work alone. `finished` returning false ends the run too. Returns
  // the last outcome reported. Memory: the orders running at once each hold
  // their own table.
  int ComputeOrders(int first, int last, int variant, long timeLimitMs, std::atomic<int>* breakFlag,
                    const std::atomic<int>* stopFlag, unsigned threads,
                    const std::function<bool(int r, int outcome)>& finished);

  // The method of the following state sums (default: the modular sweep).
  void SetMethod(TTuraevViroMethod method) { method_ = method; }
  TTuraevViroMethod Method() const { return method_; }
  // The cells coloured together at the widest step of the tree sum; 0 before
  // Setup. Plans the decomposition on first use.
  int TreeWidth();
  // The cells held at once at the widest step of the modular sweep; 0 before
  // Setup. Plans the sweep on first use.
  int SweepWidth();
  // Called now and then during a state sum with its order and the share of
  // it done (0..1), on the computing thread; empty for none.
  void SetProgress(std::function<void(int order, double share)> progress) {
    progress_ = std::move(progress);
  }

  // The stored outcome of order r; 0 outside 3..16 or never computed.
  int FullStatus(int r) const;
  int TrivialPartStatus(int r) const;
  // The stored value when the outcome is done, else null.
  const TCyclotomicNumber* FullResult(int r) const;
  const TCyclotomicNumber* TrivialPartResult(int r) const;
  // The highest order with a stored value; 0 when none.
  int HighestFullOrder() const;
  int HighestTrivialPartOrder() const;
  long TimeLimitUsed() const { return timeLimitUsed_; }

  int VertexCount() const { return vertexCount_; }
  int EdgeCount() const { return edgeCount_; }
  int CellCount() const { return cells_.Count(); }
  const TSpineCellTable& Cells() const { return cells_; }
  // The cell numbers (1-based) at edge e (1-based), and at vertex v in
  // tetrahedral order.
  std::array<int, 3> EdgeCellNumbers(int e) const;
  std::array<int, 6> VertexCellNumbers(int v) const;

  // One colouring looked at by hand (the state sums keep their colours to
  // themselves). ApplyColouring gives cell i the odometer's digit i and
  // takes the odometer's order for the admissibility test; it throws
  // std::invalid_argument, colouring nothing, when the odometer does not have
  // one digit per cell.
  void ApplyColouring(const TColouringOdometer& odometer);
  // True (edge 0) when the three colours at every edge form an admissible
  // triple of the colouring's order; otherwise false with the 1-based number
  // of the first edge that fails. Throws std::logic_error before a colouring
  // is applied.
  bool FirstInadmissibleEdge(int& edge) const;
  // The sum of the colours over the 6V vertex places is divisible by 4.
  // Throws std::logic_error before a colouring is applied.
  bool IsColourSumDivisibleByFour() const;

 private:
  struct TStored {
    int outcome = kTuraevViroNeverComputed;
    std::unique_ptr<TCyclotomicNumber> value;
  };
  static bool InRange(int r) { return r >= kFirstOrder && r <= kLastOrder; }
  void SetupCells(TSpineCellTable cells, int edgeCount);
  void BuildEdgeCells();
  void BuildVertexCells();
  int RunStateSum(int r, int variant, long timeLimitMs, std::atomic<int>* breakFlag,
                  const std::atomic<int>* stopFlag, TCyclotomicNumber& full,
                  TCyclotomicNumber& trivial);
  TStateSumShape Shape() const;
  const TTuraevViroTreeSum& TreeSum();
  const TTuraevViroModularSum& ModularSum();
  // The poll of a state sum of order r: the stop flags (it throws), the time
  // limit (false when it ran out, which it records) and the progress.
  std::function<bool(double)> OrderPoll(int r, long timeLimitMs, const std::atomic<int>* stopFlag);
  // Hands the progress to the callback, if any, outside the work count.
  void ShowProgress(int r, double share) const;
  // kTuraevViroDone, kTuraevViroTimeLimit, or kTuraevViroNeverComputed when
  // the value is beyond the sweep's bounds (another method must sum it).
  int RunModularSum(int r, int variant, long timeLimitMs, const std::atomic<int>* stopFlag,
                    TCyclotomicNumber& full, TCyclotomicNumber& trivial);
  // The sweep of order r in the variant, as RunModularSum; `poll` sees the
  // share of the order done (0..1), throws to stop, and returns false when
  // the time limit ran out.
  static int SweepOrder(const TTuraevViroModularSum& sweep, int r, int variant,
                        const std::function<bool(double)>& poll, TCyclotomicNumber& full,
                        TCyclotomicNumber& trivial);
  int RunTreeSum(int r, int variant, long timeLimitMs, const std::atomic<int>* stopFlag,
                 TCyclotomicNumber& full, TCyclotomicNumber& trivial);
  void Store(std::array<TStored, kLastOrder - kFirstOrder + 1>& slots, int r, int outcome,
             const TCyclotomicNumber& value, bool keepDone);

  TSpineCellTable cells_;
  int vertexCount_ = 0;
  int edgeCount_ = 0;
  std::vector<const TSpineCellRecord*> edgeCells_;    // 3 per edge
  std::vector<const TSpineCellRecord*> vertexCells_;  // 6 per vertex
  std::unique_ptr<TTuraevViroOrderTables> tables_;    // the last order's
  std::array<TStored, kLastOrder - kFirstOrder + 1> full_;
  std::array<TStored, kLastOrder - kFirstOrder + 1> trivial_;
  long timeLimitUsed_ = 0;
  int colouringOrder_ = 0;  // of the colouring ApplyColouring gave the cells; 0 for none
  TTuraevViroMethod method_ = TTuraevViroMethod::kModularSweep;
  std::unique_ptr<TTuraevViroTreeSum> treeSum_;  // planned on first use
  std::unique_ptr<TTuraevViroModularSum> modularSum_;  // planned on first use
  std::function<void(int, double)> progress_;
};
