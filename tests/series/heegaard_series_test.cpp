// The Heegaard diagram series: the enumeration of a small complexity range,
// its resumption from a saved table, and the searches with their chains.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/heegaard_test_support.h"
#include "recognition/result_printer.h"
#include "recognition/result_table.h"
#include "series/heegaard_experiments.h"
#include "series/heegaard_level_search.h"
#include "series/series_runner.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/fresh_profile_options.h"
#include "support/work_folder_scope.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecognize = 46;

THeegaardDiagram ReadHeegaardText(const std::string& text) {
  THeegaardDiagram d;
  const char* end = nullptr;
  EXPECT_EQ(d.ParseText(text.c_str(), end), 1) << text;
  return d;
}

TTwoGeneratorGroup GroupOf(const std::string& text) {
  THeegaardDiagram d = ReadHeegaardText(text);
  return GroupOfRelations(d.CurveRelations());
}

// The line of the recognition report that names the manifold.
std::string RecognisedName(const std::string& text) {
  const TCommandResult r = RunCommandOnText(kRecognize, text + "\n", DefaultOptions());
  EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << text << "\n" << r.shown;
  std::istringstream lines(r.shown);
  for (std::string line; std::getline(lines, line);)
    if (line.find("H_1=") != std::string::npos) return line;
  return r.shown;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct TRun {
  int result = 0;
  std::string report;
  std::vector<std::string> names;  // the source names of the table, entry by entry
  std::vector<std::string> results;  // the entries as printed
  std::vector<bool> markedDuplicate;  // the duplicate search marked the entry
  int lineErrors = 0;
};

TRun RunSeries(const std::string& text, const std::function<void(unsigned)>& observer = {}) {
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  if (observer) runner.SetItemObserver(observer);
  TRun run;
  run.result = runner.Run(text);
  run.report = output.Text();
  run.lineErrors = runner.LineErrors();
  TManifoldTable& table = *runner.Table();
  for (int i = 0; i < table.CountEntries(); ++i) {
    std::string joined;
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      const TManifoldDescription* d = table.GetEntry(i, p);
      int name = 0, at = 0, sub = 0;
      for (int k = 0; d != nullptr && d->GetSource(k, name, at, sub) != 0; ++k)
        if (const std::string* s = table.GetSourceName(name)) joined += *s + ";";
    }
    run.names.push_back(joined);
    TOutput printed;
    PrintAssemblyResult(printed, *table.GetEntry(i), 2, std::string());
    run.results.push_back(printed.Text());
    const std::vector<int>* duplicates = table.GetEntryDuplicates(i);
    run.markedDuplicate.push_back(duplicates != nullptr && !duplicates->empty());
  }
  return run;
}

// The complexity range 2 to 10 of family 2 (closed, two curves): six
// manifolds, the first of complexity 8.
constexpr const char* kRange = "heegaard 0 1 1 0 0 0\nheegaard 2 3 1 1 0 0\n";

TEST(HeegaardSeries, EmptyRangeHandlesNothing) {
  const TRun run = RunSeries("heegaard 0 3 2 0 0 0\nheegaard 0 1 1 0 0 0\n");
  EXPECT_EQ(run.result, 1) << run.report;
  EXPECT_NE(run.report.find("0 diagrams handled"), std::string::npos) << run.report;
  EXPECT_TRUE(run.names.empty());
}

// Checks that every recorded line "numbers     entry" of the report names
// the H_1 of its diagram: Z^2 divided by the relations its curves read in the
// two handles (one relation for the one-curve families, whose manifolds are
// bounded by tori), computed apart from the spine the series recognised.
// Returns the number of recorded lines.
int CheckRecordedHomology(const std::string& report) {
  int recorded = 0;
  for (const std::string& line : Lines(report)) {
    const std::size_t gap = line.find("     ");
    if (gap == std::string::npos || line.find("H_1=") == std::string::npos || line[0] == '\t') continue;
    const std::string numbers = line.substr(0, gap);
    if (numbers.find_first_not_of("0123456789 (),") != std::string::npos) continue;
    ++recorded;
    const TTwoGeneratorGroup group = GroupOf("heegaard " + numbers);
    std::string expected;
    for (std::int64_t t : group.torsion) expected += (expected.empty() ? "" : "+") + std::string("Z_") + std::to_string(t);
    for (int k = 0; k < group.freeRank; ++k) expected += (expected.empty() ? "" : "+") + std::string("Z");
    if (expected.empty()) expected = "0";
    EXPECT_NE(line.find("H_1=" + expected), std::string::npos) << line;
  }
  return recorded;
}

TEST(HeegaardSeries, EnumerationRecognisesEachDiagramWithItsOwnHomology) {
  // The status line names the diagram being recognised by its whole text.
  std::vector<std::string> status;
  SetStatusBarSink([&status](const char* text) { status.emplace_back(text != nullptr ? text : ""); });
  const TRun run = RunSeries(kRange);
  SetStatusBarSink({});
  bool named = false;
  for (const std::string& text : status) {
    named = named || (text.rfind("heegaard ", 0) == 0 && text.find(" Diagrams ") != std::string::npos &&
                      text.find(" Manifolds ") != std::string::npos &&
                      text.find(")    To stop press Ctrl+Break") != std::string::npos);
  }
  EXPECT_TRUE(named) << ::testing::PrintToString(status);
  ASSERT_EQ(run.result, 1) << run.report;
  EXPECT_EQ(run.report.find("not built yet"), std::string::npos);
  ASSERT_FALSE(run.names.empty()) << run.report;
  const int recorded = CheckRecordedHomology(run.report);
  EXPECT_GT(recorded, 0) << run.report;
  const std::size_t trailer = run.report.find(" diagrams handled");
  ASSERT_NE(trailer, std::string::npos);
  // No manifold is entered twice, unless the duplicate search says so.
  for (std::size_t i = 0; i < run.results.size(); ++i)
    for (std::size_t j = i + 1; j < run.results.size(); ++j)
      if (run.results[i] == run.results[j]) {
        EXPECT_TRUE(run.markedDuplicate[i] && run.markedDuplicate[j]) << run.results[i];
      }
}

// One small complexity range of every family the first diagram selects (by
// its first shift, or the star). The one-curve families 3 (one torus
// boundary), 4 and 5 (a separating curve, two tori) have no text form of
// their own, and their candidates must still be read with their kind and
// recorded; the star form's family 6 has spines bounded by four tori.
TEST(HeegaardSeries, EveryFamilyRecordsItsDiagramsWithTheirOwnHomology) {
  struct Case {
    int family;
    const char* text;
    int recorded;         // diagrams the range records (up to the last diagram's arc sum)
    const char* known;    // a manifold the range must name ("" none)
  };
  const std::vector<Case> cases = {
      {1, "heegaard 0 4 0 0 3 0\nheegaard 0 3 3 0 1 1\n", 11, "L(5,2)"},
      {2, kRange, 6, ""},
      // 1 1 0 1 1 0 is the exterior of the trefoil, 1 0 0 1 0 1 the twisted
      // I-bundle over the Klein bottle.
      {3, "heegaard 1 1 0 0 1 0\nheegaard 1 4 0 0 1 0\n", 4, "(D^2,(2,1),(3,1) )"},
      {4, "heegaard 3 1 0 1 4 0\nheegaard 3 1 1 1 4 0\n", 2, ""},
      {5, "heegaard 3 1 0 1 2 0\nheegaard 3 1 5 1 2 0\n", 7, ""},
      // The star form: four tori, whether the opened spine thickens or the
      // glued one stands (* 3 4 4 1 4 4, two spheres more).
      {6, "heegaard * 1 0 0 1 0 0\nheegaard * 3 0 0 1 0 0\n", 16, "H_1=Z+Z+Z+Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(c.family));
    const TRun run = RunSeries(c.text);
    ASSERT_EQ(run.result, 1) << run.report;
    EXPECT_EQ(run.lineErrors, 0) << run.report;
    EXPECT_NE(run.report.find(std::to_string(c.recorded) + " diagrams handled"), std::string::npos) << run.report;
    EXPECT_EQ(CheckRecordedHomology(run.report), c.recorded) << run.report;
    EXPECT_FALSE(run.names.empty()) << run.report;
    if (*c.known != '\0') {
      EXPECT_NE(run.report.find(c.known), std::string::npos) << run.report;
    }
    // Different diagrams give different manifolds, not one for all.
    EXPECT_GT(run.names.size(), 1u) << run.report;
  }
  // A one-curve diagram of kind 2 whose curve separates belongs to the
  // two-cusped families: family 3 passes it over without a word (it is no
  // error either).
  const TRun oneCusp = RunSeries(cases[2].text);
  EXPECT_EQ(oneCusp.lineErrors, 0) << oneCusp.report;
  for (const std::string& line : Lines(oneCusp.report)) {
    EXPECT_NE(line.rfind("1 0 0 1 0 0 ", 0), 0u) << oneCusp.report;
    EXPECT_EQ(line.find("left out"), std::string::npos) << oneCusp.report;
  }
}

// The range runs between the complexities of the two diagrams as written,
// also when a diagram's arcs could be lowered: 3 4 0 0 0 0 (arc sum 10,
// lowered to 8 since b1 + d < a) twice runs complexity 10 alone, and a
// family-2 range whose candidates include two-curve diagrams bounded by a
// torus passes those over without a line.
TEST(HeegaardSeries, TheRangeIsTheWrittenComplexitiesAndForeignBoundariesPassSilently) {
  const TRun run = RunSeries("heegaard 3 4 0 0 0 0\nheegaard 3 4 0 0 0 0\n");
  ASSERT_EQ(run.result, 1) << run.report;
  EXPECT_EQ(run.lineErrors, 0) << run.report;
  std::vector<std::string> headings;
  for (const std::string& line : Lines(run.report))
    if (line.rfind("\tComplexity ", 0) == 0) headings.push_back(line.substr(1));
  EXPECT_EQ(headings, std::vector<std::string>{"Complexity 10"}) << run.report;
  EXPECT_NE(run.report.find("\n4 diagrams handled"), std::string::npos) << run.report;
  EXPECT_EQ(run.names.size(), 4u) << run.report;

  // Complexity 12 of family 2 has candidates such as 2 4 4 0 2 2 whose
  // spine is bounded by a torus.
  const TRun twelve = RunSeries("heegaard 0 12 0 0 0 0\nheegaard 0 12 0 0 0 0\n");
  ASSERT_EQ(twelve.result, 1) << twelve.report;
  EXPECT_EQ(twelve.lineErrors, 0) << twelve.report;
  EXPECT_EQ(twelve.report.find("left out"), std::string::npos) << twelve.report;
  EXPECT_EQ(twelve.report.find("2 4 4 0 2 2"), std::string::npos) << twelve.report;
  EXPECT_NE(twelve.report.find("\tComplexity 12"), std::string::npos) << twelve.report;
}

// The source names of each entry of the table (its alternatives' included),
// each once.
std::vector<std::set<std::string>> EntryNames(TManifoldTable& table) {
  std::vector<std::set<std::string>> names;
  for (int i = 0; i < table.CountEntries(); ++i) {
    std::set<std::string> own;
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      const TManifoldDescription* d = table.GetEntry(i, p);
      int name = 0, at = 0, sub = 0;
      for (int k = 0; d != nullptr && d->GetSource(k, name, at, sub) != 0; ++k)
        if (const std::string* text = table.GetSourceName(name)) own.insert(*text);
    }
    names.push_back(own);
  }
  return names;
}

// The comparison of names by search keeps the entries that two or more
// diagrams gave, and searches from each of their diagrams to each later one.
TEST(HeegaardExperiments, CompareTableNamesBySearchKeepsEntriesOfSeveralDiagrams) {
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  // Family 1 to complexity 6: L(3,1) # L(3,1) comes from two diagrams.
  ASSERT_EQ(runner.Run("heegaard 0 4 0 0 3 0\nheegaard 0 3 3 0 1 1\n"), 1) << output.Text();
  TManifoldTable& table = *runner.Table();
  int pairs = 0;
  std::multiset<std::set<std::string>> kept;
  for (const std::set<std::string>& names : EntryNames(table)) {
    if (names.size() < 2) continue;
    kept.insert(names);
    pairs += static_cast<int>(names.size() * (names.size() - 1) / 2);
  }
  ASSERT_GT(pairs, 0) << output.Text();
  ASSERT_LT(kept.size(), static_cast<std::size_t>(table.CountEntries()));
  EXPECT_EQ(CompareTableNamesBySearch(table), pairs);
  const std::vector<std::set<std::string>> after = EntryNames(table);
  EXPECT_EQ(std::multiset<std::set<std::string>>(after.begin(), after.end()), kept);
  EXPECT_NE(kept.count({"0 3 3 0 1 1", "0 3 3 0 1 2"}), 0u);
}

TEST(HeegaardSeries, StoppedAndResumedRunEndsWithTheSameTable) {
  const TRun whole = RunSeries(kRange);
  ASSERT_GE(whole.names.size(), 3u) << whole.report;

  // A folder of this run's own: two runs of the tests side by side must not
  // load each other's saved tables.
  const TWorkFolderScope work;
  const fs::path& folder = work.Folder();
  const std::string saved = (folder / "t.bin").string();
  const std::string resumedSave = (folder / "u.bin").string();
  // Stop while the third diagram is being recognised: it is taken back.
  const TRun stopped = RunSeries("BinaryTableSave=" + saved + "\n" + kRange, [](unsigned item) {
    if (item == 3) SeriesStopFlag().store(1);
  });
  SeriesStopFlag().store(0);
  ASSERT_EQ(stopped.names.size(), 2u) << stopped.report;
  const TRun resumed = RunSeries("BinaryTableLoad=" + saved + "\nBinaryTableSave=" + resumedSave + "\n" + kRange);
  ASSERT_EQ(resumed.result, 1) << resumed.report;
  EXPECT_EQ(std::multiset<std::string>(resumed.names.begin(), resumed.names.end()),
            std::multiset<std::string>(whole.names.begin(), whole.names.end()))
      << resumed.report;
  // The saved diagrams are not recognised again.
  const std::size_t handled = resumed.report.find(std::to_string(whole.names.size()) + " diagrams handled");
  EXPECT_NE(handled, std::string::npos) << resumed.report;
}

// A minimal diagram and one of its children with a larger arc sum, as texts.
std::pair<std::string, std::string> OneMoveHarder() {
  for (const char* text : {"heegaard 0 5 1 0 2 0", "heegaard 1 2 1 0 1 0", "heegaard 0 7 1 0 3 0"}) {
    THeegaardDiagram source = ReadHeegaardText(text);
    source.Normalize();
    source.SetTag(0);
    THeegaardDiagram children[5];
    THeegaardSearchModeScope mode;
    const int n = source.MeridianMovesAreNew(children, 1, 1);
    for (int k = 0; k < n; ++k) {
      if (children[k].ArcSum() <= source.ArcSum()) continue;
      TOutput out;
      PrintHeegaardParameters(out, children[k]);
      return {text, std::string("heegaard ") + out.Text()};
    }
  }
  return {};
}

TEST(HeegaardSeries, SimplifySearchPrintsAChainOfOneManifold) {
  const std::string harder = OneMoveHarder().second;
  ASSERT_FALSE(harder.empty());
  const TRun first = RunSeries(harder + " >>\n");
  ASSERT_EQ(first.result, 1) << first.report;
  EXPECT_NE(first.report.find("Source diagram "), std::string::npos) << first.report;
  ASSERT_NE(first.report.find("Less complexity found"), std::string::npos) << first.report;
  // The chain: "level word numbers", from level 0 (the source) on.
  std::vector<std::string> chain;
  for (const std::string& line : Lines(first.report)) {
    for (const char* word : {"Source diagram: ", "Meridian move 1: ", "Meridian move 2: ", "Meridian move 3: ",
                             "Meridian move 4: ", "Dual diagram: "}) {
      const std::size_t at = line.find(word);
      if (at != std::string::npos && at > 0) chain.push_back("heegaard " + line.substr(at + std::string(word).size()));
    }
  }
  ASSERT_GE(chain.size(), 2u) << first.report;
  const TTwoGeneratorGroup group = GroupOf(chain.front());
  const std::string name = RecognisedName(chain.front());
  for (const std::string& step : chain) {
    EXPECT_EQ(GroupOf(step), group) << step;
    EXPECT_EQ(RecognisedName(step), name) << step;
  }
  EXPECT_LT(ReadHeegaardText(chain.back()).ArcSum(), ReadHeegaardText(chain.front()).ArcSum());
  // The same search again answers the same: nothing of the first is left.
  const TRun second = RunSeries(harder + " >>\n");
  EXPECT_EQ(second.report, first.report);
}

TEST(HeegaardSeries, DestinationSearchAndBadTexts) {
  const auto [source, child] = OneMoveHarder();
  ASSERT_FALSE(child.empty());
  const TRun found = RunSeries(source + " > " + child + "\n");
  EXPECT_EQ(found.result, 1) << found.report;
  EXPECT_NE(found.report.find("Dest diagram "), std::string::npos) << found.report;
  EXPECT_NE(found.report.find("Dest diagram found"), std::string::npos) << found.report;
  EXPECT_NE(found.report.find("0 Source diagram: "), std::string::npos) << found.report;
  EXPECT_NE(found.report.find("\n1 "), std::string::npos) << found.report;
  // The source itself is found at once, at level 0.
  const TRun itself = RunSeries(source + " > " + source + "\n");
  EXPECT_NE(itself.report.find("Dest diagram found 1 Diagrams Builded"), std::string::npos) << itself.report;
  EXPECT_NE(itself.report.find("0 Source diagram: 0 5 1 0 2 0"), std::string::npos) << itself.report;
  // Written with its handles exchanged, the same diagram: named as written,
  // searched (and found) in its normal form.
  const TRun exchanged = RunSeries("heegaard 0 1 5 0 0 2 > heegaard 0 1 5 0 0 2\n");
  EXPECT_EQ(exchanged.report.rfind("Source diagram 0 1 5 0 0 2\r\nDest diagram 0 1 5 0 0 2\r\n\r\nDest diagram found 1 Diagrams Builded", 0), 0u)
      << exchanged.report;
  EXPECT_NE(exchanged.report.find("0 Source diagram: 0 5 1 0 2 0"), std::string::npos) << exchanged.report;

  struct Case {
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"heegaard 0 5 1 0 2 0\n", "is in none of its forms"},
      {"heegaard 0 5 1 0 2 0 junk\n", "\"junk\" cannot stand here"},
      {"heegaard 0 5 1 0 2 0 >> more\n", "\"more\" cannot stand here"},
      {"heegaard 0 5 1 0 2 0 > heegaard 0 x\n", "line 1"},
      {"heegaard 0 7 1 0 5 0\nheegaard 0 7 1 0 0 0\n", "selects no family"},
      {"heegaard 0 5 1 0 2 0\n\nheegaard 0 5 1 0 2\n", "line 3"},
  };
  for (const Case& c : cases) {
    const TRun run = RunSeries(c.text);
    EXPECT_EQ(run.result, 0) << c.text;
    EXPECT_NE(run.report.find(c.message), std::string::npos) << c.text << "\n" << run.report;
  }
}

}  // namespace

namespace {

// The family is the one the first diagram's shift asks for as written: 4,
// stored as 0 by a curve of two arc ends, still selects family 4 (one-curve
// diagrams bounded by two tori), and the reduction is said on standard
// error. The last diagram bounds the run by its complexity as written, even
// when it simplifies itself (5 0 0 1 0 0: arc sum 12).
TEST(HeegaardSeries, FamilyAndBoundFollowTheDiagramsAsWritten) {
  ClearMessageBoxLog();
  const TRun reduced = RunSeries("heegaard 1 0 0 1 4 0\nheegaard 3 1 1 1 4 0\n");
  ASSERT_EQ(reduced.result, 1) << reduced.report;
  EXPECT_EQ(reduced.lineErrors, 0) << reduced.report;
  const int recorded = CheckRecordedHomology(reduced.report);
  EXPECT_GT(recorded, 0) << reduced.report;
  // Two torus boundaries: every H_1 has rank two at least.
  for (const std::string& line : Lines(reduced.report)) {
    if (line.find("     ") == std::string::npos || line.find("H_1=") == std::string::npos || line[0] == '\t') continue;
    EXPECT_NE(line.find("Z+Z"), std::string::npos) << line;
  }
  bool warned = false;
  for (const std::string& text : MessageBoxLog()) warned = warned || text.find("shift 4 is stored as 0") != std::string::npos;
  EXPECT_TRUE(warned);

  ClearMessageBoxLog();
  const TRun written = RunSeries("heegaard 0 2 0 0 0 0\nheegaard 5 0 0 1 0 0\n");
  ASSERT_EQ(written.result, 1) << written.report;
  EXPECT_NE(written.report.find("\tComplexity 12\r\n"), std::string::npos) << written.report;
  EXPECT_TRUE(MessageBoxLog().empty());
}

}  // namespace
