// The series runner: census signatures recognised as their own atoms, the
// walk over listed files, its messages, refusals and a stop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/stop_flags.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "recognition/result_table_printer.h"
#include "support/census_table_support.h"
#include "support/file_contents.h"
#include "support/fresh_profile_options.h"
#include "support/named_atoms.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

std::string SignaturesUpTo(int tetrahedra, std::vector<TCensusEntry>* entries = nullptr) {
  std::string text;
  for (const TCensusEntry& e : ReadCensusTable(FullCensusPath())) {
    if (e.tetrahedra > tetrahedra) continue;
    text += e.signature + "\n";
    if (entries != nullptr) entries->push_back(e);
  }
  return text;
}

// A folder of files for one test, removed afterwards.
class SeriesFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("sorvelin_series");
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Items "k" (one line each, separated by headings) numbered 1 to n.
  std::string NumberedItems(int n) {
    std::string text;
    for (int k = 1; k <= n; ++k) text += "Item\r\n" + std::to_string(k) + "\r\n";
    return text;
  }
  fs::path folder_;
};

TEST(SignatureSeries, EveryCensusManifoldUpToFourTetrahedraIsItsOwnAtom) {
  std::vector<TCensusEntry> census;
  const std::string text = SignaturesUpTo(4, &census);
  ASSERT_EQ(census.size(), 67U);
  const TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(text), 1);
  const std::string report = output.Text();
  EXPECT_NE(report.find("67 isomorphism signature(s) handled"), std::string::npos);
  TManifoldTable& table = *runner.Table();
  ASSERT_EQ(table.CountEntries(), 67);
  std::set<std::string> named;
  for (const TCensusEntry& e : census) {
    // "n:<tab>signature<tab>Qc_k ('signature')": the record of the
    // item's own census manifold, with the signature of the record's spine.
    // An atom of several free cusps is a compound whose molecule line names
    // the record.
    const std::string line = ":\t" + e.signature + "\t";
    const std::size_t at = report.find(line);
    ASSERT_NE(at, std::string::npos) << e.name;
    const std::size_t end = report.find('\n', at);
    std::string rest = report.substr(at + line.size(), end - at - line.size());
    if (e.cusps > 1) {
      EXPECT_EQ(rest.rfind("Compound", 0), 0U) << e.signature << " -> " << rest;
      rest = report.substr(end + 1, report.find('\n', end + 1) - end - 1);
    }
    const std::string printed = PrintedAtomOfCensus(e.name);
    ASSERT_FALSE(printed.empty()) << e.name;
    EXPECT_NE(rest.find(printed.substr(printed.find(" ('"))), std::string::npos) << e.signature << " -> " << rest;
    // A knot or link exterior is named first by its knot or link (C(K4_1)
    // for m004, L5^2_1 for the Whitehead link's exterior m129).
    EXPECT_TRUE(rest.rfind("Q", 0) == 0U || rest.rfind("C(K", 0) == 0U || rest.rfind("L", 0) == 0U) << rest;
    named.insert(rest.substr(0, rest.find(' ')));
  }
  EXPECT_EQ(named.size(), 67U);  // 67 different atoms
  // The table's report lists each entry with its source spine.
  EXPECT_NE(report.find("Manifolds\t67"), std::string::npos);
  EXPECT_NE(report.find("Table ordered only by parameters of manifolds:"), std::string::npos);
  EXPECT_NE(report.find("[4_56]"), std::string::npos);
}

TEST(SignatureSeries, AStopUndoesTheInterruptedItemAndKeepsTheFinishedOnes) {
  const std::string text = SignaturesUpTo(3);
  const TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  runner.SetItemObserver([](unsigned item) {
    if (item == 4) RequestStop();
  });
  ASSERT_EQ(runner.Run(text), 1);
  EXPECT_TRUE(runner.Stopped());
  EXPECT_EQ(runner.Table()->CountEntries(), 3);
  const std::string report = output.Text();
  EXPECT_NE(report.find("3 isomorphism signature(s) handled"), std::string::npos) << report;
  EXPECT_NE(report.find("Manifolds\t3"), std::string::npos);
  EXPECT_EQ(report.find("4:\t"), std::string::npos);
}

TEST(SeriesRefusals, UnusableTextsReportTypesAndHeaderLinesAreRefused) {
  struct Case {
    const char* text;
    int reportType;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"heegaard 0 5 1 0 2 0\n", 1, "Error : the Heegaard series text \"heegaard 0 5 1 0 2 0\" is in none of its forms"},
      {"link code 1 -2 3 end\n", 1, "The Gauss code consists of an odd number of entries (3)"},
      {"cPcbbbiht\n", 2, "Error : In this series cannot useOptions|Series Report Type|Cut Only"},
      {"BinaryTableLoad=/nonexistent/t.bin\ncPcbbbiht\n", 1,
       "Unable to load table from '/nonexistent/t.bin'! The file cannot be opened or read."},
      {"BinaryTableSave=\ncPcbbbiht\n", 1, "Error : BinaryTableSave names no file"},
  };
  for (const Case& c : cases) {
    TOptionValues options = DefaultOptions();
    options.SeriesReportType = c.reportType;
    TOutput output;
    TSeriesRunner runner(options, output);
    EXPECT_EQ(runner.Run(c.text), 0) << c.text;
    EXPECT_NE(std::string(output.Text()).find(c.message), std::string::npos) << c.text << "\n" << output.Text();
  }
}

// A series with nothing to run ends as any series does: with its (empty)
// table; why the table is empty is said beside the report.
TEST(SeriesRefusals, ASeriesWithoutItemsPrintsTheEmptyTable) {
  for (const char* text : {"", "\n% only a comment\n\n"}) {
    TOutput output;
    TSeriesRunner runner(DefaultOptions(), output);
    EXPECT_EQ(runner.Run(text), 1) << text;
    EXPECT_EQ(runner.LineErrors(), 0);
    EXPECT_NE(std::string(output.Text()).find("Manifolds\t0"), std::string::npos) << output.Text();
    EXPECT_NE(runner.Notes().find("the series text holds no items"), std::string::npos) << runner.Notes();
  }
}

// A table that does not load: where a user answers, the run asks whether
// to go on; OK runs the series into an empty table (and saves it where the
// series says), Cancel refuses as the command line always does.
TEST_F(SeriesFiles, ATableThatDoesNotLoadIsAskedAboutWhereAUserAnswers) {
  const std::string missing = (folder_ / "missing.bin").string();
  const std::string saved = (folder_ / "saved.bin").string();
  const std::string text = "BinaryTableLoad=" + missing + "\nBinaryTableSave=" + saved + "\ncPcbbbiht\n";
  const std::string question = "Unable to load table from '" + missing + "'! Continue?\r\n\r\n";
  for (const TMessageResult answer : {TMessageResult::Ok, TMessageResult::Cancel}) {
    SCOPED_TRACE(answer == TMessageResult::Ok ? "OK" : "Cancel");
    std::vector<std::string> asked;
    SetMessageBoxHandler([&](std::string_view box, TMessageButtons buttons, TMessageIcon) {
      asked.emplace_back(box);
      EXPECT_EQ(buttons, TMessageButtons::OkCancel);
      return answer;
    });
    TOutput output;
    TSeriesRunner runner(DefaultOptions(), output);
    runner.SetUserAnswers(true);
    const int ran = runner.Run(text);
    SetMessageBoxHandler({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].substr(0, question.size()), question);
    EXPECT_NE(asked[0].find("The file cannot be opened or read."), std::string::npos) << asked[0];
    const std::string report = output.Text();
    if (answer == TMessageResult::Ok) {
      EXPECT_EQ(ran, 1) << report;
      EXPECT_EQ(runner.Table()->CountEntries(), 1) << report;
      EXPECT_TRUE(fs::exists(saved));
    } else {
      EXPECT_EQ(ran, 0);
      EXPECT_NE(report.find("Unable to load table from"), std::string::npos) << report;
      fs::remove(saved);
    }
  }
  // Without a user nothing is asked and the run refuses: a default OK and
  // the save after it would replace the table file with an empty table.
  std::vector<std::string> asked;
  SetMessageBoxHandler([&](std::string_view box, TMessageButtons, TMessageIcon) {
    asked.emplace_back(box);
    return TMessageResult::Ok;
  });
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  EXPECT_EQ(runner.Run(text), 0);
  SetMessageBoxHandler({});
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(fs::exists(saved));
}

// A graph-code series runs its engine: the crystallizations, then the totals.
TEST(SeriesGraphCodes, RunListsCrystallizationsAndTotals) {
  TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run("badc*cdab\nab*ba\n"), 1);
  const std::string report = output.Text();
  EXPECT_NE(report.find("%4\r\nbadc*dcba*cdab\r\n%1\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("%Graphs:2\r\n%BadGraphs:0\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("not built yet"), std::string::npos) << report;
}

// Every item of a series gets its line: a bad one is named with its line in
// the whole text (header lines counted), the series goes on past it, and the
// run ends with one box that lists what was not run (the command line
// prints it on standard error).
TEST(SeriesGraphCodes, ABadLineIsNamedAndTheListGoesOn) {
  TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  ClearMessageBoxLog();
  EXPECT_EQ(runner.Run("BinaryTableAutoSave=0\nbadc*cdab\nab*ba 7\nab*ba\n"), 1);
  const std::string report = output.Text();
  EXPECT_NE(report.find("%Graphs:2\r\n%BadGraphs:1\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Error : line 3: 'ab*ba 7' is no graph code"), std::string::npos) << report;
  EXPECT_EQ(runner.LineErrors(), 1);
  const std::vector<std::string> boxes = MessageBoxLog();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find("1 item of the series was not run as asked:\nError : line 3:"), std::string::npos)
      << boxes.back();
}

TEST(SeriesLinkTable, ALinkWithoutItsEndIsSkipped) {
  TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  EXPECT_EQ(runner.Run("LinkTable\n% a comment may say link\nL2a1 link code 1 -2 code 2 -1 end\nL2a1 link code 1 -2 code 2 -1\n"),
            1);
  const std::string report = output.Text();
  EXPECT_EQ(runner.LineErrors(), 0) << report;
  EXPECT_EQ(report.find("has no"), std::string::npos) << report;
  EXPECT_EQ(runner.SkippedLines(), "Skipped line 4: 'link code 1 -2 code 2 -1' (link 2 (L2a1) has no \"end\")\r\n");
}

TEST(SeriesRefusals, TheCommandRefusesWithTheReasonAlone) {
  const TCommandResult result = RunCommandOnText(66, "heegaard 0 5 1 0 2 0\n", DefaultOptions());
  EXPECT_EQ(result.outcome, TCommandOutcome::kRefused);
  EXPECT_TRUE(result.message);
  EXPECT_NE(result.shown.find("is in none of its forms"), std::string::npos);
}

// The items a Cut Only run printed, in order.
std::vector<unsigned> CutItems(const std::string& report, const std::string& name) {
  std::vector<unsigned> items;
  const std::string mark = "'" + name + "' Spine ";
  for (std::size_t at = report.find(mark); at != std::string::npos; at = report.find(mark, at + 1))
    items.push_back(static_cast<unsigned>(std::stoul(report.substr(at + mark.size()))));
  return items;
}

TEST_F(SeriesFiles, ListLinesWalkExactlyTheirItems) {
  const std::string f = Write("f.txt", NumberedItems(8));
  struct Case {
    std::string line;
    std::vector<unsigned> items;
  };
  const std::vector<Case> cases = {
      {f + " 3 - 5", {3, 4, 5}},  {f + " 7", {7}},        {f + " 2 >", {2, 3, 4, 5, 6, 7, 8}},
      {f + " 6 - 0", {6, 7, 8}},  {f + " 6 - 2", {6, 7, 8}}, {f + " 3 7 2", {3, 7, 2}},
      {f, {0}},
      // A dash leads to the last number however it is written; no number
      // above 0 after the name means the whole file.
      {f + " 1 -3", {1, 2, 3}},   {f + " 2 --4", {2, 3, 4}}, {f + " 0", {0}},
      {f + " foo", {0}},          {f + " -3", {0}},
      // A further 0 walks the whole file again; one below 0 runs nothing,
      // and the numbers after it are still taken. A dash right after the
      // first number is a range ("7 -2": 7 to the end).
      {f + " 7 0", {7, 1, 2, 3, 4, 5, 6, 7, 8}}, {f + " 7 5 -2 3", {7, 5, 3}}, {f + " 7 -2 5", {7, 8}},
  };
  for (const Case& c : cases) {
    TOptionValues options = DefaultOptions();
    options.SeriesReportType = 2;  // Cut Only: the items are printed, not recognised
    TOutput output;
    TSeriesRunner runner(options, output);
    ASSERT_EQ(runner.Run(c.line + "\n"), 1);
    EXPECT_EQ(CutItems(output.Text(), f), c.items) << c.line;
  }
  // The line is echoed as it is read: without its comment, its blanks collapsed.
  TOptionValues options = DefaultOptions();
  options.SeriesReportType = 2;
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(f + "   2 % the second\n"), 1);
  const std::string report = output.Text();
  EXPECT_NE(report.find("% " + f + " 2\r\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("the second"), std::string::npos) << report;
}

// A listed file may be named like the header's keywords, and a table file
// name holds every character of its line: both are taken as they stand.
TEST_F(SeriesFiles, FileNamesAreTakenAsTheyStand) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  Write("BinaryTable1.txt", NumberedItems(3));
  {
    TOptionValues options = DefaultOptions();
    options.SeriesReportType = 2;
    TOutput output;
    TSeriesRunner runner(options, output);
    EXPECT_EQ(runner.Run("BinaryTable1.txt 2\n"), 1);
    EXPECT_EQ(CutItems(output.Text(), "BinaryTable1.txt"), std::vector<unsigned>{2}) << output.Text();
  }
  for (const char* name : {"my table.bin", " lead.bin"}) {
    TOutput output;
    TSeriesRunner runner(DefaultOptions(), output);
    EXPECT_EQ(runner.Run("BinaryTableSave=" + std::string(name) + "\ncPcbbbiht\n"), 1) << output.Text();
    EXPECT_TRUE(fs::exists(folder_ / name)) << name << "\n" << output.Text();
    // A blank at an end of the name is part of it, and the user hears so.
    EXPECT_EQ(runner.Notes().find("begins with a blank") != std::string::npos, name[0] == ' ') << runner.Notes();
  }
  fs::current_path(previous);
}

TEST_F(SeriesFiles, MissingItemsAndFilesGiveTheirMessages) {
  const std::string f = Write("f.txt", NumberedItems(3));
  const std::string none = Write("none.txt", "no numbered line here\n");
  const std::string missing = (folder_ / "missing.txt").string();
  struct Case {
    std::string line;
    std::string message;
    std::vector<unsigned> items;
  };
  const std::vector<Case> cases = {
      {f + " 2 - 5", "Error : file '" + f + "' contains only 3 spine(s)", {2, 3}},
      // The file holds three items; the message says so, not the number of
      // the first missing one.
      {f + " 5", "Error : file '" + f + "' contains 3 spine(s)", {}},
      {none + " 1 - 2", "Error : No spines found in file '" + none + "'", {}},
      {missing + " 1", "Error : Cannot read file '" + missing + "'", {}},
      {f + " 2 >", "", {2, 3}},  // to the end: no message
      // A missing item is said, and the walk goes on with the numbers after
      // it, from the file's start again when the next number is smaller.
      {f + " 3 7 2", "Error : file '" + f + "' contains 3 spine(s)", {3, 2}},
      {f + " 2 - 5 1", "Error : file '" + f + "' contains only 3 spine(s)", {2, 3, 1}},
      {f + " 1 -5", "Error : file '" + f + "' contains only 3 spine(s)", {1, 2, 3}},
      {f + " 5 9 3", "Error : file '" + f + "' contains 3 spine(s)", {3}},
  };
  for (const Case& c : cases) {
    TOptionValues options = DefaultOptions();
    options.SeriesReportType = 2;
    TOutput output;
    TSeriesRunner runner(options, output);
    // A file that cannot be read does not end the list: the next line runs.
    ASSERT_EQ(runner.Run(c.line + "\n" + f + " 1\n"), 1);
    const std::string report = output.Text();
    if (!c.message.empty()) {
      EXPECT_NE(report.find(c.message), std::string::npos) << c.line << "\n" << report;
    }
    EXPECT_EQ(report.find("Error : file '" + f + "' contains only 0"), std::string::npos);
    std::vector<unsigned> items = c.items;
    items.push_back(1);
    EXPECT_EQ(CutItems(report, f), items) << c.line;
  }
}

TEST_F(SeriesFiles, AMinimalRunRecognisesTheItemsOfAFileIntoOneTable) {
  // L(5,2) written as a triangulation block, the twice-punctured 3-sphere one
  // cell per line, and L(5,2) again: two manifolds.
  const std::string triangulation =
      "\t\ttriangulation\r\nv1(4,3,2) - v1( 1, 4, 3 )\r\nv1(2,1,4) - v1( 1, 3, 2 )\r\n\t\tend\r\n";
  const std::string f = Write("mixed.txt", triangulation + "\r\n1\r\n2\r\n1 2 -1 -2\r\n" + "\r\n" + triangulation);
  TOptionValues options = DefaultOptions();
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run("% three items\n" + f + " 1 >\n"), 1);
  TManifoldTable& table = *runner.Table();
  const std::string report = output.Text();
  EXPECT_NE(report.find("L(5,2)"), std::string::npos) << report;
  EXPECT_LE(table.CountEntries(), 2) << report;
  // The entry's source text is the item that made it.
  bool hasBlock = false;
  for (int i = 0; i < table.CountEntries(); ++i)
    hasBlock = hasBlock || table.GetEntryText(i)->find("triangulation") != std::string::npos;
  EXPECT_TRUE(hasBlock);
}

TEST_F(SeriesFiles, AMinimalRunPassesOverItemsItsBoundaryRestrictionOrOrientabilityRefuse) {
  // L(5,2) as a triangulation block, the non-orientable Gieseking manifold
  // (a Klein bottle boundary) and the twice-punctured 3-sphere, one cell per line.
  const std::string lens =
      "\t\ttriangulation\r\nv1(4,3,2) - v1( 1, 4, 3 )\r\nv1(2,1,4) - v1( 1, 3, 2 )\r\n\t\tend\r\n";
  const std::string f = Write("items.txt", lens + "\r\n1 1 2 -1 -2 -2\r\n\r\n1\r\n2\r\n1 2 -1 -2\r\n");
  struct Case {
    int boundarySetting;
    std::vector<std::string> entered;  // the items entered, by name
  };
  const std::vector<Case> cases = {
      {1, {"lens", "sphere"}},  // no restriction
      {3, {"lens", "sphere"}},  // spheres only
      {2, {}},                  // at least one torus
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boundarySetting);
    TOptionValues options = DefaultOptions();
    options.EnumerationOfManifoldsRestrictionOnBoundary = c.boundarySetting;
    TOutput output;
    TSeriesRunner runner(options, output);
    ASSERT_EQ(runner.Run(f + " 1 >\n"), 1);
    TManifoldTable& table = *runner.Table();
    std::vector<std::string> entered;
    for (int i = 0; i < table.CountEntries(); ++i)
      for (const auto& [name, word] : {std::pair{"lens", "triangulation"}, {"gieseking", "-2 -2"}, {"sphere", "\r\n2\r\n"}})
        if (table.GetEntryText(i)->find(word) != std::string::npos) entered.push_back(name);
    std::sort(entered.begin(), entered.end());
    // The non-orientable item is never recognised: mode 2 names manifolds.
    EXPECT_EQ(entered, c.entered) << output.Text();
  }
}

// The report of a table alone: what the table holds, without the run's
// numbering of its items.
std::string TableReport(TManifoldTable& table) {
  TOutput output;
  PrintResultTable(output, table, TResultTableStyle{});
  return output.Text();
}

TEST_F(SeriesFiles, AStoppedRunSavesItsTableAndTheResumedRunEndsWithTheSameTable) {
  std::vector<TCensusEntry> census;
  const std::string all = SignaturesUpTo(3, &census);
  ASSERT_EQ(census.size(), 11U);
  const TOptionValues options = DefaultOptions();

  TOutput whole;
  TSeriesRunner uninterrupted(options, whole);
  ASSERT_EQ(uninterrupted.Run("BinaryTableSave=" + (folder_ / "whole.bin").string() + "\n" + all), 1);
  ASSERT_FALSE(uninterrupted.Stopped());
  const std::string expected = TableReport(*uninterrupted.Table());

  // Stopped while item 6 runs: items 1 to 5 are in the saved table.
  const std::string part = (folder_ / "part.bin").string();
  TOutput first;
  TSeriesRunner stopped(options, first);
  stopped.SetItemObserver([](unsigned item) {
    if (item == 6) RequestStop();
  });
  ASSERT_EQ(stopped.Run("BinaryTableSave=" + part + "\n" + all), 1);
  ASSERT_TRUE(stopped.Stopped());
  EXPECT_EQ(stopped.Table()->CountEntries(), 5);
  StopFlags().stop.store(0);

  // Resumed from item 6 with the saved table.
  std::string rest;
  for (std::size_t i = 5; i < census.size(); ++i) rest += census[i].signature + "\n";
  TOutput second;
  TSeriesRunner resumed(options, second);
  ASSERT_EQ(resumed.Run("BinaryTableLoad=" + part + "\n" + rest), 1) << second.Text();
  EXPECT_EQ(resumed.Table()->CountEntries(), 11);
  EXPECT_EQ(TableReport(*resumed.Table()), expected);
}

TEST_F(SeriesFiles, AnUnwritableSaveNameIsRefusedBeforeTheFirstItem) {
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  unsigned items = 0;
  runner.SetItemObserver([&items](unsigned) { ++items; });
  ASSERT_EQ(runner.Run("BinaryTableSave=" + (folder_ / "no/such/folder/t.bin").string() + "\ncPcbbbiht\n"), 0);
  const std::string report = output.Text();
  EXPECT_NE(report.find("Error : the table could not be saved to"), std::string::npos) << report;
  EXPECT_NE(report.find("No such file or directory; nothing was run."), std::string::npos) << report;
  EXPECT_EQ(items, 0U);
  EXPECT_EQ(runner.WriteFailures(), 1);
}

}  // namespace

namespace {

// A second run that would write the files of a run still going (its table,
// or the work file of a crystallization list) is refused before its first
// item; the first run ends as if alone.
TEST_F(SeriesFiles, ASecondRunWritingTheSameFilesIsRefused) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  struct TCase {
    const char* what;
    std::string first;
    std::string second;
    const char* refusal;
  };
  const std::string header = "BinaryTableSave=" + (folder_ / "t.bin").string() + "\n";
  const TCase cases[] = {
      {"same table", header + "cPcbbbdxm\ncPcbbbiht\n", header + "cPcbbbiht\n",
       "another run is saving its table to"},
      {"same work file", "a*a*a\nab*ba*ab\n", "badc*cdab*dcba\n", "the work file 'Temp.out' is being written by another run"},
      {"same auto-saves", "BinaryTableAutoSave=60\ncPcbbbdxm\ncPcbbbiht\n", "BinaryTableAutoSave=60\ncPcbbbiht\n",
       "another run auto-saves its table to TableAutoSave1.bin in this folder"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TOutput firstOutput;
    TSeriesRunner first(DefaultOptions(), firstOutput);
    std::string secondReport;
    int secondResult = -1;
    first.SetItemObserver([&](unsigned item) {
      if (item != 1) return;
      TOutput output;
      TSeriesRunner second(DefaultOptions(), output);
      secondResult = second.Run(c.second);
      secondReport = output.Text();
    });
    EXPECT_EQ(first.Run(c.first), 1) << firstOutput.Text();
    EXPECT_EQ(first.LineErrors() + first.WriteFailures(), 0) << firstOutput.Text();
    EXPECT_EQ(secondResult, 0);
    EXPECT_NE(secondReport.find(c.refusal), std::string::npos) << secondReport;
    if (!c.first.starts_with("a*a*a")) {
      EXPECT_NE(secondReport.find("is held by process " + std::to_string(getpid())), std::string::npos) << secondReport;
    }
  }
  // The work file holds the first list's report alone; the lock file of
  // the table went with its run.
  const std::string work = ReadFile(folder_ / "Temp.out");
  EXPECT_NE(work.find("2:\tab*ba*ab"), std::string::npos) << work;
  EXPECT_EQ(work.find("badc*cdab*dcba"), std::string::npos) << work;
  EXPECT_TRUE(fs::exists(folder_ / "t.bin"));
  EXPECT_FALSE(fs::exists(folder_ / "t.bin.lock"));
  EXPECT_FALSE(fs::exists(folder_ / "TableAutoSave.lock"));
  fs::current_path(previous);
}

}  // namespace

namespace {

// What a killed save left beside the files a run writes (scratch files of a
// process that no longer runs) is cleared when the next run takes its lock;
// a scratch file of a running process is left alone.
TEST_F(SeriesFiles, ScratchFilesOfDeadRunsAreClearedWhenTheLockIsTaken) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  // A process id that no process can have: Linux never hands out ids at or
  // above 2^22 (its largest pid_max). The id of a child that has ended would
  // do only until the kernel hands it to another process, which a loaded
  // machine with a small pid_max does within the test.
  constexpr pid_t kNoProcess = pid_t{1} << 22;
  ASSERT_NE(kill(kNoProcess, 0), 0);
  ASSERT_EQ(errno, ESRCH);
  const std::string dead = std::to_string(kNoProcess);
  const std::string table = (folder_ / "t.bin").string();
  const std::vector<std::string> stale = {"t.bin.tmp" + dead + "_0", "t.autosave1.bin.tmp" + dead + "_3",
                                          "t.autosave.log.tmp" + dead + "_1", "TableAutoSave0.bin.tmp" + dead + "_2"};
  const std::vector<std::string> kept = {"t.bin.tmp" + std::to_string(getppid()) + "_0", "t.bin.tmp" + dead,
                                         "t.bin.tmpx_1", "other.bin.tmp" + dead + "_0"};
  for (const std::string& name : stale) Write(name, "half a table");
  for (const std::string& name : kept) Write(name, "not ours to clear");
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  EXPECT_EQ(runner.Run("BinaryTableSave=" + table + "\nBinaryTableAutoSave=60\ncPcbbbiht\n"), 1) << output.Text();
  for (const std::string& name : {stale[0], stale[1], stale[2]}) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  // Without a table name the auto-saves of the folder are the run's.
  EXPECT_TRUE(fs::exists(folder_ / stale[3]));
  TOutput second;
  TSeriesRunner unnamed(DefaultOptions(), second);
  EXPECT_EQ(unnamed.Run("BinaryTableAutoSave=60\ncPcbbbiht\n"), 1) << second.Text();
  EXPECT_FALSE(fs::exists(folder_ / stale[3]));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
  fs::current_path(previous);
}

// A folder the run cannot write into is said as such before the first item:
// not as another run's lock, and not after every link was recognised. (The
// folder is /sys, which no user writes into, root included.)
TEST(SeriesReadOnlyFolder, ARunRefusesAFolderItCannotWriteBeforeItsFirstItem) {
  const fs::path previous = fs::current_path();
  if (access("/sys", W_OK) == 0 && open("/sys/sorvelin_probe", O_WRONLY | O_CREAT, 0600) >= 0) {
    GTEST_SKIP() << "/sys is writable here";
  }
  fs::current_path("/sys");
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"BinaryTableAutoSave=1\nbkaajj\n", "is not writable"},
      {"LinkTable\nK3a1 link code 1 -2 3 -1 2 -3 end\n", "no link was recognised"},
  };
  for (const auto& c : cases) {
    TOutput output;
    TSeriesRunner runner(DefaultOptions(), output);
    unsigned items = 0;
    runner.SetItemObserver([&items](unsigned) { ++items; });
    runner.Run(c.text);
    const std::string report = output.Text();
    EXPECT_NE(report.find(c.said), std::string::npos) << report;
    EXPECT_EQ(report.find("another run"), std::string::npos) << report;
    EXPECT_EQ(items, 0U) << report;
    EXPECT_EQ(report.find("links handled"), std::string::npos) << report;
  }
  fs::current_path(previous);
}

}  // namespace
