/*
 * Reads the first code line of a text as a crystallization and builds a spine from it, reporting
 * through the status reporter why a text is refused. A line that is not a code is examined with
 * FindCrystallizationCodeDefect to name a stray word or a code cut short. A code that reads is
 * then checked to be a manifold crystallization before the graph is handed back.
 */
#include "presentations/crystallizations/crystallization_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/heap_string.h"
#include "foundation/status_reporter.h"
#include "foundation/stray_words.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/crystallizations/crystallization_code_defect.h"
#include "presentations/crystallizations/crystallization_manifold_check.h"
#include "presentations/crystallizations/crystallization_spine.h"

namespace {

constexpr int kNoCodeTextId = 9500;
constexpr int kNoLineTextId = 9501;
constexpr int kNotManifoldTextId = 9502;

// A word after the code on its line, which makes the line no code.
void ReportStrayWord(const TStrayWord& stray) {
  ReportStatus(TString("line " + std::to_string(stray.line) + ": unexpected '" + stray.word +
                       "' after the crystallization code (a code is its line's three words alone)"),
               -1);
}

}  // namespace

int ReadCrystallizationCode(const char* text, TIntMatrix& graph) {
  TCodeLine line;
  if (!FindCodeLine(text, line)) {
    ReportStatusId(kNoLineTextId);
    return 0;
  }
  TIntMatrix read;
  TString message;
  if (!IsCrystallizationText(text, &read)) {
    const TCodeDefect defect = FindCrystallizationCodeDefect(text);
    if (defect.kind == TCodeDefect::TKind::kWordAfter) {
      // The stray-word message replaces the general one only when FindStrayWord finds a word after
      // the code; otherwise the message below is used.
      if (const std::optional<TStrayWord> stray = FindStrayWord(text, defect.after)) {
        ReportStrayWord(*stray);
        return 0;
      }
    }
    message.FormatResource(kNoCodeTextId, line.lineNumber, line.code);
    // A kMalformed or kNone line gets the bare message; for "badc*cdab*dcb" the three-word branch
    // reports 4, 4 and 3 letters.
    if (defect.kind == TCodeDefect::TKind::kCutShort && defect.words == 2) {
      message.AppendString(TString(": it has two words, where a code has three (is it cut short?)"));
    } else if (defect.kind == TCodeDefect::TKind::kCutShort) {
      message.AppendString(TString(": its words have " + std::to_string(defect.lengths[0]) + ", " +
                                   std::to_string(defect.lengths[1]) + " and " + std::to_string(defect.lengths[2]) +
                                   " letters, where each needs as many as the first (is it cut short?)"));
    }
    ReportStatus(message, -1);
    return 0;
  }
  // Only the code's line is read: later lines (a name, a note) do not matter.
  TResidueDefect defect;
  if (!IsManifoldCrystallization(read, &defect)) {
    // Colours are named 1..4 here, as in the names of the spine's cells.
    message.FormatResource(kNotManifoldTextId, line.lineNumber, line.code,
                           defect.colours[0] + 1, defect.colours[1] + 1, defect.colours[2] + 1,
                           defect.eulerCharacteristic);
    ReportStatus(message, -1);
    return 0;
  }
  // graph is written only on success; on any refusal it keeps what it held before.
  graph = std::move(read);
  return 1;
}

int LoadCrystallization(TSpine& spine, const char* text) {
  TIntMatrix graph;
  if (!ReadCrystallizationCode(text, graph)) {
    // Clearing on failure keeps an earlier spine from standing for a text that did not read.
    if (!spine.IsEmpty()) spine.Clear();
    return 0;
  }
  BuildCrystallizationSpine(spine, graph);
  // An empty spine after building counts as failure, even though the code read.
  return spine.IsEmpty() ? 0 : 1;
}
