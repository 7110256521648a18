// Cyclic coverings of spines from admissible edge colourings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/covering_builder.h"
#include "research/experiment.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_table_support.h"

namespace {

constexpr int kTillMain = 49;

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

// With no branching, connected cyclic covers are the surjections of H_1 onto
// Z_d up to the units of Z_d, and the admissible colourings all of Hom(H_1, Z_d).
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
      // The cube cut into six tetrahedra, opposite faces glued (H_1 = Z^3):
      // 7 surjections onto Z_2, 13 onto Z_3 up to sign.
      {"gvLQQedfedffrwawrhh", "T^3", 2, 8, 7, "H_1=Z+Z+Z", "Seifert manifold (T^2 )"},
      {"gvLQQedfedffrwawrhh", "T^3", 3, 27, 13, "H_1=Z+Z+Z", "Seifert manifold (T^2 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.manifold) + " d=" + std::to_string(c.d));
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, c.signature), 1);
    TCoveringBuilder builder;
    std::string error;
    ASSERT_EQ(builder.SetSource(base, &error), 1) << error;
    ASSERT_EQ(builder.Build(c.d, &error), 1) << error;
    EXPECT_EQ(builder.Counts().admissible, c.admissible);
    EXPECT_EQ(builder.Counts().connected, c.connected);
    EXPECT_LE(builder.Coverings().size(), c.connected);
    EXPECT_EQ(builder.Coverings().empty(), c.connected == 0);
    for (const TCovering& covering : builder.Coverings()) {
      EXPECT_EQ(covering.homology, c.coverHomology);
      EXPECT_TRUE(covering.orientable);
      EXPECT_EQ(covering.eulerCharacteristic, c.d * builder.SourceEulerCharacteristic());
      EXPECT_FALSE(covering.signature.empty());
      // The covering polyhedron is a special spine that passes the checker.
      TSpine cover;
      TBoundaryCurvesPresentation presentation;
      ASSERT_GT(presentation.Parse(covering.cells.c_str()), 0);
      ASSERT_GT(presentation.BuildSpine(cover), 0);
      EXPECT_EQ(cover.Next(), nullptr);
      EXPECT_EQ(cover.IsSpecial(1), 1);
      EXPECT_EQ(ValidateSpine(cover), 1);
      const TCommandResult recognised = RunCommandOnText(kTillMain, covering.cells, TOptionValues{});
      const std::string& shown = recognised.shown;
      const std::size_t named = shown.find_first_not_of(" \t\r\n", shown.find("Manifold is") + 11);
      EXPECT_EQ(shown.compare(named, std::strlen(c.coverName), c.coverName), 0) << shown;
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
    EXPECT_TRUE(IsAdmissibleColouring(spine, {0}, d));
    EXPECT_FALSE(IsAdmissibleColouring(spine, {1}, d)) << d;
  }
  spine.cells = {{{0, 1}, {0, 1}, {0, 1}}};
  EXPECT_TRUE(IsAdmissibleColouring(spine, {1}, 3));
  EXPECT_FALSE(IsAdmissibleColouring(spine, {1}, 2));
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

// Over the closed census sample to 6 tetrahedra: the admissible colourings
// are Hom(H_1, Z_p), the connected covers the surjections up to units, and
// every cover has p times the Euler characteristic of the base.
TEST(Coverings, CensusCountsMatchTheHomology) {
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  ASSERT_FALSE(census.empty());
  int checked = 0;
  for (const TClosedCensusEntry& entry : census) {
    if (entry.tetrahedra > 6) continue;
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, entry.signature), 1) << entry.signature;
    TCoveringBuilder builder;
    std::string error;
    ASSERT_EQ(builder.SetSource(base, &error), 1) << entry.name << error;
    for (int p : {2, 3}) {
      SCOPED_TRACE(entry.name + " " + entry.signature + " p=" + std::to_string(p));
      ASSERT_EQ(builder.Build(p, &error), 1) << error;
      const unsigned hom = HomCount("H_1=" + entry.homology, p);
      EXPECT_EQ(builder.Counts().admissible, hom);
      EXPECT_EQ(builder.Counts().connected, (hom - 1) / static_cast<unsigned>(p - 1));
      for (const TCovering& covering : builder.Coverings()) {
        EXPECT_EQ(covering.eulerCharacteristic, p * builder.SourceEulerCharacteristic());
        EXPECT_TRUE(covering.orientable);
      }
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
    TCoveringBuilder builder;
    std::string error;
    ASSERT_EQ(builder.SetSource(base, &error), 1) << error;
    ASSERT_EQ(builder.Build(2, &error), 1) << error;
    const TSpineCombinatorics& spine = builder.Source();
    ASSERT_EQ(spine.vertices, 2);
    std::vector<int> unknown(spine.edgeEnds.size(), -1);
    int unknowns = 0;
    for (std::size_t e = 0; e < spine.edgeEnds.size(); ++e) {
      if (std::find(builder.Tree().begin(), builder.Tree().end(), static_cast<int>(e)) == builder.Tree().end()) {
        unknown[e] = unknowns++;
      }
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
    EXPECT_EQ(builder.Counts().admissible, 1U << (unknowns - rank));
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

TEST(Coverings, ExperimentReportsEachCoverAndRefusesBadInput) {
  const Ran q8 = RunCoverings("cPcbbbqxh", {"2"});
  ASSERT_EQ(q8.status, TExperimentStatus::kDone) << q8.message;
  EXPECT_NE(q8.report.find("1: Colouring {"), std::string::npos) << q8.report;
  EXPECT_NE(q8.report.find("Orientable H_1=Z_4"), std::string::npos) << q8.report;
  EXPECT_NE(q8.report.find(" coverings\n"), std::string::npos) << q8.report;
  const Ran none = RunCoverings("cPcbbbaai", {"2"});
  ASSERT_EQ(none.status, TExperimentStatus::kDone);
  EXPECT_NE(none.report.find("\n0 coverings\n"), std::string::npos) << none.report;

  EXPECT_EQ(RunCoverings("bkaajj", {}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("bkaajj", {"1"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("bkaajj", {"two"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCoverings("", {"2"}).status, TExperimentStatus::kRefused);
  EXPECT_EQ(RunCoverings("hello world", {"2"}).status, TExperimentStatus::kRefused);
  const std::atomic<int> stop{1};
  EXPECT_EQ(RunCoverings("gvLQQedfedffrwawrhh", {"3"}, &stop).status, TExperimentStatus::kStopped);
  // A spine too large for d^(V+1) colourings is refused with the count.
  const Ran big = RunCoverings("kLALAMzkbcceffghijjemkbemsqhhw", {"64"});
  EXPECT_EQ(big.status, TExperimentStatus::kRefused);
  EXPECT_NE(big.message.find("too many colourings"), std::string::npos) << big.message;
}

// A stopped run reports and writes the covers it has built so far. The
// driver runs under a stop flag already set, so it stops at its first poll
// (some hundred colourings of the 3^7 of the 3-torus).
TEST(Coverings, AStoppedRunKeepsTheCoversFoundSoFar) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_coverings_stop_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {"3"}, "gvLQQedfedffrwawrhh");
  const std::atomic<int> stop{1};
  {
    TStopFlagScope scope(&stop);
    EXPECT_THROW(FindExperiment("coverings")->run(run), TComputationStopped);
  }
  const std::string& report = run.ReportText();
  const std::size_t stopped = report.find("Stopped after ");
  ASSERT_NE(stopped, std::string::npos) << report;
  EXPECT_LT(std::stoi(report.substr(stopped + 14)), 3 * 3 * 3 * 3 * 3 * 3 * 3) << report;
  const std::size_t last = report.rfind(" coverings\n");
  ASSERT_NE(last, std::string::npos) << report;
  const std::size_t start = report.rfind('\n', last) + 1;
  const int listed = std::stoi(report.substr(start, last - start));
  EXPECT_GT(listed, 0) << report;
  EXPECT_LT(listed, 3) << report;  // fewer than a whole run lists
  EXPECT_EQ(std::filesystem::exists(folder / "coverings.txt"), listed > 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
