#include "foundation/stray_words.h"

#include <cctype>

#include "foundation/comment_rules.h"

namespace {

bool IsWordEnd(char c) { return c == '\0' || IsBlankCharacter(c); }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The word at `at` (not empty), lower-cased for keyword tests.
std::string LowerWordAt(const std::string& text, std::size_t at) {
  std::string word;
  while (at < text.size() && !IsWordEnd(text[at])) {
    word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at]))));
    ++at;
  }
  return word;
}

// True when nothing but blanks stands between the line's start and `at`.
bool FirstOnLine(const std::string& text, std::size_t at) {
  while (at > 0 && !IsLineBreak(text[at - 1])) {
    if (!IsBlankCharacter(text[at - 1])) return false;
    --at;
  }
  return true;
}

}  // namespace

unsigned LineOfPosition(std::string_view text, std::size_t position) {
  unsigned line = 1;
  const std::size_t end = position < text.size() ? position : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::optional<TStrayWord> FindStrayWord(std::string_view text, std::size_t from, bool passTriangulationBlock) {
  if (from >= text.size()) return std::nullopt;
  // Blanked in a copy: positions stay those of the text. A NUL ends the text.
  std::string blanked(text.substr(0, text.find('\0')));
  BlankOutComments(blanked.data());
  std::size_t at = from;
  while (at < blanked.size()) {
    if (IsBlankCharacter(blanked[at])) {
      ++at;
      continue;
    }
    if (!passTriangulationBlock || !FirstOnLine(blanked, at) || LowerWordAt(blanked, at) != "triangulation") break;
    // The block runs to its word "end"; without one, "triangulation" is the stray word.
    std::size_t word = at + std::string_view("triangulation").size();
    bool closed = false;
    while (word < blanked.size() && !closed) {
      while (word < blanked.size() && IsBlankCharacter(blanked[word])) ++word;
      if (word >= blanked.size()) break;
      std::size_t wordEnd = word;
      while (wordEnd < blanked.size() && !IsWordEnd(blanked[wordEnd])) ++wordEnd;
      closed = LowerWordAt(blanked, word) == "end";
      word = wordEnd;
    }
    if (!closed) break;
    at = word;
  }
  if (at >= blanked.size()) return std::nullopt;
  TStrayWord stray;
  stray.offset = at;
  stray.line = LineOfPosition(text, at);
  std::size_t end = at;
  while (end < blanked.size() && !IsWordEnd(blanked[end])) ++end;
  stray.word = std::string(text.substr(at, end - at));
  if (stray.word.size() > 64) stray.word = stray.word.substr(0, 64) + "...";
  return stray;
}
