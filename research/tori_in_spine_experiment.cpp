// The experiment `tori-in-spine`: edge pairs of the spine on standard input
// that bound tori in its thickening.
#include "model/spine.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/tori_in_spine.h"
#include "shell/document_spine.h"

namespace {

TExperimentResult RunToriInSpine(TExperimentRun& run) {
  if (!run.Arguments().empty()) {
    return ExperimentUsageError("tori-in-spine takes no arguments (the spine comes on standard input)");
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (document.ParseDocumentText(run.Input().c_str(), TOptionValues{}) == 0) {
    return ExperimentRefused(ParseFailureText(document));
  }
  TSpine& spine = document.Spine();
  if (spine.Next() != nullptr) return ExperimentRefused("the spine is not connected");
  document.EnsureThickened();
  if (!spine.IsThickened()) {
    return ExperimentRefused("the spine does not thicken: " + document.ThickeningError());
  }
  std::string report;
  FindToriInSpine(&report, spine, run.State<TToriSearchCounts>());
  run.Report(WithLineFeeds(report));
  return ExperimentDone();
}

}  // namespace

TExperimentDriver ToriInSpineExperiment() {
  return {"tori-in-spine", "",
          "edge pairs of the spine on standard input that bound tori in its thickening", true,
          RunToriInSpine};
}
