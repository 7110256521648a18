// Every test runs in a fresh current folder of its own, removed after it:
// the series write their work file, their auto-saves and their locks, and
// the experiments their output, into the current folder, which would
// otherwise be the build folder that every test program (and a second run of
// the suite) shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "support/test_folder.h"

namespace {

class TWorkingFolderPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    folder_ = FreshTestFolder("sorvelin_test");
    std::filesystem::current_path(folder_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code error;
    if (!previous_.empty()) std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(folder_, error);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

const bool kWorkingFolderRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TWorkingFolderPerTest);
  return true;
}();

}  // namespace
