#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/one_vertex_spines.h"
#include "support/random_spine.h"

// One-vertex spines: the cost of a cut (spine build, signature, graph code)
// and of its grouping (the covering test of the sphere graphs and the
// isomorphism test of the spines in a matching group), by the number V of
// vertices of the given spine. The trees grow exponentially with V, so each
// run stops after kSpines different one-vertex spines; what grows with V is
// the cost per tree. The last benchmark runs through every tree.

namespace {

constexpr int kSpines = 8;

// The signatures of the closed census sample with that many tetrahedra:
// $SORVELIN_CLOSED_CENSUS_FILE, else the project's copy (run from the source folder).
std::vector<std::string> SampleSignatures(int tetrahedra, std::size_t most) {
  const char* given = std::getenv("SORVELIN_CLOSED_CENSUS_FILE");
  std::ifstream file(given != nullptr ? given : "tests/data/census/closed-census-sample.tsv");
  std::string line;
  std::getline(file, line);  // the header
  std::vector<std::string> signatures;
  while (std::getline(file, line) && signatures.size() < most) {
    if (std::atoi(line.c_str()) != tetrahedra) continue;
    std::size_t at = 0;
    for (int column = 0; column < 2; ++column) at = line.find('\t', at) + 1;
    signatures.push_back(line.substr(at, line.find('\t', at) - at));
  }
  return signatures;
}

void Measure(benchmark::State& state, const std::vector<TSpine*>& spines) {
  std::uint64_t trees = 0;
  std::uint64_t found = 0;
  for (auto _ : state) {
    for (TSpine* spine : spines) {
      TOneVertexSpineSearch search;
      std::string error;
      if (search.SetSource(*spine, &error) == 0) continue;
      search.Run(kSpines);
      trees += search.TreesBuilt();
      found += static_cast<std::uint64_t>(search.SpineCount());
    }
  }
  state.counters["spines"] = static_cast<double>(spines.size());
  state.counters["trees_per_second"] = benchmark::Counter(static_cast<double>(trees), benchmark::Counter::kIsRate);
  state.counters["one_vertex_spines_per_second"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kIsRate);
}

// The first three census spines of V = 2, 4, 8 vertices.
void BM_OneVertexSpinesCensus(benchmark::State& state) {
  SuppressStatus();
  const std::vector<std::string> signatures = SampleSignatures(static_cast<int>(state.range(0)), 3);
  if (signatures.empty()) {
    state.SkipWithError("no manifolds of that size in the closed census sample (see SORVELIN_CLOSED_CENSUS_FILE)");
    return;
  }
  std::vector<std::unique_ptr<TSpine>> owned;
  std::vector<TSpine*> spines;
  for (const std::string& signature : signatures) {
    owned.push_back(std::make_unique<TSpine>());
    if (LoadIsoSignature(*owned.back(), signature) == 1) spines.push_back(owned.back().get());
  }
  Measure(state, spines);
}

// Random closed spines of V = 2, 4, 8, 16 vertices (three seeds each; those
// that do not thicken or fall apart are left out).
void BM_OneVertexSpinesRandom(benchmark::State& state) {
  SuppressStatus();
  const int v = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<TSpine>> owned;
  std::vector<TSpine*> spines;
  for (unsigned seed = 1; spines.size() < 3 && seed < 200; ++seed) {
    owned.push_back(std::make_unique<TSpine>());
    TSpine& spine = *owned.back();
    if (!BuildRandomThickenedSpine(spine, v, seed) || spine.Next() != nullptr || spine.IsSpecial(1) == 0) continue;
    spines.push_back(&spine);
  }
  if (spines.empty()) {
    state.SkipWithError("no connected random spine of that size");
    return;
  }
  Measure(state, spines);
}

// Every tree of one spine of V = 2, 4 and 7 vertices (Run(0), no bound on the
// spines found): the ordered selections are 4, 32 and 112,896, and the cost
// grows with them; a selection that gives a tree already cut costs a lookup,
// not a cut.
void BM_OneVertexSpinesEveryTree(benchmark::State& state) {
  SuppressStatus();
  const int v = static_cast<int>(state.range(0));
  const char* signature = v == 2 ? "cPcbbbqxh" : v == 4 ? "eLAkbcbddhhjhk" : "hvLPQkcedgffggnnkumeiw";
  TSpine spine;
  if (LoadIsoSignature(spine, signature) != 1) {
    state.SkipWithError("the signature does not load");
    return;
  }
  std::uint64_t trees = 0;
  for (auto _ : state) {
    TOneVertexSpineSearch search;
    std::string error;
    if (search.SetSource(spine, &error) == 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    search.Run(0);
    trees = search.TreesBuilt();
  }
  state.counters["selections"] = static_cast<double>(trees);
}

BENCHMARK(BM_OneVertexSpinesCensus)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneVertexSpinesRandom)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneVertexSpinesEveryTree)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
