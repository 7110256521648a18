// Fitting a status text into the room of a status line.
//
// The texts of long work end with how to stop it ("... To stop press
// Ctrl+Break"). A status line too narrow for the whole text must not cut
// that hint off, the one part a user waiting for the work needs, so a text
// that ends with it loses characters from the middle of what precedes it,
// replaced by "...": the start (the step number, the complexity) and the end
// (what was just done) still show. The desktop program measures its status
// bar in pixels, a terminal's progress line counts characters; the caller
// says how a text is measured, and the cutting is the same for both.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The width of a text in the unit of the room (pixels, characters). A text
// is never narrower than a text it begins or ends with.
using TTextWidth = std::function<int(std::string_view)>;

// The number of characters of a UTF-8 text (bytes that begin a character).
int CharacterWidth(std::string_view text);

// The text as it fits into `room`: a text that ends with `hint` and is wider
// is the part before the hint (blanks around it dropped) shortened in its
// middle, whole UTF-8 characters at a time, then a blank and the hint; the
// hint alone when the room leaves no more than "..." for the part before it.
// Any other text is returned as it is. Cost: O(log n) measurements.
std::string FitStatusText(std::string_view text, std::string_view hint, int room,
                          const TTextWidth& width);

// A status text as one line of a terminal, `columns` characters at the most:
// control characters (the line breaks of a step's text) become blanks, a
// text that ends with `hint` is fitted as above, and any other text is cut
// at the last column.
std::string TerminalStatusLine(std::string_view text, std::string_view hint, std::size_t columns);
