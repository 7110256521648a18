// DW invariants (Z/2, cocycle abc) of the dual spines of closed census
// triangulations of 1, 2, 4 and 8 tetrahedra, three of each size, by both
// routes. The linear algebra subdivides one-vertex triangulations (24
// tetrahedra each), so its work is the Z/2 elimination over the subdivision's
// edges plus 2^(dim H^1) weight sums; at census sizes parsing and subdividing
// dominate and the time about doubles with the size. The state sum splits
// the loop edges (about one vertex more per tetrahedron) and sums over a tree
// decomposition with the gauge fixed (BM_DWStateSum), so it grows with the
// width of the plan, not with the 2^(b-1) |H^1(M; Z/2)| cocycles.
//
// The command as a user runs it (the spine reduced by T-moves, the loop
// edges split, the sum over a tree decomposition with the gauge fixed):
//  - BM_DWCommandCensusSample/t: every closed census triangulation of t
//    tetrahedra in the test sample (t = 1, 2, 4, 8; 0 for the whole sample,
//    1 to 10 tetrahedra); "s_per_manifold" and the slowest, "s_max".
//  - BM_DWCommandClosedFillings/a/b: the closed hyperbolic fillings of
//    tests/data/census/closed-hyperbolic-fillings.tsv (triangulations of 12
//    to 30 tetrahedra) of a to b tetrahedra, up to 16, 20, 25 and 30 (x2 to
//    x4 of the largest census size above): "s_per_manifold" and the
//    slowest, "s_max".
//  - BM_DWCommandCusped/t: the first 40 cusped census manifolds of t
//    tetrahedra (tests/data/census/cusped-census-8.tsv; t = 2, 4, 8), whose
//    spines have boundary: their sum runs through every colouring, with no
//    gauge fixed. Measured on the shared machine (load 17, 8 cores): 2
//    tetrahedra 12 ms per manifold (19 ms at most), 4 tetrahedra 11 ms (40
//    ms), 8 tetrahedra 36 ms (0.14 s).
//  - BM_DWCommandNamed/i: two closed manifolds of 23 and 25 tetrahedra on
//    which the colouring walk the tree sum replaced gave nothing within
//    300 s (it took 1.7 s at 15 tetrahedra and 36 s at 19).
//  - BM_DWCommandWeeksSum/k: the connected sum of k Weeks manifolds (k = 1,
//    2, 4, 8), glued from the census triangulation (9 tetrahedra) across
//    embedded triangles (tests/support/connected_sum_triangulation.h): 9,
//    30, 60 and 120 tetrahedra. Their split spines have far more than 64
//    vertex classes at k = 8, whose raw sum 2^(b-1) is a big integer.
//    Counters: "tetrahedra" and "b", the vertex classes of the split spine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "shell/document_commands.h"

#include "invariants/dw_calculator.h"
#include "invariants/dw_cohomology_sum.h"
#include "invariants/dw_pre_reductions.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/connected_sum_triangulation.h"

namespace {

const std::vector<const char*>& CensusOfSize(int tetrahedra) {
  static const std::vector<const char*> one = {"bkaagb", "bkaajj", "bkaajn"};
  static const std::vector<const char*> two = {"cMcabbjaj", "cPcbbbahh", "cPcbbbaai"};
  static const std::vector<const char*> four = {"eLAkbcbddhhjhk", "eLAkbcbddhhjhr",
                                                "eLAkbcbddhhjqn"};
  static const std::vector<const char*> eight = {
      "iLAMzMcbcbdefghhhhjhxqqqw", "iLAMzMcbcbdefghhhxjxxxxqs", "iLAMzMcbcbdefghhhhjqxxxhw"};
  switch (tetrahedra) {
    case 1:
      return one;
    case 2:
      return two;
    case 4:
      return four;
    default:
      return eight;
  }
}

// Reads each census triangulation of the size into a document of its own
// and hands its spine to `use`; marks the benchmark and stops at one that
// does not parse.
template <typename Use>
void ForEachCensusSpine(benchmark::State& state, int tetrahedra, Use use) {
  for (const char* signature : CensusOfSize(tetrahedra)) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    if (document.ParseDocumentText(signature, TOptionValues{}) == 0) {
      state.SkipWithError("the signature did not parse");
      return;
    }
    use(document.Spine());
  }
}

}  // namespace

static void BM_DWInvariant(benchmark::State& state) {
  const int tetrahedra = static_cast<int>(state.range(0));
  SuppressStatus();
  for (auto _ : state) {
    ForEachCensusSpine(state, tetrahedra, [&](TSpine& spine) {
      TDWCohomologySum calculator;
      calculator.Setup(spine);
      if (!calculator.Compute()) state.SkipWithError("the sum was refused");
      benchmark::DoNotOptimize(calculator.NormalisedSum());
    });
  }
  UnsuppressStatus();
  state.counters["tetrahedra"] = tetrahedra;
}
BENCHMARK(BM_DWInvariant)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The pre-reductions and the state sum on the census spine as given.
static void BM_DWStateSum(benchmark::State& state) {
  const int tetrahedra = static_cast<int>(state.range(0));
  SuppressStatus();
  double vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    ForEachCensusSpine(state, tetrahedra, [&](TSpine& spine) {
      std::unique_ptr<TSpine> built;
      TDWCalculator calculator;
      calculator.Setup(ReduceForDW(spine, built));
      if (calculator.Compute() != TDWCalculator::kDone) state.SkipWithError("the sum was stopped");
      benchmark::DoNotOptimize(calculator.Sum());
      vertices += calculator.CornerClassCount();
    });
  }
  UnsuppressStatus();
  state.counters["tetrahedra"] = tetrahedra;
  state.counters["mean b"] = vertices / 3;
}
BENCHMARK(BM_DWStateSum)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

namespace {

// The signatures of one column of a census table whose number of tetrahedra
// (another column) lies in [least, most]; empty when the file is missing.
std::vector<std::string> SignaturesOfSize(const std::string& file, std::size_t sizeColumn,
                                          std::size_t signatureColumn, int least, int most) {
  std::vector<std::string> signatures;
  std::ifstream in(std::string(SORVELIN_TEST_DATA_DIR) + "/census/" + file);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() <= std::max(sizeColumn, signatureColumn)) continue;
    const int tetrahedra = std::stoi(fields[sizeColumn]);
    if (tetrahedra >= least && tetrahedra <= most) signatures.push_back(fields[signatureColumn]);
  }
  return signatures;
}

// Runs the DW command on every signature; the CPU time per manifold and the
// slowest one's wall time.
void RunDWCommand(benchmark::State& state, const std::vector<std::string>& signatures) {
  if (signatures.empty()) {
    state.SkipWithError("no manifolds of that size in the census file");
    return;
  }
  constexpr int kDWInvariants = 26;
  SuppressStatus();
  double slowest = 0;
  for (auto _ : state) {
    for (const std::string& signature : signatures) {
      const auto start = std::chrono::steady_clock::now();
      const TCommandResult result = RunCommandOnText(kDWInvariants, signature, TOptionValues{});
      slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (result.outcome != TCommandOutcome::kDone) state.SkipWithError("the command did not give a value");
      benchmark::DoNotOptimize(result.shown);
    }
  }
  UnsuppressStatus();
  state.counters["manifolds"] = static_cast<double>(signatures.size());
  state.counters["s_per_manifold"] = benchmark::Counter(
      static_cast<double>(signatures.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["s_max"] = slowest;
}

}  // namespace

static void BM_DWCommandCensusSample(benchmark::State& state) {
  const int tetrahedra = static_cast<int>(state.range(0));
  if (tetrahedra == 0) {
    RunDWCommand(state, SignaturesOfSize("closed-census-sample.tsv", 0, 2, 1, 100));
  } else {
    RunDWCommand(state, SignaturesOfSize("closed-census-sample.tsv", 0, 2, tetrahedra, tetrahedra));
  }
}
BENCHMARK(BM_DWCommandCensusSample)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_DWCommandClosedFillings(benchmark::State& state) {
  const auto least = static_cast<int>(state.range(0));
  const auto most = static_cast<int>(state.range(1));
  RunDWCommand(state, SignaturesOfSize("closed-hyperbolic-fillings.tsv", 3, 4, least, most));
}
BENCHMARK(BM_DWCommandClosedFillings)
    ->Args({12, 16})
    ->Args({17, 20})
    ->Args({21, 25})
    ->Args({26, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

static void BM_DWCommandCusped(benchmark::State& state) {
  std::vector<std::string> signatures =
      SignaturesOfSize("cusped-census-8.tsv", 0, 3, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  if (signatures.size() > 40) signatures.resize(40);
  RunDWCommand(state, signatures);
}
BENCHMARK(BM_DWCommandCusped)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_DWCommandNamed(benchmark::State& state) {
  static const char* const kNamed[] = {
      "xLALvAvLAvLQQMPQcbcbehgomkppsouturtwwtvvwhxjnsrqqvhxqrdemnkqxouqn",
      "zLALvLvAwAMMPLPAQkbcbehklnnomssruuwustvyxwyyxhnsbpalcboupmxxbbkowtikcj"};
  RunDWCommand(state, {kNamed[static_cast<std::size_t>(state.range(0))]});
}
BENCHMARK(BM_DWCommandNamed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_DWCommandWeeksSum(benchmark::State& state) {
  const auto summands = static_cast<std::size_t>(state.range(0));
  const std::string signature =
      ConnectedSumSignature(std::vector<std::string>(summands, "jLvAMPQadfgghhiiijaqgjqxims"));
  TTetrahedronList tetrahedra;
  std::size_t position = 0;
  if (signature.empty() || DecodeIsoSignature(signature, tetrahedra, position) != TIsoSigError::kNone) {
    state.SkipWithError("the sum was not built");
    return;
  }
  constexpr int kDWInvariants = 26;
  SuppressStatus();
  std::string shown;
  for (auto _ : state) {
    const TCommandResult result = RunCommandOnText(kDWInvariants, signature, TOptionValues{});
    if (result.outcome != TCommandOutcome::kDone) state.SkipWithError("the command did not give a value");
    shown = result.shown;
  }
  UnsuppressStatus();
  state.counters["tetrahedra"] = tetrahedra.Count();
  // "... with b boundary spheres ..." in the comment line.
  const std::size_t spheres = shown.find(" boundary spheres");
  const std::size_t with = shown.rfind("with ", spheres);
  if (spheres != std::string::npos && with != std::string::npos) {
    state.counters["b"] = std::stod(shown.substr(with + 5, spheres - with - 5));
  }
}
BENCHMARK(BM_DWCommandWeeksSum)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
