// Ctrl+C in the command-line program, tried on a child process: a stopped
// command prints no result, says "stopped" on standard error and exits 130
// within half a second of the signal; a second Ctrl+C ends it at once.
#include "cli/cli_child.h"

#include <sstream>

namespace {

using namespace cli_child;

// The user is promised half a second; a test on a loaded machine (or under the
// sanitizers) allows more, which still tells a polling loop from one that
// runs on for many seconds.
constexpr auto kStopLimit = 2000ms;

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

// Surgery with framing 1 on the (2, n) torus knot, n odd, in the link code:
// the n crossings passed over in turn, then under.
std::string TorusKnotSurgery(int n) {
  std::string text = "link code";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= n; ++i) text += " " + std::to_string((i % 2 == 1) == (pass == 0) ? i : -i);
  return text + " framing 1 end\n";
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
      {"recognize", TorusKnotSurgery(1999), SIGINT, 130, "stopped\n"},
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

// The first Ctrl+C puts back the default action: a second one ends the
// program at once, even where a computation has not yet seen the first.
TEST_F(InterruptTest, ASecondInterruptEndsTheProgramAtOnce) {
  for (const char* text : kLongTexts) {
    SCOPED_TRACE(text);
    TChild child(directory_, std::string(text));
    ASSERT_TRUE(child.Started());
    if (!child.WaitForHandler() || !child.RunFor(100ms)) continue;
    child.Interrupt();
    // The handler is gone as soon as it has run once.
    const auto begin = TClock::now();
    while (child.CatchesInterrupt() && !child.Ended() && TClock::now() - begin < 1s) {
      std::this_thread::sleep_for(1ms);
    }
    if (child.Ended()) {
      // The first one stopped it already.
      ExpectStopped(child, 0ms);
      continue;
    }
    EXPECT_FALSE(child.CatchesInterrupt()) << "the default action is back";
    child.Interrupt();
    const auto took = child.WaitForEnd();
    EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
    const int status = child.Status();
    const bool stopped = WIFEXITED(status) && WEXITSTATUS(status) == 130;
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
    EXPECT_TRUE(stopped || killed) << "status " << status;
    EXPECT_EQ(child.Out(), "") << "no result after Ctrl+C";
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

TEST_F(InterruptTest, AStoppedSeriesPrintsTheTableItHas) {
  for (const TClock::duration wait : kWorkWaits) {
    const bool lastWait = wait == std::end(kWorkWaits)[-1];
    TChild child(directory_, CensusSeries(), "run");
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForHandler());
    ASSERT_TRUE(child.RunFor(wait)) << "the whole census ran before the signal";
    child.Interrupt();
    const auto took = child.WaitForEnd();
    ASSERT_TRUE(child.Ended());
    EXPECT_LT(Milliseconds(took), Milliseconds(kStopLimit));
    ASSERT_TRUE(WIFEXITED(child.Status()));
    EXPECT_EQ(WEXITSTATUS(child.Status()), 130);
    EXPECT_EQ(child.Err(), "stopped\n");
    const std::string out = child.Out();
    EXPECT_NE(out.find("isomorphism signature(s) handled"), std::string::npos);
    EXPECT_NE(out.find("\tTable\n"), std::string::npos);
    const bool firstItemDone = out.find("1:\tcPcbbbdxm\t\tQ2_1 ('cPcbbbdxm')") != std::string::npos;
    if (!firstItemDone && !lastWait) continue;
    EXPECT_TRUE(firstItemDone) << out;
    break;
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
      EXPECT_NE(child.Out().find("\tTable\n"), std::string::npos);
      EXPECT_EQ(ReadFile(table).substr(0, 14), "BinFileVersion");
      const bool firstItemDone = child.Out().find("1:\tcPcbbbdxm\t\tQ2_1 ('cPcbbbdxm')") != std::string::npos;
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
    EXPECT_EQ(out.rfind("Turaev-Viro Invariants :\nSummed on ", 0), 0u) << out;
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
       {"Manifold is\n\t", "Dehn filling", "H_1=Z_5+Z_5"},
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
