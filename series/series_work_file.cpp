/*
 * Copies a growing report into a file. The constructor opens the file without emptying it and
 * takes its lock. A file held by another run is marked busy and failed and is left as it is.
 * Otherwise the file is emptied. Each Copy appends only the part of the report past written_. Once
 * a failure is recorded, Copy writes nothing more.
 */
#include "series/series_work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/file_lock.h"
#include "shell/string_text.h"

namespace {
constexpr int kWorkFileId = 9678;
}  // namespace

TSeriesWorkFile::TSeriesWorkFile(std::string name, std::function<void(const std::string&)> message)
    : name_(std::move(name)), message_(std::move(message)) {
  // Opened without emptying it: another run may be writing it, and then it
  // stays as that run leaves it.
  fd_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  bool held = false;
  // The lock comes before ftruncate, so a file that another run holds is never emptied. held tells
  // that case apart from other lock failures, which are reported through Fail.
  if (!TryLockDescriptor(fd_, &held, nullptr)) {
    close(fd_);
    fd_ = -1;
    if (held) {
      busy_ = true;
      failed_ = true;
    } else {
      Fail();
    }
    return;
  }
  if (ftruncate(fd_, 0) != 0) Fail();
}

TSeriesWorkFile::~TSeriesWorkFile() {
  if (fd_ >= 0) close(fd_);
}

void TSeriesWorkFile::Fail(int error) {
  failed_ = true;
  std::string text = FormatStringText(kWorkFileId, name_.c_str());
  if (error != 0) text += std::string(" (") + std::strerror(error) + ")";
  message_(text);
}

void TSeriesWorkFile::Copy(const std::string& report) {
  // A report shorter than the position set by StartAt copies nothing and leaves written_ where it
  // was.
  if (failed_ || written_ > report.size()) return;
  const char* data = report.data() + written_;
  std::size_t left = report.size() - written_;
  while (left > 0) {
    const ssize_t n = write(fd_, data, left);
    // An interrupted write is retried. A write of zero bytes is treated as a failure, so the loop
    // cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail();
      return;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  written_ = report.size();
}
