// The lines of a text, as views into it.
#pragma once

#include <string_view>
#include <vector>

// The lines of the text without their line ends (LF or CR LF); a text that
// ends with a line end has no empty last line. The views point into the text.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// The text after a UTF-8 byte order mark that an editor may have put before
// it (EF BB BF); the text itself when there is none. Readers skip it, so
// that it is not read as part of the first word.
const char* SkipByteOrderMark(const char* text);
std::string_view SkipByteOrderMark(std::string_view text);
