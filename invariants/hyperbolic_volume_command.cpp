#include "shell/hyperbolic_volume_command.h"

#include <cstdio>
#include <string>

#include "foundation/stop_poll.h"
#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "invariants/hyperbolic/spine_curves_text.h"
#include "model/object_kinds.h"
#include "model/spine.h"
#include "shell/check_before_moves.h"
#include "shell/spine_reports.h"
#include "shell/string_text.h"

namespace {

constexpr int kNotThickenableText = 9840;
constexpr int kOnlySphereBoundaryText = 9841;
constexpr int kTooManyCellsText = 9842;
constexpr int kVolumeText = 9843;
constexpr int kFailedText = 9844;
constexpr int kReducibleText = 9845;
constexpr int kMaxCells = 100;

void AppendLine(TOutput& output, const std::string& text) {
  output.AppendText(text.c_str());
  output.NewLines(1);
}

// A refusal or a failure: the output holds only why, an error message.
TCommandOutcome Refuse(TCommandRun& run, int textId, const std::string& detail = std::string()) {
  AppendLine(run.output, StringText(textId) + detail);
  run.messageOnly = true;
  return TCommandOutcome::kRefused;
}

}  // namespace

TCommandOutcome RunHyperbolicVolume(TCommandRun& run) {
  run.Parse();
  if (!run.HasSpine()) {
    ShowEmptySpineReport(run.output);
    return TCommandOutcome::kRefused;
  }
  TDocumentSpine::TScope scope(run.Document());
  try {
    run.Document().EnsureThickened();
    TSpine& spine = run.Spine();
    if (!spine.IsThickened()) {
      return Refuse(run, kNotThickenableText);
    }
    if (spine.CountBoundaries(0) != spine.CountBoundaries(1)) {
      return Refuse(run, kOnlySphereBoundaryText);
    }
    // The command takes spines of at most 100 cells, as they stand (the
    // recognition calls the engine itself, on pieces of any size).
    if (spine.Objects().CountOfKind(kCellKind) > kMaxCells) return Refuse(run, kTooManyCellsText);
    // The engine glues its tetrahedra by orientation-reversing face maps
    // only (an oriented triangulation), so the dual triangulation of a
    // non-orientable spine fails its gluing test: the failure says why, as
    // the recognition says it for such a spine.
    if (spine.Orientability(1) == 0) {
      const TCommandOutcome refused = Refuse(run, kFailedText);
      AppendLine(run.output, CheckBeforeMovesCase(spine));
      return refused;
    }
    const std::string text = SpineCurvesText(spine);
    THyperbolicVolumeEngine engine;
    double volume = -1.0;
    if (!engine.HyperbolicVolume(text.c_str(), volume)) {
      // Where the engine saw why, the reason follows the failure.
      const TCommandOutcome refused = Refuse(run, kFailedText);
      if (engine.FoundReducible()) AppendLine(run.output, StringText(kReducibleText));
      return refused;
    }
    char line[128];
    std::snprintf(line, sizeof line, StringText(kVolumeText).c_str(), volume);
    AppendLine(run.output, line);
    return TCommandOutcome::kDone;
  } catch (const TComputationStopped&) {
    return TCommandOutcome::kStopped;
  }
}
