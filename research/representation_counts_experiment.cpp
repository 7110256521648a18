// The experiment `representation-counts [GROUP | table | compact]`: counts
// of homomorphisms of pi_1 of the special spine with two vertices on
// standard input into small finite groups, for one group or for the whole
// table of them.
#include "foundation/output.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickening_report.h"
#include "research/covering_builder.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/finite_groups.h"
#include "research/representation_counts.h"
#include "shell/document_spine.h"

namespace {

constexpr const char* kGroupNames = "Z2..Z19, Q8, S3, S4, S5, D3..D15";

TExperimentResult RunRepresentationCounts(TExperimentRun& run) {
  const std::vector<std::string>& arguments = run.Arguments();
  if (arguments.size() > 1) {
    return ExperimentUsageError(std::string("representation-counts takes one group (") + kGroupNames +
                                "), 'table' or 'compact'");
  }
  const std::string form = arguments.empty() ? "table" : arguments[0];
  std::optional<TFiniteGroup> group;
  if (form != "table" && form != "compact") {
    group = FiniteGroupByName(form);
    if (!group) {
      return ExperimentUsageError("unknown group '" + form + "': the groups are " + kGroupNames +
                                  " ('table' or 'compact' for all of them)");
    }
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
  if (!group) {
    TOutput output;
    std::string compact;
    FiniteGroupTables(&output, spine, form == "table" ? 1 : 2, &compact);
    run.Report(form == "table" ? WithLineFeeds(output.Text()) + "\n" : compact + "\n");
    return ExperimentDone();
  }
  TSpineCombinatorics combinatorics;
  if (!ReadSpineCombinatorics(spine, combinatorics)) return ExperimentRefused("the spine has an edge without ends");
  const std::uint64_t count = CountGroupRepresentations(combinatorics, nullptr, *group);
  run.Report("|Hom(pi_1, " + group->Name() + ")| = " + std::to_string(count) + "\n");
  // A spine that does not thicken has cells whose neighbourhood is no disc
  // times an interval; the second count takes their relations squared.
  TThickeningReport report;
  if (spine.Thicken(1, &report) == 0) {
    std::vector<int> marks(combinatorics.cells.size(), 0);
    for (std::size_t c = 0; c < marks.size() && c < report.cells.size(); ++c) marks[c] = report.cells[c].failed;
    run.Report("The spine does not thicken; with the words of the cells that fail squared: " +
               std::to_string(CountGroupRepresentations(combinatorics, &marks, *group)) + "\n");
  }
  return ExperimentDone();
}

}  // namespace

TExperimentDriver RepresentationCountsExperiment() {
  return {"representation-counts", "[GROUP | table | compact]",
          "homomorphism counts of pi_1 of the two-vertex spine on standard input into Z2..Z19 Q8 S3..S5 D3..D15", true,
          RunRepresentationCounts};
}
