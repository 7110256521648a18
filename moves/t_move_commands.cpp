// The T-move commands of the view (see shell/t_move_commands.h).
#include "shell/t_move_commands.h"

#include <functional>
#include <sstream>
#include <string>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "foundation/text_format.h"
#include "model/spine.h"
#include "moves/t_move_search.h"
#include "shell/document_spine.h"

namespace {

// The report's CR LF lines as lines of the output (the front end picks the
// line end).
void AppendLines(TOutput& output, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) output.AppendText(line.c_str());
    output.NewLines(1);
  }
}

TCommandOutcome RefuseTMove(TCommandRun& run, const std::string& message) {
  run.messageOnly = true;
  run.output.Clear();
  AppendLines(run.output, message);
  return TCommandOutcome::kRefused;
}

// The checks of one polyhedron of a comparison; "" when it passes.
std::string CheckPolyhedron(TDocumentSpine& document, const std::string& text,
                            const TOptionValues& options, bool second) {
  const char* place = second ? "after" : "before";
  const char* which = second ? "second" : "first";
  TDocumentSpine::TScope scope(document);
  if (document.ParseDocumentText(text.c_str(), options) == 0)
    return FormatText("Incorrect spine presentation %s '%s'", place, kPolyhedraSeparator);
  TSpine& spine = document.Spine();
  if (spine.Next() != nullptr) return FormatText("The %s spine is not connected", which);
  if (spine.IsSpecial(1) == 0) return FormatText("The %s spine is not special", which);
  if (spine.Objects().CountOfKind(kVertexKind) < 2)
    return FormatText("The %s spine should be complexity >=2", which);
  return std::string();
}

}  // namespace

TCommandOutcome RunTMoveSimplification(TCommandRun& run) {
  // The engines poll the flag the command was handed, as well as the
  // process's own.
  TStopFlagScope stopScope(run.StopFlag());
  run.Parse();
  if (!run.HasSpine()) return RefuseTMove(run, "Unable to build special polyhedron!");
  TSpine& spine = run.Spine();
  if (spine.Next() != nullptr)
    return RefuseTMove(run,
                  "This function is realized for connected polyhedra only!\nUse Information menu for details");
  if (spine.IsSpecial(1) == 0)
    return RefuseTMove(run,
                  "This function is realized for special polyhedra only!\nUse Information menu for details");
  SkipSpineValidation.store(1);
  std::string report;
  bool stopped = false;
  try {
    // Each simpler spine is shown at once where the front end can show a
    // report while the search goes on.
    TTMoveSimplificationHooks hooks;
    if (run.showInterimReport)
      hooks.showReport = [&run](const std::string& text) { run.showInterimReport(text); };
    // Kind 2 heeds no limit: it runs until it is stopped.
    SimplifyPolyhedronByTMoves(spine, 2, TMoveLimitsOf(run.Options()), &report, nullptr, nullptr, hooks,
                               &stopped);
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  }
  run.output.Clear();
  AppendLines(run.output, report);
  if (stopped) {
    // The chain found until the stop is a whole answer.
    run.output.AppendText("Search stopped: the simplest spine found until then is shown");
    run.output.NewLines(1);
    run.stoppedWithReport = true;
  }
  return TCommandOutcome::kDone;
}

TCommandOutcome RunTMoveComparison(TCommandRun& run) {
  TStopFlagScope stopScope(run.StopFlag());
  const std::string text = run.Text();
  const std::size_t separator = text.find(kPolyhedraSeparator);
  if (separator == std::string::npos)
    return RefuseTMove(run, FormatText("The sequence '%s' separating polyhedra is missing",
                                  kPolyhedraSeparator));
  // The text after the separator first, as the view does.
  TDocumentSpine second;
  std::string refusal = CheckPolyhedron(
      second, text.substr(separator + std::string(kPolyhedraSeparator).size()), run.Options(), true);
  if (!refusal.empty()) return RefuseTMove(run, refusal);
  TDocumentSpine first;
  refusal = CheckPolyhedron(first, text.substr(0, separator), run.Options(), false);
  if (!refusal.empty()) return RefuseTMove(run, refusal);
  SkipSpineValidation.store(1);
  // Kind 3: no count limit; the radius limit ends it, when the clouds do
  // not meet first.
  std::string report;
  try {
    ComparePolyhedraByTMoves(first.Spine(), second.Spine(), 3, false, TMoveLimitsOf(run.Options()),
                             &report);
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  }
  run.output.Clear();
  AppendLines(run.output, report);
  return TCommandOutcome::kDone;
}
