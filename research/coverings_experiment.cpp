// The experiment `coverings D`: the D-sheeted cyclic coverings of the spine
// on standard input given by colourings of its edges, branched over its
// first 2-cell (or over the cells that fail to thicken).
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "research/covering_builder.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"

namespace {

TExperimentResult RunCoverings(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  const std::optional<int> degree = arguments.size() == 1 ? ParseExperimentCount(arguments[0], 2, 64) : std::nullopt;
  if (!degree) {
    return ExperimentUsageError("coverings takes the number of sheets, 2 to 64 (the spine comes on standard input)");
  }
  const int sheets = *degree;
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (document.ParseDocumentText(run.Input().c_str(), TOptionValues{}) == 0) {
    return ExperimentRefused(ParseFailureText(document));
  }
  TCoveringBuilder builder;
  std::string error;
  if (builder.SetSource(document.Spine(), &error) == 0) return ExperimentRefused(error);
  run.Progress("coverings: " + std::to_string(sheets) + " sheets");
  try {
    if (builder.Build(sheets, &error) == 0) return ExperimentRefused(error);
  } catch (const TComputationStopped&) {
    // The covers built before the stop are reported; the stop goes on to
    // the caller, which keeps the report.
    run.Report("Stopped after " + std::to_string(builder.Counts().colourings) + " colourings\n\n");
    run.Report(WithLineFeeds(builder.ReportText()));
    throw;
  }
  run.Report(WithLineFeeds(builder.ReportText()));
  return ExperimentDone();
}

}  // namespace

TExperimentDriver CoveringsExperiment() {
  return {"coverings", "D",
          "the D-sheeted cyclic coverings of the spine on standard input, branched over its first cell or over the "
          "cells that fail to thicken",
          true, RunCoverings};
}
