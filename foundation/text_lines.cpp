/*
 * Splits a text at each LF into views with a trailing CR dropped, and steps past a leading UTF-8
 * byte order mark.
 */
#include "foundation/text_lines.h"

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Only a CR just before the LF is dropped; a lone CR stays inside the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // After a final LF, at equals text.size(), so "a\n" gives just "a" and an empty text gives no
    // line.
    at = end + 1;
  }
  return lines;
}

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

const char* SkipByteOrderMark(const char* text) {
  if (text == nullptr) return text;
  return std::string_view(text).starts_with(kByteOrderMark) ? text + kByteOrderMark.size() : text;
}

std::string_view SkipByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}
