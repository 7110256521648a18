// A first line meant as a crystallization code that is none. See
// crystallization_code_defect.h.
#include "presentations/crystallizations/crystallization_code_defect.h"

#include <string>
#include <string_view>

#include "foundation/comment_rules.h"
#include "presentations/crystallizations/crystallization_code.h"

namespace {

bool LowerCaseLetters(std::string_view word) {
  for (char c : word) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// The offset in the text just after the first `count` non-blank characters of
// the code line [start, end) (comments count as blanks, as for the code).
std::size_t OffsetAfter(const char* text, std::size_t start, std::size_t end, std::size_t count) {
  std::string line(text + start, end - start);
  BlankOutComments(line.data());
  std::size_t i = 0;
  for (std::size_t seen = 0; i < line.size() && seen < count; ++i) {
    if (!IsBlankCharacter(line[i])) ++seen;
  }
  return start + i;
}

}  // namespace

TCodeDefect FindCrystallizationCodeDefect(const char* text) {
  TCodeDefect defect;
  TCodeLine line;
  if (text == nullptr || !FindCodeLine(text, line)) return defect;
  const std::string_view code = line.code;
  const std::size_t n = code.find('*');
  if (n == std::string_view::npos || !IsCodeWord(code.substr(0, n), n)) return defect;
  // A whole code first (its three words at their places), then more.
  const std::size_t length = 3 * n + 2;
  const bool codeFirst = code.size() >= length && code[2 * n + 1] == '*' && IsCodeWord(code.substr(n + 1, n), n) &&
                         IsCodeWord(code.substr(2 * n + 2, n), n);
  if (codeFirst) {
    if (code.size() == length) return defect;  // a code
    defect.kind = TCodeDefect::TKind::kWordAfter;
    defect.n = n;
    defect.after = OffsetAfter(text, line.start, line.end, length);
    return defect;
  }
  // Otherwise two or three words of letters between stars (two words: the
  // third is missing).
  const std::size_t second = code.find('*', n + 1);
  if (second != std::string_view::npos && code.find('*', second + 1) != std::string_view::npos) return defect;
  const std::string_view words[3] = {
      code.substr(0, n), code.substr(n + 1, second == std::string_view::npos ? std::string_view::npos : second - n - 1),
      second == std::string_view::npos ? std::string_view() : code.substr(second + 1)};
  if (!LowerCaseLetters(words[1]) || !LowerCaseLetters(words[2])) return defect;
  defect.n = n;
  defect.words = second == std::string_view::npos ? 2 : 3;
  for (int k = 0; k < 3; ++k) defect.lengths[k] = words[k].size();
  defect.kind = defect.words == 2 || words[1].size() < n || words[2].size() < n ? TCodeDefect::TKind::kCutShort
                                                                              : TCodeDefect::TKind::kMalformed;
  return defect;
}
