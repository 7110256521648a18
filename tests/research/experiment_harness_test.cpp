// The experiment harness: the output folder, the files and report of a run,
// stopping, and the state a run owns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "research/experiment.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets its own folder under the system temp directory, named by process id and test
// name, so tests and concurrent test processes never share files; it is emptied first so that
// leftovers from an earlier process with the same id cannot show up as files of this run.
class ExperimentHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sorvelin_experiment_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

struct TCounter {
  int calls = 0;
};

// Keeps a count across its own calls in the run's state, writes a file and
// reports the count.
TExperimentResult CountingDriver(TExperimentRun& run) {
  // State<TCounter>() hands back a reference to a TCounter kept in the run and started at calls 0;
  // the test below expects "calls 3" from each of two runs, so every new TExperimentRun starts
  // with its own fresh counter.
  int& calls = run.State<TCounter>().calls;
  // Three increments make a fresh counter read 3; a counter carried over from an earlier run would
  // read 6.
  for (int i = 0; i < 3; ++i) ++calls;
  run.WriteOutputFile("table.txt", "calls " + std::to_string(calls) + "\n");
  run.Report("calls " + std::to_string(calls) + "\n");
  return ExperimentDone();
}

// Reports one line per round until it is stopped.
TExperimentResult EndlessDriver(TExperimentRun& run) {
  // The loop never returns: it ends only when ThrowIfStopRequested throws once the stop flag is
  // set. Only rounds 0 to 2 report, so the report text is the same however many rounds ran before
  // the stop.
  for (unsigned round = 0;; ++round) {
    if (round < 3) run.Report("found " + std::to_string(round) + "\n");
    ThrowIfStopRequested();
    // The sleep keeps the loop from spinning the processor while it waits for the stop.
    std::this_thread::sleep_for(1ms);
  }
}

TExperimentResult OverflowingDriver(TExperimentRun& run) {
  run.Report("before the overflow\n");
  // The harness turns this overflow into a refusal with a message about the overflow, and keeps
  // the report written before it (see OverflowIsARefusalThatKeepsTheReport).
  throw Out_of_Range();
}

// These drivers are not in the experiment list and are run directly. A driver's name also names
// its report file: the counting driver's report goes to "counting.txt".
constexpr TExperimentDriver kCounting{"counting", "", "counts", false, CountingDriver};
constexpr TExperimentDriver kEndless{"endless", "", "runs until stopped", false, EndlessDriver};
constexpr TExperimentDriver kOverflowing{"overflowing", "", "overflows", false, OverflowingDriver};

TEST_F(ExperimentHarness, EveryDriverIsListedOnceByName) {
  std::set<std::string_view> names;
  std::istringstream lines(ExperimentListText());
  std::string line;
  std::size_t count = 0;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, ExperimentDrivers().size());
  for (const TExperimentDriver& driver : ExperimentDrivers()) {
    EXPECT_TRUE(names.insert(driver.name).second) << driver.name;
    EXPECT_EQ(FindExperiment(driver.name), &driver);
    // ExperimentListText has one line per driver, each starting with the driver's name and a
    // space; the leading "\n" lets the first line match the same search as the others.
    EXPECT_NE(("\n" + ExperimentListText()).find("\n" + std::string(driver.name) + " "), std::string::npos);
    EXPECT_FALSE(driver.summary.empty());
  }
  EXPECT_EQ(FindExperiment("no-such-experiment"), nullptr);
}

TEST_F(ExperimentHarness, DefaultFolderIsNewUnderTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  // With no folder given, PrepareExperimentFolder creates one under the current directory, so the
  // test moves there to keep the new folders inside the fixture's folder, and moves back before
  // any ASSERT can return early.
  fs::current_path(folder_);
  std::string error;
  auto first = PrepareExperimentFolder(std::nullopt, "counting", &error);
  auto second = PrepareExperimentFolder(std::nullopt, "counting", &error);
  fs::current_path(before);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), folder_);
  EXPECT_EQ(second->parent_path(), folder_);
  EXPECT_TRUE(first->filename().string().starts_with("counting-"));
}

TEST_F(ExperimentHarness, GivenFolderIsCreatedAndAFileInItsWayIsRefused) {
  std::string error;
  auto nested = PrepareExperimentFolder(folder_ / "a" / "b", "counting", &error);
  ASSERT_TRUE(nested) << error;
  EXPECT_TRUE(fs::is_directory(folder_ / "a" / "b"));
  // A plain file where the folder should be is refused, and the error says it is not a folder.
  std::ofstream(folder_ / "plain") << "x";
  EXPECT_FALSE(PrepareExperimentFolder(folder_ / "plain", "counting", &error));
  EXPECT_NE(error.find("not a folder"), std::string::npos);
}

TEST_F(ExperimentHarness, RunWritesItsFilesAndReportWithoutOverwriting) {
  for (int round = 1; round <= 2; ++round) {
    TExperimentRun run(folder_, {}, "");
    EXPECT_EQ(RunExperiment(kCounting, run).status, TExperimentStatus::kDone);
    // A second run in one process starts with fresh state.
    EXPECT_EQ(run.ReportText(), "calls 3\n");
    // The two files are the driver's table and the report file, "counting.txt".
    ASSERT_EQ(run.Files().size(), 2u);
  }
  // The second run's files took new names; nothing of the first was lost.
  for (const char* name : {"table.txt", "table.2.txt", "counting.txt", "counting.2.txt"}) {
    EXPECT_EQ(ReadFile(folder_ / name), "calls 3\n") << name;
  }
}

TEST_F(ExperimentHarness, FileNamesStayInTheFolder) {
  TExperimentRun run(folder_, {}, "");
  // Names that reach outside the folder, name a subfolder, or are empty or ".." all throw, and
  // nothing is written outside the folder.
  for (const char* name : {"../escape.txt", "sub/file.txt", "", ".."}) {
    EXPECT_THROW(run.WriteOutputFile(name, "x"), std::runtime_error) << name;
  }
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "escape.txt"));
}

// A file written block by block holds each block as soon as it is
// appended, keeps the naming rules of whole files and is listed with them.
TEST_F(ExperimentHarness, AppendedFilesHoldEachBlockAtOnceAndAreNeverOverwritten) {
  TExperimentRun run(folder_, {}, "");
  run.WriteOutputFile("blocks.txt", "an earlier file\n");
  TExperimentAppendFile file = run.CreateAppendFile("blocks.txt");
  // "blocks.txt" is taken, so the appended file gets the next free name and starts empty.
  EXPECT_EQ(file.Path(), folder_ / "blocks.2.txt");
  EXPECT_EQ(ReadFile(file.Path()), "");
  file.Append("first\n");
  EXPECT_EQ(ReadFile(file.Path()), "first\n");
  file.Append("second\n");
  EXPECT_EQ(ReadFile(file.Path()), "first\nsecond\n");
  EXPECT_EQ(ReadFile(folder_ / "blocks.txt"), "an earlier file\n");
  // Files() lists written and appended files together, in the order they were created.
  EXPECT_EQ(run.Files(), (std::vector<fs::path>{folder_ / "blocks.txt", folder_ / "blocks.2.txt"}));
  for (const char* name : {"../escape.txt", "sub/file.txt", "", ".."}) {
    EXPECT_THROW(run.CreateAppendFile(name), std::runtime_error) << name;
  }
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "escape.txt"));
}

TEST_F(ExperimentHarness, StopEndsTheRunQuicklyAndKeepsWhatWasFound) {
  std::atomic<int> stop{0};
  TExperimentRun run(folder_, {}, "");
  // The stop flag is set from another thread after 100 ms; RunExperiment, given the flag, reports
  // kStopped instead of letting the stop exception escape.
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(100ms);
    stop.store(1);
  });
  const auto started = std::chrono::steady_clock::now();
  const TExperimentResult result = RunExperiment(kEndless, run, &stop);
  const auto took = std::chrono::steady_clock::now() - started;
  stopper.join();
  EXPECT_EQ(result.status, TExperimentStatus::kStopped);
  // Only a hang is caught here: the machine may be loaded. How soon a stop
  // comes is measured in the benchmarks.
  EXPECT_LT(took, 30s);
  // The report keeps what was found before the stop and is also saved as "endless.txt".
  EXPECT_EQ(run.ReportText(), "found 0\nfound 1\nfound 2\n");
  EXPECT_EQ(ReadFile(folder_ / "endless.txt"), run.ReportText());
}

TEST_F(ExperimentHarness, OverflowIsARefusalThatKeepsTheReport) {
  TExperimentRun run(folder_, {}, "");
  const TExperimentResult result = RunExperiment(kOverflowing, run);
  EXPECT_EQ(result.status, TExperimentStatus::kRefused);
  EXPECT_NE(result.message.find("overflow"), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ / "overflowing.txt"), "before the overflow\n");
}

}  // namespace
