#include "research/table_maintenance.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/recognition_driver.h"
#include "recognition/recognition_input.h"
#include "recognition/result_table.h"
#include "research/experiment_support.h"
#include "shell/document_spine.h"
#include "shell/move_commands.h"
#include "shell/options.h"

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
// fresh profile, the given mode and time limit) into the table; the index of
// the answer there, -1 when the text cannot be read or nothing was found.
int RecognizeText(TManifoldTable& table, const std::string& text, int mode, int limitSeconds) {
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
  TRecognitionDriver driver(table, mode);
  driver.SetSimplifyFirst(options.OptionsTryToSimplifySpineBeforeRecognizing, options.AllVariantsStepToMakeAll,
                          options.AllVariantsStepToMakeAll);
  driver.SetTimeLimit(std::chrono::seconds(limitSeconds));
  TRecognitionOutcome outcome;
  {
    TQuietScope silent;
    outcome = driver.Recognize(*spine);
  }
  return outcome.entryIndex;
}

// Whether entry i names a manifold: recognised, and not a spine kept as it
// is (which names nothing, whatever the table's mode says).
bool NamesAManifold(const TManifoldTable& table, int i) {
  if (i < 0 || table.IsEntryRecognised(i) == 0) return false;
  const int type = table.GetEntry(i)->GetTypeCode();
  return type != kSpineRecordCode && type != kUnrecognizedCode;
}

// RecognizeText into a table of its own; the index of the answer when it
// names a manifold, else -1.
int RecognizeAlone(TManifoldTable& trial, const std::string& text, int mode, int limitSeconds) {
  trial.SetKind(kTableSingleCommand);
  const int index = RecognizeText(trial, text, mode, limitSeconds);
  return NamesAManifold(trial, index) ? index : -1;
}

// The spine complexity of an entry: the complexity word of a spine record
// or of an unrecognised piece, 0 for an entry that has none.
long long SpineComplexityOf(const TManifoldTable& table, int i) {
  const TManifoldDescription* d = table.GetEntry(i);
  const int value = d != nullptr ? d->GetSpineComplexity() : -1;
  return value > 0 ? value : 0;
}

// The sum of the spine complexities of all entries: it falls as
// unrecognised entries are named.
long long SpineComplexityTotal(const TManifoldTable& table) {
  long long total = 0;
  for (int i = 0; i < table.CountEntries(); ++i) total += SpineComplexityOf(table, i);
  return total;
}

int CountUnrecognised(const TManifoldTable& table) {
  int count = 0;
  for (int i = 0; i < table.CountEntries(); ++i) count += table.IsEntryRecognised(i) == 0 ? 1 : 0;
  return count;
}

}  // namespace

TRecognitionRepair RecognizeUnrecognizedInTable(TManifoldTable& table, int mode, int limitSeconds,
                                                const std::function<void()>& save) {
  TRecognitionRepair repair;
  for (int i = 0; i < table.CountEntries(); ++i) repair.unrecognised += table.IsEntryRecognised(i) == 0;

  // Entries are told apart by their texts: the table may be read back from
  // a snapshot, which makes all its entries anew.
  std::set<std::string> tried;
  const long long initialTotal = SpineComplexityTotal(table);
  long long runningTotal = initialTotal;
  int pass = 0;
  int prior = -1;  // where the last answer went in the table
  for (int i = NextUnrecognised(table, tried); i >= 0; i = NextUnrecognised(table, tried)) {
    ThrowIfStopRequested();
    ++pass;
    ShowStatusText(("Manifold " + std::to_string(i + 1) + " Unrecognized " + std::to_string(CountUnrecognised(table)) +
                    " Loop " + std::to_string(pass) + " PriorResult " + std::to_string(prior) + " (" +
                    std::to_string(runningTotal) + ">" + std::to_string(initialTotal) + ")")
                       .c_str());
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
    const long long oldSpineComplexity = SpineComplexityOf(table, i);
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
    runningTotal += SpineComplexityOf(table, found) - oldSpineComplexity;
    prior = found;
    if (save) save();
  }
  return repair;
}

int FindEntryBySourceName(const TManifoldTable& table, const std::string& name) {
  for (int i = 0; i < table.CountEntries(); ++i) {
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      const TManifoldDescription* d = table.GetEntry(i, p);
      int nameIndex = 0;
      int position = 0;
      int subposition = 0;
      for (int k = 0; d != nullptr && d->GetSource(k, nameIndex, position, subposition) != 0; ++k) {
        const std::string* source = table.GetSourceName(nameIndex);
        if (source != nullptr && *source == name) return i;
      }
    }
  }
  return -1;
}

TTableRebuild RebuildHeegaardTable(TManifoldTable& target, const TManifoldTable& source, int limitSeconds,
                                   const std::function<void()>& save) {
  TTableRebuild rebuild;
  target.SetSourceKind(source.GetSourceKind());
  // A target that is not empty is an interrupted rebuild: its entries came
  // from the source entries in order, about one each, so the entries before
  // the one that gave its last entry are taken as done, and the rebuild
  // resumes with that one (whose names may be held only in part).
  const int initial = target.CountEntries();
  int j = 0;  // the source entries other than lens spaces before this one
  for (int i = 0; i < source.CountEntries(); ++i) {
    const TManifoldDescription* head = source.GetEntry(i);
    if (head == nullptr || head->GetTypeCode() == kLensCode) continue;
    const bool done = initial > 0 && j < initial - 1;
    ++j;
    if (done) {
      ++rebuild.skipped;
      continue;
    }
    ShowStatusText(("Source " + std::to_string(i) + " New " + std::to_string(target.CountEntries())).c_str());
    for (int p = 0; p < source.CountEntryPresentations(i); ++p) {
      const TManifoldDescription* d = source.GetEntry(i, p);
      int nameIndex = 0;
      int position = 0;
      int subposition = 0;
      for (int k = 0; d != nullptr && d->GetSource(k, nameIndex, position, subposition) != 0; ++k) {
        ThrowIfStopRequested();
        const std::string* name = source.GetSourceName(nameIndex);
        if (name == nullptr) continue;
        ++rebuild.names;
        if (FindEntryBySourceName(target, *name) >= 0) {
          ++rebuild.present;
          continue;
        }
        target.SetCurrentSourceName(*name);
        target.SetSourcePosition(0, -1);
        const int index = RecognizeText(target, "Heegaard " + *name, kModeTillMain, limitSeconds);
        if (!NamesAManifold(target, index)) {
          ++rebuild.failed;
          continue;
        }
        ++rebuild.recognised;
        target.GetEntry(index)->SetComplexity(head->GetComplexity());
        if (save) save();
      }
    }
  }
  return rebuild;
}

int RenumberedTypeCode(const TManifoldDescription& description) {
  const int type = description.GetTypeCode();
  if (type == 6) {
    const TObjectTable* molecule = description.GetMolecule();
    if (molecule == nullptr) return 6;
    const int seifert = molecule->CountAtomsOfType(kSeifertAtom);
    if (molecule->CountAtomsOfType(kExceptionalAtom) >= 2) return 10;
    if (molecule->CountOfKind(kMoleculeVertexKind) == seifert + 1) return 6;
    if (seifert > 0 && molecule->CountAtomsOfType(kSolidTorusAtom) > 0) return 9;
    return 6;
  }
  if (type == 7) return 8;
  if (type == 8) return 7;
  if (type >= 9 && type <= 20) return type + 2;
  return type;
}

TTableCorrection CorrectTableFile(TManifoldTable& table) {
  TTableCorrection correction;
  TStopPoll poll(1024);
  // Every code is read before any is written: the rule for 6 reads only the
  // molecule, but 7 and 8 trade places.
  for (int i = 0; i < table.CountEntries(); ++i) {
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      poll.Step();
      TManifoldDescription* d = table.GetEntry(i, p);
      const int renumbered = RenumberedTypeCode(*d);
      if (renumbered == d->GetTypeCode()) continue;
      // The code's checksum sums its type word too.
      TPieceCode code = d->GetPieceCode();
      code.SetWord(kCodeType, renumbered);
      UpdateChecksum(code);
      d->SetPieceCode(code);
      ++correction.presentations;
    }
  }
  auto after = [](const TManifoldDescription* a, const TManifoldDescription* b) {
    return TManifoldDescription::CompareMoleculeNodes(*a, *b) == 3;
  };
  // Exchanges of neighbours until a pass changes nothing: the order of
  // equal neighbours stays, and so does that of neighbouring spine records,
  // which the comparison does not order among themselves.
  for (int i = 0; i < table.CountEntries(); ++i) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int p = 0; p + 1 < table.CountEntryPresentations(i); ++p) {
        poll.Step();
        if (!after(table.GetEntry(i, p), table.GetEntry(i, p + 1))) continue;
        table.SwapPresentations(i, p, p + 1);
        ++correction.moved;
        changed = true;
      }
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i + 1 < table.CountEntries(); ++i) {
      poll.Step();
      const TManifoldDescription* a = table.GetEntry(i);
      const TManifoldDescription* b = table.GetEntry(i + 1);
      if (a->GetTypeCode() == kSpineRecordCode && b->GetTypeCode() == kSpineRecordCode) continue;
      if (!after(a, b)) continue;
      table.SwapEntries(i, i + 1);
      ++correction.moved;
      changed = true;
    }
  }
  return correction;
}
