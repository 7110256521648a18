#include "shell/notation_keyword.h"

#include <cctype>
#include <string_view>

#include "presentations/triangulations/dehydration_code.h"
#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/prepared_text.h"

namespace {

struct TKeywordRule {
  std::string_view keyword;  // lower case
  const char* notation;
  const char* rule;  // what the notation's recogniser asks beyond the keyword
  // When the recogniser wants the keyword exactly so written: that spelling
  // and the rule a text written otherwise has broken.
  std::string_view spelling = {};
  const char* spellingRule = nullptr;
};

// The recognisers of "heegaard" and "extheegaard" accept any text that begins
// with their keyword, so those never reach the cell reader.
constexpr TKeywordRule kRules[] = {
    {"link", "link", "ends with the keyword 'end'"},
    {"details", "details", "begins with the keyword 'Details', capital D"},
    {"facets", "facets", "is longer than 20 characters", "facets", "begins with the keyword 'facets', in lower case"},
    {"triangulation", "triangulation", "is longer than 43 characters"},
};

}  // namespace

namespace {

// A single word of letters and digits that begins with a letter: the shape
// of an isomorphism signature and of a dehydrated description. Their
// recognisers check the length the first letters fix, so a truncated or
// overlong word reaches the cell reader, which makes a one-cell complex of
// it.
bool IsWordOfTriangulationCode(std::string_view text) {
  if (text.size() < 4 || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> MisreadNotationKeyword(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string prepared = PreparedText(text, true);
  std::size_t end = 0;
  while (end < prepared.size() && std::isalpha(static_cast<unsigned char>(prepared[end]))) ++end;
  const std::string_view word(prepared.data(), end);
  const std::string written = PreparedText(text).substr(0, end);
  for (const TKeywordRule& rule : kRules) {
    if (word != rule.keyword) continue;
    const bool misspelt = !rule.spelling.empty() && written != rule.spelling;
    return "The text begins with the keyword '" + (misspelt ? written : std::string(rule.keyword)) + "' but is no " +
           rule.notation + " text (a " + rule.notation + " text " + (misspelt ? rule.spellingRule : rule.rule) +
           "), and it is not read as a cell presentation either";
  }
  return std::nullopt;
}

std::string TriangulationCodeWordNote(const char* text) {
  if (text == nullptr) return std::string();
  const std::string whole = PreparedText(text);
  if (!IsWordOfTriangulationCode(whole)) return std::string();
  // A word of a dehydrated description's length whose fault is a letter is
  // named by that letter; otherwise the length is what does not fit.
  // A word that reads whole as the signature of a triangulation with
  // faces left unglued is named so: its length fits those steps.
  const std::string letter = DehydratedLetterFault(whole);
  const int boundaryFaces = IsoSignatureBoundaryFaces(whole);
  std::string reason = "its length does not fit the size its first letters give: is it cut short?";
  if (boundaryFaces > 0) {
    reason = "it reads as the isomorphism signature of a triangulation with " + std::to_string(boundaryFaces) +
             (boundaryFaces == 1 ? " face" : " faces") +
             " glued to nothing, and only closed triangulations, every face glued, are read";
  } else if (!letter.empty()) {
    reason = letter;
  }
  return "The text '" + (whole.size() > 64 ? whole.substr(0, 64) + "..." : whole) +
         "' is one word but neither an isomorphism signature nor a dehydrated description (" + reason + ")";
}

std::string CellPresentationQuestion(std::string_view aside) {
  return "The text was read as a cell presentation (the boundary word of one 2-cell a line" +
         (aside.empty() ? std::string() : "; " + std::string(aside)) + "): is it a text of another notation?";
}

bool BeginsWithKeywordAndColon(const char* text) {
  if (text == nullptr) return false;
  const std::string prepared = PreparedText(text);
  std::size_t end = 0;
  while (end < prepared.size() && std::isalpha(static_cast<unsigned char>(prepared[end]))) ++end;
  return end > 0 && end < prepared.size() && prepared[end] == ':';
}
