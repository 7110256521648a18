// Crossing tables: the checks on small tables worked by hand, the pruned
// search against a full one, colourings against Fox colourings and against
// plain enumeration, and the experiment's file, limit and stop.
#include "research/crossing_tables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/links/link.h"
#include "research/experiment.h"
#include "research/link_colourings.h"
#include "research/transformed_cell_list.h"
#include "support/parsed_document.h"
#include "support/spine_checker.h"
#include "support/file_contents.h"

namespace {

// T from a rule on the pairs (x, y) of Z_n.
template <class Rule>
TCrossingTable TableOf(int n, Rule rule) {
  TCrossingTable table;
  table.n = n;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const auto [p, q] = rule(x, y);
      table.image[static_cast<std::size_t>(n * x + y)] = static_cast<std::uint8_t>(n * p + q);
    }
  }
  return table;
}

TCrossingTable SwapTable(int n) {
  return TableOf(n, [](int x, int y) { return std::pair{y, x}; });
}

// Fox's p-colouring: the over strand keeps its colour y, the under strand's
// two colours average to it.
TCrossingTable FoxTable(int n) {
  return TableOf(n, [n](int x, int y) { return std::pair{((2 * y - x) % n + n) % n, y}; });
}

TEST(CrossingTables, CellImagePositionsNameTheCellOfTRead) {
  // T(x, y) = (x + 1, 2y) over Z_5, so T(1, 3) = (2, 1).
  const TCrossingTable t = TableOf(5, [](int x, int y) { return std::pair{(x + 1) % 5, (2 * y) % 5}; });
  const TCrossingTable inverse = t.Inverse();
  int p = 0, q = 0, at = -1;
  CellImage(t, 1, 3, p, q, &at, TCellPositionKind::kOwn);
  EXPECT_EQ((std::array{p, q, at}), (std::array{2, 1, 8}));
  CellImage(inverse, 2, 1, p, q, &at, TCellPositionKind::kInverse);
  EXPECT_EQ((std::array{p, q, at}), (std::array{1, 3, 8}));
  CellImage(t, 1, 3, p, q, &at, TCellPositionKind::kSideways);
  EXPECT_EQ(at, 5 * 1 + 1);
  CellImage(t, 1, 3, p, q, &at, TCellPositionKind::kSidewaysInverse);
  EXPECT_EQ(at, 5 * 2 + 3);
  at = -1;
  CellImage(t, 1, 3, p, q, &at, TCellPositionKind::kNone);
  EXPECT_EQ(at, -1);
}

TEST(CrossingTables, ChecksOnTablesWorkedByHand) {
  const TCrossingTable identity = TCrossingTable::Identity(5);
  const TCrossingTable swap = SwapTable(5);
  EXPECT_EQ(IsTransposeSymmetric(identity, identity), 1);
  EXPECT_EQ(IsTransposeSymmetric(swap, swap), 1);
  // T(x, y) = (x + 1, 2y): T^-1(2j, i + 1) = (2j - 1, 3i + 3), which is (j, i)
  // only for j = 1, i = 3.
  const TCrossingTable affine = TableOf(5, [](int x, int y) { return std::pair{(x + 1) % 5, (2 * y) % 5}; });
  EXPECT_EQ(IsTransposeSymmetric(affine, affine.Inverse()), 0);

  // The identity's sideways table is the identity.
  TCrossingTable sideways;
  int hint = 24;
  ASSERT_EQ(BuildSidewaysTable(identity, sideways, hint), 1);
  EXPECT_EQ(sideways, identity);
  EXPECT_EQ(CheckTripleRelation(identity, identity, sideways, sideways, hint), 1);
  // Every cell of the swap's row 0 has image column 0: the second one, cell
  // 1, already fails.
  EXPECT_EQ(BuildSidewaysTable(swap, sideways, hint), 0);
  EXPECT_EQ(hint, 1);
  // Row 0 of this table misses image column 3 and meets column 4 twice (at
  // cells 3 and 4); the failure names the second.
  TCrossingTable shifted = TableOf(5, [](int x, int y) { return std::pair{x, y == 3 ? 4 : y}; });
  EXPECT_EQ(BuildSidewaysTable(shifted, sideways, hint), 0);
  EXPECT_EQ(hint, 4);

  // The identity's sextuples are the five constant ones; the swap leaves d0,
  // d2 and d4 free.
  EXPECT_EQ(CountCyclicTriples(identity), 5u);
  EXPECT_EQ(CountCyclicTriples(swap), 125u);

  // A diagonal turned by one place passes; the identity fails at its first
  // corner, in either table.
  const TCrossingTable turned = CrossingTableOf(5, {1, 2, 3, 4, 0}, std::vector<std::uint16_t>(
                                                                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                         13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(CompareCornerTables(turned, turned, hint), 1);
  EXPECT_EQ(hint, 24);
  EXPECT_EQ(CompareCornerTables(turned, identity, hint), 0);
  EXPECT_EQ(hint, 0);
  EXPECT_EQ(CompareCornerTables(identity, turned, hint), 0);
  EXPECT_EQ(hint, 0);
}

TEST(CrossingTables, TablesAreBuiltFromDiagonalAndArrangement) {
  std::vector<std::uint16_t> identityArrangement(20);
  for (std::uint16_t b = 0; b < 20; ++b) identityArrangement[b] = b;
  EXPECT_EQ(CrossingTableOf(5, {0, 1, 2, 3, 4}, identityArrangement), TCrossingTable::Identity(5));
  // Exchanging the first two values of pi exchanges the images of cells
  // (0, 1) and (0, 2); the diagonal follows sigma.
  std::vector<std::uint16_t> pi = identityArrangement;
  std::swap(pi[0], pi[1]);
  const TCrossingTable t = CrossingTableOf(5, {4, 3, 2, 1, 0}, pi);
  EXPECT_EQ(t.image[1], 2);
  EXPECT_EQ(t.image[2], 1);
  EXPECT_EQ(t.image[0], 24);
  EXPECT_EQ(t.image[24], 0);
  // Hints: off-diagonal cells map to their place in pi; a diagonal cell to
  // the place after it; the last cell (no hint) to the plain step.
  struct Case {
    int hint, position;
  };
  for (const Case c : {Case{1, 0}, Case{5, 4}, Case{7, 5}, Case{0, 0}, Case{6, 5}, Case{23, 19}, Case{24, 19}}) {
    EXPECT_EQ(ArrangementPositionOfHint(5, c.hint), c.position) << c.hint;
  }
}

// The pruned search finds exactly the tables a full search finds, in the
// same order, for the sets small enough to search fully; so does the search
// that takes hints from every table, visiting fewer.
TEST(CrossingTables, PrunedSearchFindsWhatTheFullSearchFinds) {
  struct Mode {
    const char* name;
    bool useHints, hintsFirst;
  };
  const Mode modes[] = {{"full", false, false}, {"hints", true, false}, {"hints first", true, true}};
  for (int n : {2, 3}) {
    std::vector<std::vector<TCrossingTable>> found;
    std::vector<TCrossingTableSearchCounts> counts;
    for (const Mode& mode : modes) {
      SCOPED_TRACE(std::to_string(n) + " " + mode.name);
      std::vector<TCrossingTable> candidates;
      TCrossingTableSearchCounts c;
      TAcceptedCrossingTables accepted;
      TCrossingTableSearchOptions options;
      options.n = n;
      options.useHints = mode.useHints;
      options.hintsFirst = mode.hintsFirst;
      options.onCandidate = [&](const TCrossingTable& t) { candidates.push_back(t); };
      SearchCrossingTables(options, accepted, c);
      EXPECT_TRUE(c.finished);
      EXPECT_EQ(c.solutions, accepted.Tables().size());
      if (!found.empty()) {
        EXPECT_EQ(candidates, found.front());
        EXPECT_EQ(c.solutions, counts.front().solutions);
        // Each mode visits fewer tables than the one before (over two
        // elements there is nothing to skip).
        if (n == 2) {
          EXPECT_LE(c.variants, counts.back().variants);
        } else {
          EXPECT_LT(c.variants, counts.back().variants);
        }
      }
      found.push_back(std::move(candidates));
      counts.push_back(c);
    }
    // n! (n^2 - n)! tables in the full search; over three elements 22 pass
    // every check, 10 of them different up to relabelling.
    EXPECT_EQ(counts.front().variants, n == 2 ? 4u : 4320u);
    if (n == 3) {
      EXPECT_EQ(found.front().size(), 22u);
      EXPECT_EQ(counts.front().solutions, 10u);
    }
    // Every candidate passes the checks one by one.
    for (const TCrossingTable& t : found.front()) {
      const TCrossingTable inverse = t.Inverse();
      TCrossingTable sideways;
      int hint = n * n - 1;
      EXPECT_TRUE(inverse.GreaterOrEqual(t));
      EXPECT_EQ(IsTransposeSymmetric(t, inverse), 0);
      ASSERT_EQ(BuildSidewaysTable(t, sideways, hint), 1);
      EXPECT_EQ(CheckTripleRelation(t, inverse, sideways, sideways.Inverse(), hint), 1);
    }
  }
}

// Over five elements both orders of the checks find the same first solutions.
TEST(CrossingTables, BothCheckOrdersFindTheSameFirstSolutions) {
  std::vector<std::vector<TCrossingTable>> solutions(2);
  for (int first = 0; first < 2; ++first) {
    TAcceptedCrossingTables accepted;
    TCrossingTableSearchCounts counts;
    TCrossingTableSearchOptions options;
    options.hintsFirst = first == 1;
    options.maxVariants = 200000;
    options.onSolution = [&](const TCrossingTable& t, std::uint32_t) { solutions[static_cast<std::size_t>(first)].push_back(t); };
    SearchCrossingTables(options, accepted, counts);
    EXPECT_FALSE(counts.finished);
  }
  ASSERT_GT(solutions[0].size(), 3u);
  ASSERT_GE(solutions[1].size(), solutions[0].size());
  solutions[1].resize(solutions[0].size());
  EXPECT_EQ(solutions[0], solutions[1]);
}

// Over five elements the full search is out of reach, so the skips are
// checked table by table: when a random table fails with hint h, tables that
// keep its arrangement up to h and vary the rest must fail too.
TEST(CrossingTables, HintsAreSoundOnRandomFiveElementTables) {
  std::mt19937 random(54);
  int failuresSeen = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<int> sigma{0, 1, 2, 3, 4};
    std::shuffle(sigma.begin(), sigma.end(), random);
    std::vector<std::uint16_t> pi(20);
    for (std::uint16_t b = 0; b < 20; ++b) pi[b] = b;
    std::shuffle(pi.begin(), pi.end(), random);
    const TCrossingTable t = CrossingTableOf(5, sigma, pi);
    const TCrossingTable inverse = t.Inverse();
    TCrossingTable sideways;
    int hint = 24;
    if (BuildSidewaysTable(t, sideways, hint) == 1 &&
        CheckTripleRelation(t, inverse, sideways, sideways.Inverse(), hint) == 1) {
      continue;
    }
    if (hint == 24) continue;
    ++failuresSeen;
    const int keep = ArrangementPositionOfHint(5, hint) + 1;
    for (int variant = 0; variant < 20; ++variant) {
      std::vector<std::uint16_t> other = pi;
      std::shuffle(other.begin() + keep, other.end(), random);
      const TCrossingTable u = CrossingTableOf(5, sigma, other);
      TCrossingTable s;
      int h = 24;
      const bool passes =
          BuildSidewaysTable(u, s, h) == 1 && CheckTripleRelation(u, u.Inverse(), s, s.Inverse(), h) == 1;
      EXPECT_FALSE(passes) << CrossingTableText(t) << " hint " << hint << " vs " << CrossingTableText(u);
    }
  }
  EXPECT_GT(failuresSeen, 300);
}

TEST(CrossingTables, AcceptedTablesAreKeptUpToRelabellingAcrossSearches) {
  TAcceptedCrossingTables accepted;
  TCrossingTableSearchOptions options;
  options.n = 3;
  TCrossingTableSearchCounts first;
  SearchCrossingTables(options, accepted, first);
  TCrossingTableSearchCounts second;
  SearchCrossingTables(options, accepted, second);
  EXPECT_EQ(second.solutions, 0u);
  EXPECT_EQ(second.variants, first.variants);
  // A table relabelled by tau is not new; the table itself is kept once.
  TAcceptedCrossingTables kept;
  const TCrossingTable t = TableOf(5, [](int x, int y) { return std::pair{(x + 2 * y) % 5, (3 * x + y) % 5}; });
  ASSERT_TRUE(kept.IsNewUpToRelabelling(t));
  const int tau[5] = {2, 0, 4, 1, 3};
  TCrossingTable relabelled;
  relabelled.n = 5;
  for (int j = 0; j < 5; ++j) {
    for (int k = 0; k < 5; ++k) {
      const int value = t.image[static_cast<std::size_t>(5 * j + k)];
      relabelled.image[static_cast<std::size_t>(5 * tau[j] + tau[k])] =
          static_cast<std::uint8_t>(5 * tau[value / 5] + tau[value % 5]);
    }
  }
  EXPECT_FALSE(kept.IsNewUpToRelabelling(relabelled));
  EXPECT_FALSE(kept.IsNewUpToRelabelling(t));
  EXPECT_TRUE(kept.IsNewUpToRelabelling(SwapTable(5)));
  EXPECT_EQ(kept.Tables().size(), 2u);
  TCrossingTableSearchOptions six;
  six.n = 6;
  EXPECT_THROW(SearchCrossingTables(six, kept, second), std::invalid_argument);
}

TColouringDiagram DiagramOf(const std::string& text) {
  TLink link;
  EXPECT_EQ(link.Parse(text.c_str(), kLinkParseOrdinary), 1) << text;
  return ColouringDiagramOf(link);
}

// Fox 5-colourings: 5 x 5^(nullity of the reduced colouring matrix mod 5),
// so 5 when 5 does not divide the determinant and 25 when it does once.
TEST(LinkColourings, FoxColouringsOfKnownDiagrams) {
  struct Case {
    const char* name;
    const char* text;
    std::uint64_t colourings;
  };
  const Case cases[] = {
      {"unknot with a kink", "link code 1 -1 end", 5},
      {"trefoil (det 3)", "link code 1 -2 3 -1 2 -3 end", 5},
      {"figure-eight (det 5)", "link code 1 -2 3 -1 4 -3 2 -4 end", 25},
      {"cinquefoil (det 5)", "link code 1 -2 3 -4 5 -1 2 -3 4 -5 end", 25},
      {"Hopf link (det 2)", "link code 1 -2 code -1 2 end", 5},
  };
  const TCrossingTable fox = FoxTable(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TColouringDiagram diagram = DiagramOf(c.text);
    EXPECT_EQ(CountLinkColourings(diagram, fox), c.colourings);
    EXPECT_EQ(CountLinkColouringsByEnumeration(diagram, fox), c.colourings);
  }
  // The (2, k) torus knot's colouring module is Z_k, so it has 5 gcd(k, 5)
  // Fox 5-colourings. Its 2k arcs are far beyond enumeration; colouring them
  // in the wrong order would branch 5^k times before any contradiction.
  for (int k : {25, 31}) {
    std::string text = "link code";
    for (int i = 0; i < 2 * k; ++i) text += (i % 2 == 0 ? " " : " -") + std::to_string(i % k + 1);
    EXPECT_EQ(CountLinkColourings(DiagramOf(text + " end"), fox), k % 5 == 0 ? 25u : 5u) << k;
  }
  // No crossings: one colouring of no arcs.
  EXPECT_EQ(CountLinkColourings(TColouringDiagram{}, fox), 1u);
  EXPECT_EQ(CountLinkColouringsByEnumeration(TColouringDiagram{}, fox), 1u);
}

TEST(LinkColourings, PropagationCountsWhatEnumerationCounts) {
  std::mt19937 random(5);
  const TColouringDiagram diagrams[] = {DiagramOf("link code 1 -2 3 -1 2 -3 end"),
                                        DiagramOf("link code 1 -2 3 -1 4 -3 2 -4 end"),
                                        DiagramOf("link code 1 -2 code -1 2 end")};
  for (int n : {2, 3, 5}) {
    for (int trial = 0; trial < 12; ++trial) {
      TCrossingTable t = TCrossingTable::Identity(n);
      std::shuffle(t.image.begin(), t.image.begin() + n * n, random);
      for (const TColouringDiagram& diagram : diagrams) {
        EXPECT_EQ(CountLinkColourings(diagram, t), CountLinkColouringsByEnumeration(diagram, t))
            << CrossingTableText(t);
      }
    }
  }
}

// Both counts poll the stop flag: the 5^62 colourings of the (2, 31) torus
// knot tried one by one, and the propagation over arcs no crossing ties.
TEST(LinkColourings, BothCountsStopWhenAsked) {
  std::string text = "link code";
  for (int i = 0; i < 62; ++i) text += (i % 2 == 0 ? " " : " -") + std::to_string(i % 31 + 1);
  const TColouringDiagram diagram = DiagramOf(text + " end");
  std::atomic<int> stop{0};
  TStopFlagScope scope(&stop);
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop = 1;
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(CountLinkColouringsByEnumeration(diagram, FoxTable(5)), TComputationStopped);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  stopper.join();
  // Forty arcs that no crossing ties: 5^40 colourings, each a leaf.
  EXPECT_THROW(CountLinkColourings(TColouringDiagram{40, {}}, FoxTable(5)), TComputationStopped);
}

std::filesystem::path MakeFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_crossing_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(CrossingTablesExperiment, WritesSolutionsAndStopsAtTheLimit) {
  const std::filesystem::path folder = MakeFolder("limit");
  const TExperimentDriver* driver = FindExperiment("crossing-tables");
  ASSERT_NE(driver, nullptr);
  {
    TExperimentRun run(folder, {"300000"}, "link code 1 -2 3 -1 2 -3 end\n");
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    const std::string& report = run.ReportText();
    EXPECT_EQ(report.rfind("Link: 3 crossings, 1 components\n", 0), 0u) << report;
    EXPECT_NE(report.find("Limit reached! Solutions "), std::string::npos) << report;
    EXPECT_NE(report.find(" Variants 300000\n"), std::string::npos) << report;
    const std::string file = ReadFile(folder / "Solution5.txt");
    EXPECT_NE(file.find("Variants 300000\r\n"), std::string::npos);
    // Every solution in the report also counts the link's colourings.
    std::size_t solutions = 0;
    for (std::size_t at = 0; (at = report.find("\nSolution ", at)) != std::string::npos; ++at) {
      ++solutions;
      EXPECT_NE(report.find(" colourings ", at), std::string::npos);
    }
    EXPECT_NE(file.find("Solutions " + std::to_string(solutions) + " "), std::string::npos) << file;
  }
  struct Bad {
    std::vector<std::string> arguments;
    const char* input;
    TExperimentStatus status;
    const char* says;
  };
  const Bad bad[] = {
      {{"0"}, "", TExperimentStatus::kUsage, "limit '0'"},
      {{"-5"}, "", TExperimentStatus::kUsage, "limit '-5'"},
      {{"12x"}, "", TExperimentStatus::kUsage, "limit '12x'"},
      {{"1", "2"}, "", TExperimentStatus::kUsage, "LIMIT"},
      {{"2", "pruned"}, "", TExperimentStatus::kUsage, "LIMIT"},
      {{"5"}, "link code 1 -2 3 -1 2 -3 zz end", TExperimentStatus::kRefused, "zz"},
      {{"5"}, "no link at all", TExperimentStatus::kRefused, "no link"},
      {{"5"}, "link t^2 signs 1 1 code -1 2 t1 1 -2 l1 end", TExperimentStatus::kRefused, "classical"},
  };
  for (const Bad& b : bad) {
    TExperimentRun run(folder, b.arguments, b.input);
    const TExperimentResult result = RunExperiment(*driver, run);
    EXPECT_EQ(result.status, b.status) << b.input;
    EXPECT_NE(result.message.find(b.says), std::string::npos) << result.message;
  }
  // Without a link the search runs alone.
  {
    TExperimentRun run(folder, {"1000"}, "\n");
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    EXPECT_EQ(run.ReportText().find("Link"), std::string::npos);
    EXPECT_EQ(run.ReportText().find("colourings"), std::string::npos);
  }
  std::filesystem::remove_all(folder);
}

TEST(CrossingTablesExperiment, AStoppedRunKeepsItsFile) {
  const std::filesystem::path folder = MakeFolder("stop");
  std::atomic<int> stop{0};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = 1;
  });
  TExperimentRun run(folder, {}, "link code 1 -2 3 -1 2 -3 end\n");
  const auto started = std::chrono::steady_clock::now();
  const TExperimentStatus status = RunExperiment(*FindExperiment("crossing-tables"), run, &stop).status;
  const auto took = std::chrono::steady_clock::now() - started;
  stopper.join();
  EXPECT_EQ(status, TExperimentStatus::kStopped);
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_NE(run.ReportText().find("Stopped! Solutions "), std::string::npos) << run.ReportText();
  EXPECT_NE(ReadFile(folder / "Solution5.txt").find("Stopped! Solutions "), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(TransformedCellList, GrowsWithTheSpineAndReadsBack) {
  // Three subdivisions of a one-vertex spine give 512 vertices, whose cell
  // list runs to tens of kilobytes: no fixed buffer holds it.
  std::string error;
  const std::string source =
      "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n";
  std::optional<std::string> once = TransformedCellListText(source, &error);
  ASSERT_TRUE(once) << error;
  // The cells numbered one a line, as the report printer numbers them.
  EXPECT_EQ(once->rfind("1: ", 0), 0u) << *once;
  EXPECT_NE(once->find("\n2: "), std::string::npos) << *once;
  EXPECT_EQ(once->find("Cell #"), std::string::npos) << *once;
  std::optional<std::string> twice = TransformedCellListText(*once, &error);
  ASSERT_TRUE(twice) << error;
  std::optional<std::string> thrice = TransformedCellListText(*twice, &error);
  ASSERT_TRUE(thrice) << error;
  EXPECT_GT(thrice->size(), 16000u);
  TParsed parsed(*thrice);
  TSpine& spine = parsed.Spine();
  EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), 512);
  ASSERT_EQ(spine.Thicken(1), 1);
  TSpineChecker checker(spine);
  EXPECT_TRUE(checker.Check(spine));
  EXPECT_FALSE(TransformedCellListText("1 2 -1 -2\n", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(TransformedCellListText("{ 1 2", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
