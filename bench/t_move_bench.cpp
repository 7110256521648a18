#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "foundation/stop_flags.h"
#include "model/spine.h"
#include "moves/polyhedron_cloud.h"
#include "moves/t_move.h"
#include "moves/t_move_search.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/bench_heap.h"

namespace {

// The Poincare sphere's census triangulation (5 tetrahedra), taken to n
// tetrahedra by random (seeded) T-moves, that is 2-3 moves of the dual.
void LoadLargePoincareSpine(TSpine& spine, int n, unsigned seed) {
  LoadIsoSignature(spine, "fvPQcdecedekrsnrs");
  std::mt19937 random(seed);
  TPolyhedronCloud marker;
  while (spine.Objects().CountOfKind(kVertexKind) < n) {
    marker.MarkTMoveCandidates(spine, false);
    const int edges = spine.Objects().CountOfKind(kEdgeKind);
    const int e = FindTMoveEdge(spine, static_cast<int>(random() % edges) - 1);
    if (e >= 0) PerformTMove(spine, e);
  }
}

// The simplification heeds no limit (kind 2): it is stopped from its
// progress hook once its layer passes `radius` or it holds `count` spines.
void SimplifyUntil(const TSpine& spine, int radius, int count, TPolyhedronCloud& cloud, int* best) {
  std::atomic<int> stop{0};
  TStopFlagScope scope(&stop);
  TTMoveSimplificationHooks hooks;
  hooks.spineAdded = [&](int n, int layer) {
    if (layer > radius || n >= count) stop.store(1);
  };
  SimplifyPolyhedronByTMoves(spine, 2, TTMoveLimits{}, nullptr, &cloud, best, hooks);
}

constexpr int kAnyRadius = 1 << 30;
constexpr int kAnyCount = 1 << 30;

}  // namespace

// Simplification of the dual spine of a 20-tetrahedron triangulation of the
// Poincare sphere until the cloud holds the given number of spines;
// "bytes_per_spine" is the memory the cloud keeps per spine.
static void BM_SimplifyPoincare20(benchmark::State& state) {
  const int limit = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  LoadLargePoincareSpine(spine, 20, 7);
  double bytes = 0;
  int count = 0;
  for (auto _ : state) {
    TPolyhedronCloud cloud;
    SimplifyUntil(spine, kAnyRadius, limit, cloud, nullptr);
    count = cloud.Count();
    bytes = static_cast<double>(cloud.StoredBytes()) / count;
  }
  state.counters["spines"] = count;
  state.counters["bytes_per_spine"] = bytes;
  state.counters["per_spine"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                   benchmark::Counter::kIsRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_SimplifyPoincare20)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

// One T-move and its inverse on spines of n vertices (cost of the rebuild).
static void BM_TMoveAndInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  LoadLargePoincareSpine(spine, n, 3);
  TPolyhedronCloud marker;
  marker.MarkTMoveCandidates(spine, false);
  const int e = FindTMoveEdge(spine, -1);
  for (auto _ : state) {
    TSpine copy;
    spine.CopyTo(copy);
    THandle triangle = PerformTMove(copy, e);
    int cell = 0;
    while (TMoveObjectAt(copy, kCellKind, cell) != triangle.Object()) ++cell;
    triangle.Release();
    benchmark::DoNotOptimize(PerformInverseTMove(copy, cell));
  }
}
BENCHMARK(BM_TMoveAndInverse)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

// The simplification of a 7-vertex spine of L(5,2) (the dual of the Heegaard
// diagram `heegaard 0 5 1 0 2 0`), stopped once it passes the radius given
// (as a comparison's radius limit ends it); "best" is the
// fewest vertices reached. Measured on the shared machine (load 14, 6
// cores): radius 2 (the default) builds 90 spines in 93 ms and finds none
// smaller; 3: 950 spines, 0.59 s, 6 vertices; 4: 10,140 spines, 6.8 s, 5
// vertices. Each layer costs about ten times the one before.
static void BM_SimplifyLensSevenVertices(benchmark::State& state) {
  const int radius = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  LoadIsoSignature(spine, "hLvPQkccefgfggavxaxvvc");
  int count = 0;
  int best = 0;
  for (auto _ : state) {
    TPolyhedronCloud cloud;
    int bestIndex = 0;
    SimplifyUntil(spine, radius, kAnyCount, cloud, &bestIndex);
    count = cloud.Count();
    best = static_cast<int>(cloud.At(bestIndex)->marks.complexity);
  }
  state.counters["spines"] = count;
  state.counters["best"] = best;
}
BENCHMARK(BM_SimplifyLensSevenVertices)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same simplification, stopped from its progress hook once
// the cloud holds the given number of spines: the cost per spine as the cloud
// grows, and the best reached ("radius" is the layer being expanded).
// Measured as above: 1,000 spines 0.49 s, 2,000 1.1 s, 4,000 3.0 s, 8,000
// 6.4 s (x2.3, x6.1, x13 for x2, x4, x8: 0.5 ms a spine growing to 0.8 ms as
// the spines grow), all at radius 4 with best 5 vertices: layer 4, taken in
// order of complexity, reaches 5 vertices within its first spines. From the
// command line 28,748 spines took 20 s (radius 5, still 5 vertices). The 2
// vertices of the minimal spine of L(5,2) were not reached.
static void BM_SimplifyLensUnlimitedUntilCount(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  LoadIsoSignature(spine, "hLvPQkccefgfggavxaxvvc");
  int best = 0;
  int radius = 0;
  for (auto _ : state) {
    std::atomic<int> stop{0};
    TStopFlagScope scope(&stop);
    TTMoveSimplificationHooks hooks;
    hooks.spineAdded = [&](int n, int) {
      if (n >= count) stop.store(1);
    };
    TPolyhedronCloud cloud;
    int bestIndex = 0;
    SimplifyPolyhedronByTMoves(spine, 2, TTMoveLimits{}, nullptr, &cloud, &bestIndex, hooks);
    best = static_cast<int>(cloud.At(bestIndex)->marks.complexity);
    radius = cloud.Radius();
  }
  state.counters["best"] = best;
  state.counters["radius"] = radius;
}
BENCHMARK(BM_SimplifyLensUnlimitedUntilCount)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// How long the simplification takes to return once another thread
// asks it to stop after the given milliseconds of work ("latency_ms", the
// figure that must stay under half a second). Measured: 4.4 ms after 1 s,
// 9.0 ms after 10 s of work.
static void BM_SimplifyLensStopLatency(benchmark::State& state) {
  const auto after = std::chrono::milliseconds(state.range(0));
  TBenchHeap heap;
  TSpine spine;
  LoadIsoSignature(spine, "hLvPQkccefgfggavxaxvvc");
  double latency = 0;
  for (auto _ : state) {
    std::atomic<int> stop{0};
    TStopFlagScope scope(&stop);
    std::chrono::steady_clock::time_point asked;
    std::thread stopper([&] {
      std::this_thread::sleep_for(after);
      asked = std::chrono::steady_clock::now();
      stop.store(1);
    });
    SimplifyPolyhedronByTMoves(spine, 2, TTMoveLimits{}, nullptr);
    const auto returned = std::chrono::steady_clock::now();
    stopper.join();
    latency = std::max(latency, std::chrono::duration<double, std::milli>(returned - asked).count());
  }
  state.counters["latency_ms"] = latency;
}
BENCHMARK(BM_SimplifyLensStopLatency)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
