// The experiment `census-statistics`: homology tallies of a census text, or
// (with the argument `clean`) the text without the entries of the small link
// families, written to CleanedText.txt in the output folder.
#include <string>
#include <vector>

#include "research/census_statistics.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/quoted_text.h"

namespace {

// Whether "ty N" (N a number) stands in the text: a census section heading.
bool HasSectionHeading(const std::string& text) {
  for (std::size_t at = text.find("ty "); at != std::string::npos; at = text.find("ty ", at + 1)) {
    std::size_t digit = at + 3;
    while (digit < text.size() && text[digit] == ' ') ++digit;
    if (digit < text.size() && text[digit] >= '0' && text[digit] <= '9') return true;
  }
  return false;
}

// Whether some line holds what a table text holds: a homology group, a
// dropped link family or "Type2".
bool LooksLikeTableText(const std::string& text) {
  if (text.find("H_1=") != std::string::npos || text.find("Type2") != std::string::npos) return true;
  for (const std::string& pattern : CleanedLinkPatterns())
    if (text.find(pattern) != std::string::npos) return true;
  return false;
}

// One note naming the first few words that count in no tally, with their
// lines, and how many more there are.
void NoteUntalliedWords(TExperimentRun& run, const std::vector<TUntalliedCensusWord>& words) {
  if (words.empty()) return;
  constexpr std::size_t kNamed = 10;
  std::string note = std::to_string(words.size()) + (words.size() == 1 ? " word counts" : " words count") +
                     " in no tally (no homology group, or a section number beyond 2^31):";
  for (std::size_t i = 0; i < words.size() && i < kNamed; ++i) {
    note += (i == 0 ? " line " : ", line ") + std::to_string(words[i].line) + " '" + QuotedText(words[i].word) + "'";
  }
  if (words.size() > kNamed) note += " and " + std::to_string(words.size() - kNamed) + " more";
  run.Note(note);
}

TExperimentResult RunCensusStatistics(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "clean")) {
    return ExperimentUsageError("census-statistics takes no argument, or the word 'clean'");
  }
  if (run.Input().find_first_not_of(" \t\r\n") == std::string::npos) {
    return ExperimentRefused("the census text is empty");
  }
  // Tallies of a text that is no census would be all zeros and look like a result.
  if (arguments.empty() && (!HasSectionHeading(run.Input()) || run.Input().find("H_1=") == std::string::npos)) {
    return ExperimentRefused(
        "the text is no census: it needs sections headed \"ty N\" whose manifold lines carry \"H_1=...\"");
  }
  if (!arguments.empty() && !LooksLikeTableText(run.Input())) {
    return ExperimentRefused(
        "the text is no table text: no line holds a homology group (H_1=...), a link family of the cleaning or "
        "Type2");
  }
  if (arguments.empty()) {
    run.Progress("Tallying homology groups");
    run.Report(WithLineFeeds(PrintHomologyTypes(run.Input())));
    // Words that are no group, and headings no section number reaches, count
    // nowhere, as groups off the list do; the reader hears of them.
    NoteUntalliedWords(run, UntalliedCensusWords(run.Input()));
    return ExperimentDone();
  }
  run.Progress("Cleaning the table text");
  const TCleanedText cleaned = CleanTableText(run.Input());
  run.WriteOutputFile("CleanedText.txt", WithCrLfLineEnds(cleaned.text));
  const std::vector<std::string>& patterns = CleanedLinkPatterns();
  std::string report = "Kept " + std::to_string(cleaned.kept) + " lines\n";
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    report += "Dropped " + patterns[p] + ": " + std::to_string(cleaned.dropped[p]) + "\n";
  }
  report += "Dropped Type2: " + std::to_string(cleaned.dropped.back()) + "\n";
  run.Report(report);
  return ExperimentDone();
}

}  // namespace

TExperimentDriver CensusStatisticsExperiment() {
  return {"census-statistics", "[clean]",
          "homology tallies per section of a census text; 'clean' drops small link entries",
          true, RunCensusStatistics};
}
