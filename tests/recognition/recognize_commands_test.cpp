#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "recognition/recognition_driver.h"
#include "shell/computation_task.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "shell/task_bodies.h"
#include "shell/task_view.h"
#include "support/census_table_support.h"
#include "support/recognize_report.h"
#include "support/recording_task_view.h"
#include "support/shared_test_constants.h"

namespace {


// A lens space L(p,q) as printed: its p, and q up to orientation and the
// choice of core (q, -q, 1/q, -1/q modulo p). S^3 is L(1,0), RP^3 L(2,1),
// S^2xS^1 L(0,1).
struct TLens {
  int p = -1;
  int q = 0;
};

bool SameLens(const TLens& a, const TLens& b) {
  if (a.p != b.p) return false;
  if (a.p <= 2) return true;
  const int p = a.p;
  for (int sign : {1, -1}) {
    const int q = ((sign * a.q) % p + p) % p;
    if (q == b.q % p) return true;
    if ((q * b.q) % p == 1) return true;
  }
  return false;
}

TLens PrintedLens(const std::string& shown) {
  std::smatch m;
  if (std::regex_search(shown, m, std::regex(R"(\tL\((\d+),(\d+)\))"))) return {std::stoi(m[1]), std::stoi(m[2])};
  if (shown.find("\tS^3") != std::string::npos) return {1, 0};
  if (shown.find("\tRP^3") != std::string::npos) return {2, 1};
  if (shown.find("\tS^2xS^1") != std::string::npos) return {0, 1};
  return {};
}

TLens CensusLens(const std::string& name) {
  std::smatch m;
  if (std::regex_match(name, m, std::regex(R"(L\((\d+),(\d+)\))"))) return {std::stoi(m[1]), std::stoi(m[2])};
  if (name == "S3") return {1, 0};
  if (name == "RP3") return {2, 1};
  if (name == "S2 x S1") return {0, 1};
  return {};
}

std::vector<TClosedCensusEntry> CensusLensSpaces(int maxTetrahedra) {
  std::vector<TClosedCensusEntry> lines;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample())
    if (entry.tetrahedra <= maxTetrahedra && CensusLens(entry.name).p >= 0) lines.push_back(entry);
  return lines;
}

}  // namespace

TEST(RecognizeCommands, LensSpacesFromCensusSignatures) {
  const std::vector<TClosedCensusEntry> lines = CensusLensSpaces(4);
  ASSERT_GE(lines.size(), 20u);
  for (const TClosedCensusEntry& line : lines) {
    const TCommandResult r = RunCommandOnText(kRecognize, line.signature + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << line.name;
    const TLens printed = PrintedLens(r.shown);
    EXPECT_TRUE(SameLens(printed, CensusLens(line.name))) << line.name << " printed\n" << r.shown;
    EXPECT_NE(r.shown.find("H_1=" + (line.homology == "0" ? std::string("0") : line.homology)), std::string::npos)
        << line.name << "\n" << r.shown;
  }
}

TEST(RecognizeCommands, SurgeriesOnTheUnknot) {
  const struct {
    const char* framing;
    TLens lens;
  } cases[] = {{"1", {1, 0}}, {"2", {2, 1}}, {"5", {5, 1}}, {"7/2", {7, 2}}, {"0/1", {0, 1}}, {"-12/5", {12, 5}}};
  for (const auto& c : cases) {
    const std::string text = std::string("link code 1 -1 framing ") + c.framing + " end\n";
    const TCommandResult r = RunCommandOnText(kTillMain, text, TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << c.framing;
    EXPECT_TRUE(SameLens(PrintedLens(r.shown), c.lens)) << c.framing << "\n" << r.shown;
  }
}

// The answer is the result table of the one entry: no heading, no name of
// the entry, the entry's line after a tab; several presentations are
// numbered under the entry's summary line, after the table's count.
TEST(RecognizeCommands, TheAnswerIsTheTableOfTheOneEntry) {
  const TCommandResult lens = RunCommandOnText(kRecognize, "bkaajn\n", TOptionValues{});
  ASSERT_EQ(lens.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(lens.shown, "\r\n\tL(5,2)\tH_1=Z_5\r\n\r\n");
  const TCommandResult sum = RunCommandOnText(kRecognize, "link code 1 -2 3 -1 2 -3 framing 6 end\n", TOptionValues{});
  ASSERT_EQ(sum.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(sum.shown,
            "\r\n\tA connected sum of 2 items :          #2D^3\tH_1=Z_6\r\n\tItem 1  - RP^3\r\n\tItem 2  - L(3,1)\r\n\r\n");
  const TCommandResult atom = RunCommandOnText(kRecognize, "cPcbbbdxm\n", TOptionValues{});
  ASSERT_EQ(atom.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(atom.shown,
            "Presentations\t3\r\n\r\n\r\n\tH_1=Z_5+Z\r\n\t1\tQ2_1 ('cPcbbbdxm')\r\n"
            "\t2\tL5^2_1 1: Free 2: Dehn filling (-5,1)\r\n\t3\tQ4^2_2 1: Free 2: Dehn filling (1,1)\r\n\r\n");
  // With only the main presentation listed (EnumerationOfManifoldsOutputMode
  // 2) the entry is one line again.
  TOptionValues mainOnly;
  mainOnly.EnumerationOfManifoldsOutputMode = 2;
  const TCommandResult one = RunCommandOnText(kRecognize, "cPcbbbdxm\n", mainOnly);
  EXPECT_EQ(one.shown, "Presentations\t3\r\n\r\n\r\n\tQ2_1 ('cPcbbbdxm')\tH_1=Z_5+Z\r\n\r\n");
  for (const TCommandResult* r : {&lens, &sum, &atom, &one}) {
    EXPECT_EQ(r->shown.find("Manifold is"), std::string::npos) << r->shown;
    EXPECT_EQ(r->shown.find("Table"), std::string::npos) << r->shown;
    EXPECT_EQ(r->shown.find("1_1"), std::string::npos) << r->shown;
  }
  // The trefoil surgery searches hundreds of variants: it runs with the slow
  // tests.
}

TEST(RecognizeCommands, ModesSearchAsFarAsTheirGoal) {
  // L(5,1): a spine without quadrangle candidates. The deepest stages make
  // every polygon move at every depth, and on a spine with many (L(8,3)'s
  // has ten) that tree takes minutes.
  const std::string text = "cMcabbjxr\n";
  const TCommandResult first = RunCommandOnText(kTillFirst, text, TOptionValues{});
  const TCommandResult all = RunCommandOnText(kTryAll, text, TOptionValues{});
  ASSERT_EQ(first.outcome, TCommandOutcome::kDone);
  ASSERT_EQ(all.outcome, TCommandOutcome::kDone);
  EXPECT_GE(RecognizedNames(all.shown).size(), RecognizedNames(first.shown).size()) << all.shown;
  // No presentation contradicts the homology (Z_5).
  EXPECT_EQ(all.shown.find("L(0,1)"), std::string::npos) << all.shown;
  EXPECT_TRUE(SameLens(PrintedLens(all.shown), {5, 1})) << all.shown;
  // The stages themselves, which the answer does not show.
  for (const int mode : {kModeTillFirst, kModeAllPresentations}) {
    const TRecognitionOutcome outcome = RecognitionOutcomeOnText(text, mode);
    ASSERT_NE(outcome.entryIndex, -1);
    if (mode == kModeTillFirst) {
      EXPECT_EQ(outcome.stages, 1);
    } else {
      // The later stages repeat the deepest one; once a repetition finds
      // nothing new the schedule ends instead of running all 31.
      EXPECT_LT(outcome.stages, 31);
      EXPECT_GT(outcome.stages, 1);
    }
  }
}

TEST(RecognizeCommands, BadOrEmptyInputIsRefused) {
  for (int id : {kRecognize, kTillFirst, kTillMain, kTryAll}) {
    EXPECT_EQ(RunCommandOnText(id, "", TOptionValues{}).outcome, TCommandOutcome::kRefused) << id;
    const TCommandResult bad = RunCommandOnText(id, "link code 1 -2 framing end\n", TOptionValues{});
    EXPECT_NE(bad.outcome, TCommandOutcome::kDone) << id << "\n" << bad.shown;
  }
}

TEST(RecognizeCommands, AStopRequestEndsTheSearch) {
  std::atomic<int> stop{1};
  const TCommandResult r = RunCommandOnText(kTryAll, "bkaajn\n", TOptionValues{}, &stop);
  EXPECT_NE(r.outcome, TCommandOutcome::kDone);
}

namespace {

TEST(RecognizeTasks, TheDesktopTasksShowTheNameOfTheManifold) {
  for (TTaskKind kind : {TTaskKind::RecognizeTillFirst, TTaskKind::RecognizeTillMain, TTaskKind::RecognizeAll}) {
    SCOPED_TRACE(TaskKindNumber(kind));
    TRecordingTaskView view;
    TComputationTask task;
    task.SetKind(&view, kind);
    task.SetDocumentText("bkaajn");
    const TTaskBodies bodies = BuiltInTaskBodies();
    const TTaskBody* body = bodies.Find(kind);
    ASSERT_NE(body, nullptr);
    (*body)(task);
    EXPECT_EQ(view.begun, 1);
    EXPECT_EQ(view.ended, 1);
    ASSERT_FALSE(view.reports.empty());
    EXPECT_NE(view.reports.back().find("L(5,2)"), std::string::npos) << view.reports.back();
    // A search for all presentations shows each presentation it finds while
    // it goes on: the input, the table so far and how to stop.
    if (kind == TTaskKind::RecognizeAll) {
      ASSERT_EQ(view.reports.size(), 2u);
      const std::string& hit = view.reports[0];
      EXPECT_EQ(hit.rfind("bkaajn", 0), 0u) << hit;
      EXPECT_NE(hit.find("L(5,2)"), std::string::npos) << hit;
      EXPECT_NE(hit.find("To stop recognition press Ctrl+Break"), std::string::npos) << hit;
    } else {
      EXPECT_EQ(view.reports.size(), 1u);
    }
    // Every report shown on a hit comes with a beep; the final one without.
    EXPECT_EQ(view.beeps, static_cast<int>(view.reports.size()) - 1);
  }
}

}  // namespace

// The closed hyperbolic manifolds of the census sample: no presentation of
// theirs is ever taken as recognised, so the search for the main one runs
// on to the time limit (its quarter, once it holds a Dehn filling with its
// volume). With the settings of a fresh
// profile every command ends by itself and names a Dehn filling of a census
// atom (a surgery on the Whitehead link when one of the atoms is a filling
// of its exterior, m129), completed with the volume (census values) and the
// homology.
TEST(RecognizeCommands, ClosedHyperbolicManifoldsAreNamedAsDehnFillingsWithTheDefaultSettings) {
  const struct {
    const char* signature;
    const char* homology;
    const char* volume;
  } cases[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims", "Z_5+Z_5", "0.942707362"},
      {"jLvALQQadfgfihhiijaqjvuxxec", "Z_5", "0.981368828"},
      {"jLLvQMQcdfeghiihihsqaggqtni", "Z_5+Z_5", "1.263709238"},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", "Z_5", "1.529477329"},
  };
  for (const auto& c : cases) {
    for (int id : {kRecognize, kTillMain}) {
      SCOPED_TRACE(std::string(c.signature) + " " + std::to_string(id));
      const TCommandResult r = RunCommandOnText(id, std::string(c.signature) + "\n", TOptionValues{});
      ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
      EXPECT_FALSE(r.stopped);
      const std::regex answer(std::string(R"(^(Dehn filling Q\d+_\d+\(-?\d+,-?\d+\)|)") +
                              R"(L5\^2_1 1: Dehn filling \(-?\d+,-?\d+\) 2: Dehn filling \(-?\d+,-?\d+\))\tH_1=)" +
                              std::regex_replace(c.homology, std::regex(R"(\+)"), R"(\+)") + R"(\tVolume=)" +
                              c.volume);
      EXPECT_TRUE(std::regex_search(RecognizedLine(r.shown), answer)) << r.shown;
    }
  }
}

// A Dehn filling is never the main presentation: a search for the main
// one (Till Main, and Recognize, which is Till Main) goes on as far as the
// search for all presentations, and lists what that search lists. The
// search for all runs first: a second search of the same pieces in one
// process may find more within the limit, never less.
TEST(RecognizeCommands, TillMainSearchesAClosedHyperbolicManifoldAsFarAsAll) {
  const std::string weeks = "jLvAMPQadfgghhiiijaqgjqxims\n";
  const TCommandResult all = RunCommandOnText(kTryAll, weeks, TOptionValues{});
  ASSERT_EQ(all.outcome, TCommandOutcome::kDone) << all.shown;
  ASSERT_GT(RecognizedNames(all.shown).size(), 3u) << all.shown;
  for (int id : {kTillMain, kRecognize}) {
    const TCommandResult main = RunCommandOnText(id, weeks, TOptionValues{});
    ASSERT_EQ(main.outcome, TCommandOutcome::kDone) << main.shown;
    EXPECT_GE(RecognizedNames(main.shown).size(), RecognizedNames(all.shown).size()) << id << "\n" << main.shown;
  }
}

// A stop keeps what the search found: stopped as soon as its progress says a
// presentation is found, the search for all presentations of the Weeks
// manifold shows them as a normal answer, then a line that says it was
// stopped. Run to its end, the same search finds at least those.
TEST(RecognizeCommands, AStoppedSearchShowsThePresentationsFoundSoFar) {
  const std::string weeks = "jLvAMPQadfgghhiiijaqgjqxims\n";
  std::atomic<int> stop{0};
  SetStatusBarSink([&stop](const char* text) {
    if (std::string_view(text).rfind("Presentations ", 0) == 0) stop.store(1);
  });
  const TCommandResult stopped = RunCommandOnText(kTryAll, weeks, TOptionValues{}, &stop);
  SetStatusBarSink({});
  ASSERT_EQ(stop.load(), 1) << stopped.shown;
  ASSERT_EQ(stopped.outcome, TCommandOutcome::kDone) << stopped.shown;
  EXPECT_TRUE(stopped.stopped);
  EXPECT_NE(RecognizedName(stopped.shown).find("Dehn filling"), std::string::npos) << stopped.shown;
  EXPECT_NE(stopped.shown.find("H_1=Z_5+Z_5"), std::string::npos) << stopped.shown;
  const std::string stoppedLine = "Search stopped: the presentations found until then are shown";
  EXPECT_NE(stopped.shown.find(stoppedLine), std::string::npos) << stopped.shown;

  const TCommandResult full = RunCommandOnText(kTryAll, weeks, TOptionValues{});
  ASSERT_EQ(full.outcome, TCommandOutcome::kDone) << full.shown;
  EXPECT_FALSE(full.stopped);
  EXPECT_EQ(full.shown.find(stoppedLine), std::string::npos) << full.shown;
  const std::regex filling(R"(Dehn filling Q\d+_\d+\(-?\d+,-?\d+\))");
  int found = 0;
  for (auto it = std::sregex_iterator(stopped.shown.begin(), stopped.shown.end(), filling);
       it != std::sregex_iterator(); ++it, ++found)
    EXPECT_NE(full.shown.find(it->str()), std::string::npos) << it->str() << "\n" << full.shown;
  EXPECT_GT(found, 0);
  EXPECT_GE(RecognizedNames(full.shown).size(), RecognizedNames(stopped.shown).size());
  // The line comes after the table of what was found.
  EXPECT_GT(stopped.shown.find(stoppedLine), stopped.shown.find("H_1=Z_5+Z_5")) << stopped.shown;
}

// The desktop task's stop keeps what was found too: the task ends with the
// answer, not with nothing.
TEST(RecognizeTasks, AStoppedTaskShowsThePresentationsFoundSoFar) {
  TRecordingTaskView view;
  SetStatusBarSink([](const char* text) {
    if (std::string_view(text).rfind("Presentations ", 0) == 0) RequestStop();
  });
  view.Run(TTaskKind::RecognizeAll, "jLvAMPQadfgghhiiijaqgjqxims");
  SetStatusBarSink({});
  const bool wasStopped = StopFlags().stop.exchange(0) != 0;
  ASSERT_TRUE(wasStopped);
  EXPECT_EQ(view.ended, 1);
  ASSERT_FALSE(view.reports.empty());
  EXPECT_NE(view.reports.back().find("Dehn filling"), std::string::npos) << view.reports.back();
  EXPECT_NE(view.reports.back().find("Search stopped"), std::string::npos) << view.reports.back();
}

// The spine of a crystallization thickens to the manifold less four balls,
// three more than its name stands for: the answer of a recognition and every
// table report shown on a hit say so ("#3D^3") unless the setting to ignore
// added 3-balls is on.
TEST(RecognizeTasks, TheSettingToIgnoreAddedBallsHoldsForTheAnswerAndTheHitReports) {
  for (const int ignore : {0, 1}) {
    SCOPED_TRACE(ignore);
    TRecordingTaskView view;
    TComputationTask task;
    task.SetKind(&view, TTaskKind::RecognizeAll);
    TOptionValues options;
    options.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls = ignore;
    options.MaxAllVariantsTime = 1000;  // milliseconds
    task.SetOptions(options);
    task.SetDocumentText("badc*cdab*dcba");
    const TTaskBodies bodies = BuiltInTaskBodies();
    const TTaskBody* body = bodies.Find(TTaskKind::RecognizeAll);
    ASSERT_NE(body, nullptr);
    (*body)(task);
    ASSERT_GE(view.reports.size(), 2u);  // at least one hit, then the answer
    for (const std::string& report : view.reports) {
      SCOPED_TRACE(report);
      EXPECT_NE(report.find("RP^3"), std::string::npos);
      EXPECT_EQ(report.find("#3D^3") != std::string::npos, ignore == 0);
    }
  }
}
