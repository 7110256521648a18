#include "foundation/input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/stop_poll.h"

namespace {

// Why a file of this type is not read; empty when it is.
std::string RefusalOfType(mode_t mode, TInputFiles allowed) {
  if (S_ISREG(mode)) return {};
  if (S_ISFIFO(mode)) return allowed == TInputFiles::kRegularOrStream ? std::string() : "it is a FIFO, not a regular file";
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Closes the descriptor on every way out.
struct TDescriptor {
  int fd;
  ~TDescriptor() {
    if (fd >= 0) close(fd);
  }
};

// Reads a FIFO or pipe to its end, as standard input is read. The
// descriptor stays non-blocking and the wait is a poll with a short timeout,
// so that a stop request ends it even while no writer has come: a blocking
// open or read of a FIFO would wait for its writer out of reach of the stop
// flag. A read of 0 bytes is the end only when data came or the writer has
// hung up; before that it only says that no writer has opened the FIFO yet.
std::string ReadStream(int fd, std::string& text) {
  char buffer[1 << 16];
  bool ended = false;
  bool gotData = false;
  for (;;) {
    ThrowIfStopRequested();
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      gotData = true;
      continue;
    }
    if (n == 0 && (gotData || ended)) return {};
    if (n < 0 && errno != EINTR && errno != EAGAIN) {
      const int error = errno;
      text.clear();
      return std::strerror(error);
    }
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, 100);
    if (ready < 0 && errno != EINTR) {
      const int error = errno;
      text.clear();
      return std::strerror(error);
    }
    // A writer came and went: what it wrote is still to be read, then the end.
    if (ready > 0 && (wait.revents & POLLHUP) != 0) ended = true;
  }
}

}  // namespace

std::string ReadInputFile(const std::string& path, std::string& text, TInputFiles allowed) {
  text.clear();
  // Opened without blocking, so that a FIFO without a writer cannot hold
  // the open itself; its type is asked of the open file, so that nothing
  // can be put in its place between the question and the read.
  TDescriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return std::strerror(errno);
  struct stat status{};
  if (fstat(file.fd, &status) != 0) return std::strerror(errno);
  if (std::string refusal = RefusalOfType(status.st_mode, allowed); !refusal.empty()) return refusal;
  // A stream is read as standard input is: waiting for its writer.
  if (!S_ISREG(status.st_mode)) return ReadStream(file.fd, text);
  if (status.st_size > 0) text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    ThrowIfStopRequested();
    const ssize_t n = read(file.fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return {};
    } else if (errno != EINTR) {
      const int error = errno;
      text.clear();
      return std::strerror(error);
    }
  }
}

std::string TextDocumentRefusal(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) return {};
  return "not a text document (it holds NUL bytes)";
}
