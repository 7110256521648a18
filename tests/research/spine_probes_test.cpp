// The separating-gluing probes on small complexes of details.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/details_description.h"
#include "presentations/details/details_reader.h"
#include "research/detail_chain.h"
#include "research/spine_probes.h"
#include "support/model_heap.h"

namespace {

// One detail whose faces are glued to each other in two pairs.
const char* const kSelfGlued =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {2 1 3} 4: D1_3 {2 1 3}\n";
// Two self-glued details joined by exactly two gluings (faces 3 and 4).
const char* const kJoinedTwice =
    "Details:\n"
    "D1 = 1: D1_2 {1 3 2} 3: D2_3 {1 3 2} 4: D2_4 {1 3 2}\n"
    "D2 = 1: D2_2 {1 3 2}\n";
// Two details glued along all four faces.
const char* const kTwoDetails =
    "Details:\n"
    "D1 = 1: D2_1 {1 2 3} 2: D2_2 {1 2 3} 3: D2_3 {1 2 3} 4: D2_4 {1 2 3}\n";
// Three details in a chain of double gluings, closed up: D1 = D2 = D3 = D1.
const char* const kThreeDetails =
    "Details:\n"
    "D1 = 1: D2_1 {1 3 2} 2: D2_2 {1 3 2} 3: D3_3 {1 3 2} 4: D3_4 {1 3 2}\n"
    "D2 = 3: D3_1 {1 3 2} 4: D3_2 {1 3 2}\n";
// Two pairs of details, each pair glued twice, joined by four cross gluings:
// cutting off any one detail, or one pair, takes four gluings.
const char* const kTwoClusters =
    "Details:\n"
    "D1 = 1: D2_1 {1 3 2} 2: D2_2 {1 3 2} 3: D3_3 {1 3 2} 4: D4_4 {1 3 2}\n"
    "D2 = 3: D3_4 {1 3 2} 4: D4_3 {1 3 2}\n"
    "D3 = 1: D4_1 {1 3 2} 2: D4_2 {1 3 2}\n";

struct TProbeCase {
  const char* name;
  const char* text;
  bool selfGlued;
  bool pair;
  bool quadruple;
};

TEST(SpineProbes, Answers) {
  const TProbeCase cases[] = {
      {"one self-glued detail", kSelfGlued, true, false, false},
      {"joined by two gluings", kJoinedTwice, true, true, false},
      {"two details glued fully", kTwoDetails, false, false, false},
      {"three details", kThreeDetails, false, false, false},
      {"two clusters", kTwoClusters, false, false, true},
  };
  for (const TProbeCase& c : cases) {
    TScopedModelHeap heap;
    TDetailsDescription description;
    ASSERT_EQ(ParseDetails(description, c.text, 1), 1) << c.name;
    EXPECT_EQ(HasSelfGluedDetail(description), c.selfGlued) << c.name;
    std::array<TGluingPosition, 2> pair{};
    EXPECT_EQ(FindSeparatingPair(description, std::nullopt, &pair), c.pair) << c.name;
    if (c.pair) {
      EXPECT_TRUE(SeparatesGluings(description, pair)) << c.name;
    }
    std::array<TGluingPosition, 4> quadruple{};
    EXPECT_EQ(FindSeparatingQuadruple(description, std::nullopt, &quadruple), c.quadruple) << c.name;
    if (c.quadruple) {
      EXPECT_TRUE(SeparatesGluings(description, quadruple)) << c.name;
      // Four different gluings, in increasing order (a start that lay before
      // the enclosing position would remove one gluing twice).
      for (int i = 1; i < 4; ++i) {
        const TGluingPosition& a = quadruple[static_cast<std::size_t>(i - 1)];
        const TGluingPosition& b = quadruple[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a.detail < b.detail || (a.detail == b.detail && a.face < b.face)) << c.name;
      }
    }
  }
}

TEST(SpineProbes, PairFoundIsTheTwoJoiningGluings) {
  TScopedModelHeap heap;
  TDetailsDescription description;
  ASSERT_EQ(ParseDetails(description, kJoinedTwice, 1), 1);
  std::array<TGluingPosition, 2> pair{};
  ASSERT_TRUE(FindSeparatingPair(description, std::nullopt, &pair));
  EXPECT_EQ(pair[0], (TGluingPosition{0, 2}));
  EXPECT_EQ(pair[1], (TGluingPosition{0, 3}));
  // One of them alone keeps the complex together.
  EXPECT_FALSE(SeparatesGluings(description, std::span(pair).first(1)));
  // A start past the pair finds nothing.
  EXPECT_FALSE(FindSeparatingPair(
      description, std::array<TGluingPosition, 2>{TGluingPosition{0, 3}, TGluingPosition{1, 0}}));
}

TEST(SpineProbes, RunCountsCallsAndCallsWithoutSuccess) {
  TScopedModelHeap heap;
  TSpineProbeCounters counters;
  {
    TDetailsDescription none;
    ASSERT_EQ(ParseDetails(none, kTwoDetails, 1), 1);
    EXPECT_EQ(RunSpineProbes(none, counters), 0);
  }
  EXPECT_EQ(counters.calls, 1u);
  EXPECT_EQ(counters.noSuccess, 1u);
  {
    TDetailsDescription two;
    ASSERT_EQ(ParseDetails(two, kJoinedTwice, 1), 1);
    TSpineProbeAnswers answers;
    EXPECT_EQ(RunSpineProbes(two, counters, &answers), 2);
    EXPECT_TRUE(answers.selfGlued && answers.pair && !answers.quadruple);
  }
  EXPECT_EQ(counters.calls, 2u);
  EXPECT_EQ(counters.noSuccess, 1u);
}

TEST(SpineProbes, EachProbeIsReportedBeforeTheNextBegins) {
  TScopedModelHeap heap;
  TSpineProbeCounters counters;
  TDetailsDescription two;
  ASSERT_EQ(ParseDetails(two, kJoinedTwice, 1), 1);
  std::vector<int> order;
  EXPECT_EQ(RunSpineProbes(two, counters, nullptr,
                           [&order](int probe, const TSpineProbeAnswers& answers) {
                             order.push_back(probe);
                             EXPECT_TRUE(answers.selfGlued);
                             EXPECT_EQ(answers.pair.has_value(), probe >= 1);
                           }),
            2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

  // A stop during the pair search of a long chain (172 details): the
  // self-glued answer was already handed out, and the call is not counted.
  TDetailsDescription chain;
  BuildDetailChain(chain, 43);
  std::vector<int> seen;
  const std::uint64_t calls = counters.calls;
  auto stopAfterFirst = [&seen](int probe, const TSpineProbeAnswers&) {
    seen.push_back(probe);
    StopFlags().stop.store(1);
  };
  EXPECT_THROW(RunSpineProbes(chain, counters, nullptr, stopAfterFirst), TComputationStopped);
  StopFlags().stop.store(0);
  EXPECT_EQ(seen, (std::vector<int>{0}));
  EXPECT_EQ(counters.calls, calls);
}

TEST(SpineProbes, EmptyDescriptionIsNotSeparated) {
  TScopedModelHeap heap;
  TDetailsDescription empty;
  EXPECT_FALSE(HasSelfGluedDetail(empty));
  EXPECT_FALSE(SeparatesGluings(empty, {}));
  EXPECT_FALSE(FindSeparatingPair(empty));
  EXPECT_FALSE(FindSeparatingQuadruple(empty));
}

}  // namespace
