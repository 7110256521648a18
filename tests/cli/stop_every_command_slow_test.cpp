// Ctrl+C stops every command of `sorvelin --list`, each tried on a large
// spine (a cell text of 2 MB), on a text of many components and on the three
// large inputs of the stop benchmark: the layered triangulation of
// L(20000,1), a Heegaard diagram of 59,999 arcs and surgery on the (2,2001)
// torus knot. The bound only tells a stop from a hang; the half second
// promised is measured in bench/stop_latency_bench.cpp.
#include "cli/command_stop_sweep.h"

namespace {

using namespace command_stop_sweep;

TEST(StopEveryCommandTest, OnLargeInputs) {
  const fs::path folder = fs::temp_directory_path() / ("sorvelin_stop_every_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string spine = SubdividedSpineText(folder);
  ASSERT_FALSE(spine.empty()) << "the subdivided spine could not be made";
  const std::vector<std::string> commands = ListedCommandNames();
  ASSERT_GT(commands.size(), 40u);
  const std::string manyComponents = ManyComponentsText();
  const std::string layeredLens = LayeredLensSpaceText();
  const std::string torusKnot = LongTorusKnotText();
  for (const std::string& command : commands) {
    if (!ReadsADocument(command)) continue;
    ExpectStopsPromptly(folder, command, spine);
    ExpectStopsPromptly(folder, command, manyComponents);
    ExpectStopsPromptly(folder, command, layeredLens, kSweepLayeredWorkTime);
    ExpectStopsPromptly(folder, command, LargeHeegaardText(), kSweepLayeredWorkTime);
    ExpectStopsPromptly(folder, command, torusKnot, kSweepLayeredWorkTime);
  }
  fs::remove_all(folder);
}

}  // namespace
