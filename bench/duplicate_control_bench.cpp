#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/output.h"
#include "model/homology.h"
#include "recognition/duplicate_control.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/document_spine.h"
#include "shell/options.h"

// The duplicate control of a census table: the first 25, 50, 100 and 200
// manifolds of the closed census sample, compared up to order 7 with the
// homology and epsilon texts they get in a series. Each iteration starts
// from entries that keep no Turaev-Viro value, so every state sum the
// comparison needs is computed. Counters: the pairs that reach the state
// sums (equal homology and epsilon), the state sums computed, and the share
// of the time spent at each order (measured by running the comparisons up
// to order r and taking differences). A state sum is computed at most once
// per entry and order, so the evaluations grow with the entries that have a
// partner of equal lower-order values, never with the pairs.

namespace {

struct TEntry {
  std::vector<std::int32_t> homology;
  std::string text;
  TEntryTuraevViroPtr record;
};

// The closed census sample: $SORVELIN_CLOSED_CENSUS_FILE, else the
// project's copy (run from the source folder).
std::vector<TEntry> CensusEntries(int count) {
  const char* given = std::getenv("SORVELIN_CLOSED_CENSUS_FILE");
  std::ifstream file(given != nullptr ? given : "tests/data/census/closed-census-sample.tsv");
  std::string line;
  std::getline(file, line);  // the header
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  std::vector<TEntry> entries;
  while (static_cast<int>(entries.size()) < count && std::getline(file, line)) {
    // tetrahedra, name, signature, homology
    std::size_t at = 0;
    for (int column = 0; column < 2; ++column) at = line.find('\t', at) + 1;
    const std::string signature = line.substr(at, line.find('\t', at) - at);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    if (document.ParseDocumentText(signature.c_str(), options) == 0) continue;
    TSpine& spine = document.Spine();
    TEntry entry;
    if (spine.HomologyList() == nullptr) spine.ComputeHomology();
    if (spine.HomologyList() != nullptr) entry.homology = spine.HomologyList()->Elements();
    entry.text = EntryEpsilonText(spine, false);
    entry.record = NewEntryTuraevViro(spine);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The pairs FindDuplicatesByInvariants hands to the Turaev-Viro comparison.
std::vector<std::pair<int, int>> PairsToCompare(const std::vector<TEntry>& entries) {
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t j = 0; j < entries.size(); ++j)
    for (std::size_t k = j + 1; k < entries.size(); ++k)
      if (entries[j].homology == entries[k].homology && entries[j].text == entries[k].text && !entries[j].text.empty())
        pairs.emplace_back(static_cast<int>(j), static_cast<int>(k));
  return pairs;
}

// Compares the pairs up to the order on fresh copies of the records; the
// state sums computed.
unsigned CompareUpTo(const std::vector<TEntry>& entries, const std::vector<std::pair<int, int>>& pairs, int order) {
  std::vector<TEntryTuraevViroPtr> fresh;
  for (const TEntry& e : entries) fresh.push_back(e.record ? CopyEntryTuraevViro(*e.record) : nullptr);
  TDuplicateControlSettings settings;
  settings.mode = kDuplicateControlTuraevViro;
  settings.maxOrder = order;
  TDuplicateStatistics statistics;
  for (const auto& [j, k] : pairs)
    CompareTuraevViroResults(fresh[static_cast<std::size_t>(j)].get(), fresh[static_cast<std::size_t>(k)].get(), 1,
                             settings, statistics, nullptr);
  unsigned computed = 0;
  for (auto c : statistics.computed) computed += c;
  return computed;
}

constexpr int kLastOrder = 7;

void BM_DuplicateControl(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<TEntry> entries = CensusEntries(count);
  if (static_cast<int>(entries.size()) != count) {
    state.SkipWithError("the closed census sample was not found (see SORVELIN_CLOSED_CENSUS_FILE)");
    return;
  }
  const std::vector<std::pair<int, int>> pairs = PairsToCompare(entries);
  unsigned evaluations = 0;
  for (auto _ : state) evaluations = CompareUpTo(entries, pairs, kLastOrder);
  state.counters["pairs_compared"] = static_cast<double>(pairs.size());
  state.counters["state_sums"] = evaluations;
  state.counters["sums_per_pair"] = pairs.empty() ? 0.0 : evaluations / static_cast<double>(pairs.size());

  // The share of each order, from one timed run per prefix of the orders
  // (after the timed loop).
  double previous = 0;
  std::vector<double> upTo;
  for (int r = 3; r <= kLastOrder; ++r) {
    // Processor time, the least of three runs: the machine may be shared.
    double best = 0;
    for (int run = 0; run < 3; ++run) {
      const std::clock_t start = std::clock();
      CompareUpTo(entries, pairs, r);
      const double t = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      best = run == 0 ? t : std::min(best, t);
    }
    upTo.push_back(std::max(best, upTo.empty() ? 0.0 : upTo.back()));
  }
  const double total = upTo.back() > 0 ? upTo.back() : 1;
  for (int r = 3; r <= kLastOrder; ++r) {
    const double t = upTo[static_cast<std::size_t>(r - 3)];
    state.counters["share_order_" + std::to_string(r)] = std::max(0.0, t - previous) / total;
    previous = t;
  }
}

}  // namespace

BENCHMARK(BM_DuplicateControl)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
