#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

#include "foundation/status_reporter.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"

// The memory the cell reader takes per byte of its input: the peak resident
// size of a process that reads a cell text of n lines, less that of the same
// process that reads nothing, divided by the text's size. A user who knows
// the figure knows how large a text fits in the memory at hand; it should
// stay flat as n doubles (the reader's memory is linear in its input).
//
// Each measurement runs in a child process of its own, since the peak
// resident size of a process only ever grows.
//
// Measured (RelWithDebInfo, gcc 12; 1.25, 2.5, 5 and 10 MB of text), bytes of
// peak memory per byte of text:
//   reader alone       55, 56, 56, 56   (67-68 before the words were kept flat)
//   homology-group     74, 75, 71, 71   (90-92 before)
// Almost all of it is the spine: a line "1 2 -1 -2" (ten bytes) becomes a
// 2-cell object, its two boundary lists and its four places in the edges'
// and the vertex's incidence lists, some 490 bytes. The flat words of the
// reader add 2, each copy of the text 1; the command adds the thickening
// (its objects 4, the index of wing passages 12 while it is built) and the
// copies of the text that the view keeps (the parsed text, the text to
// restore).

namespace {

// A cell text: n copies of the cell "1 2 -1 -2" (a torus' worth of
// gluing per line, every line a new 2-cell on the same two edges).
std::string CellMemoryBenchText(std::size_t lines) {
  std::string text;
  text.reserve(lines * 10);
  for (std::size_t i = 0; i < lines; ++i) text += "1 2 -1 -2\n";
  return text;
}

// The peak resident size, in bytes, of a child that runs work and ends;
// -1 when the child could not be made or failed.
long long PeakBytesOfChild(const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // ru_maxrss is in kilobytes
}

void MeasurePerInputByte(benchmark::State& state, const std::function<bool(const std::string&)>& work) {
  const std::string text = CellMemoryBenchText(static_cast<std::size_t>(state.range(0)));
  SuppressStatus();
  long long extra = 0;
  for (auto _ : state) {
    const long long idle = PeakBytesOfChild([] { return true; });
    const long long busy = PeakBytesOfChild([&] { return work(text); });
    if (idle < 0 || busy < 0) {
      state.SkipWithError("the child process failed");
      break;
    }
    extra = busy - idle;
  }
  UnsuppressStatus();
  state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(extra) / 1e6;
  state.counters["bytes_per_input_byte"] = static_cast<double>(extra) / static_cast<double>(text.size());
}

// Texts of 1.25, 2.5, 5 and 10 MB, each measured once (a child process each).
void CellMemorySizes(benchmark::internal::Benchmark* benchmark) {
  for (const int lines : {125000, 250000, 500000, 1000000}) benchmark->Arg(lines);
  benchmark->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

// The reader alone: the text parsed into the document's spine.
static void BM_CellReaderPeakMemory(benchmark::State& state) {
  MeasurePerInputByte(state, [](const std::string& text) {
    TDocumentSpine document;
    return document.ParseDocumentText(text.c_str(), TOptionValues{}) == 1;
  });
}
BENCHMARK(BM_CellReaderPeakMemory)->Apply(CellMemorySizes);

// The whole command as the command-line program runs it: the copies of the
// text the view and the command keep, the parse, the thickening and the
// homology.
static void BM_HomologyCommandPeakMemory(benchmark::State& state) {
  MeasurePerInputByte(state, [](const std::string& text) {
    constexpr int kHomologyGroupCommand = 23;
    // The settings a fresh install gives the command-line program.
    TOptionValues options;
    TOptions::Preset(1, options).Apply(options);
    TKeptDocument kept;
    const TCommandResult result =
        RunCommandOnText(kHomologyGroupCommand, text, options, nullptr, BuiltInDocumentCommands(), &kept);
    // The cells of this text bound no closed manifold: the command refuses
    // after its full work, which is what is measured.
    return result.outcome != TCommandOutcome::kStopped;
  });
}
BENCHMARK(BM_HomologyCommandPeakMemory)->Apply(CellMemorySizes);
