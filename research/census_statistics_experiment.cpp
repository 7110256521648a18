// The experiment `census-statistics`: homology tallies of a census text, or
// (with the argument `clean`) the text without the entries of the small link
// families, written to CleanedText.txt in the output folder.
#include <string>

#include "research/census_statistics.h"
#include "research/experiment.h"
#include "research/experiment_support.h"

namespace {

TExperimentResult RunCensusStatistics(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "clean")) {
    return ExperimentUsageError("census-statistics takes no argument, or the word 'clean'");
  }
  if (run.Input().find_first_not_of(" \t\r\n") == std::string::npos) {
    return ExperimentRefused("the census text is empty");
  }
  if (arguments.empty()) {
    run.Progress("Tallying homology groups");
    run.Report(WithLineFeeds(PrintHomologyTypes(run.Input())));
    return ExperimentDone();
  }
  run.Progress("Cleaning the table text");
  const TCleanedText cleaned = CleanTableText(run.Input());
  run.WriteOutputFile("CleanedText.txt", cleaned.text);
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
