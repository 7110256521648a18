// The edge equations followed step by step must answer as the full check on
// every vector: whether all edges hold and, when not, the skip position.
#include "invariants/edge_equation_tracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "foundation/digit_counter.h"
#include "invariants/surface_search.h"
#include "invariants/surface_spine_snapshot.h"
#include "support/layered_lens_space.h"
#include "support/parsed_document.h"

namespace {

// Walks the counter until it is exhausted: mostly as the search does (from
// the skip position the full check gives), now and then from the last
// position (which fills runs of digits) or from a random position between
// the skip and the end (which clears runs of every length).
TEST(EdgeEquationTracker, AnswersAsTheFullCheckAtEveryStep) {
  struct Case {
    const char* what;
    std::string signature;
    int radix;
  };
  const Case cases[] = {
      {"L(4,1): a cell that is two wings of one edge", "bkaajj", 2},
      {"a closed census manifold", "iLLAMMcacddfgghhjkaitpwas", 2},
      {"the same at plate degree 2", "iLLAMMcacddfgghhjkaitpwas", 3},
      {"a manifold with two cusps", "gLLAQcddcfffqsrnwcj", 2},
      // More than 64 cells, then more than 64 * 64: two and three levels of
      // the bitset of failing edges.
      {"L(300,1)", LayeredLensSpaceSignature(300), 2},
      {"L(5000,1)", LayeredLensSpaceSignature(5000), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TParsed parsed(c.signature);
    TSurfaceSpineSnapshot snapshot;
    snapshot.Load(parsed.Spine());
    const TEdgeWingTable& edges = snapshot.Edges();
    const int n = snapshot.CellCount();
    ASSERT_GT(n, 1);
    EXPECT_THROW(TEdgeEquationTracker(edges, n - 1), std::invalid_argument) << "the last cell is beyond";
    TEdgeEquationTracker tracker(edges, n);
    std::optional<TDigitCounter> counter = TDigitCounter::Create(c.radix, n);
    ASSERT_TRUE(counter);
    std::mt19937 random(7);
    int skip = n - 1;
    int changed = -1;
    int failing = 0;
    int step = 0;
    for (; step < 100000 && counter->Next(skip, &changed); ++step) {
      tracker.Follow(counter->Digits(), changed);
      int expectedSkip = n - 1;
      const bool expected = CheckEdgeEquations(edges, counter->Digits(), expectedSkip);
      int trackedSkip = n - 1;
      ASSERT_EQ(tracker.Holds(trackedSkip), expected) << "step " << step;
      ASSERT_EQ(trackedSkip, expectedSkip) << "step " << step;
      failing += expected ? 0 : 1;
      switch (step % 4) {
        case 0: skip = n - 1; break;
        case 1: skip = expectedSkip + static_cast<int>(random() % static_cast<unsigned>(n - expectedSkip)); break;
        default: skip = expectedSkip;
      }
    }
    // The walk met both answers.
    EXPECT_GT(failing, 0);
    EXPECT_LT(failing, step);
  }
}

}  // namespace
