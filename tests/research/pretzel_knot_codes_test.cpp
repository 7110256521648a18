// The pretzel knot codes: every knot K(p,q,r), p <= q <= r <= 15, as a
// Gauss code that reads back as a knot of p + q + r crossings with
// determinant pq + qr + rp, and the first few are the table's knots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "invariants/alexander_polynomial.h"
#include "presentations/links/link.h"
#include "research/experiment.h"
#include "research/pretzel_knot_codes.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/work_folder_scope.h"
#include "support/test_folder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// The link text of a line: from "link" on.
std::string LinkTextOf(const std::string& line) { return line.substr(line.find("link")); }

// |Delta(-1)| of a knot's Alexander polynomial.
long long Determinant(const TLink& link) {
  TTwoVariablePolynomial delta;
  ComputeAlexanderPolynomial(delta, link);
  long long value = 0;
  for (int i = 0; i < delta.TermCount(); ++i) {
    const TTwoVariableTerm& t = delta.TermAt(i);
    value += (t.exponent1 % 2 == 0 ? 1 : -1) * t.coefficient;
  }
  return std::llabs(value);
}

std::string AlexanderText(const std::string& linkText) {
  TLink link;
  EXPECT_EQ(link.Parse(linkText.c_str(), kLinkParseOrdinary), 1) << linkText;
  TTwoVariablePolynomial delta;
  ComputeAlexanderPolynomial(delta, link);
  TOutput out;
  delta.Print(out);
  return out.Text();
}

}  // namespace

TEST(PretzelKnotCodes, TheFirstLineAndTheShapeOfEveryLine) {
  EXPECT_EQ(WritePretzelKnotLinkCode(1, 1, 1, 0), "K(1,1,1) link code -1 2 -3 1 -2 3 end\r\n");
  // A rotation names the parameters in their unrotated order.
  EXPECT_EQ(WritePretzelKnotLinkCode(3, 5, 2, 1).rfind("K(5,2,3) link code ", 0), 0U);
  EXPECT_EQ(WritePretzelKnotLinkCode(3, 5, 2, 2).rfind("K(2,3,5) link code ", 0), 0U);
  EXPECT_EQ(WritePretzelKnotLinkCode(1, 1, 1, 3), "");
  EXPECT_EQ(WritePretzelKnotLinkCode(0, 1, 1, 0), "");

  const std::vector<std::string> lines = Lines(PretzelKnotCodes());
  ASSERT_EQ(lines.size(), 372U);
  for (const std::string& line : lines) {
    std::istringstream words(line.substr(line.find("code") + 4));
    std::map<int, int> plus, minus;
    std::string word;
    while (words >> word && word != "end") {
      const int x = std::stoi(word);
      (x > 0 ? plus : minus)[std::abs(x)]++;
    }
    ASSERT_EQ(plus.size(), minus.size()) << line;
    for (const auto& [x, n] : plus) {
      EXPECT_EQ(n, 1) << line;
      EXPECT_EQ(minus[x], 1) << line;
    }
  }
}

TEST(PretzelKnotCodes, EveryCodeIsAKnotWithItsCrossingsAndDeterminant) {
  for (const std::string& line : Lines(PretzelKnotCodes())) {
    int p = 0, q = 0, r = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "K(%d,%d,%d)", &p, &q, &r), 3) << line;
    TLink link;
    ASSERT_EQ(link.Parse(LinkTextOf(line).c_str(), kLinkParseOrdinary), 1) << line;
    EXPECT_EQ(link.ComponentCount(), 1) << line;
    EXPECT_EQ(link.CrossingCount(), p + q + r) << line;
    // The Alexander polynomial costs O(n^4): the determinant is checked on
    // the knots up to 17 crossings, which hold every pattern of parities
    // and of rotations.
    if (p + q + r <= 17) {
      EXPECT_EQ(Determinant(link), p * q + q * r + r * p) << line;
    }
  }
}

TEST(PretzelKnotCodes, SmallPretzelKnotsAreTableKnots) {
  // K(1,1,n) is the knot 3_1, 4_1, 5_2, 6_1, 7_2, 8_1 of the table for n = 1
  // .. 6 (compared by the Alexander polynomial with the Dowker code); K(1,3,3) is 7_4 and K(3,3,3) 9_35.
  const std::map<int, std::string> dowker = {{1, "4 6 2"},           {2, "4 6 8 2"},
                                             {3, "4 8 10 2 6"},      {4, "4 8 12 10 2 6"},
                                             {5, "4 10 14 12 2 8 6"}, {6, "4 10 16 14 12 2 8 6"}};
  for (const auto& [n, code] : dowker) {
    const std::string line = WritePretzelKnotLinkCode(1, 1, n, 0);
    EXPECT_EQ(AlexanderText(LinkTextOf(line)), AlexanderText("link dowkercode " + code + " end")) << n;
  }
  EXPECT_EQ(AlexanderText(LinkTextOf(WritePretzelKnotLinkCode(1, 3, 3, 0))),
            AlexanderText("link dowkercode 6 10 12 14 4 2 8 end"));
  EXPECT_EQ(AlexanderText(LinkTextOf(WritePretzelKnotLinkCode(3, 3, 3, 0))), "7t^{-1}-13+7t");
}

// The lines read as a link table: every knot is read (no line is refused),
// and none is recognised, as a link table recognises the links of six
// components only.
TEST(PretzelKnotCodes, TheLinesReadAsALinkTable) {
  TWorkFolderScope workFolder;
  std::string text = "LinkTable\r\n" + WritePretzelKnotLinkCode(1, 1, 1, 0) +
                     WritePretzelKnotLinkCode(1, 1, 2, 0) + WritePretzelKnotLinkCode(1, 1, 3, 0);
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(text), 1);
  const std::string report = output.Text();
  EXPECT_EQ(runner.LineErrors(), 0) << report;
  EXPECT_NE(report.find("0 links handled"), std::string::npos) << report;
  EXPECT_EQ(runner.Table()->CountEntries(), 0) << report;
}

TEST(PretzelKnotCodes, TheExperimentWritesTheLines) {
  const TExperimentDriver* driver = FindExperiment("pretzel-codes");
  ASSERT_NE(driver, nullptr);
  const std::filesystem::path folder = FreshTestFolder("sorvelin_pretzel_codes");
  TExperimentRun run(folder, {}, "");
  EXPECT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
  const std::string& report = run.ReportText();
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 372);
  EXPECT_EQ(report.rfind("K(1,1,1) link code -1 2 -3 1 -2 3 end\n", 0), 0U);
  std::ifstream file(folder / "PretzelKnots.txt", std::ios::binary);
  std::stringstream table;
  table << file.rdbuf();
  // The file holds the lines alone, each ended by CR LF.
  EXPECT_EQ(table.str(), PretzelKnotCodes());
  EXPECT_EQ(table.str().rfind("K(1,1,1) link code -1 2 -3 1 -2 3 end\r\n", 0), 0U);
  TExperimentRun extra(folder, {"1"}, "");
  EXPECT_EQ(RunExperiment(*driver, extra).status, TExperimentStatus::kUsage);
  std::filesystem::remove_all(folder);
}
