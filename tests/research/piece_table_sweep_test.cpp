// The sweep over one Seifert piece's fibres: the Fibonacci bounds, the order
// of the states, the estimate of a state, and the lookups against a table.
#include "research/piece_table_sweep.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "recognition/result_table.h"
#include "support/model_heap.h"

namespace {

using TPairs = std::vector<std::pair<int, int>>;

TEST(PieceTableSweep, FibonacciBoundsByPosition) {
  // The entry 16 div (p + 1) - 2 of 2, 3, 5, 8, ..., 987, 243, 2574: the
  // index 14 gives 243, not the Fibonacci number 1597.
  const std::int64_t expected[] = {243, 34, 8, 5, 3, 2, 2, 2};
  for (int p = 0; p < 8; ++p) EXPECT_EQ(PieceSweepBound(p), expected[p]) << p;
  EXPECT_THROW(PieceSweepBound(8), std::out_of_range);
  EXPECT_THROW(TPieceSweep(0), std::out_of_range);
  EXPECT_THROW(TPieceSweep(9), std::out_of_range);
}

TEST(PieceTableSweep, EstimateOfAState) {
  TScopedModelHeap heap;
  // One pair, the twist (1, b): 12 + max(b - 2, 0) while b's cost (b steps)
  // plus 12 stays within 16; then the bound itself.
  const std::pair<TPairs, std::int64_t> cases[] = {
      {{{1, 0}}, 12}, {{{1, -1}}, 12}, {{{1, 3}}, 13}, {{{1, 4}}, 14}, {{{1, 5}}, 16},
      // A fibre (2, 1) costs 2: 13 + 2 + 1 = 16 is still estimated, as
      // (2 + 1) + 12 + max(b - 2, 0).
      {{{2, 1}, {1, 1}}, 15},
      {{{3, 1}, {1, 0}}, 16},  // 3 + 13 = 16: (3 + 1) + 12
      {{{3, 2}, {1, 0}}, 16},  // 3 + 13 = 16: (3 + 1) + 12
      {{{5, 2}, {1, 0}}, 16},  // 4 + 13 > 16: the bound
  };
  for (const auto& [pairs, estimate] : cases) EXPECT_EQ(PieceSweepEstimate(pairs), estimate) << pairs[0].first;
}

TEST(PieceTableSweep, OnePairRaisesTheTwistWhileUnderTheBound) {
  TScopedModelHeap heap;
  TPieceSweep sweep(1);
  std::vector<int> twists;
  do {
    twists.push_back(sweep.Pairs().back().second);
  } while (sweep.Next(PieceSweepEstimate(sweep.Pairs())));
  EXPECT_EQ(twists, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(PieceTableSweep, TwoPairsRunThroughEveryReducedFractionUpToTheBound) {
  // With the estimate always at the bound the twist never rises: the states
  // are the fibres (a, b), 0 < b < a coprime, a from 2 to 243.
  TPieceSweep sweep(2);
  std::uint64_t states = 0;
  TPairs previous;
  bool sorted = true;
  do {
    ++states;
    const auto [a, b] = sweep.Pairs()[0];
    if (std::gcd(a, b) != 1 || b <= 0 || b >= std::max(a, 2)) sorted = false;
    if (!previous.empty() && std::make_pair(a, b) <= previous[0]) sorted = false;
    EXPECT_EQ(sweep.Pairs()[1], std::make_pair(1, 0));
    previous = sweep.Pairs();
  } while (sweep.Next(kPieceSweepBound));
  EXPECT_TRUE(sorted);
  std::uint64_t fractions = 0;  // the totients of 2 .. 243
  for (int a = 2; a <= 243; ++a) {
    for (int b = 1; b < a; ++b) fractions += std::gcd(a, b) == 1 ? 1 : 0;
  }
  EXPECT_EQ(states, fractions);
  EXPECT_EQ(previous[0], std::make_pair(243, 242));
}

TEST(PieceTableSweep, ThreePairsKeepTheFibresSorted) {
  TPieceSweep sweep(3);
  std::vector<TPairs> states{sweep.Pairs()};
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(sweep.Next(kPieceSweepBound));
    states.push_back(sweep.Pairs());
  }
  // The last fibre first runs through its b, then its a; the twist starts
  // at -(3 - 1) div 2 = -1 every time.
  const std::vector<TPairs> expected = {
      {{2, 1}, {2, 1}, {1, -1}}, {{2, 1}, {3, 1}, {1, -1}}, {{2, 1}, {3, 2}, {1, -1}},
      {{2, 1}, {4, 1}, {1, -1}}, {{2, 1}, {4, 3}, {1, -1}}, {{2, 1}, {5, 1}, {1, -1}},
  };
  EXPECT_EQ(states, expected);
  // When the first fibre's a rises, the second follows it, and an equal a
  // gives the second fibre the first's b.
  TPieceSweep later(3);
  while (later.Pairs()[0].first == 2 && later.Next(kPieceSweepBound)) {
  }
  EXPECT_EQ(later.Pairs(), (TPairs{{3, 1}, {3, 1}, {1, -1}}));
  ASSERT_TRUE(later.Next(kPieceSweepBound));
  EXPECT_EQ(later.Pairs(), (TPairs{{3, 1}, {3, 2}, {1, -1}}));
  ASSERT_TRUE(later.Next(kPieceSweepBound));
  EXPECT_EQ(later.Pairs(), (TPairs{{3, 2}, {3, 2}, {1, -1}}));
}

TEST(PieceTableSweep, NewManifoldsAreLookedForInTheGivenTable) {
  TScopedModelHeap heap;
  // A table that holds one piece of the sweep, the twist (1, 2), at
  // complexity 14: every state estimated at 14 or less is looked up (the
  // twists 0 to 4), and the one the table holds is matched.
  TManifoldTable given;
  {
    TSpine spine;
    TObjectHeader* piece = spine.MoleculeTable()->NewAtom(kSeifertAtom);
    TMoleculeVertex::SetFlagA(piece, -1);
    TMoleculeVertex::SetFlagB(piece, 0);
    TMoleculeVertex::SetFlagC(piece, 0);
    TMoleculeVertex::AddPair(piece, 1, 2);
    spine.MoleculeTable()->SetVertexCount(14);
    int index = -1;
    given.LookUpSpine(index, spine);
    ASSERT_EQ(given.CountEntries(), 1);
    // A spine with no vertices of its own describes at complexity 0.
    given.GetEntry(0)->SetComplexity(14);
  }
  std::string report;
  const TPieceSweepCounts counts = FibonacciTableExperiment(given, 1, report);
  EXPECT_EQ(counts.states, 6u);
  EXPECT_EQ(counts.lookups, 5u);
  EXPECT_EQ(counts.newEntries, 5u);
  EXPECT_EQ(counts.matches, 1u);
  EXPECT_EQ(report, "(1,2)\testimate 12\tentry 1\tcomplexity 14\n");
}

}  // namespace
