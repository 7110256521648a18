// A stopped group-presentation search still reports the best presentation it
// found, on the command line and in the desktop task, with a line that says
// it was stopped; and a fresh profile does not bound the search (stopping is
// the user's only bound). The spine is the connected sum of two copies of
// the Weeks manifold, whose search runs far longer than any test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "foundation/stop_flags.h"
#include "shell/computation_task.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "shell/task_bodies.h"
#include "support/recording_task_view.h"

namespace {

constexpr int kBoundaryGroups = 22;
constexpr char kWeeksSumWeeks[] =
    "yLLLwvAMLQQLvMAPQccggkimmploplonptuuvwxxwxakaaaxaaqkdhfesfqabjuhxen\n";
const std::regex kStoppedLine(R"(Search stopped after \d+ presentations: the best presentation found until then is shown)");

TEST(GroupPresentationStop, AFreshProfileLeavesTheSearchUnbounded) {
  EXPECT_EQ(TOptionValues{}.GroupPresentationSearchLimit, 0);
}

// The command line's stop flag, raised half a second into the search.
TEST(GroupPresentationStop, AStoppedCommandPrintsTheBestPresentation) {
  std::atomic<int> stop{0};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop.store(1);
  });
  const TCommandResult result = RunCommandOnText(kBoundaryGroups, kWeeksSumWeeks, TOptionValues{}, &stop);
  stopper.join();
  ASSERT_EQ(result.outcome, TCommandOutcome::kDone) << result.shown;
  EXPECT_TRUE(result.stopped);
  // The boundary report, the document, the presentation with its
  // replacements, the sphere report and the stop line.
  EXPECT_NE(result.shown.find("generators: {"), std::string::npos) << result.shown;
  EXPECT_NE(result.shown.find(" replacements:"), std::string::npos) << result.shown;
  EXPECT_NE(result.shown.find(" -> "), std::string::npos) << result.shown;
  EXPECT_TRUE(std::regex_search(result.shown, kStoppedLine)) << result.shown;
  EXPECT_EQ(result.shown.find("GroupPresentationSearchLimit"), std::string::npos) << result.shown;
}

// A view that asks for a stop once the search has shown its first better
// presentation: the task's final report holds exactly that presentation.
class TStoppingTaskView : public TRecordingTaskView {
 public:
  void SetInformationMode(bool on, std::optional<std::string> report) override {
    TRecordingTaskView::SetInformationMode(on, report);
    // The boundary report, the built presentation, then the first better one.
    if (report && reports.size() == 3) RequestStop();
  }
};

TEST(GroupPresentationStop, AStoppedTaskShowsTheBestPresentation) {
  StopFlags().stop.store(0);
  TStoppingTaskView view;
  view.Run(TTaskKind::BoundaryAndGroups, kWeeksSumWeeks);
  StopFlags().stop.store(0);
  ASSERT_GE(view.reports.size(), 4u);
  // The progress shows the document, the presentation and how to stop.
  const std::string hint = "To stop computation press Ctrl+Break\r\n";
  std::string better = view.reports[2];
  ASSERT_EQ(better.substr(better.size() - hint.size()), hint) << better;
  better.erase(better.size() - hint.size());
  const std::string& last = view.reports.back();
  EXPECT_NE(last.find(better), std::string::npos) << "progress:\n" << better << "\nreport:\n" << last;
  EXPECT_TRUE(std::regex_search(last, kStoppedLine)) << last;
}

}  // namespace
