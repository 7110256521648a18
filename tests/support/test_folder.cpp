/*
 * Creates a new empty folder under the temporary directory, named stem_pid_serial; the atomic
 * serial keeps the names unique across threads of one process.
 */
#include "support/test_folder.h"

#include <unistd.h>

#include <atomic>
#include <string>

std::filesystem::path FreshTestFolder(std::string_view stem) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (std::string(stem) + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial.fetch_add(1)));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}
