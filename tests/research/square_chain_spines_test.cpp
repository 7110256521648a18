// Square-chain spines: steps along the chains, the paths and the printers.
#include "research/square_chain_spines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "research/experiment.h"
#include "support/spine_checker.h"

namespace {

// Chain of six cells. Per the cases, sides 0 and 3 of inner cell 2 step to cell 1 (sides 1 and 2),
// and sides 1 and 2 step to cell 3 (sides 0 and 3). At the ends, kStop leaves the position as it
// is and returns false, kWrap joins cell 0 to cell 5, and kTurnBack stays in the end cell and
// swaps its two end sides.
TEST(SquareChainSpines, StepsAlongAChainAndAtItsEnds) {
  struct Case {
    TChainEnd end;
    int cell, side;
    bool moves;
    int toCell, toSide;
  };
  const Case cases[] = {
      {TChainEnd::kStop, 2, 0, true, 1, 1},    {TChainEnd::kStop, 2, 3, true, 1, 2},
      {TChainEnd::kStop, 2, 1, true, 3, 0},    {TChainEnd::kStop, 2, 2, true, 3, 3},
      {TChainEnd::kStop, 0, 0, false, 0, 0},   {TChainEnd::kStop, 5, 2, false, 5, 2},
      {TChainEnd::kWrap, 0, 3, true, 5, 2},    {TChainEnd::kWrap, 5, 1, true, 0, 0},
      {TChainEnd::kTurnBack, 0, 0, true, 0, 3}, {TChainEnd::kTurnBack, 0, 3, true, 0, 0},
      {TChainEnd::kTurnBack, 5, 1, true, 5, 2}, {TChainEnd::kTurnBack, 5, 2, true, 5, 1},
  };
  for (const Case& c : cases) {
    int cell = c.cell;
    int side = c.side;
    // StepAlongChain updates cell and side in place; the return value only says whether a step was
    // made.
    EXPECT_EQ(StepAlongChain(6, c.end, cell, side), c.moves) << c.cell << "," << c.side;
    EXPECT_EQ(cell, c.toCell) << c.cell << "," << c.side;
    EXPECT_EQ(side, c.toSide) << c.cell << "," << c.side;
  }
  const std::vector<int> s = DefaultSquareChainPermutation();
  // Crossing changes the chain letter in the printed form: an x position lands on y, and a y
  // position lands on x.
  const TSquarePosition fromX = CrossToOtherChain({0, 1, 3}, s);
  EXPECT_EQ(PrintSquarePosition(fromX), "y(5,0)");
  EXPECT_EQ(PrintSquarePosition(CrossToOtherChain({1, 1, 0}, s)), "x(5,3)");
}

// The positions of the paths of one section ("Unclosed:" or "Closed N:").
std::vector<std::vector<std::string>> Paths(const std::string& section) {
  // Each path line reads "N: pos-pos-... Length=K". The text after ": " is split after every ')'.
  // For example, "x(1,0)-y(5,0)" yields "x(1,0)", then start becomes 8 and yields "y(5,0)".
  std::vector<std::vector<std::string>> paths;
  std::istringstream lines(section);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    // Section titles such as "Unclosed:" or "Closed 3:" have no ": " inside the line, so they are
    // skipped.
    if (colon == std::string::npos) continue;
    std::string body = line.substr(colon + 2);
    // If find returns npos, substr keeps the whole body, so lines without a length are split
    // whole.
    body = body.substr(0, body.find(" Length="));
    std::vector<std::string> positions;
    std::size_t start = 0;
    while (start < body.size()) {
      const std::size_t close = body.find(')', start);
      positions.push_back(body.substr(start, close + 1 - start));
      // After the last position, start passes body.size() and the loop ends.
      start = close + 2;  // past ")-"
    }
    paths.push_back(positions);
  }
  return paths;
}

TEST(SquareChainSpines, TheReportListsThePermutationsAndEveryPositionInOnePath) {
  const std::string text = ColouredSpinePaths(DefaultSquareChainPermutation());
  // rfind with position 0 only matches at the start, so this checks that the report begins with
  // this header. The two brace groups are inverse to each other.
  EXPECT_EQ(text.rfind("% ***Order 6\n\n%%\n#1: { 1 3 6 5 2 4 } -- { 1 5 2 6 4 3 }\n\nUnclosed:\n1: x(1,0)-", 0), 0u)
      << text.substr(0, 200);
  const std::size_t open = text.find("Unclosed:\n");
  const std::size_t closed = text.find("\nClosed ");
  // The closed section runs from "\nClosed " up to the next "%%\n" after it.
  const std::size_t end = text.find("%%\n", closed);
  ASSERT_NE(closed, std::string::npos);
  const auto openPaths = Paths(text.substr(open, closed - open));
  const auto closedPaths = Paths(text.substr(closed + 1, end - closed - 1));
  // The eight end sides of the two chains are the ends of the open paths.
  EXPECT_EQ(openPaths.size(), 4u);
  EXPECT_NE(text.find("\nClosed " + std::to_string(closedPaths.size()) + ":\n"), std::string::npos);
  std::map<std::string, int> pathOf;
  int number = 0;
  // Open paths are numbered first, then closed ones. A position may repeat only inside its own
  // path, since a closed path repeats its first position at the end.
  for (const auto* family : {&openPaths, &closedPaths}) {
    for (const std::vector<std::string>& path : *family) {
      ++number;
      for (const std::string& position : path) {
        const auto [it, fresh] = pathOf.emplace(position, number);
        EXPECT_TRUE(fresh || it->second == number) << position << " in paths " << it->second << " and " << number;
      }
    }
  }
  // Forty-eight matches two chains of six cells with four sides each, so every position lies on
  // some path.
  EXPECT_EQ(pathOf.size(), 48u);
  // An open path's length counts its positions; a closed path ends where it began.
  const std::size_t firstLength = text.find(" Length=");
  // The offset of 8 skips " Length=" and reads the number that follows it.
  EXPECT_EQ(std::atoi(text.c_str() + firstLength + 8), static_cast<int>(openPaths[0].size()));
  for (const std::vector<std::string>& path : closedPaths) EXPECT_EQ(path.front(), path.back());
  for (const char* title : {"% *** 1 Spine with recolored gray\n1: 1 2 3 4\n", "% *** 1 alternative\n",
                            "% *** 1 Mixed alternative\n", "% *** 1 Reversed mixed alternative\n",
                            "% *** 1 With additional gluing 3\n"}) {
    EXPECT_NE(text.find(title), std::string::npos) << title;
  }
}

// Every printer writes a simple polyhedron: each label stands in exactly
// three cells (once in the traced rows for the chain labels), and the rows
// read as a cell presentation give a spine that thickens soundly.
TEST(SquareChainSpines, EveryPrinterWritesEachEdgeThreeTimesAndASoundSpine) {
  // Every printer gets the inverse permutation, except the "reversed mixed" case, which gets the
  // permutation itself.
  const std::vector<int> p = InversePermutation(DefaultSquareChainPermutation());
  struct Case {
    const char* name;
    std::string rows;
    int edges;
  };
  const Case cases[] = {
      {"recoloured gray", PrintRecolouredGraySpine(p), 48},
      {"alternative", PrintAlternativeSpine(p), 48},
      {"mixed alternative", PrintMixedAlternativeSpine(p), 48},
      {"reversed mixed", PrintMixedAlternativeSpine(DefaultSquareChainPermutation()), 48},
      {"additional 0", PrintAdditionalGluingSpine(p, 0), 56},
      {"additional 1", PrintAdditionalGluingSpine(p, 1), 56},
      {"additional 2", PrintAdditionalGluingSpine(p, 2), 56},
      {"additional 3", PrintAdditionalGluingSpine(p, 3), 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, int> uses;
    std::istringstream lines(c.rows);
    std::string line;
    int expectedRow = 0;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string head;
      words >> head;
      // Rows must be numbered "1:", "2:", ... with no gaps.
      EXPECT_EQ(head, std::to_string(++expectedRow) + ":");
      int label = 0;
      while (words >> label) ++uses[std::abs(label)];
    }
    // Labels are counted by absolute value, so a label and its negation are one edge. The
    // additional gluing adds eight edges, giving 56 instead of 48.
    EXPECT_EQ(static_cast<int>(uses.size()), c.edges);
    for (const auto& [label, count] : uses) EXPECT_EQ(count, 3) << "label " << label;
    TSpine spine;
    TBoundaryCurvesPresentation presentation;
    ASSERT_GT(presentation.Parse(c.rows.c_str()), 0);
    presentation.BuildSpine(spine);
    spine.SetSourceKind(kSourceBoundaryCurves);
    // Thicken must return 1 before the checker is run on the thickened spine.
    ASSERT_EQ(spine.Thicken(1), 1);
    TSpineChecker checker(spine);
    EXPECT_TRUE(checker.Check(spine));
  }
}

TEST(SquareChainSpines, SymmetriesOfThePermutation) {
  const std::vector<int> pi = DefaultSquareChainPermutation();
  const auto symmetries = PermutationSymmetries(pi);
  EXPECT_EQ(symmetries[0], pi);
  EXPECT_EQ(symmetries[1], (std::vector<int>{0, 2, 5, 4, 1, 3}));
  EXPECT_EQ(symmetries[2], (std::vector<int>{5, 1, 4, 0, 2, 3}));  // R[pi[i]]
  EXPECT_EQ(symmetries[4], (std::vector<int>{2, 3, 5, 1, 4, 0}));  // pi[R[i]]
  // The symmetries come in pairs: each odd index is the inverse of the even one before it, which
  // covers all eight entries.
  for (int k = 0; k < 8; k += 2) EXPECT_EQ(InversePermutation(symmetries[k]), symmetries[k + 1]) << k;
}

TEST(SquareChainSpines, TheExperimentTakesAPermutationAndRefusesOthers) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_square_chains_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const TExperimentDriver* driver = FindExperiment("square-chain-spines");
  ASSERT_NE(driver, nullptr);
  {
    TExperimentRun run(folder, {"2,3,1"}, "");
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    // The argument is 1-based, and the report prints the permutation's inverse {3 1 2} before {2 3
    // 1}.
    EXPECT_EQ(run.ReportText().rfind("% ***Order 3\n\n%%\n#1: { 3 1 2 } -- { 2 3 1 }\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder / "square-chain-spines.txt"));
  }
  // These inputs are a repeated value, a zero, an empty field, a non-number, and a value beyond
  // the count. Each must give kUsage with a message.
  for (const char* bad : {"1,2,2", "0,1", "1,,2", "x", "1,3"}) {
    TExperimentRun run(folder, {bad}, "");
    const TExperimentResult result = RunExperiment(*driver, run);
    EXPECT_EQ(result.status, TExperimentStatus::kUsage) << bad;
    EXPECT_FALSE(result.message.empty());
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
