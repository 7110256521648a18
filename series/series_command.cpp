#include "shell/series_commands.h"

#include "series/series_runner.h"

TCommandOutcome RunSeriesRun(TCommandRun& run) {
  TSeriesRunner runner(run.Options(), run.output);
  runner.SetUserAnswers(run.userAnswers);
  const int ran = runner.Run(run.Text());
  run.maxAllVariantsTimeAfter = runner.KeptTimeLimit();
  // A stopped series keeps its report: the items it finished and their table.
  run.stoppedWithReport = runner.Stopped();
  // Lines passed over as no item, and the run's notes, are no fault of the
  // run: they are named beside the report (on standard error, in the
  // status bar).
  run.note = runner.Notes();
  if (ran == 0) {
    run.messageOnly = true;
    return TCommandOutcome::kRefused;
  }
  // The report stands, but a line that could not be run as asked, a file
  // that could not be written, or an item without the memory it needed
  // makes the run no clean success (a non-zero status on the command line).
  return runner.LineErrors() > 0 || runner.WriteFailures() > 0 || runner.MemoryExhausted() > 0
             ? TCommandOutcome::kRefused
             : TCommandOutcome::kDone;
}
