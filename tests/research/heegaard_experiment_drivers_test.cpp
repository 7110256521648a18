// The two Heegaard experiments as the experiment list runs them: their
// reports, their files in the run's folder, and their refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "research/experiment.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the two Heegaard experiments in its own temp folder, named by process id and test
// name and emptied before use.
class HeegaardExperimentDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvelin_heegaard_experiment_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  TExperimentResult Run(const char* name, std::vector<std::string> arguments, const std::string& input,
                        std::string* report = nullptr) {
    const TExperimentDriver* driver = FindExperiment(name);
    EXPECT_NE(driver, nullptr) << name;
    // An unknown name gives a default result, so the test fails on its status check instead of
    // running nothing.
    if (driver == nullptr) return {};
    TExperimentRun run(folder_, std::move(arguments), input);
    const TExperimentResult result = RunExperiment(*driver, run);
    if (report != nullptr) *report = run.ReportText();
    return result;
  }
  fs::path folder_;
};

TEST_F(HeegaardExperimentDrivers, SeparatingCurvesWritesItsFilesAndKeepsAnEarlierRuns) {
  // The input holds two diagrams, one "heegaard" line each, and the bound 16 is the only argument.
  const std::string series = "heegaard 0 1 1 0 0 0\nheegaard 2 1 1 1 0 0\n";
  std::string report;
  const TExperimentResult first = Run("separating-curves", {"16"}, series, &report);
  ASSERT_EQ(first.status, TExperimentStatus::kDone) << first.message << report;
  EXPECT_NE(report.find("Distinct separating curves"), std::string::npos) << report;
  // The report text has no carriage returns in it.
  EXPECT_EQ(report.find('\r'), std::string::npos);
  EXPECT_TRUE(fs::exists(folder_ / "SeparatingCurvesReport.txt"));
  EXPECT_TRUE(fs::exists(folder_ / "SourceDiagrams.bin"));
  // A second run into the same folder leaves the first one's files alone.
  const auto before = fs::file_size(folder_ / "SourceDiagrams.bin");
  ASSERT_EQ(Run("separating-curves", {"16"}, series).status, TExperimentStatus::kDone);
  EXPECT_TRUE(fs::exists(folder_ / "SourceDiagrams-2.bin"));
  EXPECT_EQ(fs::file_size(folder_ / "SourceDiagrams.bin"), before);
}

TEST_F(HeegaardExperimentDrivers, DiagramExperimentsReportEachDiagram) {
  std::string report;
  // Two bounds, 16 and 8; each line of the report starts with the diagram's own numbers, here "0 5
  // 1 0 2 0".
  const TExperimentResult result = Run("heegaard-experiments", {"16", "8"}, "heegaard 0 5 1 0 2 0\n", &report);
  ASSERT_EQ(result.status, TExperimentStatus::kDone) << result.message;
  EXPECT_NE(report.find("0 5 1 0 2 0 splits off "), std::string::npos) << report;
  EXPECT_NE(report.find("0 5 1 0 2 0 Ignored"), std::string::npos) << report;
}

TEST_F(HeegaardExperimentDrivers, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* input;
    TExperimentStatus status;
    const char* message;
  };
  // Each case gives the experiment, its arguments and input, the status expected, and a piece of
  // text the message must hold: input with no diagram, bounds that are not accepted, a line whose
  // number will not read, too many bounds, and a diagram that separating-curves cannot take in any
  // of its forms.
  const std::vector<Case> cases = {
      {"heegaard-experiments", {}, "cPcbbbiht\n", TExperimentStatus::kRefused, "no Heegaard diagram"},
      {"heegaard-experiments", {"3"}, "heegaard 0 5 1 0 2 0\n", TExperimentStatus::kUsage, "'3' is no bound"},
      {"heegaard-experiments", {"16", "x"}, "heegaard 0 5 1 0 2 0\n", TExperimentStatus::kUsage, "'x' is no bound"},
      // A line that is no diagram is said with its line and word, and the run is no success.
      {"heegaard-experiments", {"16", "8"}, "heegaard 0 5 1 0 2 0\nheegaard 99999999999 1 1 0 0 0\n",
       TExperimentStatus::kRefused, "99999999999"},
      {"separating-curves", {"16", "16"}, "", TExperimentStatus::kUsage, "at most one bound"},
      {"separating-curves", {}, "heegaard 0 5 1 0 2 0\n", TExperimentStatus::kRefused, "is in none of its forms"},
  };
  // Each case gets its own run and its own TExperimentRun, so a refusal in one case cannot carry
  // over to the next.
  for (const Case& c : cases) {
    const TExperimentResult result = Run(c.name, c.arguments, c.input);
    EXPECT_EQ(result.status, c.status) << c.name << " " << c.input;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.name << ": " << result.message;
  }
}

}  // namespace
