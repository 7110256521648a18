#include "research/table_maintenance.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/spine.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/recognition_driver.h"
#include "recognition/result_table.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"
#include "shell/options.h"
#include "recognition/recognition_input.h"
#include "model/quiet_scope.h"

namespace {

// The first unrecognised entry whose text has not been tried; -1 when none.
int NextUnrecognised(const TManifoldTable& table, const std::set<std::string>& tried) {
  for (int i = 0; i < table.CountEntries(); ++i) {
    if (table.IsEntryRecognised(i) != 0) continue;
    const std::string* text = table.GetEntryText(i);
    if (text == nullptr || tried.count(*text) == 0) return i;
  }
  return -1;
}

// Recognises the text as the Recognize command does (the settings of a
// fresh profile, the given mode and time limit) into a table of its own;
// the index of the answer there when it is recognised, else -1.
int RecognizeAlone(TManifoldTable& trial, const std::string& text, int mode, int limitSeconds) {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TStatusSuppressionScope quiet;
  TCommandRun run(document, text, options);
  std::string homology;
  TSpine* spine = RecognitionInput(run, homology);
  if (spine == nullptr) return -1;
  PrepareMoves(options);
  trial.SetKind(kTableSingleCommand);
  TRecognitionDriver driver(trial, mode);
  driver.SetSimplifyFirst(options.OptionsTryToSimplifySpineBeforeRecognizing, options.AllVariantsStepToMakeAll,
                          options.AllVariantsStepToMakeAll);
  driver.SetTimeLimit(std::chrono::seconds(limitSeconds));
  TRecognitionOutcome outcome;
  {
    TQuietScope silent;
    outcome = driver.Recognize(*spine);
  }
  if (outcome.entryIndex < 0 || trial.IsEntryRecognised(outcome.entryIndex) == 0) return -1;
  // A spine kept as it is names nothing, whatever the table's mode says.
  const int type = trial.GetEntry(outcome.entryIndex)->GetTypeCode();
  if (type == kSpineRecordCode || type == kUnrecognizedCode) return -1;
  return outcome.entryIndex;
}

}  // namespace

TRecognitionRepair RecognizeUnrecognizedInTable(TManifoldTable& table, int mode, int limitSeconds,
                                                const std::function<void()>& save) {
  TRecognitionRepair repair;
  for (int i = 0; i < table.CountEntries(); ++i) repair.unrecognised += table.IsEntryRecognised(i) == 0;

  // Entries are told apart by their texts: the table may be read back from
  // a snapshot, which makes all its entries anew.
  std::set<std::string> tried;
  for (int i = NextUnrecognised(table, tried); i >= 0; i = NextUnrecognised(table, tried)) {
    ThrowIfStopRequested();
    const std::string* stored = table.GetEntryText(i);
    if (stored == nullptr || stored->empty()) {
      ++repair.kept;
      tried.insert(stored == nullptr ? std::string() : *stored);
      continue;
    }
    const std::string text = *stored;
    tried.insert(text);
    // Recognised on a table of its own: in the table itself the old entry,
    // which holds the same spine, would answer the lookup.
    TManifoldTable trial(table.GetIgnoreReducible(), table.GetIgnoreTrivial());
    const int answer = RecognizeAlone(trial, text, mode, limitSeconds);
    if (answer < 0) {
      ++repair.kept;
      continue;
    }
    // The answer replaces the old entry. A snapshot brings the table back
    // should the table not take it as recognised, so nothing is lost.
    const std::string snapshot = table.SaveBinaryBytes();
    const int oldComplexity = table.GetEntry(i)->GetComplexity();
    const int entriesBefore = table.CountEntries();
    table.RemoveEntry(i);
    auto copy = std::make_unique<TManifoldDescription>();
    trial.GetEntry(answer)->CopyTo(*copy);
    int found = -1;
    table.LookUp(found, std::move(copy));
    // The answer must stand as an entry of its own in the old one's place; an
    // answer the table joined to another entry is not taken.
    if (found < 0 || table.IsEntryRecognised(found) == 0 || table.CountEntries() != entriesBefore) {
      table.LoadBinaryBytes(snapshot, "the table before the entry");
      ++repair.kept;
      continue;
    }
    ++repair.recognised;
    table.GetEntry(found)->LowerComplexity(oldComplexity);
    table.SetEntryText(found, text);
    if (save) save();
  }
  return repair;
}
