// Complexity estimates of graph-manifold pieces: the rules on pieces made by
// hand, and the estimates of graph manifolds recognised by a series.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "research/experiment.h"
#include "research/piece_estimates.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/model_heap.h"

namespace {

// A Seifert piece over the given base with the given fibres.
TObjectHeader* Piece(TObjectTable& molecule, int base, std::initializer_list<std::pair<int, int>> pairs) {
  TObjectHeader* vertex = molecule.NewAtom(kSeifertAtom);
  TMoleculeVertex::ResetByType(vertex, base);
  for (const auto& [a, b] : pairs) TMoleculeVertex::AddPair(vertex, a, b);
  return vertex;
}

TEST(PieceEstimates, PieceRulesByTable) {
  TScopedModelHeap heap;
  TObjectTable molecule;
  // Over the disc (A = 1, C = 1): n - 6 - 3 + 5, plus the costs of all pairs
  // but the last: (2,1) costs 2 steps, (3,1) three.
  EXPECT_EQ(PieceEstimate(Piece(molecule, kBaseDisk, {{2, 1}})), 1 - 6 - 3 + 5);
  EXPECT_EQ(PieceEstimate(Piece(molecule, kBaseDisk, {{2, 1}, {3, 1}, {5, 2}})), 3 - 6 - 3 + 5 + 2 + 3);

  struct Case {
    int base;
    std::initializer_list<std::pair<int, int>> pairs;
    std::int64_t special;
  } cases[] = {
      {kBaseSphere, {{2, 1}, {3, 1}, {5, 1}, {1, -1}}, 5},      // a = 3, b = 5 > 4: b
      {kBaseSphere, {{2, 1}, {4, 1}, {5, 1}, {1, -1}}, 7},      // b + a - 2
      {kBaseSphere, {{2, 1}, {3, 1}, {11, 2}, {1, -1}}, 8},     // 11/2 > 4: cost (5 + 2) + 1
      {kBaseDisk, {{2, 1}, {3, 1}, {5, 2}}, (2 + 1) + (3 + 1) + 0 + 2},  // the general sum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpecialPieceEstimate(Piece(molecule, c.base, c.pairs)), c.special) << c.special;
  }
}

TEST(PieceEstimates, BestGluingMatrixKeepsTheCheapestTwist) {
  // A single twist: the cost of the matrix itself, less 2, at least 0.
  TIntQuad exchange{0, 1, 1, 0};
  EXPECT_EQ(BestGluingMatrix(exchange, 0, 0, 0, 0, 0, 0), 0);
  TIntQuad matrix{3, 2, 1, 1};  // columns 5 and 2: 2 + 2 steps
  EXPECT_EQ(BestGluingMatrix(matrix, 0, 0, 0, 0, 0, 0), 2);
  // Row twists j = 0..5 of (1 0 ; 5 1): j = 4 first reaches the least cost
  // (columns 1 and 2, so 2 steps, less 2).
  TIntQuad twisted{1, 0, 5, 1};
  EXPECT_EQ(BestGluingMatrix(twisted, 0, 0, 0, 0, 0, 5), 0);
  EXPECT_EQ(twisted, (TIntQuad{1, 0, 1, 1}));
}

TEST(PieceEstimates, GraphManifoldsOfASeriesAreEstimatedAtTheirComplexity) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_pieces_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string table = (folder / "graph.bin").string();
  // Two graph manifolds of complexity 8 (two Seifert pieces over the disc,
  // glued along a torus) and a lens space, which has no molecule to estimate.
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  RunCommandOnText(kSeriesRunCommand,
                   "BinaryTableSave=" + table +
                       "\niLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\nbkaajn\n",
                   options);
  ASSERT_TRUE(std::filesystem::exists(table));

  TExperimentRun run(folder, {table}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("piece-estimates"), run).status, TExperimentStatus::kDone);
  EXPECT_NE(run.ReportText().find("estimate 8\n"), std::string::npos) << run.ReportText();
  EXPECT_NE(run.ReportText().find("2 of 3 entries estimated\n"), std::string::npos) << run.ReportText();

  TExperimentRun formula(folder, {table}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("molecule-complexity"), formula).status, TExperimentStatus::kDone);
  EXPECT_NE(formula.ReportText().find("Two pieces: "), std::string::npos);

  TExperimentRun missing(folder, {(folder / "none.bin").string()}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("piece-estimates"), missing).status, TExperimentStatus::kRefused);
  TExperimentRun bare(folder, {}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("molecule-complexity"), bare).status, TExperimentStatus::kUsage);
  std::filesystem::remove_all(folder);
}

}  // namespace
