#include <benchmark/benchmark.h>

#include "series/four_valent_graph_signs.h"
#include "series/four_valent_graphs.h"
#include "series/graph_enumeration_run.h"

// The enumeration of connected 4-valent multigraphs on 6, 7, 8 and 9
// vertices (97, 359, 1635 and 8296 graphs): the whole enumeration over every
// loop count, with the time per graph as a counter. The search is
// exponential, so the time per graph grows with n; the ratio between sizes
// is what to watch.

namespace {

void BM_FourValentGraphs(benchmark::State& state) {
  const int vertices = static_cast<int>(state.range(0));
  std::int64_t graphs = 0;
  for (auto _ : state) {
    graphs = 0;
    for (int loops = 0; loops <= MostLoopsOfFourValentGraph(vertices); ++loops) {
      TFourValentGraphEnumerator enumerator(vertices, loops);
      while (enumerator.Next()) ++graphs;
    }
    benchmark::DoNotOptimize(graphs);
  }
  state.counters["graphs"] = static_cast<double>(graphs);
  state.counters["per_graph"] = benchmark::Counter(static_cast<double>(graphs) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FourValentGraphs)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);

// The same with the sign table of every graph, as the graph file gets it:
// the difference is the cost of the sign rows.
void BM_FourValentGraphsWithSigns(benchmark::State& state) {
  const int vertices = static_cast<int>(state.range(0));
  std::int64_t graphs = 0;
  std::int64_t rows = 0;
  for (auto _ : state) {
    graphs = 0;
    rows = 0;
    for (int loops = 0; loops <= MostLoopsOfFourValentGraph(vertices); ++loops) {
      TFourValentGraphEnumerator enumerator(vertices, loops);
      while (enumerator.Next()) {
        ++graphs;
        rows += static_cast<std::int64_t>(
            FourValentSignTable(enumerator.Current(), enumerator.CurrentAutomorphisms()).rows.size());
      }
    }
    benchmark::DoNotOptimize(rows);
  }
  state.counters["graphs"] = static_cast<double>(graphs);
  state.counters["sign_rows"] = static_cast<double>(rows);
  state.counters["per_graph"] = benchmark::Counter(static_cast<double>(graphs) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FourValentGraphsWithSigns)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);

}  // namespace
