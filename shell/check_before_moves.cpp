/*
 * Decides whether moves may start on a spine by finding the first case that applies, in a fixed
 * order: empty, not thickened, not orientable, bad boundary, not connected. FindCase serves three
 * callers. CheckBeforeMoves shows the case in the status text and a message box and goes on only
 * on Yes. CheckBeforeMovesCase only names the case. CheckBeforeSeriesMoves passes the series
 * settings, asks nobody, and stops whenever a case applies.
 */
#include "shell/check_before_moves.h"

#include "foundation/message_box.h"
#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "shell/options.h"

namespace {

// Recognition modes of the series that only simplify or only compare: they
// never name the manifold, so they take any thickened or unthickened spine.
constexpr int kSimplifyOnlyMode = 4;
constexpr int kCompareOnlyMode = 5;

// status goes to the status text, *status and the series output. message fills the box. buttons
// decide whether an answer can let the moves go on.
struct TCheckCase {
  const char* status;
  const char* message;
  TMessageButtons buttons;
};

const TCheckCase kEmpty{"Unable to build special polyhedron!", "Unable to build special polyhedron!",
                        TMessageButtons::Ok};
const TCheckCase kNotThickened{"Spine is not thickenable. Continue?", "Spine is not thickenable. Continue?",
                               TMessageButtons::YesNo};
const TCheckCase kNotOrientable{"Manifold is not orientable", "Manifold is not orientable, begin simplification?",
                                TMessageButtons::YesNo};
const TCheckCase kBadBoundary{"Recognition is imposible",
                              "Recognition is imposible because Realized algorithm can be applied to manifolds "
                              "whose boundary consists of spheres and tori only",
                              TMessageButtons::Ok};
const TCheckCase kNotConnected{"Spine is not connected", "Spine is not connected, begin simplification?",
                               TMessageButtons::YesNo};

// Where the series differs from the view.
struct TSeriesRules {
  int recognitionMode = 0;
  // FindCase treats setting 1 as no boundary restriction, so a default TSeriesRules adds no
  // boundary checks.
  int boundarySetting = 1;
};

// The first case that applies, or null. series is null for the view.
const TCheckCase* FindCase(TSpine& spine, bool simplifyOnly, const TSeriesRules* series) {
  if (spine.IsEmpty()) return &kEmpty;
  // Any recognition mode other than these two gets the full checks.
  const bool lenientMode = series != nullptr && (series->recognitionMode == kSimplifyOnlyMode ||
                                                 series->recognitionMode == kCompareOnlyMode);
  // Without a thickening the later cases cannot be read.
  if (!spine.IsThickened()) return lenientMode ? nullptr : &kNotThickened;
  const bool orientable = spine.Orientability(1) != 0;
  if (!orientable && !simplifyOnly && !lenientMode) return &kNotOrientable;
  if (orientable) {
    const bool otherSurfaces = spine.CountBoundaries(3) != 0;
    const bool restricted = series != nullptr && series->boundarySetting != 1;
    // In the view, other surfaces stop recognising moves. In a series they stop them only under a
    // restriction: setting 1 lets them through.
    if (otherSurfaces && !simplifyOnly && (series == nullptr || restricted)) return &kBadBoundary;
    if (restricted) {
      const std::int32_t r = BoundaryRestrictionOfSetting(series->boundarySetting);
      const int tori = spine.CountBoundaries(2);
      // r of 0 or more demands exactly r tori (r 2 with 1 torus is refused). r of -1 demands at
      // least one. Any other negative r refuses only other surfaces. This test ignores
      // simplifyOnly.
      if ((r >= 0 && tori != r) || (r == -1 && tori == 0) || otherSurfaces) return &kBadBoundary;
    }
  }
  // Reached even in lenient modes and for non-orientable spines.
  if (spine.Next() != nullptr) return &kNotConnected;
  return nullptr;
}

}  // namespace

int CheckBeforeMoves(TSpine& spine, bool transformed, bool simplifyOnly, std::string* status) {
  // The transformed state skips every case and always goes on.
  if (transformed) return 1;
  const TCheckCase* found = FindCase(spine, simplifyOnly, nullptr);
  if (found == nullptr) return 1;
  ShowStatusText(found->status);
  if (status != nullptr) *status = found->status;
  const TMessageResult answer = ShowMessageBox(found->message, found->buttons, TMessageIcon::Question);
  // An Ok box always stops, whatever the user clicks.
  return found->buttons == TMessageButtons::YesNo && answer == TMessageResult::Yes ? 1 : 0;
}

std::string CheckBeforeMovesCase(TSpine& spine, bool simplifyOnly, bool* question) {
  const TCheckCase* found = FindCase(spine, simplifyOnly, nullptr);
  if (question != nullptr) *question = found != nullptr && found->buttons == TMessageButtons::YesNo;
  return found != nullptr ? found->status : std::string();
}

int CheckBeforeSeriesMoves(TSpine& spine, const TOptionValues& options, bool simplifyOnly, TOutput* output,
                           std::string* status) {
  TSeriesRules rules;
  rules.recognitionMode = options.EnumerationOfManifoldsRecognitionMode;
  rules.boundarySetting = options.EnumerationOfManifoldsRestrictionOnBoundary;
  const TCheckCase* found = FindCase(spine, simplifyOnly, &rules);
  if (found == nullptr) return 1;
  ShowStatusText(found->status);
  if (status != nullptr) *status = found->status;
  // The status text is written to the output only while no status suppression is active.
  if (output != nullptr && StatusSuppressionCount() == 0) {
    output->AppendText(found->status);
    output->NewLines(1);
  }
  // A series has nobody to ask, so every case stops the item.
  return 0;
}
