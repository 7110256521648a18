// The experiment `census-statistics`: homology tallies of a census text, or
// (with the argument `clean`) the text without the entries of the small link
// families, written to CleanedText.txt in the output folder.
#include <string>

#include "research/census_statistics.h"
#include "research/experiment.h"
#include "research/experiment_support.h"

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
    // A group or heading that cannot be read would be left out of the
    // tallies without a word, and the counts would look like a result.
    if (const std::string error = CensusTextError(run.Input()); !error.empty()) return ExperimentRefused(error);
    run.Progress("Tallying homology groups");
    run.Report(WithLineFeeds(PrintHomologyTypes(run.Input())));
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
