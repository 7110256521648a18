// An advisory lock that keeps two runs from writing the same files.
//
// Two series saving to one table file would both run to the end, and the
// later save would silently replace the other's table; two lists writing
// one work file would interleave their reports. A run therefore holds an
// exclusive flock(2) on a lock file beside what it writes for as long as it
// writes, and a second run that finds it held is refused at once, told
// which process holds it. The lock is advisory (only runs that ask for it
// see it) and goes with the process, also when it is killed; the lock file
// is removed when the lock is released in order.
#pragma once

#include <string>

class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock() { Release(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Takes the lock on the file at `path`, creating it when missing, and
  // writes this process's id into it. Empty on success; otherwise the reason
  // ("it is held by process 1234", or the system's error text), and nothing
  // is held; *heldByOther (when given) tells the two apart.
  std::string Acquire(const std::string& path, bool* heldByOther = nullptr);
  // Removes the lock file and lets the lock go (nothing when none is held).
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Takes an exclusive lock on an open file without waiting: true when this
// descriptor now holds it; false with *held set when another holds it, or
// with the system's error in *error.
bool TryLockDescriptor(int fd, bool* held, std::string* error);
