#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/private_heap.h"
#include "foundation/status_reporter.h"
#include "model/detail.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/collapsing.h"
#include "moves/move_families.h"
#include "moves/move_rollback.h"
#include "moves/move_types.h"
#include "moves/step_loop.h"
#include "moves/torus_coordinates.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"
#include "shell/options.h"
#include "support/bench_heap.h"
#include "support/random_spine.h"
#include "support/torus_knot.h"

// The collapsings and reductions that follow cutting a cell out of the spine
// of n true vertices; "per_move" is the time per collapsing or reduction.
static void BM_CollapsingsAfterCut(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  InitMoveOrderTable();
  QuietMode.store(1);
  {
    // The first seeded spine with a cell whose cut leaves something to collapse.
    TSpine original;
    int chosen = -1;
    auto cut = [&](TSpine& spine, int cell) {
      original.CopyTo(spine);
      spine.Objects().SetCreationTag(kMoveCutting);
      spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(cell)));
    };
    for (unsigned seed = 11; seed < 31 && chosen < 0; ++seed) {
      original.Clear();
      if (!BuildRandomThickenedSpine(original, n, seed)) continue;
      for (int i = 0; i < original.Objects().CountOfKind(kCellKind) && chosen < 0; ++i) {
        TSpine spine;
        cut(spine, i);
        if (FindReductionCell(spine) != -1) chosen = i;
      }
    }
    if (chosen < 0) state.SkipWithError("no cut leaves a cell to collapse");
    long long moves = 0;
    for (auto _ : state) {
      state.PauseTiming();
      TSpine spine;
      cut(spine, chosen);
      state.ResumeTiming();
      moves += RunCollapsings(spine, nullptr, 1);
    }
    // Collapsings and the reductions that follow them.
    state.counters["per_move"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["moves"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
  }
  QuietMode.store(0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_CollapsingsAfterCut)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// One step of the default moves on a special spine to which no move applies:
// the cost of asking every finder.
static void BM_StepFindsNothing(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  InitMoveOrderTable();
  {
    TSpine spine;
    if (!BuildRandomThickenedSpine(spine, n, 5)) state.SkipWithError("the spine did not thicken");
    for (auto _ : state) benchmark::DoNotOptimize(MakeSimplificationStep(1, spine, nullptr, TMoveChoice{}, nullptr, nullptr));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_StepFindsNothing)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();

// The whole-spine scans of the counterpass and short-curve finders: every
// cell tested, as a finder does when no cell qualifies.
static void BM_CounterpassAndCurveScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  InitMoveOrderTable();
  {
    TSpine spine;
    if (!BuildRandomThickenedSpine(spine, n, 5)) state.SkipWithError("the spine did not thicken");
    const int cells = spine.Objects().CountOfKind(kCellKind);
    for (auto _ : state) {
      int found = 0;
      for (int i = 0; i < cells; ++i) found += TestCounterpass(spine, i) + ClassifyCellCurveAt(spine, i);
      benchmark::DoNotOptimize(found);
      int type = 0;
      benchmark::DoNotOptimize(FindCurveLength4WithPiercing(spine, &type));
    }
    state.counters["cells"] = cells;
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_CounterpassAndCurveScan)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->Complexity();

// The default moves on the +1 surgery of the (2,n) torus knot, as the first
// leaf of its recognition makes them (without rollback copies). Every step scans the cells for a
// counterpass, whose test of a cell next to the boundary torus (thousands of
// edges) asks whether an edge is a bridge of the torus: the bridges are
// found once per scan, where a path search per cell made each scan
// quadratic. The steps themselves still grow with the spine, and so does
// their number.
static void BM_DefaultMovesOfTorusKnotSurgery(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PrepareMoves(TOptionValues{});
  QuietMode.store(1);
  SuppressStatus();
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  std::string text = TorusKnotCode(n);
  text.insert(text.size() - 3, "framing 1 ");
  if (document.ParseDocumentText(text.c_str(), TOptionValues{}) == 0) state.SkipWithError("the code did not parse");
  document.EnsureThickened();
  for (auto _ : state) {
    state.PauseTiming();
    TSpine spine;
    document.Spine().CopyTo(spine);
    state.ResumeTiming();
    {
      // As at a leaf of the search, which keeps a copy of its own to go
      // back to, the moves make no rollback copies.
      TOptimisticMoves optimistic;
      for (int i = 0; spine.ComponentAt(i) != nullptr; ++i) RunStepsUntilStable(*spine.ComponentAt(i), nullptr);
    }
    state.PauseTiming();
    spine.Clear();
    state.ResumeTiming();
  }
  UnsuppressStatus();
  QuietMode.store(0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_DefaultMovesOfTorusKnotSurgery)
    ->Arg(251)
    ->Arg(501)
    ->Arg(1001)
    ->Arg(2001)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

// One short curve on a copy of the spine (the copy is not timed; the move's
// own rollback copy is). The reduced random spines have too few cells for a
// counterpass to qualify.
static void BM_ShortCurveMove(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  InitMoveOrderTable();
  QuietMode.store(1);
  {
    // The first seeded spine with a cell that qualifies.
    TSpine original;
    int cell = -1;
    for (unsigned seed = 5; seed < 105 && cell < 0; ++seed) {
      original.Clear();
      if (!BuildRandomThickenedSpine(original, n, seed)) continue;
      cell = FindShortCurveCell(original, 1);
    }
    if (cell < 0) state.SkipWithError("no cell qualifies");
    for (auto _ : state) {
      state.PauseTiming();
      TSpine spine;
      original.CopyTo(spine);
      state.ResumeTiming();
      benchmark::DoNotOptimize(PerformCellCurveMove(spine, cell, kMoveShortCurve, nullptr));
    }
  }
  QuietMode.store(0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ShortCurveMove)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->Complexity();

// Curves drawn on the four torus boundaries of the star form heegaard * n 0 0
// 1 2 2 and related to each other (the tori grow with n): the time of
// SetBoundaryCoordinates alone, the labels cleared before each run. It grows
// linearly with n (it was quadratic: 13 s at n = 4001 from the command line).
static void BM_TorusCoordinatesOfLargeTori(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  const std::string text = "heegaard * " + std::to_string(n) + " 0 0 1 2 2";
  if (document.ParseDocumentText(text.c_str(), TOptionValues{}) != 1) {
    state.SkipWithError("no spine");
    return;
  }
  document.EnsureThickened();
  TSpine& spine = document.Spine();
  for (auto _ : state) {
    state.PauseTiming();
    for (TSpine* s = &spine; s != nullptr; s = s->Next())
      for (int i = 0; i < s->BoundaryCount(); ++i) s->BoundarySurfaceAt(i)->ResetEdgeLabels(-1);
    state.ResumeTiming();
    SetBoundaryCoordinates(spine);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TorusCoordinatesOfLargeTori)->Arg(501)->Arg(1001)->Arg(2001)->Arg(4001)->Unit(benchmark::kMillisecond)->Complexity();
