// The experiment `representation-counts GROUP`: |Hom(pi_1, GROUP)| for the
// special spine with two vertices on standard input.
#include "model/object_header.h"
#include "model/spine.h"
#include "invariants/group_presentation.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/finite_groups.h"
#include "research/representation_counts.h"
#include "shell/document_spine.h"

namespace {

constexpr const char* kGroupNames = "Z2..Z9, Q8, S3, S4, S5, D5, D7, D8";

TExperimentResult RunRepresentationCounts(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() != 1) {
    return ExperimentUsageError(std::string("representation-counts takes one group: ") + kGroupNames);
  }
  const std::optional<TFiniteGroup> group = FiniteGroupByName(arguments[0]);
  if (!group) {
    return ExperimentUsageError("unknown group '" + arguments[0] + "': the groups are " + kGroupNames);
  }
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  if (const std::string refused = ReadConnectedSpine(run.Input(), document); !refused.empty()) {
    return ExperimentRefused(refused);
  }
  TSpine& spine = document.Spine();
  // The presentation of pi_1 read off the cells is that of the manifold only
  // for a special spine; any other polyhedron would give a count of nothing.
  if (spine.IsSpecial(0) != 1) {
    return ExperimentRefused("the polyhedron is not a special spine; representation counts take a special spine");
  }
  // The counts are tabulated for the small spines of complexity two; a larger
  // spine would mean |G|^(V+1) tuples, far beyond a table's reach.
  const int vertices = spine.Objects().CountOfKind(kVertexKind);
  if (vertices != 2) {
    return ExperimentRefused("the spine has " + std::to_string(vertices) + (vertices == 1 ? " vertex" : " vertices") +
                             "; representation counts take a spine with exactly two");
  }
  TGroupPresentation presentation;
  presentation.Build(spine);
  const std::uint64_t count = CountHomomorphisms(presentation, *group);
  run.Report("|Hom(pi_1, " + group->Name() + ")| = " + std::to_string(count) + "\n");
  return ExperimentDone();
}

}  // namespace

TExperimentDriver RepresentationCountsExperiment() {
  return {"representation-counts", "GROUP",
          "|Hom(pi_1, GROUP)| for the two-vertex spine on standard input (Z2..Z9 Q8 S3 S4 S5 D5 D7 D8)", true,
          RunRepresentationCounts};
}
