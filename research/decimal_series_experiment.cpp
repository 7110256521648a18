// The experiment `decimal-series`: the sum of the first two terms of the
// decimal series, printed as the fixed-point decimal it is.
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/fixed_decimal.h"

namespace {

TExperimentResult RunDecimalSeries(TExperimentRun& run) {
  if (!run.Arguments().empty()) return ExperimentUsageError("decimal-series takes no arguments");
  std::string report;
  for (unsigned a = 1; a <= 2; ++a) {
    report += "term " + std::to_string(a) + "\t" + WithLineFeeds(DecimalTerm(a).Text());
  }
  report += "sum\t" + WithLineFeeds(DecimalSeriesSum());
  run.Report(report);
  return ExperimentDone();
}

}  // namespace

TExperimentDriver DecimalSeriesExperiment() {
  return {"decimal-series", "",
          "the sum of (-1)^(a+1) (81 a^2 4^a - 12) / 5^a for a = 1, 2 in 20-digit fixed-point decimals",
          false, RunDecimalSeries};
}
