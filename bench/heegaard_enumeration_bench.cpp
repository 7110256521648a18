#include <benchmark/benchmark.h>

#include "presentations/heegaard/heegaard_diagram.h"
#include "recognition/heegaard_store.h"
#include "series/heegaard_enumeration.h"

// The enumeration of family 2 (two-curve diagrams) from complexity 0 up to
// C, with the minimality search of every candidate but without recognising
// the diagrams kept: the part of a Heegaard series whose cost grows with the
// range. Counters: candidates per second, the diagrams the store holds at the
// end and its bytes per stored diagram (a 16-byte record in a sorted bucket),
// and the new minimal diagrams found. The store is what grows without bound
// in a long enumeration: every diagram any candidate's search met stays.

namespace {

void BM_HeegaardFamilyTwo(benchmark::State& state) {
  const int top = static_cast<int>(state.range(0));
  unsigned long long candidates = 0;
  unsigned long long minimal = 0;
  int stored = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    THeegaardDiagramStore store;
    store.InitDiagramStore();
    THeegaardEnumeration enumeration(store, THeegaardSearchFamily{2, 1, 0});
    enumeration.Run(0, top, [](const THeegaardDiagram&, int) { return true; });
    candidates = enumeration.Candidates();
    minimal = enumeration.Minimal();
    stored = store.CountStoredDiagrams();
    bytes = 0;
    for (int b = 0; b < THeegaardDiagramStore::kBucketCount; ++b)
      bytes += store.Bucket(b).capacity() * sizeof(TDiagramRecord);
    benchmark::DoNotOptimize(stored);
  }
  state.counters["candidates/s"] =
      benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["minimal"] = static_cast<double>(minimal);
  state.counters["stored"] = static_cast<double>(stored);
  state.counters["bytes/stored"] = stored == 0 ? 0.0 : static_cast<double>(bytes) / stored;
}

}  // namespace

BENCHMARK(BM_HeegaardFamilyTwo)->DenseRange(8, 13, 1)->Unit(benchmark::kMillisecond);
