// Reading the lines of a knot table (knot_table_line.h).
#include "series/knot_table_line.h"

#include <algorithm>
#include <string>

#include "foundation/text_scanners.h"

namespace {
// Only space and tab count as blanks in a knot line; '\r' and '\v' count only in the blank-line
// check.
bool IsKnotLineBlank(char c) { return c == ' ' || c == '\t'; }

// The entries of a code: its words between blanks, tabs and commas.
std::size_t CountEntries(const std::string& code) {
  std::size_t count = 0;
  bool inWord = false;
  for (char c : code) {
    const bool separator = IsKnotLineBlank(c) || c == ',';
    // A new entry starts at each non-separator that follows a separator or the start, so "1, -2,
    // 3" counts 3 and runs of separators add nothing.
    if (!separator && !inWord) ++count;
    inWord = !separator;
  }
  return count;
}

// The line's first word, for a message.
std::string FirstWord(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  // With no blank after the word, npos minus start is still huge, so substr takes the rest of the
  // line.
  std::string word = line.substr(start, line.find_first_of(" \t", start) - start);
  return word.size() > 64 ? word.substr(0, 64) + "..." : word;
}
}  // namespace

bool ReadKnotTableLine(std::string_view line, TKnotTableLine& knot, std::string* error) {
  auto refuse = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  // Cleared first, so an empty message afterwards means a line of blanks and a comment only.
  if (error != nullptr) error->clear();
  // A comment ("%" to the line end) is no part of the code.
  const std::string copy(line.substr(0, std::min(line.size(), line.find('%'))));
  if (copy.find_first_not_of(" \t\r\v") == std::string::npos) return false;
  const char* at = copy.c_str();
  const char* end = at;
  // The form is chosen by an underscore anywhere before the comment, not just after the first
  // number.
  const bool gauss = copy.find('_') != std::string::npos;
  const char* forms = " (a knot is \"n_m\" and a Gauss code, or \"n m\" and a Dowker code)";
  int n = 0;
  int m = 0;
  if (ParseInteger(n, end, at) == 0 || n < 1) return refuse("no crossing number at '" + FirstWord(copy) + "'" + forms);
  at = end;
  if (gauss) {
    if (*at != '_') return refuse("no '_' after the crossing number" + std::string(forms));
    ++at;
  } else if (!IsKnotLineBlank(*at)) {
    return refuse("no crossing number at '" + FirstWord(copy) + "'" + forms);
  }
  if (ParseInteger(m, end, at) == 0) return refuse("no number of the knot after its crossing number" + std::string(forms));
  at = end;
  // At the string's end *at is the terminating '\0', which is no blank, so "3_1" alone is refused
  // here.
  if (!IsKnotLineBlank(*at)) return refuse("no code after the knot's numbers" + std::string(forms));
  while (IsKnotLineBlank(*at)) ++at;
  std::string code(at);
  while (!code.empty() && IsKnotLineBlank(code.back())) code.pop_back();
  if (code.empty()) return refuse("no code after the knot's numbers" + std::string(forms));
  const std::size_t entries = CountEntries(code);
  // For example, "3_1" needs 6 entries, while Dowker "5 2" needs 5.
  const std::size_t wanted = static_cast<std::size_t>(n) * (gauss ? 2 : 1);
  if (entries != wanted) {
    return refuse(std::string(gauss ? "the Gauss" : "the Dowker") + " code has " + std::to_string(entries) +
                  (entries == 1 ? " entry" : " entries") + ", but " + std::to_string(n) + (n == 1 ? " crossing" : " crossings") +
                  " need " + std::to_string(wanted));
  }
  // The knot is written only once every check has passed; a refused line leaves it as it was.
  knot.n = n;
  knot.m = m;
  knot.code = code;
  // A comma wins over a minus: "3_1 1, -2, ..." gives K3_1, and "5 2 4 8 10 2 6" gives K5A2.
  const char* form = code.find(',') != std::string::npos ? "_" : code.find('-') != std::string::npos ? "N" : "A";
  knot.name = "K" + std::to_string(n) + form + std::to_string(m);
  knot.linkText = std::string("link\r\n") + (gauss ? "code " : "DowkerCode ") + code + "\r\nend\r\n";
  return true;
}
