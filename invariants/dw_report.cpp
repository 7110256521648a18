// The report of the DW invariants command and task: the marker " T_", two
// line breaks, the invariant, and a comment line with the raw state sum it
// was normalised from. When the sum ran on another spine than the given one,
// a note says which beside the report (standard error on the command line,
// the status bar in the desktop program).
//
// The spine is first reduced by inverse T-moves (state_sum_spine.h), as for
// the Turaev-Viro invariants: the work doubles with every vertex of the
// spine summed, and the moves keep the manifold and the number of boundary
// spheres, so the value does not change. Then it goes through the
// pre-reductions, so that every dual tetrahedron has its corners in four
// classes; the raw sum grows by a factor 2 with every vertex class a
// subdivision adds, so it is printed divided by 2^(b-1) (b the vertex
// classes of the split spine's dual triangulation, that is the boundary
// surfaces of its thickening), which makes the value independent of the
// spine: the order-3 Turaev-Viro invariant of a closed manifold.
//
// A spine of a manifold with boundary is summed the same way. Its dual
// triangulation has a vertex for each boundary surface of the manifold too,
// whose link is that surface, not a sphere; the triangulation is one of the
// manifold with each boundary surface coned off to a point, M^, and the sum
// of all its tetrahedra is still a cycle mod 2. So the weight of a colouring,
// (-1)^<x^3, [M^]>, still does not change by a coboundary, and the raw sum is
// 2^(b-1) times the sum over H^1(M^; Z/2) of (-1)^<x^3, [M^]>: an invariant
// of M^, hence of the manifold, whatever spine of it is given.
#include <stdexcept>
#include <string>

#include <gmpxx.h>

#include "foundation/stop_poll.h"
#include "invariants/dw_calculator.h"
#include "invariants/dw_pre_reductions.h"
#include "invariants/state_sum_spine.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "shell/manifold_refusal.h"
#include "shell/computation_task.h"
#include "shell/document_spine.h"
#include "shell/dw_commands.h"
#include "shell/spine_reports.h"
#include "shell/task_view.h"

namespace {

void AppendLine(TOutput& output, const std::string& text) {
  output.AppendText(text.c_str());
  output.NewLines(1);
}

void RefuseDisconnectedSpine(TOutput& output) {
  AppendLine(output, "Given spine is not connected");
  AppendLine(output, "(the program computes DW-Invariants only for connected spines)");
}

void RefuseNonSpecialSpine(TOutput& output) {
  AppendLine(output, "Given spine is not special");
  AppendLine(output, "(the program computes DW-Invariants only for special spines)");
}

TCommandOutcome DWInvariants(TCommandRun& run) {
  run.Parse();
  if (!run.HasSpine()) {
    // Why the document gives no spine: the reader's reason.
    ShowEmptySpineReport(run.output);
    return TCommandOutcome::kRefused;
  }
  TSpine& spine = run.Spine();
  if (spine.Next() != nullptr) {
    RefuseDisconnectedSpine(run.output);
    return TCommandOutcome::kRefused;
  }
  if (spine.IsSpecial(0) == 0) {
    RefuseNonSpecialSpine(run.output);
    return TCommandOutcome::kRefused;
  }
  // A polyhedron without a thickening is no spine of a 3-manifold: the
  // pre-reductions would run on it and fail for a reason that is not the one.
  if (NoteWithoutManifold(run)) return TCommandOutcome::kRefused;
  TDWCalculator calculator;
  TStateSumSpine reduction;
  std::unique_ptr<TSpine> built;
  try {
    reduction = ReduceSpineForStateSum(spine);
    try {
      calculator.Setup(ReduceForDW(reduction.reduced ? *reduction.reduced : spine, built));
    } catch (const std::invalid_argument&) {
      // Connected (tested above): what the setup refuses is a spine whose
      // details are not those of a special spine.
      RefuseNonSpecialSpine(run.output);
      return TCommandOutcome::kRefused;
    } catch (const std::runtime_error& error) {
      AppendLine(run.output, std::string("The pre-reductions failed: ") + error.what());
      return TCommandOutcome::kRefused;
    }
    if (calculator.Compute() != TDWCalculator::kDone) return TCommandOutcome::kStopped;
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  }
  const int b = calculator.CornerClassCount();
  mpq_class value(calculator.Sum());
  value /= mpz_class(1) << (b - 1);
  value.canonicalize();
  run.output.AppendText(" T_");
  run.output.NewLines(2);
  AppendLine(run.output, value.get_str());
  if (const std::string note = SummedSpineNote(reduction); !note.empty()) run.note += note + "\r\n";
  // Closed: every boundary surface of the thickening is a sphere.
  const std::string surfaces =
      calculator.IsClosed()
          ? std::to_string(b) + " boundary spheres"
          : std::to_string(b) + " boundary surfaces (" + std::to_string(b - calculator.SphereClassCount()) +
                " of them the manifold's own, coned off)";
  AppendLine(run.output, "% state sum " + calculator.Sum().get_str() + " over " +
                             std::to_string(calculator.VertexCount()) + " vertices of " +
                             (built ? "that spine with its loop edges split" : "that spine") + ", with " +
                             surfaces + ", divided by 2^" + std::to_string(b - 1));
  return TCommandOutcome::kDone;
}

}  // namespace

// A refusal's output holds only why: the command line prints it as an error.
TCommandOutcome RunDWInvariants(TCommandRun& run) {
  const TCommandOutcome outcome = DWInvariants(run);
  if (outcome == TCommandOutcome::kRefused) run.messageOnly = true;
  return outcome;
}
