/*
 * Turns run texts into numbers, spines and details for the experiment drivers, and turns details,
 * homology groups, cell lists and presentations back into text with "\n" line ends. Every printer
 * result passes through WithLineFeeds, and OneLine further folds a reader's status text into one
 * line for refusal messages. The spine readers parse into a TDocumentSpine and refuse a spine that
 * has a Next, which they report as not connected. ReadDetailsInput picks between a details text
 * and any other spine text.
 */
#include "research/experiment_support.h"

#include <charconv>
#include <limits>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/details_description.h"
#include "model/homology.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/details/details_reader.h"
#include "shell/detail_printer.h"
#include "shell/document_spine.h"
#include "shell/object_printers.h"

namespace {

// Trailing line ends and blanks are dropped before folding, so "bad token\r\n" becomes "bad token"
// and each inner line end becomes one space.
std::string OneLine(std::string text) {
  text = WithLineFeeds(text);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

namespace {

// The whole text as a number of type T in [low, high]: digits only (no sign,
// no blank), nothing after them.
template <typename T>
std::optional<T> ParseWholeNumber(std::string_view text, T low, T high) {
  T value = 0;
  const char* end = text.data() + text.size();
  // For int, from_chars accepts a leading '-', so the first character is checked to be a digit
  // here; this also refuses a leading blank and an empty text.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be read and lie in range: "12x" stops early, and a value too large for T
  // gives an error; both give nullopt.
  if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> ParseExperimentCount(std::string_view text, int low, int high) {
  return ParseWholeNumber<int>(text, low, high);
}

std::optional<std::uint64_t> ParseExperimentLimit(std::string_view text) {
  // The low bound of 1 refuses "0".
  return ParseWholeNumber<std::uint64_t>(text, 1, std::numeric_limits<std::uint64_t>::max());
}

std::string WithLineFeeds(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR is dropped only when an LF follows it; a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}

std::string WithCrLfLineEnds(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A CR is added only before an LF that lacks one, so text already in CR LF is unchanged, and
    // "a\nb" becomes "a\r\nb".
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) result += '\r';
    result += text[k];
  }
  return result;
}

std::string DetailsDescriptionText(const TDetailsDescription& description) {
  TOutput output;
  output.AppendText("Details");
  PrintAllDetails(output, description);
  output.NewLines(1);
  return WithLineFeeds(output.Text());
}

std::string HomologyText(const THomologyList& list) {
  TOutput output;
  PrintHomologyGroup(output, &list);
  return WithLineFeeds(output.Text());
}

std::string HomologyText(const std::vector<std::int32_t>& summands) {
  THomologyList list;
  for (std::int32_t summand : summands) list.AppendElement(summand);
  return HomologyText(list);
}

TStatusSuppressionScope::TStatusSuppressionScope() { SuppressStatus(); }
TStatusSuppressionScope::~TStatusSuppressionScope() { UnsuppressStatus(); }

std::string ParseFailureText(const TDocumentSpine& document) {
  const char* status = document.StatusText().CStr();
  // A null status is read as empty, which selects the plain message below.
  const std::string text = OneLine(status != nullptr ? status : "");
  return text.empty() ? "the text on standard input gives no spine" : "the text gives no spine: " + text;
}

std::string CellListText(const TSpine& spine, int style) {
  TOutput output;
  PrintCellList(output, &spine, style);
  return WithLineFeeds(output.Text() != nullptr ? output.Text() : "");
}

std::string CellPresentationText(const TComplex& complex) {
  TString text;
  TBoundaryCurvesPresentation::Write(text, complex, kCellsNamed);
  return WithLineFeeds(text.CStr() != nullptr ? text.CStr() : "");
}


bool ReadDetailsInput(const std::string& text, TDetailsDescription& description, int mode,
                      std::string* error) {
  if (IsDetailsText(text.c_str()) != 0) {
    if (ParseDetails(description, text.c_str(), mode) != 0) return true;
    TString status;
    GetLastStatusText(status);
    const std::string said = OneLine(status.CStr() != nullptr ? status.CStr() : "");
    if (error) *error = said.empty() ? "the details text cannot be read" : said;
    return false;
  }
  TDocumentSpine document;
  {
    TDocumentSpine::TScope scope(document);
    // The document's heap scope is held only for the parse and is popped at the end of this block.
    if (document.ParseDocumentText(text.c_str(), TOptionValues{}) == 0) {
      if (error) *error = ParseFailureText(document);
      return false;
    }
  }
  // A second spine after the first means the text held more than one component.
  if (document.Spine().Next() != nullptr) {
    if (error) *error = "the spine is not connected";
    return false;
  }
  // The details are made in the caller's heap context (the document's was
  // installed only for the parse), and let go of the spine's vertices before
  // the document goes.
  TStatusSuppressionScope quiet;
  const bool made = description.FromSpine(document.Spine()) != 0;
  description.ResetBuildState();
  if (!made && error) *error = "the spine is not special: it has no details";
  return made;
}

std::string DetailFaceName(const TDetailsDescription& description, int detail, int face) {
  const TObjectHeader* object = description.DetailAt(detail).Object();
  const char* name = ObjectNameText(object);
  // When the object carries no name, its display name is used. Faces are 0-based inside and
  // 1-based in the text: face 0 of detail "A" is "A_1".
  return std::string(name != nullptr ? name : ObjectDisplayName(object)) + "_" + std::to_string(face + 1);
}

std::string ReadConnectedSpine(const std::string& text, TDocumentSpine& document) {
  if (document.ParseDocumentText(text.c_str(), TOptionValues{}) == 0) return ParseFailureText(document);
  // An empty string means one connected spine was read.
  if (document.Spine().Next() != nullptr) return "the spine is not connected";
  return {};
}
