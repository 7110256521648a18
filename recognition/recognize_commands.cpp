#include "shell/recognize_commands.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "foundation/limit_clock.h"
#include "foundation/stop_grace.h"
#include "foundation/stop_poll.h"
#include "foundation/status_reporter.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "moves/move_types.h"
#include "recognition/recognition_input.h"
#include "recognition/recognition_driver.h"
#include "recognition/result_printer.h"
#include "recognition/result_table_printer.h"
#include "recognition/result_table.h"
#include "shell/manifold_refusal.h"
#include "shell/move_commands.h"
#include "shell/object_printers.h"
#include "shell/spine_reports.h"
#include "shell/string_text.h"

namespace {

// The progress of a recognition reaches the status line (on the command
// line the progress line of a terminal) at most this often.
constexpr std::chrono::milliseconds kProgressInterval{250};
// The line after the answer of a stopped search.
constexpr int kSearchStoppedId = 9996;
// The line of a search that the time limit ended before its first look-up.
constexpr int kNothingInTimeId = 9997;

// The answer of a recognition: the result table of the single recognition,
// which shows its entry without the table's heading and name, and its
// presentations (when there are several) numbered under the entry's
// summary line. A search that entered nothing shows the table's count, 0.
void PrintRecognitionTable(TOutput& output, TManifoldTable& table, const TOptionValues& options) {
  TResultTableStyle style;
  style.outputMode = options.EnumerationOfManifoldsOutputMode;
  style.seriesRun = false;
  style.sourceSpines = false;
  style.ignoreAddedBalls = options.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls != 0;
  PrintResultTable(output, table, style);
}

// The answer of the simplify-only search: with the move list asked for, the
// moves that led to the simplest spine found, numbered, in a comment block;
// then that spine, each component as a cell presentation (after a commented
// "Component n" when there are several), so that the answer reads back as
// the spine. It becomes the document's text.
void PrintSimplifiedSpine(TOutput& output, TSpine& kept, TSpine& input, int outputMoveList) {
  TSpine& simplest = kept.IsEmpty() ? input : kept;
  if (outputMoveList == 1) {
    // Log kinds up to 4 are the builders' bookkeeping, not moves.
    constexpr int kLastBookkeepingKind = 4;
    char line[1024];
    unsigned number = 0;
    for (int i = 0; i < simplest.LogCount(); ++i) {
      const int kind = simplest.LogEntry(i, line, sizeof line);
      if (kind <= kLastBookkeepingKind || line[0] == '\0') continue;
      if (number == 0) output.CommentMarker(2);
      output.NewLines(1);
      output.AppendText((std::to_string(++number) + "\t" + line).c_str());
    }
    if (number != 0) {
      output.NewLines(1);
      output.CommentMarker(3);
      output.NewLines(1);
    }
  }
  unsigned number = 0;
  for (TSpine* component = &simplest; component != nullptr; component = component->Next()) {
    if (simplest.Next() != nullptr) {
      output.CommentMarker(0);
      output.Tabs(1);
      output.AppendText(("Component " + std::to_string(++number)).c_str());
      output.NewLines(1);
    }
    PrintBoundaryCurvesReport(*component, output, 3, 1);
  }
}

TCommandOutcome RunRecognition(TCommandRun& run, int mode) {
  // Reading the text and building the spine count towards the time limit.
  const auto commandStart = LimitClockNow();
  std::string homology;
  TCommandOutcome ended = TCommandOutcome::kRefused;
  // A spine that cannot be named, which the user chose to simplify instead.
  bool simplifyOnly = false;
  TSpine* input = RecognitionInput(run, homology, ended, &simplifyOnly);
  if (input == nullptr) return ended;
  TSpine& spine = *input;
  if (simplifyOnly) mode = kModeSimplifyOnly;
  PrepareMoves(run.Options());
  TManifoldTable table;
  table.SetKind(kTableSingleCommand);
  table.SetOutputMoveList(run.Options().OptionsOutputMoveList == 1);
  table.SetRecognitionOptions(run.Options());
  TRecognitionDriver driver(table, mode);
  driver.SetStopFlag(run.StopFlag());
  const TOptionValues& options = run.Options();
  driver.SetSimplifyFirst(options.OptionsTryToSimplifySpineBeforeRecognizing, options.AllVariantsStepToMakeAll,
                          options.AllVariantsStepToMakeAll);
  driver.SetOutputMoveList(options.OptionsOutputMoveList);
  // The presets of a single recognition keep the balls in the descriptions;
  // the setting decides only what the reports show.
  const bool ignoreBalls = options.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls != 0;
  driver.SetIgnoreAddedBallsInReports(ignoreBalls);
  driver.SetProgressInterval(kProgressInterval);
  driver.SetTimeLimit(std::chrono::milliseconds(options.MaxAllVariantsTime));
  driver.SetLimitStart(commandStart);
  if (run.showInterimReport) driver.SetHitReport(run.Text(), run.showInterimReport, run.beep);
  TRecognitionOutcome outcome;
  {
    // The moves are logged only for a move list.
    std::optional<TQuietScope> quiet;
    if (options.OptionsOutputMoveList != 1) quiet.emplace();
    // The spines the search builds report their thickenings and details;
    // the status line keeps the search's own progress instead (as in a
    // series).
    SuppressStatus();
    struct TUnsuppress {
      ~TUnsuppress() { UnsuppressStatus(); }
    } unsuppress;
    try {
      outcome = driver.Recognize(spine);
    } catch (const TComputationStopped&) {
      // A stop keeps what the search found: the entry is shown as a normal
      // answer, then a line that says the search was stopped. A search
      // stopped before its first lookup has nothing to show.
      outcome = driver.Outcome();
      // The simplest spine found so far would replace the document's text:
      // a stopped simplification leaves the text as it was instead.
      if (simplifyOnly || table.GetEntry(outcome.entryIndex) == nullptr) throw;
    }
  }
  if (simplifyOnly) {
    PrintSimplifiedSpine(run.output, driver.KeptSpine(), spine, options.OptionsOutputMoveList);
    run.show = TCommandShow::kDocumentText;
    run.transformed = true;
    return TCommandOutcome::kDone;
  }
  if (outcome.stopped != 0) {
    // The stop has been taken; showing the answer is short work.
    TStopGraceScope grace(kStoppedMergeGrace);
    PrintRecognitionTable(run.output, table, options);
    run.output.AppendText(StringText(kSearchStoppedId).c_str());
    run.output.NewLines(1);
    run.stoppedWithReport = true;
    return TCommandOutcome::kDone;
  }
  PrintRecognitionTable(run.output, table, options);
  if (outcome.outOfTime != 0 && table.GetEntry(outcome.entryIndex) == nullptr) {
    // The work before the first leaf outlasted the limit: no answer, and
    // the report says why rather than showing an empty table as one.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(options.MaxAllVariantsTime) / 1000.0);
    run.output.AppendText(FormatStringText(kNothingInTimeId, std::string(seconds)).c_str());
    run.output.NewLines(1);
    run.refusalReason = "nothing found within the time limit";
    return TCommandOutcome::kRefused;
  }
  return TCommandOutcome::kDone;
}

}  // namespace

// "&Recognize\tF5" searches till the main presentation, as "Till &Main
// Presentation" does, whatever the recognition mode of the series.
TCommandOutcome RunRecognize(TCommandRun& run) { return RunRecognition(run, kModeTillMain); }

TCommandOutcome RunTillFirstPresentation(TCommandRun& run) { return RunRecognition(run, kModeTillFirst); }

TCommandOutcome RunTillMainPresentation(TCommandRun& run) { return RunRecognition(run, kModeTillMain); }

TCommandOutcome RunTryToFindAllPresentations(TCommandRun& run) {
  return RunRecognition(run, kModeAllPresentations);
}
