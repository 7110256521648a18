// The link-diagram experiments as a driver: one block per diagram, the
// torus summaries at the end, and a clear refusal of a line that is no
// diagram.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "research/experiment.h"

namespace {

// The outcome of one run, copied out of the run so it can be checked after the work folder is
// deleted.
struct DiagramsRun {
  TExperimentStatus status;
  std::string report;
  std::string message;
};

// Each run gets its own temporary folder named by process id, so parallel test processes do not
// share one. The folder is removed before returning, so every call starts empty.
DiagramsRun RunDiagrams(const std::string& input) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_link_diagrams_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {}, input);
  const TExperimentResult result = RunExperiment(*FindExperiment("link-diagrams"), run);
  std::filesystem::remove_all(folder);
  return {result.status, run.ReportText(), result.message};
}

TEST(LinkDiagramsExperiment, ReportsEveryDiagramAndTheTorusSummaries) {
  // The second trefoil line has no name, so its block is headed by its number, "2".
  const DiagramsRun ran = RunDiagrams(
      "% the trefoil twice, a torus diagram\n"
      "3_1\tlink code 1 -2 3 -1 2 -3 end\n"
      "link code 1 -2 3 -1 2 -3 end\n"
      "T\tlink t^2 signs 1 1 code -1 2 t1 1 -2 l1 end\n");
  ASSERT_EQ(ran.status, TExperimentStatus::kDone) << ran.message;
  const std::string& r = ran.report;
  // Each fragment may sit anywhere in the report, so the order of the blocks is not checked. The
  // repeated trefoil shows "met before: 1".
  for (const char* part : {"1: 3_1\nLaTeX: $3_1$ & $1$ & $1$ & $1$ & $1$ \\\\\nPair classes: 1 (met before: 0)\n",
                           "2: 2\n", "Pair classes: 1 (met before: 1)\nPair record: 1 1 (met before: 1), 1,1 (met before: 1)\n",
                           "Triple relations: 0 of 0 pairs, 0 of 3 triples hold\n",
                           // No interleaving pair starts with a positive entry: that polynomial is 0.
                           "3: T\nLaTeX: $T$ & $0$ & $1$ & $0$ & $1$ \\\\\n", "h(Q)=1\t|Q| =2\n",
                           "Prime!\n", "Over 1 torus diagrams:\nn - |Q|:\n0\t1\n", "Brackets\n1 1\nPolynomial pairs\n1 1\n",
                           "Brackets with one loop per state: 1\n"}) {
    EXPECT_NE(r.find(part), std::string::npos) << part << "\n" << r;
  }
}

TEST(LinkDiagramsExperiment, RefusesALineThatIsNoDiagram) {
  const DiagramsRun odd = RunDiagrams("link code 1 -2 3 -1 2 -3 end\nlink code 1 -2 3 end\n");
  EXPECT_EQ(odd.status, TExperimentStatus::kRefused);
  EXPECT_EQ(odd.message.rfind("line 2: ", 0), 0u) << odd.message;
  // Empty input and a comment-only line both hold no diagram, and both are refused.
  EXPECT_EQ(RunDiagrams("").status, TExperimentStatus::kRefused);
  EXPECT_EQ(RunDiagrams("% only a comment\n").status, TExperimentStatus::kRefused);
}

}  // namespace
