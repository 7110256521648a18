// The lines of a text, as views into it.
#pragma once

#include <string_view>
#include <vector>

// The lines of the text without their line ends (LF or CR LF); a text that
// ends with a line end has no empty last line. The views point into the text.
std::vector<std::string_view> SplitTextLines(std::string_view text);
