// The two-piece complexity formula against the complexities a genus-2
// Heegaard series stores: the arc sums of the simplest diagrams met.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "research/experiment.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/options.h"

namespace {

TEST(MoleculeFormulaSlow, AgreesWithTheDiagramComplexityOfAHeegaardSeries) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_formula_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string table = (folder / "heegaard.bin").string();
  // Every new manifold among the diagrams of arc sum 18 of this family. Among
  // them two copies of (D, (2,1), (3,1), (1,-1)) glued by the exchange
  // (H_1 = Z_35, of complexity 8 in the closed census), whose formula is 18,
  // and (D, (2,1), (3,1), (1,-1)) with (D, (2,1), (3,2), (1,-1)), also 18;
  // the two with a piece (D, (2,1), (2,1)) give more than 18.
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  RunCommandOnText(kSeriesRunCommand,
                   "BinaryTableSave=" + table + "\nheegaard 2 5 5 2 3 3\nheegaard 2 5 5 2 3 3\n", options);
  ASSERT_TRUE(std::filesystem::exists(table));

  TExperimentRun run(folder, {table}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("molecule-complexity"), run).status, TExperimentStatus::kDone);
  const std::string& report = run.ReportText();
  std::size_t agreeing = 0;
  for (std::size_t at = report.find("\tcomplexity 18\tformula 18\n"); at != std::string::npos;
       at = report.find("\tcomplexity 18\tformula 18\n", at + 1)) {
    ++agreeing;
  }
  EXPECT_EQ(agreeing, 2u) << report;
  EXPECT_NE(report.find("Two pieces: 2 agree, 2 disagree\n"), std::string::npos) << report;
  std::filesystem::remove_all(folder);
}

}  // namespace
