// Gluings per second of the spine enumeration over a four-vertex graph: the
// first N gluings of the loop-free graph 10 for N x1, x2, x4, x8 (growth
// should be linear), and one whole graph (6^8 = 1,679,616 gluings).
#include <benchmark/benchmark.h>

#include <string>

#include "research/small_graph_spines.h"

namespace {

void BM_FourVertexGraphGluings(benchmark::State& state) {
  const auto limit = static_cast<std::uint64_t>(state.range(0));
  const int graph = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::string report;
    TGraphSpineCounts counts;
    WriteGraphSpines(graph, &report, counts, limit);
    benchmark::DoNotOptimize(report);
    state.SetItemsProcessed(state.items_processed() + static_cast<std::int64_t>(counts.variants));
  }
}
BENCHMARK(BM_FourVertexGraphGluings)
    ->Args({20000, 9})
    ->Args({40000, 9})
    ->Args({80000, 9})
    ->Args({160000, 9})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourVertexGraphGluings)->Args({0, 9})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
