// Comment markers, comment skipping and blanking. See comment_rules.h.
#include "foundation/comment_rules.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/string_table.h"

namespace {

// The three marker texts. The block opener and closer may be the same text, as both fallbacks are.
struct TMarkers {
  std::string line;
  std::string blockOpen;
  std::string blockClose;
};

// Read once, on first use; never empty, so a marker always advances a scan.
const TMarkers& Markers() {
  static const TMarkers markers = [] {
    auto text = [](int id, std::string_view fallback) {
      // value_or covers a missing table entry, and the empty check covers an empty one; both fall
      // back to the default text.
      std::string_view value = StringTableText(id).value_or(fallback);
      return std::string(value.empty() ? fallback : value);
    };
    return TMarkers{text(151, "%"), text(153, "%%"), text(154, "%%")};
  }();
  return markers;
}

// strncmp stops at the first differing byte, so a marker longer than the remaining text fails at
// the terminator and reads no further.
bool StartsWith(const char* at, const std::string& marker) {
  return std::strncmp(at, marker.c_str(), marker.size()) == 0;
}

}  // namespace

bool IsBlankCharacter(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\n' || c == '\r';
}

int IsCommentStart(const char* text, std::size_t position, int type) {
  if (text == nullptr) return 0;
  const char* at = text + position;
  // The block opener is tried first: with the fallbacks, the block opener begins with the line
  // marker and would otherwise be read as a line comment. Type 2 accepts only block comments, and
  // any other type accepts both kinds.
  if (StartsWith(at, Markers().blockOpen)) return 1;
  if (type == 2) return 0;
  return StartsWith(at, Markers().line) ? 1 : 0;
}

int SkipComment(const char* text, std::size_t& position) {
  if (text == nullptr) return 0;
  const TMarkers& markers = Markers();
  const char* at = text + position;
  if (StartsWith(at, markers.blockOpen)) {
    const char* searchFrom = at + markers.blockOpen.size();
    // The search starts after the opener, so an identical closer cannot match the opener itself.
    // With "%%" as both markers, "%%ab%%x" ends at offset 6, before x. An unclosed block runs to
    // the end of the text.
    const char* close = std::strstr(searchFrom, markers.blockClose.c_str());
    const char* end =
        close != nullptr ? close + markers.blockClose.size() : searchFrom + std::strlen(searchFrom);
    position = static_cast<std::size_t>(end - text);
    return 1;
  }
  if (StartsWith(at, markers.line)) {
    // The comment ends before the line break, which stays in the text for blank skipping.
    const char* end = at + std::strcspn(at, "\r\n");
    position = static_cast<std::size_t>(end - text);
    return 1;
  }
  return 0;
}

// Blanks and comments are skipped in turn until neither advances. Because the markers are
// non-empty, each skipped comment moves the position, so the loop ends. The result is the number
// of characters passed, and position is left after them.
std::size_t SkipBlanksAndCommentsAt(const char* text, std::size_t& position) {
  if (text == nullptr) return 0;
  std::size_t start = position;
  for (;;) {
    while (text[position] != '\0' && IsBlankCharacter(text[position])) ++position;
    if (text[position] == '\0' || SkipComment(text, position) == 0) break;
  }
  return position - start;
}

std::size_t SkipBlanksAndComments(const char* text, const char*& cursor) {
  if (cursor == nullptr) return 0;
  (void)text;
  std::size_t position = 0;
  std::size_t skipped = SkipBlanksAndCommentsAt(cursor, position);
  cursor += skipped;
  return skipped;
}

void BlankOutComments(char* text) {
  if (text == nullptr) return;
  // Only a character that begins a marker can begin a comment: the rest of
  // a long document is passed over without comparing markers at each place.
  const TMarkers& markers = Markers();
  const char lineFirst = markers.line.front();
  const char blockFirst = markers.blockOpen.front();
  std::size_t position = 0;
  while (text[position] != '\0') {
    const char c = text[position];
    if ((c == lineFirst || c == blockFirst) && IsCommentStart(text, position, 0) != 0) {
      std::size_t end = position;
      SkipComment(text, end);
      // Blanking keeps the text's length, so the offsets of everything after the comment stay the
      // same; line breaks inside a block comment become spaces too.
      std::memset(text + position, ' ', end - position);
      position = end;
    } else {
      ++position;
    }
  }
}

// Each run of blanks becomes one space, and leading and trailing blanks are dropped: "  a \n b "
// becomes "a b". A null source collapses destination in place.
char* CollapseWhitespace(char* destination, const char* source) {
  if (destination == nullptr) return nullptr;
  if (source == nullptr) source = destination;
  // Writing never overtakes reading, so the copy may run in place.
  char* out = destination;
  bool pendingBlank = false;
  for (const char* in = source; *in != '\0'; ++in) {
    if (IsBlankCharacter(*in)) {
      // A blank is remembered only after something has been written, so leading blanks vanish; a
      // pending blank is emitted only before a later character, so trailing blanks vanish too.
      pendingBlank = out != destination;
      continue;
    }
    if (pendingBlank) *out++ = ' ';
    pendingBlank = false;
    *out++ = *in;
  }
  *out = '\0';
  return destination;
}
