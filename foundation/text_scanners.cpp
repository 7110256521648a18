// Integer, quadruple, keyword and named-value scanners. See text_scanners.h.
#include "foundation/text_scanners.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

#include <string>

// The NUL test comes first because strchr would otherwise match the terminator and run past the
// end.
const char* SkipAny(const char* text, const char* characters) {
  while (*text != '\0' && std::strchr(characters, *text) != nullptr) ++text;
  return text;
}

TIntegerScan ParseIntegerChecked(int& result, const char*& end, const char* text) {
  if (text == nullptr) return TIntegerScan::NoNumber;
  const char* at = SkipAny(text, " \t\n\r");
  bool negative = false;
  if (*at == '+' || *at == '-') {
    negative = *at == '-';
    ++at;
  }
  if (!IsDigit(*at)) return TIntegerScan::NoNumber;
  // Accumulate the magnitude with a ceiling just above the int range, so any
  // number of digits is read without overflow.
  const std::int64_t limit = static_cast<std::int64_t>(INT_MAX) + 1;
  std::int64_t magnitude = 0;
  bool tooLarge = false;
  for (; IsDigit(*at); ++at) {
    magnitude = magnitude * 10 + (*at - '0');
    if (magnitude > limit) {
      tooLarge = true;
      magnitude = limit + 1;
    }
  }
  if (tooLarge || (!negative && magnitude > INT_MAX)) {
    end = at;
    return TIntegerScan::OutOfRange;
  }
  result = static_cast<int>(negative ? -magnitude : magnitude);
  end = at;
  return TIntegerScan::Ok;
}

int ParseInteger(int& result, const char*& end, const char* text) {
  // end is copied so that it is moved only on Ok; after NoNumber or OutOfRange the caller's end is
  // unchanged.
  const char* after = end;
  int value = 0;
  if (ParseIntegerChecked(value, after, text) != TIntegerScan::Ok) return 0;
  result = value;
  end = after;
  return 1;
}

int ParseInteger(int& result, char*& end, char* text) {
  const char* after = end;
  if (ParseInteger(result, after, text) == 0) return 0;
  // Rebuilds the non-const pointer as an offset from text, so no const_cast is needed.
  end = text + (after - text);
  return 1;
}

int ParseQuadruple(int* result, const char*& end, const char* text) {
  if (result == nullptr || text == nullptr) return 0;
  // Separators before the second, third and fourth integer.
  static const char* const kSeparators[] = {nullptr, " \t,", " \t,)(", " \t,"};
  const char* at = SkipAny(text, " \t");
  if (*at != '(') return 0;
  ++at;
  // Values go to a local array first, so result stays untouched when a later integer or the
  // closing ")" is missing.
  int values[4];
  for (int i = 0; i < 4; ++i) {
    // ParseInteger skips its own blanks, so these runs matter mainly for commas and parentheses;
    // in "(1, 0), (0, 1)" the run "), (" is passed before the third value.
    if (i > 0) at = SkipAny(at, kSeparators[i]);
    if (ParseInteger(values[i], at, at) == 0) return 0;
  }
  at = SkipAny(at, " \t");
  if (*at != ')') return 0;
  std::memcpy(result, values, sizeof values);
  end = at + 1;
  return 1;
}

int MatchKeywordIgnoringBlanks(const char* keyword, const char* text, const char*& end) {
  if (keyword == nullptr || *keyword == '\0' || text == nullptr) return 0;
  const char* at = text;
  // Only spaces are skipped between characters, not tabs, so "re duce" matches "reduce". A text
  // that ends early fails at its NUL before at moves past it.
  for (const char* k = keyword; *k != '\0'; ++k) {
    while (*at == ' ') ++at;
    if (std::tolower(static_cast<unsigned char>(*at)) != std::tolower(static_cast<unsigned char>(*k)))
      return 0;
    ++at;
  }
  end = SkipAny(at, " \t");
  return 1;
}

int FindNamedInteger(int& result, const char* name, const char* text, int wholeText) {
  if (name == nullptr || text == nullptr) return 0;
  // The search runs in a copy, so the first-line cut leaves the text unchanged. An empty name is
  // found at position 0.
  std::string searched =
      wholeText != 0 ? std::string(text) : std::string(text, std::strcspn(text, "\r\n"));
  std::size_t found = searched.find(name);
  if (found == std::string::npos) return 0;
  const char* at = SkipAny(searched.c_str() + found + std::strlen(name), " \t=:");
  const char* end = at;
  return ParseInteger(result, end, at);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // A text of only spaces and tabs gives an empty view.
  return text;
}
