/*
 * Splits a comment-blanked text into cell entries, each holding views of its name, its whole text
 * and its signed edge tokens. Next finds where an entry starts, where its name stops and where it
 * ends; ReadReferences then cuts the tokens between those bounds, and position_ carries the scan
 * from one call to the next. LineEndFrom caches the end of the current line between calls, and any
 * failure moves position_ to the text's end so scanning cannot continue.
 */
#include "presentations/cells/cell_text_scanner.h"

namespace {

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Stops at end even when the character there is in the set, so a skip never leaves the range it
// was given.
std::size_t SkipSet(std::string_view text, std::size_t position, std::size_t end,
                    std::string_view set) {
  while (position < end && IsOneOf(text[position], set)) ++position;
  return position;
}

// Searches only [from, to), so a '{' or '=' beyond the bound, such as on a later line, is not
// seen.
std::size_t FindIn(std::string_view text, char c, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

std::size_t LineEnd(std::string_view text, std::size_t from) {
  std::size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

// The value of a token of decimal digits only: 0 for "0" and for any token
// that is not a number (a name); kCellTextMaxEdgeNumber + 1 for any number
// above the limit, whatever its length.
unsigned TokenValue(std::string_view token) {
  unsigned long long value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Saturating at the limit plus one keeps long digit runs from overflowing: "12345678901"
    // reaches 1234567890 at its tenth digit, which becomes 1000000000, and stays there.
    if (value > kCellTextMaxEdgeNumber) value = kCellTextMaxEdgeNumber + 1ULL;
  }
  return static_cast<unsigned>(value);
}

}  // namespace

TCellTextScanner::TCellTextScanner(std::string_view blankedText, bool suppressNames)
    : text_(blankedText), suppressNames_(suppressNames) {}

bool TCellTextScanner::IsSeparator(char c) const {
  return IsOneOf(c, " \t\r\n:=,+-#{}");
}

int TCellTextScanner::Fail(int messageId, std::string_view text, unsigned number) {
  failure_.messageId = messageId;
  failure_.text.assign(text);
  failure_.number = number;
  // Moving to the end makes any later Next find no text and return 0.
  position_ = text_.size();
  return -1;
}

std::size_t TCellTextScanner::LineEndFrom(std::size_t from) {
  // No line break lies between the last search's start and its end.
  if (lineEnd_ == std::string_view::npos || from < lineSearchFrom_ || from > lineEnd_) {
    lineSearchFrom_ = from;
    lineEnd_ = LineEnd(text_, from);
  }
  return lineEnd_;
}

int TCellTextScanner::Next(TCellTextEntry& entry) {
  // The reference list keeps its storage from entry to entry.
  entry.name = {};
  entry.text = {};
  entry.references.clear();
  std::size_t start = SkipSet(text_, position_, text_.size(), " \r\n\t");
  if (start >= text_.size()) {
    position_ = text_.size();
    return 0;
  }

  // The name: text before the first '=' (else ':') of this line, ahead of the
  // line's first '{'.
  std::size_t lineEnd = LineEndFrom(start);
  std::size_t brace = FindIn(text_, '{', start, lineEnd);
  std::size_t nameLimit = brace == std::string_view::npos ? lineEnd : brace;
  std::size_t separator = FindIn(text_, '=', start, nameLimit);
  // An '=' anywhere before the brace wins over an earlier ':': "a:b = {1}" gives the name "a:b".
  if (separator == std::string_view::npos) separator = FindIn(text_, ':', start, nameLimit);
  std::size_t body = start;
  if (separator != std::string_view::npos) {
    std::size_t nameEnd = separator;
    while (nameEnd > start && IsOneOf(text_[nameEnd - 1], " \t")) --nameEnd;
    std::string_view name = text_.substr(start, nameEnd - start);
    if (name.size() > kCellTextMaxName) {
      return Fail(kCellNameTooLongMessage, name.substr(0, kCellTextMaxName),
                  static_cast<unsigned>(kCellTextMaxName));
    }
    // With names suppressed the name is still checked for length and stepped over, only not kept.
    if (!suppressNames_) entry.name = name;
    body = separator + 1;
  }

  // Braced when the list opens with '{' (after the name, possibly on a later
  // line when the name stands alone on its line); unbraced entries end at
  // their line end.
  std::size_t open = SkipSet(text_, body, text_.size(), " \n\r\t");
  std::size_t end = lineEnd;
  // A named entry may find its '{' on a later line; an unnamed entry is braced only when its first
  // character is '{'.
  if (open < text_.size() && text_[open] == '{' &&
      (open < lineEnd || separator != std::string_view::npos)) {
    std::size_t close = text_.find('}', open);
    // A '{' with no '}' anywhere after it ends the entry at the end of the line that holds the
    // '{'.
    end = close == std::string_view::npos ? LineEndFrom(open) : close + 1;
  } else {
    open = std::string_view::npos;
  }
  entry.text = text_.substr(start, end - start);

  std::size_t position = body;
  if (open != std::string_view::npos) position = open;
  int result = ReadReferences(position, end, entry);
  if (result < 0) return result;
  // Skipping '}' steps past any closing braces that follow the entry's end.
  position_ = SkipSet(text_, end, text_.size(), " }\n\r\t");
  return 1;
}

int TCellTextScanner::ReadReferences(std::size_t position, std::size_t end,
                                     TCellTextEntry& entry) {
  position = SkipSet(text_, position, end, " \n\r\t");
  bool braced = position < end && text_[position] == '{';
  if (braced) position = SkipSet(text_, position + 1, end, " \t\n\r");

  std::string_view signs = suppressNames_ ? " -+\t#" : " -+\t";
  for (;;) {
    if (position >= end) return 1;
    // The sign comes from the first character of the run only: "-+3" runs against edge 3, "+-3"
    // along it.
    bool negative = text_[position] == '-';
    position = SkipSet(text_, position, end, signs);
    if (position >= end) return 1;

    std::size_t tokenEnd = position;
    // '#' is itself a separator, so it is taken as a token's first character explicitly, keeping
    // "#3" whole; with names suppressed it was skipped above as a sign.
    if (!suppressNames_ && text_[tokenEnd] == '#') ++tokenEnd;
    while (tokenEnd < end && !IsSeparator(text_[tokenEnd])) ++tokenEnd;
    std::string_view token = text_.substr(position, tokenEnd - position);
    // An empty token means a separator that is not a sign stands where a token should: in "{1 :
    // 2}" the ':' fails here.
    if (token.empty()) {
      return Fail(kEdgeNameExpectedMessage, text_.substr(position, end - position), 0);
    }
    if (token.size() > kCellTextMaxName) {
      return Fail(kEdgeNameTooLongMessage, token.substr(0, kCellTextMaxName),
                  static_cast<unsigned>(kCellTextMaxName));
    }
    unsigned value = TokenValue(token);
    if (value > kCellTextMaxEdgeNumber) {
      return Fail(kEdgeNumberTooLargeMessage, token, kCellTextMaxEdgeNumber);
    }
    entry.references.push_back({negative, token, value});
    position = tokenEnd;

    if (braced) {
      position = SkipSet(text_, position, end, " ,\t\n\r");
      // The first '}' closes a braced list; without one, end is the line end of the '{'.
      if (position < end && text_[position] == '}') return 1;
    } else {
      // Between unbraced tokens only blanks and commas are skipped, since end is already the line
      // end.
      position = SkipSet(text_, position, end, " ,");
    }
  }
}
