// The canonical form of the extended epsilon record (least_renumbering.h)
// over growing numbers of discs, x2, x4, x8:
//  - BM_LeastRenumberingRandom/k: 3k lines on random sets of about k/3 of
//    the k discs, with two weights (k = 8, 16, 32, 64).
//  - BM_LeastRenumberingCopies/k: k/2 copies of the lines of the polyhedron
//    of one detail glued to itself that does not thicken ({}, {a}, {a b}
//    with one weight, two discs a copy) and the line of all discs: a
//    symmetry group of order (k/2)!, which the walk over k! renumberings
//    would meet in full (k = 8, 16, 32, 64).
//  - BM_ExtendedEpsilonRecord/c: the record of the connected sum of c
//    copies of that polyhedron, as the table text makes it (c = 3, 4, 5:
//    6, 8, 10 discs; 27, 81, 243 lines); the record is built once, the
//    canonical form timed.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "invariants/epsilon_invariant.h"
#include "invariants/least_renumbering.h"
#include "model/spine.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/connected_sum_triangulation.h"

namespace {

using TLines = std::vector<std::vector<std::int64_t>>;

std::vector<std::int64_t> Line(const std::vector<std::int64_t>& discs, std::int64_t a, std::int64_t b) {
  std::vector<std::int64_t> line{static_cast<std::int64_t>(discs.size())};
  line.insert(line.end(), discs.begin(), discs.end());
  line.insert(line.end(), {a < 0 ? -a : a, b < 0 ? -b : b, a, b});
  return line;
}

// Renumbered at random, so that the search does not start from the answer.
TLines Shuffled(TLines lines, int k, std::mt19937& random) {
  std::vector<std::int64_t> pi(static_cast<std::size_t>(k));
  std::iota(pi.begin(), pi.end(), 1);
  std::shuffle(pi.begin(), pi.end(), random);
  for (auto& line : lines) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(line[0]); ++i) line[i] = pi[static_cast<std::size_t>(line[i] - 1)];
  }
  return lines;
}

void Run(benchmark::State& state, const TLines& lines, int k) {
  for (auto _ : state) benchmark::DoNotOptimize(LeastRenumberedLines(lines, k));
  state.counters["discs"] = k;
  state.counters["lines"] = static_cast<double>(lines.size());
}

}  // namespace

static void BM_LeastRenumberingRandom(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  std::mt19937 random(17);
  TLines lines;
  for (int l = 0; l < 3 * k; ++l) {
    std::vector<std::int64_t> discs;
    for (int d = 1; d <= k; ++d) {
      if (random() % 3 == 0) discs.push_back(d);
    }
    lines.push_back(Line(discs, static_cast<std::int64_t>(random() % 2), 1));
  }
  Run(state, lines, k);
}
BENCHMARK(BM_LeastRenumberingRandom)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

static void BM_LeastRenumberingCopies(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  std::mt19937 random(5);
  TLines lines{Line({}, 1, 1)};
  std::vector<std::int64_t> all;
  for (std::int64_t a = 1; a < k; a += 2) {
    lines.push_back(Line({a}, 1, 1));
    lines.push_back(Line({a, a + 1}, -1, -1));
    all.insert(all.end(), {a, a + 1});
  }
  lines.push_back(Line(all, 1, 1));
  Run(state, Shuffled(lines, k, random), k);
}
BENCHMARK(BM_LeastRenumberingCopies)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

static void BM_ExtendedEpsilonRecord(benchmark::State& state) {
  // The polyhedron of one detail glued to itself that does not thicken.
  const std::string sum =
      ConnectedSumSignature(std::vector<std::string>(static_cast<std::size_t>(state.range(0)), "bkaahd"));
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (sum.empty() || document.ParseDocumentText(sum.c_str(), TOptionValues{}) == 0) {
    state.SkipWithError("the polyhedron was not built");
    return;
  }
  TEpsilonCalculator calculator;
  calculator.SetMode(kEpsilonExtended);
  calculator.LoadSpine(document.Spine());
  calculator.Compute(nullptr);
  const std::vector<std::int64_t> record = calculator.Encode();
  for (auto _ : state) {
    std::vector<std::int64_t> copy = record;
    benchmark::DoNotOptimize(TEpsilonCalculator::CanonicalizeEncoded(copy));
  }
  state.counters["discs"] = static_cast<double>(record[1]);
  state.counters["lines"] = static_cast<double>(record[3]);
}
BENCHMARK(BM_ExtendedEpsilonRecord)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
