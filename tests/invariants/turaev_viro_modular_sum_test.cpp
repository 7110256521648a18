// The Turaev-Viro sum by the sweep modulo primes (the default method) against
// the exact sum in the field, on census manifolds small and hyperbolic (grown
// spines: turaev_viro_tree_sum_test.cpp); the reconstruction with more primes
// than needed; progress and stop; orders at once.
#include "invariants/turaev_viro_modular_sum.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "invariants/turaev_viro_calculator.h"
#include "invariants/turaev_viro_values_support.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/census_table_support.h"
#include "support/model_heap.h"
#include "support/scrambled_spine.h"

namespace {

// The two smallest closed hyperbolic census manifolds.
constexpr const char* kWeeks = "jLvAMPQadfgghhiiijaqgjqxims";
constexpr const char* kMeyerhoff = "jLvALQQadfgfihhiijaqjvuxxec";

TStateSumShape ShapeOf(const TTuraevViroCalculator& calculator) {
  TStateSumShape shape;
  shape.cellCount = calculator.CellCount();
  for (int e = 1; e <= calculator.EdgeCount(); ++e) {
    const std::array<int, 3> cells = calculator.EdgeCellNumbers(e);
    shape.edges.push_back({cells[0] - 1, cells[1] - 1, cells[2] - 1});
  }
  for (int v = 1; v <= calculator.VertexCount(); ++v) {
    const std::array<int, 6> cells = calculator.VertexCellNumbers(v);
    std::array<int, 6> zeroBased{};
    for (std::size_t k = 0; k < 6; ++k) zeroBased[k] = cells[k] - 1;
    shape.vertices.push_back(zeroBased);
  }
  return shape;
}

// Every closed census manifold of up to four tetrahedra in the sample
// (lens spaces, Seifert fibred spaces, values with denominators in the
// trivial parts), orders 3..10, both parts.
TEST(TuraevViroModularSum, EqualsTheExactSumOnTheSmallCensus) {
  const std::vector<TClosedCensusEntry> sample = ReadClosedCensusSample();
  ASSERT_FALSE(sample.empty()) << "cannot read tests/data/census/closed-census-sample.tsv";
  int compared = 0;
  for (const TClosedCensusEntry& manifold : sample) {
    if (manifold.tetrahedra > 4) continue;
    SCOPED_TRACE(manifold.name);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_EQ(LoadIsoSignature(spine, manifold.signature), 1);
    const TTuraevViroValues exact =
        TuraevViroValuesOf(spine, TTuraevViroMethod::kTreeDecomposition, 3, 10, true);
    EXPECT_EQ(TuraevViroValuesOf(spine, TTuraevViroMethod::kModularSweep, 3, 10, true), exact)
        << Joined(exact);
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

// Values found before in the field (they agree with an independent program).
TEST(TuraevViroModularSum, HyperbolicCensusValues) {
  struct TCase {
    const char* signature;
    std::vector<std::string> full;  // orders 3..12
  };
  const TCase cases[] = {
      {kWeeks,
       {"1", "1", "s_1 +2", "1", "4s_2 -s_1 +8", "4s_2 +9", "8s_2 -12s_1 +15", "5s_2 +5",
        "-4s_4 -7s_3 +11s_2 -8s_1 +27", "10s_2 +19"}},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf",
       {"1", "1", "s_1 +2", "1", "2s_2 -2s_1 +8", "6s_2 +11", "14s_2 -11s_1 +23", "5s_2 +5",
        "-2s_4 -13s_3 +18s_2 -22s_1 +34", "10s_2 +31"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.signature);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_EQ(LoadIsoSignature(spine, c.signature), 1);
    EXPECT_EQ(TuraevViroValuesOf(spine, TTuraevViroMethod::kModularSweep, 3, 12, false).full, c.full);
  }
}

// With two primes more than the bound asks for, the Chinese remainders give
// the same value: the bound is not short, and the reconstruction over
// several primes is right.
TEST(TuraevViroModularSum, MorePrimesGiveTheSameValue) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_EQ(LoadIsoSignature(spine, kMeyerhoff), 1);
  TTuraevViroCalculator calculator;
  calculator.Setup(spine);
  TTuraevViroModularSum sweep(ShapeOf(calculator));
  ASSERT_TRUE(sweep.Feasible());
  EXPECT_LE(sweep.Width(), TTuraevViroModularSum::kMaxWidth);
  auto never = [](double) { return true; };
  for (int r : {5, 6, 8, 9, 11}) {
    SCOPED_TRACE(r);
    for (bool evenOnly : {false, true}) {
      const TTuraevViroModularSum::TResult once = sweep.Sum(r, evenOnly, never);
      sweep.SetExtraPrimes(2);
      const TTuraevViroModularSum::TResult more = sweep.Sum(r, evenOnly, never);
      sweep.SetExtraPrimes(0);
      ASSERT_EQ(once.status, TTuraevViroModularSum::TResult::TStatus::kDone);
      ASSERT_EQ(more.status, TTuraevViroModularSum::TResult::TStatus::kDone);
      EXPECT_TRUE(once.value.Equals(more.value)) << once.value.ToText() << " / " << more.value.ToText();
    }
  }
}

// A spine of more vertices than the exact planning takes gets a greedy plan:
// the values stay those of the census triangulation.
TEST(TuraevViroModularSum, LargeSpinesKeepTheirValues) {
  TScopedModelHeap heap;
  TSpine census;
  ASSERT_EQ(LoadIsoSignature(census, "eLAkbcbddhhjhk"), 1);
  TSpine grown;
  ASSERT_TRUE(LoadScrambledSpine(grown, "eLAkbcbddhhjhk", 20, 5));
  TTuraevViroCalculator calculator;
  calculator.Setup(grown);
  ASSERT_GT(calculator.VertexCount(), TTuraevViroModularSum::kExactPlanVertices);
  ASSERT_GT(calculator.SweepWidth(), 0);
  ASSERT_LE(calculator.SweepWidth(), TTuraevViroModularSum::kMaxWidth);
  EXPECT_EQ(TuraevViroValuesOf(grown, TTuraevViroMethod::kModularSweep, 3, 7, true),
            TuraevViroValuesOf(census, TTuraevViroMethod::kTreeDecomposition, 3, 7, true));
}

TEST(TuraevViroModularSum, ShapesItCannotSweep) {
  EXPECT_FALSE(TTuraevViroModularSum(TStateSumShape{}).Feasible());
  // A cell at no vertex could never be summed out.
  TStateSumShape loose;
  loose.cellCount = 7;
  loose.vertices.push_back({0, 1, 2, 3, 4, 5});
  EXPECT_FALSE(TTuraevViroModularSum(loose).Feasible());
}

// The progress names the order and grows from 0 to 1; a stop seen by the
// next poll ends the sum with no value.
TEST(TuraevViroModularSum, ProgressAndStop) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_EQ(LoadIsoSignature(spine, kWeeks), 1);
  TTuraevViroCalculator calculator;
  calculator.Setup(spine);
  ExpectProgressAndStop(calculator, 12);
}

}  // namespace

namespace {

// Orders summed at once give what one after the other gives, reported in
// increasing order; a stop reports the lowest order not done as stopped and
// nothing above it.
TEST(TuraevViroModularSum, OrdersAtOnce) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_EQ(LoadIsoSignature(spine, kMeyerhoff), 1);
  TTuraevViroCalculator one;
  one.Setup(spine);
  TTuraevViroCalculator many;
  many.Setup(spine);
  std::vector<int> reported;
  std::atomic<int> broke{0};
  EXPECT_EQ(many.ComputeOrders(3, 10, kTuraevViroBoth, -1, &broke, nullptr, 4,
                               [&](int r, int outcome) {
                                 EXPECT_EQ(outcome, kTuraevViroDone);
                                 reported.push_back(r);
                                 return true;
                               }),
            kTuraevViroDone);
  EXPECT_EQ(reported, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
  for (int r = 3; r <= 10; ++r) {
    ASSERT_EQ(one.ComputeOrder(r, kTuraevViroBoth, -1, nullptr), kTuraevViroDone);
    EXPECT_TRUE(one.FullResult(r)->Equals(*many.FullResult(r))) << r;
    EXPECT_TRUE(one.TrivialPartResult(r)->Equals(*many.TrivialPartResult(r))) << r;
  }

  // The caller's flag, set once order 11 is reported: the lowest order still
  // being summed (order 16 takes far longer than 11) reports the stop, and
  // nothing is reported after it.
  std::atomic<int> stop{0};
  reported.clear();
  std::vector<int> outcomes;
  broke.store(0);
  EXPECT_EQ(many.ComputeOrders(11, 16, kTuraevViroFull, -1, &broke, &stop, 4,
                               [&](int r, int outcome) {
                                 reported.push_back(r);
                                 outcomes.push_back(outcome);
                                 if (r == 11) stop.store(1);
                                 return true;
                               }),
            kTuraevViroBreak);
  ASSERT_GE(reported.size(), 2u);
  EXPECT_EQ(reported.front(), 11);
  EXPECT_EQ(outcomes.front(), kTuraevViroDone);
  EXPECT_EQ(outcomes.back(), kTuraevViroBreak);
  for (std::size_t k = 1; k + 1 < outcomes.size(); ++k) EXPECT_EQ(outcomes[k], kTuraevViroDone);
  EXPECT_EQ(broke.load(), 1);
  EXPECT_EQ(many.FullStatus(reported.back()), kTuraevViroBreak);

  // A stop before the start: the first order reports it, at once.
  reported.clear();
  EXPECT_EQ(many.ComputeOrders(3, 16, kTuraevViroFull, -1, nullptr, &stop, 4,
                               [&](int r, int outcome) {
                                 reported.push_back(r);
                                 EXPECT_EQ(outcome, kTuraevViroBreak);
                                 return true;
                               }),
            kTuraevViroBreak);
  EXPECT_EQ(reported, std::vector<int>{3});

  // A caller that has seen enough ends the run.
  reported.clear();
  many.ComputeOrders(3, 16, kTuraevViroFull, -1, nullptr, nullptr, 4, [&](int r, int) {
    reported.push_back(r);
    return r < 5;
  });
  EXPECT_EQ(reported, (std::vector<int>{3, 4, 5}));
}

}  // namespace
