// The experiment `tori-in-spine`: edge pairs of the spine on standard input
// that bound tori in its thickening; with the argument `completions`, the
// 288 completions of the text on standard input by two glued triangles.
#include "model/spine.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/tori_in_spine.h"
#include "research/triangle_completions.h"
#include "shell/document_spine.h"

namespace {

TExperimentResult RunToriInSpine(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != "completions")) {
    return ExperimentUsageError(
        "tori-in-spine takes no argument, or the word 'completions' (the text comes on standard input)");
  }
  if (arguments.size() == 1) {
    if (run.Input().find_first_not_of(" \t\r\n") == std::string::npos) {
      return ExperimentRefused("the base text is empty");
    }
    unsigned distinct = 0;
    const std::string report = PrintTriangulationSymmetries(run.Input(), &distinct);
    run.WriteOutputFile("completions.txt", report);
    run.Report(WithLineFeeds(report));
    run.Report(std::to_string(distinct) + " distinct spines\n");
    return ExperimentDone();
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (const std::string refused = ReadConnectedSpine(run.Input(), document); !refused.empty()) {
    return ExperimentRefused(refused);
  }
  TSpine& spine = document.Spine();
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
  return {"tori-in-spine", "[completions]",
          "edge pairs of the spine on standard input that bound tori; 'completions': two glued triangles", true,
          RunToriInSpine};
}
