// The report of the boundary and group presentations command and task: the
// boundary report of the spine, the document text, the simplest presentation
// of the fundamental group that the elimination search found, and the sphere
// report of the first boundary sphere. The presentation and the sphere report
// are made on a copy of the spine (the report writes into edge labels). The
// search runs until it is done or stopped; the option
// GroupPresentationSearchLimit (presentations visited; 0, the default, for
// none) can bound it, and a search that ended at the bound says so. A
// stopped search still reports the best presentation it found, with a line
// that says it was stopped. As a task, every better presentation is shown in
// the view while the search runs.
#include <string>

#include "foundation/message_box.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_grace.h"
#include "foundation/stop_poll.h"
#include "invariants/group_presentation_progress.h"
#include "invariants/group_presentation_search.h"
#include "invariants/group_presentation_sphere.h"
#include "model/spine.h"
#include "shell/computation_task.h"
#include "shell/document_spine.h"
#include "shell/dw_commands.h"
#include "shell/information_commands.h"
#include "shell/manifold_refusal.h"
#include "shell/string_text.h"
#include "shell/task_view.h"

namespace {

// The line after the presentation of a stopped search.
constexpr int kSearchStoppedId = 9271;

TCommandOutcome BoundaryGroups(TCommandRun& run, TTaskView* view) {
  // The search polls the command's own stop flag too (a caller's watchdog).
  TStopFlagScope stopScope(run.StopFlag());
  const TCommandOutcome boundary = RunBoundary(run);
  if (!run.HasSpine()) return boundary;
  // The presentation is that of the first component alone; a user who gave
  // several must not take it for the group of the whole.
  int components = 0;
  for (const TSpine* component = &run.Spine(); component != nullptr; component = component->Next()) ++components;
  if (components > 1) {
    ShowMessageBox("Only the first of " + std::to_string(components) +
                       " components was used for the group presentation",
                   TMessageButtons::Ok, TMessageIcon::Warning);
  }
  if (view != nullptr) view->SetInformationMode(true, std::string(run.output.Text()));
  TGroupPresentation presentation;
  TGroupPresentation best;
  TGroupSearchOutcome outcome;
  try {
    TPresentationSphere sphere(run.Spine());
    TGroupPresentationReport report(view, run.Text(), &sphere);
    presentation.Build(sphere.Active() ? sphere.Spine() : run.Spine(), sphere.RootVertex());
    report.Show(presentation);
    best = presentation;
    outcome = SearchGroupPresentation(
        presentation, best, static_cast<std::uint64_t>(run.Options().GroupPresentationSearchLimit),
        [&report](const TGroupPresentation& better) { report.Show(better); });
    run.output.NewLines(2);
    if (outcome.stopped) {
      // The copy of a large spine takes longer to tear down than a stop may.
      sphere.EndedByStop();
      // The stop has been taken; the report of the best presentation is
      // short work, and its sphere report is left out when it is not.
      TStopGraceScope grace(kStoppedReportGrace);
      report.EndAfterStop(run.output, best);
      run.output.NewLines(1);
      run.output.AppendText(FormatStringText(kSearchStoppedId, std::to_string(outcome.visited)).c_str());
      run.output.NewLines(1);
      run.stoppedWithReport = true;
    } else {
      report.End(run.output, best);
    }
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  }
  if (outcome.limitReached) {
    run.output.AppendText(("% the search stopped at its limit of " +
                           std::to_string(outcome.visited) +
                           " presentations (GroupPresentationSearchLimit)")
                              .c_str());
    run.output.NewLines(1);
  }
  // The presentation is that of the complex; a complex that does not
  // thicken is no spine of a manifold, and the report ends saying why.
  if (boundary == TCommandOutcome::kRefused) {
    run.output.NewLines(1);
    NoteWithoutManifold(run);
  }
  return boundary;
}

}  // namespace

TCommandOutcome RunBoundaryGroups(TCommandRun& run) { return BoundaryGroups(run, nullptr); }

void RunBoundaryGroupsTask(TComputationTask& task) {
  task.BeginComputation();
  if (TComputationTask::Aborted()) return;
  {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    TCommandRun run(document, task.DocumentText(), task.Options());
    BoundaryGroups(run, task.GetView());
    task.Output().AppendText(run.output.Text());
  }
  if (!TComputationTask::Aborted() && task.GetView() != nullptr) {
    task.GetView()->SetInformationMode(true, std::string(task.Output().Text()));
  }
  task.EndComputation();
}
