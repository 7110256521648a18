// Ctrl+C stops a command within half a second on a large input, here for the
// commands whose loops once ran on for seconds to minutes without looking at
// the stop flag (every command of the list is tried by the slow test).
#include "cli/command_stop_sweep.h"

namespace {

using namespace command_stop_sweep;

class StopSomeCommandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() / ("sorvelin_stop_some_" + std::to_string(getpid())));
    fs::create_directories(*folder_);
    spine_ = new std::string(SubdividedSpineText(*folder_));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
    delete spine_;
  }
  static fs::path* folder_;
  static std::string* spine_;
};

fs::path* StopSomeCommandsTest::folder_ = nullptr;
std::string* StopSomeCommandsTest::spine_ = nullptr;

TEST_F(StopSomeCommandsTest, OnTheSubdividedSpine) {
  ASSERT_FALSE(spine_->empty()) << "the subdivided spine could not be made";
  // The canonical signature search (quadratic), the cell reader and the
  // builder of the spine, the atom imports' search of the document.
  for (const char* command : {"isomorphism-signature", "details", "import-one-cusp-presentations-by-knots",
                              "turaev-viro-invariants"}) {
    ExpectStopsPromptly(*folder_, command, *spine_);
  }
}

TEST_F(StopSomeCommandsTest, OnALargeLensSpace) {
  for (const char* command : {"boundary-groups", "make-assembling"}) {
    ExpectStopsPromptly(*folder_, command, LargeLensSpaceText());
  }
}

// The loops between the details and the first move: the test for a
// special spine, the wing table of the surface search, the copy and the
// teardown of a spine; and the moves, whose collapsings once looked up
// every thick edge by a walk over the whole spine (recognition and the
// assembling ran for minutes), the consistency check of the step-by-step
// run and the move list of the dialog.
TEST_F(StopSomeCommandsTest, OnALargeLayeredLensSpace) {
  const std::string lens = LayeredLensSpaceText();
  for (const char* command : {"singular-triangulation", "search-for-surfaces-in-spine", "boundary-groups",
                              "recognize", "make-assembling", "go", "dialog"}) {
    ExpectStopsPromptly(*folder_, command, lens, kSweepLayeredWorkTime);
  }
}

}  // namespace
