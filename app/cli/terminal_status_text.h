// Status texts as a terminal user should read them.
//
// The status texts are the desktop program's: they tell the user to stop with
// Ctrl+Break and, when a report is shown, how to restore the original text
// from the menu. On a terminal the stop key is Ctrl+C and there is no menu, so
// the first is reworded and the second left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "To stop press Ctrl+C", as the stop hint that ends the texts of long work
// reads here.
std::string_view TerminalStopHint();

// The text to show on standard error, or nothing when the text only makes
// sense in the window (the restore hint).
std::optional<std::string> TerminalStatusText(std::string_view text);
