// The "&Epsilon-Invariant" command: the invariant, then the given spine's
// 2-cells and, for small polyhedra, one line per simple subpolyhedron. A stop
// (the enumeration visits up to 2^n subsets) shows nothing half-done.
//
// A spine of more cells than are listed is summed on the spine reduced by
// T-moves and their inverses (state_sum_spine.h): the invariant is unchanged
// by them (it is the order-5 homologically trivial Turaev-Viro part), and so
// is the number of boundary spheres, while the enumeration halves with every
// cell saved. The listing stays that of the given spine, and a line after the
// invariant says which spine was summed.
//
// A spine of a closed manifold M with b > 1 balls removed (the dual spine of
// a triangulation with b vertices) has the invariant of M times (eps+2)^(b-1),
// the factor of each further boundary sphere (eps+2 is the value of the
// twice punctured S^3). The duplicate control divides that factor out, to
// compare manifolds whatever spines they came from (DivideByPuncture).
#include <stdexcept>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "foundation/string_table.h"
#include "invariants/epsilon_invariant.h"
#include "invariants/state_sum_spine.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "shell/object_printers.h"
#include "shell/spine_reports.h"
#include "shell/surface_commands.h"
#include "model/quiet_scope.h"

int BoundarySpheres(const TSpine& spine) {
  TSpine copy;
  spine.CopyTo(copy);
  int thickened = 0;
  {
    TQuietScope quiet;
    thickened = copy.IsThickened() ? 1 : copy.Thicken(2);
  }
  if (thickened == 0) return 0;
  for (int i = 0; i < copy.BoundaryCount(); ++i) {
    if (copy.BoundarySurfaceAt(i) == nullptr || copy.BoundarySurfaceAt(i)->SurfaceClass() != 1) return 0;
  }
  return copy.BoundaryCount();
}

bool DivideByPuncture(TEpsilonNumber& value) {
  // (a + b eps) / (2 + eps) = (a + b eps)(3 - eps) / 5, since the conjugate
  // of 2 + eps is 3 - eps and their product is 5.
  std::int64_t a = 0;
  std::int64_t b = 0;
  value.Get(a, b);
  TEpsilonNumber product(a, b);
  product.Multiply(TEpsilonNumber(3, -1));
  product.Get(a, b);
  if (a % 5 != 0 || b % 5 != 0) return false;
  value.Set(a / 5, b / 5);
  return true;
}

TCommandOutcome RunEpsilonInvariant(TCommandRun& run) {
  if (run.Parse() == 0 && !run.HasSpine()) {
    ShowEmptySpineReport(run.output);
    return TCommandOutcome::kRefused;
  }
  // The sum runs over the subpolyhedra of one polyhedron; on a chain of
  // components it would take the first alone, and its value would depend on
  // the order the text lists them in.
  if (run.Spine().Next() != nullptr) {
    run.output.AppendText(
        "Given polyhedron is not connected\n(the program computes the Epsilon-invariant for connected polyhedra "
        "only)");
    run.output.NewLines(1);
    run.messageOnly = true;
    return TCommandOutcome::kRefused;
  }
  TEpsilonCalculator calculator;
  try {
    // The listing is of the given spine: its 2-cells, its subpolyhedra when
    // it has few cells (then the sum over them is cheap, and is the value),
    // and the line of the whole polyhedron. Only a larger special spine is
    // summed on a spine reduced by T-moves; a spine that is not special is
    // refused below as it is.
    TSpine& given = run.Spine();
    TStateSumSpine reduction;
    const bool listed = given.Objects().CountOfKind(kCellKind) <= kEpsilonListedCells;
    if (!listed && given.IsSpecial(2) != 0) reduction = ReduceSpineForStateSum(given);
    TSpine& summed = reduction.reduced ? *reduction.reduced : given;
    TOutput report;
    if (!ComputeEpsilonInvariant(calculator, summed, reduction.reduced ? nullptr : &report)) {
      run.output.AppendText(report.Text());
      return TCommandOutcome::kRefused;
    }
    if (reduction.reduced) {
      calculator.AppendResult(report);
      PrintCellList(report, &given, 2);
      report.NewLines(1);
      TEpsilonCalculator whole;
      whole.LoadSpine(given);
      whole.AppendWholePolyhedronLine(report);
    }
    // Which spine was summed is a note beside the report, not a line of it.
    if (const std::string note = SummedSpineNote(reduction); !note.empty()) run.note += note + "\r\n";
    run.output.AppendText(report.Text());
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  } catch (const Out_of_Range&) {
    run.output.AppendText(std::string(StringTableText(9860).value_or("")).c_str());
    return TCommandOutcome::kRefused;
  }
  return TCommandOutcome::kDone;
}
