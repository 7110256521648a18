#include "app/cli/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/cli/standard_streams.h"
#include "app/cli/terminal_status_text.h"
#include "foundation/status_reporter.h"
#include "shell/status_text_fit.h"

namespace {

// A command that takes longer than this gets a progress line.
constexpr std::chrono::seconds kQuietTime{2};
// The line fits an ordinary terminal: a long text is shortened in its
// middle, so that how to stop the work still shows at its end.
constexpr std::size_t kLineWidth = 78;

std::chrono::steady_clock::time_point gStart;
bool gShown = false;

void ShowProgress(const char* text) {
  if (text == nullptr) return;
  if (std::chrono::steady_clock::now() - gStart < kQuietTime) return;
  const std::optional<std::string> shown = TerminalStatusText(text);
  if (!shown) return;
  // Carriage return, the text, and "erase to the end of the line".
  WriteStandardError("\r" + TerminalStatusLine(*shown, TerminalStopHint(), kLineWidth) + "\x1b[K");
  gShown = true;
}

}  // namespace

void StartProgressLine() {
  if (isatty(STDERR_FILENO) == 0) return;
  gStart = std::chrono::steady_clock::now();
  SetStatusBarSink(ShowProgress);
}

void EndProgressLine() {
  if (gShown) WriteStandardError("\r\x1b[K");
  gShown = false;
}
