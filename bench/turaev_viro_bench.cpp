// Turaev-Viro state sums as the commands take them: the spine reduced by
// T-moves and their inverses, then the sum by the sweep modulo primes (the
// tree decomposition for a spine too wide for it).
//
//  - BM_TuraevViroCensusOrder/r: order r on the dual spine of every closed
//    census triangulation of at most six tetrahedra in the test sample
//    (minimal already, so no reduction is tried); "s_per_spine".
//  - BM_TuraevViroScrambledAllOrders/n: every order 3..16 (the full value) on
//    a census manifold given by a triangulation grown by random 2-3 moves to
//    n tetrahedra, as a triangulation that comes out of a construction is:
//    6 tetrahedra for a manifold of 2, 9 and 10 for manifolds of 4 and 5,
//    and 12, 24, 48 (x2, x4, x8) for the manifold of 4 again.
//  - BM_TuraevViroScrambledAsGiven/n/r: the sum of order r on such a spine
//    without the reduction: the cost grows with the width of the sweep
//    ("sweep_width"; "width" is the tree decomposition's), not with the
//    number of cells.
//  - BM_TuraevViroColourings/t/r: the sum colouring by colouring on the
//    census spines of t tetrahedra, the method that the tree sum replaced.
//  - BM_TuraevViroHyperbolicAllOrders/i: every order 3..16 (the full value)
//    on hyperbolic census manifolds of 8 to 10 tetrahedra, as the command
//    takes them: 0 the Weeks manifold (9), 1 the 10-tetrahedron manifold of
//    volume 1.5295, 2 and 3 the two other closed ones of 9 in the test sample,
//    4 the cusped t12838 (8). An independent program took 14.1 s and 13.6 s
//    for the first two on a machine where the exact tree sum took 86.7 s and
//    26.7 s; "sweep_width" is the most cells the sweep holds at once.
//  - BM_TuraevViroWeeksOrder/r: one order of the Weeks manifold, r = 4, 8,
//    16: the growth with the order (the colours per cell, x2 and x4).
//  - BM_TuraevViroWeeksTreeSum/r: the same by the exact tree sum, the method
//    that the modular sweep replaced.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "invariants/state_sum_spine.h"
#include "invariants/turaev_viro_calculator.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/bench_heap.h"
#include "support/scrambled_spine.h"

namespace {

struct TCensusSpine {
  int tetrahedra = 0;
  std::unique_ptr<TSpine> spine;
};

// The closed census sample's triangulations of at most six tetrahedra.
const std::vector<TCensusSpine>& SmallCensus() {
  static const std::vector<TCensusSpine> census = [] {
    std::vector<TCensusSpine> list;
    std::ifstream in(std::string(SORVELIN_TEST_DATA_DIR) + "/census/closed-census-sample.tsv");
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string tets, name, signature;
      if (!std::getline(fields, tets, '\t') || !std::getline(fields, name, '\t') ||
          !std::getline(fields, signature, '\t')) {
        continue;
      }
      TCensusSpine entry;
      entry.tetrahedra = std::stoi(tets);
      if (entry.tetrahedra > 6) continue;
      entry.spine = std::make_unique<TSpine>();
      if (LoadIsoSignature(*entry.spine, signature) != 1) continue;
      list.push_back(std::move(entry));
    }
    return list;
  }();
  return census;
}

// All orders (full value) on the spine, reduced first as the commands do.
bool AllOrdersReduced(const TSpine& spine, int first, int last) {
  const TStateSumSpine reduction = ReduceSpineForStateSum(spine);
  TTuraevViroCalculator calculator;
  calculator.Setup(reduction.reduced ? *reduction.reduced : spine);
  for (int r = first; r <= last; ++r) {
    if (calculator.ComputeOrder(r, kTuraevViroFull, -1, nullptr) != kTuraevViroDone) return false;
  }
  return true;
}

// The grown triangulation of n tetrahedra (see above), as its dual spine.
bool LoadScrambledOfSize(TSpine& spine, int n) {
  if (n == 6) return LoadScrambledSpine(spine, "cPcbbbqxh", 4, 46);  // S^3/Q_8, 2 tetrahedra
  if (n == 10) return LoadScrambledSpine(spine, "fLAMcbcbdeehhwhxj", 5, 46);  // 5 tetrahedra
  return LoadScrambledSpine(spine, "eLAkbcbddhhjhk", n - 4, 46);  // 4 tetrahedra
}

}  // namespace

static void BM_TuraevViroCensusOrder(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  SuppressStatus();
  const std::vector<TCensusSpine>& census = SmallCensus();
  for (auto _ : state) {
    // A fresh calculator for each spine, as a census run makes them.
    for (const TCensusSpine& entry : census) {
      TTuraevViroCalculator calculator;
      calculator.Setup(*entry.spine);
      if (calculator.ComputeOrder(order, kTuraevViroFull, -1, nullptr) != kTuraevViroDone) {
        state.SkipWithError("not finished");
      }
    }
  }
  UnsuppressStatus();
  state.counters["spines"] = static_cast<double>(census.size());
  state.counters["s_per_spine"] = benchmark::Counter(
      static_cast<double>(census.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TuraevViroCensusOrder)
    ->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Arg(16)
    ->Unit(benchmark::kMillisecond);

static void BM_TuraevViroScrambledAllOrders(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  if (!LoadScrambledOfSize(spine, n)) {
    state.SkipWithError("no scrambled spine");
    return;
  }
  for (auto _ : state) {
    if (!AllOrdersReduced(spine, 3, 16)) state.SkipWithError("not finished");
  }
  state.counters["tetrahedra"] = spine.Objects().CountOfKind(kVertexKind);
  state.counters["reduced_to"] = ReduceSpineForStateSum(spine).vertices;
}
BENCHMARK(BM_TuraevViroScrambledAllOrders)
    ->Arg(6)->Arg(9)->Arg(10)->Arg(12)->Arg(15)->Arg(24)->Arg(48)
    ->Unit(benchmark::kMillisecond);

static void BM_TuraevViroScrambledAsGiven(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  TBenchHeap heap;
  TSpine spine;
  if (!LoadScrambledOfSize(spine, n)) {
    state.SkipWithError("no scrambled spine");
    return;
  }
  TTuraevViroCalculator calculator;
  calculator.Setup(spine);
  for (auto _ : state) {
    if (calculator.ComputeOrder(order, kTuraevViroFull, -1, nullptr) != kTuraevViroDone) {
      state.SkipWithError("not finished");
    }
  }
  state.counters["cells"] = calculator.CellCount();
  state.counters["width"] = calculator.TreeWidth();
  state.counters["sweep_width"] = calculator.SweepWidth();
}
BENCHMARK(BM_TuraevViroScrambledAsGiven)
    ->ArgsProduct({{6, 12, 24, 48}, {5, 8}})
    ->Unit(benchmark::kMillisecond);

static void BM_TuraevViroColourings(benchmark::State& state) {
  const int tetrahedra = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  SuppressStatus();
  std::vector<std::unique_ptr<TTuraevViroCalculator>> calculators;
  for (const TCensusSpine& entry : SmallCensus()) {
    if (entry.tetrahedra != tetrahedra) continue;
    auto calculator = std::make_unique<TTuraevViroCalculator>();
    calculator->Setup(*entry.spine);
    calculator->SetMethod(TTuraevViroMethod::kColourings);
    calculators.push_back(std::move(calculator));
  }
  for (auto _ : state) {
    for (auto& calculator : calculators) calculator->ComputeOrder(order, kTuraevViroFull, -1, nullptr);
  }
  UnsuppressStatus();
  state.counters["s_per_spine"] = benchmark::Counter(
      static_cast<double>(calculators.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TuraevViroColourings)
    ->ArgsProduct({{2, 4, 6}, {5, 8}})
    ->Unit(benchmark::kMillisecond);

namespace {

constexpr const char* kHyperbolic[] = {
    "jLvAMPQadfgghhiiijaqgjqxims",     // Weeks, closed, 9 tetrahedra
    "kLLLALQkcegfegjiijjhqhaxrlmhlf",  // closed, 10
    "jLvALQQadfgfihhiijaqjvuxxec",     // closed, 9
    "jLLvQMQcdfeghiihihsqaggqtni",     // closed, 9
    "iLMzMPcbcdefghhhhxqqxhhti",       // t12838, one cusp, 8
};

}  // namespace

static void BM_TuraevViroHyperbolicAllOrders(benchmark::State& state) {
  const char* signature = kHyperbolic[state.range(0)];
  TBenchHeap heap;
  TSpine spine;
  if (LoadIsoSignature(spine, signature) != 1) {
    state.SkipWithError("no spine");
    return;
  }
  for (auto _ : state) {
    if (!AllOrdersReduced(spine, 3, 16)) state.SkipWithError("not finished");
  }
  state.counters["tetrahedra"] = spine.Objects().CountOfKind(kVertexKind);
  TTuraevViroCalculator calculator;
  calculator.Setup(spine);
  state.counters["sweep_width"] = calculator.SweepWidth();
}
BENCHMARK(BM_TuraevViroHyperbolicAllOrders)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);

namespace {

void WeeksOrder(benchmark::State& state, TTuraevViroMethod method) {
  const int order = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  if (LoadIsoSignature(spine, kHyperbolic[0]) != 1) {
    state.SkipWithError("no spine");
    return;
  }
  TTuraevViroCalculator calculator;
  calculator.Setup(spine);
  calculator.SetMethod(method);
  for (auto _ : state) {
    if (calculator.ComputeOrder(order, kTuraevViroFull, -1, nullptr) != kTuraevViroDone) {
      state.SkipWithError("not finished");
    }
  }
}

}  // namespace

static void BM_TuraevViroWeeksOrder(benchmark::State& state) {
  WeeksOrder(state, TTuraevViroMethod::kModularSweep);
}
BENCHMARK(BM_TuraevViroWeeksOrder)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

static void BM_TuraevViroWeeksTreeSum(benchmark::State& state) {
  WeeksOrder(state, TTuraevViroMethod::kTreeDecomposition);
}
BENCHMARK(BM_TuraevViroWeeksTreeSum)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
