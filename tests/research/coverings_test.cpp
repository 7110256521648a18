// Cyclic coverings of spines from admissible edge colourings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "model/exact_homology.h"
#include "model/homology.h"
#include "model/spine_consistency.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/covering_builder.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/small_spine_support.h"
#include "shell/document_spine.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_table_support.h"
#include "support/recognize_report.h"
#include "support/shared_test_constants.h"

namespace {


struct Ran {
  TExperimentStatus status;
  std::string report;
  std::string message;
};

Ran RunCoverings(const std::string& input, std::vector<std::string> arguments,
                 const std::atomic<int>* stop = nullptr) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_coverings_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, std::move(arguments), input);
  const TExperimentResult result = RunExperiment(*FindExperiment("coverings"), run, stop);
  std::filesystem::remove_all(folder);
  return {result.status, run.ReportText(), result.message};
}

// The covering polyhedron of the cell text: one special spine that passes
// the checker.
void ExpectSoundCoveringSpine(const std::string& cells) {
  TSpine cover;
  TBoundaryCurvesPresentation presentation;
  ASSERT_GT(presentation.Parse(cells.c_str()), 0);
  ASSERT_GT(presentation.BuildSpine(cover), 0);
  EXPECT_EQ(cover.Next(), nullptr);
  EXPECT_EQ(cover.IsSpecial(1), 1);
  EXPECT_EQ(ValidateSpine(cover), 1);
}

// H_1 of the spine of a cell text, as "H_1=...".
std::string HomologyOfCells(const std::string& cells) {
  TSpine spine;
  TBoundaryCurvesPresentation presentation;
  EXPECT_GT(presentation.Parse(cells.c_str()), 0) << cells;
  EXPECT_GT(presentation.BuildSpine(spine), 0) << cells;
  return ComputeHomologyIfInRange(spine) != 0 ? HomologyText(*spine.HomologyList()) : "H_1=?";
}

// The d-sheeted covers of a spine with no branching cell, d prime, from the
// colourings of the edges outside its first maximal tree: the admissible
// colourings are Hom(H_1, Z_d), those that are not all 0 give connected
// covers, and one per class under the units of Z_d (the first colour that
// is not 0 made 1) is kept with its cells.
struct TUnbranchedCovers {
  unsigned admissible = 0;
  unsigned classes = 0;
  std::vector<std::string> cells;  // one cover per class
  int baseEuler = 0;
};
TUnbranchedCovers UnbranchedCovers(TSpine& base, int d) {
  TUnbranchedCovers found;
  TSpineCombinatorics spine;
  EXPECT_TRUE(ReadSpineCombinatorics(base, spine));
  found.baseEuler = spine.vertices - static_cast<int>(spine.edgeEnds.size()) + static_cast<int>(spine.cells.size());
  const std::vector<int> tree = FindCoveringTree(spine);
  std::vector<int> free;
  for (int e = 0; e < static_cast<int>(spine.edgeEnds.size()); ++e)
    if (std::find(tree.begin(), tree.end(), e) == tree.end()) free.push_back(e);
  std::vector<int> digits(free.size(), 0);
  for (;;) {
    std::vector<int> colours(spine.edgeEnds.size(), 0);
    for (std::size_t i = 0; i < free.size(); ++i) colours[static_cast<std::size_t>(free[i])] = digits[i];
    if (IsValidColoring(spine, colours, d)) {
      ++found.admissible;
      const auto first = std::find_if(digits.begin(), digits.end(), [](int c) { return c != 0; });
      if (first != digits.end() && *first == 1) {
        ++found.classes;
        found.cells.push_back(BuildCovering(spine, colours, d));
      }
    }
    std::size_t i = digits.size();
    while (i > 0 && ++digits[i - 1] == d) digits[--i] = 0;
    if (i == 0) break;
  }
  return found;
}

// The Euler characteristic of the spine of a cell text.
int EulerOfCells(const std::string& cells) {
  TSpine spine;
  TBoundaryCurvesPresentation presentation;
  EXPECT_GT(presentation.Parse(cells.c_str()), 0);
  EXPECT_GT(presentation.BuildSpine(spine), 0);
  TSpineCombinatorics combinatorics;
  EXPECT_TRUE(ReadSpineCombinatorics(spine, combinatorics));
  return combinatorics.vertices - static_cast<int>(combinatorics.edgeEnds.size()) +
         static_cast<int>(combinatorics.cells.size());
}

// The double covers of the spine of the cell text, branched over its first
// cell (the builder's choice for a spine that thickens).
std::vector<TCovering> DoubleCoversBranchedOverTheFirstCell(const std::string& text) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  EXPECT_EQ(ReadConnectedSpine(text, document), "");
  TCoveringBuilder builder;
  std::string error;
  EXPECT_EQ(builder.SetSource(document.Spine(), &error), 1) << error;
  EXPECT_EQ(builder.Build(2, &error), 1) << error;
  return builder.Coverings();
}

// With no branching cell, connected cyclic covers are the surjections of
// H_1 onto Z_d up to the units of Z_d, and the admissible colourings all of
// Hom(H_1, Z_d); each cover is again special, has d times the Euler
// characteristic of the base, and is the manifold known to cover the base.
TEST(Coverings, KnownCyclicCoversOfSmallManifolds) {
  struct Case {
    const char* signature;
    const char* manifold;
    int d;
    unsigned admissible;
    unsigned connected;
    const char* coverHomology;
    const char* coverName;  // as recognition names it
  } cases[] = {
      {"bkaajj", "L(4,1)", 2, 2, 1, "H_1=Z_2", "RP^3"},
      {"cPcbbbahh", "RP3", 2, 2, 1, "H_1=0", "S^3"},
      {"cPcbbbqxh", "S3/Q8", 2, 4, 3, "H_1=Z_4", "L(4,1)"},
      {"dLQbcbchhjs", "L(6,1)", 2, 2, 1, "H_1=Z_3", "L(3,1)"},
      {"dLQbcbchhjs", "L(6,1)", 3, 3, 1, "H_1=Z_2", "RP^3"},
      {"cMcabbjaj", "S2 x S1", 3, 3, 1, "H_1=Z", "S^2xS^1"},
      {"cPcbbbaai", "L(3,1)", 2, 1, 0, "", ""},
      {"dLQbcbchxjj", "L(10,3)", 2, 2, 1, "H_1=Z_5", "L(5,2)"},  // L(5,3) = L(5,2)
      // The cube cut into six tetrahedra, opposite faces glued (H_1 = Z^3):
      // 7 surjections onto Z_2, 13 onto Z_3 up to sign.
      {"gvLQQedfedffrwawrhh", "T^3", 2, 8, 7, "H_1=Z+Z+Z", "Seifert manifold (T^2 )"},
      {"gvLQQedfedffrwawrhh", "T^3", 3, 27, 13, "H_1=Z+Z+Z", "Seifert manifold (T^2 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.manifold) + " d=" + std::to_string(c.d));
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, c.signature), 1);
    const TUnbranchedCovers covers = UnbranchedCovers(base, c.d);
    EXPECT_EQ(covers.admissible, c.admissible);
    EXPECT_EQ(covers.classes, c.connected);
    for (const std::string& cells : covers.cells) {
      EXPECT_EQ(EulerOfCells(cells), c.d * covers.baseEuler);
      EXPECT_EQ(HomologyOfCells(cells), c.coverHomology);
      ExpectSoundCoveringSpine(cells);
      const TCommandResult recognised = RunCommandOnText(kTillMain, cells, TOptionValues{});
      EXPECT_EQ(RecognizedLine(recognised.shown).rfind(c.coverName, 0), 0u) << recognised.shown;
    }
  }
}

// The signed holonomy matters beyond two sheets: an edge passed backwards
// subtracts its colour. A cell "a a -a" (holonomy a) differs from "a a a".
TEST(Coverings, BackwardPassagesSubtractTheirColour) {
  TSpineCombinatorics spine;
  spine.vertices = 1;
  spine.edgeEnds = {{0, 0}};
  spine.cells = {{{0, 1}, {0, 1}, {0, 2}}};
  for (int d : {2, 3, 5}) {
    EXPECT_TRUE(IsValidColoring(spine, {0}, d));
    EXPECT_FALSE(IsValidColoring(spine, {1}, d)) << d;
  }
  spine.cells = {{{0, 1}, {0, 1}, {0, 1}}};
  EXPECT_TRUE(IsValidColoring(spine, {1}, 3));
  EXPECT_FALSE(IsValidColoring(spine, {1}, 2));
}

// |Hom(H_1, Z_p)| for a prime p, from "H_1=Z+Z_4" (free summands and invariant factors).
unsigned HomCount(const std::string& homology, int p) {
  unsigned count = 1;
  std::size_t at = homology.find('=') + 1;
  while (at < homology.size()) {
    std::size_t end = homology.find('+', at);
    if (end == std::string::npos) end = homology.size();
    const std::string term = homology.substr(at, end - at);
    if (term == "Z") count *= static_cast<unsigned>(p);
    else if (term != "0" && std::stoi(term.substr(2)) % p == 0) count *= static_cast<unsigned>(p);
    at = end + 1;
  }
  return count;
}

// Over the closed census sample to 6 tetrahedra, with no branching cell:
// the admissible colourings are Hom(H_1, Z_p), the connected covers the
// surjections up to units, and every cover has p times the Euler
// characteristic of the base.
TEST(Coverings, CensusCountsMatchTheHomology) {
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  ASSERT_FALSE(census.empty());
  int checked = 0;
  for (const TClosedCensusEntry& entry : census) {
    if (entry.tetrahedra > 6) continue;
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, entry.signature), 1) << entry.signature;
    for (int p : {2, 3}) {
      SCOPED_TRACE(entry.name + " " + entry.signature + " p=" + std::to_string(p));
      const TUnbranchedCovers covers = UnbranchedCovers(base, p);
      const unsigned hom = HomCount("H_1=" + entry.homology, p);
      EXPECT_EQ(covers.admissible, hom);
      EXPECT_EQ(covers.classes, (hom - 1) / static_cast<unsigned>(p - 1));
      for (const std::string& cells : covers.cells) EXPECT_EQ(EulerOfCells(cells), p * covers.baseEuler);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

// The mod-2 cell system of a 2-vertex spine, solved on its own: one unknown
// per edge outside the tree, one equation per cell (the number of its
// passages through each edge, mod 2; the direction does not matter mod 2).
// Its 2^(unknowns - rank) solutions are the admissible d = 2 colourings.
TEST(Coverings, TwoVertexSpinesHaveAsManyDoubleColouringsAsTheirCellSystemHasSolutions) {
  int checked = 0;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) {
    if (entry.tetrahedra != 2) continue;
    SCOPED_TRACE(entry.name + " " + entry.signature);
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, entry.signature), 1);
    TSpineCombinatorics spine;
    ASSERT_TRUE(ReadSpineCombinatorics(base, spine));
    ASSERT_EQ(spine.vertices, 2);
    const std::vector<int> tree = FindCoveringTree(spine);
    std::vector<int> unknown(spine.edgeEnds.size(), -1);
    int unknowns = 0;
    for (std::size_t e = 0; e < spine.edgeEnds.size(); ++e) {
      if (std::find(tree.begin(), tree.end(), static_cast<int>(e)) == tree.end()) unknown[e] = unknowns++;
    }
    ASSERT_EQ(unknowns, 3);
    std::vector<unsigned> rows;
    for (const auto& cell : spine.cells) {
      unsigned row = 0;
      for (const auto& passage : cell) {
        const int u = unknown[static_cast<std::size_t>(passage.first)];
        if (u >= 0) row ^= 1U << u;
      }
      rows.push_back(row);
    }
    // Elimination over Z_2.
    int rank = 0;
    for (int bit = 0; bit < unknowns; ++bit) {
      auto pivot = std::find_if(rows.begin() + rank, rows.end(), [bit](unsigned r) { return (r >> bit & 1U) != 0; });
      if (pivot == rows.end()) continue;
      std::iter_swap(rows.begin() + rank, pivot);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r != static_cast<std::size_t>(rank) && (rows[r] >> bit & 1U) != 0) rows[r] ^= rows[static_cast<std::size_t>(rank)];
      }
      ++rank;
    }
    EXPECT_EQ(UnbranchedCovers(base, 2).admissible, 1U << (unknowns - rank));
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

// The spine of S^3 after one T-move, its new triangle first: one double
// cover, branched over that cell; each cover is its colouring, its
// orientability and its cells, nothing more.
constexpr const char* kSphereAfterTMove = "{ 3, 6, -4 }\n{ 1, -5, -3, 1, -4 }\n{ 1, -6, 5, -6, -2, 4, -5, -2 }\n{ 2, -3 }\n";

TEST(Coverings, ExperimentReportsEachCoverAndRefusesBadInput) {
  const Ran sphere = RunCoverings(kSphereAfterTMove, {"2"});
  ASSERT_EQ(sphere.status, TExperimentStatus::kDone) << sphere.message;
  EXPECT_EQ(sphere.report,
            "Degree=2\n\nSource polyhedron:\n1: 1 2 -3\n2: 4 -5 -1 4 -3\n3: 4 -2 5 -2 -6 3 -5 -6\n4: 6 -1\n\n"
            "Numbers of cells with branching: 1\n\nNumbers of edges in used maximal tree: 1 2\n\n"
            "Builded 1 coverings\n\n1: Coloring { -1 -1 1 1 1 0 }\nOrientable\n1: 1 2 -3 4 5 -6\n2: 7 -8 -1 7 -6\n"
            "3: 9 -10 -4 9 -3\n4: 7 -5 10 -2 -11 6 -8 -11\n5: 9 -2 8 -5 -12 3 -10 -12\n6: 11 -1\n7: 12 -4\n\n\n");
  // Branched over its first cell, whose boundary passes two edges twice
  // each way: no colouring has the sum 1 there.
  const Ran branched = RunCoverings("cPcbbbqxh", {"2"});
  ASSERT_EQ(branched.status, TExperimentStatus::kDone);
  EXPECT_NE(branched.report.find("Numbers of cells with branching: 1\n"), std::string::npos) << branched.report;
  EXPECT_NE(branched.report.find("\nNo coverings!\n"), std::string::npos) << branched.report;

  EXPECT_EQ(RunCoverings("bkaajj", {}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("bkaajj", {"1"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("bkaajj", {"two"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("bkaajj", {"2", "branched"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("bkaajj", {"2", "unbranched"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("", {"2"}).status, TExperimentStatus::kRefused);
  EXPECT_EQ(RunCoverings("hello world", {"2"}).status, TExperimentStatus::kRefused);
  const std::atomic<int> stop{1};
  EXPECT_EQ(RunCoverings("gvLQQedfedffrwawrhh", {"3"}, &stop).status, TExperimentStatus::kStopped);
  // However many the colourings (64^11 here), the run starts, and the stop
  // ends it.
  TSpine big;
  ASSERT_EQ(LoadIsoSignature(big, "kLALAMzkbcceffghijjemkbemsqhhw"), 1);
  TCoveringBuilder builder;
  std::string error;
  ASSERT_EQ(builder.SetSource(big, &error), 1) << error;
  TStopFlagScope scope(&stop);
  EXPECT_THROW(builder.Build(64, &error), TComputationStopped);
  EXPECT_GT(builder.Counts().colourings, 0u);
}

constexpr const char* kUnthickenable = kUnthickenableTwoVertexSpine;

// Branched covers: a branching cell has the colour sum 1 and lifts to one
// cell of d times its length, so the cover has d - 1 cells fewer per
// branching cell than d copies; it is again special and passes the checker.
// A spine that does not thicken branches over the cells that fail.
TEST(Coverings, BranchedCoversLiftEachBranchingCellToOneCell) {
  struct Case {
    const char* text;
    int d;
  } cases[] = {{"bkaajn", 2}, {"bkaajn", 5}, {"cMcabbjxr", 5}, {"dLQbcbchxjj", 2}, {kUnthickenable, 2}, {kUnthickenable, 3}};
  int built = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " d=" + std::to_string(c.d));
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_EQ(ReadConnectedSpine(c.text, document), "");
    TCoveringBuilder builder;
    std::string error;
    ASSERT_EQ(builder.SetSource(document.Spine(), &error), 1) << error;
    int branching = 0;
    for (int flag : builder.Branching()) branching += flag;
    if (builder.SourceThickens()) {
      ASSERT_EQ(builder.Branching().front(), 1);
      EXPECT_EQ(branching, 1);
    } else {
      EXPECT_GE(branching, 1);
    }
    ASSERT_EQ(builder.Build(c.d, &error), 1) << error;
    for (const TCovering& covering : builder.Coverings()) {
      EXPECT_TRUE(covering.connected);
      EXPECT_TRUE(IsValidColoring(builder.Source(), [&] {
        std::vector<int> colours = covering.colours;
        for (int& colour : colours) colour = std::max(colour, 0);
        return colours;
      }(), c.d, &builder.Branching()));
      EXPECT_EQ(covering.eulerCharacteristic, c.d * builder.SourceEulerCharacteristic() - (c.d - 1) * branching);
      ExpectSoundCoveringSpine(covering.cells);
      ++built;
    }
    // The colourings are used up: a second run of the same degree adds
    // nothing and keeps what the first built.
    const std::size_t before = builder.Coverings().size();
    ASSERT_EQ(builder.Build(c.d, &error), 1);
    EXPECT_EQ(builder.Coverings().size(), before);
    const std::string report = builder.ReportText();
    EXPECT_NE(report.find("Numbers of cells with branching:"), std::string::npos);
    EXPECT_NE(report.find(before == 0 ? "No coverings!\r\n" : "Builded " + std::to_string(before) + " coverings\r\n"),
              std::string::npos)
        << report;
  }
  EXPECT_GT(built, 3);
}

// The cells of a two-tetrahedron spine of S^3, each in turn made the
// first, so that the covers branch over it. A double cover of S^3 branched
// over a knot has H_1 of odd order, the knot's determinant |Delta(-1)| (the
// cover of the complement takes H_1 = Z to 2Z; the Alexander module gives
// the rest); over the unknot it is S^3 again. The cell {1} of length one
// gives determinant 5.
TEST(Coverings, DoubleCoversOfTheSphereBranchedOverACellHaveOddHomology) {
  const std::vector<std::string> cells = {"{ 1, 3, -4, -2, 1, 2, -3 }", "{ 1 }", "{ 2, -4, -4, -3 }"};
  std::vector<std::string> homologies;
  for (std::size_t first = 0; first < cells.size(); ++first) {
    SCOPED_TRACE(cells[first]);
    std::string text = cells[first] + "\n";
    for (std::size_t k = 0; k < cells.size(); ++k)
      if (k != first) text += cells[k] + "\n";
    const std::vector<TCovering> covers = DoubleCoversBranchedOverTheFirstCell(text);
    // H_1(S^3 - K) = Z has one map onto Z_2: one cover.
    ASSERT_EQ(covers.size(), 1u);
    const TCovering& cover = covers.front();
    EXPECT_TRUE(cover.orientable);
    homologies.push_back(HomologyOfCells(cover.cells));
    ExpectSoundCoveringSpine(cover.cells);
  }
  EXPECT_EQ(homologies, (std::vector<std::string>{"H_1=0", "H_1=Z_5", "H_1=0"}));
}

// The spine above after one T-move (S^3 with three vertices); its new
// triangle, first, crosses an edge whose double branched cover is L(3,1).
// A knot whose double branched cover is a lens space is the two-bridge knot
// of that lens space, so the edge is the trefoil, and its double branched
// cover is L(3,1), as known.
TEST(Coverings, TheDoubleCoverOfTheSphereBranchedOverTheTrefoilIsL31) {
  const std::string text = kSphereAfterTMove;
  auto named = [](const std::string& cells) {
    return RecognizedName(RunCommandOnText(kTillMain, cells, TOptionValues{}).shown);
  };
  EXPECT_EQ(named(text), "S^3");
  const std::vector<TCovering> covers = DoubleCoversBranchedOverTheFirstCell(text);
  ASSERT_EQ(covers.size(), 1u);
  const TCovering& cover = covers.front();
  EXPECT_EQ(HomologyOfCells(cover.cells), "H_1=Z_3");
  ExpectSoundCoveringSpine(cover.cells);
  EXPECT_EQ(named(cover.cells), "L(3,1)");
}

// The maximal tree of the report: the first edge that is no loop, then each
// time the first edge from the vertices reached to a new one, in that order.
TEST(Coverings, TheTreeIsTheFirstSelectionOfItsEdges) {
  TSpineCombinatorics spine;
  spine.vertices = 4;
  spine.edgeEnds = {{0, 0}, {2, 3}, {0, 1}, {1, 2}, {0, 3}};
  EXPECT_EQ(FindCoveringTree(spine), (std::vector<int>{1, 3, 2}));
  spine.vertices = 1;
  spine.edgeEnds = {{0, 0}, {0, 0}};
  EXPECT_TRUE(FindCoveringTree(spine).empty());
}

// The report goes to standard output and is kept as coverings.txt.
TEST(Coverings, TheReportIsKeptUnderTheDriversName) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_coverings_kept_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {"2"}, kSphereAfterTMove);
  ASSERT_EQ(RunExperiment(*FindExperiment("coverings"), run).status, TExperimentStatus::kDone);
  std::ifstream kept(folder / "coverings.txt");
  const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Degree=2"), std::string::npos) << text;
  EXPECT_NE(text.find("1: Coloring { -1 -1 1 1 1 0 }"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(folder / "coverings.2.txt"));
  std::filesystem::remove_all(folder);
}

// A stopped run reports the covers it has built so far. The driver runs
// under a stop flag already set, so it stops at its first poll (some
// hundred colourings of the 3^9 of a nine-vertex spine, whose branched
// triple covers number 6, two of them among the first hundred colourings).
TEST(Coverings, AStoppedRunKeepsTheCoversFoundSoFar) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_coverings_stop_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {"3"}, "iLAvMQcbccegfghhlpksmjrfr");
  const std::atomic<int> stop{1};
  {
    TStopFlagScope scope(&stop);
    EXPECT_THROW(FindExperiment("coverings")->run(run), TComputationStopped);
  }
  const std::string& report = run.ReportText();
  const std::size_t stopped = report.find("Stopped after ");
  ASSERT_NE(stopped, std::string::npos) << report;
  EXPECT_LT(std::stoi(report.substr(stopped + 14)), 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3) << report;
  const std::size_t builded = report.find("Builded ");
  ASSERT_NE(builded, std::string::npos) << report;
  const int listed = std::stoi(report.substr(builded + 8));
  EXPECT_GT(listed, 0) << report;
  EXPECT_LT(listed, 6) << report;  // fewer than a whole run lists
  std::filesystem::remove_all(folder);
}

}  // namespace
