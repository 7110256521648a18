// The epsilon invariant and the surface searches on dual spines of closed
// census triangulations of 1, 2, 4 and 8 tetrahedra (sizes x2, x4, x8). A
// one-vertex triangulation of t tetrahedra has a spine of t+1 cells, so the
// 2^(t+1) subsets of the epsilon sum and the (k+1)^(t+1) vectors of plate
// degree k bound the work; the edge tests prune most of them.
// Then the report of a search on large Heegaard spines: what a stopped
// search still writes between the stop and its end.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/packed_record_list.h"
#include "foundation/status_reporter.h"
#include "invariants/epsilon_invariant.h"
#include "invariants/normal_surface.h"
#include "invariants/surface_search.h"
#include "model/exact_homology.h"
#include "model/spine.h"
#include "recognition/recognition_input.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/layered_lens_space.h"

namespace {

const char* SignatureOf(int tetrahedra) {
  switch (tetrahedra) {
    case 1: return "bkaajj";
    case 2: return "cPcbbbqxh";
    case 4: return "eLAkbccddemken";
    default: return "iLLAMMcacddfgghhjkaitpwas";
  }
}

template <typename TWork>
void RunOnCensusSpine(benchmark::State& state, TWork&& work) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  SuppressStatus();
  const int parsed = document.ParseDocumentText(SignatureOf(static_cast<int>(state.range(0))),
                                                TOptionValues{});
  UnsuppressStatus();
  if (parsed == 0) {
    state.SkipWithError("no spine");
    return;
  }
  for (auto _ : state) work(document.Spine());
}

}  // namespace

static void BM_EpsilonInvariant(benchmark::State& state) {
  RunOnCensusSpine(state, [](TSpine& spine) {
    TEpsilonCalculator calculator;
    calculator.LoadSpine(spine);
    calculator.Compute(nullptr);
    benchmark::DoNotOptimize(calculator.Result());
  });
}
BENCHMARK(BM_EpsilonInvariant)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

static void BM_SpineSurfaces(benchmark::State& state) {
  RunOnCensusSpine(state, [](TSpine& spine) {
    benchmark::DoNotOptimize(SearchSpineSurfaces(spine).surfaces.size());
  });
}
BENCHMARK(BM_SpineSurfaces)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

static void BM_NormalSurfacesToDegreeTwo(benchmark::State& state) {
  RunOnCensusSpine(state, [](TSpine& spine) {
    benchmark::DoNotOptimize(SearchNormalSurfaces(spine, 2, 0).surfaces.size());
  });
}
BENCHMARK(BM_NormalSurfacesToDegreeTwo)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The quiet count of surfaces (search type 2: a signature item's true type,
// the surfaces stored with a table entry) on the layered lens space L(p,1),
// p = 2500, 5000, 10000 and 20000 (sizes x2, x4, x8), read as a series item
// is: thickened, with its homology. Its one surface comes after
// some thousands of vectors, and a step of the counter re-checks only the
// edges of the cells it changes, so the time should about double with the
// size (it grew fourfold while every vector read every edge).
static void BM_SurfaceCountOnLayeredLensSpaces(benchmark::State& state) {
  const std::string text = LayeredLensSpaceSignature(static_cast<int>(state.range(0))) + "\n";
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  const TOptionValues options;
  TCommandRun run(document, text, options);
  std::string homology;
  SuppressStatus();
  TSpine* spine = RecognitionInput(run, homology);
  UnsuppressStatus();
  if (spine == nullptr) {
    state.SkipWithError("no spine");
    return;
  }
  for (auto _ : state) {
    TPackedRecordList list;
    benchmark::DoNotOptimize(SearchSurfacesIntoPackedList(*spine, list));
  }
}
BENCHMARK(BM_SurfaceCountOnLayeredLensSpaces)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
// The report of a normal-surface search stopped on the spine of the Heegaard
// diagram "heegaard 0 N 1 0 2 0" (L(N,1); N = 7499, 14999, 29999, 59999:
// sizes x1, x2, x4, x8, the last the 3.8 MB report of the stop sweep's H). The
// search spends minutes on the tubed boundary surfaces of these spines
// before its first vector, so the report is of no surface; the spine is
// thickened, as the search leaves it. With the second argument 0 its
// homology is dropped before every report, as a search stopped early has
// not computed it; with 1 it is known, and the report is the cell list. The
// report lists every cell of the spine and a stop waits for it: it must stay
// linear and well under the stop grace at every size.
static void BM_StoppedNormalSurfaceSearchReport(benchmark::State& state) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  SuppressStatus();
  const std::string text = "heegaard 0 " + std::to_string(state.range(0)) + " 1 0 2 0";
  bool ready = document.ParseDocumentText(text.c_str(), TOptionValues{}) != 0;
  if (ready) {
    // As the search's checks leave it: thickened, its boundary surfaces collected.
    document.EnsureThickened();
    ready = document.Spine().IsThickened() && document.Spine().IsSpecial(2) != 0;
  }
  UnsuppressStatus();
  if (!ready) {
    state.SkipWithError("no special spine");
    return;
  }
  TSpine& spine = document.Spine();
  if (state.range(1) == 1) ComputeHomologyIfInRange(spine);
  const std::vector<TFoundSurface> none;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (state.range(1) == 0) {
      state.PauseTiming();
      spine.SetHomologyList(nullptr);
      state.ResumeTiming();
    }
    bytes = ReportSurfaces(none, 3, spine, "Search stopped after 0 vectors").size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["report_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_StoppedNormalSurfaceSearchReport)
    ->ArgsProduct({{7499, 14999, 29999, 59999}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
