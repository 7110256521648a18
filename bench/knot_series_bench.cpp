#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/output.h"
#include "series/series_runner.h"
#include "shell/options.h"

// Knots and surgeries in bulk, under the default settings:
//   - a knot table series over the prime knots up to 5, 6, 7 and 8 crossings
//     (4, 7, 14 and 35 knots; Dowker codes of Rolfsen's table): knots per
//     second, and how many complements were named;
//   - a framing series on the figure-eight knot, one total tail length W at
//     a time (MinSumOfTails = MaxSumOfTails = W, W = 1 to 10): the surgeries
//     of that total and surgeries per second. The written framing 10/9 has
//     tail 10, so every slope p/q with 0 <= p <= 10, q <= 9 and a tail up to
//     10 is run (a written framing of smaller tail, such as 10/3 with tail 6,
//     would list every longer slope as "Too long tails" and run nothing
//     beyond its own tail).
// Run from the source folder (or set SORVELIN_KNOT_TABLE to the table).

namespace {

TOptionValues Defaults() {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  return options;
}

std::string KnotTable(int maxCrossings, int* knots) {
  const char* given = std::getenv("SORVELIN_KNOT_TABLE");
  std::ifstream file(given != nullptr ? given : "tests/data/knots/prime-knots-8.txt");
  std::string line;
  std::string text = "KnotTable\n";
  *knots = 0;
  while (std::getline(file, line)) {
    const int n = std::atoi(line.c_str());
    if (n < 3 || n > maxCrossings) continue;
    text += line + "\n";
    ++*knots;
  }
  return text;
}

// Knot lines of the report whose complement got a name.
int NamedKnots(const std::string& report) {
  std::istringstream lines(report);
  std::string line;
  int named = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("K", 0) != 0 || line.find(":\t") == std::string::npos) continue;
    if (line.find("unrecognized part") == std::string::npos) ++named;
  }
  return named;
}

void BM_KnotTableSeries(benchmark::State& state) {
  int knots = 0;
  const std::string text = KnotTable(static_cast<int>(state.range(0)), &knots);
  if (knots == 0) {
    state.SkipWithError("the knot table was not found (run from the source folder or set SORVELIN_KNOT_TABLE)");
    return;
  }
  const TOptionValues options = Defaults();
  int named = 0;
  for (auto _ : state) {
    TOutput output;
    TSeriesRunner runner(options, output);
    runner.Run(text);
    named = NamedKnots(output.Text());
  }
  state.counters["knots"] = knots;
  state.counters["named"] = named;
  state.counters["knots_per_s"] =
      benchmark::Counter(static_cast<double>(knots) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KnotTableSeries)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FigureEightFramingSeries(benchmark::State& state) {
  const std::string total = std::to_string(state.range(0));
  const std::string text = "% MinSumOfTails=" + total + "\n% MaxSumOfTails=" + total +
                           "\nlink code 1 -2 3 -4 2 -1 4 -3 framing 10/9 end\n";
  const TOptionValues options = Defaults();
  double surgeries = 0;
  double tooLong = 0;
  for (auto _ : state) {
    TOutput output;
    TSeriesRunner runner(options, output);
    runner.Run(text);
    const std::string report = output.Text();
    tooLong = 0;
    for (std::size_t at = report.find("Too long tails"); at != std::string::npos;
         at = report.find("Too long tails", at + 1))
      ++tooLong;
    const std::size_t at = report.find(" framings handled");
    const std::size_t start = report.rfind('\n', at) + 1;
    surgeries = std::atof(report.substr(start, at - start).c_str());
  }
  state.counters["surgeries"] = surgeries;
  // Slopes of this total that the written framing's tail bound leaves out;
  // 0 when the bench measures what it says.
  state.counters["too_long"] = tooLong;
  state.counters["surgeries_per_s"] =
      benchmark::Counter(surgeries * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FigureEightFramingSeries)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
