#include "recognition/recognition_input.h"

#include "foundation/checked_int64.h"
#include "model/exact_homology.h"
#include "model/spine.h"
#include "shell/check_before_moves.h"
#include "shell/manifold_refusal.h"
#include "shell/move_commands.h"
#include "shell/object_printers.h"
#include "recognition/result_table.h"
#include "shell/spine_reports.h"

namespace {

TSpine* Refuse(TCommandRun& run, const std::string& reason) {
  run.output.Clear();
  run.output.AppendText(reason.c_str());
  run.output.NewLines(1);
  run.messageOnly = true;
  return nullptr;
}

// The parse, the check and the homology; series: the run is an item of a
// series (no questions; the series' modes decide).
TSpine* Input(TCommandRun& run, std::string& homology, TCommandOutcome& ended, bool series, bool* simplifyOnly) {
  homology.clear();
  ended = TCommandOutcome::kRefused;
  run.Parse();
  if (!series && ThickeningFailed(run)) {
    // The single recognition refuses a complex that does not thicken as the
    // view's task does, "Spine is not thickenable!", with the thickening's
    // reason below.
    // A text the cell reader took may have been meant in another notation.
    std::string reason = std::string("Spine is not thickenable!\r\n") + run.Document().ThickeningError();
    if (const std::string question = OtherNotationQuestion(run); !question.empty()) reason += "\r\n" + question;
    return Refuse(run, reason);
  }
  if (NoteWithoutManifold(run)) return nullptr;
  TSpine& spine = run.Spine();
  if (spine.IsEmpty()) {
    ShowEmptySpineReport(run.output);
    return nullptr;
  }
  run.Document().EnsureThickened();
  // The recognition names orientable manifolds, one at a time. A spine the
  // moves have changed was checked before its first move, but it still is
  // never named when it cannot be (a user may have agreed to simplify a
  // non-orientable one).
  const bool cannotName = spine.IsThickened() && (spine.Orientability(1) == 0 || spine.Next() != nullptr);
  if (series) {
    const int mode = run.Options().EnumerationOfManifoldsRecognitionMode;
    if (cannotName && mode != kModeSimplifyOnly && mode != kModeCompareOnly)
      return Refuse(run, CheckBeforeMovesCase(spine));
  } else if (const std::string reason = CheckBeforeMovesCase(spine); !reason.empty() && (!run.transformed || cannotName)) {
    if (!run.userAnswers || run.transformed) return Refuse(run, reason);
    std::string shown;
    if (CheckBeforeMoves(spine, false, false, &shown) == 0) {
      // Declined: the question and the status said it all, the view stays.
      run.show = TCommandShow::kNothing;
      return Refuse(run, shown);
    }
    // The user chose to simplify the spine instead: the recognition's own
    // search without surgeries, which names nothing, where the caller runs it.
    if (simplifyOnly == nullptr) {
      PrepareMoves(run.Options());
      std::string text;
      // The pieces of a spine the recognition does not name are not named
      // here either: no assembling.
      MakeDefaultMoves(run, text, false);
      ended = TCommandOutcome::kDone;
      return nullptr;
    }
    *simplifyOnly = true;
  }
  try {
    if (spine.HomologyList() != nullptr || spine.ComputeHomology() != 0) {
      TOutput text;
      PrintHomologyGroup(text, spine.HomologyList());
      homology = text.Text();
    }
  } catch (const Out_of_Range&) {
    return Refuse(run, ExactHomologyText(spine) +
                           " : a torsion coefficient exceeds 2147483647, beyond the range of the recognition");
  }
  return &spine;
}

}  // namespace

TSpine* RecognitionInput(TCommandRun& run, std::string& homology, TCommandOutcome& ended, bool* simplifyOnly) {
  if (simplifyOnly != nullptr) *simplifyOnly = false;
  return Input(run, homology, ended, false, simplifyOnly);
}

TSpine* RecognitionInput(TCommandRun& run, std::string& homology) {
  TCommandOutcome ended = TCommandOutcome::kRefused;
  return Input(run, homology, ended, true, nullptr);
}
