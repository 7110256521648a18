// Ctrl+C stops every command of `sorvelin --list` within half a second, each
// tried on a large spine (a cell text of 2 MB), on a large lens space as a
// Heegaard diagram and as a layered triangulation, and on a text of many
// components.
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
  for (const std::string& command : commands) {
    if (!ReadsADocument(command)) continue;
    ExpectStopsPromptly(folder, command, spine);
    ExpectStopsPromptly(folder, command, LargeLensSpaceText());
    ExpectStopsPromptly(folder, command, manyComponents);
    ExpectStopsPromptly(folder, command, layeredLens, kSweepLayeredWorkTime);
  }
  fs::remove_all(folder);
}

}  // namespace
