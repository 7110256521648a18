/*
 * Rewords the desktop status texts for a terminal. A text that contains the string table's restore
 * hint is dropped, and each window stop key in the rest is replaced by the terminal one.
 */
#include "app/cli/terminal_status_text.h"

#include "foundation/string_table.h"

namespace {

constexpr std::string_view kWindowStopKey = "Ctrl+Break";
constexpr std::string_view kTerminalStopKey = "Ctrl+C";

}  // namespace

std::string_view TerminalStopHint() { return "To stop press Ctrl+C"; }

std::optional<std::string> TerminalStatusText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::optional<std::string_view> hint = StringTableText(kRestoreHintId);
  // A missing or empty hint drops nothing; an empty hint would otherwise be found in every text.
  if (hint && !hint->empty() && text.find(*hint) != std::string_view::npos) return std::nullopt;
  std::string shown(text);
  // The next search starts just past the key that was put in, so "Ctrl+Break or Ctrl+Break"
  // becomes "Ctrl+C or Ctrl+C".
  for (std::size_t at = shown.find(kWindowStopKey); at != std::string::npos;
       at = shown.find(kWindowStopKey, at + kTerminalStopKey.size())) {
    shown.replace(at, kWindowStopKey.size(), kTerminalStopKey);
  }
  return shown;
}
