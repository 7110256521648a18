#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/processor_time.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "recognition/recognition_input.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/layered_lens_space.h"
#include "support/scrambled_triangulation.h"

// A signature series over the cusped census, its first 150, 300, 600 and
// 1200 manifolds (up to 6 tetrahedra): items per second and the memory the
// run holds at its end (the table, its report and the parse heap). The cost
// of an item must not grow with the table beyond a logarithm, so the items
// per second should stay about level across the sizes.

namespace {

// The census: $SORVELIN_CENSUS_FILE, else the project's copy (run from the
// source folder).
std::string CensusSignatures(int count) {
  const char* given = std::getenv("SORVELIN_CENSUS_FILE");
  std::ifstream file(given != nullptr ? given : "tests/data/census/cusped-census-8.tsv");
  std::string line;
  std::getline(file, line);  // the header
  std::string text;
  for (int n = 0; n < count && std::getline(file, line); ++n) {
    // tetrahedra, cusps, name, signature, homology
    std::size_t at = 0;
    for (int column = 0; column < 3; ++column) at = line.find('\t', at) + 1;
    text += line.substr(at, line.find('\t', at) - at) + "\n";
  }
  return text;
}

void BM_SignatureSeries(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::string text = CensusSignatures(items);
  if (std::count(text.begin(), text.end(), '\n') != items) {
    state.SkipWithError("the census file was not found or is too short (see SORVELIN_CENSUS_FILE)");
    return;
  }
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    TOutput output;
    TSeriesRunner runner(options, output);
    runner.Run(text);
    bytes = static_cast<double>(mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(output.Text());
  }
  state.counters["items_per_s"] =
      benchmark::Counter(static_cast<double>(items) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes_held"] = bytes;
  state.counters["bytes_per_item"] = bytes / items;
}

// The closed census sample (tests/data/census/closed-census-sample.tsv,
// "tets name isosig homology"): $SORVELIN_CLOSED_CENSUS_FILE, else the
// project's copy (run from the source folder). Empty when not found.
std::vector<std::vector<std::string>> ClosedCensusSample() {
  const char* given = std::getenv("SORVELIN_CLOSED_CENSUS_FILE");
  std::ifstream file(given != nullptr ? given : "tests/data/census/closed-census-sample.tsv");
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(file, line);  // the header
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

// The manifold at a place of the sample given as another triangulation,
// grown by `extra` tetrahedra with random 2-3 and 3-2 moves (0: the census
// one), seeded by its place so that every size and every benchmark
// scrambles it alike.
std::string ScrambledAt(const std::string& signature, int extra, std::size_t place) {
  if (extra <= 0 || signature.empty()) return signature;
  const std::string other = ScrambledSignature(signature, (signature[0] - 'a') + extra, 7u + static_cast<unsigned>(place));
  return other.empty() ? signature : other;
}

// `wanted` of the lines, taken evenly spaced through them so that every size
// has the same mix of manifolds (0: all of them), as one series text.
std::string EvenlySpaced(const std::vector<std::string>& lines, std::size_t wanted, int& items) {
  if (wanted == 0 || wanted > lines.size()) wanted = lines.size();
  std::string text;
  items = 0;
  for (std::size_t j = 0; j < wanted; ++j) {
    text += lines[j * lines.size() / wanted] + "\n";
    ++items;
  }
  return text;
}

// Runs a signature series with the settings of a fresh profile and counts
// each item's processor time (the mean, and the median and 90th percentile
// of the items).
void RunTimedSeries(benchmark::State& state, const std::string& text, int items) {
  const TOptionValues options;
  std::vector<double> perItem;
  for (auto _ : state) {
    TOutput output;
    TSeriesRunner runner(options, output);
    // Each item's processor time: from the call before it to the next.
    perItem.clear();
    auto last = ThreadProcessorTimeNow();
    runner.SetItemObserver([&](unsigned number) {
      const auto now = ThreadProcessorTimeNow();
      if (number > 1) perItem.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    });
    runner.Run(text);
    perItem.push_back(std::chrono::duration<double, std::milli>(ThreadProcessorTimeNow() - last).count());
    benchmark::DoNotOptimize(output.Text());
    // SORVELIN_SERIES_REPORT=file keeps the report (to compare two builds'
    // tables), the series text (file.in) and the items' times (file.times).
    if (const char* keep = std::getenv("SORVELIN_SERIES_REPORT"); keep != nullptr && *keep != '\0') {
      std::ofstream(keep, std::ios::binary) << output.Text();
      std::ofstream(std::string(keep) + ".in", std::ios::binary) << text;
      std::ofstream times(std::string(keep) + ".times");
      for (double ms : perItem) times << ms << "\n";
    }
  }
  std::sort(perItem.begin(), perItem.end());
  if (!perItem.empty()) {
    state.counters["median_item_ms"] = perItem[perItem.size() / 2];
    state.counters["p90_item_ms"] = perItem[perItem.size() * 9 / 10];
  }
  state.counters["items"] = items;
  state.counters["cpu_per_item"] = benchmark::Counter(static_cast<double>(items) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The benchmark's argument's number of the lines (0: all of them), evenly
// spaced, as one timed series.
void RunSampleSeries(benchmark::State& state, const std::vector<std::string>& lines) {
  int items = 0;
  const std::string text = EvenlySpaced(lines, static_cast<std::size_t>(state.range(0)), items);
  if (items == 0) {
    state.SkipWithError("the closed census sample was not found (see SORVELIN_CLOSED_CENSUS_FILE)");
    return;
  }
  RunTimedSeries(state, text, items);
}

// The closed census sample as one signature series: the cost of simplifying
// and recognising a census signature. The argument is the number of
// items (0: the whole sample); the time per item should stay level as the
// series, and the table it builds, doubles. SORVELIN_SCRAMBLE=k gives each
// manifold as a triangulation k tetrahedra larger.
void BM_ClosedCensusSeries(benchmark::State& state) {
  const char* scramble = std::getenv("SORVELIN_SCRAMBLE");
  const int extra = scramble != nullptr ? std::atoi(scramble) : 0;
  std::vector<std::string> lines;
  const auto rows = ClosedCensusSample();
  for (std::size_t place = 0; place < rows.size(); ++place)
    if (rows[place].size() > 2) lines.push_back(ScrambledAt(rows[place][2], extra, place));
  RunSampleSeries(state, lines);
}

// The census stand-in: every manifold of the sample that is not hyperbolic
// (a hyperbolic one takes 15 to 30 ms, and a few would swamp the figure per
// item) given seven times, as triangulations 1 to 7 tetrahedra larger, in one
// series of 1,932 items. The argument takes that many of them evenly spaced
// (0: all), for the growth over sizes x2, x4, x8; cpu_per_item is the cost
// of one item.
void BM_ScrambledCensusSeries(benchmark::State& state) {
  std::vector<std::string> lines;
  const auto rows = ClosedCensusSample();
  for (int extra = 1; extra <= 7; ++extra)
    for (std::size_t place = 0; place < rows.size(); ++place)
      if (rows[place].size() > 2 && rows[place][1].rfind("Hyp_", 0) != 0)
        lines.push_back(ScrambledAt(rows[place][2], extra, place));
  RunSampleSeries(state, lines);
}

// One item, a list of one signature: the layered lens space L(p,1) of p - 3
// tetrahedra for p = 2500, 5000, 10000 and 20000 (sizes x2, x4, x8) under a
// limit of 0.2 s. Its recognition finds nothing and may go on to five times
// the limit; reading the item (parse, thickening, homology) comes before its
// clock and is not counted. beyond_reading_s, the item's processor time
// less that of reading the same text as a command reads it, should stay at
// about 1 s (5 x 0.2 s) at every size: nothing else the series does for an
// item outside its clock may grow with the item.
void BM_LayeredLensSpaceItem(benchmark::State& state) {
  const std::string text = LayeredLensSpaceSignature(static_cast<int>(state.range(0))) + "\n";
  TOptionValues options;
  options.MaxAllVariantsTime = 200;  // ms
  auto seconds = [](auto span) { return std::chrono::duration<double>(span).count(); };
  double reading = 0;
  double item = 0;
  // The least of two readings: the first one in a process pays for the
  // heaps' growth.
  auto read = [&] {
    const auto begin = ThreadProcessorTimeNow();
    {
      TDocumentSpine document;
      TDocumentSpine::TScope scope(document);
      TCommandRun run(document, text, options);
      std::string homology;
      SuppressStatus();
      benchmark::DoNotOptimize(RecognitionInput(run, homology));
      UnsuppressStatus();
    }
    return seconds(ThreadProcessorTimeNow() - begin);
  };
  for (auto _ : state) {
    reading = std::min(read(), read());
    const auto begin = ThreadProcessorTimeNow();
    TOutput output;
    TSeriesRunner runner(options, output);
    runner.Run(text);
    benchmark::DoNotOptimize(output.Text());
    item = seconds(ThreadProcessorTimeNow() - begin);
  }
  state.counters["reading_s"] = reading;
  state.counters["item_s"] = item;
  state.counters["beyond_reading_s"] = item - reading;
}

}  // namespace

BENCHMARK(BM_ClosedCensusSeries)->Arg(35)->Arg(70)->Arg(140)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();
BENCHMARK(BM_ScrambledCensusSeries)->Arg(241)->Arg(483)->Arg(966)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime();
BENCHMARK(BM_LayeredLensSpaceItem)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SignatureSeries)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(1);
