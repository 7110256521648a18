#include <benchmark/benchmark.h>

#include <string>

#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "shell/document_commands.h"
#include "shell/options.h"

// Building reports: every printer appends its lines to a TOutput, whose text
// is one TString, so a report of n lines must cost O(n) and not O(n^2) (a
// string that copied itself at every append made `details` of 5,184
// vertices take 16 s). Sizes grow x2, x4, x8; the fitted complexity should
// come out as O(N).

namespace {

constexpr int kDetailsCommand = 18;

}  // namespace

// n report lines appended to an output, as a printer writes them.
static void BM_AppendReportLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TOutput output;
    for (int i = 0; i < n; ++i) {
      output.AppendText("\tv12 = 1: v7_2 {1 3 2} 2: v9_1 {3 2 1}");
      output.NewLines(1);
    }
    benchmark::DoNotOptimize(output.Text());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_AppendReportLines)->Arg(1 << 16)->Arg(1 << 17)->Arg(1 << 18)->Arg(1 << 19)->Complexity()->Unit(benchmark::kMillisecond);

// The same with TString::Append alone, one short piece at a time.
static void BM_StringAppends(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TString text;
    for (int i = 0; i < n; ++i) text.Append(i % 2 == 0 ? "ab" : "c");
    benchmark::DoNotOptimize(text.CStr());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_StringAppends)->Arg(1 << 18)->Arg(1 << 19)->Arg(1 << 20)->Arg(1 << 21)->Complexity()->Unit(benchmark::kMillisecond);

// The command `details` on the spine of the extended Heegaard diagram
// "extheegaard n n n 2 2 2" (6n vertices): parse, details and the printed
// report.
static void BM_DetailsCommand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = "extheegaard " + std::to_string(n) + " " + std::to_string(n) + " " + std::to_string(n) + " 2 2 2\n";
  SuppressStatus();
  for (auto _ : state) {
    const TCommandResult result = RunCommandOnText(kDetailsCommand, text, TOptionValues{});
    if (result.outcome != TCommandOutcome::kDone) {
      state.SkipWithError("details refused the spine");
      break;
    }
    benchmark::DoNotOptimize(result.shown.data());
  }
  UnsuppressStatus();
  state.SetComplexityN(6 * n);
}
BENCHMARK(BM_DetailsCommand)->Arg(511)->Arg(1023)->Arg(2047)->Arg(4095)->Complexity()->Unit(benchmark::kMillisecond);

// `details` on one cell of n passages ("a 1 1 1 ..."): the reader's words
// and the refusal it prints must stay linear in the text.
static void BM_DetailsOfOneLongCell(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "a";
  for (int i = 0; i < n; ++i) text += " 1";
  text += "\n";
  SuppressStatus();
  for (auto _ : state) {
    const TCommandResult result = RunCommandOnText(kDetailsCommand, text, TOptionValues{});
    benchmark::DoNotOptimize(result.shown.data());
  }
  UnsuppressStatus();
  state.SetComplexityN(n);
}
BENCHMARK(BM_DetailsOfOneLongCell)->Arg(16000)->Arg(32000)->Arg(64000)->Arg(128000)->Complexity()->Unit(benchmark::kMillisecond);
