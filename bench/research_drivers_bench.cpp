#include <benchmark/benchmark.h>

#include "model/details_description.h"
#include "model/spine.h"
#include "research/detail_chain.h"
#include "research/detail_gluing_search.h"
#include "research/eight_detail_subdivision.h"
#include "research/spine_probes.h"
#include "support/bench_heap.h"

// The research drivers over details on growing inputs. As measured: the
// subdivision grows about with the square of the chain's length (building
// the subdivided spine dominates; the gluing itself is linear); the pair
// search with its cube (P^2 pairs of gluing positions, each a breadth-first
// search linear in the details); the circulant form about linearly over
// these sizes (it has three entries a row), far below the cube a dense
// matrix would cost.

namespace {

// The spine of the detail chain of a blocks (4a vertices).
void BuildChainSpine(TSpine& spine, int blocks) {
  TDetailsDescription description;
  BuildDetailChain(description, blocks);
  description.BuildSpine(spine, 1);
}

}  // namespace

static void BM_EightDetailSubdivision(benchmark::State& state) {
  TBenchHeap heap;
  const int blocks = static_cast<int>(state.range(0));
  TSpine source;
  BuildChainSpine(source, blocks);
  for (auto _ : state) {
    TSpine target;
    benchmark::DoNotOptimize(BuildEightDetailSubdivision(target, source));
  }
  state.SetComplexityN(4 * blocks);
}
BENCHMARK(BM_EightDetailSubdivision)->Arg(16)->Arg(32)->Arg(64)->Arg(128)
    ->Unit(benchmark::kMillisecond)->Complexity();

// No pair of gluings separates the chain: the search tries every pair.
static void BM_SeparatingPairOfChain(benchmark::State& state) {
  TBenchHeap heap;
  const int blocks = static_cast<int>(state.range(0));
  TDetailsDescription description;
  BuildDetailChain(description, blocks);
  for (auto _ : state) benchmark::DoNotOptimize(FindSeparatingPair(description));
  state.SetComplexityN(4 * blocks);
}
BENCHMARK(BM_SeparatingPairOfChain)->Arg(4)->Arg(8)->Arg(16)->Arg(32)
    ->Unit(benchmark::kMillisecond)->Complexity();

static void BM_DetailChainCirculantForm(benchmark::State& state) {
  TBenchHeap heap;
  const int blocks = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(DetailChainCirculantForm(blocks));
  state.SetComplexityN(blocks);
}
BENCHMARK(BM_DetailChainCirculantForm)->Arg(5)->Arg(10)->Arg(20)->Arg(40)
    ->Unit(benchmark::kMicrosecond)->Complexity();

// The whole search up to n details.
static void BM_DetailGluingSearch(benchmark::State& state) {
  TBenchHeap heap;
  for (auto _ : state) {
    TDetailGluingSearch search;
    search.maxDetails = static_cast<int>(state.range(0));
    std::string output;
    while (EnumerateDetailGluings(search, output)) {
    }
    benchmark::DoNotOptimize(search.iterations);
    state.counters["gluings"] = static_cast<double>(search.iterations);
  }
}
BENCHMARK(BM_DetailGluingSearch)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);
