// Cell reductions run from the view: the step header, the step counter and
// the transformed state.
#include "shell/move_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_box.h"
#include "model/spine_consistency.h"
#include "moves/collapsing.h"
#include "shell/examples.h"
#include "shell/spine_text_view.h"

namespace {

TEST(MoveCommands, CellReductionsCountStepsAndTransformTheSpine) {
  TTextBufferControl control;
  // Three cells that meet in superfluous vertices.
  control.text = "a b\n-b c\nc a\n";
  TSpineTextView view(control);
  const TDocumentCommands& commands = BuiltInDocumentCommands();
  ASSERT_EQ(view.RunCommand(commands, 53, TOptionValues{}), TCommandOutcome::kDone);
  EXPECT_EQ(control.text, "\t*** Step 1 ***\r\n3 reduction(s) done\r\n\r\n");
  EXPECT_TRUE(view.Transformed());
  EXPECT_EQ(view.StepCounter(), 1u);
  EXPECT_TRUE(view.InformationMode());

  // Nothing is left to reduce: the header names the step still to come.
  ASSERT_EQ(view.RunCommand(commands, 53, TOptionValues{}), TCommandOutcome::kDone);
  EXPECT_EQ(control.text, "\t*** Step 2 ***\r\n0 reduction(s) done\r\n\r\n");
  EXPECT_EQ(view.StepCounter(), 1u);

  // Result only writes the header of this step type all the same.
  TOptionValues resultOnly;
  resultOnly.ReportType = 1;
  view.RunCommand(commands, 53, resultOnly);
  EXPECT_EQ(control.text.rfind("\t*** Step 2 ***", 0), 0u);

  view.OnInitialState();
  EXPECT_EQ(control.text, "a b\n-b c\nc a\n");
  EXPECT_FALSE(view.Transformed());
  EXPECT_EQ(view.StepCounter(), 0u);
}

// One step shows its step header only: "\t*** Step n ***", the step's text
// and a blank line; with the intermediate report type also the short
// information and the boundary curves of the spine after the step. The view
// keeps the transformed spine: the information commands that follow (in
// information mode, where nothing is parsed) describe it.
TEST(MoveCommands, OneStepShowsItsStepHeaderAndKeepsTheTransformedSpine) {
  TTextBufferControl control;
  control.text = "bkaajn";
  TSpineTextView view(control);
  const TDocumentCommands& commands = BuiltInDocumentCommands();
  ASSERT_EQ(view.RunCommand(commands, 52, TOptionValues{}), TCommandOutcome::kDone);
  EXPECT_EQ(control.text,
            "\t*** Step 1 ***\r\nCrude piercing of 'Cell #1' done\r\n"
            "2 collapsing(s) with 1 cutting(s) and 8 reduction(s) done\r\n\r\n");
  EXPECT_TRUE(view.InformationMode());
  EXPECT_TRUE(view.Transformed());
  ASSERT_EQ(view.RunCommand(commands, 17, TOptionValues{}), TCommandOutcome::kDone);
  EXPECT_EQ(control.text.find("Cell #1 = { 1, 1, 2 }"), std::string::npos) << control.text;
  EXPECT_NE(control.text.find("%\tH_1=0\r\n"), std::string::npos) << control.text;
  // Nothing is left to move: the header numbers the step still to come.
  ASSERT_EQ(view.RunCommand(commands, 52, TOptionValues{}), TCommandOutcome::kDone);
  EXPECT_EQ(control.text, "\t*** Step 2 ***\r\nNo transformation\r\n\r\n");
  view.OnInitialState();
  EXPECT_EQ(control.text, "bkaajn");

  TOptionValues intermediate;
  intermediate.ReportType = 3;
  ASSERT_EQ(view.RunCommand(commands, 52, intermediate), TCommandOutcome::kDone);
  const std::string report = control.text;
  EXPECT_EQ(report.rfind("\t*** Step 1 ***\r\nCrude piercing of 'Cell #1' done\r\n", 0), 0u) << report;
  const std::size_t information = report.find("\r\n\r\nCells    : 1\r\n");
  const std::size_t curves = report.find("%\tH_1=0\r\n");
  EXPECT_NE(information, std::string::npos) << report;
  EXPECT_NE(curves, std::string::npos) << report;
  EXPECT_LT(information, curves) << report;
}

// Spines with a torus boundary (knot and link exteriors, a dehydration),
// whose tori carry coordinates from the parse on: after the default moves
// the view's spine (which the information commands read in information
// mode) has the homology of the input and its torus.
TEST(MoveCommands, ExamplesWithTorusBoundariesKeepTheirHomology) {
  TOptionValues options;
  options.DisableSurgeries = 1;
  const TDocumentCommands& commands = BuiltInDocumentCommands();
  for (const int example : {2, 4, 12}) {
    SCOPED_TRACE(example);
    TTextBufferControl control;
    control.text = std::string(ExampleText(example).value_or(""));
    TSpineTextView view(control);
    ASSERT_EQ(view.RunCommand(commands, 23, options), TCommandOutcome::kDone);
    const std::string homology = control.text;
    view.OnRemoveInformation();
    ASSERT_EQ(view.RunCommand(commands, 51, options), TCommandOutcome::kDone) << control.text;
    ASSERT_TRUE(view.InformationMode());
    ASSERT_EQ(view.RunCommand(commands, 23, options), TCommandOutcome::kDone);
    EXPECT_EQ(control.text, homology);
    view.RunCommand(commands, 36, options);
    EXPECT_NE(control.text.find("T^2"), std::string::npos) << control.text;
  }
}

TEST(MoveCommands, NoSpineNoReductions) {
  TCommandResult r = RunCommandOnText(53, "x = {", TOptionValues{});
  EXPECT_EQ(r.outcome, TCommandOutcome::kRefused);
  EXPECT_NE(r.shown.find("Unable to build special polyhedron!"), std::string::npos);
}

// A special spine of L(5,2) with the sign of edge 14 turned in one cell: cell
// 9 runs along edge 14 twice the same way round, so the complex does not
// thicken. One step (and step by step, which checks the spine after every
// move) asks whether to go on, as the check before the moves does for the
// Simplify dialog; the default moves (and Go) refuse it, naming the cell.
TEST(MoveCommands, OneStepAsksWhetherToGoOnWithASpineThatDoesNotThicken) {
  const char* const text =
      "8 9 10 11 12 13\n14\n2 -12 -3 8 6 14 -6 9\n13 3 -11 -4\n12 4 -10 -5\n11 5 -9 7 14 -7 -8 -1\n"
      "10 1 -13 -2\n-5 -3 -1 -4 -2\n6 -7\n";
  std::vector<std::string> asked;
  TMessageResult answer = TMessageResult::No;
  SetMessageBoxHandler([&](std::string_view box, TMessageButtons buttons, TMessageIcon) {
    asked.emplace_back(box);
    EXPECT_EQ(buttons, TMessageButtons::YesNo);
    return answer;
  });
  for (const int command : {52, 75}) {
    SCOPED_TRACE(command);
    asked.clear();
    answer = TMessageResult::No;
    const TCommandResult declined = RunCommandOnText(command, text, TOptionValues{});
    EXPECT_EQ(asked, std::vector<std::string>{"Spine is not thickenable. Continue?"});
    EXPECT_EQ(declined.outcome, TCommandOutcome::kRefused);
    EXPECT_NE(declined.shown.find("Spine is not thickenable. Continue?"), std::string::npos) << declined.shown;
    // In the window the question and the status said it all: the document
    // stays as it was, not replaced by a report.
    {
      TTextBufferControl control;
      control.text = text;
      TSpineTextView view(control);
      EXPECT_EQ(view.RunCommand(BuiltInDocumentCommands(), command, TOptionValues{}), TCommandOutcome::kRefused);
      EXPECT_FALSE(view.InformationMode());
      EXPECT_EQ(control.text, text);
    }

    asked.clear();
    answer = TMessageResult::Yes;
    ClearSpineValidationFailure();
    const TCommandResult made = RunCommandOnText(command, text, TOptionValues{});
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(made.outcome, TCommandOutcome::kDone) << made.shown;
    EXPECT_NE(made.shown.find("*** Step 1 ***"), std::string::npos) << made.shown;
    EXPECT_FALSE(SpineValidationFailed());
  }
  for (const int command : {51, 74}) {
    SCOPED_TRACE(command);
    asked.clear();
    const TCommandResult refused = RunCommandOnText(command, text, TOptionValues{});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(refused.outcome, TCommandOutcome::kRefused);
    EXPECT_EQ(refused.shown, "Spine is not thickenable!\r\nSpine is not thickenable, 1 non-thickenable cells: Cell #9\r\n");
  }
  SetMessageBoxHandler({});
}

}  // namespace

namespace {

// A vertex-link analysis that finds every link broken: the consistency check
// fails after the first logged move.
int EveryLinkBroken(const TObjectHeader*) { return 1; }

// In the debugging mode (Go, Step By Step) a failed consistency check stops
// the run: the command refuses with the check's internal-error text, not a
// report. The ordinary commands do not check.
TEST(MoveCommands, AFailedConsistencyCheckStopsTheDebuggingRun) {
  const char* const text = "link code 1 -2 3 -1 2 -3 end\n";
  PrepareMoves(TOptionValues{});
  const TCommandResult plain = RunCommandOnText(51, text, TOptionValues{});
  ASSERT_EQ(plain.outcome, TCommandOutcome::kDone) << plain.shown;
  ASSERT_NE(plain.shown.find("transformation(s) done"), std::string::npos) << plain.shown;

  SetVertexLinkAnalysis(EveryLinkBroken);
  const TCommandResult ordinary = RunCommandOnText(51, text, TOptionValues{});
  EXPECT_EQ(ordinary.outcome, TCommandOutcome::kDone) << ordinary.shown;
  for (int command : {74, 75}) {
    SCOPED_TRACE(command);
    const TCommandResult debug = RunCommandOnText(command, text, TOptionValues{});
    EXPECT_EQ(debug.outcome, TCommandOutcome::kRefused) << debug.shown;
    EXPECT_TRUE(debug.message);
    EXPECT_EQ(debug.shown.rfind("Internal error : spine_consistency ", 0), 0u) << debug.shown;
    EXPECT_TRUE(SpineValidationFailed());
  }
  InstallVertexLinkCheck();
  ClearSpineValidationFailure();
  // A sound spine passes the check: Go runs to its end.
  const TCommandResult sound = RunCommandOnText(74, text, TOptionValues{});
  EXPECT_EQ(sound.outcome, TCommandOutcome::kDone) << sound.shown;
  EXPECT_FALSE(SpineValidationFailed());
}

}  // namespace
