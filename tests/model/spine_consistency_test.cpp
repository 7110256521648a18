/*
 * Checks spine validation: a sound spine passes before and after thickening without raising a
 * failure, while each deliberate breakage makes ValidateSpineChecked return 0, raise one internal
 * error whose status starts with the spine_consistency prefix, record that text as the failure and
 * call the handler once. The handler and the recorded failure are global, so the fixture installs
 * a counting handler and clears the failure before each test, then removes both afterwards. Moves
 * logged through LogEvent are validated only while SkipSpineValidation is 0.
 */
#include "model/spine_consistency.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

const std::vector<std::vector<int>> kTwicePuncturedSphere = {{1}, {2}, {1, 2, -1, -2}};

// The handler takes no context, so its call count has to live in a global.
int gHandlerCalls = 0;
void CountCall() { ++gHandlerCalls; }

class SpineConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    gHandlerCalls = 0;
    ClearSpineValidationFailure();
    SetValidationFailureHandler(CountCall);
  }
  // Removing the handler here keeps later tests from calling CountCall.
  void TearDown() override {
    SetValidationFailureHandler(nullptr);
    ClearSpineValidationFailure();
  }
  TScopedModelHeap heap_;
};

TEST_F(SpineConsistency, SoundSpinesPass) {
  TSpine spine;
  BuildComplexFromWords(spine, kTwicePuncturedSphere);
  EXPECT_EQ(ValidateSpine(spine), 1);
  ASSERT_EQ(spine.Thicken(1), 1);
  EXPECT_EQ(ValidateSpineChecked(spine, "a move"), 1);
  EXPECT_FALSE(SpineValidationFailed());
  EXPECT_EQ(gHandlerCalls, 0);
  // Every thick cell's first part closes up; a thick cell without one fails.
  for (TObjectHeader* t = spine.Objects().First(kThickCellKind); t != nullptr; t = spine.Objects().Next(t))
    EXPECT_EQ(TThickCell::CheckCellBoundary(t), 1);
  // A null thick cell has no first part to close up, so it fails.
  EXPECT_EQ(TThickCell::CheckCellBoundary(nullptr), 0);
}

struct TBreakage {
  const char* name;
  std::function<void(TSpine&)> breakIt;
};

TEST_F(SpineConsistency, BrokenSpinesFailWithAnInternalErrorAndStop) {
  const TBreakage cases[] = {
      {"edge without cells", [](TSpine& s) { s.Objects().CreateObject(kEdgeKind); }},
      {"vertex without edges", [](TSpine& s) { s.Objects().CreateObject(kVertexKind); }},
      {"open boundary word",
       [](TSpine& s) {
         TObjectManager& objects = s.Objects();
         THandle edge(objects.CreateObject(kEdgeKind));
         // Both ends are distinct vertices, and the cell passes the edge only once, so its word
         // does not close up.
         TEdge::SetEndVertex(edge, objects.CreateObject(kVertexKind), 1);
         TEdge::SetEndVertex(edge, objects.CreateObject(kVertexKind), 2);
         THandle cell(objects.CreateObject(kCellKind));
         TCell::AppendPassage(cell, edge, 1);
       }},
      {"thick cell copy off its sides",
       [](TSpine& s) {
         THandle thickEdge(s.Objects().First(kThickEdgeKind));
         // Detaching side 0 of the first thick edge leaves a thick cell copy that no longer
         // matches its sides.
         TThickEdge::Detach(thickEdge, TThickEdge::Side(thickEdge, 0));
       }},
      {"second spine of the chain broken",
       [](TSpine& s) {
         TSpine* second = new TSpine();
         BuildComplexFromWords(*second, kTwicePuncturedSphere);
         // Only the second spine is broken, so the failure shows that checked validation walks the
         // chain set by SetNext.
         second->Objects().CreateObject(kEdgeKind);
         s.SetNext(second);
       }},
  };
  for (const TBreakage& c : cases) {
    // SetUp runs once for the whole loop, so each case resets the count and the failure itself.
    gHandlerCalls = 0;
    ClearSpineValidationFailure();
    TSpine spine;
    BuildComplexFromWords(spine, kTwicePuncturedSphere);
    ASSERT_EQ(spine.Thicken(1), 1);
    // Taken after building and thickening, so only the breakage's error is counted.
    unsigned long errors = InternalErrorCount();
    c.breakIt(spine);
    EXPECT_EQ(ValidateSpineChecked(spine, nullptr), 0) << c.name;
    EXPECT_EQ(InternalErrorCount(), errors + 1) << c.name;
    TString status;
    GetLastStatusText(status);
    // rfind with position 0 returns 0 only when the status begins with the prefix.
    EXPECT_EQ(std::string(status.CStr()).rfind("Internal error : spine_consistency ", 0), 0u)
        << c.name << ": " << status.CStr();
    EXPECT_TRUE(SpineValidationFailed()) << c.name;
    EXPECT_EQ(gHandlerCalls, 1) << c.name;
    EXPECT_EQ(SpineValidationFailureText(), status.CStr()) << c.name;
  }
  ClearSpineValidationFailure();
  EXPECT_EQ(SpineValidationFailureText(), "");
}

TEST_F(SpineConsistency, LoggedMovesAreCheckedOnlyInDebuggingMode) {
  TSpine spine;
  BuildComplexFromWords(spine, kTwicePuncturedSphere);
  spine.Objects().CreateObject(kEdgeKind);  // an edge without cells
  spine.LogEvent(3, "a move");
  EXPECT_EQ(gHandlerCalls, 0);
  // The first event above left the broken spine unchecked; 0 turns checking on for one event, and
  // 1 is restored for other tests.
  SkipSpineValidation.store(0);
  spine.LogEvent(3, "another move");
  SkipSpineValidation.store(1);
  EXPECT_EQ(gHandlerCalls, 1);
  EXPECT_TRUE(SpineValidationFailed());
  EXPECT_EQ(spine.LogCount(), 2);
}

TEST_F(SpineConsistency, LoopsOccurTwiceAtTheirVertex) {
  TSpine spine;
  BuildComplexFromWords(spine, {{1}, {-1}});
  THandle vertex(spine.Objects().First(kVertexKind));
  EXPECT_EQ(CheckVertex(spine, vertex), 1);
}

}  // namespace
