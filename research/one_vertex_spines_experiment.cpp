// The experiment `one-vertex-spines [MAX]`: the one-vertex spines of the
// special spine on standard input, cut along its maximal trees, grouped by
// their sphere graphs; the cell presentations go to one-vertex-spines-cells.txt,
// each under a line with its number (graph.spine), signature and H_1.
#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/one_vertex_spines.h"
#include "shell/document_spine.h"

namespace {

TExperimentResult RunOneVertexSpines(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  std::optional<int> most = 2;
  if (arguments.size() > 1) most = std::nullopt;
  if (arguments.size() == 1) most = ParseExperimentCount(arguments[0], 0, 1000000);
  if (!most) {
    return ExperimentUsageError(
        "one-vertex-spines takes at most one argument, the number of different one-vertex spines after "
        "which it stops (2 when not given; 0 for every tree); the spine comes on standard input");
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (const std::string refused = ReadConnectedSpine(run.Input(), document); !refused.empty()) {
    return ExperimentRefused(refused);
  }
  TOneVertexSpineSearch search;
  std::string error;
  if (document.Spine().IsSpecial(1) == 0) return ExperimentRefused("the spine is not special");
  if (search.SetSource(document.Spine(), &error) == 0) return ExperimentRefused(error);
  run.Progress("one-vertex-spines: " + std::to_string(search.SourceVertices()) + " vertices");
  // A stop keeps what the search has found: it is reported and written
  // before the stop goes on to the caller.
  auto keep = [&] {
    std::string cells;
    for (std::size_t g = 0; g < search.Groups().size(); ++g) {
      const auto& spines = search.Groups()[g].spines;
      for (std::size_t s = 0; s < spines.size(); ++s) {
        cells += "# spine " + std::to_string(g + 1) + "." + std::to_string(s + 1) + ": " + spines[s].signature + " " +
                 spines[s].homology + "\n" + spines[s].cells + "\n";
      }
    }
    if (!cells.empty()) run.WriteOutputFile("one-vertex-spines-cells.txt", WithCrLfLineEnds(cells));
    TOutput report;
    search.Report(report);
    run.Report(report.Text());
  };
  try {
    search.Run(*most);
  } catch (const TComputationStopped&) {
    run.Report("Stopped after " + std::to_string(search.TreesBuilt()) + " trees\n");
    keep();
    throw;
  }
  keep();
  return ExperimentDone();
}

}  // namespace

TExperimentDriver OneVertexSpinesExperiment() {
  return {"one-vertex-spines", "[MAX]",
          "the one-vertex spines of the spine on standard input, cut along its maximal trees, by sphere graph",
          true, RunOneVertexSpines};
}
