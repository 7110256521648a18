// Why a save is refused: the thing at the path, the file's own permissions,
// or the file system it is on, each said as what it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/file_replacement.h"

namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("sorvelin_replace_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_ / "readonly.txt", fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }
  std::string Make(const std::string& name) {
    const fs::path path = folder_ / name;
    std::ofstream(path) << "old";
    return path.string();
  }

  fs::path folder_;
};

TEST_F(FileReplacementTest, RefusalsNameWhatStandsInTheWay) {
  const std::string writable = Make("writable.txt");
  const std::string readOnly = Make("readonly.txt");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const fs::path link = folder_ / "link.txt";
  fs::create_symlink(writable, link);
  fs::create_directory(folder_ / "sub");
  struct TCase {
    std::string path;
    std::string reason;  // empty: replaceable
  } const cases[] = {
      {writable, ""},
      {(folder_ / "new.txt").string(), ""},
      {readOnly, "the file is read-only"},
      {link.string(), "it is a symbolic link, not a regular file"},
      {(folder_ / "sub").string(), "it is a folder"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CheckFileReplaceable(c.path), c.reason) << c.path;
  }
  EXPECT_EQ(ReplaceFileContents(readOnly, "new"), "the file is read-only");
  EXPECT_EQ(ReplaceFileContents(writable, "new"), "");
  std::ifstream in(writable);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "new");
}

// A writable file on a file system mounted read-only: the refusal names the
// file system, not the file. The mount is made in a child process of its own
// mount namespace (where the system allows one), so nothing outside sees it.
TEST_F(FileReplacementTest, AWritableFileOnAReadOnlyFileSystemIsSaidAsSuch) {
  const fs::path mountPoint = folder_ / "mnt";
  fs::create_directory(mountPoint);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    auto answer = [&](const std::string& text, int status) {
      if (write(pipeEnds[1], text.data(), text.size()) < 0) status = 3;
      _exit(status);
    };
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
      // Without the privilege, a user namespace of our own may grant it.
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) answer("", 2);
      const std::string uidMap = "0 " + std::to_string(uid) + " 1\n";
      const std::string gidMap = "0 " + std::to_string(gid) + " 1\n";
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << uidMap;
      std::ofstream("/proc/self/gid_map") << gidMap;
    }
    // Private first: the mounts below must not reach the parent's namespace.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) answer("", 2);
    const std::string point = mountPoint.string();
    if (mount("none", point.c_str(), "tmpfs", 0, "size=64k") != 0) answer("", 2);
    const std::string file = point + "/table.txt";
    std::ofstream(file) << "old";
    if (mount("none", point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) answer("", 2);
    const std::string fresh = point + "/fresh.txt";
    if (!IsOnReadOnlyFileSystem(file) || !IsOnReadOnlyFileSystem(fresh) || IsOnReadOnlyFileSystem(folder_.string()))
      answer("IsOnReadOnlyFileSystem is wrong", 1);
    answer(CheckFileReplaceable(file) + "\n" + ReplaceFileContents(file, "new") + "\n" + CheckFileReplaceable(fresh), 0);
  }
  close(pipeEnds[1]);
  std::string reply;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace can be made here";
  ASSERT_EQ(WEXITSTATUS(status), 0) << reply;
  const std::string onReadOnly = "the file is on a read-only file system";
  EXPECT_EQ(reply, onReadOnly + "\n" + onReadOnly + "\nthe folder '" + mountPoint.string() +
                       "' is on a read-only file system");
}

}  // namespace
