// The two T-move commands on document texts: their reports and refusals.
#include "shell/t_move_commands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "shell/document_commands.h"

namespace {

constexpr int kSimplify = 55;
constexpr int kCompare = 56;

TEST(TMoveCommandsTest, ReportsOnTheDocument) {
  TOptionValues options;
  TCommandResult simplified = RunCommandOnText(kSimplify, "dLQbcbchhjs\n", options);
  EXPECT_EQ(simplified.outcome, TCommandOutcome::kDone);
  EXPECT_NE(simplified.shown.find("\tStart complexity: 3,"), std::string::npos) << simplified.shown;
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

// The simplification reads limits of its own: a fresh profile's two layers,
// whatever the recognition's time limit says.
TEST(TMoveCommandsTest, TheSimplificationReadsItsOwnLimits) {
  struct TCase {
    const char* name;
    std::function<void(TOptionValues&)> set;
    const char* summary;
  };
  const TCase cases[] = {
      {"fresh profile", [](TOptionValues&) {}, "\tBuilded polyhedra: 90, Radius: 3,"},
      {"short recognition time limit", [](TOptionValues& o) { o.MaxAllVariantsTime = 1000; },
       "\tBuilded polyhedra: 90, Radius: 3,"},
      {"recognition without time limit", [](TOptionValues& o) { o.MaxAllVariantsTime = 0; },
       "\tBuilded polyhedra: 90, Radius: 3,"},
      {"one layer", [](TOptionValues& o) { o.TMoveSearchRadiusLimit = 1; },
       "\tBuilded polyhedra: 9, Radius: 2,"},
      {"ten spines", [](TOptionValues& o) { o.TMoveSearchPolyhedraLimit = 10; },
       "\tBuilded polyhedra: 10, Radius: 2,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOptionValues options;
    c.set(options);
    TCommandResult result = RunCommandOnText(kSimplify, kLensSevenVertices, options);
    EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
    EXPECT_FALSE(result.stopped);
    EXPECT_NE(result.shown.find(c.summary), std::string::npos) << result.shown;
  }
}

// With no radius limit only a stop ends the simplification: it then shows the
// simplest spine found, says that it was stopped and counts as stopped with a
// report. (A count limit far beyond what the stop allows keeps the test
// finite even if the stop were ignored; it would then fail, not hang.)
TEST(TMoveCommandsTest, AStopEndsAnUnlimitedSimplificationWithItsReport) {
  TOptionValues options;
  options.TMoveSearchRadiusLimit = 0;
  options.TMoveSearchPolyhedraLimit = 200000;
  std::atomic<int> stop{0};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.store(1);
  });
  TCommandResult result = RunCommandOnText(kSimplify, kLensSevenVertices, options, &stop);
  stopper.join();
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone);
  EXPECT_TRUE(result.stopped);
  EXPECT_NE(result.shown.find("\tStart complexity: 7,"), std::string::npos) << result.shown;
  EXPECT_NE(result.shown.find("Search stopped: the simplest spine found until then is shown"),
            std::string::npos)
      << result.shown;
  EXPECT_EQ(result.shown.find("Builded polyhedra: 200000,"), std::string::npos);
}

}  // namespace
