#include "shell/move_commands.h"

#include "foundation/checked_int64.h"
#include "foundation/limit_clock.h"
#include "foundation/status_reporter.h"
#include "foundation/string_table.h"
#include "foundation/text_format.h"
#include "model/homology.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "moves/cell_reductions.h"
#include "shell/check_before_moves.h"
#include "shell/molecule_printer.h"
#include "shell/object_printers.h"
#include "shell/recognition_commands.h"
#include "shell/spine_reports.h"
#include "shell/structure_reports.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "foundation/heap_string.h"
#include "foundation/stop_poll.h"
#include "moves/move_types.h"
#include "moves/polygon_move_performer.h"
#include "moves/step_loop.h"

namespace {

// "%u reduction(s) done"
constexpr int kReductionsDoneId = 269;
// "%u transformation(s) done", "No transformation"
constexpr int kTransformationsDoneId = 265;
constexpr int kNoTransformationId = 268;
// The end of a big spine's step status.
constexpr char kStopHint[] = " To stop press Ctrl+Break";

// The spine changed: what was derived from it is dropped.
void SpineChanged(TSpine& spine) { spine.SetHomologyList(nullptr); }

// The check before the moves. One step (and step by step) asks, as the
// dialog does, whether to go on with a spine that does not thicken: the
// moves that need no thickening (collapsings, cell reductions) still apply.
// The default moves refuse such a spine, naming why.
bool CanMove(TCommandRun& run, bool askWhenNotThickened) {
  run.Parse();
  if (!run.HasSpine()) {
    ShowEmptySpineReport(run.output);
    return false;
  }
  run.Document().EnsureThickened();
  if (!run.Spine().IsThickened() && !askWhenNotThickened) {
    // The refusal alone, with the thickening's own reason: an error message.
    run.messageOnly = true;
    run.output.AppendText("Spine is not thickenable!");
    run.output.NewLines(1);
    if (!run.Document().ThickeningError().empty()) {
      run.output.AppendText(run.Document().ThickeningError().c_str());
      run.output.NewLines(1);
    }
    return false;
  }
  // The user may decline moves on a spine the recognition cannot finish with.
  // The question and the status said it all: the view stays as it was (the
  // command line prints the refusal as an error).
  std::string refusal;
  if (CheckBeforeMoves(run.Spine(), run.transformed, false, &refusal) == 0) {
    run.show = TCommandShow::kNothing;
    run.messageOnly = true;
    run.output.AppendText(refusal.c_str());
    run.output.NewLines(1);
    return false;
  }
  PrepareMoves(run.Options());
  return true;
}

// The debugging mode: every logged move is followed by the consistency check
// of the whole spine. A failed check stops the run at once (through a stop
// flag of the run's own, which the moves poll), so that no further move works
// on a broken spine, and the command ends with the check's internal-error
// text instead of a report.
thread_local std::atomic<int>* tValidationStop = nullptr;

void StopAfterFailedCheck() {
  if (tValidationStop != nullptr) tValidationStop->store(1);
}

class TValidationScope {
 public:
  explicit TValidationScope(int validation)
      : on_(validation != 0), stopScope_(on_ ? &failed_ : nullptr) {
    if (!on_) return;
    ClearSpineValidationFailure();
    previous_ = tValidationStop;
    tValidationStop = &failed_;
    SetValidationFailureHandler(StopAfterFailedCheck);
    SkipSpineValidation.store(0);
  }
  ~TValidationScope() {
    SkipSpineValidation.store(1);
    if (on_) tValidationStop = previous_;
  }
  TValidationScope(const TValidationScope&) = delete;
  TValidationScope& operator=(const TValidationScope&) = delete;

  // After the run: true when a check failed; the output then holds only its text.
  bool Failed(TCommandRun& run) const {
    if (!on_ || failed_.load() == 0) return false;
    run.output.Clear();
    run.output.AppendText(SpineValidationFailureText().c_str());
    run.output.NewLines(1);
    run.messageOnly = true;
    return true;
  }

 private:
  bool on_;
  std::atomic<int> failed_{0};
  TStopFlagScope stopScope_;
  std::atomic<int>* previous_ = nullptr;
};

TCommandOutcome RunOneStepCommand(TCommandRun& run, int validation) {
  if (!CanMove(run, true)) return TCommandOutcome::kRefused;
  TValidationScope check(validation);
  std::string text;
  try {
    MakeOneStep(run, 1, nullptr, text);
  } catch (const TComputationStopped&) {
    if (!check.Failed(run)) throw;
    return TCommandOutcome::kRefused;
  }
  if (check.Failed(run)) return TCommandOutcome::kRefused;
  return TCommandOutcome::kDone;
}

TCommandOutcome RunDefaultMovesCommand(TCommandRun& run, int validation) {
  if (!CanMove(run, false)) return TCommandOutcome::kRefused;
  TValidationScope check(validation);
  std::string text;
  bool stopped = false;
  try {
    MakeDefaultMoves(run, text);
  } catch (const TComputationStopped&) {
    stopped = true;
  }
  if (check.Failed(run)) return TCommandOutcome::kRefused;
  stopped = stopped || run.StopRequested();
  return stopped ? TCommandOutcome::kStopped : TCommandOutcome::kDone;
}

}  // namespace

void PrepareMoves(const TOptionValues& options) {
  static std::once_flag orderTable;
  std::call_once(orderTable, [] {
    // Once a process: no part of the work of the command that first needs it.
    TLimitWorkPause notCounted;
    InitMoveOrderTable();
  });
  MakeCollapsingsAutomatically.store(options.MakeCollapsingsAutomatically);
  MakeCellReductionsAutomatically.store(options.MakeCellReductionsAutomatically);
  DisableSurgeries.store(options.DisableSurgeries);
  PolygonComplicatingMoves.store(options.AllVariantsEnableComplicatingMoves == 1 ? 1 : 0);
  PolygonMaximalMode.store(options.AllVariantsMaximalMode == 1 ? 1 : 0);
}

bool MakeOneStep(TCommandRun& run, int stepType, TSpine* component, std::string& text) {
  TString stepText;
  int moved = 0;
  if (component != nullptr) {
    moved = MakeSimplificationStep(1, *component, &stepText, TMoveChoice{}, nullptr, nullptr);
  } else {
    for (TSpine* spine = &run.Spine(); spine != nullptr && moved == 0; spine = spine->Next()) {
      stepText.Clear();
      moved = MakeSimplificationStep(1, *spine, &stepText, TMoveChoice{}, nullptr, nullptr);
    }
  }
  if (moved != 0) {
    ++run.stepCounter;
    SpineChanged(run.Spine());
  }
  run.transformed = true;
  text = stepText.CStr();
  PrintStepHeader(run, run.Options().ReportType, stepType,
                  moved != 0 ? run.stepCounter : run.stepCounter + 1LL, text);
  if (stepType == 2 && moved != 0 && run.Document().BigSpine()) {
    // The default moves on a big spine run long: the status says how far
    // they are, at which complexity, and how to stop them.
    const TSpine& spine = component != nullptr ? *component : run.Spine();
    char progress[64];
    std::snprintf(progress, sizeof progress, "%u: (C=%u) ", run.stepCounter,
                  static_cast<unsigned>(spine.Objects().CountOfKind(kVertexKind)));
    ShowStatusText((progress + text + kStopHint).c_str());
  } else {
    ShowStatusText(text.c_str());
  }
  return moved != 0;
}

int MakeDefaultMoves(TCommandRun& run, std::string& text, bool withAssembling) {
  const int reportType = run.Options().ReportType;
  // The assembling names the manifold with its homology, which the moves do
  // not keep (a piece they cut off takes its part along): it is taken now.
  const bool report = withAssembling && (reportType == 1 || reportType == 2);
  // The pieces of a spine that is not connected (a disjoint union, no
  // connected sum) or not orientable are not assembled into a name, as the
  // recognition names no such manifold; the molecule is reported all the same.
  const bool assembling =
      report && run.Spine().Next() == nullptr && (!run.Spine().IsThickened() || run.Spine().Orientability(1) != 0);
  std::string homology;
  std::vector<std::int32_t> group;
  if (assembling && !run.Document().BigSpine() && run.Spine().IsThickened()) {
    try {
      if (run.Spine().HomologyList() != nullptr || run.Spine().ComputeHomology() != 0) {
        TOutput homologyText;
        PrintHomologyGroup(homologyText, run.Spine().HomologyList());
        homology = homologyText.Text();
        group = run.Spine().HomologyList()->Elements();
      }
    } catch (const Out_of_Range&) {
      // Too large to name a piece by: the assembling goes without it.
      homology.clear();
      group.clear();
    }
  }
  if (reportType != 1) {
    PrintStepHeader(run, reportType, 2, run.stepCounter, "");
    if (reportType == 2) {
      PrintStepHeader(run, 3, 3, -1, "");
      run.output.NewLines(1);
    }
  }
  int total = 0;
  bool stopped = false;
  int index = 0;
  // A component whose step did nothing is done; the chain is read afresh by
  // index, since a move may add components.
  for (TSpine* component = run.Spine().ComponentAt(index); component != nullptr;
       component = run.Spine().ComponentAt(index)) {
    if (run.StopRequested()) {
      stopped = true;
      break;
    }
    ThrowIfStopRequested();
    std::string stepText;
    if (MakeOneStep(run, 2, component, stepText)) {
      ++total;
    } else {
      ++index;
    }
  }
  TString result;
  if (QuietMode.load() == 0) {
    if (total == 0) {
      result.LoadResource(kNoTransformationId);
    } else {
      result.FormatResource(kTransformationsDoneId, static_cast<unsigned>(total));
    }
  }
  if (total != 0) {
    run.output.NewLines(1);
  } else {
    run.output.Clear();
  }
  run.output.AppendString(result);
  run.output.NewLines(1);
  if (stopped) {
    run.output.NewLines(1);
    run.output.AppendText("Cancelled by user");
    run.output.NewLines(1);
  }
  ShowStatusText(result.CStr());
  text = result.CStr();
  if (report && !stopped) {
    // What the moves found: with the short report the spine's short
    // information first, then the labeled molecule and its assembling. (A
    // stopped run shows no report, so nothing more is computed for it.)
    if (reportType == 2) {
      run.output.NewLines(1);
      PrintShortInformation(run.Document(), run.Text(), run.output, run.transformed);
    }
    run.output.NewLines(1);
    PrintLabeledMolecule(run.output, run.Spine(), 1);
    run.output.NewLines(1);
    run.output.NewLines(1);
    if (assembling) {
      AppendAssembling(run.Spine(), homology, group, run.Options(), run.output);
      run.output.NewLines(1);
    }
  }
  return total;
}

TCommandOutcome RunMakeOneStep(TCommandRun& run) { return RunOneStepCommand(run, 0); }
TCommandOutcome RunStepByStep(TCommandRun& run) { return RunOneStepCommand(run, 1); }
TCommandOutcome RunMakeDefaultMoves(TCommandRun& run) { return RunDefaultMovesCommand(run, 0); }
TCommandOutcome RunDebugGo(TCommandRun& run) { return RunDefaultMovesCommand(run, 1); }

void PrintStepHeader(TCommandRun& run, int reportType, int stepType, long long step,
                     const std::string& text) {
  if (reportType == 1 && stepType != 1) return;
  if (step != -1) {
    run.output.AppendText(("\t*** Step " + std::to_string(step) + " ***").c_str());
    run.output.NewLines(1);
  }
  if (!text.empty()) {
    run.output.AppendText(text.c_str());
    run.output.NewLines(1);
  }
  run.output.NewLines(1);
  if (reportType == 3) {
    PrintShortInformation(run.Document(), run.Text(), run.output, run.transformed);
    run.output.NewLines(1);
    PrintBoundaryCurves(run.Document(), run.output);
    run.output.NewLines(1);
  }
}

int MakeCellReductions(TCommandRun& run, std::string& text) {
  int count = 0;
  for (TSpine* spine = &run.Spine(); spine != nullptr; spine = spine->Next()) {
    count += RunCellReductions(*spine);
  }
  if (count > 0) {
    ++run.stepCounter;
    run.transformed = true;
  }
  text = QuietMode.load() != 0 ? std::string()
                               : FormatText(StringTableText(kReductionsDoneId).value_or(""),
                                            static_cast<unsigned>(count));
  // The header numbers a step that did nothing as the step still to come.
  PrintStepHeader(run, run.Options().ReportType, 1,
                  count > 0 ? run.stepCounter : run.stepCounter + 1LL, text);
  ShowStatusText(text.c_str());
  return count;
}

TCommandOutcome RunMakeCellReductions(TCommandRun& run) {
  run.Parse();
  if (!run.HasSpine()) {
    ShowEmptySpineReport(run.output);
    return TCommandOutcome::kRefused;
  }
  // The reductions keep a thickened spine's boundary up to date.
  run.Document().EnsureThickened();
  SkipSpineValidation.store(1);
  std::string text;
  MakeCellReductions(run, text);
  return TCommandOutcome::kDone;
}
