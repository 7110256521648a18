#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/layered_lens_space.h"
#include "support/torus_knot.h"

// How long a command runs on after the user asked it to stop: the time from
// setting the stop flag to the command's return, on the inputs that once ran
// on for seconds (the framing fill of a surgery, large Heegaard diagrams,
// the recognition of a surgery on a long torus knot). The promise to the
// user is half a second at every size and at every moment of the run, so
// besides the mean time per stop the largest one is reported ("max_s").

namespace {

using TClock = std::chrono::steady_clock;

// Pins the calling thread to one processor.
void PinToProcessor(int processor) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(processor, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Runs the command on a worker, sets the stop flag after `delay` and reports
// the time until the command returned; the command must have been stopped.
// With sharedCore the worker runs pinned to one processor together with a
// thread that spins there all the time, as on a machine whose cores are all
// busy: the command then gets about half the processor, and a phase that
// polls the stop too rarely shows twice as long.
void MeasureStop(benchmark::State& state, int commandId, const std::string& text,
                 std::chrono::milliseconds delay, const TOptionValues& options = TOptionValues{},
                 bool sharedCore = false) {
  SuppressStatus();
  double longest = 0;
  const int processor = sched_getcpu() < 0 ? 0 : sched_getcpu();
  std::atomic<bool> spinning{sharedCore};
  std::thread spinner;
  if (sharedCore) {
    spinner = std::thread([&spinning, processor] {
      PinToProcessor(processor);
      while (spinning.load(std::memory_order_relaxed)) {
      }
    });
  }
  for (auto _ : state) {
    StopFlags().stop.store(0);
    // A command that stops with what it found so far (the boundary groups'
    // best presentation) is stopped too.
    bool stopped = false;
    TClock::time_point returned;
    // The document is kept past the measured return, as the command-line
    // program keeps it until it exits; it is torn down after the measurement.
    TKeptDocument kept;
    std::thread worker([&] {
      if (sharedCore) PinToProcessor(processor);
      const TCommandResult result =
          RunCommandOnText(commandId, text, options, &StopFlags().stop, BuiltInDocumentCommands(), &kept);
      stopped = result.outcome == TCommandOutcome::kStopped || result.stopped;
      returned = TClock::now();
    });
    std::this_thread::sleep_for(delay);
    const TClock::time_point requested = TClock::now();
    RequestStop();
    worker.join();
    if (!stopped) {
      state.SkipWithError("the command finished before the stop");
      break;
    }
    const double seconds = std::chrono::duration<double>(returned - requested).count();
    longest = std::max(longest, seconds);
    state.SetIterationTime(seconds);
    kept.reset();
  }
  state.counters["max_s"] = longest;
  spinning.store(false);
  if (spinner.joinable()) spinner.join();
  StopFlags().stop.store(0);
  UnsuppressStatus();
}

constexpr int kHomologyGroup = 23;
constexpr int kAlexanderPolynomial = 30;
constexpr int kRecognize = 46;
constexpr int kSearchForNormalSurfaces = 35;

// Surgery with framing 1 on the (2, n) torus knot, n odd, in the link code:
// the n crossings passed over in turn, then under.
std::string TorusKnotSurgery(int n) {
  std::string text = "link code";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= n; ++i) text += " " + std::to_string((i % 2 == 1) == (pass == 0) ? i : -i);
  return text + " framing 1 end";
}

}  // namespace

static void BM_StopFramingFill(benchmark::State& state) {
  const std::string text = "link code 1 -2 3 -1 2 -3 framing " + std::to_string(state.range(0)) + " end";
  MeasureStop(state, kHomologyGroup, text, std::chrono::milliseconds(100));
}
BENCHMARK(BM_StopFramingFill)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// heegaard 0 2k+1 k 0 2 1: the arcs close into two curves for every k.
static void BM_StopHeegaardDiagram(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const std::string text = "heegaard 0 " + std::to_string(2 * k + 1) + " " + std::to_string(k) + " 0 2 1";
  MeasureStop(state, kHomologyGroup, text, std::chrono::milliseconds(50));
}
BENCHMARK(BM_StopHeegaardDiagram)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The homology of a diagram of 64001 arcs, stopped after the given number
// of milliseconds: the cell reductions of its spine take minutes.
static void BM_StopLargeHeegaardHomology(benchmark::State& state) {
  MeasureStop(state, kHomologyGroup, "heegaard 16000 16001 16000 16000 1 1",
              std::chrono::milliseconds(state.range(0)));
}
BENCHMARK(BM_StopLargeHeegaardHomology)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(8000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// Recognition of surgery on the (2,1999) torus knot, stopped after the given
// number of milliseconds (the counterpass and ring searches run for long).
static void BM_StopTorusKnotRecognition(benchmark::State& state) {
  MeasureStop(state, kRecognize, TorusKnotSurgery(1999), std::chrono::milliseconds(state.range(0)));
}
BENCHMARK(BM_StopTorusKnotRecognition)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(6000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The normal-surface search without a limit on the lens space
// L(2971215073,1836311903) (a spine of 44 cells), stopped after the given
// number of milliseconds.
static void BM_StopNormalSurfaceSearchOfALargeLensSpace(benchmark::State& state) {
  TOptionValues options;
  options.NormalSurfacesSearchLimit = 0;
  MeasureStop(state, kSearchForNormalSurfaces,
              "RLAMzMzMzMzMzMzMzMzMzMzMzMzMzkbcbdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQQhxwqhxqhxqhxqhxqhxqhxqhxqhxqhxqhxq"
              "hxqhxqhxqs",
              std::chrono::milliseconds(state.range(0)), options);
}
BENCHMARK(BM_StopNormalSurfaceSearchOfALargeLensSpace)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(8000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The layered triangulation of L(20000,1) (19,997 tetrahedra): read in a
// moment, then the loops over its vertices walk cells tens of thousands of
// edges long. The command (by id: 19 the singular triangulation, 22 the
// boundary groups, 26 the DW invariants, 33 the surfaces in the spine, 34
// the symmetries of the spine) is stopped after the given milliseconds.
static void BM_StopLayeredLensSpace(benchmark::State& state) {
  static const std::string lens = LayeredLensSpaceSignature(20000) + "\n";
  MeasureStop(state, static_cast<int>(state.range(0)), lens, std::chrono::milliseconds(state.range(1)));
}
BENCHMARK(BM_StopLayeredLensSpace)
    ->Args({19, 1500})  // done by 4 s
    ->ArgsProduct({{22, 26, 33, 34}, {1500, 4000}})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

namespace {

// The three large inputs of the stop sweep: L, the layered L(20000,1)
// (19,997 tetrahedra); H, the Heegaard diagram of 59,999 arcs; K, surgery on
// the (2,2001) torus knot.
const std::string& LargeInput(int which) {
  static const std::string layered = LayeredLensSpaceSignature(20000) + "\n";
  static const std::string heegaard = "heegaard 0 59999 1 0 2 0\n";
  static const std::string knot = TorusKnotSurgery(2001) + "\n";
  return which == 0 ? layered : which == 1 ? heegaard : knot;
}

}  // namespace

// The stop latency of each command that once ran on for seconds after
// Ctrl+C, on L (0), H (1) and K (2), stopped three seconds into its run.
// Arguments: the command's id (74 go, 54 dialog, 41 make-assembling, 33 the
// surfaces in the spine, 22 the boundary groups, 46 recognize, 35 the normal surfaces, 51 the default
// moves, 52 one step, 48 till the first presentation, 49 till the main one,
// 55 the T-move simplification), the input. A command done before the
// signal is reported as an error of that run, not as a latency.
static void BM_StopCommandOnLargeInput(benchmark::State& state) {
  MeasureStop(state, static_cast<int>(state.range(0)), LargeInput(static_cast<int>(state.range(1))),
              std::chrono::milliseconds(3000));
}
BENCHMARK(BM_StopCommandOnLargeInput)
    ->ArgsProduct({{74, 54, 41, 33, 22, 46, 35, 51, 52, 48, 49, 55}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The Alexander polynomial of the (2,2001) torus knot (a determinant of order
// 2000 at 2001 points: hours of work), stopped after the given milliseconds,
// on a processor shared with a spinning thread (1) or alone (0). Reading the
// code (its crossing signs), making the matrices and filling them poll the
// stop as the elimination does.
static void BM_StopAlexanderPolynomial(benchmark::State& state) {
  static const std::string knot = TorusKnotCode(2001) + "\n";
  MeasureStop(state, kAlexanderPolynomial, knot, std::chrono::milliseconds(state.range(0)), TOptionValues{},
              state.range(1) != 0);
}
BENCHMARK(BM_StopAlexanderPolynomial)
    ->ArgsProduct({{200, 500, 1000, 1500, 3000, 6000}, {1, 0}})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
