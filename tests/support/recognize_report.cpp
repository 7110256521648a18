#include "support/recognize_report.h"

#include <cctype>
#include <chrono>
#include <optional>

#include "model/quiet_scope.h"
#include "model/spine.h"
#include "recognition/recognition_input.h"
#include "recognition/result_table.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// "\t<k>\t<name>": the k-th of several presentations; its name, or false.
bool NumberedPresentation(const std::string& line, std::string& name) {
  if (line.size() < 3 || line[0] != '\t' || std::isdigit(static_cast<unsigned char>(line[1])) == 0) return false;
  std::size_t at = 1;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) ++at;
  if (at >= line.size() || line[at] != '\t') return false;
  name = line.substr(at + 1);
  return true;
}

struct TParsed {
  std::string summary;
  std::vector<std::string> names;
  // The first presentation's line as shown alone (name and summary).
  std::string first;
};

// The name of a single presentation's line: up to the summary line, which
// begins with the ten blanks of what was cut off, the blank before a
// geometry or a tab. A name holds single blanks only before words and
// parentheses of its own ("Seifert manifold (S^2,...)", "Dehn filling
// Q2_2(5,1)"), so the summary line is found from the end of the name: the
// geometries are known words.
std::string NameOfLine(const std::string& line) {
  std::size_t end = line.find('\t');
  // A torus bundle's list of numbers follows its matrix after a tab.
  if (end != std::string::npos && line.compare(end, 2, "\t{") == 0) end = line.find('\t', end + 1);
  if (end == std::string::npos) end = line.size();
  std::string name = line.substr(0, end);
  if (const std::size_t blanks = name.find("          "); blanks != std::string::npos) name.resize(blanks);
  for (const char* geometry : {" Nongeometric", " S^2xR", " Flat", " H^2xR", " Elliptic", " Nil", " SL_2R", " Sol",
                               " Hyperbolic"}) {
    const std::string g = geometry;
    if (name.size() >= g.size() && name.compare(name.size() - g.size(), g.size(), g) == 0) {
      name.resize(name.size() - g.size());
      break;
    }
  }
  return name;
}

TParsed Parse(const std::string& shown) {
  TParsed parsed;
  const std::vector<std::string> lines = Lines(shown);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string name;
    if (NumberedPresentation(lines[i], name) && name.rfind("Item ", 0) != 0) {
      // Several presentations: the summary line stands before the first.
      // Between two presentations stand the items of a sum or a molecule.
      parsed.summary = i > 0 ? lines[i - 1] : std::string();
      for (std::size_t k = i; k < lines.size(); ++k) {
        if (NumberedPresentation(lines[k], name) && lines[k].rfind("\t" + std::to_string(parsed.names.size() + 1) + "\t", 0) == 0)
          parsed.names.push_back(name);
      }
      if (!parsed.names.empty()) parsed.first = parsed.names.front() + parsed.summary;
      return parsed;
    }
  }
  for (const std::string& line : lines) {
    if (line.size() < 2 || line[0] != '\t' || line.rfind("\tItem ", 0) == 0) continue;
    parsed.first = line.substr(1);
    const std::string name = line.find(" items :") != std::string::npos
                                 ? parsed.first.substr(0, parsed.first.find(" items :") + 8)
                                 : NameOfLine(parsed.first);
    parsed.names.push_back(name);
    parsed.summary = parsed.first.substr(name.size());
    return parsed;
  }
  return parsed;
}

}  // namespace

std::string RecognizedLine(const std::string& shown) { return Parse(shown).first; }

std::string RecognizedName(const std::string& shown) {
  const TParsed parsed = Parse(shown);
  return parsed.names.empty() ? std::string() : parsed.names.front();
}

std::vector<std::string> RecognizedNames(const std::string& shown) { return Parse(shown).names; }

std::string RecognizedSummary(const std::string& shown) { return Parse(shown).summary; }

std::vector<std::vector<std::string>> RecognizedSumItems(const std::string& shown) {
  std::vector<std::vector<std::string>> sums;
  for (const std::string& line : Lines(shown)) {
    if (line.find("A connected sum of ") != std::string::npos && line.find(" items :") != std::string::npos) {
      sums.emplace_back();
      continue;
    }
    const std::size_t dash = line.find("  - ");
    if (sums.empty() || line.rfind("\tItem ", 0) != 0 || dash == std::string::npos) continue;
    sums.back().push_back(line.substr(dash + 4));
  }
  return sums;
}

TRecognitionOutcome RecognitionOutcomeOnText(const std::string& text, int mode, const TOptionValues& options) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TCommandRun run(document, text, options);
  std::string homology;
  TSpine* spine = RecognitionInput(run, homology);
  if (spine == nullptr) return {};
  PrepareMoves(options);
  TManifoldTable table;
  table.SetKind(kTableSingleCommand);
  table.SetOutputMoveList(options.OptionsOutputMoveList == 1);
  TRecognitionDriver driver(table, mode);
  driver.SetSimplifyFirst(options.OptionsTryToSimplifySpineBeforeRecognizing, options.AllVariantsStepToMakeAll,
                          options.AllVariantsStepToMakeAll);
  driver.SetOutputMoveList(options.OptionsOutputMoveList);
  driver.SetTimeLimit(std::chrono::milliseconds(options.MaxAllVariantsTime));
  std::optional<TQuietScope> quiet;
  if (options.OptionsOutputMoveList != 1) quiet.emplace();
  return driver.Recognize(*spine);
}
