/*
 * Writes and reads whole buffers through raw file descriptors, retrying calls that a signal cut
 * short. WriteAll is the loop shared by both writers; only the standard-output writer turns its
 * errno into a message for the caller.
 */
#include "app/cli/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/cli/interrupt_handler.h"

namespace {

// 0 on success, else errno.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A partial write is not an error: with 100 bytes to write and n = 60, the next pass writes
    // the remaining 40.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

std::string WriteStandardOutput(std::string_view text) {
  const int error = WriteAll(STDOUT_FILENO, text);
  return error == 0 ? std::string() : std::string(std::strerror(error));
}

void WriteStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

bool ReadWholeStream(int fd, std::string& text) {
  char buffer[65536];
  for (;;) {
    // Checked before each read, so a stop is noticed between chunks; the text read so far stays
    // appended.
    if (InterruptRequested()) return true;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}
