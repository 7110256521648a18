#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/processor_time.h"
#include "recognition/atom_move_search.h"
#include "recognition/atom_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_rows.h"
#include "support/named_atoms.h"
#include "support/recognize_report.h"
#include "support/scrambled_triangulation.h"

// Naming hyperbolic pieces given by triangulations that are not the table's,
// with the settings of a fresh profile and processor time:
//   - MoveSearch/<extra>: the atom move search alone, once (its answers are
//     remembered for the process), on the other minimal triangulations of
//     v0178 and v2890 (7 tetrahedra, one and two cusps) that are far from the
//     census ones (extra 0), and on those grown by extra tetrahedra with
//     random 2-3 and 3-2 moves;
//   - RecognizeSet/<k>: "Recognize" on a set of k items, half closed
//     hyperbolic census manifolds grown by 4 tetrahedra, half cusped census
//     manifolds under other triangulations of their size; time per set, and
//     how many were named (a closed one by its volume, a cusped one by its
//     table record, printed as "Q7_179 ('hLALPkbcbefggghxwndanw')": the
//     record that holds the census manifold's name);
//   - ClosedFillings/<k> and CuspedAlternatives/<k>: "Recognize" on the first
//     k items of tests/data/census/closed-hyperbolic-fillings.tsv (closed
//     fillings of cusped census manifolds, triangulated independently) and
//     of cusped-alternatives.tsv (other minimal triangulations of cusped
//     census manifolds); the median and 90th percentile of the items'
//     processor time, and how many were named.
//     The atom search remembers its answers for the process, so a larger
//     set repeats the first items of the smaller ones with theirs known:
//     compare one size across builds, not the sizes within a run.
//
//   hyperbolic_naming_bench --benchmark_filter=MoveSearch

namespace {

struct THyperbolicBenchItem {
  const char* signature;
  int tetrahedra;
  int cusps;  // 0: closed
  // Closed: the volume printed; cusped: the census name of the record.
  const char* named;
};

// What the report of a named item holds.
std::string NamedText(const THyperbolicBenchItem& item) {
  return item.cusps == 0 ? std::string(item.named) : PrintedAtomOfCensus(item.named);
}

const std::vector<THyperbolicBenchItem>& HyperbolicBenchItems() {
  static const std::vector<THyperbolicBenchItem> items = {
      {"jLvAMPQadfgghhiiijaqgjqxims", 9, 0, "Volume=0.942707362"},
      {"hLALPkbcbefggghxwndanw", 7, 1, "v0178"},
      {"jLvALQQadfgfihhiijaqjvuxxec", 9, 0, "Volume=0.981368828"},
      {"hLLwQkacdgfffgnkqhjnbr", 7, 2, "v2890"},
      {"jLLvQMQcdfeghiihihsqaggqtni", 9, 0, "Volume=1.263709238"},
      {"gLLAQadedeffnmllwoj", 6, 1, "s183"},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", 10, 0, "Volume=1.529477329"},
      {"gLLAQacdefefjkxxhkw", 6, 1, "s247"},
  };
  return items;
}

void BM_MoveSearch(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  const THyperbolicBenchItem cusped[] = {{"hLAwAkbcbdffgghxwqwcaw", 7, 1, "v0178"},
                                          {"hLLzQkcdceegggqsjawvjr", 7, 2, "v2890"}};
  LoadAtomTable();
  unsigned seed = 1;
  int named = 0, tried = 0;
  for (auto _ : state) {
    for (const THyperbolicBenchItem& item : cusped) {
      state.PauseTiming();
      const std::string other =
          extra == 0 ? item.signature : ScrambledSignature(item.signature, item.tetrahedra + extra, 97u * seed++ + 13u);
      state.ResumeTiming();
      const TTableRecord* record = FindAtomRecordByMovesFromSignature(other, item.cusps);
      ++tried;
      // Named only by the record that holds the census manifold.
      const std::string printed = PrintedAtomOfCensus(item.named);
      named += record != nullptr && record == AtomRecordNamed(printed.substr(0, printed.find(" ('"))) ? 1 : 0;
    }
  }
  state.counters["named"] = benchmark::Counter(named);
  state.counters["tried"] = benchmark::Counter(tried);
}
BENCHMARK(BM_MoveSearch)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RecognizeSet(benchmark::State& state) {
  const std::size_t k = static_cast<std::size_t>(state.range(0));
  unsigned seed = static_cast<unsigned>(1000 * k);
  int named = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < k; ++i) {
      const THyperbolicBenchItem& item = HyperbolicBenchItems()[i];
      state.PauseTiming();
      const std::string text =
          ScrambledSignature(item.signature, item.tetrahedra + (item.cusps == 0 ? 4 : 0), seed++) + "\n";
      state.ResumeTiming();
      const TCommandResult r = RunCommandOnText(46, text, TOptionValues{});
      // A record is printed by its name and its spine's signature.
      const std::string shownAs = NamedText(item);
      named += !RecognizedNames(r.shown).empty() && !shownAs.empty() && r.shown.find(shownAs) != std::string::npos &&
                       r.shown.find("unrecognized") == std::string::npos
                   ? 1
                   : 0;
    }
  }
  state.counters["named"] = benchmark::Counter(named);
  state.counters["items"] = benchmark::Counter(static_cast<double>(k));
}
BENCHMARK(BM_RecognizeSet)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// "Recognize" on the first k rows of the file; named(row, answer) says
// whether the answer names the row's manifold.
template <typename Named>
void RecognizeRows(benchmark::State& state, const char* file, std::size_t signatureColumn, Named&& named) {
  const std::vector<std::vector<std::string>> rows = ReadCensusRows(file);
  const std::size_t k = std::min(rows.size(), static_cast<std::size_t>(state.range(0)));
  if (k == 0) {
    state.SkipWithError("the census file was not found");
    return;
  }
  std::vector<double> perItem;
  int namedCount = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < k; ++i) {
      const auto began = ThreadProcessorTimeNow();
      const TCommandResult r = RunCommandOnText(46, rows[i][signatureColumn] + "\n", TOptionValues{});
      perItem.push_back(std::chrono::duration<double, std::milli>(ThreadProcessorTimeNow() - began).count());
      namedCount += r.shown.find("unrecognized") == std::string::npos && named(rows[i], r.shown) ? 1 : 0;
    }
  }
  std::sort(perItem.begin(), perItem.end());
  state.counters["median_item_ms"] = perItem[perItem.size() / 2];
  state.counters["p90_item_ms"] = perItem[perItem.size() * 9 / 10];
  state.counters["named"] = benchmark::Counter(namedCount);
  state.counters["items"] = benchmark::Counter(static_cast<double>(k));
}

void BM_ClosedFillings(benchmark::State& state) {
  RecognizeRows(state, "closed-hyperbolic-fillings.tsv", 4, [](const std::vector<std::string>& row, const std::string& shown) {
    return shown.find("\tH_1=" + row[5] + "\t") != std::string::npos && shown.find("Volume=") != std::string::npos;
  });
}
BENCHMARK(BM_ClosedFillings)->Arg(12)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CuspedAlternatives(benchmark::State& state) {
  RecognizeRows(state, "cusped-alternatives.tsv", 3, [](const std::vector<std::string>& row, const std::string& shown) {
    const std::string record = PrintedAtomOfCensus(row[0]);
    return !record.empty() && shown.find(record) != std::string::npos;
  });
}
BENCHMARK(BM_CuspedAlternatives)->Arg(12)->Arg(25)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
