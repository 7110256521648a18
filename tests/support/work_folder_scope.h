// A fresh folder as the current folder while the scope lives.
//
// A list of crystallization codes or a link table without a table name
// writes its work file, Temp.out, in the current folder, and holds a lock on
// it: two tests running such series at once in one folder (ctest runs test
// programs side by side in the build folder) would refuse each other. Each
// such test runs in a folder of its own.
#pragma once

#include <filesystem>

#include "support/test_folder.h"

class TWorkFolderScope {
 public:
  TWorkFolderScope() : previous_(std::filesystem::current_path()), folder_(FreshTestFolder("sorvelin_work")) {
    std::filesystem::current_path(folder_);
  }
  ~TWorkFolderScope() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(folder_, error);
  }
  TWorkFolderScope(const TWorkFolderScope&) = delete;
  TWorkFolderScope& operator=(const TWorkFolderScope&) = delete;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};
