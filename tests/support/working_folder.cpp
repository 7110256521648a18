// Every test runs in a fresh current folder of its own, removed after it:
// the series write their work file, their auto-saves and their locks, and
// the experiments their output, into the current folder, which would
// otherwise be the build folder that every test program (and a second run of
// the suite) shares.
#include <gtest/gtest.h>

#include <optional>

#include "support/work_folder_scope.h"

namespace {

class TWorkingFolderPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { scope_.emplace(); }
  void OnTestEnd(const ::testing::TestInfo&) override { scope_.reset(); }

  std::optional<TWorkFolderScope> scope_;
};

const bool kWorkingFolderRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TWorkingFolderPerTest);
  return true;
}();

}  // namespace
