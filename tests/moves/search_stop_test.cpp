// The searches of the recognition read the stop flag as they go, by the work
// done: a search whose every step walks the whole spine reads it at every
// step, and a scan that restarts after every removal reads it within the
// scan. Otherwise a stop waits for thousands of such steps, which on a large
// spine takes seconds. A flag set before the search must stop it, however
// small the spine, and must leave the spine as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/reduction.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

class SearchStopTest : public ::testing::Test {
 protected:
  void TearDown() override { StopFlags().stop.store(0); }
};

TEST_F(SearchStopTest, SearchesOverCellsStopAtTheirFirstStep) {
  struct TCase {
    const char* name;
    std::function<int(TSpine&)> search;
  };
  const TCase cases[] = {
      {"counterpass", [](TSpine& s) { return FindCounterpassCell(s); }},
      {"ring cutting", [](TSpine& s) { return FindRingCell(s); }},
      {"cutting", [](TSpine& s) { return FindCuttingCell(s); }},
      {"piercing", [](TSpine& s) { return FindPiercingCell(s, 1); }},
      {"short curve", [](TSpine& s) { return FindShortCurveCell(s, 1); }},
      {"curve of length 4", [](TSpine& s) { return FindCurveLength4WithPiercing(s, nullptr); }},
  };
  InitMoveOrderTable();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, "cMcabbgqs"));
    TSpineChecker checker(spine);
    const std::string before = SpineSignature(spine);
    const int found = c.search(spine);
    RequestStop();
    EXPECT_THROW(c.search(spine), TComputationStopped);
    StopFlags().stop.store(0);
    EXPECT_TRUE(checker.Check(spine));
    EXPECT_EQ(SpineSignature(spine), before);
    EXPECT_EQ(c.search(spine), found);
  }
}

// Five thousand loops, each bounding three discs: no edge of valency 2, so a
// scan for a superfluous edge passes them all without removing one.
TEST_F(SearchStopTest, TheScanForASuperfluousEdgeStopsWithinTheScan) {
  TScopedModelHeap heap;
  TSpine spine;
  std::vector<std::vector<int>> words;
  for (int edge = 1; edge <= 5000; ++edge)
    for (int disc = 0; disc < 3; ++disc) words.push_back({edge});
  BuildComplexFromWords(spine, words);
  EXPECT_EQ(RemoveSuperfluousEdge(spine), 0);
  RequestStop();
  EXPECT_THROW(RemoveSuperfluousEdge(spine), TComputationStopped);
  StopFlags().stop.store(0);
  EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), 15000);
  EXPECT_EQ(spine.Objects().CountOfKind(kEdgeKind), 5000);
}

}  // namespace
