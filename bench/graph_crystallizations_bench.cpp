#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "series/graph_crystallizations.h"

// The series of graph codes, graphs per second, on two kinds of input (run
// from the source folder; the codes are in tests/data/graph_codes):
//  - 200 sphere graph codes of order 6 and of order 8 drawn at random: none
//    of them yields a crystallization, so this measures the search cut short
//    by the joinability rule, the common case of a census;
//  - 24 graph codes each of orders 6 to 10 (19 for order 6, all there are)
//    that do yield crystallizations (found by running the search over every
//    sphere graph code of those orders with one first word per cycle type,
//    for order 10 over the first 1,867 that yield any): the
//    search then runs to its complete matchings, so this measures the
//    matching search itself and its growth with the order.

namespace {

std::string GraphCodes(const std::string& name) {
  std::ifstream file("tests/data/graph_codes/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void RunSeries(benchmark::State& state, const std::string& codes) {
  TGraphCrystallizationTotals totals;
  for (auto _ : state) benchmark::DoNotOptimize(RunGraphCrystallizationSeries(codes, &totals));
  if (totals.graphs == 0) state.SkipWithError("no graph codes (run from the source folder)");
  state.counters["graphs"] = static_cast<double>(totals.graphs);
  state.counters["crystallizations"] = static_cast<double>(totals.crystallizations);
  state.counters["per_graph"] =
      benchmark::Counter(static_cast<double>(totals.graphs) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GraphCrystallizationSeries(benchmark::State& state) {
  RunSeries(state, GraphCodes("sphere-order-" + std::to_string(state.range(0)) + ".txt"));
}
BENCHMARK(BM_GraphCrystallizationSeries)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_CrystallizingGraphCodes(benchmark::State& state) {
  RunSeries(state, GraphCodes("crystallizing-order-" + std::to_string(state.range(0)) + ".txt"));
}
BENCHMARK(BM_CrystallizingGraphCodes)->DenseRange(6, 10)->Unit(benchmark::kMillisecond);

}  // namespace
