// The knot table and link table series: lines read into link texts, knot
// complements named, the links of six components recognised, and the
// crossing-change experiment on every link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "series/knot_table_line.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/fresh_profile_options.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The report line that begins with the prefix, up to its line end.
std::string LineOf(const std::string& report, const std::string& prefix) {
  const std::size_t at = report.find("\n" + prefix);
  if (at == std::string::npos) return std::string();
  return report.substr(at + 1, report.find('\r', at + 1) - at - 1);
}

// The result part of a knot line: after its second tab.
std::string ResultOf(const std::string& line) {
  const std::size_t tab = line.find('\t', line.find('\t') + 1);
  return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

// Runs the series in a fresh folder (the link table writes its work file
// to the current folder).
class TableSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = FreshTestFolder("sorvelin_tables");
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  std::string Run(const std::string& text, int expected = 1) {
    TOutput output;
    TSeriesRunner runner(options_, output);
    EXPECT_EQ(runner.Run(text), 1) << output.Text();
    lineErrors_ = runner.LineErrors();
    skipped_ = runner.SkippedLines();
    EXPECT_EQ(lineErrors_ == 0 ? 1 : 0, expected) << output.Text();
    return output.Text();
  }
  TOptionValues options_ = DefaultOptions();
  int lineErrors_ = 0;
  // The note that names the lines passed over.
  std::string skipped_;
  fs::path folder_;
  fs::path previous_;
};

}  // namespace

TEST(KnotTableLines, FormsAndNames) {
  struct Case {
    const char* line;
    bool knot;
    const char* name;
    const char* linkText;  // for a line that is no knot: part of the reason
  };
  const std::vector<Case> cases = {
      {"3_1 1, -2, 3, -1, 2, -3", true, "K3_1", "link\r\ncode 1, -2, 3, -1, 2, -3\r\nend\r\n"},
      {"  5 2   4 8 10 2 6  ", true, "K5A2", "link\r\nDowkerCode 4 8 10 2 6\r\nend\r\n"},
      {"5 2 4 8 -10 2 6", true, "K5N2", "link\r\nDowkerCode 4 8 -10 2 6\r\nend\r\n"},
      {"3_1 1 -2 3 -1 2 -3", true, "K3N1", "link\r\ncode 1 -2 3 -1 2 -3\r\nend\r\n"},
      {"4 1 4 6 8 2 % det 5", true, "K4A1", "link\r\nDowkerCode 4 6 8 2\r\nend\r\n"},
      {"KnotTable", false, "", "no crossing number at 'KnotTable'"},
      {"garbage line", false, "", "no crossing number at 'garbage'"},
      {"five 2 4 8 10 2 6", false, "", "no crossing number at 'five'"},
      {"3_1", false, "", "no code"},
      {"3 1", false, "", "no code"},
      {"3x1 4 6 2", false, "", "no crossing number at '3x1'"},
      {"99999999999 1 4 6 2", false, "", "no crossing number"},
      // The entries must match the crossing number, or another knot is named.
      {"3 1 4 6 2 8", false, "", "the Dowker code has 4 entries, but 3 crossings need 3"},
      {"99999 1 4 6 2", false, "", "the Dowker code has 3 entries, but 99999 crossings need 99999"},
      {"3_1 1, -2, 3, -1, 2", false, "", "the Gauss code has 5 entries, but 3 crossings need 6"},
      {"", false, "", ""},
      {"  % a comment", false, "", ""},
  };
  for (const Case& c : cases) {
    TKnotTableLine knot;
    std::string error = "unset";
    EXPECT_EQ(ReadKnotTableLine(c.line, knot, &error), c.knot) << c.line;
    if (!c.knot) {
      if (*c.linkText == '\0') EXPECT_EQ(error, "") << c.line;
      else EXPECT_NE(error.find(c.linkText), std::string::npos) << c.line << " -> " << error;
      continue;
    }
    EXPECT_EQ(knot.name, c.name) << c.line;
    EXPECT_EQ(knot.linkText, c.linkText) << c.line;
  }
}

TEST_F(TableSeries, KnotTableNamesAndComplements) {
  const std::string report = Run(
      "KnotTable\n"
      "3_1 1, -2, 3, -1, 2, -3\n"
      "this line is garbage\n"
      "5 2 4 8 10 2 6\n"
      "5 2 4 8 -10 2 6\n");
  EXPECT_NE(report.find("\r\n3 knots handled"), std::string::npos) << report;
  // A line that is no knot is skipped: not in the report, no error of the
  // run; the note names it with its line and the reason.
  EXPECT_EQ(report.find("garbage"), std::string::npos) << report;
  EXPECT_EQ(skipped_,
            "Skipped line 3: 'this line is garbage' (no crossing number at 'this' (a knot is \"n_m\" and a Gauss "
            "code, or \"n m\" and a Dowker code))\r\n");
  const std::string k31 = LineOf(report, "K3_1:\t");
  const std::string k5a2 = LineOf(report, "K5A2:\t");
  const std::string k5n2 = LineOf(report, "K5N2:\t");
  EXPECT_EQ(k31.rfind("K3_1:\t1, -2, 3, -1, 2, -3\t", 0), 0U) << k31;
  for (const std::string& line : {k31, k5a2, k5n2}) EXPECT_NE(line.find("H_1=Z"), std::string::npos) << line;
  // Crossing classes: the spine of an n-crossing diagram has 4n vertices.
  EXPECT_NE(report.find("\t Crossings 3\r\n"), std::string::npos);
  EXPECT_NE(report.find("\t Crossings 5\r\n"), std::string::npos);
  // The table keeps each knot's name with its entry.
  EXPECT_NE(report.find("%K3_1"), std::string::npos);
}

TEST_F(TableSeries, ComplementsOfTheFirstKnotsAreNamedAndDistinct) {
  const std::string report = Run(
      "KnotTable\n"
      "3 1 4 6 2\n"
      "4 1 4 6 8 2\n"
      "5 1 6 8 10 2 4\n"
      "5 2 4 8 10 2 6\n");
  // Torus knots have Seifert fibred complements (a Seifert atom over the
  // disc with two exceptional fibres); 4_1 and 5_2 are hyperbolic atoms of
  // the census, named first by their knots.
  const std::size_t k31 = report.find("K3A1:");
  const std::size_t k51 = report.find("K5A1:");
  ASSERT_NE(k31, std::string::npos);
  ASSERT_NE(k51, std::string::npos);
  EXPECT_NE(report.substr(k31, 200).find("(D^2,(2,1),(3,1) )"), std::string::npos) << report.substr(k31, 200);
  EXPECT_NE(report.substr(k51, 200).find("(D^2,(2,1),(5,2) )"), std::string::npos) << report.substr(k51, 200);
  const std::string k41 = ResultOf(LineOf(report, "K4A1:"));
  const std::string k52 = ResultOf(LineOf(report, "K5A2:"));
  EXPECT_EQ(k41.rfind("C(K4_1) ('cPcbbbiht')", 0), 0U) << k41;
  EXPECT_EQ(k52.rfind("C(K5_2) ('dLQbcccdero')", 0), 0U) << k52;
  EXPECT_NE(report.find("4 knots handled"), std::string::npos);
  EXPECT_NE(report.find("Manifolds\t4"), std::string::npos) << "four different complements";
}

// A line whose code does not load, and one whose code has not one entry a
// crossing (which would be named as the knot its line gives), are skipped:
// not counted, not in the table, named in the note.
TEST_F(TableSeries, ACodeThatDoesNotLoadIsSkipped) {
  const std::string report = Run(
      "KnotTable\n"
      "3 1 4 6 2\n"
      "3 9 4 6 7\n"
      "5 2 4 8 10 2\n");
  EXPECT_EQ(report.find("K3A9"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\n1 knots handled"), std::string::npos) << report;
  EXPECT_EQ(skipped_,
            "Skipped line 3: '3 9 4 6 7' (K3A9: Unable to build special polyhedron! Odd entry 7 in the Dowker "
            "code)\r\nSkipped line 4: '5 2 4 8 10 2' (the Dowker code has 4 entries, but 5 crossings need 5)\r\n");
}

// A chain of six unknots, each linked once with the next (10 crossings).
const std::string kChain6 =
    "link code 1 -2 code -1 3 -4 2 code -3 5 -6 4 code -5 7 -8 6 code -7 9 -10 8 code -9 10 end";

// Each complement is recognised once, at the user's settings, and one left
// unnamed stays so: comparing with the table only (recognition mode 5)
// names nothing in an empty table, and no second, deeper search follows.
TEST_F(TableSeries, AnUnnamedComplementIsRecognisedOnceAtTheUsersSettings) {
  options_.EnumerationOfManifoldsRecognitionMode = 5;
  for (const std::string& text : {std::string("KnotTable\n3 1 4 6 2\n4 1 4 6 8 2\n"),
                                 "LinkTable\nC6 " + kChain6 + "\n"}) {
    SCOPED_TRACE(text);
    TOutput output;
    TSeriesRunner runner(options_, output);
    unsigned recognitions = 0;
    runner.SetItemObserver([&recognitions](unsigned) { ++recognitions; });
    ASSERT_EQ(runner.Run(text), 1) << output.Text();
    const std::string report = output.Text();
    const bool knots = text.starts_with("KnotTable");
    EXPECT_EQ(recognitions, knots ? 2u : 1u) << report;
    if (knots) {
      for (const char* line : {"K3A1:\t", "K4A1:\t"})
        EXPECT_NE(LineOf(report, line).find("Manifold contains unrecognized part"), std::string::npos) << report;
    }
    EXPECT_EQ(runner.LineErrors(), 0) << report;
  }
}

TEST_F(TableSeries, LinkTableRecognisesTheLinksOfSixComponentsOnly) {
  // A Hopf link (2 components), a 6-crossing link of 3, a trefoil (1) and
  // the chain of six: all go through the crossing-change experiment, and
  // only the chain is recognised and counted.
  const std::string report = Run(
      "LinkTable\n"
      "L2a1 link code 1 -2 code 2 -1 end\n"
      "L6a4\n"
      "link code 1 -6 5 -3 code 3 -2 4 -5 code 6 -4 2 -1 end\n"
      "K3a1 link code 1 -2 3 -1 2 -3 end\n"
      "C6 " + kChain6 + "\n");
  EXPECT_NE(report.find("\r\n\r\n1 links handled"), std::string::npos) << report;
  EXPECT_NE(report.find("\tCrossings 10\r\n\r\n\r\nC6 link code 1 -2 "), std::string::npos) << report;
  EXPECT_NE(report.find("H_1=Z+Z+Z+Z+Z+Z"), std::string::npos) << report;
  for (const char* other : {"L2a1 link", "L6a4", "K3a1 link", "Crossings 6", "Crossings 2", "Crossings 3"})
    EXPECT_EQ(report.find(other), std::string::npos) << other << "\n" << report;
  // The work file holds the report up to the last link recognised.
  std::ifstream work("Temp.out", std::ios::binary);
  std::stringstream copied;
  copied << work.rdbuf();
  EXPECT_NE(copied.str().find("C6 link"), std::string::npos);
  EXPECT_TRUE(fs::exists("LinkSignExperiment.txt"));
}

// A link of six components is counted once it parses, also when its
// exterior does not load (signs that no plane diagram has), and named as an
// error; the others are not counted.
TEST_F(TableSeries, EveryLinkOfSixComponentsThatParsesIsCounted) {
  const std::string badSigns = "link signs -1 1 1 1 1 1 1 1 1 1" + kChain6.substr(4);
  const std::string report =
      Run("LinkTable\nX " + badSigns + "\nL2a1 link code 1 -2 code 2 -1 end\nC6 " + kChain6 + "\nY link code 1 2 end\n");
  // The link whose exterior does not load, and the one that does not parse,
  // are skipped; the first is counted all the same, as a link of six
  // components found.
  EXPECT_EQ(report.find("\r\nX link"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\n\r\n2 links handled"), std::string::npos) << report;
  EXPECT_EQ(skipped_.rfind("Skipped line 2: 'link signs -1 1 1 1 1 1 1 1 1 1 code 1 -2 ", 0), 0u) << skipped_;
  EXPECT_NE(skipped_.find("' (link 1 (X): Unable to build special polyhedron!"), std::string::npos) << skipped_;
  EXPECT_NE(skipped_.find("\r\nSkipped line 5: 'link code 1 2 end' (link 4 (Y): The code of component number 1 "
                          "contains entry 2 which is greater than the number of crossings)\r\n"),
            std::string::npos)
      << skipped_;
}

// The status line of a knot names the count of knots loaded and the
// knot's own crossing class.
TEST_F(TableSeries, TheKnotStatusNamesTheKnotLoaded) {
  std::vector<std::string> shown;
  SetStatusBarSink([&shown](const char* text) {
    if (text != nullptr && std::string(text).find("Crossings") != std::string::npos) shown.emplace_back(text);
  });
  Run("KnotTable\n3 1 4 6 2\n");
  SetStatusBarSink(nullptr);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "1: Crossings 3 Manifolds 0  To stop press Ctrl+Break");
}

TEST_F(TableSeries, AStopDuringALinkLeavesNoEntryOfIt) {
  TOutput output;
  TSeriesRunner runner(options_, output);
  runner.SetItemObserver([](unsigned item) {
    if (item == 2) RequestStop();
  });
  ASSERT_EQ(runner.Run("LinkTable\nA " + kChain6 + "\nB " + kChain6 + "\n"), 1);
  EXPECT_TRUE(runner.Stopped());
  EXPECT_EQ(runner.Table()->CountEntries(), 1) << output.Text();
  // The link cut short is not counted either.
  EXPECT_NE(std::string(output.Text()).find("\r\n1 links handled"), std::string::npos) << output.Text();
}

// A link whose "end" is missing ends before the next link: the links after it
// keep their own lines and names, and a name is never read out of the link
// before.
TEST_F(TableSeries, ALinkWithoutItsEndLeavesTheNextLinkAlone) {
  struct Case {
    std::string text;
    const char* skipped;
    const char* handled;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  const std::vector<Case> cases = {
      {"LinkTable\nA link code 1 -2 3\nB " + kChain6 + "\n",
       "Skipped line 2: 'link code 1 -2 3' (link 1 (A) has no \"end\")\r\n",
       "1 links handled",
       {"\r\nB link code 1 -2 code -1 3 "},
       {"odd number", "A link"}},
      {"LinkTable\nL1 " + kChain6 + "\n" + kChain6 + "\n",
       "",
       "2 links handled",
       {"\r\nL1 link code 1 -2 code -1 3 ", "\r\n link code 1 -2 code -1 3 "},
       {"code -9 10 end link", "LinkTable link"}},
      // A link may still be written over several lines.
      {"LinkTable\nK3a1 link\ncode 1 -2 code -1 3 -4 2 code -3 5 -6 4\ncode -5 7 -8 6 code -7 9 -10 8 code -9 10\nend\n"
       "A link code 1 -2\n" + kChain6 + "\n",
       "Skipped line 6: 'link code 1 -2' (link 2 (A) has no \"end\")\r\n",
       "2 links handled",
       {"\r\nK3a1 link code 1 -2 code -1 3 ", "\r\n link code 1 -2 code -1 3 "},
       {"code 1 -2 link"}},
  };
  for (const Case& c : cases) {
    const std::string report = Run(c.text);
    EXPECT_EQ(skipped_, c.skipped) << c.text << report;
    EXPECT_NE(report.find(c.handled), std::string::npos) << c.text << report;
    for (const char* piece : c.present) EXPECT_NE(report.find(piece), std::string::npos) << piece << "\n" << report;
    for (const char* piece : c.absent) EXPECT_EQ(report.find(piece), std::string::npos) << piece << "\n" << report;
  }
}
