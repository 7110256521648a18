// The boundary-graph experiment: the boundary graph of a details text, after
// the separating-gluing probes have run on its details.
#include <string>

#include "presentations/details/boundary_graph.h"
#include "presentations/details/details_reader.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/spine_probes.h"

namespace {

std::string YesNo(bool value) { return value ? "yes" : "no"; }

TExperimentResult RunBoundaryGraph(TExperimentRun& run) {
  // Only standard input is read, so any argument is a usage error.
  if (!run.Arguments().empty()) {
    return ExperimentUsageError("boundary-graph takes no arguments (the details text comes on standard input)");
  }
  if (IsDetailsText(run.Input().c_str()) == 0) {
    return ExperimentRefused("standard input is not a details text (it must begin with \"Details\")");
  }
  TBoundaryGraph graph;
  std::string error;
  // The details must be read before Build; a read failure is reported with the reader's own
  // message.
  if (!ReadDetailsInput(run.Input(), graph.Details(), 2, &error)) return ExperimentRefused(error);
  graph.Build();

  TSpineProbeAnswers answers;
  // RunSpineProbes returns how many probes answered yes, and it updates the run's shared probe
  // counters.
  const int probes = RunSpineProbes(graph.Details(), run.State<TSpineProbeCounters>(), &answers);
  std::string report = "Details: " + std::to_string(graph.Details().DetailCount()) + "\n";
  report += "Probes answering yes: " + std::to_string(probes) + " of 3 (self-glued detail " +
            YesNo(answers.selfGlued) + ", separating pair " + YesNo(answers.pair.has_value()) +
            ", separating quadruple " + YesNo(answers.quadruple.has_value()) + ")\n";
  report += "Boundary graph: " + std::to_string(graph.VertexCount()) + " vertices (free faces), " +
            std::to_string(graph.EdgeCount()) + " edges, " +
            (graph.IsTrivalent() ? "trivalent" : "not trivalent (some gluing is incomplete)") + "\n";
  for (const TBoundaryGraphVertex& vertex : graph.Vertices()) {
    // Vertices are shown from 1. The vertex's detail counts from 1, so it is turned into a 0-based
    // index for DetailFaceName.
    report += std::to_string(vertex.index + 1) + ": " +
              DetailFaceName(graph.Details(), vertex.detail - 1, vertex.face) + " ->";
    for (int neighbour : vertex.neighbour) {
      // A negative neighbour is shown as "*", and the others from 1: neighbours {0, -1, 2} print "
      // 1 * 3".
      report += neighbour < 0 ? " *" : " " + std::to_string(neighbour + 1);
    }
    report += "\n";
  }
  run.Report(report);
  return ExperimentDone();
}

}  // namespace

// Registers the experiment under its command name with an empty argument synopsis.
TExperimentDriver BoundaryGraphExperiment() {
  return {"boundary-graph", "",
          "the boundary graph (one vertex per free face) of the details text on standard input",
          true, RunBoundaryGraph};
}
