#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "model/details_description.h"
#include "model/spine.h"
#include "research/detail_chain.h"
#include "research/detail_gluing_search.h"
#include "research/eight_detail_subdivision.h"
#include "research/piece_table_sweep.h"
#include "research/spine_probes.h"
#include "research/tori_in_spine.h"
#include "support/bench_heap.h"

// The research drivers over details on growing inputs. As measured (a
// loaded 8-core machine): the subdivision grows faster than linearly, about
// 18 to 24 times the time for 8 times the blocks from 16 to 128 (building
// the subdivided spine dominates; the gluing itself is linear); the pair
// search with the cube of the chain's length (P^2 pairs of gluing positions,
// each a breadth-first search linear in the details); the circulant form
// about as a log a (11 times for 8 times a, up to a = 40: it has three
// entries a row), far below the cube a dense matrix would cost; the tori of
// a spine with the square of its edges.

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

// The piece sweep with two pairs, stepped and estimated without lookups:
// every fibre (a, b) with a up to 243, 18,055 states.
static void BM_PieceSweepTwoPairs(benchmark::State& state) {
  TBenchHeap heap;
  for (auto _ : state) {
    TPieceSweep sweep(2);
    std::uint64_t states = 0;
    for (bool more = true; more; more = sweep.Next(PieceSweepEstimate(sweep.Pairs()))) ++states;
    benchmark::DoNotOptimize(states);
  }
}
BENCHMARK(BM_PieceSweepTwoPairs)->Unit(benchmark::kMillisecond);

// The tori of the thickened spine of a detail chain (4a vertices): every
// pair of edges is compared, so the search grows with the square.
static void BM_FindToriInSpine(benchmark::State& state) {
  TBenchHeap heap;
  const int blocks = static_cast<int>(state.range(0));
  TSpine spine;
  BuildChainSpine(spine, blocks);
  spine.Thicken(2);
  for (auto _ : state) {
    TToriSearchCounts counts;
    benchmark::DoNotOptimize(FindToriInSpine(nullptr, spine, counts));
  }
  state.SetComplexityN(4 * blocks);
}
BENCHMARK(BM_FindToriInSpine)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
