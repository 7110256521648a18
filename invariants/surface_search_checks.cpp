/*
 * Checks a spine before a surface search runs. A spine that is not connected, or, for the
 * normal-surface search, not thickenable or not special, is refused with a message-only output. A
 * spine of many cells first needs the user's confirmation. An empty result lets the search go on.
 */
#include "invariants/surface_search_checks.h"

#include <optional>

#include "foundation/string_table.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "shell/ask_many_components.h"
#include "shell/document_spine.h"
#include "shell/spine_reports.h"

namespace {

constexpr const char* kNotConnected = "Searching for surfaces is realized only for connected spines";
constexpr const char* kNotThickenable = "Spine is not thickenable!";
constexpr const char* kOnlyThickenable = "Searching for surfaces is realized only for thickenable spines";
constexpr int kNotSpecialId = 9360;  // "Searching for surfaces is realized only for special spines"
// The number of cells from which the search may run long enough to ask first.
constexpr int kManyCells = 20;

// Writes the reason between line breaks and marks the run as message-only, so nothing but the
// message is shown.
TCommandOutcome Refuse(TCommandRun& run, const char* reason) {
  run.output.NewLines(1);
  run.output.AppendText(reason);
  run.output.NewLines(1);
  run.messageOnly = true;
  return TCommandOutcome::kRefused;
}

}  // namespace

std::optional<TCommandOutcome> CheckSpineForSurfaceSearch(TCommandRun& run, TSurfaceSearchKind kind) {
  TSpine& spine = run.Spine();
  if (PrintConnectedness(spine, run.output, 2, 1) == 0) return Refuse(run, kNotConnected);
  if (kind == TSurfaceSearchKind::kNormalSurfaces) {
    // Thickening is requested through the document first, so the check below sees a spine that can
    // thicken as thickened.
    run.Document().EnsureThickened();
    if (!spine.IsThickened()) {
      run.output.AppendText(kNotThickenable);
      return Refuse(run, kOnlyThickenable);
    }
    if (spine.IsSpecial(2) == 0) {
      // A missing string-table entry gives an empty reason.
      return Refuse(run, std::string(StringTableText(kNotSpecialId).value_or("")).c_str());
    }
  }
  const int cells = spine.Objects().CountOfKind(kCellKind);
  // From 20 cells on, any answer other than Ok ends the command as stopped rather than refused.
  if (cells >= kManyCells && AskManyComponents(static_cast<unsigned>(cells)) != TMessageResult::Ok) {
    return TCommandOutcome::kStopped;
  }
  return std::nullopt;
}
