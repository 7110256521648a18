// The two T-move commands on document texts: their reports and refusals.
#include "shell/t_move_commands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "foundation/status_reporter.h"
#include "shell/document_commands.h"

namespace {

constexpr int kSimplify = 55;
constexpr int kCompare = 56;

TEST(TMoveCommandsTest, ReportsOnTheDocument) {
  TOptionValues options;
  TCommandResult same = RunCommandOnText(kCompare, "cMcabbjqw\n<->\ncMcabbjqw\n", options);
  EXPECT_EQ(same.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(same.shown.rfind("Given polyhedra are homeomorphic", 0), 0u) << same.shown;
  TCommandResult different = RunCommandOnText(kCompare, "cMcabbjxr <-> cMcabbjqw", options);
  EXPECT_EQ(different.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(different.shown.rfind("Sequence of moves is not found", 0), 0u) << different.shown;
}

TEST(TMoveCommandsTest, RefusalsNameTheReason) {
  struct TCase {
    int id;
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      {kSimplify, "", "Unable to build special polyhedron!"},
      {kCompare, "cMcabbjqw", "The sequence '<->' separating polyhedra is missing"},
      {kCompare, "cMcabbjqw <-> bkaajn", "The second spine should be complexity >=2"},
      {kCompare, "bkaajn <-> cMcabbjqw", "The first spine should be complexity >=2"},
      {kCompare, "cMcabbjqw <-> ", "Incorrect spine presentation after '<->'"},
  };
  TOptionValues options;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TCommandResult result = RunCommandOnText(c.id, c.text, options);
    EXPECT_EQ(result.outcome, TCommandOutcome::kRefused);
    EXPECT_NE(result.shown.find(c.message), std::string::npos) << result.shown;
  }
}

// The 7-vertex spine of L(5,2) that `heegaard 0 5 1 0 2 0` gives: two layers
// of moves hold 90 spines and none smaller, three layers reach 6 vertices.
constexpr const char* kLensSevenVertices = "hLvPQkccefgfggavxaxvvc\n";

// The comparison grows each cloud past `AllVariantsStepToMakeAll` layers; it
// has no count limit, so the recognition's time limit does not change it.
TEST(TMoveCommandsTest, TheComparisonReadsItsRadiusFromTheSearchLevel) {
  struct TCase {
    const char* name;
    std::function<void(TOptionValues&)> set;
    const char* summary;
  };
  const TCase cases[] = {
      {"fresh profile", [](TOptionValues&) {},
       "Builded 7 polyhedra equivalent to first given polyhedron and 7 equivalent to second"},
      {"short time limit", [](TOptionValues& o) { o.MaxAllVariantsTime = 1000; },
       "Builded 7 polyhedra equivalent to first given polyhedron and 7 equivalent to second"},
      {"one layer", [](TOptionValues& o) { o.AllVariantsStepToMakeAll = 1; },
       "Builded 3 polyhedra equivalent to first given polyhedron and 3 equivalent to second"},
      {"three layers", [](TOptionValues& o) { o.AllVariantsStepToMakeAll = 3; },
       "Builded 29 polyhedra equivalent to first given polyhedron and 29 equivalent to second"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOptionValues options;
    c.set(options);
    TCommandResult result = RunCommandOnText(kCompare, "cMcabbjqw <-> cMcabbjxr", options);
    EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
    EXPECT_NE(result.shown.find(c.summary), std::string::npos) << result.shown;
  }
}

// The simplification heeds no limit: whatever the settings, it goes on until
// it is stopped (here from its progress line, once it has built 1,000
// spines: ten times the two layers of a fresh profile), then shows the
// simplest spine found, says that it was stopped and counts as stopped with
// a report. A progress line past the stop gives the test up rather than let
// it hang.
TEST(TMoveCommandsTest, TheSimplificationRunsUntilItIsStopped) {
  struct TCase {
    const char* name;
    std::function<void(TOptionValues&)> set;
  };
  const TCase cases[] = {
      {"fresh profile", [](TOptionValues&) {}},
      {"one layer, one spine",
       [](TOptionValues& o) {
         o.AllVariantsStepToMakeAll = 1;
         o.MaxAllVariantsTime = 1000;
       }},
      {"no layer, no spine",
       [](TOptionValues& o) {
         o.AllVariantsStepToMakeAll = 0;
         o.MaxAllVariantsTime = 0;
       }},
  };
  struct TStopIgnored {};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOptionValues options;
    c.set(options);
    std::atomic<int> stop{0};
    SetStatusBarSink([&stop](const char* text) {
      const std::string line(text);
      if (line.rfind("Polyhedra: 1000,", 0) == 0) stop.store(1);
      if (line.rfind("Polyhedra: 1100,", 0) == 0) throw TStopIgnored{};
    });
    TCommandResult result;
    EXPECT_NO_THROW(result = RunCommandOnText(kSimplify, kLensSevenVertices, options, &stop));
    SetStatusBarSink({});
    EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.shown.rfind("Given polyhedron can be simplified!", 0), 0u) << result.shown;
    EXPECT_NE(result.shown.find("\tBuilded polyhedra: 1000, Radius: "), std::string::npos) << result.shown;
    EXPECT_NE(result.shown.find("\tStart complexity: 7,"), std::string::npos) << result.shown;
    EXPECT_NE(result.shown.find("Search stopped: the simplest spine found until then is shown"),
              std::string::npos)
        << result.shown;
  }
}

// A stop from another thread, at any moment, ends it the same way.
TEST(TMoveCommandsTest, AStopFromAnotherThreadEndsTheSimplificationWithItsReport) {
  TOptionValues options;
  std::atomic<int> stop{0};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.store(1);
  });
  TCommandResult result = RunCommandOnText(kSimplify, "dLQbcbchhjs\n", options, &stop);
  stopper.join();
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
  EXPECT_TRUE(result.stopped);
  EXPECT_NE(result.shown.find("\tStart complexity: 3,"), std::string::npos) << result.shown;
  EXPECT_NE(result.shown.find("Search stopped: the simplest spine found until then is shown"),
            std::string::npos)
      << result.shown;
}

}  // namespace
