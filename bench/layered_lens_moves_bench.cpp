#include <benchmark/benchmark.h>

#include <string>

#include "foundation/status_reporter.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/layered_lens_space.h"

// The default moves on the layered triangulation of L(p,1) (p - 3
// tetrahedra), whose collapsings take apart cells tens of thousands of edges
// long: every removal of a thick cell once looked up its thick edges by a
// walk over the whole spine, which made the run quadratic in p (a series
// item on L(20000,1) ran 40 s past its limit of one second). Sizes x1, x2,
// x4 and x8, with the fitted growth: the goal is near-linear.

namespace {

constexpr int kMakeDefaultMoves = 51;

}  // namespace

static void BM_DefaultMovesOnLayeredLensSpace(benchmark::State& state) {
  const std::string text = LayeredLensSpaceSignature(static_cast<int>(state.range(0))) + "\n";
  SuppressStatus();
  for (auto _ : state) {
    TKeptDocument kept;
    const TCommandResult result =
        RunCommandOnText(kMakeDefaultMoves, text, TOptionValues{}, nullptr, BuiltInDocumentCommands(), &kept);
    if (result.outcome != TCommandOutcome::kDone) state.SkipWithError("the moves did not run to their end");
  }
  UnsuppressStatus();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DefaultMovesOnLayeredLensSpace)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity();
