#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/covering_builder.h"

// All double and triple covers of the closed census sample, grouped by the
// number of tetrahedra (the vertices of the spine): the colourings grow like
// d^(V+1), the cost of each cover with V.

namespace {

// The signatures of the sample with that many tetrahedra:
// $SORVELIN_CLOSED_CENSUS_FILE, else the project's copy (run from the source folder).
std::vector<std::string> SampleSignatures(int tetrahedra) {
  const char* given = std::getenv("SORVELIN_CLOSED_CENSUS_FILE");
  std::ifstream file(given != nullptr ? given : "tests/data/census/closed-census-sample.tsv");
  std::string line;
  std::getline(file, line);  // the header
  std::vector<std::string> signatures;
  while (std::getline(file, line)) {
    if (std::atoi(line.c_str()) != tetrahedra) continue;
    std::size_t at = 0;
    for (int column = 0; column < 2; ++column) at = line.find('\t', at) + 1;
    signatures.push_back(line.substr(at, line.find('\t', at) - at));
  }
  return signatures;
}

void BM_Coverings(benchmark::State& state) {
  SuppressStatus();
  const int d = static_cast<int>(state.range(0));
  const std::vector<std::string> signatures = SampleSignatures(static_cast<int>(state.range(1)));
  if (signatures.empty()) {
    state.SkipWithError("no manifolds of that size in the closed census sample (see SORVELIN_CLOSED_CENSUS_FILE)");
    return;
  }
  std::size_t covers = 0;
  std::uint64_t colourings = 0;
  for (auto _ : state) {
    for (const std::string& signature : signatures) {
      TSpine spine;
      if (LoadIsoSignature(spine, signature) == 0) continue;
      TCoveringBuilder builder;
      std::string error;
      if (builder.SetSource(spine, &error) == 0 || builder.Build(d, &error) == 0) continue;
      covers += builder.Counts().connected;
      colourings += builder.Counts().colourings;
    }
  }
  state.counters["manifolds"] = static_cast<double>(signatures.size());
  state.counters["covers_per_second"] = benchmark::Counter(static_cast<double>(covers), benchmark::Counter::kIsRate);
  state.counters["colourings_per_second"] =
      benchmark::Counter(static_cast<double>(colourings), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Coverings)->ArgsProduct({{2, 3}, {1, 2, 3, 4, 5, 6}})->Unit(benchmark::kMillisecond);

}  // namespace
