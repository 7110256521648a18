// The command line's Simplify dialog searches for normal tori without a
// bound in a fresh profile, as the dialog does; a stop then lists the tori
// found so far, says it was stopped, and makes no further entry's move.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "shell/simplify_dialog_command.h"

namespace {

TEST(SimplifyDialogStop, AStoppedTorusSearchListsTheToriFound) {
  EXPECT_EQ(TOptionValues{}.NormalSurfacesSearchLimit, 0);
  // A graph manifold with several normal tori.
  const char* text = "iLLAMMcacddfgghhjkaitpwas\n";
  // The progress of the torus search counts the tori found so far.
  SetStatusBarSink([](const char* status) {
    unsigned found = 0;
    if (status != nullptr && std::sscanf(status, "Surfaces: %u", &found) == 1 && found > 0) RequestStop();
  });
  std::string shown;
  bool stopped = false;
  TCommandOutcome outcome = TCommandOutcome::kRefused;
  {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    TCommandRun run(document, text, TOptionValues{});
    outcome = RunSimplifyDialog(run, {"tori", "1"});
    shown = run.output.Text();
    stopped = run.stoppedWithReport;
  }
  SetStatusBarSink({});
  StopFlags().stop.store(0);
  ASSERT_EQ(outcome, TCommandOutcome::kDone) << shown;
  EXPECT_TRUE(stopped);
  EXPECT_NE(shown.find("Cutting along normal torus ("), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r\nSearch stopped: the tori found until then are listed\r\n"), std::string::npos) << shown;
  // The entry after the search was not made.
  EXPECT_EQ(shown.find("Labeled Molecule"), std::string::npos) << shown;
}

}  // namespace
