// The experiment `coverings D`: the connected d-sheeted cyclic coverings of
// the spine on standard input, one line each, and their cell presentations
// in the file coverings.txt.
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "research/covering_builder.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"

namespace {

TExperimentResult RunCoverings(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  const std::optional<int> degree =
      arguments.size() == 1 ? ParseExperimentCount(arguments[0], 2, 64) : std::nullopt;
  if (!degree) {
    return ExperimentUsageError("coverings takes the number of sheets, 2 to 64 (the spine comes on standard input)");
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (document.ParseDocumentText(run.Input().c_str(), TOptionValues{}) == 0) {
    return ExperimentRefused(ParseFailureText(document));
  }
  TCoveringBuilder builder;
  std::string error;
  if (builder.SetSource(document.Spine(), &error) == 0) return ExperimentRefused(error);
  run.Progress("coverings: " + std::to_string(*degree) + " sheets");
  // The builder keeps the covers it has built when a stop interrupts it:
  // they are reported and written before the stop goes on to the caller.
  auto keep = [&] {
    std::string cells;
    for (std::size_t j = 0; j < builder.Coverings().size(); ++j) {
      cells += "# covering " + std::to_string(j + 1) + "\n" + builder.Coverings()[j].cells + "\n";
    }
    if (!builder.Coverings().empty()) run.WriteOutputFile("coverings.txt", cells);
    run.Report(builder.ReportText(*degree));
  };
  try {
    if (builder.Build(*degree, &error) == 0) return ExperimentRefused(error);
  } catch (const TComputationStopped&) {
    run.Report("Stopped after " + std::to_string(builder.Counts().colourings) + " colourings\n");
    keep();
    throw;
  }
  keep();
  return ExperimentDone();
}

}  // namespace

TExperimentDriver CoveringsExperiment() {
  return {"coverings", "D", "the connected D-sheeted cyclic coverings of the spine on standard input", true,
          RunCoverings};
}
