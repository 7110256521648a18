// Stopping a command of the command line in the middle of a large input: the
// pieces shared by the quick test of a few commands and the slow test of
// every command that `sorvelin --list` shows.
#pragma once

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_child.h"
#include "support/layered_lens_space.h"
#include "support/torus_knot_text.h"

namespace command_stop_sweep {

using namespace cli_child;

// The user is promised half a second from the signal to the end; that is
// measured in bench/stop_latency_bench.cpp. Here, on a shared and loaded
// machine, a bound many times the promise only tells a command that stops
// from one that runs on (a loop that never reads the stop flag runs for
// minutes on these inputs).
constexpr auto kSweepStopLimit = 10000ms * SORVELIN_INSTRUMENTED_SLOWDOWN;
// How long a command works before the signal: past the start-up, into the
// parse or the computation of a large input.
constexpr auto kSweepWorkTime = 600ms;
// On the layered lens space the parse is over at once: the signal comes
// later, in the loops between the details and the first move.
constexpr auto kSweepLayeredWorkTime = 1500ms;
// How soon after the signal a command that was already finishing may end
// with its own answer.
constexpr auto kSweepFinishingTime = 100ms;

inline std::string SweepProgram() { return std::string(SORVELIN_BINARY_DIR) + "/sorvelin"; }

// The names of the commands, from `sorvelin --list` (a name, blanks, the id).
inline std::vector<std::string> ListedCommandNames() {
  std::vector<std::string> names;
  FILE* list = popen((SweepProgram() + " --list").c_str(), "r");
  if (list == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, list) != nullptr) {
    std::istringstream words(line);
    std::string name;
    if (words >> name) names.push_back(name);
  }
  pclose(list);
  return names;
}

// The spine of L(5,2) subdivided five times into eight (32,768 vertices, a
// cell text of 2 MB): every command that reads it parses for a second or
// more, and the canonical signature search is quadratic in it. Made in the
// folder; empty when a step failed.
inline std::string SubdividedSpineText(const fs::path& folder) {
  const std::string program = SweepProgram();
  const std::string at = "cd '" + folder.string() + "' && ";
  std::string command = at + "echo bkaajn | '" + program + "' view-boundary-curves > s0.txt";
  if (std::system(command.c_str()) != 0) return {};
  for (int i = 1; i <= 5; ++i) {
    command = at + "'" + program + "' experiment --output-dir e" + std::to_string(i) +
              " eight-detail-subdivision < s" + std::to_string(i - 1) + ".txt > s" + std::to_string(i) +
              ".txt 2> /dev/null";
    if (std::system(command.c_str()) != 0) return {};
  }
  return ReadFile(folder / "s5.txt");
}

// A large lens space as a Heegaard diagram: L(2001,7).
inline const char* LargeLensSpaceText() { return "heegaard 0 2001 1 0 7 0\n"; }

// A Heegaard diagram of 59,999 arcs (the lens space L(59999,2)): its spine
// is built in seconds and has long cells.
inline const char* LargeHeegaardText() { return "heegaard 0 59999 1 0 2 0\n"; }

// Surgery with framing 1 on the (2,2001) torus knot, in the link code: the
// 2001 crossings passed over in turn, then under.
inline std::string LongTorusKnotText() { return TorusKnotSurgeryText(2001, 1); }

// The layered triangulation of L(20000,1), 19,997 tetrahedra, as an
// isomorphism signature: read in a moment, but its spine has cells whose
// boundaries run through tens of thousands of edges, so every loop over the
// vertices that walks their cells is quadratic in it.
inline std::string LayeredLensSpaceText() { return LayeredLensSpaceSignature(20000) + "\n"; }

// 150,000 cells, each on two edges of its own ("1 2 -1 -2", "3 4 -3 -4",
// ...): a text of as many components, which the reader splits into a chain
// of spines before anything else is done.
inline std::string ManyComponentsText() {
  std::string text;
  for (int i = 0; i < 150000; ++i) {
    const std::string a = std::to_string(2 * i + 1), b = std::to_string(2 * i + 2);
    text += a + " " + b + " -" + a + " -" + b + "\n";
  }
  return text;
}

// The commands whose stopped report stands: a series prints the table of
// what it finished (and the lines of the items it could not run), a
// Turaev-Viro list the orders it finished, the searches what they found (the
// T-move simplification the chain of simpler spines it had reached, once the
// stop comes after the parse).
inline bool StoppedReportStands(const std::string& command) {
  static const std::set<std::string> standing = {
      "run", "turaev-viro-invariants", "homologically-trivial-part-of-turaev-viro-invariants",
      "try-to-find-all-presentations", "search-for-normal-surfaces", "search-for-surfaces-in-spine",
      "boundary-groups", "simplify-polyhedron-via-t-move"};
  return standing.count(command) != 0;
}

// The commands that read no document: the display of the internal table of
// atoms prints the same table whatever the input.
inline bool ReadsADocument(const std::string& command) { return command != "display-hyperbolic-atoms"; }

// Runs the command on the input, sends Ctrl+C after a while and checks that
// it ends within the limit with the stop's status and message, or (ended
// before the signal) with an ordinary status.
inline void ExpectStopsPromptly(const fs::path& folder, const std::string& command, const std::string& input,
                                std::chrono::milliseconds workTime = kSweepWorkTime) {
  SCOPED_TRACE(command + " on " + input.substr(0, std::min<std::size_t>(60, input.find('\n'))));
  TChild child(folder, input, command.c_str());
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForHandler()) << child.Err();
  if (!child.RunFor(workTime)) {
    // Done before the signal: nothing to stop, but an answer of its own.
    ASSERT_TRUE(WIFEXITED(child.Status())) << "ended by signal " << WTERMSIG(child.Status());
    EXPECT_LE(WEXITSTATUS(child.Status()), 2) << child.Err();
    return;
  }
  // A report already on its way was finished before the signal came (a
  // large one takes a while to write, and longer under the sanitizers).
  const bool answering = child.HasWrittenOutput();
  child.Interrupt();
  const auto took = child.WaitForEnd(kSweepStopLimit + kGiveUp);
  ASSERT_TRUE(WIFEXITED(child.Status())) << "killed after " << Milliseconds(kSweepStopLimit + kGiveUp) << " ms without stopping";
  const bool endedOnItsOwn =
      WEXITSTATUS(child.Status()) <= 2 && child.Err().find("stopped\n") == std::string::npos;
  // Writing a finished report is no stop latency.
  if (endedOnItsOwn && answering) return;
  EXPECT_LT(Milliseconds(took), Milliseconds(kSweepStopLimit)) << "stopped " << Milliseconds(took) << " ms after Ctrl+C";
  // A command that was writing its whole answer as the signal came ends
  // with its own status a moment later: it was done, not deaf to the stop.
  if (endedOnItsOwn && Milliseconds(took) < Milliseconds(kSweepFinishingTime)) return;
  // One that had its answer ready and was still writing it when the signal
  // came (a large report on a loaded machine takes longer than the moment
  // above) ended within the limit with a whole answer: its last line is
  // complete. A half answer cut off by the stop would not end so.
  if (endedOnItsOwn && WEXITSTATUS(child.Status()) == 0) {
    const std::string out = child.Out();
    EXPECT_TRUE(!out.empty() && out.back() == '\n') << "an answer cut short: " << out.substr(0, 200);
    return;
  }
  EXPECT_EQ(WEXITSTATUS(child.Status()), 130) << child.Err();
  const std::string err = child.Err();
  EXPECT_TRUE(err.size() >= 8 && err.compare(err.size() - 8, 8, "stopped\n") == 0) << err;
  // No half answer is given as a result.
  const std::string out = child.Out();
  if (!StoppedReportStands(command)) {
    EXPECT_EQ(out, "");
  } else if (command == "boundary-groups") {
    // Its report quotes the document before the presentation: stopped in
    // the search, it ends saying so; stopped before, it prints nothing.
    EXPECT_TRUE(out.empty() || out.find("\nSearch stopped after ") != std::string::npos) << out.substr(0, 200);
  } else if (command != "run") {
    // A list or a search stopped in the parse found nothing: the document
    // given back is no result. (A series quotes the lines it could not run.)
    EXPECT_EQ(out.find(input.substr(0, input.find('\n'))), std::string::npos) << out.substr(0, 200);
  }
}

}  // namespace command_stop_sweep
