#include <benchmark/benchmark.h>

#include <string>

#include "foundation/private_heap.h"
#include "foundation/status_reporter.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/spine.h"
#include "moves/cell_reductions.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "support/bench_heap.h"

// The cell reductions on the two kinds of large spine that used to make them
// quadratic: the spine a Heegaard diagram of many arcs builds (the builder
// runs the reductions on it), and one cell with many edges. Sizes x1, x2, x4
// and x8, with the fitted growth (BigO): the goal is near-linear growth. The
// largest diagram, `heegaard 0 65535 1 0 2 0`, is the one users reported.

namespace {

// `heegaard 0 n 1 0 2 0`: a lens space with H_1 = Z_n, whose complex has about 6n
// objects before the reductions and n cells after them, some of them long
// (n odd, else the arcs do not close into two curves).
std::string HeegaardText(int n) { return "heegaard 0 " + std::to_string(n) + " 1 0 2 0"; }

// One cell bounded by n different edges in a row.
std::string OneCellText(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + (i < n ? " " : "\n");
  return text;
}

}  // namespace

// The whole Heegaard builder: diagram, extended diagram, complex, reductions.
static void BM_HeegaardSpineBuilder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  QuietMode.store(1);
  const std::string text = HeegaardText(n);
  int cells = 0;
  for (auto _ : state) {
    TSpine spine;
    if (LoadHeegaardDiagram(spine, text.c_str()) != 1) state.SkipWithError("the diagram was not built");
    cells = spine.Objects().CountOfKind(kCellKind);
  }
  state.counters["cells"] = cells;
  QuietMode.store(0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_HeegaardSpineBuilder)
    ->Arg(8191)->Arg(16383)->Arg(32767)->Arg(65535)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity();

// The thickening of the built spine, which short-information adds.
static void BM_HeegaardSpineThickening(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  QuietMode.store(1);
  const std::string text = HeegaardText(n);
  for (auto _ : state) {
    state.PauseTiming();
    TSpine spine;
    if (LoadHeegaardDiagram(spine, text.c_str()) != 1) state.SkipWithError("the diagram was not built");
    state.ResumeTiming();
    benchmark::DoNotOptimize(spine.Thicken(1));
  }
  QuietMode.store(0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_HeegaardSpineThickening)
    ->Arg(8191)->Arg(16383)->Arg(32767)->Arg(65535)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity();

// RunCellReductions on one cell of n edges: n - 1 superfluous vertices go.
static void BM_OneCellReductions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSuppressObjectNamesScope names(0);
  QuietMode.store(1);
  const std::string text = OneCellText(n);
  int removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TBoundaryCurvesPresentation presentation;
    if (presentation.Parse(text.c_str()) == 0) state.SkipWithError("the text was not read");
    TSpine spine;
    presentation.BuildSpine(spine);
    state.ResumeTiming();
    removed = RunCellReductions(spine);
  }
  state.counters["reductions"] = removed;
  QuietMode.store(0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_OneCellReductions)
    ->Arg(6250)->Arg(12500)->Arg(25000)->Arg(50000)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity();
