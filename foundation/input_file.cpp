#include "foundation/input_file.h"

#include <fcntl.h>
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
  if (!S_ISREG(status.st_mode)) {
    const int flags = fcntl(file.fd, F_GETFL);
    if (flags < 0 || fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return std::strerror(errno);
  } else if (status.st_size > 0) {
    text.reserve(static_cast<std::size_t>(status.st_size));
  }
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
