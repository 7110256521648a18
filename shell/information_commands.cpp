#include "shell/information_commands.h"

#include "shell/line_wrapping.h"
#include "shell/manifold_refusal.h"
#include "shell/spine_reports.h"
#include "shell/structure_reports.h"

namespace {

TCommandOutcome Outcome(bool refused) {
  return refused ? TCommandOutcome::kRefused : TCommandOutcome::kDone;
}

}  // namespace

TCommandOutcome RunViewBoundaryCurves(TCommandRun& run) {
  run.show = TCommandShow::kNothing;
  if (run.InformationMode()) return TCommandOutcome::kRefused;
  int converted = ConvertPresentation(run.Document(), run.Text(), kBoundaryCurvesStyle,
                                      run.Options(), run.output);
  if (converted <= 0) return Outcome(converted < 0);
  run.show = TCommandShow::kDocumentText;
  return TCommandOutcome::kDone;
}

TCommandOutcome RunViewDetails(TCommandRun& run) {
  run.show = TCommandShow::kNothing;
  if (run.InformationMode()) return TCommandOutcome::kRefused;
  int converted =
      ConvertPresentation(run.Document(), run.Text(), kDetailsStyle, run.Options(), run.output);
  if (converted <= 0) return Outcome(converted < 0);
  run.show = TCommandShow::kDocumentText;
  return TCommandOutcome::kDone;
}

// The short information of a complex that does not thicken still describes
// the complex, and says why it does not thicken; it is no manifold's. A
// document of one word that is neither code says why last.
TCommandOutcome RunShortInformation(TCommandRun& run) {
  run.Parse();
  PrintShortInformation(run.Document(), run.Text(), run.output, run.transformed);
  const bool failed = !run.HasSpine() || ThickeningFailed(run);
  if (const std::string note = CodeWordNote(run); failed && !note.empty()) {
    run.output.AppendText(note.c_str());
    run.output.NewLines(1);
  }
  return Outcome(failed);
}

TCommandOutcome RunDetails(TCommandRun& run) {
  run.Parse();
  int printed = PrintDetails(run.Document(), run.Text(), run.output, 1);
  return Outcome(!run.HasSpine() || printed == 0);
}

TCommandOutcome RunBoundary(TCommandRun& run) {
  run.Parse();
  // The report of a complex that does not thicken says why first, then
  // describes the boundary it would have.
  run.refusalReason = PrintBoundary(run.Document(), run.output);
  return Outcome(!run.HasSpine() || !run.Spine().IsThickened());
}

TCommandOutcome RunBoundaryCurves(TCommandRun& run) {
  run.Parse();
  PrintBoundaryCurves(run.Document(), run.output);
  return Outcome(!run.HasSpine());
}

// The homology group of the document's complex: the manifold's for a spine
// that thickens, and for a complex that does not (a disc left by the
// reductions, a polyhedron with a one-sided cell) the complex's own, which is
// just as well defined. The note then says that the complex is no spine of a
// 3-manifold, and why. A complex that is not even special is no spine the
// document was meant to give (a misspelt keyword reads as such cells): its
// group is printed, but the status says that no spine came of the text, so
// that a script does not take the group for a manifold's.
TCommandOutcome RunHomologyGroup(TCommandRun& run) {
  run.Parse();
  int printed = PrintHomologyGroupReport(run.Document(), run.output, 1);
  NoteComplexOnly(run);
  const bool notSpecial = run.HasSpine() && ThickeningFailed(run) && run.Spine().IsSpecial(1) != 1;
  if (notSpecial && printed != 0)
    run.refusalReason = "the text gives no special spine; the group printed is that of its 2-complex";
  return Outcome(!run.HasSpine() || printed == 0 || notSpecial);
}

// The list of the moves made on the document's spine since it was read; a
// document whose text was not read into a spine yet has none.
TCommandOutcome RunTransformationList(TCommandRun& run) {
  if (!run.HasSpine()) {
    run.output.AppendText(
        "There is no transformation list: no move has been made on a spine of this document");
    run.output.NewLines(1);
    run.messageOnly = true;
    return TCommandOutcome::kRefused;
  }
  PrintTransformationList(run.Spine(), run.output);
  return TCommandOutcome::kDone;
}

TCommandOutcome RunDialogWithDebugging(TCommandRun& run) {
  WrapTextLines(run.output, run.Text());
  return TCommandOutcome::kDone;
}
