// `sorvelin experiment` as a user runs it: the listing, the output folder and
// the usage errors.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_fixture.h"
#include "support/signal_catching.h"

// The process's own environment, handed to posix_spawn below so the spawned program sees the same
// variables as the test.
extern char** environ;

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;
namespace fs = std::filesystem;

using ExperimentCli = CliTest;

// The bare command must exit 0 with nothing on standard error. Its listing must then appear word
// for word inside the --help text, so the two listings cannot drift apart.
TEST_F(ExperimentCli, WithoutANameListsTheDrivers) {
  TRunResult result = Run("experiment");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;
  TRunResult help = Run("experiment --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find(result.out), std::string::npos);
}

TEST_F(ExperimentCli, UsageErrors) {
  struct TCase {
    const char* arguments;
    const char* said;
  };
  // The third case gives a folder but no driver after it. That is why the check after the loop
  // expects no folder named "here".
  const TCase cases[] = {
      {"experiment no-such-driver", "unknown experiment 'no-such-driver'"},
      {"experiment --output-dir", "--output-dir needs a folder"},
      {"experiment --output-dir here", "--output-dir needs a driver"},
      {"experiment --frobnicate", "unknown option '--frobnicate'"},
  };
  // Each usage error exits with status 2, names its fault on standard error and prints nothing on
  // standard output.
  for (const TCase& c : cases) {
    TRunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.arguments;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << c.arguments << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.arguments;
  }
  // A usage error creates no folder.
  EXPECT_FALSE(fs::exists(directory_ / "here"));
}

// A driver that refuses its arguments has written nothing: the folder made
// for the run goes again, the default dated one and a given one alike (a
// given folder that was there already stays).
TEST_F(ExperimentCli, ArgumentsADriverRefusesLeaveNoFolder) {
  // The shell command starts with a cd, so the program's current directory is the test folder. A
  // default dated folder, if one survived, would appear there for the scan below.
  environment_ = "cd '" + directory_.string() + "' && ";
  // 44 blocks is refused by detail-chain itself (see the bad-input cases), after the command line
  // has been accepted, so a folder may already have been made.
  const TRunResult dated = Run("experiment detail-chain 44");
  EXPECT_EQ(dated.exitCode, 2) << dated.err;
  EXPECT_NE(dated.err.find("the number of blocks '44'"), std::string::npos) << dated.err;
  const TRunResult given = Run("experiment --output-dir made detail-chain 0");
  EXPECT_EQ(given.exitCode, 2) << given.err;
  // "kept" exists before its run, while "made" and the dated folder do not. So only "kept" may be
  // left when the scan runs.
  fs::create_directories(directory_ / "kept");
  const TRunResult existing = Run("experiment --output-dir kept detail-chain 0");
  EXPECT_EQ(existing.exitCode, 2) << existing.err;
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  EXPECT_EQ(folders, std::vector<std::string>{"kept"});
}

// A run refused before it writes anything (a checkpoint that cannot be
// read) leaves no folder either.
TEST_F(ExperimentCli, ARefusedResumeLeavesNoFolder) {
  environment_ = "cd '" + directory_.string() + "' && ";
  WriteInput("broken.checkpoint", "not a checkpoint\n");
  // One checkpoint is missing and one exists but holds plain text. Both fail with status 1, not
  // the usage status 2, and the message names the file.
  for (const char* checkpoint : {"missing.checkpoint", "broken.checkpoint"}) {
    const TRunResult r = Run(std::string("experiment four-valent-graphs 3 --resume ") + checkpoint);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(checkpoint), std::string::npos) << r.err;
  }
  // Only the written checkpoint file may remain. Any directory means an output folder was made
  // before the checkpoint was read.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_))
    EXPECT_FALSE(entry.is_directory()) << entry.path();
}

// A one-vertex spine of L(5,2) as details.
const char* const kLens52 =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n";

TEST_F(ExperimentCli, DefaultFolderIsNewUnderTheCurrentDirectory) {
  // Run from the test's folder, where the new output folder must appear.
  environment_ = "cd '" + directory_.string() + "' && ";
  // Runs with the default folder. The expected report for 2 blocks lists 8 details and H_1=Z_5.
  TRunResult result = Run("experiment detail-chain 2");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "Detail chain of 2 blocks: 8 details, every face glued\n"
            "Smith normal form of the 4x4 circulant (1, 1, -1): H_1=Z_5\n");
  int folders = 0;
  // Plain files in the test folder are skipped; each directory counts as an output folder.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
    if (!entry.is_directory()) continue;
    ++folders;
    // The folder name begins with the driver name. Its full path is reported on standard error. It
    // holds a copy of standard output under the driver's name, plus a second file named with the
    // argument, here detail-chain-2.txt.
    EXPECT_TRUE(entry.path().filename().string().starts_with("detail-chain-"));
    EXPECT_NE(result.err.find(entry.path().string()), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(entry.path() / "detail-chain.txt"), result.out);
    EXPECT_TRUE(fs::exists(entry.path() / "detail-chain-2.txt"));
  }
  EXPECT_EQ(folders, 1);
}

TEST_F(ExperimentCli, DriversRunIntoTheGivenFolder) {
  const fs::path out = directory_ / "out";
  // The path is quoted because Run passes the command through a shell, and the temporary path
  // could contain spaces.
  const std::string folder = "--output-dir '" + out.string() + "' ";
  struct TCase {
    const char* name;
    std::string arguments;
    std::string input;
    const char* said;
  };
  // All cases share the folder "out". Each driver's copy of its report is named after the driver,
  // so no case overwrites another's file. The boundary-graph input is a details text with one
  // empty detail.
  const TCase cases[] = {
      {"detail-chain", "detail-chain 3", "", "H_1=Z_4+Z_4"},
      {"detail-gluing-search", "detail-gluing-search 2", "", "% 2 details: "},
      {"separating-gluings", "separating-gluings", kLens52, "Self-glued detail: yes"},
      {"boundary-graph", "boundary-graph", "Details:\nD1 = \n", "4 vertices (free faces), 6 edges, trivalent"},
      {"eight-detail-subdivision", "eight-detail-subdivision", kLens52, "{"},
  };
  for (const TCase& c : cases) {
    // The second argument of Run is fed to the program as standard input.
    TRunResult result = Run("experiment " + folder + c.arguments, c.input);
    EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
    EXPECT_NE(result.out.find(c.said), std::string::npos) << c.name << ": " << result.out;
    EXPECT_EQ(ReadFile(out / (std::string(c.name) + ".txt")), result.out) << c.name;
  }
}

// Words that count in no tally leave the report as it is (status 0) and are
// named on standard error with their lines.
TEST_F(ExperimentCli, CensusWordsThatCountNowhereAreANoteBesideTheReport) {
  const std::string folder = "--output-dir '" + (directory_ / "out").string() + "' ";
  TRunResult result =
      Run("experiment " + folder + "census-statistics", "ty 8\nm1 H_1=Z_5 \nx H_1=? \n==\nty 4294967296\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // rfind with position 0 matches only at the start, so this checks that the report begins with
  // the row for 8.
  EXPECT_EQ(result.out.rfind("8\t1\t1\t1.000000\n", 0), 0u) << result.out;
  EXPECT_NE(result.err.find("census-statistics: 2 words count in no tally"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("line 3 'H_1=?', line 5 'ty 4294967296'"), std::string::npos) << result.err;
}

TEST_F(ExperimentCli, SubdivisionIsRecognisedAsTheSameManifold) {
  const fs::path out = directory_ / "out";
  TRunResult subdivided =
      Run("experiment --output-dir '" + out.string() + "' eight-detail-subdivision", kLens52);
  ASSERT_EQ(subdivided.exitCode, 0) << subdivided.err;
  // The subdivided details are a different spine; recognising both texts as L(5,2) shows the
  // subdivision kept the manifold.
  TRunResult original = Run("recognize", kLens52);
  TRunResult again = Run("recognize", subdivided.out);
  ASSERT_EQ(original.exitCode, 0) << original.err;
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(original.out.find("L(5,2)"), std::string::npos) << original.out;
  EXPECT_NE(again.out.find("L(5,2)"), std::string::npos) << again.out;
}

TEST_F(ExperimentCli, BadInputIsRefusedWithItsReason) {
  const std::string folder = "--output-dir '" + (directory_ / "out").string() + "' ";
  struct TCase {
    const char* arguments;
    const char* input;
    int status;
    const char* said;
  };
  // Arguments a driver refuses exit with 2. Input text it cannot use exits with 1. Either way,
  // nothing reaches standard output.
  const TCase cases[] = {
      {"detail-chain", "", 2, "takes one argument"},
      {"detail-chain 0", "", 2, "'0' is not a whole number from 1 to"},
      {"detail-chain 44", "", 2, "from 44 on the invariant factors exceed 32 bits"},
      {"detail-chain 3x", "", 2, "'3x' is not a whole number"},
      {"detail-gluing-search 9", "", 2, "'9' is not a whole number from 2 to 8"},
      {"cube-gluings", "no block here\n", 1, "no line holds \"Triangulation\""},
      {"boundary-graph", "1 2 -1 -2\n", 1, "not a details text"},
      {"boundary-graph", "Details:\nD1 = 7: D1_2 {1 3 2}\n", 1, "line 2"},
      {"separating-gluings", "", 1, "gives no spine"},
      {"separating-gluings", "what is this\n", 1, "the spine is not special"},
      {"eight-detail-subdivision", "", 1, "gives no spine"},
  };
  for (const TCase& c : cases) {
    TRunResult result = Run("experiment " + folder + c.arguments, c.input);
    EXPECT_EQ(result.exitCode, c.status) << c.arguments << ": " << result.err;
    EXPECT_NE(result.err.find(c.said), std::string::npos) << c.arguments << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << c.arguments << ": " << result.out;
  }
}

TEST_F(ExperimentCli, CtrlCStopsTheSearchAndKeepsWhatItFound) {
  using namespace std::chrono_literals;
  const fs::path out = directory_ / "out";
  const fs::path stdoutFile = directory_ / "stdout.txt";
  const fs::path stderrFile = directory_ / "stderr.txt";
  // The program is spawned directly instead of through Run, so the test holds its pid and can
  // signal it. Standard input comes from /dev/null, and the other two streams go to files read
  // after it ends.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = cli_fixture::Program();
  std::string folder = out.string();
  // detail-gluing-search is given no number, which starts the long search of up to eight details.
  char* argv[] = {program.data(), const_cast<char*>("experiment"), const_cast<char*>("--output-dir"),
                  folder.data(), const_cast<char*>("detail-gluing-search"), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The search of up to eight details runs for hours; let it find some.
  EXPECT_TRUE(WaitUntilCatching(pid, SIGINT, 10000));
  // After the handler is in place, the search gets 1.5 s to find representations before the stop.
  std::this_thread::sleep_for(1500ms);
  kill(pid, SIGINT);
  const auto signalled = std::chrono::steady_clock::now();
  int status = 0;
  bool ended = false;
  // Polls with WNOHANG every 10 ms, for at most 5 s, timing from the kill.
  while (std::chrono::steady_clock::now() - signalled < 5s) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  const auto took = std::chrono::steady_clock::now() - signalled;
  // A child still running is killed and reaped, so it cannot outlive the test, before the
  // assertion below fails.
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "still running 5 s after Ctrl+C";
  // Half a second is promised; a loaded machine (or the sanitizers) gets more.
  EXPECT_LT(took, 2s);
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is 128 plus SIGINT's number, 2.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string printed = ReadFile(stdoutFile);
  EXPECT_NE(ReadFile(stderrFile).find("stopped"), std::string::npos);
  // In 1.5 s the search may have found nothing. So the output is checked only when there is some:
  // it must start with the first representation and equal the copy saved in the output folder.
  if (!printed.empty()) {
    EXPECT_EQ(printed.rfind("%Detail representation #1 : 2 detail(s)\n", 0), 0u) << printed;
    EXPECT_EQ(ReadFile(out / "detail-gluing-search.txt"), printed);
  }
}

}  // namespace
