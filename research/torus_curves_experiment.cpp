// The experiment `torus-curves [TORUS]`: the coordinate arcs on a boundary
// torus of the spine on standard input.
#include <optional>
#include <string>
#include <vector>

#include "model/spine.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/torus_curves.h"
#include "shell/document_spine.h"

namespace {

std::string EdgeList(const std::vector<int>& numbers) {
  std::string text;
  // Each number gets a leading space, so the output reads "first: 4 7 9"; an empty arc leaves
  // "first:" alone.
  for (int n : numbers) text += " " + std::to_string(n);
  return text;
}

TExperimentResult RunTorusCurves(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() > 1) return ExperimentUsageError("torus-curves takes at most one torus number (from 1)");
  // Users count tori from 1 and the default is the first torus. The call below passes torus - 1
  // because TraceTorusCoordinateCurves counts from 0.
  int torus = 1;
  if (arguments.size() == 1) {
    const std::optional<int> given = ParseExperimentCount(arguments[0], 1, 1000000);
    if (!given) return ExperimentUsageError("torus '" + arguments[0] + "' is not a number from 1");
    torus = *given;
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (const std::string refused = ReadConnectedSpine(run.Input(), document); !refused.empty()) {
    return ExperimentRefused(refused);
  }
  TTorusCurves curves;
  std::string error;
  // Any failure becomes a refusal carrying the callee's reason: no thickening, no such torus, no
  // coordinates, or an arc that breaks off.
  if (!TraceTorusCoordinateCurves(document.Spine(), torus - 1, curves, &error)) return ExperimentRefused(error);
  // The surface number is the number of the torus's component object, which differs from the torus
  // ordinal given by the user.
  run.Report("Torus " + std::to_string(torus) + " (surface " + std::to_string(curves.torusNumber) +
             "): arcs from vertex " + std::to_string(curves.p) + " to vertex " + std::to_string(curves.q) + "\n");
  run.Report("first:" + EdgeList(curves.first) + "\n");
  run.Report("second:" + EdgeList(curves.second) + "\n");
  run.Report("diagonal:" + EdgeList(curves.diagonal) + "\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver TorusCurvesExperiment() {
  return {"torus-curves", "[TORUS]",
          "the edges of the three coordinate arcs on a boundary torus (default 1) of the spine on standard input", true,
          RunTorusCurves};
}
