// The experiment "four-valent-graphs N": its report, its files, its
// arguments, and a resume from its checkpoint.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "research/experiment.h"

namespace fs = std::filesystem;

namespace {

// Two subfolders let a resumed run write into "b" while it reads the checkpoint that a finished
// run left in "a".
class FourValentGraphsExperiment : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvelin_fvg_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "a");
    fs::create_directories(folder_ / "b");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Looks the experiment up by name and runs it in the given folder; the report text is copied out
  // only when a pointer is passed.
  TExperimentResult Run(const fs::path& folder, std::vector<std::string> arguments, std::string* report) {
    const TExperimentDriver* driver = FindExperiment("four-valent-graphs");
    EXPECT_NE(driver, nullptr);
    TExperimentRun run(folder, std::move(arguments), "");
    TExperimentResult result = RunExperiment(*driver, run);
    if (report) *report = run.ReportText();
    return result;
  }

  fs::path folder_;
};

TEST_F(FourValentGraphsExperiment, ReportsCountsByLoopsAndTheTotal) {
  std::string report;
  ASSERT_EQ(Run(folder_ / "a", {"5"}, &report).status, TExperimentStatus::kDone);
  // For 5 vertices the counts by loops add up to 6 + 7 + 7 + 5 + 2 + 1 = 28, the total on the last
  // line.
  for (const char* line : {"0 loops: 6 graphs\n", "1 loops: 7 graphs\n", "2 loops: 7 graphs\n",
                           "3 loops: 5 graphs\n", "4 loops: 2 graphs\n", "5 loops: 1 graphs\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(report.ends_with("\n5 vertices: 28 graphs\n")) << report;
  EXPECT_TRUE(fs::exists(folder_ / "a" / "Complexity5.graph"));
  EXPECT_TRUE(fs::exists(folder_ / "a" / "EnumerationOfGraphs.log"));
}

TEST_F(FourValentGraphsExperiment, BadArgumentsAreUsageErrors) {
  // Usage errors: no size, the sizes 0 and 15, a size that is not a number, two sizes, and
  // --resume with no checkpoint after it.
  const std::vector<std::vector<std::string>> cases{{}, {"0"}, {"15"}, {"x"}, {"4", "5"}, {"4", "--resume"}};
  for (const std::vector<std::string>& arguments : cases) {
    EXPECT_EQ(Run(folder_ / "a", arguments, nullptr).status, TExperimentStatus::kUsage)
        << (arguments.empty() ? "" : arguments.front());
  }
}

// A finished run's checkpoint resumes to the same totals; a checkpoint of
// another size or a missing one is refused with its name.
TEST_F(FourValentGraphsExperiment, ResumeContinuesOrRefuses) {
  ASSERT_EQ(Run(folder_ / "a", {"4"}, nullptr).status, TExperimentStatus::kDone);
  // The finished run of size 4 left this checkpoint in its folder; resuming from it must give that
  // run's totals again.
  std::string checkpoint = (folder_ / "a" / "EnumerationOfGraphs.bin").string();
  std::string report;
  ASSERT_EQ(Run(folder_ / "b", {"4", "--resume", checkpoint}, &report).status, TExperimentStatus::kDone);
  EXPECT_NE(report.find("2 loops: 3 graphs\n"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with("4 vertices: 10 graphs\n")) << report;

  // A checkpoint of 4 vertices is refused for a run of size 5, and the message gives the
  // checkpoint's size.
  TExperimentResult other = Run(folder_ / "b", {"5", "--resume", checkpoint}, nullptr);
  EXPECT_EQ(other.status, TExperimentStatus::kRefused);
  EXPECT_NE(other.message.find("of 4 vertices"), std::string::npos) << other.message;
  // A checkpoint that does not exist is refused, and the message names the missing file.
  TExperimentResult missing = Run(folder_ / "b", {"4", "--resume", checkpoint + "x"}, nullptr);
  EXPECT_EQ(missing.status, TExperimentStatus::kRefused);
  EXPECT_NE(missing.message.find("EnumerationOfGraphs.binx"), std::string::npos) << missing.message;
}

}  // namespace
