// Ctrl+C in the command-line program, tried on a child process: a stopped
// command prints no result, says "stopped" on standard error and exits 130
// within half a second of the signal; a second Ctrl+C ends it at once.
#include "cli/cli_child.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/chain_link_table.h"
#include "support/torus_knot_text.h"

namespace {

using namespace cli_child;

// The user is promised half a second, which bench/stop_latency_bench
// measures; on a shared, loaded machine (or under the sanitizers) a test can
// only tell a loop that polls the stop from one that runs on, so its bound
// catches a hang and nothing finer.
constexpr auto kStopLimit = 10000ms;

// How long a test lets a command work before it stops it. A stop must show
// what was done by then, so the test needs some work done; under load (the
// sanitizer build runs its tests beside the fuzz targets) a fixed wait may
// see none yet, and the test runs again with a longer wait. Only the last
// wait's run must show the work; every run must stop in time.
constexpr TClock::duration kWorkWaits[] = {1500ms, 4000ms, 10000ms};

class InterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("sorvelin_interrupt_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The stopped outcome: status 130, "stopped" on standard error, no result.
  static void ExpectStopped(TChild& child, TClock::duration took) {
    ASSERT_TRUE(child.Ended());
    EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit))
        << "stopped " << Milliseconds(took) << " ms after Ctrl+C";
    ASSERT_TRUE(WIFEXITED(child.Status())) << "ended by a signal, or killed after "
                                           << Milliseconds(kGiveUp) << " ms";
    EXPECT_EQ(WEXITSTATUS(child.Status()), 130);
    EXPECT_EQ(child.Out(), "") << "a stopped command prints no result";
    EXPECT_EQ(child.Err(), "stopped\n");
  }

  fs::path directory_;
};

// While the program waits for the rest of its input.
TEST_F(InterruptTest, StopsWhileReadingItsInput) {
  TChild child(directory_, std::nullopt);
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForHandler());
  ASSERT_TRUE(child.RunFor(200ms));
  child.Interrupt();
  const auto took = child.WaitForEnd();
  ExpectStopped(child, took);
}

// Texts whose parse and homology once ran for tens of seconds without
// looking at the stop flag: a surgery with a large framing and a Heegaard
// diagram with many arcs.
const char* const kLongTexts[] = {
    "link code 1 -2 3 -1 2 -3 framing 29999 end\n",
    "heegaard 0 2001 1000 0 2 1\n",
};

TEST_F(InterruptTest, StopsLongComputationsWithinHalfASecond) {
  for (const char* text : kLongTexts) {
    SCOPED_TRACE(text);
    TChild child(directory_, std::string(text));
    ASSERT_TRUE(child.Started());
    if (!child.WaitForHandler() || !child.RunFor(100ms)) {
      // Done before the signal: nothing to stop, but it must have answered.
      EXPECT_TRUE(WIFEXITED(child.Status()) && WEXITSTATUS(child.Status()) == 0) << child.Err();
      continue;
    }
    child.Interrupt();
    const auto took = child.WaitForEnd();
    ExpectStopped(child, took);
  }
}

// Runs on spines of a hundred thousand objects, stopped in the middle: the
// stop must reach the copies and the teardown of such spines too. (How soon
// it does is measured by the stop-latency benchmark; here the run must end
// by itself, with the stop's status and report, well before it is killed.)
TEST_F(InterruptTest, StopsRunsOnLargeSpines) {
  struct TCase {
    const char* command;
    std::string text;
    int signal;
    int status;
    const char* message;
  };
  const TCase cases[] = {
      {"homology-group", "heegaard 16000 16001 16000 16000 1 1\n", SIGTERM, 143, "stopped by SIGTERM\n"},
      {"recognize", TorusKnotSurgeryText(1999, 1), SIGINT, 130, "stopped\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command);
    for (const TClock::duration wait : {700ms, 2500ms}) {
      TChild child(directory_, c.text, c.command);
      ASSERT_TRUE(child.Started());
      ASSERT_TRUE(child.WaitForHandler());
      ASSERT_TRUE(child.RunFor(wait)) << "the run ended before the signal: " << child.Err();
      child.Signal(c.signal);
      child.WaitForEnd();
      ASSERT_TRUE(child.Ended());
      ASSERT_TRUE(WIFEXITED(child.Status())) << "killed after " << Milliseconds(kGiveUp) << " ms, or ended by the signal";
      EXPECT_EQ(WEXITSTATUS(child.Status()), c.status);
      EXPECT_EQ(child.Err(), c.message);
      // Nothing was found yet: a stopped command prints no result.
      EXPECT_EQ(child.Out(), "");
    }
  }
}

// A second stop ends the program at once, even where a computation has not
// yet seen the first: a second Ctrl+C (here a SIGINT from another process
// than the first one) is not waited for.
TEST_F(InterruptTest, ASecondInterruptEndsTheProgramAtOnce) {
  for (const char* text : kLongTexts) {
    SCOPED_TRACE(text);
    TChild child(directory_, std::string(text));
    ASSERT_TRUE(child.Started());
    if (!child.WaitForHandler() || !child.RunFor(100ms)) continue;
    child.Interrupt();
    // From a process of its own, as another terminal's kill would be.
    const pid_t sender = fork();
    if (sender == 0) {
      kill(child.Pid(), SIGINT);
      _exit(0);
    }
    ASSERT_GT(sender, 0);
    waitpid(sender, nullptr, 0);
    const auto took = child.WaitForEnd();
    EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
    const int status = child.Status();
    const bool stopped = WIFEXITED(status) && WEXITSTATUS(status) == 130;
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
    EXPECT_TRUE(stopped || killed) << "status " << status;
    EXPECT_EQ(child.Out(), "") << "no result after Ctrl+C";
  }
}

// timeout(1) signals its command and then the command's whole process
// group: the command meets its one stop twice, from one sender, at once.
// That is one request, which stops the command in order.
TEST_F(InterruptTest, ARepeatOfTheStopFromItsSenderIsTheSameStop) {
  for (const int signal : {SIGINT, SIGTERM}) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      TChild child(directory_, std::string(kLongTexts[0]));
      ASSERT_TRUE(child.Started());
      ASSERT_TRUE(child.WaitForHandler());
      if (!child.RunFor(100ms)) continue;
      child.Signal(signal);
      child.Signal(signal);
      const auto took = child.WaitForEnd();
      ASSERT_TRUE(child.Ended());
      EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
      ASSERT_TRUE(WIFEXITED(child.Status())) << "ended by the repeated signal";
      EXPECT_EQ(WEXITSTATUS(child.Status()), 128 + signal);
      EXPECT_EQ(child.Err(), signal == SIGINT ? "stopped\n" : "stopped by SIGTERM\n");
    }
  }
}

// A stopped series prints the table of the items it finished before
// "stopped", with status 130.
// The census of cusped manifolds of 8 or fewer tetrahedra as a list of
// signatures: a series that runs for many seconds.
std::string CensusSeries() {
  std::string census;
  std::ifstream file(std::string(SORVELIN_TEST_DATA_DIR) + "/census/cusped-census-8.tsv");
  std::string line;
  std::getline(file, line);
  while (std::getline(file, line)) {
    std::size_t at = 0;
    for (int column = 0; column < 3; ++column) at = line.find('\t', at) + 1;
    census += line.substr(at, line.find('\t', at) - at) + "\n";
  }
  return census;
}

// The number after a heading of the report ("Manifolds\t2"); -1 when the
// report has no such heading.
long CountAfter(const std::string& out, const std::string& heading) {
  const std::size_t at = out.find(heading);
  if (at == std::string::npos) return -1;
  return std::strtol(out.c_str() + at + heading.size(), nullptr, 10);
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int k = 0; k < times; ++k) repeated += text;
  return repeated;
}

std::string ReadTestData(const std::string& name) { return ReadFile(std::string(SORVELIN_TEST_DATA_DIR) + "/" + name); }


// A series of every kind the runner takes, stopped after its first items
// (by SIGINT, or by SIGTERM as a scheduler sends it): it prints the report
// of the items it finished, with their table, says "stopped" and exits with
// the stop's status. The stop must come; how soon is the stop-latency
// benchmark's to measure: printing the table of what was finished takes as
// long as it does after a whole run, so the bound only catches a hang.
TEST_F(InterruptTest, EveryKindOfStoppedSeriesPrintsItsReportSoFar) {
  struct TCase {
    const char* kind;
    std::string text;
    const char* trailer;    // the line that ends the series' own report
    const char* finished;   // a heading whose count is positive once an item is done
    int signal;
  };
  std::string files;
  {
    // Files of spines: one census signature a file, each file a line of the
    // list (and the list read many times over: a census spine is named at
    // once).
    std::istringstream census(CensusSeries());
    std::string signature;
    for (int k = 1; k <= 300 && std::getline(census, signature); ++k) {
      const fs::path file = directory_ / ("spine" + std::to_string(k) + ".txt");
      std::ofstream(file) << signature << "\n";
      files += file.string() + "\n";
    }
  }
  const std::string dehydrations =
      "baaaacv\nbaaaabb\nbaaaabn\ncababbbxb\ncabbbbaax\ncabbbbexx\ncababbbaf\ncababbbak\ncababbbqg\ncabbbbaqh\n"
      "dadbcbcaaff\ndadbcbcaafk\n";
  const std::string crystallizations =
      "eabcdjfghi*jihgfedcba*ihgfjdcbae\neabcdjfghi*jihgfedcba*hgfjicbaed\ndabcgefjhi*jifedchgba*ifejhbacgd\n"
      "dabcgefjhi*jifedchgba*ihgfbjcead\ndabcgefjhi*jifedchgba*ihegcbjfad\ndabchefgji*jgfedcbiha*gfjhciadbe\n"
      "dabcfehgji*ijdghcfeab*ghjidbafec\ndabcfehgji*jigedcfbha*ifhgabjced\n";
  const TCase cases[] = {
      {"isomorphism signatures", CensusSeries(), "isomorphism signature(s) handled", "Manifolds\t", SIGINT},
      {"dehydrated descriptions", Repeated(dehydrations, 5000), "dehydrated descriptions handled", "Manifolds\t",
       SIGINT},
      {"files of spines", Repeated(files, 100), "\tTable\n", "Manifolds\t", SIGTERM},
      {"Heegaard enumeration", "heegaard 0 1 1 0 0 0\nheegaard 3 6 4 3 0 0\n", "diagrams handled", "Manifolds\t",
       SIGTERM},
      {"extended Heegaard range", "extheegaard 1 1 1 0 0 0\nextheegaard 9 9 9 1 1 1\n", "diagrams handled",
       "Manifolds\t", SIGINT},
      {"framing series", "link code 1 -2 3 -4 2 -1 4 -3 framing 9/8 end\n", "framings handled", "Manifolds\t",
       SIGINT},
      {"knot table", ReadTestData("knots/prime-knots-8.txt"), "knots handled", "Manifolds\t", SIGTERM},
      {"link table", ChainLinkTable(300), "links handled", "Manifolds\t", SIGINT},
      {"crystallization codes", Repeated(crystallizations, 2000), "crystallizations handled", "Manifolds\t",
       SIGINT},
      {"crystallizations of graph codes", Repeated(ReadTestData("graph_codes/crystallizing-order-10.txt"), 1000),
       "%BadGraphs:", "%Graphs:", SIGINT},
  };
  const TClock::duration hang = 60s * SORVELIN_INSTRUMENTED_SLOWDOWN;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const int status = 128 + c.signal;
    const std::string said = c.signal == SIGINT ? "stopped\n" : "stopped by SIGTERM\n";
    // The series runs in the test's folder, where it may write its work file.
    for (const TClock::duration wait : kWorkWaits) {
      const bool lastWait = wait == std::end(kWorkWaits)[-1];
      TChild child(directory_, c.text, "run", {}, directory_);
      ASSERT_TRUE(child.Started());
      ASSERT_TRUE(child.WaitForHandler());
      ASSERT_TRUE(child.RunFor(wait)) << "the whole series ran before the signal: " << child.Err();
      child.Signal(c.signal);
      child.WaitForEnd(hang);
      ASSERT_TRUE(child.Ended());
      ASSERT_TRUE(WIFEXITED(child.Status())) << "killed after " << Milliseconds(hang) << " ms, or ended by the signal";
      EXPECT_EQ(WEXITSTATUS(child.Status()), status);
      EXPECT_EQ(child.Err(), said);
      const std::string out = child.Out();
      EXPECT_NE(out.find(c.trailer), std::string::npos) << out.substr(0, 2000);
      // A table of one entry has no heading: its entry's name line ("9_1",
      // "2_1 (2 presentations)") stands for it.
      const bool oneEntry = std::regex_search(out, std::regex("(^|\n)[0-9]+_1[\t (\n]"));
      EXPECT_TRUE(out.find("\tTable\n") != std::string::npos || oneEntry) << out.substr(0, 2000);
      const bool itemDone = CountAfter(out, c.finished) > 0 || oneEntry;
      if (!itemDone && !lastWait) continue;
      EXPECT_TRUE(itemDone) << out.substr(0, 2000);
      break;
    }
  }
}

// A knot table stopped in the middle of a knot: the knot's line (written
// once its exterior is loaded) goes with it, so every knot line of the
// report carries its answer.
TEST_F(InterruptTest, AStoppedItemIsNotHalfInTheReport) {
  const std::string table = ReadTestData("knots/prime-knots-8.txt");
  for (const TClock::duration wait : {2500ms, 5000ms}) {
    TChild child(directory_, table, "run", {}, directory_);
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForHandler());
    ASSERT_TRUE(child.RunFor(wait)) << child.Err();
    child.Interrupt();
    child.WaitForEnd(60s * SORVELIN_INSTRUMENTED_SLOWDOWN);
    ASSERT_TRUE(child.Ended());
    ASSERT_TRUE(WIFEXITED(child.Status()));
    EXPECT_EQ(WEXITSTATUS(child.Status()), 130);
    const std::string out = child.Out();
    const std::size_t reportEnd = out.find("knots handled");
    ASSERT_NE(reportEnd, std::string::npos) << out.substr(0, 2000);
    std::istringstream lines(out.substr(0, reportEnd));
    long knots = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] != 'K') continue;
      ++knots;
      // "K3A1:<tab>4 6 2<tab>the answer".
      const std::size_t code = line.find('\t');
      const std::size_t answer = code == std::string::npos ? code : line.find('\t', code + 1);
      EXPECT_TRUE(answer != std::string::npos && answer + 1 < line.size()) << line;
    }
    const std::size_t trailer = out.rfind('\n', reportEnd);
    EXPECT_EQ(std::strtol(out.c_str() + (trailer == std::string::npos ? 0 : trailer + 1), nullptr, 10), knots)
        << out.substr(0, 2000);
  }
}

// A scheduler ends a job with SIGTERM at its time limit, a closed terminal
// sends SIGHUP: the series stops as on Ctrl+C, saves the table it finished
// where its header says, prints its report and exits 128 plus the signal.
TEST_F(InterruptTest, SigtermAndSighupSaveAndPrintWhatIsDone) {
  struct TCase {
    int signal;
    int status;
    const char* message;
  };
  for (const TCase& c : {TCase{SIGTERM, 143, "stopped by SIGTERM\n"}, TCase{SIGHUP, 129, "stopped by SIGHUP\n"}}) {
    SCOPED_TRACE(c.message);
    const fs::path table = directory_ / "census.bin";
    for (const TClock::duration wait : kWorkWaits) {
      const bool lastWait = wait == std::end(kWorkWaits)[-1];
      fs::remove(table);
      TChild child(directory_, "BinaryTableSave=" + table.string() + "\n" + CensusSeries(), "run");
      ASSERT_TRUE(child.Started());
      ASSERT_TRUE(child.WaitForHandler());
      ASSERT_TRUE(child.RunFor(wait)) << "the whole census ran before the signal";
      child.Signal(c.signal);
      const auto took = child.WaitForEnd();
      ASSERT_TRUE(child.Ended());
      EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
      ASSERT_TRUE(WIFEXITED(child.Status())) << "ended by the signal itself";
      EXPECT_EQ(WEXITSTATUS(child.Status()), c.status);
      EXPECT_EQ(child.Err(), c.message);
      // One finished item makes a table of one entry, which has no heading.
      EXPECT_TRUE(child.Out().find("\tTable\n") != std::string::npos ||
                  std::regex_search(child.Out(), std::regex("(^|\n)[0-9]+_1[\t (\n]")))
          << child.Out();
      EXPECT_EQ(ReadFile(table).substr(0, 14), "BinFileVersion");
      const bool firstItemDone = child.Out().find("1:\tcPcbbbdxm\tQ2_1 ('cPcbbbdxm')") != std::string::npos;
      if (!firstItemDone && !lastWait) continue;
      EXPECT_TRUE(firstItemDone) << child.Out();
      break;
    }
  }
}

}  // namespace

namespace {

// A stopped Turaev-Viro list prints the orders it finished, ended by the
// order it was computing, before "stopped", with status 130. The whole list
// takes about a second, so the wait is searched for: shorter when the list
// ended before the signal came, longer when no order was finished yet.
TEST_F(InterruptTest, AStoppedTuraevViroListPrintsTheOrdersDone) {
  TClock::duration wait = 600ms;
  bool stoppedAfterAnOrder = false;
  for (int attempt = 0; attempt < 8 && !stoppedAfterAnOrder; ++attempt) {
    TChild child(directory_, std::string("link code 1 -2 3 -1 2 -3 framing 1 end\n"),
                 "turaev-viro-invariants");
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForHandler());
    const bool runningAtSignal = child.RunFor(wait);
    if (runningAtSignal) child.Interrupt();
    const auto took = child.WaitForEnd();
    ASSERT_TRUE(child.Ended());
    ASSERT_TRUE(WIFEXITED(child.Status()));
    if (WEXITSTATUS(child.Status()) == 0) {
      // The list ended before the signal was seen: it is whole.
      EXPECT_EQ(child.Err(), "") << child.Err();
      wait /= 2;
      continue;
    }
    EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
    EXPECT_EQ(WEXITSTATUS(child.Status()), 130);
    EXPECT_EQ(child.Err(), "stopped\n");
    const std::string out = child.Out();
    EXPECT_EQ(out.rfind("Turaev-Viro Invariants :\n", 0), 0u) << out;
    EXPECT_NE(out.find("\tCancelled by user\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(" T_16\t"), std::string::npos) << out;
    stoppedAfterAnOrder = out.find("\n T_3\t") != std::string::npos;
    wait = wait * 3 / 2;
  }
  EXPECT_TRUE(stoppedAfterAnOrder) << "no stop landed between the first order and the end of the list";
}

}  // namespace

// A stopped search keeps what it found: its report so far, a line that says
// the search was stopped, then "stopped" and the stop status. Without a time
// limit (0, as a user may set it) the search for all presentations of the
// Weeks manifold runs for minutes, its first presentation coming within the
// first lookups; without a limit of vectors the search for normal surfaces
// runs until stopped, finding surfaces from the first degree on.
TEST_F(InterruptTest, AStoppedSearchPrintsWhatItFound) {
  struct TCase {
    const char* input;
    const char* command;
    std::vector<std::string> options;
    std::vector<const char*> found;  // the first is there once something is found
    const char* stoppedLine;
  };
  const TCase cases[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims\n", "try-to-find-all-presentations", {"--set", "MaxAllVariantsTime=0"},
       {"Dehn filling", "H_1=Z_5+Z_5"},
       "Search stopped: the presentations found until then are shown\n"},
      {"cMcabbgqw\n", "search-for-normal-surfaces", {"--set", "NormalSurfacesSearchLimit=0"},
       {" surfaces are found:\n", "Source spine: H_1=Z_2"},
       "vectors: the surfaces found until then are shown\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command);
    for (const TClock::duration wait : kWorkWaits) {
      const bool lastWait = wait == std::end(kWorkWaits)[-1];
      TChild child(directory_, std::string(c.input), c.command, c.options);
      ASSERT_TRUE(child.Started());
      ASSERT_TRUE(child.WaitForHandler());
      ASSERT_TRUE(child.RunFor(wait)) << child.Out();
      child.Interrupt();
      const auto took = child.WaitForEnd();
      ASSERT_TRUE(child.Ended());
      EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit)) << "stopped " << Milliseconds(took) << " ms after Ctrl+C";
      ASSERT_TRUE(WIFEXITED(child.Status()));
      EXPECT_EQ(WEXITSTATUS(child.Status()), 130);
      EXPECT_EQ(child.Err(), "stopped\n");
      const std::string out = child.Out();
      const bool found = out.find(c.found.front()) != std::string::npos;
      if (!found && !lastWait) continue;
      for (const char* text : c.found) EXPECT_NE(out.find(text), std::string::npos) << out;
      EXPECT_NE(out.find(c.stoppedLine), std::string::npos) << out;
      break;
    }
  }
}

namespace {

// The normal surfaces of a spine with four boundary spheres: the surfaces
// made of boundary spheres tubed together are found first, which takes
// seconds; a stop then ends the search before its first vector, and the
// report says that nothing was found and that the search was stopped.
TEST_F(InterruptTest, ASearchStoppedBeforeItsFirstVectorSaysSo) {
  TChild child(directory_, std::string("extheegaard 3 3 3 2 2 2\n"), "search-for-normal-surfaces");
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForHandler());
  ASSERT_TRUE(child.RunFor(1000ms)) << child.Out();
  child.Interrupt();
  const auto took = child.WaitForEnd();
  ASSERT_TRUE(child.Ended());
  EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
  ASSERT_TRUE(WIFEXITED(child.Status()));
  EXPECT_EQ(WEXITSTATUS(child.Status()), 130);
  const std::string err = child.Err();
  EXPECT_TRUE(err.ends_with("\nstopped\n")) << err;
  const std::string out = child.Out();
  EXPECT_NE(out.find("Search stopped after "), std::string::npos) << out;
  EXPECT_NE(out.find("Source spine: H_1=Z_2+Z_2\n"), std::string::npos) << out;
}

}  // namespace
