// The switchboard: the order table, the classifier, the dispatcher's refusal,
// the step and its follow-ups, quiet mode.
#include "moves/step_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/heap_string.h"
#include "foundation/output.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/collapsing.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/polyhedron_cloud.h"
#include "moves/t_move.h"
#include "shell/object_printers.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

// Restores the option words and the quiet flag a test changes.
class StepLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMoveOrderTable();
    collapsings_ = MakeCollapsingsAutomatically.load();
    reductions_ = MakeCellReductionsAutomatically.load();
    surgeries_ = DisableSurgeries.load();
    quiet_ = QuietMode.load();
  }
  void TearDown() override {
    MakeCollapsingsAutomatically.store(collapsings_);
    MakeCellReductionsAutomatically.store(reductions_);
    DisableSurgeries.store(surgeries_);
    QuietMode.store(quiet_);
  }

  // A census spine with one cell cut out, the first cut that leaves a sound
  // spine with a cell to collapse.
  static bool LoadCutSpine(TSpine& spine, const char* signature) {
    TSpine original;
    if (!LoadThickenedSpine(original, signature)) return false;
    for (int i = 0; i < original.Objects().CountOfKind(kCellKind); ++i) {
      original.CopyTo(spine);
      spine.Objects().SetCreationTag(kMoveCutting);
      if (spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(i))) != 1) continue;
      if (TSpineChecker(spine).Check(spine) && FindReductionCell(spine) != -1) return true;
    }
    return false;
  }

 private:
  int collapsings_ = 0;
  int reductions_ = 0;
  int surgeries_ = 0;
  int quiet_ = 0;
};

TEST_F(StepLoopTest, OrderTableRanksTheOfferedTypes) {
  const int expected[21] = {0, 0, 0, 0, 0, 1, 5, 6, 2, 3, 8, 4, 7, 10, 11, 9, 0, 12, 13, 0, 0};
  for (int type = 0; type <= kLastMoveType; ++type) EXPECT_EQ(MoveOrderTable[static_cast<std::size_t>(type)], expected[type]) << type;
  EXPECT_EQ(MoveDialogNameId(kMoveCollapsing), 3031);
  EXPECT_EQ(MoveDialogNameId(kMoveT), 0);
}

TEST_F(StepLoopTest, NothingAppliesToASpecialSpineOfAClosedManifold) {
  for (int collapsings : {1, 0}) {
    SCOPED_TRACE(collapsings);
    MakeCollapsingsAutomatically.store(collapsings);
    MakeCellReductionsAutomatically.store(1);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, "bkaajn"));
    const std::string before = SpineSignature(spine);
    // Both sides of every cell lie on the one boundary sphere, and with one
    // vertex no cell is a short curve: crude piercing is the only move,
    // chosen automatically unless surgeries are disabled.
    TMoveChoice choice;
    EXPECT_EQ(ChooseNextMove(1, spine, choice, nullptr, nullptr), 1);
    EXPECT_EQ(choice.type, kMoveCrudePiercing);
    DisableSurgeries.store(1);
    EXPECT_EQ(ChooseNextMove(1, spine, choice, nullptr, nullptr), 0);
    EXPECT_EQ(choice.type, 0);
    EXPECT_EQ(choice.element, -1);
    TString report;
    EXPECT_EQ(MakeSimplificationStep(1, spine, &report, TMoveChoice{}, nullptr, nullptr), 0);
    DisableSurgeries.store(0);
    EXPECT_STREQ(report.CStr(), "No transformation");
    EXPECT_EQ(SpineSignature(spine), before);
    EXPECT_EQ(ClassifyCellMove(0, spine, 0, 0), kMoveCrudePiercing);
    EXPECT_EQ(ClassifyCellMove(0, spine, 0, kMoveCrudePiercing), 0);
  }
}

// Mode 2 (the piercings-only pass of a link exterior) offers a cell only its
// piercing: the first piercing of the full list of moves of that cell, or
// nothing. A cell whose first move is a collapsing or a counterpass shows
// the filter at work.
TEST_F(StepLoopTest, ThePiercingsOnlyModeOffersNothingButPiercings) {
  for (const int surgeriesOff : {0, 1}) {
    SCOPED_TRACE(surgeriesOff);
    DisableSurgeries.store(surgeriesOff);
    TScopedModelHeap heap;
    for (const char* signature : {"cMcabbgqs", "bkaajn"}) {
      SCOPED_TRACE(signature);
      TSpine spine;
      if (std::string(signature) == "bkaajn") {
        ASSERT_TRUE(LoadThickenedSpine(spine, signature));
      } else {
        ASSERT_TRUE(LoadCutSpine(spine, signature));
      }
      const std::string before = SpineSignature(spine);
      int filtered = 0;
      int piercings = 0;
      for (int cell = 0; cell < spine.Objects().CountOfKind(kCellKind); ++cell) {
        SCOPED_TRACE(cell);
        int firstPiercing = 0;
        int first = 0;
        for (int type = ClassifyCellMove(0, spine, cell, 0); type != 0; type = ClassifyCellMove(0, spine, cell, type)) {
          if (first == 0) first = type;
          const bool piercing = type == kMoveDelicatePiercing || type == kMoveCrudePiercing;
          if (piercing && firstPiercing == 0) firstPiercing = type;
        }
        const int offered = ClassifyCellMove(2, spine, cell, 0);
        EXPECT_EQ(offered, firstPiercing);
        if (offered != 0) {
          EXPECT_EQ(ClassifyCellMove(2, spine, cell, offered), 0);
        }
        filtered += first != 0 && first != firstPiercing ? 1 : 0;
        piercings += offered != 0 ? 1 : 0;
      }
      if (std::string(signature) == "cMcabbgqs") {
        EXPECT_GT(filtered, 0);
      }
      // Crude piercing is a surgery: without surgeries the closed spine has
      // nothing to offer.
      if (std::string(signature) == "bkaajn") {
        EXPECT_EQ(piercings > 0, surgeriesOff == 0);
      }
      EXPECT_EQ(SpineSignature(spine), before);
      EXPECT_TRUE(TSpineChecker(spine).Check(spine));
    }
  }
}

TEST_F(StepLoopTest, ARefusedMoveIsNotCountedLoggedOrLeftHalfDone) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "cMcabbgqs"));
  TSpineChecker checker(spine);
  const std::string before = SpineSignature(spine);
  for (int type : {kMoveCollapsing, kMoveCutting, kMoveTripleBipass, kMoveT}) {
    SCOPED_TRACE(type);
    TMoveChoice choice;
    choice.type = type;
    choice.element = 0;
    TString text;
    EXPECT_EQ(PerformMove(spine, choice, &text, nullptr, nullptr), 0);
    EXPECT_TRUE(text.Empty());
  }
  EXPECT_EQ(spine.LogCount(), 0);
  EXPECT_TRUE(checker.Check(spine));
  EXPECT_EQ(SpineSignature(spine), before);
}

TEST_F(StepLoopTest, AStepCollapsesAndItsFollowUpsAreReported) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadCutSpine(spine, "cMcabbgqs"));
  TSpineChecker checker(spine);
  TMoveChoice choice;
  ASSERT_EQ(ChooseNextMove(1, spine, choice, nullptr, nullptr), 1);
  EXPECT_EQ(choice.type, kMoveCollapsing);
  EXPECT_EQ(ClassifyCellMove(0, spine, choice.element, 0), kMoveCollapsing);
  // The cell also admits a counterpass, whose order is above collapsing's.
  EXPECT_EQ(ClassifyCellMove(0, spine, choice.element, kMoveCollapsing), kMoveCounterpass);
  EXPECT_EQ(ClassifyCellMove(0, spine, choice.element, kMoveCounterpass), 0);

  MakeCollapsingsAutomatically.store(0);
  MakeCellReductionsAutomatically.store(1);
  TString report;
  int n = MakeSimplificationStep(1, spine, &report, TMoveChoice{}, nullptr, nullptr);
  EXPECT_GE(n, 1);
  std::string text = report.CStr();
  EXPECT_EQ(text.rfind("Simple collapsing of '", 0), 0u) << text;
  EXPECT_NE(text.find(" done\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("reduction(s) done"), std::string::npos) << text;
  EXPECT_TRUE(checker.Check(spine));
  char logText[128];
  EXPECT_EQ(spine.LogEntry(0, logText, sizeof logText), kMoveCollapsing);
  EXPECT_EQ(std::string(logText).rfind("Simple collapsing of '", 0), 0u);
}

// The collapsing pushes the curves off its "-" copy first; labels that
// overflow there make it fail after it changed some of them.
TEST_F(StepLoopTest, AMoveThatFailsHalfWayLeavesTheSpineAsItWas) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadCutSpine(spine, "cMcabbgqs"));
  TMoveChoice choice;
  ASSERT_EQ(ChooseNextMove(1, spine, choice, nullptr, nullptr), 1);
  int s = -1;
  int e = -1;
  ASSERT_NE(IsCellReducible(spine, choice.element, &s, &e), 0);
  THandle minus = TThickCell::Part(ThickCellOfCell(spine, spine.NthCell(choice.element)), 3);
  int length = TCell::BoundaryLength(minus);
  ASSERT_GE(length, 3);
  const int pushed[4] = {INT32_MAX, 0, 0, 0};
  TEdge::SetLabels(TCell::EdgeAt(minus, s), pushed, 1);
  // The last passage's edge overflows whichever way it runs; the ones
  // before it take the push.
  THandle last = TCell::EdgeAt(minus, (s + length - 1) % length);
  ASSERT_NE(last.Object(), TCell::EdgeAt(minus, s).Object());
  const int full[4] = {TCell::DirectionAt(minus, (s + length - 1) % length) == TCell::DirectionAt(minus, s)
                           ? -INT32_MAX
                           : INT32_MAX,
                       0, 0, 0};
  TEdge::SetLabels(last, full, 1);
  auto labelSum = [](TSpine& sp) {
    long long sum = 0;
    for (int b = 0; b < sp.BoundaryCount(); ++b) {
      TObjectManager& objects = sp.BoundarySurfaceAt(b)->Objects();
      for (TObjectHeader* edge = objects.First(kEdgeKind); edge != nullptr; edge = objects.Next(edge))
        for (int k = 0; k < 4; ++k) sum += std::abs(static_cast<long long>(TEdge::Label(edge, k)));
    }
    return sum;
  };
  const long long labelsBefore = labelSum(spine);
  const int cellsBefore = spine.Objects().CountOfKind(kCellKind);
  TString text;
  EXPECT_THROW(PerformMove(spine, choice, &text, nullptr, nullptr), Out_of_Range);
  EXPECT_EQ(labelSum(spine), labelsBefore);
  EXPECT_EQ(spine.Objects().CountOfKind(kCellKind), cellsBefore);
  EXPECT_EQ(spine.LogCount(), 0);
}

// A step given its move performs exactly that one.
TEST_F(StepLoopTest, AStepWithAnExplicitMovePerformsIt) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadCutSpine(spine, "cMcabbgqs"));
  MakeCollapsingsAutomatically.store(0);
  MakeCellReductionsAutomatically.store(0);
  TMoveChoice choice;
  ASSERT_EQ(ChooseNextMove(1, spine, choice, nullptr, nullptr), 1);
  const std::string name = spine.NthCell(choice.element).DisplayName();
  int cells = spine.Objects().CountOfKind(kCellKind);
  TString report;
  EXPECT_EQ(MakeSimplificationStep(1, spine, &report, choice, nullptr, nullptr), 1);
  EXPECT_EQ(std::string(report.CStr()).rfind("Simple collapsing of '" + name + "' done", 0), 0u) << report.CStr();
  EXPECT_EQ(spine.LogCount(), 1);
  // A move that does not apply to the cell is refused.
  TMoveChoice wrong;
  wrong.type = kMoveCollapsing;
  wrong.element = cells + 5;
  EXPECT_EQ(MakeSimplificationStep(1, spine, &report, wrong, nullptr, nullptr), 0);
  EXPECT_STREQ(report.CStr(), "No transformation");
  EXPECT_EQ(spine.LogCount(), 1);
}

TEST_F(StepLoopTest, StepsUntilStableLeaveNothingToCollapse) {
  for (const char* signature : {"bkaajn", "cMcabbgqs"}) {
    SCOPED_TRACE(signature);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadCutSpine(spine, signature));
    TSpineChecker checker(spine);
    TString report;
    int logged = spine.LogCount();
    RunStepsUntilStable(spine, &report);
    // A cutting cuts a piece off the manifold: the homology is kept only
    // without one.
    bool cut = false;
    for (int k = logged; k < spine.LogCount(); ++k) cut = cut || spine.LogEntry(k, nullptr, 0) == kMoveCutting;
    EXPECT_TRUE(checker.Check(spine, !cut));
    EXPECT_EQ(FindReductionCell(spine), -1);
  }
}

namespace {

// What a run of steps did and left: every log entry (type and text) and the
// cells of every component of the chain.
std::string StepLoopTrace(TSpine& spine) {
  std::string trace;
  char text[512];
  for (int k = 0; k < spine.LogCount(); ++k) {
    text[0] = '\0';
    trace += std::to_string(spine.LogEntry(k, text, sizeof text)) + " " + text + "\n";
  }
  for (TSpine* component = &spine; component != nullptr; component = component->Next()) {
    TOutput cells;
    PrintCellList(cells, component, 0);
    trace += cells.Text();
  }
  return trace;
}

}  // namespace

// RunStepsUntilStable lets each step tell the next what its collapsings
// found settled; steps made one at a time know nothing of each other. Both
// must make the same moves in the same order and leave the same chain, on
// spines that collapse, cut and pierce.
TEST_F(StepLoopTest, StepsUntilStableMoveAsStepsMadeOneByOne) {
  std::vector<std::pair<std::string, std::function<bool(TSpine&)>>> inputs;
  for (const char* signature : {"bkaajn", "cMcabbgqs", "dLQacccbgns", "dLQbcccdigv", "eLAkbccdddmgdk",
                                "eLPkbcddddgros", "fLLQcacddeenkamnk", "fLAMcbccdeedigdxr"}) {
    for (int cut = 0; cut < 4; ++cut) {
      inputs.emplace_back(std::string(signature) + " cut " + std::to_string(cut), [signature, cut](TSpine& spine) {
        TSpine original;
        if (!LoadThickenedSpine(original, signature) || cut >= original.Objects().CountOfKind(kCellKind)) return false;
        original.CopyTo(spine);
        spine.Objects().SetCreationTag(kMoveCutting);
        return spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(cut))) == 1 && TSpineChecker(spine).Check(spine);
      });
    }
  }
  for (int n = 2; n <= 9; ++n)
    for (unsigned seed = 1; seed <= 12; ++seed)
      inputs.emplace_back("random " + std::to_string(n) + "/" + std::to_string(seed),
                          [n, seed](TSpine& spine) { return LoadRandomThickenedSpine(spine, n, seed); });
  int compared = 0;
  int moved = 0;
  for (const auto& [name, load] : inputs) {
    SCOPED_TRACE(name);
    TScopedModelHeap heap;
    // Both loaded alike (a copy numbers its components its own way).
    TSpine together;
    TSpine oneByOne;
    if (!load(together)) continue;
    ASSERT_TRUE(load(oneByOne));
    ASSERT_EQ(StepLoopTrace(together), StepLoopTrace(oneByOne));
    TSpineChecker checker(oneByOne);
    RunStepsUntilStable(together, nullptr);
    int steps = 0;
    for (; steps < 200; ++steps) {
      TString report;
      if (MakeSimplificationStep(1, oneByOne, &report, TMoveChoice{}, nullptr, nullptr) == 0) break;
      ASSERT_TRUE(checker.Check(oneByOne, false)) << report.CStr();
    }
    EXPECT_EQ(StepLoopTrace(together), StepLoopTrace(oneByOne));
    ++compared;
    if (steps > 1) ++moved;
  }
  // The sweep must reach spines on which several steps follow each other.
  EXPECT_GT(compared, 40);
  EXPECT_GT(moved, 10);
}

TEST_F(StepLoopTest, QuietModeLogsAndReportsNothingButMovesTheSame) {
  int counts[2] = {0, 0};
  std::string signatures[2];
  for (int quiet : {0, 1}) {
    QuietMode.store(quiet);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadCutSpine(spine, "cMcabbgqs"));
    TString report;
    counts[quiet] = RunCollapsings(spine, &report, 1);
    EXPECT_EQ(report.Empty(), quiet == 1);
    EXPECT_EQ(spine.LogCount() == 0, quiet == 1);
    QuietMode.store(0);
    signatures[quiet] = SpineSignature(spine) + "/" + std::to_string(spine.Objects().CountOfKind(kCellKind));
  }
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(signatures[0], signatures[1]);
}

TEST_F(StepLoopTest, ReportersFormatTheirTexts) {
  TString text;
  ReportTransformations(text, 3);
  EXPECT_STREQ(text.CStr(), "3 transformation(s) done");
  ReportTransformations(text, 0);
  EXPECT_STREQ(text.CStr(), "No transformation");
  ReportCellReductions(text, 0);
  EXPECT_STREQ(text.CStr(), "0 reduction(s) done");
  ReportCollapsings(text, 2, 1, 4);
  EXPECT_STREQ(text.CStr(), "2 collapsing(s) with 1 cutting(s) and 4 reduction(s) done");
  ReportStepResult(text, 1, TString("a"), TString("b"));
  EXPECT_STREQ(text.CStr(), "a\r\nb");
  QuietMode.store(1);
  TString quiet;
  ReportTransformations(quiet, 3);
  ReportSimpleCollapsing(quiet, "Cell #1", 1, 0);
  EXPECT_TRUE(quiet.Empty());
}

}  // namespace

// On this random spine of seven tetrahedra, after one step, the first move of
// the priority is a ring cut whose performer refuses, while a short curve
// still applies: the step makes that move instead of reporting that nothing
// was done.
TEST_F(StepLoopTest, AStepWhoseChosenMoveRefusesTriesTheNextStage) {
  MakeCollapsingsAutomatically.store(1);
  MakeCellReductionsAutomatically.store(1);
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadRandomThickenedSpine(spine, 7, 34));
  TSpineChecker checker(spine);
  ASSERT_GT(MakeSimplificationStep(1, spine, nullptr, TMoveChoice{}, nullptr, nullptr), 0);
  ASSERT_TRUE(checker.Check(spine, false));
  TMoveChoice choice;
  ASSERT_EQ(ChooseNextMove(1, spine, choice, nullptr, nullptr), 1);
  ASSERT_EQ(choice.type, kMoveRing);
  ASSERT_EQ(PerformMove(spine, choice, nullptr, nullptr, nullptr), 0);
  const int logged = spine.LogCount();

  TString report;
  EXPECT_GT(MakeSimplificationStep(1, spine, &report, TMoveChoice{}, nullptr, nullptr), 0);
  const std::string text = report.CStr();
  EXPECT_EQ(text.rfind("Short curve simplification of ", 0), 0u) << text;
  EXPECT_TRUE(checker.Check(spine, false)) << text;
  ASSERT_GT(spine.LogCount(), logged) << text;
  char logText[128];
  EXPECT_EQ(spine.LogEntry(logged, logText, sizeof logText), kMoveShortCurve) << text;
}

namespace {

// The switchboard reaches the T-move performers: the finder's candidates are
// moved by PerformMove with types 19 and 20, which write no move text and no
// log entry, and the inverse move on the new triangle gives back the spine
// the move started from.
TEST_F(StepLoopTest, TMovesThroughTheSwitchboardMoveAndReturn) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "dLQbcbchhjs"));
  TSpineChecker checker(spine);
  TPolyhedronCloud marker;
  marker.MarkTMoveCandidates(spine, false);
  const std::string before = SpineSignature(spine);
  const int vertices = spine.Objects().CountOfKind(kVertexKind);

  int cursor[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  ASSERT_EQ(FindPolygonOrTMove(1, spine, kMoveT, cursor), kMoveT);
  TMoveChoice forward;
  forward.type = kMoveT;
  forward.element = cursor[0];
  TString text;
  const int logged = spine.LogCount();
  ASSERT_EQ(PerformMove(spine, forward, &text, nullptr, nullptr), 1);
  EXPECT_TRUE(text.Empty()) << text.CStr();
  EXPECT_EQ(spine.LogCount(), logged);
  EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), vertices + 1);
  EXPECT_TRUE(checker.Check(spine));

  // The new triangle is marked 'c': the finder skips it, so undo it by ordinal.
  int triangle = -1;
  for (int c = 0; TMoveObjectAt(spine, kCellKind, c) != nullptr; ++c) {
    if (THandle(TMoveObjectAt(spine, kCellKind, c)).Mark(1) == 'c') triangle = c;
  }
  ASSERT_NE(triangle, -1);
  TMoveChoice back;
  back.type = kMoveInverseT;
  back.element = triangle;
  ASSERT_EQ(PerformMove(spine, back, &text, nullptr, nullptr), 1);
  EXPECT_TRUE(text.Empty()) << text.CStr();
  EXPECT_EQ(spine.LogCount(), logged);
  EXPECT_TRUE(checker.Check(spine));
  EXPECT_EQ(SpineSignature(spine), before);
}

// A cutting along a normal torus is named by the plate vector of a found
// torus; a choice without one names no torus and is refused, nothing changed.
TEST_F(StepLoopTest, ANormalTorusCuttingWithoutItsPlatesIsRefused) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "dLQbcbchhjs"));
  const std::string before = SpineSignature(spine);
  TMoveChoice choice;
  choice.type = kMoveNormalTorus;
  choice.element = 0;
  TString text;
  EXPECT_EQ(PerformMove(spine, choice, &text, nullptr, nullptr), 0);
  EXPECT_TRUE(text.Empty());
  EXPECT_EQ(SpineSignature(spine), before);
}

// Mode 2 (the surface search's question: do the collapsings lead to a
// cutting?): a spine with a cuttable cell and nothing to collapse gives one
// cutting, not made; a spine whose collapsings end in a cut has its
// collapsings made up to that cut, which is counted and not made.
TEST_F(StepLoopTest, CollapsingsInModeTwoCountTheFirstCuttingWithoutMakingIt) {
  MakeCellReductionsAutomatically.store(0);
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "bkaajn"));
  ASSERT_EQ(PierceCell(spine, FindPiercingCell(spine, 2), nullptr), 1);
  // After the crude piercing the cells collapse until one with two free arcs
  // is left to cut.
  TSpine collapsing;
  spine.CopyTo(collapsing);
  int collapsings = -1;
  int cuttings = -1;
  EXPECT_GE(RunCollapsings(collapsing, nullptr, 2, &collapsings, &cuttings), 2);
  EXPECT_GE(collapsings, 1);
  EXPECT_EQ(cuttings, 1);
  ASSERT_EQ(FindReductionCell(collapsing), -1);
  const int cell = FindCuttingCell(collapsing);
  ASSERT_NE(cell, -1);
  // Nothing left to collapse: the cutting is counted, and nothing changes.
  TSpineChecker checker(collapsing);
  const int cells = collapsing.Objects().CountOfKind(kCellKind);
  const int edges = collapsing.Objects().CountOfKind(kEdgeKind);
  const int logged = collapsing.LogCount();
  TString report;
  EXPECT_EQ(RunCollapsings(collapsing, &report, 2, &collapsings, &cuttings), 1);
  EXPECT_EQ(collapsings, 0);
  EXPECT_EQ(cuttings, 1);
  EXPECT_STREQ(report.CStr(), "0 collapsing(s) with 1 cutting(s) and 0 reduction(s) done");
  EXPECT_EQ(collapsing.Objects().CountOfKind(kCellKind), cells);
  EXPECT_EQ(collapsing.Objects().CountOfKind(kEdgeKind), edges);
  EXPECT_EQ(collapsing.LogCount(), logged);
  EXPECT_EQ(FindCuttingCell(collapsing), cell);
  EXPECT_TRUE(checker.Check(collapsing));
}

}  // namespace
