#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/output.h"
#include "recognition/result_table.h"
#include "recognition/result_table_printer.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/chain_link_table.h"

// Printing the table that ends a series (also the table a stopped series
// shows): k compound entries, k = 12, 24, 48, 96, the exteriors of a chain
// of six circles with framings 1 to k on the first. Grouping compounds asks
// for the code of each molecule's shape, a canonical search of milliseconds;
// entries that differ only in fibres and gluings share it, so the time must
// grow linearly in k and stay far below one search per entry.
//
//   result_table_printing_bench --benchmark_filter=PrintCompoundTable

namespace {

constexpr int kMostEntries = 96;

// The saved table of the whole chain series, made once (the link table
// writes its work files into the current folder: a folder of its own).
const std::string& ChainTableBytes() {
  static const std::string bytes = [] {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sorvelin_print_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    TOptionValues options;
    TOutput output;
    TSeriesRunner runner(options, output);
    runner.Run(ChainLinkTable(kMostEntries));
    std::string saved = runner.Table()->SaveBinaryBytes();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    return saved;
  }();
  return bytes;
}

void BM_PrintCompoundTable(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  TManifoldTable table;
  if (table.LoadBinaryBytes(ChainTableBytes(), "chain.bin") != 1) {
    state.SkipWithError("the chain table did not load");
    return;
  }
  while (table.CountEntries() > k) table.RemoveEntry(table.CountEntries() - 1);
  for (auto _ : state) {
    TOutput output;
    PrintResultTable(output, table, TResultTableStyle{});
    benchmark::DoNotOptimize(output.Text());
  }
  state.counters["entries"] = benchmark::Counter(table.CountEntries());
  state.SetComplexityN(k);
}
BENCHMARK(BM_PrintCompoundTable)
    ->Arg(12)
    ->Arg(24)
    ->Arg(48)
    ->Arg(96)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
