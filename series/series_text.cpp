#include "series/series_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/comment_rules.h"
#include "foundation/text_scanners.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/heegaard/ext_heegaard_diagram.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/links/link.h"
#include "presentations/triangulations/dehydration_code.h"
#include "presentations/triangulations/iso_signature.h"
#include "series/series_keys.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
  return text.size() - at >= word.size() && text.substr(at, word.size()) == word;
}

// The text from `at` to the next line end, and the position after the line
// end characters that follow it.
std::string_view LineAt(std::string_view text, std::size_t at, std::size_t& next) {
  std::size_t end = at;
  while (end < text.size() && !IsLineEnd(text[end])) ++end;
  next = end;
  while (next < text.size() && IsLineEnd(text[next])) ++next;
  return text.substr(at, end - at);
}

// A header line "Keyword[=]value"; false when the keyword is not at `at`.
// The value is every character up to the line end, blanks included: a file
// name is taken as it stands.
bool ReadHeaderValue(std::string_view text, std::size_t& at, std::string_view keyword, std::string& value) {
  if (!StartsWith(text, at, keyword)) return false;
  std::size_t p = at + keyword.size();
  if (p < text.size() && text[p] == '=') ++p;
  std::size_t next = p;
  value = std::string(LineAt(text, p, next));
  at = next;
  return true;
}

// The optimal string alignment distance of two words: the fewest letters
// put in, left out, changed, or swapped with their neighbour, that turn one
// into the other ("BinaryTabelSave" is one swap from "BinaryTableSave").
std::size_t SpellingDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// Whether a line of the series text is meant as a header line: its first
// word (up to "=" or a blank) is, in any letter case, within three slips of
// a header keyword. Such a line read as a file of the list would only fail
// to open, and the series would run without the table it names. A file
// whose name merely begins "BinaryTable" ("BinaryTable1.txt") is no slip.
bool LooksLikeHeaderLine(std::string_view line) {
  std::string word(line.substr(0, std::min(line.find_first_of("= \t"), line.size())));
  if (word.size() > 32) return false;
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view keyword : {"binarytableload", "binarytablesave", "binarytableautosave"})
    if (SpellingDistance(word, keyword) <= 3) return true;
  return false;
}

// A name that begins or ends with a blank is taken as it stands, but a user
// who wrote "BinaryTableSave t.bin" or left a blank at the line's end
// should hear that the blank is part of the name.
std::string BlankEdgeNote(std::string_view keyword, const std::string& name) {
  if (name.empty() || !(IsBlank(name.front()) || IsBlank(name.back()))) return {};
  return "Note : the file name '" + name + "' of " + std::string(keyword) + " " +
         (IsBlank(name.front()) ? "begins" : "ends") +
         " with a blank, which is part of the name (the name is everything after the keyword and its \"=\" up to "
         "the line end)";
}

// A decimal integer with an optional sign at `at`; `at` moves past it. False
// (and `at` unchanged) when no digit stands there; an overflow is reported
// in *overflow with the digits read.
bool ReadInteger(std::string_view s, std::size_t& at, long& value, std::string* overflow) {
  std::size_t p = at;
  bool negative = false;
  if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
    negative = s[p] == '-';
    ++p;
  }
  if (p >= s.size() || !IsDigit(s[p])) return false;
  long long v = 0;
  const std::size_t digits = p;
  bool tooLarge = false;
  while (p < s.size() && IsDigit(s[p])) {
    if (!tooLarge) {
      v = v * 10 + (s[p] - '0');
      if (v > INT_MAX) tooLarge = true;
    }
    ++p;
  }
  if (tooLarge && overflow != nullptr) *overflow = std::string(s.substr(digits, p - digits));
  value = tooLarge ? 0 : static_cast<long>(negative ? -v : v);
  at = p;
  return true;
}

void SkipBlanks(std::string_view s, std::size_t& at) {
  while (at < s.size() && IsBlank(s[at])) ++at;
}

std::string TooLarge(const std::string& digits) {
  return "Error : the number '" + digits + "' is too large (at most " + std::to_string(INT_MAX) + ")";
}

}  // namespace

TSeriesHeader ReadTableHeader(std::string_view text) {
  TSeriesHeader header;
  std::size_t at = 0;
  // The header lines form a set: any order, each at most once. Reading them
  // as a sequence would let a line out of order fall through to the series
  // as a file name, and the run would go on to save an empty table over the
  // one it was meant to load.
  auto fail = [&header](std::string message) {
    if (header.error.empty()) header.error = std::move(message);
  };
  bool hasAutoSave = false;
  for (;;) {
    while (at < text.size() && (IsBlank(text[at]) || IsLineEnd(text[at]))) ++at;
    std::string value;
    // A file name line: at most once, and a name that can be used.
    auto takeName = [&](std::string_view keyword, bool& has, std::string& name) {
      if (has) fail("Error : the header line " + std::string(keyword) + " is given twice");
      has = true;
      name = value;
      // No file has the empty name: the table would be neither loaded nor saved.
      if (value.empty()) fail("Error : " + std::string(keyword) + " names no file");
      if (std::string note = BlankEdgeNote(keyword, value); !note.empty()) header.notes.push_back(std::move(note));
    };
    if (ReadHeaderValue(text, at, "BinaryTableLoad", value)) {
      takeName("BinaryTableLoad", header.hasLoad, header.loadName);
    } else if (ReadHeaderValue(text, at, "BinaryTableSave", value)) {
      takeName("BinaryTableSave", header.hasSave, header.saveName);
    } else if (ReadHeaderValue(text, at, "BinaryTableAutoSave", value)) {
      if (hasAutoSave) fail("Error : the header line BinaryTableAutoSave is given twice");
      hasAutoSave = true;
      long long seconds = 0;
      value = std::string(TrimBlanks(value));
      // 0 turns the auto-save off; a negative interval means nothing.
      if (std::optional<std::string> refusal =
              ReadSeriesKeyNumber("BinaryTableAutoSave", value, 0, INT_MAX, "a number of seconds", seconds)) {
        fail(std::move(*refusal));
      } else {
        header.autoSaveSeconds = seconds;
      }
    } else if (std::size_t next = at; LooksLikeHeaderLine(LineAt(text, at, next))) {
      // A misspelt header would otherwise be read as a file of the list.
      const std::string line(TrimBlanks(LineAt(text, at, next)));
      fail("Error : unknown header line '" + line.substr(0, line.find('=')) +
           "' (the header lines are BinaryTableLoad, BinaryTableSave and BinaryTableAutoSave)");
      at = next;
    } else {
      break;
    }
  }
  header.cursor = at;
  return header;
}

int DetectSeriesKind(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (IsBlank(text[at]) || IsLineEnd(text[at]))) ++at;
  // The recognisers read zero-terminated text.
  const std::string rest(text.substr(at));
  const char* s = rest.c_str();
  if (IsExtHeegaardText(s) != 0) return kSeriesExtHeegaard;
  if (IsHeegaardText(s) != 0) return kSeriesHeegaard;
  if (IsCrystallizationText(s) != 0) return kSeriesCrystallization;
  if (ReadGraphCodeLine(s) != 0) return kSeriesGraphCode;
  if (rest.starts_with("LinkTable")) return kSeriesLinkTable;
  if (IsLinkText(s) != 0) return kSeriesFraming;
  if (IsDehydratedText(rest)) return kSeriesDehydrated;
  if (IsIsoSignatureText(rest)) return kSeriesIsoSignature;
  if (rest.starts_with("KnotTable")) return kSeriesKnotTable;
  if (rest.starts_with("Graphs")) return kSeriesGraphs;
  return kSeriesFileList;
}

TSeriesListLine ParseSeriesListLine(std::string_view raw) {
  TSeriesListLine line;
  std::string buffer(raw);
  BlankOutComments(buffer.data());
  CollapseWhitespace(buffer.data(), buffer.c_str());
  const std::string text(buffer.c_str());
  if (text.empty()) return line;
  line.empty = false;
  line.text = text;
  std::size_t at = text.find(' ');
  line.name = text.substr(0, at);
  if (at == std::string::npos) return line;
  SkipBlanks(text, at);
  const std::size_t afterName = at;
  std::string overflow;
  long first = 0;
  const bool hasFirst = ReadInteger(text, at, first, &overflow);
  if (!overflow.empty()) {
    line.error = TooLarge(overflow);
    return line;
  }
  if (!hasFirst || first <= 0) {
    // No item number (or none above 0): the whole file is one item.
    line.rest = text.substr(afterName);
    return line;
  }
  line.first = first;
  SkipBlanks(text, at);
  if (at >= text.size()) {
    line.last = first;
    return line;
  }
  if (text[at] == '-') {
    // "5 - 9", "5-9", "1 -5": the dashes and blanks lead to the last number.
    while (at < text.size() && (IsBlank(text[at]) || text[at] == '-')) ++at;
    long last = 0;
    if (!ReadInteger(text, at, last, &overflow)) last = 0;
    if (!overflow.empty()) {
      line.error = TooLarge(overflow);
      return line;
    }
    line.last = last <= 0 || last < first ? 0 : last;
  } else if (text[at] == '>') {
    line.last = 0;
    ++at;
  } else {
    line.last = first;
  }
  SkipBlanks(text, at);
  line.rest = text.substr(at);
  return line;
}

bool TakeRestNumber(std::string& rest, long& number) {
  std::size_t at = 0;
  SkipBlanks(rest, at);
  long value = 0;
  std::string overflow;
  if (!ReadInteger(rest, at, value, &overflow) || !overflow.empty()) return false;
  SkipBlanks(rest, at);
  rest.erase(0, at);
  number = value;
  return true;
}

bool TSeriesItemReader::ReadTriangulationBlock(std::string* item) {
  std::size_t at = position_;
  // Blank lines and comment lines before the block.
  while (at < text_.size()) {
    std::size_t next = at;
    std::string_view l = LineAt(text_, at, next);
    std::size_t p = 0;
    while (p < l.size() && IsBlank(l[p])) ++p;
    if (p < l.size() && l[p] != '%') break;
    if (next == at) return false;
    at = next;
  }
  // This program's own triangulation texts indent the keyword.
  while (at < text_.size() && IsBlank(text_[at])) ++at;
  static constexpr std::string_view kKeyword = "triangulation";
  if (text_.size() - at < kKeyword.size()) return false;
  for (std::size_t k = 0; k < kKeyword.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(text_[at + k])) != kKeyword[k]) return false;
  const std::size_t end = text_.find("end", at + kKeyword.size());
  if (end == std::string_view::npos) return false;
  if (item != nullptr) {
    item->append(text_.substr(at, end + 3 - at));
    item->append("\r\n");
  }
  std::size_t next = end;
  LineAt(text_, end, next);
  position_ = next;
  return true;
}

bool TSeriesItemReader::ReadItem(std::string* item) {
  if (ReadTriangulationBlock(item)) return true;
  bool found = false;
  while (position_ < text_.size()) {
    std::size_t next = position_;
    const std::string_view l = LineAt(text_, position_, next);
    std::size_t p = 0;
    while (p < l.size() && IsBlank(l[p])) ++p;
    if (StartsWith(l, p, "%%")) {
      inBlock_ = !inBlock_;
    } else if (!inBlock_) {
      long number = 0;
      std::size_t q = p;
      const bool numbered = ReadInteger(l, q, number, nullptr) && number != 0;
      if (numbered) {
        found = true;
        if (item != nullptr) {
          item->append(l);
          item->append("\r\n");
        }
      } else if (found) {
        return true;  // the cursor stays on the line that ended the item
      } else if (item != nullptr) {
        item->append("% ");
        item->append(l);
        item->append("\r\n");
      }
    }
    // A line of its own: one line end, or a CR LF pair, ends it; blank lines
    // that follow are lines too.
    std::size_t after = position_ + l.size();
    if (after < text_.size() && text_[after] == '\r') ++after;
    if (after < text_.size() && text_[after] == '\n') ++after;
    position_ = after;
  }
  return found;
}

bool TSeriesItemReader::ReadRest(std::string* item) {
  const std::string_view rest = text_.substr(position_);
  position_ = text_.size();
  bool found = false;
  for (char c : rest) found = found || !(IsBlank(c) || IsLineEnd(c));
  if (item != nullptr) item->append(rest);
  return found;
}
