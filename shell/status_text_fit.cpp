#include "shell/status_text_fit.h"

#include <vector>

namespace {

constexpr std::string_view kEllipsis = "...";

bool BeginsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

bool IsStatusBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimStatusBlanks(std::string_view text) {
  while (!text.empty() && IsStatusBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsStatusBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text with `kept` of its characters, the first half of them from its
// start and the rest from its end, "..." between.
std::string ShortenedInMiddle(std::string_view text, const std::vector<std::size_t>& starts, std::size_t kept) {
  const std::size_t count = starts.size() - 1;
  const std::size_t front = (kept + 1) / 2;
  const std::size_t back = kept - front;
  return std::string(text.substr(0, starts[front])) + std::string(kEllipsis) +
         std::string(text.substr(starts[count - back]));
}

}  // namespace

int CharacterWidth(std::string_view text) {
  int count = 0;
  for (char byte : text) count += BeginsCharacter(byte) ? 1 : 0;
  return count;
}

std::string FitStatusText(std::string_view text, std::string_view hint, int room, const TTextWidth& width) {
  if (hint.empty() || text.size() < hint.size() || text.substr(text.size() - hint.size()) != hint ||
      width(text) <= room) {
    return std::string(text);
  }
  const std::string tail = " " + std::string(hint);
  const std::string_view head = TrimStatusBlanks(text.substr(0, text.size() - hint.size()));
  const int headRoom = room - width(tail);
  if (head.empty() || headRoom <= width(kEllipsis)) return std::string(hint);
  if (width(head) <= headRoom) return std::string(head) + tail;
  // Where each character starts, and the end.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (BeginsCharacter(head[i])) starts.push_back(i);
  }
  starts.push_back(head.size());
  // The most characters kept that fit: keeping none ("..." alone) fits,
  // keeping all does not, and keeping more is never narrower.
  std::size_t fits = 0;
  std::size_t tooWide = starts.size() - 1;
  while (tooWide - fits > 1) {
    const std::size_t middle = fits + (tooWide - fits) / 2;
    if (width(ShortenedInMiddle(head, starts, middle)) <= headRoom) {
      fits = middle;
    } else {
      tooWide = middle;
    }
  }
  return ShortenedInMiddle(head, starts, fits) + tail;
}

std::string TerminalStatusLine(std::string_view text, std::string_view hint, std::size_t columns) {
  std::string line(text);
  for (char& c : line) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = ' ';
  }
  line = FitStatusText(line, hint, static_cast<int>(columns), CharacterWidth);
  // Cut at the last column, before a character that begins past it.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!BeginsCharacter(line[i])) continue;
    if (++characters > columns) {
      line.resize(i);
      break;
    }
  }
  return line;
}
