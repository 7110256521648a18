// Tables visited per second by the crossing-table search over five elements:
// the first N tables for N x1, x2, x4, x8 (growth should be linear, the rate
// steady); and the colourings of the (2, k) torus knot diagram by Fox's
// 5-colouring table, counted by propagation, for k x1, x2, x4, x8, beside the
// plain enumeration of all 5^(2k) colourings for the smallest k.
#include <benchmark/benchmark.h>

#include <string>

#include "presentations/links/link.h"
#include "research/crossing_tables.h"
#include "research/link_colourings.h"

namespace {

void BM_CrossingTableSearch(benchmark::State& state) {
  const auto limit = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    TAcceptedCrossingTables accepted;
    TCrossingTableSearchCounts counts;
    TCrossingTableSearchOptions options;
    options.maxVariants = limit;
    SearchCrossingTables(options, accepted, counts);
    benchmark::DoNotOptimize(counts);
    state.SetItemsProcessed(state.items_processed() + static_cast<std::int64_t>(counts.variants));
  }
}
BENCHMARK(BM_CrossingTableSearch)->Arg(1 << 20)->Arg(1 << 21)->Arg(1 << 22)->Arg(1 << 23)->Unit(benchmark::kMillisecond);

// The (2, k) torus knot (k odd): the strand runs twice through crossings
// 1..k, over and under alternately.
TColouringDiagram TorusKnotDiagram(int k) {
  std::string text = "link code";
  for (int i = 0; i < 2 * k; ++i) text += " " + std::string(i % 2 == 0 ? "" : "-") + std::to_string(i % k + 1);
  text += " end";
  TLink link;
  if (link.Parse(text.c_str(), kLinkParseOrdinary) != 1) return {};
  return ColouringDiagramOf(link);
}

TCrossingTable FoxTable() {
  TCrossingTable table;
  table.n = 5;
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y) table.image[static_cast<std::size_t>(5 * x + y)] = static_cast<std::uint8_t>(5 * ((2 * y - x + 5) % 5) + y);
  }
  return table;
}

void BM_LinkColouringsByPropagation(benchmark::State& state) {
  const TColouringDiagram diagram = TorusKnotDiagram(static_cast<int>(state.range(0)));
  const TCrossingTable fox = FoxTable();
  for (auto _ : state) benchmark::DoNotOptimize(CountLinkColourings(diagram, fox));
}
BENCHMARK(BM_LinkColouringsByPropagation)->Arg(15)->Arg(31)->Arg(61)->Arg(121);

void BM_LinkColouringsByEnumeration(benchmark::State& state) {
  const TColouringDiagram diagram = TorusKnotDiagram(static_cast<int>(state.range(0)));
  const TCrossingTable fox = FoxTable();
  for (auto _ : state) benchmark::DoNotOptimize(CountLinkColouringsByEnumeration(diagram, fox));
}
BENCHMARK(BM_LinkColouringsByEnumeration)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
