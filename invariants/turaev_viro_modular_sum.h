// TTuraevViroModularSum: the Turaev-Viro state sum of a special spine, exact,
// by a sweep over its vertices in arithmetic modulo primes.
//
// The sweep. The vertices are taken one at a time in a planned order; a
// table maps each colouring of the active cells (those met both by a vertex
// taken and by one still to come) to the sum, over the colourings of the
// cells already finished, of the product of the weights of everything taken
// so far. Taking a vertex extends every entry by the colours of its cells
// not yet seen (the edges whose three cells are then known are checked at
// once, so inadmissible extensions are cut early), multiplies in the weights
// of the new cells, of the edges completed and the Racah sum of the vertex,
// and sums out the cells that no later vertex meets. A vertex that meets no
// new cell is taken in the same step as the one before it, so the table
// between the two is never made. Only the table read and the table made are
// held, so memory is the largest tables, not the product of the step sizes;
// the work is the table's size times the extensions per entry. The order is
// chosen by dynamic programming over the subsets of vertices (the best of
// several greedy plans beyond kExactPlanVertices), minimising the sum over
// the steps of about (r-1)^(cells held), which is near the true cost on
// census spines.
//
// The arithmetic. The value lies in the real cyclotomic field K of order r,
// of degree d. Modulo a prime p = 1 (mod 2r) the ring of integers of K maps
// onto d copies of Z/p, one per embedding 2cos(pi/r) -> 2cos(j pi/r), j prime
// to 2r (turaev_viro_lane_weights.h); a table entry is d residues and a
// product d modular products. From the residues of one prime the
// coefficients follow mod p by solving the d x d system of the embeddings;
// the Chinese remainder theorem over enough primes gives them exactly. How
// many primes are enough is proved, not guessed: the first pass also
// carries, in floating point with a generous margin, a bound on |sigma_j| of
// every entry (the sum of absolute values of the products), whence a bound
// on the coefficients of the value; and, per prime l dividing 2r, the least
// l-adic valuation over the products summed, whence a D (a product of powers
// of those l) with D times the value an algebraic integer, whose
// coefficients on the basis are integers. They lie below D times the bound,
// so a modulus above twice that determines them.
//
// Cost: every prime's pass repeats the sweep. Values of census manifolds up
// to order 16 need one or two primes of 62 bits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "invariants/cyclotomic_number.h"
#include "invariants/turaev_viro_tree_sum.h"

class TTuraevViroModularSum {
 public:
  // Cells held at once at most (the table keys hold 4 bits a cell).
  static constexpr int kMaxWidth = 16;
  // Spines of at most this many vertices get the best order of the sweep.
  static constexpr int kExactPlanVertices = 18;

  // Plans the sweep. Polls the stop flag while it plans.
  explicit TTuraevViroModularSum(TStateSumShape shape);

  // The most cells held at one step of the plan.
  int Width() const { return width_; }
  // The spine has a vertex, at most 64 cells, every cell at a vertex and a
  // plan within kMaxWidth.
  bool Feasible() const { return feasible_; }

  // Called every few thousand steps with the share of the work done (0..1);
  // it may throw (TComputationStopped) or return false to give up.
  using TPoll = std::function<bool(double share)>;

  struct TResult {
    enum class TStatus { kDone, kGaveUp, kOutOfRange } status = TStatus::kDone;
    TCyclotomicNumber value;
  };

  // Sums with this many primes more than the bound asks for: the value must
  // come out the same (a check of the reconstruction for the tests).
  void SetExtraPrimes(int count) { extraPrimes_ = count; }

  // The state sum of order r (3..16) over the colourings with colours
  // 0..r-2 (or only the even ones). kOutOfRange when the bound on the value
  // does not fit a double (never on census spines): the caller sums another
  // way. Requires Feasible(). Const: sums of several orders may run at once
  // on distinct threads.
  TResult Sum(int r, bool evenOnly, const TPoll& poll) const;

 private:
  // One step of the sweep: a vertex, with the following ones that meet no
  // new cell (taken at once, so that the table between them is never made),
  // and what the extension of an entry needs. Each active cell has a 4-bit
  // slot of the key.
  struct TStep {
    std::vector<std::array<int, 6>> vertexSlots;  // per vertex, the slots of its six cells
    std::vector<int> newSlots;          // slots of the cells first met here, in colouring order
    std::vector<std::vector<std::array<int, 3>>> checks;  // per new cell: the edges it completes
    std::uint64_t keepMask = 0;  // clears the slots of the cells finished here
  };
  // What a pass leaves: per prime the d residues of the value; with bounds
  // also per embedding a bound of its absolute value and per prime dividing
  // 2r a lower bound of its valuation.
  struct TPassResult {
    std::vector<std::vector<std::uint64_t>> residues;
    std::vector<double> abs;
    std::vector<int> valuation;
  };

  void PlanOrder(const std::vector<std::uint64_t>& cellsAt);
  void PlanSteps();
  TPassResult Pass(int r, const std::vector<std::uint64_t>& primes, bool bounds, bool evenOnly,
                   const std::function<void(double)>& tick) const;

  TStateSumShape shape_;
  std::vector<int> vertexOrder_;
  std::vector<TStep> steps_;
  int width_ = 0;
  bool feasible_ = false;
  int extraPrimes_ = 0;
};
