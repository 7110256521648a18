#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "series/graph_crystallizations.h"

// The series of graph codes over 200 sphere graph codes of order 6 and of
// order 8 (12 and 16 vertices; tests/data/graph_codes, run from the source
// folder): graphs per second. The search is exponential in the order, but
// the joinability rule cuts most of it, so the cost per graph grows slowly.

namespace {

std::string GraphCodes(int order) {
  std::ifstream file("tests/data/graph_codes/sphere-order-" + std::to_string(order) + ".txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void BM_GraphCrystallizationSeries(benchmark::State& state) {
  const std::string codes = GraphCodes(static_cast<int>(state.range(0)));
  TGraphCrystallizationTotals totals;
  for (auto _ : state) benchmark::DoNotOptimize(RunGraphCrystallizationSeries(codes, &totals));
  if (totals.graphs == 0) state.SkipWithError("no graph codes (run from the source folder)");
  state.counters["graphs"] = static_cast<double>(totals.graphs);
  state.counters["per_graph"] =
      benchmark::Counter(static_cast<double>(totals.graphs) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GraphCrystallizationSeries)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
