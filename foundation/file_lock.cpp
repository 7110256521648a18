#include "foundation/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool TryLockDescriptor(int fd, bool* held, std::string* error) {
  *held = false;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      *held = true;
    } else if (error != nullptr) {
      *error = std::strerror(errno);
    }
    return false;
  }
  return true;
}

std::string TFileLock::Acquire(const std::string& path, bool* heldByOther) {
  Release();
  if (heldByOther != nullptr) *heldByOther = false;
  // A lock file that its holder removes while we open it is one we must not
  // keep: the lock counts only when the name still leads to the locked file.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    bool held = false;
    std::string error;
    if (!TryLockDescriptor(fd, &held, &error)) {
      std::string holder;
      char buffer[32] = {};
      const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
      for (ssize_t i = 0; i < n && buffer[i] >= '0' && buffer[i] <= '9'; ++i) holder += buffer[i];
      close(fd);
      if (!held) return error;
      if (heldByOther != nullptr) *heldByOther = true;
      return holder.empty() ? "it is held by another run" : "it is held by process " + holder;
    }
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      const std::string id = std::to_string(getpid()) + "\n";
      if (ftruncate(fd, 0) == 0 && pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size())) {
        // The id is only a courtesy to the user of a refused run.
      }
      fd_ = fd;
      path_ = path;
      return {};
    }
    close(fd);
  }
  return "the lock file keeps changing";
}

void TFileLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so that no other run can lock the old file
  // after it is gone from its name.
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}
