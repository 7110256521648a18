#include "foundation/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string SystemError(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The reason why the thing at `path` may not be replaced; empty when it is a
// writable regular file or nothing. The permission bits of a file that is
// there go to *mode (left alone when there is none).
std::string TargetRefusal(const std::string& path, std::optional<mode_t>* mode = nullptr) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return SystemError("cannot inspect the target", errno);
  }
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link, not a regular file";
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file (a device, pipe or socket)";
  // A file without any write permission is read-only by its owner's wish,
  // also for a user (root) whom the system would let write it. A writable
  // file on a file system mounted read-only is another matter: the user's
  // remedy is another place, not the file's permissions.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "the file is read-only";
  if (access(path.c_str(), W_OK) != 0)
    return errno == EROFS ? "the file is on a read-only file system" : "the file is read-only";
  if (mode != nullptr) *mode = info.st_mode & 07777;
  return {};
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// What stands between a target's name and the id of the saving process in
// the name of a scratch file.
constexpr std::string_view kScratchMark = ".tmp";

// Why no file can be made beside `path`: a folder the user may not write
// into, or one on a read-only file system, is said as such.
std::string FolderRefusal(const std::string& path, int error) {
  const std::string folder = "the folder '" + FolderOf(path) + "'";
  if (error == EROFS) return folder + " is on a read-only file system";
  if (error == EACCES || error == EPERM)
    return folder + " is not writable (" + std::strerror(error) + ")";
  return SystemError(("cannot create a file in " + folder).c_str(), error);
}

// The process id of a scratch name of `base` ("<base>.tmp<pid>_<n>"), or 0.
pid_t ScratchOwner(std::string_view name, std::string_view base) {
  if (name.size() <= base.size() + kScratchMark.size() || name.substr(0, base.size()) != base ||
      name.substr(base.size(), kScratchMark.size()) != kScratchMark)
    return 0;
  name.remove_prefix(base.size() + kScratchMark.size());
  long long pid = 0;
  std::size_t k = 0;
  for (; k < name.size() && name[k] >= '0' && name[k] <= '9' && pid < (1LL << 32); ++k) pid = pid * 10 + (name[k] - '0');
  if (k == 0 || k >= name.size() || name[k] != '_' || pid <= 0 || pid >= (1LL << 31)) return 0;
  std::size_t digits = k + 1;
  if (digits >= name.size()) return 0;
  for (; digits < name.size(); ++digits)
    if (name[digits] < '0' || name[digits] > '9') return 0;
  return static_cast<pid_t>(pid);
}

// A unique scratch name in the target's folder: rename does not cross file
// systems, and two tasks saving at once must not write one file. O_EXCL
// makes the name ours; a new file's mode is left to the umask, as for any
// file the user writes. -1 with errno set when none can be made.
int CreateScratchFile(const std::string& path, std::string& scratch) {
  static std::atomic<unsigned> serial{0};
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    scratch = path + std::string(kScratchMark) + std::to_string(getpid()) + "_" + std::to_string(serial.fetch_add(1));
    fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

}  // namespace

std::string CheckFileReplaceable(const std::string& path) {
  if (path.empty()) return "no file name";
  if (std::string refusal = TargetRefusal(path); !refusal.empty()) return refusal;
  std::string scratch;
  const int fd = CreateScratchFile(path, scratch);
  if (fd < 0) return FolderRefusal(path, errno);
  close(fd);
  unlink(scratch.c_str());
  return {};
}

std::string ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (path.empty()) return "no file name";
  std::optional<mode_t> oldMode;
  if (std::string refusal = TargetRefusal(path, &oldMode); !refusal.empty()) return refusal;
  // A file replaced keeps its own mode (a private table must not become
  // readable by all with its next save).
  std::string scratch;
  const int fd = CreateScratchFile(path, scratch);
  if (fd < 0) return FolderRefusal(path, errno);
  int error = 0;
  bool ok = true;
  if (oldMode && fchmod(fd, *oldMode) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) ok = WriteAll(fd, bytes, error);
  if (ok && fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(scratch.c_str());
    return SystemError("cannot write", error);
  }
  // The target may have changed since it was inspected; look again right
  // before the rename, which is as close as a path-based rename gets.
  if (std::string refusal = TargetRefusal(path); !refusal.empty()) {
    unlink(scratch.c_str());
    return refusal;
  }
  if (rename(scratch.c_str(), path.c_str()) != 0) {
    error = errno;
    unlink(scratch.c_str());
    return SystemError("cannot rename the new file into place", error);
  }
  return {};
}

bool IsOnReadOnlyFileSystem(const std::string& path) {
  struct statvfs info {};
  if (statvfs(path.c_str(), &info) != 0 && (errno != ENOENT || statvfs(FolderOf(path).c_str(), &info) != 0))
    return false;
  return (info.f_flag & ST_RDONLY) != 0;
}

int RemoveStaleScratchFiles(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = FolderOf(path);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return 0;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    const pid_t owner = ScratchOwner(entry->d_name, base);
    if (owner == 0 || owner == getpid()) continue;
    // Only a process that is gone: kill with signal 0 asks without sending.
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string name = folder + "/" + entry->d_name;
    struct stat info {};
    if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(name.c_str()) == 0) ++removed;
  }
  closedir(listing);
  return removed;
}
