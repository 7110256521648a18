#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/layered_lens_space.h"
#include "support/processor_time.h"
#include "support/scrambled_triangulation.h"
#include "support/torus_knot_text.h"

// How the search limits' clock keeps time on inputs of every kind: the
// processor seconds a run takes per second of its limit clock (the work it
// counts, foundation/limit_clock.h), over the whole run. A limit of N
// seconds should end within about N to 2N processor seconds of an idle
// machine, so the ratio should lie between about 1 and 2 on every input; a
// busy machine raises it (the work takes longer), which is why the figure
// is a range and why the answers never depend on it. Counters per input:
// ratio (processor s per limit-clock s), cpu_s, work_s, and limit_s, the
// limit the run was given (a run that ends at five times it, with nothing
// found, shows work_s near 5 limit_s).
//
// Run from the source folder (it reads the census files of tests/data).
//
//   limit_ratio_bench --benchmark_filter=Census     (small census items)
//   limit_ratio_bench --benchmark_filter=LayeredLens (a series item of 19,997 tetrahedra)
//   limit_ratio_bench --benchmark_filter=Heegaard    (a diagram of 60,000 arcs)

namespace {

constexpr int kRecognize = 46;

struct TRatio {
  double cpu = 0;
  double work = 0;
};

void Report(benchmark::State& state, const TRatio& r, double limitSeconds) {
  state.counters["cpu_s"] = r.cpu;
  state.counters["work_s"] = r.work;
  state.counters["limit_s"] = limitSeconds;
  state.counters["ratio"] = r.work > 0 ? r.cpu / r.work : 0;
}

template <typename Run>
TRatio Measure(Run run) {
  const auto cpuBefore = ThreadProcessorTimeNow();
  const auto workBefore = LimitClockNow();
  run();
  TRatio r;
  r.cpu = std::chrono::duration<double>(ThreadProcessorTimeNow() - cpuBefore).count();
  r.work = std::chrono::duration<double>(LimitClockNow() - workBefore).count();
  return r;
}

TRatio RecognizeMeasured(const std::string& text, long long limitMs) {
  TOptionValues options;
  if (limitMs >= 0) options.MaxAllVariantsTime = limitMs;
  SuppressStatus();
  const TRatio r = Measure([&] { benchmark::DoNotOptimize(RunCommandOnText(kRecognize, text, options).shown.data()); });
  UnsuppressStatus();
  return r;
}

// A file of the census data: run from the source folder.
std::string DataPath(const char* file) { return std::string("tests/data/census/") + file; }

// The rows of a census file (after its header line), split at its tabs.
std::vector<std::vector<std::string>> CensusRows(const char* file) {
  std::ifstream in(DataPath(file));
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string field; std::getline(fields, field, '\t');) row.push_back(field);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Thirty manifolds evenly spaced through the closed census sample, each
// recognised with the settings of a fresh profile; the ratio of the sums.
void CensusItems(benchmark::State& state) {
  std::vector<std::string> signatures;
  for (const auto& row : CensusRows("closed-census-sample.tsv"))
    if (row.size() > 2) signatures.push_back(row[2]);
  if (signatures.empty()) {
    state.SkipWithError("the closed census sample was not found");
    return;
  }
  TRatio total;
  double worst = 0;
  // The tables a first recognition loads, once a process, are no item's work.
  RecognizeMeasured(signatures.front() + "\n", -1);
  for (auto _ : state) {
    for (std::size_t k = 0; k < 30; ++k) {
      const TRatio r = RecognizeMeasured(signatures[k * signatures.size() / 30] + "\n", -1);
      total.cpu += r.cpu;
      total.work += r.work;
      if (r.work > 0) worst = std::max(worst, r.cpu / r.work);
    }
  }
  Report(state, total, TOptionValues{}.MaxAllVariantsTime / 1000.0);
  state.counters["worst_ratio"] = worst;
}

// The last one-cusped census manifold of 8 tetrahedra, given by another
// triangulation two tetrahedra larger (random 2-3 and 3-2 moves).
void CuspedAlternative(benchmark::State& state) {
  std::string alternative;
  const auto rows = CensusRows("cusped-census-8.tsv");
  for (auto row = rows.rbegin(); row != rows.rend() && alternative.empty(); ++row)
    if (row->size() > 3 && (*row)[0] == "8" && (*row)[1] == "1") alternative = ScrambledSignature((*row)[3], 10, 41u);
  if (alternative.empty()) {
    state.SkipWithError("the cusped census was not found");
    return;
  }
  RecognizeMeasured(alternative + "\n", -1);  // the tables loaded once a process
  TRatio r;
  for (auto _ : state) r = RecognizeMeasured(alternative + "\n", -1);
  Report(state, r, TOptionValues{}.MaxAllVariantsTime / 1000.0);
}

// The knot 8_8, whose exterior is no table atom: the search runs to the limit.
void Knot8_8(benchmark::State& state) {
  TRatio r;
  for (auto _ : state) r = RecognizeMeasured("link dowkercode 4 8 12 2 16 14 6 10 end\n", -1);
  Report(state, r, TOptionValues{}.MaxAllVariantsTime / 1000.0);
}

// The +1 surgery on the (2,n) torus knot with a limit of one second: named
// within the limit for n = 501; for n = 2001 the default moves before the
// first leaf end at five times the limit.
void TorusKnotSurgery(benchmark::State& state) {
  const std::string text = TorusKnotSurgeryText(static_cast<int>(state.range(0)), 1);
  TRatio r;
  for (auto _ : state) r = RecognizeMeasured(text, 1000);
  Report(state, r, 1);
}

// The layered lens space L(p,1) (p - 3 tetrahedra: 4,997 and 19,997) as a
// series item with a limit of one second: its default moves unite cells
// along edges, words of thousands of passages, and allocate next to
// nothing; the item finds nothing and ends at five times the limit. Reading
// the item is not counted against its limit, but is part of both figures.
void LayeredLensSpaceItem(benchmark::State& state) {
  const std::string text = LayeredLensSpaceSignature(static_cast<int>(state.range(0))) + "\n";
  TOptionValues options;
  options.MaxAllVariantsTime = 1000;
  TRatio r;
  SuppressStatus();
  for (auto _ : state) {
    r = Measure([&] {
      TOutput output;
      TSeriesRunner runner(options, output);
      runner.Run(text);
      benchmark::DoNotOptimize(output.Text());
    });
  }
  UnsuppressStatus();
  Report(state, r, 1);
}

// The processor time of reading the text into its spine, which a command's
// limit counts as well (the document's parse, torn down outside the figure).
double ReadingSeconds(const std::string& text) {
  TOptionValues options;
  TDocumentSpine document;
  TCommandRun run(document, text, options);
  SuppressStatus();
  const auto before = ThreadProcessorTimeNow();
  run.Parse();
  const double seconds = std::chrono::duration<double>(ThreadProcessorTimeNow() - before).count();
  UnsuppressStatus();
  return seconds;
}

// recognize on the genus-2 Heegaard diagram of L(59999,1) with a limit of one
// second: its spine of some hundred thousand objects is cut apart and split
// into pieces before the first look-up, objects moved out of long lists one
// by one, and nothing is found before five times the limit. The run must end
// within five processor seconds plus its reading (reading_s).
void LargeHeegaardDiagram(benchmark::State& state) {
  const std::string text = "heegaard 0 59999 1 0 2 0\n";
  TRatio r;
  for (auto _ : state) r = RecognizeMeasured(text, 1000);
  Report(state, r, 1);
  state.counters["reading_s"] = ReadingSeconds(text);
}

}  // namespace

BENCHMARK(CensusItems)->Name("Ratio/CensusItems")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(CuspedAlternative)->Name("Ratio/CuspedAlternative")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(Knot8_8)->Name("Ratio/Knot8_8")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(TorusKnotSurgery)->Name("Ratio/TorusKnotSurgery")->Arg(501)->Arg(2001)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(LargeHeegaardDiagram)->Name("Ratio/LargeHeegaardDiagram")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(LayeredLensSpaceItem)->Name("Ratio/LayeredLensSpaceItem")->Arg(5000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);
