// The line series (dehydrated descriptions, crystallization codes) and the
// search schedule of a series item with its time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/limit_clock.h"
#include "foundation/stop_flags.h"
#include "model/quiet_scope.h"
#include "recognition/recognition_driver.h"
#include "recognition/recognition_input.h"
#include "recognition/piece_code.h"
#include "recognition/result_table.h"
#include "research/transformed_cell_list.h"
#include "series/ext_heegaard_class.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/computation_task.h"
#include "shell/options.h"
#include "shell/task_bodies.h"
#include "support/census_table_support.h"
#include "support/recording_task_view.h"
#include "support/scrambled_triangulation.h"
#include "support/fresh_profile_options.h"
#include "support/layered_lens_space.h"
#include "support/work_folder_scope.h"
#include "support/test_folder.h"

namespace {

// Only the lines that pass a list's recognition test are its items, and
// what follows the code on its line (a census table's name) is not read.
// A line that is no code, or whose code gives no spine, is skipped: not in
// the report or the table, no error of the run; the note names it with its
// line of the text and the reason. Each list numbers its lines by its count
// of what it handled: descriptions and crystallization codes that gave a
// spine, signatures as read (so a signature that gives no spine leaves its
// number unused).
TEST(LineSeries, LinesThatGiveNoItemAreSkipped) {
  TWorkFolderScope workFolder;
  struct Case {
    const char* text;
    std::vector<const char*> lines;  // what the report must hold
    int entries;
    const char* skipped;
  };
  const std::vector<Case> cases = {
      // L(5,2) and m004 as dehydrated descriptions; a comment line is no item.
      // m004 is the table's atom 2, in its place: its line shows nothing.
      {"baaaabn\n% a comment\ncabbbbaei\n",
       {"1:\tbaaaabn\tL(5,2)\tH_1=Z_5", "2:\tcabbbbaei\t\r\n", "2 dehydrated descriptions handled"},
       2,
       ""},
      // A word that is no description, and one that gives no spine: neither
      // is numbered, so m004 is still the second line, the atom in its place.
      {"baaaabn\nnot-a-word\nbaaacbj\ncabbbbaei\n",
       {"1:\tbaaaabn\tL(5,2)", "\r\n2:\tcabbbbaei\t\r\n", "\r\n2 dehydrated descriptions handled"},
       2,
       "Skipped line 2: 'not-a-word' (not a dehydrated description)\r\nSkipped line 3: 'baaacbj' (Unable to build "
       "special polyhedron! 'baaacbj' is not a dehydrated description: letter 5 'c' names a tetrahedron beyond the 1 "
       "it has)\r\n"},
      // Signatures: one cut short is no signature; one that names a
      // tetrahedron it lacks is counted but gives nothing.
      {"cPcbbbdxm\ncPcbbbdx\nbkabgb\ncPcbbbiht\n",
       {"1:\tcPcbbbdxm\tQ2_1", "\r\n3:\tcPcbbbiht\tC(K4_1)", "\r\n\r\n3 isomorphism signature(s) handled"},
       2,
       "Skipped line 2: 'cPcbbbdx' (not an isomorphism signature)\r\nSkipped line 3: 'bkabgb' (Unable to build "
       "special polyhedron! 'bkabgb' is not an isomorphism signature: character 4 'b' names a tetrahedron beyond the "
       "1 it has)\r\n"},
      // A census table's "code<TAB>name" lines read as their codes.
      {"% census\ncPcbbbdxm\tm003\n\ncPcbbbiht m004\ncPcbbbiht % m004\n",
       {"1:\tcPcbbbdxm\tm003\tQ2_1", "2:\tcPcbbbiht m004\tC(K4_1)", "3:\tcPcbbbiht % m004\tC(K4_1)",
        "3 isomorphism signature(s) handled"},
       2,
       ""},
      {"baaaabn\tL(5,2)\n", {"1:\tbaaaabn\tL(5,2)\tL(5,2)\tH_1=Z_5", "1 dehydrated descriptions handled"}, 1, ""},
      // Crystallizations: S^3, RP^3 (their spines have four balls removed); a
      // line that is no code is skipped, and so is a code that is no
      // manifold, which is counted as incorrect.
      {"a*a*a\nnot a code\nabc*bca*cab\nbadc*cdab*dcba\n",
       {"1:\ta*a*a\r\nS^3          #3D^3\tH_1=0", "2:\tbadc*cdab*dcba\r\nRP^3          #3D^3\tH_1=Z_2",
        "2 crystallizations handled, incorrect crystallizations: 1"},
       2,
       "Skipped line 2: 'not a code' (not a crystallization code)\r\nSkipped line 3: 'abc*bca*cab' (Unable to "
       "build special polyhedron! line 1: the crystallization \"abc*bca*cab\" is not a closed 3-manifold: its "
       "residue of colours 2, 3, 4 is a surface of Euler characteristic 0, not a sphere)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TOptionValues options = DefaultOptions();
    TOutput output;
    TSeriesRunner runner(options, output);
    ASSERT_EQ(runner.Run(c.text), 1);
    const std::string report = output.Text();
    for (const char* line : c.lines) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    for (const char* word : {"not-a-word", "baaacbj", "bkabgb", "not a code", "abc*bca*cab"})
      EXPECT_EQ(report.find(word), std::string::npos) << word << "\n" << report;
    EXPECT_EQ(runner.Table()->CountEntries(), c.entries) << report;
    EXPECT_EQ(runner.LineErrors(), 0) << report;
    EXPECT_EQ(runner.SkippedLines(), c.skipped);
  }
}

// The spines of crystallizations have four balls removed: the summary lines
// of the items and of the table report show the three beyond the one a
// name stands for ("#3D^3") unless the
// setting to ignore added 3-balls is on. With the setting on, a series also
// describes its spines without the balls, so the entries count none (a
// manifold and its punctured copies are one entry).
TEST(LineSeries, TheSettingToIgnoreAddedBallsHoldsForSummaryLinesAndEntries) {
  TWorkFolderScope workFolder;
  for (const int ignore : {0, 1}) {
    SCOPED_TRACE(ignore);
    TOptionValues options = DefaultOptions();
    options.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls = ignore;
    TOutput output;
    TSeriesRunner runner(options, output);
    ASSERT_EQ(runner.Run("a*a*a\nbadc*cdab*dcba\n"), 1);
    const std::string report = output.Text();
    const std::size_t table = report.find("Manifolds\t2");
    ASSERT_NE(table, std::string::npos) << report;
    if (ignore == 0) {
      EXPECT_NE(report.find("#3D^3", table), std::string::npos) << report;
    } else {
      EXPECT_EQ(report.find("D^3"), std::string::npos) << report;
      EXPECT_NE(report.find("2:\tbadc*cdab*dcba\r\nRP^3\tH_1=Z_2"), std::string::npos) << report;
      EXPECT_NE(report.find("RP^3\tH_1=Z_2", table), std::string::npos) << report;
    }
    ASSERT_EQ(runner.Table()->CountEntries(), 2);
    for (int i = 0; i < 2; ++i) {
      int balls = -1;
      int s2xs1 = -1;
      int solidTori = -1;
      runner.Table()->GetEntry(i)->GetBoundaryCounts(balls, s2xs1, solidTori);
      EXPECT_EQ(balls, ignore == 0 ? 3 : 0) << i;
    }
  }
}

// A list of dehydrated descriptions in the order of the atom table checks
// itself: line i must give the atom Q.._i; a line that does not shows "!!",
// one that does nothing, and a line of any other manifold its name.
TEST(LineSeries, DehydratedListMarksAtomsOutOfTableOrder) {
  struct Case {
    const char* text;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const std::vector<Case> cases = {
      // m003 then m004: Q2_1 and Q2_2 in their places.
      {"cabbbbapt\ncabbbbaei\n", {"1:\tcabbbbapt\t\r\n", "2:\tcabbbbaei\t\r\n"}, {"!!"}},
      // Swapped: both out of place.
      {"cabbbbaei\ncabbbbapt\n", {"1:\tcabbbbaei\t!!\r\n", "2:\tcabbbbapt\t!!\r\n"}, {}},
      // A lens space has no atom: never marked, its name shown.
      {"baaaabn\ncabbbbaei\n", {"1:\tbaaaabn\tL(5,2)", "2:\tcabbbbaei\t\r\n"}, {"!!"}},
      // Fillings: the k-th molecule with a table atom must hold Q2_.._k.
      // The count starts again with every run, so the first item of the
      // same list run twice is never marked. (Whether the second, 5-surgery
      // on the figure eight, is marked depends on which presentation its
      // search finds first: Q2_1(-1,3), or the knot's, whose record is Q2_2.)
      // The first, the Weeks manifold, is headed by its surgery on the
      // Whitehead link; the record of its first presentation that is a
      // record, Q2_1, counts: its line shows nothing.
      {"jbpbfaabfefghiihikxwaqdknww\njcpbfaabfefghiihinawxqdnnww\n",
       {"1:\tjbpbfaabfefghiihikxwaqdknww\t\r\n", "2:\tjcpbfaabfefghiihinawxqdnnww\t"},
       {}},
      {"jbpbfaabfefghiihikxwaqdknww\njcpbfaabfefghiihinawxqdnnww\n",
       {"1:\tjbpbfaabfefghiihikxwaqdknww\t\r\n", "2:\tjcpbfaabfefghiihinawxqdnnww\t"},
       {}},
  };
  for (const Case& c : cases) {
    const TOptionValues options = DefaultOptions();
    TOutput output;
    TSeriesRunner runner(options, output);
    ASSERT_EQ(runner.Run(c.text), 1) << c.text;
    const std::string report = output.Text();
    for (const char* line : c.present) EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    for (const char* line : c.absent) EXPECT_EQ(report.find(line), std::string::npos) << line << "\n" << report;
  }
}

// The entries of spine records (unrecognised pieces) keep their first
// homology as the invariants of their codes, where it takes part in their
// comparisons: they stand in its order, a spine met again finds its entry,
// and a table saved in another order (as tables were saved while the
// invariants took no part) is put in this order when it is loaded.
TEST(LineSeries, SpineRecordsStandInTheOrderOfTheirHomology) {
  TWorkFolderScope workFolder;
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsRecognitionMode = 4;
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run("cMcabbjxr\ncMcabbjqw\ncMcabbjqs\ncPcbbbqxh\ncMcabbjqw\n"), 1) << output.Text();
  const std::vector<std::vector<std::int32_t>> homology = {{5}, {7}, {8}, {2, 2}};
  auto expectInOrder = [&homology](const TManifoldTable& table) {
    ASSERT_EQ(table.CountEntries(), 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const TManifoldDescription& head = *table.GetEntry(i);
      EXPECT_EQ(head.GetTypeCode(), kSpineRecordCode);
      ASSERT_NE(table.GetEntryHomology(i), nullptr);
      EXPECT_EQ(*table.GetEntryHomology(i), homology[static_cast<std::size_t>(i)]);
      std::vector<std::int32_t> invariants;
      ASSERT_EQ(GetInvariants(head.GetPieceCode(), invariants), 1);
      EXPECT_EQ(invariants, homology[static_cast<std::size_t>(i)]);
      if (i > 0) {
        EXPECT_EQ(TManifoldDescription::CompareMoleculeNodes(*table.GetEntry(i - 1), head), 1);
      }
    }
  };
  expectInOrder(*runner.Table());

  TManifoldTable saved;
  ASSERT_EQ(saved.LoadBinaryBytes(runner.Table()->SaveBinaryBytes(), "ordered.bin"), 1) << saved.LoadError();
  expectInOrder(saved);
  ASSERT_EQ(saved.SwapEntries(0, 2), 1);
  TManifoldTable loaded;
  ASSERT_EQ(loaded.LoadBinaryBytes(saved.SaveBinaryBytes(), "earlier.bin"), 1) << loaded.LoadError();
  expectInOrder(loaded);
}

// A spine record keeps the spine its leaf reached, and its complexity word
// (word 18) counts that spine's vertices, not the input's: a larger input
// (three vertices) whose leaf is the spine of a smaller one (two vertices)
// finds the smaller one's entry. A table saved while the word counted the
// input's vertices takes the count of the spine kept when it is loaded.
TEST(LineSeries, ASpineRecordCountsTheVerticesOfTheSpineItKeeps) {
  TWorkFolderScope workFolder;
  TOptionValues options = DefaultOptions();
  options.EnumerationOfManifoldsRecognitionMode = 4;
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run("cMcabbjqw\ndLQbcccdmgf\n"), 1) << output.Text();
  const TManifoldTable& table = *runner.Table();
  ASSERT_EQ(table.CountEntries(), 1) << output.Text();
  const TManifoldDescription& head = *table.GetEntry(0);
  ASSERT_EQ(head.GetTypeCode(), kSpineRecordCode);
  EXPECT_EQ(head.CountSources(), 2);
  EXPECT_STREQ(GetPieceCodeSecondText(head.GetPieceCode()), "cMcabbjqw");
  EXPECT_EQ(head.GetPieceCode().Word(18), 2);

  // The same series saved while the word counted the input's vertices: two
  // entries, the second with 3 there. Loaded, both count the spine's.
  TManifoldTable earlier;
  ASSERT_EQ(earlier.LoadBinary((std::filesystem::path(SORVELIN_TEST_DATA_DIR) / "tables" /
                                "spine-records-input-complexity.bin")
                                   .string()),
            1)
      << earlier.LoadError();
  ASSERT_EQ(earlier.CountEntries(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TPieceCode& loaded = earlier.GetEntry(i)->GetPieceCode();
    EXPECT_EQ(loaded.Word(18), 2);
    EXPECT_EQ(CompareSpineRecords(loaded, head.GetPieceCode()), kCodeEqual);
  }
}

// Two fillings of Q2_1 (the Weeks manifold, H_1 = Z_5+Z_5, and a manifold
// with H_1 = Z_5) are two entries with their own slopes and volumes: a slope
// left in the piece's own coordinates once gave both one name, one entry and
// one volume.
TEST(LineSeries, TwoFillingsOfOneAtomAreTwoEntries) {
  const TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run("jbpbfaabfefghiihikxwaqdknww\njcpbfaabfefghiihinawxqdnnww\n"), 1);
  const std::string report = output.Text();
  EXPECT_NE(report.find("Manifolds\t2"), std::string::npos) << report;
  // Both are also surgeries on the Whitehead link, which head them: the
  // Weeks manifold Q2_1(2,1) is (-5,1) (-5,2), the other one Q2_1(-1,3) or
  // 5-surgery on the figure eight (+1 on one Whitehead component), (1,1)
  // (-5,1) (the figure eight is amphichiral: -5 is +5).
  EXPECT_NE(report.find("L5^2_1 1: Dehn filling (-5,1) 2: Dehn filling (-5,2)\tH_1=Z_5+Z_5\tVolume=0.942707362777"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("L5^2_1 1: Dehn filling (1,1) 2: Dehn filling (-5,1)\tH_1=Z_5\tVolume=0.981368828892"),
            std::string::npos)
      << report;
}

// A series item that reaches its time limit ends with what it found: its
// entry is kept, named, and the next item runs. Twenty items: two closed
// hyperbolic manifolds under triangulations of 20 tetrahedra (whose deeper
// passes run far longer than the limit), in the middle and at the end, and
// small census manifolds.
TEST(LineSeries, AnItemThatReachesItsTimeLimitKeepsItsEntryAndTheNextItemRuns) {
  std::vector<std::string> items;
  for (const TClosedCensusEntry& e : ReadClosedCensusSample())
    if (e.tetrahedra <= 4 && items.size() < 18) items.push_back(e.signature);
  ASSERT_EQ(items.size(), 18u);
  const std::string weeks = ScrambledSignature("jLvAMPQadfgghhiiijaqgjqxims", 20, 3);
  const std::string other = ScrambledSignature("jLvALQQadfgfihhiijaqjvuxxec", 20, 4);
  ASSERT_FALSE(weeks.empty());
  ASSERT_FALSE(other.empty());
  items.insert(items.begin() + 9, weeks);
  items.push_back(other);
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  TOptionValues options = DefaultOptions();
  // The Weeks manifold's passes end within a second, and sooner in an
  // optimised build: a short limit is sure to be reached.
  options.MaxAllVariantsTime = 300;  // ms
  options.AllVariantsStepToMakeAll = 4;  // passes deep enough to reach the limit
  TOutput output;
  TSeriesRunner runner(options, output);
  // Measured on the clock of the limits, which runs slower in the
  // instrumented builds.
  const auto begin = LimitClockNow();
  ASSERT_EQ(runner.Run(text), 1);
  const double took = std::chrono::duration<double>(LimitClockNow() - begin).count();
  const std::string report = output.Text();
  EXPECT_NE(report.find("Manifolds\t20"), std::string::npos) << report;
  EXPECT_NE(report.find("H_1=Z_5+Z_5\tVolume=0.942707362777"), std::string::npos) << report;
  EXPECT_NE(report.find("H_1=Z_5\tVolume=0.98136882889"), std::string::npos) << report;
  // The limit ended the two long items; an item that has found a
  // presentation ends at the limit, not at five times it.
  EXPECT_GT(took, 0.6) << report;
  EXPECT_LT(took, 2.7) << report;
}

// The crystallization series copies its report, item by item, to the work
// file in the current folder, which it empties first.
TEST(LineSeries, CrystallizationReportIsCopiedToTheWorkFile) {
  namespace fs = std::filesystem;
  const fs::path folder = FreshTestFolder("sorvelin_series_work_file");
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  { std::ofstream("Temp.out") << "left from an earlier run\n"; }
  const TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run("a*a*a\nbadc*cdab*dcba\n"), 1);
  std::ifstream file("Temp.out", std::ios::binary);
  std::ostringstream work;
  work << file.rdbuf();
  file.close();
  fs::current_path(previous);
  fs::remove_all(folder);
  const std::string report = output.Text();
  const std::string summary = "2 crystallizations handled, incorrect crystallizations: 0\r\n\r\n\r\n";
  ASSERT_NE(report.find(summary), std::string::npos) << report;
  // The file holds the report up to the summary: both items, not the table.
  EXPECT_EQ(work.str(), report.substr(0, report.find(summary) + summary.size()));
  EXPECT_NE(work.str().find("1:\ta*a*a"), std::string::npos) << work.str();
  EXPECT_NE(work.str().find("2:\tbadc*cdab*dcba"), std::string::npos) << work.str();
}

// Runs one series item's search on a signature with a clock that moves a
// second at every reading.
TRecognitionOutcome SearchWithClock(const char* signature, std::chrono::milliseconds limit) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  const TOptionValues options = DefaultOptions();
  TCommandRun run(document, signature, options);
  std::string homology;
  TSpine* spine = RecognitionInput(run, homology);
  EXPECT_NE(spine, nullptr);
  TManifoldTable table;
  TRecognitionDriver driver(table, kModeAllPresentations);
  TSeriesSchedule schedule;
  schedule.step = 2;
  schedule.timeLimit = limit;
  driver.SetSeriesSchedule(schedule);
  auto now = std::chrono::steady_clock::time_point{};
  driver.SetClock([&now] { return now += std::chrono::seconds(1); });
  TQuietScope quiet;
  return driver.Recognize(*spine);
}

TEST(SeriesSchedule, ATimeLimitEndsAnItemThatHasFoundSomething) {
  const TRecognitionOutcome unlimited = SearchWithClock("cMcabbjqs", std::chrono::milliseconds(0));
  ASSERT_GT(unlimited.variants, 1);
  ASSERT_GT(unlimited.presentations, 0);
  // All presentations run the passes up to level 32 without a limit.
  EXPECT_GT(unlimited.stages, 2);
  const TRecognitionOutcome limited = SearchWithClock("cMcabbjqs", std::chrono::milliseconds(500));
  EXPECT_EQ(limited.variants, 1);
  EXPECT_EQ(limited.presentations, 1);
  EXPECT_EQ(limited.stages, 1);
}

// A series item's limit holds for everything it does, the moves that
// simplify a large spine before its first look-up included (on the spine
// of tens of thousands of vertices a single step of them ran for minutes).
// Outside its clock little but the reading runs: the count of surfaces a
// signature item once made before its clock started read every edge for
// every vector, seconds on a lens space of 20,000 tetrahedra. Two items end
// at five times a limit of 4 ms with nothing found, and say so: the lens
// space L(5,2) subdivided three times (512 vertices, recognised in about a
// second without a limit) and the layered lens space L(5000,1) of 4,997
// tetrahedra. How far past its limit an item of growing size runs is
// measured in bench/series_bench.cpp; the bound here catches a hang.
TEST(SeriesSchedule, TheLimitHoldsWithinTheMovesOfALargeSpine) {
  TWorkFolderScope workFolder;
  std::string details = "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n";
  for (int k = 0; k < 3; ++k) {
    std::string error;
    const std::optional<std::string> subdivided = TransformedCellListText(details, &error);
    ASSERT_TRUE(subdivided) << error;
    details = *subdivided;
  }
  {
    std::ofstream out("big.txt", std::ios::binary);
    out << details;
  }
  struct Case {
    const char* what;
    std::string series;
  };
  const Case cases[] = {
      {"a file of details", "big.txt\n"},
      {"a list of signatures", LayeredLensSpaceSignature(5000) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOptionValues options = DefaultOptions();
    options.MaxAllVariantsTime = 4;  // milliseconds
    TOutput output;
    TSeriesRunner runner(options, output);
    const auto before = LimitClockNow();
    ASSERT_EQ(runner.Run(c.series), 1);
    const auto spent = LimitClockNow() - before;
    const std::string report = output.Text();
    EXPECT_EQ(runner.LineErrors(), 1) << report;
    EXPECT_NE(report.find("nothing found within the time limit"), std::string::npos) << report;
    EXPECT_EQ(runner.Table()->CountEntries(), 0) << report;
    EXPECT_LT(spent, std::chrono::seconds(60)) << report;
  }
}

// A recognition stopped by the user shows nothing: the view goes back to
// the document (information mode off), not to a half-done report.
TEST(SeriesTask, AStoppedRecognitionTaskBringsTheDocumentBack) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    TRecordingTaskView view;
    TComputationTask task;
    task.SetKind(&view, TTaskKind::RecognizeTillMain);
    task.SetDocumentText("cPcbbbdxm\n");
    const TTaskBodies bodies = BuiltInTaskBodies();
    const TTaskBody* body = bodies.Find(TTaskKind::RecognizeTillMain);
    ASSERT_NE(body, nullptr);
    if (stop) RequestStop();
    (*body)(task);
    StopFlags().stop.store(0);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(view.informationMode, !stop);
    if (!stop) {
      ASSERT_FALSE(view.reports.empty());
      EXPECT_NE(view.reports.back().find("Q2_1"), std::string::npos) << view.reports.back();
    }
  }
}

TEST(SeriesTask, TheDesktopTaskShowsTheTableEvenWhenStopped) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    TRecordingTaskView view;
    if (stop) RequestStop();
    view.Run(TTaskKind::SeriesRun, "cPcbbbdxm\ncPcbbbiht\n");
    StopFlags().stop.store(0);
    EXPECT_EQ(view.ended, 1);
    ASSERT_EQ(view.reports.size(), 1u);
    // A stop before the first item leaves an empty table, still shown.
    EXPECT_NE(view.reports[0].find(stop ? "Manifolds\t0" : "Q2_2 ('cPcbbbiht')"), std::string::npos) << view.reports[0];
  }
}

}  // namespace

namespace {

TExtHeegaardDiagram Diagram(int a0, int a1, int a2, int b0, int b1, int b2) {
  TExtHeegaardDiagram d;
  d.Set(a0, a1, a2, b0, b1, b2);
  return d;
}

TEST(ExtHeegaardClass, MirrorsAreEqualAndReducibleClassesAreNotMinimal) {
  const TExtHeegaardDiagram d = Diagram(3, 3, 1, 2, 2, 2);
  TExtHeegaardDiagram mirror = Diagram(3, 3, 1, 4 - 2, 4 - 2, 6 - 2);
  mirror.Normalize();
  TExtHeegaardDiagram normal = d;
  normal.Normalize();
  EXPECT_EQ(ExtHeegaardEqualUpToMirror(normal, normal), 1);
  EXPECT_EQ(ExtHeegaardEqualUpToMirror(normal, mirror), 1);
  EXPECT_EQ(ExtHeegaardEqualUpToMirror(normal, Diagram(5, 3, 1, 2, 2, 2)), 0);

  // A family of one arc without twist: visibly reducible, never kept.
  TExtHeegaardDiagram reducible = Diagram(3, 1, 1, 0, 0, 0);
  ASSERT_EQ(reducible.IsReducible(), 1);
  TExtHeegaardList list;
  TExtHeegaardExploration record;
  EXPECT_EQ(ExploreExtHeegaardClass(reducible, list, record), 0);
  EXPECT_EQ(record.reducibleFound, 1);
  // What one exploration met is known to the next: the same start is then
  // found in the list.
  int position = -1;
  EXPECT_EQ(list.Find(reducible, position), 1);
  EXPECT_EQ(position, 0);
}

TEST(ExtHeegaardSeries, KeepsMinimalDiagramsOfTheRangeAndRefusesAnUnreadableEnd) {
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  ASSERT_EQ(runner.Run("extheegaard 1 1 1 0 0 0\nextheegaard 5 3 1 2 2 2\n"), 1);
  const std::string report = output.Text();
  TManifoldTable& table = *runner.Table();
  ASSERT_GT(table.CountEntries(), 0) << report;
  EXPECT_NE(report.find(std::to_string(table.CountEntries()) + " diagrams handled"), std::string::npos) << report;
  for (int i = 0; i < table.CountEntries(); ++i) {
    const int c = table.GetEntry(i)->GetComplexity();
    EXPECT_GE(c, 3);
    EXPECT_LE(c, 9);
  }
  TOutput refused;
  TSeriesRunner second(DefaultOptions(), refused);
  EXPECT_EQ(second.Run("extheegaard 3 3 1 2 2 2\nextheegaard 5 x\n"), 0);
  EXPECT_NE(std::string(refused.Text()), "");
  // The message names the second diagram's own line and word, also when the
  // first diagram runs over two lines.
  struct TCase {
    const char* series;
    const char* message;
  };
  const TCase cases[] = {
      {"extheegaard 3 3 1 2 2 2\nextheegaard x\n",
       "Extended Heegaard diagram, line 2: the text is too short to hold a diagram (\"extheegaard\")"},
      {"extheegaard 3 3 1\n2 2 2\nextheegaard 7 3 1 2 2 x\n",
       "Extended Heegaard diagram, line 3: a number is expected at \"x\""},
  };
  for (const TCase& c : cases) {
    TOutput text;
    TSeriesRunner runner3(DefaultOptions(), text);
    EXPECT_EQ(runner3.Run(c.series), 0) << c.series;
    EXPECT_NE(std::string(text.Text()).find(c.message), std::string::npos) << c.series << "\n" << text.Text();
  }
}

}  // namespace
