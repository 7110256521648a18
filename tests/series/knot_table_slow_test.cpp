// The knot table series over the fixture of the prime knots (a run of some
// seconds, more in the instrumented builds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "series/series_runner.h"
#include "shell/options.h"
#include "support/fresh_profile_options.h"
#include "support/test_folder.h"

namespace {

// The result part of a knot line: after its second tab.
std::string ResultOf(const std::string& line) {
  const std::size_t tab = line.find('\t', line.find('\t') + 1);
  return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

}  // namespace

// The prime knots to 7 crossings of the fixture (Rolfsen's table as Dowker
// codes): every complement named, no two the same manifold. Distinct prime
// knots have distinct complements (Gordon-Luecke), so a name shared by two
// lines, or a complement left unnamed, is a fault of the series or of the
// recognition it calls.
TEST(KnotTableFixture, PrimeKnotsToSevenCrossingsAreAllNamedAndDistinct) {
  std::ifstream file(std::string(SORVELIN_TEST_DATA_DIR) + "/knots/prime-knots-8.txt");
  ASSERT_TRUE(file.good());
  std::string text = "KnotTable\n";
  int knots = 0;
  for (std::string line; std::getline(file, line);) {
    const int crossings = std::atoi(line.c_str());
    if (crossings < 3 || crossings > 7) continue;
    text += line + "\n";
    ++knots;
  }
  ASSERT_EQ(knots, 14);
  // The series copies its report to a work file in the current folder.
  namespace fs = std::filesystem;
  const fs::path previous = fs::current_path();
  const fs::path folder = FreshTestFolder("sorvelin_prime_knots_7");
  fs::current_path(folder);
  TOutput output;
  TSeriesRunner runner(DefaultOptions(), output);
  const int ran = runner.Run(text);
  fs::current_path(previous);
  fs::remove_all(folder);
  ASSERT_EQ(ran, 1) << output.Text();
  EXPECT_EQ(runner.LineErrors(), 0);
  const std::string report = output.Text();
  EXPECT_NE(report.find("14 knots handled"), std::string::npos) << report;
  // Each knot's entry: its line's result and the lines below it up to a
  // blank one (a Seifert fibred complement is named there).
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::set<std::string> names;
  int knotLines = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("K", 0) != 0 || lines[i].find(":\t") == std::string::npos) continue;
    ++knotLines;
    std::string entry = ResultOf(lines[i]);
    EXPECT_NE(entry.find("H_1=Z"), std::string::npos) << lines[i];
    for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty() && lines[j].rfind("K", 0) != 0; ++j)
      entry += "\n" + lines[j];
    EXPECT_EQ(entry.find("unrecognized part"), std::string::npos) << lines[i];
    EXPECT_TRUE(names.insert(entry).second) << "named twice: " << entry;
  }
  EXPECT_EQ(knotLines, 14) << report;
  EXPECT_NE(report.find("Manifolds\t14"), std::string::npos) << report;
}
