#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/processor_time.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/named_atoms.h"
#include "support/recognize_report.h"
#include "support/scrambled_triangulation.h"

// Recognition (Till Main, as the command line runs it: parse, thicken,
// search, print) of every manifold of the closed census sample from its
// isomorphism signature. One benchmark per manifold, named by its number of
// tetrahedra (the growth) and its census name; each is repeated and reports
// its median and 95th percentile. Every recognition runs with the settings of
// a fresh profile (its time limit ends every search), unless
// SORVELIN_BENCH_TIME_LIMIT_MS sets another limit.
//
// Two sets measure what a user meets on triangulations that are not the
// census ones, each as one benchmark whose counters give the median and the
// worst processor time per manifold and how many were named:
//   - ClosedHyperbolic: the four closed hyperbolic manifolds of the sample and
//     their triangulations grown by 4, 6 and 8 tetrahedra with random 2-3 and
//     3-2 moves; named = answered as a Dehn filling of a census atom with the
//     census volume;
//   - CuspedAlternative: cusped census manifolds of 4 to 8 tetrahedra under
//     other triangulations made by random 2-3 and 3-2 moves, of the same
//     size (mostly other minimal triangulations; a walk may come back to the
//     census one) and grown by 2 tetrahedra; named = answered as the census
//     record itself.
//
//   recognition_bench --benchmark_filter='Recognize/4/'   (the four-tetrahedra ones)
//   recognition_bench --benchmark_filter='Set'             (the two sets)
//   SORVELIN_CENSUS_SAMPLE=/path/to.tsv recognition_bench

namespace {

struct TSample {
  int tetrahedra = 0;
  std::string name;
  std::string signature;
};

std::string SamplePath() {
  if (const char* path = std::getenv("SORVELIN_CENSUS_SAMPLE"); path != nullptr && *path != '\0') return path;
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/') + 1) + "../tests/data/census/closed-census-sample.tsv";
}

// Lines "tets <tab> name <tab> isosig <tab> homology" after a header line.
std::vector<TSample> ReadSample(const std::string& path) {
  std::vector<TSample> samples;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string tets;
    TSample s;
    if (!std::getline(fields, tets, '\t') || !std::getline(fields, s.name, '\t') ||
        !std::getline(fields, s.signature, '\t'))
      continue;
    s.tetrahedra = std::atoi(tets.c_str());
    if (s.tetrahedra > 0 && !s.signature.empty()) samples.push_back(s);
  }
  return samples;
}

TOptionValues BenchOptions() {
  TOptionValues options;
  if (const char* text = std::getenv("SORVELIN_BENCH_TIME_LIMIT_MS"); text != nullptr && *text != '\0')
    options.MaxAllVariantsTime = std::atoll(text);
  return options;
}

double Percentile95(const std::vector<double>& values) {
  if (values.empty()) return 0;
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t at = (sorted.size() * 95 + 99) / 100;
  return sorted[std::min(sorted.size(), std::max<std::size_t>(at, 1)) - 1];
}

void RecognizeOne(benchmark::State& state, const TSample& sample) {
  const TOptionValues options = BenchOptions();
  const std::string text = sample.signature + "\n";
  bool named = true;
  for (auto _ : state) {
    const TCommandResult r = RunCommandOnText(49, text, options);
    named = named && r.outcome == TCommandOutcome::kDone;
    benchmark::DoNotOptimize(r.shown.data());
  }
  state.counters["tetrahedra"] = sample.tetrahedra;
  state.counters["done"] = named ? 1 : 0;
}

// One recognition as the command line runs it: its answer and the seconds
// of processor time it took (its limits count its work, so the answer does
// not depend on the load of the machine; the seconds do, a little).
struct TTimedAnswer {
  std::string shown;
  double seconds = 0;
};

TTimedAnswer RecognizeTimed(const std::string& signature) {
  const auto begin = ThreadProcessorTimeNow();
  TCommandResult r = RunCommandOnText(46, signature + "\n", BenchOptions());
  TTimedAnswer answer;
  answer.seconds = std::chrono::duration<double>(ThreadProcessorTimeNow() - begin).count();
  if (r.outcome == TCommandOutcome::kDone) answer.shown = std::move(r.shown);
  return answer;
}

// The median and the worst of the times, the count named as expected and
// the count named otherwise, as counters (the rest is left unnamed).
void ReportSet(benchmark::State& state, std::vector<double> seconds, int named, int other, int total) {
  std::sort(seconds.begin(), seconds.end());
  state.counters["items"] = total;
  state.counters["named"] = named;
  state.counters["other"] = other;
  state.counters["median_s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
  state.counters["worst_s"] = seconds.empty() ? 0 : seconds.back();
}

void ClosedHyperbolicSet(benchmark::State& state) {
  const struct {
    const char* signature;
    const char* volume;
  } manifolds[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims", "Volume=0.94270736"},
      {"jLvALQQadfgfihhiijaqjvuxxec", "Volume=0.98136882"},
      {"jLLvQMQcdfeghiihihsqaggqtni", "Volume=1.26370923"},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", "Volume=1.52947732"},
  };
  std::vector<std::pair<std::string, std::string>> items;  // signature, volume text
  for (const auto& m : manifolds) {
    items.emplace_back(m.signature, m.volume);
    const int size = m.signature[0] - 'a';
    for (int extra : {4, 6, 8}) {
      const std::string scrambled = ScrambledSignature(m.signature, size + extra, 17u * static_cast<unsigned>(extra));
      if (!scrambled.empty()) items.emplace_back(scrambled, m.volume);
    }
  }
  for (auto _ : state) {
    std::vector<double> seconds;
    int named = 0;
    int other = 0;  // a Dehn filling without the census volume
    for (const auto& [signature, volume] : items) {
      const TTimedAnswer a = RecognizeTimed(signature);
      seconds.push_back(a.seconds);
      // The first presentation is a filling; the volume is the entry's.
      if (RecognizedName(a.shown).rfind("Dehn filling ", 0) == 0)
        ++(RecognizedSummary(a.shown).find(volume) != std::string::npos ? named : other);
    }
    ReportSet(state, seconds, named, other, static_cast<int>(items.size()));
  }
}

std::string CuspedSamplePath() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/') + 1) + "../tests/data/census/cusped-census-8.tsv";
}

void CuspedAlternativeSet(benchmark::State& state) {
  // Twelve manifolds of each size from 4 to 8 tetrahedra, evenly spread over
  // the census file: "tetrahedra cusps name isosig homology".
  struct TCensusItem {
    std::string name;  // m003
    std::string signature;
  };
  std::vector<std::vector<TCensusItem>> bySize(9);
  std::ifstream in(CuspedSamplePath());
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tets, cusps, name, signature;
    if (!std::getline(fields, tets, '\t') || !std::getline(fields, cusps, '\t') || !std::getline(fields, name, '\t') ||
        !std::getline(fields, signature, '\t'))
      continue;
    const int n = std::atoi(tets.c_str());
    if (n >= 4 && n <= 8) bySize[static_cast<std::size_t>(n)].push_back({name, signature});
  }
  std::vector<std::pair<std::string, std::string>> items;  // alternative, census name
  for (int n = 4; n <= 8; ++n) {
    const std::vector<TCensusItem>& all = bySize[static_cast<std::size_t>(n)];
    for (int k = 0; k < 12 && !all.empty(); ++k) {
      const TCensusItem& census = all[all.size() * static_cast<std::size_t>(k) / 12];
      for (int extra : {0, 2}) {
        const std::string alternative =
            ScrambledSignature(census.signature, n + extra, 31u * static_cast<unsigned>(k + n) + static_cast<unsigned>(extra));
        if (!alternative.empty()) items.emplace_back(alternative, census.name);
      }
    }
  }
  for (auto _ : state) {
    std::vector<double> seconds;
    int named = 0;
    int other = 0;  // named as another census record
    for (const auto& [alternative, census] : items) {
      const TTimedAnswer a = RecognizeTimed(alternative);
      seconds.push_back(a.seconds);
      if (std::getenv("SORVELIN_BENCH_VERBOSE") != nullptr)
        std::fprintf(stderr, "%s\t%s\t%.4f\n", census.c_str(), alternative.c_str(), a.seconds);
      if (const std::string record = PrintedAtomOfCensus(census);
          !record.empty() && a.shown.find(record) != std::string::npos)
        ++named;
      else if (RecognizedName(a.shown).rfind("Q", 0) == 0)
        ++other;
    }
    ReportSet(state, seconds, named, other, static_cast<int>(items.size()));
  }
}

BENCHMARK(ClosedHyperbolicSet)->Name("Set/ClosedHyperbolic")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(CuspedAlternativeSet)->Name("Set/CuspedAlternative")->Unit(benchmark::kSecond)->Iterations(1);

const bool kRegistered = [] {
  const std::vector<TSample> samples = ReadSample(SamplePath());
  for (const TSample& s : samples) {
    const std::string name = "Recognize/" + std::to_string(s.tetrahedra) + "/" + s.name;
    benchmark::RegisterBenchmark(name.c_str(), [s](benchmark::State& state) { RecognizeOne(state, s); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("p95", Percentile95)
        ->ReportAggregatesOnly(true);
  }
  return !samples.empty();
}();

}  // namespace
