#include "series/series_runner.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "foundation/comment_rules.h"
#include "foundation/file_lock.h"
#include "foundation/file_replacement.h"
#include "foundation/input_file.h"
#include "foundation/memory_exhausted.h"
#include "foundation/message_box.h"
#include "foundation/packed_record_list.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_grace.h"
#include "foundation/stop_poll.h"
#include "foundation/stray_words.h"
#include "foundation/text_lines.h"
#include "foundation/text_scanners.h"
#include "foundation/string_table.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "model/quiet_scope.h"
#include "model/spine.h"
#include "invariants/surface_search.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/triangulations/dehydration_code.h"
#include "presentations/triangulations/iso_signature.h"
#include "recognition/atom_table.h"
#include "recognition/piece_code.h"
#include "recognition/recognition_driver.h"
#include "recognition/recognition_input.h"
#include "recognition/result_printer.h"
#include "recognition/result_table_printer.h"
#include "series/graph_crystallizations.h"
#include "series/series_text.h"
#include "series/series_work_file.h"
#include "shell/check_before_moves.h"
#include "shell/document_commands.h"
#include "shell/document_readers.h"
#include "shell/document_spine.h"
#include "shell/series_file_name.h"
#include "shell/spine_text_view.h"
#include "shell/string_text.h"

namespace {

// The duplicate control of the series table, from the options.
TDuplicateControlSettings DuplicateControlSettings(const TOptionValues& options) {
  TDuplicateControlSettings settings;
  settings.mode = options.EnumerationOfManifoldsDuplicateControl;
  settings.extended = options.EnumerationOfManifoldsDuplicateControlTuraevViroExtended == 1;
  settings.keepFullInformation = options.EnumerationOfManifoldsDuplicateControlKeepFullInformation != 0;
  settings.maxOrder = options.EnumerationOfManifoldsDuplicateControlMaxOrder;
  settings.timeLimitMs = options.EnumerationOfManifoldsDuplicateControlTimeLimit;
  return settings;
}

}  // namespace

namespace {

namespace fs = std::filesystem;

constexpr int kCannotReadId = 9240;
constexpr int kCutOnlyRefusedId = 9241;
constexpr int kNoSpinesId = 9242;
constexpr int kContainsId = 9243;
constexpr int kContainsOnlyId = 9244;
constexpr int kLoadFailedId = 9220;  // "Unable to load table from '%s'! %s"
constexpr int kMinimalStatusId = 9245;
constexpr int kCutOnlyItemId = 9246;
constexpr int kLineStatusId = 9247;
constexpr int kDehydratedHandledId = 9248;
constexpr int kSignaturesHandledId = 9249;
constexpr int kCrystallizationsHandledId = 9250;
constexpr int kItemOfId = 9251;
// The longest text of a skipped line that its note shows.
constexpr std::size_t kSkippedTextShown = 80;
constexpr int kEngineNotBuiltId = 9252;
constexpr int kCannotSaveId = 9253;

constexpr int kReportMinimal = 1;
constexpr int kReportCutOnly = 2;
constexpr int kReportNonseries = 3;

// Item modes of the walk.
constexpr int kItemRun = 0;
constexpr int kItemSkip = 1;
constexpr int kItemWhole = 2;

// Progress texts at most this often.
constexpr std::chrono::milliseconds kProgressInterval{250};

// How long the table of a stopped series may take to print before a stop is
// seen again. The printer rebuilds the Seifert-atom code of every compound
// manifold to group them, some 15 ms each on a loaded machine: a table of a
// few hundred compound manifolds takes seconds, and it is the report the
// stop is meant to keep. (On the command line a second Ctrl+C ends the
// program at once.)
constexpr std::chrono::milliseconds kStoppedTableGrace{30000};

// A lock that could not be taken for another reason than another run holding it.
std::string LockRefusal(const std::string& lockName, const std::string& reason) {
  return "Error : the lock '" + lockName + "' cannot be made (" + reason + "); nothing was run.";
}

const char* EngineName(int kind) {
  switch (kind) {
    case kSeriesExtHeegaard: return "extended Heegaard diagram";
    case kSeriesHeegaard: return "Heegaard diagram";
    case kSeriesGraphCode: return "graph code";
    default: return "";
  }
}

// Status texts stay off while an item is parsed and recognised.
class TStatusSilence {
 public:
  TStatusSilence() { SuppressStatus(); }
  ~TStatusSilence() { UnsuppressStatus(); }
  TStatusSilence(const TStatusSilence&) = delete;
  TStatusSilence& operator=(const TStatusSilence&) = delete;
};

// The lines of a text, each without its line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.substr(at, end - at));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    at = end;
  }
  return lines;
}

// A reader's message as one line of a report: its line ends and runs of
// blanks become one blank.
std::string OneLineReason(const std::string& reason) {
  std::string line;
  for (char c : reason) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A line that holds no item: blanks only, or a line comment ("%" first).
bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (c == '%') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

// Whether an entry may come from the item at this position (an entry
// without sources may too: a series without a source name records none).
bool HasSourcePosition(const TManifoldDescription& d, int position) {
  if (d.CountSources() == 0) return true;
  int name = 0;
  int at = 0;
  int sub = 0;
  for (int k = 0; d.GetSource(k, name, at, sub) != 0; ++k)
    if (at == position) return true;
  return false;
}

// The number after "_" in the table name of the atom an entry's molecule
// holds ("Q3_5" gives 5); 0 when it holds none the table names. A head that
// is another presentation of a record (a knot's or a link's name, "K4_1",
// "L5^2_1", under which the atom carries a sub-index) names no record of
// its own: the first presentation of the entry whose atom is a record
// counts.
unsigned ExceptionalAtomNumber(const TManifoldTable& table, int entry) {
  TAtomTriple triple;
  bool found = false;
  for (int p = 0; p < table.CountEntryPresentations(entry) && !found; ++p) {
    const TManifoldDescription* d = table.GetEntry(entry, p);
    TObjectTable* molecule = d != nullptr ? d->GetMolecule() : nullptr;
    if (molecule == nullptr) continue;
    TObjectHeader* atom = molecule->NthExceptionalAtom(0);
    found = atom != nullptr && TMoleculeVertex::Triple(atom, triple) != 0 && triple.second == 0;
  }
  if (!found) return 0;
  const std::string name = LoadAtomTable().FormatAtomName(TWordQuintuple{triple.first, 0, 0, 0, 0});
  const std::size_t at = name.find('_');
  if (at == std::string::npos) return 0;
  unsigned number = 0;
  for (std::size_t k = at + 1; k < name.size() && name[k] >= '0' && name[k] <= '9' && number < 100000000U; ++k)
    number = number * 10 + static_cast<unsigned>(name[k] - '0');
  return number;
}

}  // namespace

TSeriesRunner::TSeriesRunner(const TOptionValues& options, TOutput& output) : options_(options), output_(output) {}

TSeriesRunner::~TSeriesRunner() {
  TDocumentSpine::TScope scope(document_);
  table_.reset();
}

bool TSeriesRunner::StopSeen() const { return stopped_ || IsStopRequested() || SeriesStopFlag().load() != 0; }

void TSeriesRunner::Message(const std::string& text) {
  report_.AppendText(text.c_str());
  report_.NewLines(1);
  ShowStatusText(text.c_str());
}

void TSeriesRunner::LineError(const std::string& text, const std::string& said) {
  ++lineErrors_;
  constexpr std::size_t kListed = 50;
  if (lineErrorTexts_.size() < kListed) lineErrorTexts_.push_back(said.empty() ? text : said);
  Message(text);
}

void TSeriesRunner::ShowLineErrors() {
  if (lineErrors_ == 0) return;
  std::string text = std::to_string(lineErrors_) +
                     (lineErrors_ == 1 ? " item of the series was" : " items of the series were") +
                     " not run as asked:";
  for (const std::string& line : lineErrorTexts_) text += "\n" + line;
  if (static_cast<std::size_t>(lineErrors_) > lineErrorTexts_.size())
    text += "\n... and " + std::to_string(static_cast<std::size_t>(lineErrors_) - lineErrorTexts_.size()) + " more";
  ShowMessageBox(text, TMessageButtons::Ok, TMessageIcon::Warning);
}

void TSeriesRunner::BadItemLine(unsigned number, const std::string& item, const std::string& error) {
  report_.AppendText((std::to_string(number) + ":\t" + item + "\t").c_str());
  const std::string reason = OneLineReason(error);
  LineError(reason, std::to_string(number) + ": " + item + ": " + reason);
}

void TSeriesRunner::SkipLine(unsigned line, std::string_view text, const std::string& why,
                             const std::string& file) {
  std::string shown(TrimBlanks(text));
  if (shown.size() > kSkippedTextShown) shown = shown.substr(0, kSkippedTextShown) + "...";
  skippedLines_ += "Skipped line " + std::to_string(line) + (file.empty() ? std::string() : " of " + file) +
                   ": '" + shown + "' (" + OneLineReason(why) + ")\r\n";
}

void TSeriesRunner::WriteFailure(const std::string& text, bool final) {
  ++writeFailures_;
  Message(text);
  // Also outside the report: a failed save is what a user of a long run
  // most needs to see, and the report may go where nobody looks. The box
  // comes once, and for the final save: in the window it waits for an
  // answer, and a run must not stop at every auto-save of a full disk.
  if (writeFailures_ == 1 || final) ShowMessageBox(text, TMessageButtons::Ok, TMessageIcon::Error);
}

bool TSeriesRunner::ProgressDue() const {
  return !progressShown_ || std::chrono::steady_clock::now() - lastProgress_ >= kProgressInterval;
}

void TSeriesRunner::Progress(const std::string& text) {
  progressShown_ = true;
  lastProgress_ = std::chrono::steady_clock::now();
  ShowStatusText(text.c_str());
}

int TSeriesRunner::Recognise(const std::string& text, int position, std::string* report,
                             const std::function<bool(TSpine&)>& inspect, const TDocumentReader* reader) {
  if (StopSeen()) {
    stopped_ = true;
    return -1;
  }
  const int before = table_->CountEntries();
  itemError_.clear();
  itemGaveNoSpine_ = false;
  itemSpineEmpty_ = false;
  ++itemsBegun_;
  if (observer_) observer_(itemsBegun_);
  try {
    TDocumentSpine::TScope scope(document_);
    TCommandRun run(document_, &text, options_, false, &SeriesStopFlag(), [this, &text, reader] {
      // A reader's refusal is the item's reason (itemError_), said with its
      // line, not in a box of its own.
      TMessageBoxSilence quiet;
      return reader != nullptr ? document_.ParseWithReader(*reader, text.c_str(), options_, kViewModeSeries)
                               : document_.ParseDocumentText(text.c_str(), options_, kViewModeSeries);
    });
    TStatusSilence silence;
    // The moves are logged only for a move list.
    std::optional<TQuietScope> quiet;
    if (options_.OptionsOutputMoveList != 1) quiet.emplace();
    std::string homology;
    TSpine* spine = RecognitionInput(run, homology);
    if (spine == nullptr) {
      if (report != nullptr) *report = run.output.Text();
      itemError_ = ItemErrorText(text, reader);
      itemGaveNoSpine_ = true;
      itemSpineEmpty_ = run.Spine().IsEmpty();
      return -1;
    }
    if (inspect && !inspect(*spine)) return -1;
    table_->SetSourcePosition(position, -1);
    table_->SetIgnoreAddedBalls(options_.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls != 0);
    table_->SetRecognitionOptions(options_);
    table_->SetSearchForSurfaces(options_.EnumerationOfManifoldsSearchForSurfaces == 1);
    int mode = options_.EnumerationOfManifoldsRecognitionMode;
    if (mode < kModeTillFirst || mode > kModeCompareOnly) mode = kModeTillMain;
    TRecognitionDriver driver(*table_, mode);
    driver.SetStopFlag(&SeriesStopFlag());
    driver.SetSimplifyFirst(options_.OptionsTryToSimplifySpineBeforeRecognizing, options_.AllVariantsStepToMakeAll,
                            options_.AllVariantsStepToMakeAll);
    TSeriesSchedule schedule;
    schedule.step = options_.AllVariantsStepToMakeAll;
    schedule.useOnlyFirst = options_.AllVariantsUseOnlyFirstPossibilities;
    schedule.complicating = options_.AllVariantsEnableComplicatingMoves;
    schedule.maximal = options_.AllVariantsMaximalMode;
    schedule.timeLimit = timeLimit_;
    driver.SetSeriesSchedule(schedule);
    // The spine was parsed for this item alone, and is read again, beside
    // it, when the search needs it after using it up.
    driver.SetReadAgain([&](TSpine& again) {
      document_.ReadAgainInto(reader != nullptr ? *reader : ReaderForText(SkipByteOrderMark(text.c_str())),
                              text.c_str(), options_, kViewModeSeries, again);
      again.ComputeHomology();
    });
    const TRecognitionOutcome outcome = driver.RecognizeOwnSpine(*spine);
    // An item that ran to the end of its time without meeting a single
    // presentation is said, not left out of the report unseen.
    if (outcome.entryIndex < 0 && outcome.outOfTime != 0) {
      itemError_ = "Error : nothing found within the time limit (MaxAllVariantsTime=" +
                   std::to_string(timeLimit_.count() / 1000) +
                   " s of work, five times that for an item that has found nothing)";
    }
    // The entry made by this item gets the item as its text (SetEntryText
    // keeps a text the entry has).
    if (outcome.entryIndex >= 0) table_->SetEntryText(outcome.entryIndex, text);
    if (report != nullptr) {
      TOutput printed;
      if (const TManifoldDescription* d = table_->GetEntry(outcome.entryIndex); d != nullptr)
        PrintAssemblyResult(printed, *d, 2, homology,
                            options_.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls != 0,
                            options_.EnumerationOfManifoldsSearchForSurfaces == 1
                                ? EntrySurfacesText(*table_, outcome.entryIndex)
                                : std::string());
      *report = printed.Text();
    }
    return outcome.entryIndex;
  } catch (const TComputationStopped&) {
    DropUnfinishedEntries(before, position);
    stopped_ = true;
    return -1;
  } catch (const std::bad_alloc&) {
    // The item is given up as a whole and its spine dropped with its heap,
    // which gives the memory back for the items after it.
    DropUnfinishedEntries(before, position);
    document_.Reset();
    ++memoryExhausted_;
    itemError_ = std::string("Error : ") + kNotEnoughMemoryReason;
    if (report != nullptr) *report = itemError_;
    return -1;
  }
}

void TSeriesRunner::DropUnfinishedEntries(int before, int position) {
  // The entries an item cut short began have no text yet (an entry gets its
  // text when its item is done) and have this item's position among their
  // sources.
  for (int i = table_->CountEntries() - 1; i >= 0 && table_->CountEntries() > before; --i) {
    const std::string* entryText = table_->GetEntryText(i);
    if (entryText != nullptr && entryText->empty() && HasSourcePosition(*table_->GetEntry(i), position))
      table_->RemoveEntry(i);
  }
}

std::string TSeriesRunner::ItemErrorText(const std::string& text, const TDocumentReader* reader) {
  // The readers say why through status texts, which are silenced while the
  // series runs (and the last one kept would be the series' own progress
  // text). A bad item is read once more, aloud, to hear the reason: the
  // cost falls on bad items only.
  struct THeard {
    THeard() { UnsuppressStatus(); }
    ~THeard() { SuppressStatus(); }
    THeard(const THeard&) = delete;
    THeard& operator=(const THeard&) = delete;
  } heard;
  TDocumentSpine scratch;
  TDocumentSpine::TScope scope(scratch);
  ShowStatusText("");
  TCommandRun run(scratch, &text, options_, false, &SeriesStopFlag(), [&scratch, &text, reader, this] {
    TMessageBoxSilence quiet;
    return reader != nullptr ? scratch.ParseWithReader(*reader, text.c_str(), options_, kViewModeSeries)
                             : scratch.ParseDocumentText(text.c_str(), options_, kViewModeSeries);
  });
  TQuietScope quiet;
  std::string homology;
  RecognitionInput(run, homology);
  std::string reason = run.output.Text();
  // The hint how to leave a report in the window means nothing in a line.
  if (const std::optional<std::string_view> hint = StringTableText(kRestoreHintId); hint && !hint->empty()) {
    for (std::size_t at = reason.find(*hint); at != std::string::npos; at = reason.find(*hint))
      reason.erase(at, hint->size());
  }
  reason = OneLineReason(reason);
  return reason.empty() ? "Error : the item gives no spine" : reason;
}

bool TSeriesRunner::ContinueWithoutTable(const std::string& name, const std::string& error) const {
  if (!userAnswers_) return false;
  // The question as it stands, then why the table did not load.
  const std::string question = FormatStringText(kLoadFailedId, name, std::string("Continue?"));
  const std::string prefix = FormatStringText(kLoadFailedId, name, std::string());
  const std::string fault = error.starts_with(prefix) ? error.substr(prefix.size()) : error;
  return ShowMessageBox(question + "\r\n\r\n" + fault, TMessageButtons::OkCancel, TMessageIcon::Question) ==
         TMessageResult::Ok;
}

int TSeriesRunner::Run(std::string_view text) {
  // A byte order mark is no part of the first line (no file name, no code).
  text = SkipByteOrderMark(text);
  // Whatever way the run ends, its report goes into the output in one piece.
  struct TFlush {
    TReportText& report;
    TOutput& output;
    ~TFlush() {
      output.AppendText(report.Text());
      report.text.clear();
    }
  } flush{report_, output_};
  TDocumentSpine::TScope scope(document_);
  // Held while the run writes its table (released when Run returns).
  TFileLock saveLock;
  SeriesStopFlag().store(0);
  stopped_ = false;
  refused_ = false;
  exceptionalAtoms_ = 0;
  timeLimit_ = std::chrono::milliseconds(options_.MaxAllVariantsTime);
  reportType_ = options_.SeriesReportType;
  if (reportType_ < kReportMinimal || reportType_ > kReportNonseries) reportType_ = kReportMinimal;
  const int ignoreReducible = options_.EnumerationOfManifoldsIgnoreReducible;
  {
    std::unique_ptr<TManifoldTable> previous = std::move(table_);
  }
  table_ = std::make_unique<TManifoldTable>(ignoreReducible, ignoreReducible);

  TSeriesHeader header;
  if (reportType_ != kReportCutOnly) {
    header = ReadTableHeader(text);
    if (!header.error.empty()) {
      Message(header.error);
      return 0;
    }
    if (header.hasSave) {
      // A table that could not be saved is said now, not after the last
      // item; and a second run saving to the same file is refused, not
      // left to replace the other's table (the lock also keeps the
      // auto-saves and the work file named after the table to this run).
      if (std::string reason = CheckFileReplaceable(header.saveName); !reason.empty()) {
        ++writeFailures_;
        Message(FormatStringText(kCannotSaveId, header.saveName) + " " + reason + "; nothing was run.");
        return 0;
      }
      const std::string lockName = header.saveName + ".lock";
      bool held = false;
      if (std::string reason = saveLock.Acquire(lockName, &held); !reason.empty()) {
        Message(held ? "Error : another run is saving its table to '" + header.saveName + "' (the lock '" +
                           lockName + "': " + reason + "); nothing was run."
                     : LockRefusal(lockName, reason));
        return 0;
      }
    } else if (header.autoSaveSeconds > 0) {
      // Without a table name the auto-saves are TableAutoSave1.bin and
      // TableAutoSave0.bin in the current folder: one run at a time there.
      // A folder where they cannot be written is said before the lock is
      // tried, so that it is not mistaken for another run's lock.
      const std::string autoSave = table_->AutoSaveFileName(1);
      if (std::string reason = CheckFileReplaceable(autoSave); !reason.empty()) {
        ++writeFailures_;
        Message("Error : the auto-saves cannot be written to '" + autoSave + "': " + reason + "; nothing was run.");
        return 0;
      }
      constexpr const char* kAutoSaveLock = "TableAutoSave.lock";
      bool held = false;
      if (std::string reason = saveLock.Acquire(kAutoSaveLock, &held); !reason.empty()) {
        Message(held ? std::string("Error : another run auto-saves its table to TableAutoSave1.bin in this folder "
                                   "(the lock '") +
                           kAutoSaveLock + "': " + reason +
                           "); give this series a table name of its own (BinaryTableSave=...); nothing was run."
                     : LockRefusal(kAutoSaveLock, reason));
        return 0;
      }
    }
    if (header.hasLoad) {
      table_ = std::make_unique<TManifoldTable>(ignoreReducible, ignoreReducible);
      bool loaded = false;
      try {
        loaded = table_->LoadBinary(header.loadName) != 0;
      } catch (const TComputationStopped&) {
        stopped_ = true;
        return 0;
      }
      if (!loaded && !ContinueWithoutTable(header.loadName, table_->LoadError())) {
        Message(table_->LoadError());
        return 0;
      }
      if (!loaded) table_ = std::make_unique<TManifoldTable>(ignoreReducible, ignoreReducible);
    }
    // The auto-saves and the work file go beside the table the series
    // saves, if it names one, and take their names from it, so that tasks
    // sharing a folder keep apart.
    if (header.hasSave) table_->SetAutoSaveTableName(header.saveName);
    // What an earlier run's save left when it was killed half-way is of no
    // use to anyone (the file it was to replace is whole): with the lock
    // held, no save of these names is under way but those of dead runs.
    if (saveLock.Held()) {
      if (header.hasSave) RemoveStaleScratchFiles(header.saveName);
      for (int number : {0, 1}) RemoveStaleScratchFiles(table_->AutoSaveFileName(number));
      RemoveStaleScratchFiles(table_->AutoSaveLogName());
    }
    if (header.autoSaveSeconds > 0) {
      table_->SetAutoSaveInterval(std::chrono::seconds(header.autoSaveSeconds));
      table_->SetAutoSaveFailureHandler([this](const std::string& file, const std::string& reason) {
        WriteFailure("Error : the auto-save '" + file + "' could not be written: " + reason);
      });
    }
  }
  if (options_.EnumerationOfManifoldsRecognitionMode == kModeCompareOnly) table_->SetKind(kTableArrivalOrder);
  table_->SetDuplicateControl(DuplicateControlSettings(options_));
  table_->SetOutputMoveList(options_.OptionsOutputMoveList == 1);
  // A series table grows long: its lookups go by key.
  table_->UseKeyIndex();
  if (tableObserver_) tableObserver_(*table_);
  const std::string_view series = text.substr(header.cursor);
  firstLine_ = LineOfPosition(text, header.cursor);
  for (const std::string& note : header.notes) Note(note);
  // A series with nothing to run ends with the table it began with; the
  // user hears why the table is empty.
  if (!header.hasLoad && !FindStrayWord(series, 0))
    Note("Note : the series text holds no items (nothing but blanks, comments and header lines); the table is empty");
  const int kind = DetectSeriesKind(series);
  if (kind != kSeriesFileList && reportType_ == kReportCutOnly) {
    Message(StringText(kCutOnlyRefusedId));
    return 0;
  }
  // Exhausted memory that an item did not catch for itself (an engine
  // between items, the comparison of the table) ends the series there; what
  // it finished is saved and shown as after a stop.
  try {
    int ran = 0;
    try {
      ran = RunItemsOfKind(kind, series);
    } catch (const TComputationStopped&) {
      // A stop that an engine met between its items, or in a search of its
      // own, ends the series as any stop does: the items done stand.
      stopped_ = true;
      ran = 1;
    }
    if (ran == 0 || refused_) return 0;
    if (StopSeen()) stopped_ = true;
    if (!stopped_) {
      try {
        table_->FindDuplicatesByInvariants(&SeriesStopFlag());
      } catch (const TComputationStopped&) {
        stopped_ = true;
      }
      // The series stop word ends the comparison without an exception.
      if (StopSeen()) stopped_ = true;
    }
  } catch (const std::bad_alloc&) {
    document_.Reset();
    ++memoryExhausted_;
    LineError(std::string("Error : ") + kNotEnoughMemoryReason + "; the series ends here");
  }
  if (header.hasSave) SaveTable(header.saveName);
  if (reportType_ != kReportCutOnly && lastFileClass_ != 3) {
    TResultTableStyle style;
    style.outputMode = options_.EnumerationOfManifoldsOutputMode;
    style.sourceSpines = kind != kSeriesExtHeegaard;
    style.sourceList = options_.EnumerationOfManifoldsOutputSourceSpineList == 1;
    style.ignoreAddedBalls = options_.EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls != 0;
    style.surfaces = options_.EnumerationOfManifoldsSearchForSurfaces == 1;
    report_.AppendText(TableReport(style));
    if (kind == kSeriesFileList) report_.NewLines(2);
  }
  report_.NewLines(1);
  ShowLineErrors();
  return 1;
}

int TSeriesRunner::RunItemsOfKind(int kind, std::string_view series) {
  switch (kind) {
    case kSeriesFileList: {
      for (std::string_view line : SplitLines(series)) {
        if (StopSeen()) break;
        RunSeriesListLine(line);
      }
      break;
    }
    case kSeriesDehydrated:
      RunDehydratedSeries(series);
      break;
    case kSeriesIsoSignature:
      RunIsoSignatureSeries(series);
      break;
    case kSeriesCrystallization:
      RunCrystallizationSeries(series, std::string());
      break;
    case kSeriesExtHeegaard:
      return RunExtHeegaardSeries(series);
    case kSeriesHeegaard:
      return RunHeegaardSeries(series);
    case kSeriesFraming:
      return RunFramingSeries(series);
    case kSeriesKnotTable:
      return RunKnotTableSeries(series);
    case kSeriesLinkTable:
      return RunLinkTableSeries(series);
    case kSeriesGraphCode:
      RunGraphCodes(series);
      break;
    case kSeriesGraphs:
      SeriesStopFlag().store(0);
      break;
    default:
      Message(FormatStringText(kEngineNotBuiltId, EngineName(kind)));
      return 0;
  }
  return 1;
}

std::string TSeriesRunner::TableReport(const TResultTableStyle& style) {
  auto print = [this, &style] {
    TOutput printed;
    PrintResultTable(printed, *table_, style);
    return std::string(printed.Text());
  };
  if (!stopped_) {
    try {
      return print();
    } catch (const TComputationStopped&) {
      // Every item was done: the table is the report of a finished run,
      // which a stop during its printing must not lose.
      stopped_ = true;
    }
  }
  // After a stop the table is the report of the items finished. The stop
  // has been taken: the printer (which polls the flag where it rebuilds the
  // codes of compound manifolds) must not take it again, for a while.
  try {
    TStopGraceScope grace(kStoppedTableGrace);
    return print();
  } catch (const TComputationStopped&) {
    // Still printing when the grace ran out: the lines of the items stand
    // without their table rather than with half of it.
    return std::string();
  }
}

void TSeriesRunner::SaveTable(const std::string& name) {
  // A stopped series saves what it finished: the stop has been taken, and
  // the writer, which polls the flag, must not take it again half-way.
  // A stop that arrives during the save (the scheduler's SIGTERM while the
  // run ends) is taken as well, and the save made again: the table is what
  // the stop is meant to keep.
  int stop = 0;
  long bytes = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    stop |= StopFlags().stop.exchange(0);
    try {
      bytes = table_->SaveBinary(name);
      break;
    } catch (const TComputationStopped&) {
      bytes = 0;
    }
  }
  stop |= StopFlags().stop.load();
  if (stop != 0) StopFlags().stop.store(stop);
  if (bytes == 0) WriteFailure(FormatStringText(kCannotSaveId, name) + " " + table_->SaveError(), true);
}

void TSeriesRunner::ItemDone(int position) {
  if (position > 0) table_->SetSourcePosition(position, -1);
  try {
    table_->AutoSave(-1);
  } catch (const TComputationStopped&) {
    // The item is done; the auto-save it cut short left the file before it
    // whole. The series ends here.
    stopped_ = true;
  }
}

bool TSeriesRunner::WorkFileBusy(const TSeriesWorkFile& work, bool listedFile) {
  if (!work.Busy()) return false;
  const std::string text = "Error : the work file '" + table_->WorkFileName() +
                           "' is being written by another run in this folder; give this series a table name of "
                           "its own (BinaryTableSave=...), which names its work file";
  if (listedFile) {
    LineError(text);
  } else {
    Message(text);
    refused_ = true;
  }
  return true;
}

void TSeriesRunner::ListItemDone(unsigned item) {
  table_->SetLastItem(static_cast<int>(item), itemSeries_);
  ItemDone(static_cast<int>(item));
}

std::uint32_t TSeriesRunner::SeriesTag(int kind, std::string_view text) {
  // FNV-1a over the kind and the text: equal for the same series, and a
  // different text almost surely gives another tag.
  std::uint32_t hash = 2166136261U;
  auto add = [&hash](unsigned char c) {
    hash ^= c;
    hash *= 16777619U;
  };
  for (int b = 0; b < 4; ++b) add(static_cast<unsigned char>((static_cast<unsigned>(kind) >> (8 * b)) & 0xffU));
  for (const char c : text) add(static_cast<unsigned char>(c));
  return hash == 0 ? 1 : hash;
}

void TSeriesRunner::RunSeriesListLine(std::string_view raw) {
  const TSeriesListLine line = ParseSeriesListLine(raw);
  if (line.empty) return;
  if (reportType_ != kReportMinimal) Message("% " + line.text);
  if (!line.error.empty()) {
    LineError(line.error);
    return;
  }
  RunSeriesFile(line.name, line.first, line.last, line.rest);
}

void TSeriesRunner::RunSeriesFile(const std::string& name, long first, long last, const std::string& rest) {
  lastFileClass_ = ClassifySeriesFileName(name);
  std::string text;
  // Only a regular file is read: a device or a FIFO named in the list would
  // never end, or block the series for ever.
  if (const std::string reason = ReadInputFile(name, text); !reason.empty()) {
    LineError(FormatStringText(kCannotReadId, name) + ": " + reason);
  } else if (text.empty()) {
    LineError(FormatStringText(kCannotReadId, name));
  } else {
    RunSeriesFileItems(name, text, first, last, rest);
  }
  if (reportType_ != kReportMinimal) report_.NewLines(1);
}

void TSeriesRunner::RunSeriesFileItems(const std::string& name, std::string_view text, long first, long last,
                                 std::string rest) {
  TDocumentSpine::TScope scope(document_);
  if (table_ == nullptr) {
    table_ = std::make_unique<TManifoldTable>(options_.EnumerationOfManifoldsIgnoreReducible,
                                              options_.EnumerationOfManifoldsIgnoreReducible);
  }
  const unsigned fileClass = ClassifySeriesFileName(name);
  if (fileClass == 2 || fileClass == 3) {
    report_.NewLines(1);
    report_.Tabs(1);
    report_.AppendText(name.c_str());
    report_.NewLines(2);
    if (fileClass == 2) {
      SeriesStopFlag().store(0);
      RunCrystallizationSeries(text, name);
    }
    return;
  }
  // Every report type lists the sources of its entries.
  table_->SetCurrentSourceName(name);
  TSeriesItemReader reader(text);
  if (first == 0) {
    RunSeriesItem(reader, kItemWhole, name, 0);
    return;
  }
  // Each pass takes one number off the rest, so the walk ends; an item the
  // file does not hold is said and the walk goes on with the next number
  // (reading the file again from its start when that number is smaller).
  long i = 1;
  for (;;) {
    bool missing = false;
    for (; i < first; ++i) {
      if (StopSeen()) return;
      if (!RunSeriesItem(reader, kItemSkip, name, static_cast<unsigned>(i))) {
        // How many the file holds: item i is the first that is missing.
        LineError(FormatStringText(kContainsId, name, static_cast<unsigned>(i - 1)));
        missing = true;
        break;
      }
    }
    for (; !missing && (last == 0 || i <= last); ++i) {
      if (StopSeen()) return;
      if (!RunSeriesItem(reader, kItemRun, name, static_cast<unsigned>(i))) {
        // To the end of the file: that is where the walk ends.
        if (last == 0) return;
        LineError(i == 1 ? FormatStringText(kNoSpinesId, name)
                       : FormatStringText(kContainsOnlyId, name, static_cast<unsigned>(i - 1)));
        break;
      }
    }
    if (StopSeen()) return;
    // A further number of 0 walks the whole file item by item; one below 0
    // runs nothing, and the numbers after it are still taken.
    long n = 0;
    if (!TakeRestNumber(rest, n)) return;
    first = last = n;
    if (n < i) {
      reader.Rewind();
      i = 1;
    }
  }
}

bool TSeriesRunner::RunSeriesItem(TSeriesItemReader& reader, int mode, const std::string& name, unsigned number) {
  ThrowIfStopRequested();
  std::string item;
  const bool found = mode == kItemWhole ? reader.ReadRest(&item) : reader.ReadItem(mode == kItemSkip ? nullptr : &item);
  if (mode == kItemSkip) return found;
  // Under Use Nonseries Setting the item's text comes before its answer; an
  // item cut short by a stop takes it back.
  const std::size_t itemStart = report_.text.size();
  if (reportType_ == kReportNonseries) report_.AppendText(item.c_str());
  if (!found) return false;
  if (reportType_ == kReportCutOnly) {
    report_.NewLines(1);
    report_.AppendText(("% " + FormatStringText(kCutOnlyItemId, name, number)).c_str());
    report_.NewLines(1);
    report_.AppendText(item.c_str());
    return true;
  }
  if (reportType_ == kReportMinimal && ProgressDue()) {
    // The counts are taken only when shown: a scan per item would make the
    // cost of an item grow with the table.
    unsigned unrecognised = 0;
    for (int e = 0; e < table_->CountEntries(); ++e)
      unrecognised += table_->GetEntry(e)->GetTypeCode() == kSpineRecordCode ? 1 : 0;
    Progress(FormatStringText(kMinimalStatusId, name, number == 0 ? 1U : number,
                              static_cast<unsigned>(table_->CountEntries()), unrecognised,
                              static_cast<unsigned>(table_->CountPresentations())));
  }
  std::string report;
  // Under Minimal an item the recognition cannot take (by the series' modes
  // and boundary restriction) is passed over, silently.
  std::function<bool(TSpine&)> check;
  if (reportType_ == kReportMinimal)
    check = [this](TSpine& spine) { return CheckBeforeSeriesMoves(spine, options_) != 0; };
  Recognise(item, static_cast<int>(number), &report, check);
  if (stopped_) {
    report_.text.resize(itemStart);
    return true;
  }
  // An item that gives no spine (it does not parse or does not thicken) is
  // said, whatever the report type: the table alone would not show it.
  if (!stopped_ && !itemError_.empty()) {
    LineError(FormatStringText(kCutOnlyItemId, name, number == 0 ? 1U : number) + OneLineReason(itemError_));
  }
  if (!stopped_) ItemDone(static_cast<int>(number));
  if (reportType_ == kReportNonseries && !stopped_) {
    report_.NewLines(1);
    report_.AppendText(report.c_str());
  }
  return true;
}

void TSeriesRunner::RunGraphCodes(std::string_view text) {
  TGraphCrystallizationTotals totals;
  report_.AppendText(RunGraphCrystallizationSeries(text, &totals).c_str());
  for (const TBadGraphLine& bad : totals.badLines) {
    LineError("Error : line " + std::to_string(firstLine_ + bad.line - 1) + ": '" + bad.text + "' is no graph code");
  }
  if (totals.stopped) stopped_ = true;
}

void TSeriesRunner::RunLineSeries(int kind, std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  const bool dehydrated = kind == kSeriesDehydrated;
  auto accepted = [dehydrated](std::string_view line) {
    return dehydrated ? IsDehydratedText(line) : IsIsoSignatureText(line);
  };
  // Only the lines that pass the recognition test are items; what follows
  // the code on its line (a census table's name) is not read. A line that
  // is no code, or whose code gives no spine, is skipped (SkipLine). A
  // description is numbered when it gives a spine, a signature when it
  // passes the test: each list's count of what it handled.
  // Into a loaded table the items are numbered on from the last item it
  // holds: a list resumed where it stopped keeps the numbers of the whole.
  itemSeries_ = SeriesTag(kind);
  const unsigned first = static_cast<unsigned>(table_->GetLastItem(itemSeries_));
  unsigned total = first;
  for (std::string_view line : lines) total += accepted(line) ? 1 : 0;
  unsigned counted = first;
  unsigned handled = 0;
  unsigned trueType = 0;
  int previousComplexity = -1;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view lineView = lines[k];
    if (StopSeen()) break;
    if (IsBlankLine(lineView)) continue;
    const std::string line(lineView);
    const unsigned lineNumber = firstLine_ + static_cast<unsigned>(k);
    if (!accepted(lineView)) {
      SkipLine(lineNumber, line, dehydrated ? "not a dehydrated description" : "not an isomorphism signature");
      continue;
    }
    // The item's number: a signature has it once read, a description once
    // it gives a spine (an item a stop cuts short has none).
    const unsigned i = counted + 1;
    std::string report;
    // The complexity heading and the true type need the spine itself.
    int complexity = 0;
    int cells = 0;
    bool surfacesOk = true;
    unsigned surfaces = 0;
    // The true type holds a count of surfaces against 2^(k-1) - 1 in 32 bits
    // (k cells), which only a spine of 2 to 32 cells can meet. The count of
    // a larger spine would be read by nothing, and it runs before the
    // item's clock starts.
    auto countDecides = [](int k) { return k > 1 && k < 33; };
    auto inspect = [&](TSpine& spine) {
      complexity = CountChainVertices(spine);
      // The entry is listed under this complexity, and stored with it.
      table_->SetSourceComplexity(complexity);
      cells = spine.Objects().CountOfKind(kCellKind);
      // The search stops at the number of classes the homology allows
      // (ExpectedSurfaceCount, when known): a spine whose homology allows
      // fewer than 2^(k-1) - 1 is not of true type whatever it finds, and is
      // not searched.
      if (!dehydrated && countDecides(cells) && SurfaceCountMayReach(spine, (1U << (cells - 1)) - 1U)) {
        TPackedRecordList list;
        try {
          surfaces = SearchSurfacesIntoPackedList(spine, list);
        } catch (const std::invalid_argument&) {
          surfacesOk = false;
        }
      }
      return true;
    };
    if (ProgressDue())
      Progress(FormatStringText(kItemOfId, i, total) +
               FormatStringText(kLineStatusId, i, static_cast<unsigned>(previousComplexity < 0 ? 0 : previousComplexity),
                                static_cast<unsigned>(table_->CountEntries())));
    // The source of what the item gives: its code and its line, as for
    // crystallization codes.
    table_->SetCurrentSourceName(line.substr(0, line.find_first_of(" \t\r")));
    const int entry = Recognise(line, static_cast<int>(i), &report, inspect);
    table_->SetSourceComplexity(-1);
    if (stopped_) break;
    if (!dehydrated || !itemSpineEmpty_) {
      counted = i;
      ++handled;
    }
    if (itemSpineEmpty_) {
      SkipLine(lineNumber, line, itemError_);
      // A signature keeps its number: the table's last item is it.
      if (!dehydrated) ListItemDone(i);
      continue;
    }
    if (entry < 0 && !itemError_.empty()) {
      BadItemLine(i, line, itemError_);
      ListItemDone(i);
      continue;
    }
    if (!dehydrated && surfacesOk && (cells == 1 || (countDecides(cells) && surfaces == (1U << (cells - 1)) - 1U)))
      ++trueType;
    if (complexity != previousComplexity) {
      report_.NewLines(1);
      report_.AppendText(("\tComplexity " + std::to_string(complexity)).c_str());
      report_.NewLines(2);
      previousComplexity = complexity;
    }
    report_.AppendText((std::to_string(i) + ":\t" + line + "\t").c_str());
    // A list of descriptions in the order of the atom table checks itself:
    // the i-th line must give the atom numbered i, and the k-th molecule with
    // an atom of the table must hold the atom numbered k. Such a line shows
    // only "!!" when it does not, and nothing when it does; every other
    // line shows its manifold.
    bool atomChecked = false;
    if (dehydrated && entry >= 0) {
      const TManifoldDescription& d = *table_->GetEntry(entry);
      if (const unsigned number = ExceptionalAtomNumber(*table_, entry); number != 0) {
        atomChecked = true;
        const unsigned expected = d.GetTypeCode() == kTableAtomCode ? i : ++exceptionalAtoms_;
        if (number != expected) report_.AppendText("!!");
      }
    }
    if (!atomChecked) report_.AppendText(report.c_str());
    if (atomChecked || report.empty() || report.back() != '\n') report_.NewLines(1);
    ListItemDone(i);
  }
  if (dehydrated) {
    report_.NewLines(1);
    report_.AppendText((std::to_string(handled) + StringText(kDehydratedHandledId)).c_str());
    report_.NewLines(3);
  } else {
    report_.AppendText(FormatStringText(kSignaturesHandledId, handled, trueType).c_str());
  }
}

void TSeriesRunner::RunCrystallizationSeries(std::string_view text, const std::string& name) {
  if (!name.empty()) table_->SetCurrentSourceName(name);
  // The work file starts empty; it receives the report from here on.
  TSeriesWorkFile work(table_->WorkFileName(), [this](const std::string& message) { WriteFailure(message); });
  if (WorkFileBusy(work, !name.empty())) return;
  work.StartAt(report_.text.size());
  auto copyToWorkFile = [&] { work.Copy(report_.text); };
  const std::vector<std::string_view> lines = SplitLines(text);
  // As in the line series, only the lines that are codes are items. A line
  // that is no code is skipped (SkipLine), and so is a code whose spine
  // cannot be built or checked (a graph of no closed 3-manifold), which is
  // counted as incorrect. Two counts: every code read (the table's position
  // of its item) and the codes handled, which number the report's lines.
  // A list of its own (not a listed file) resumed into a loaded table
  // counts on from the last item the table holds.
  const bool ownList = name.empty();
  itemSeries_ = SeriesTag(kSeriesCrystallization);
  const unsigned first = ownList ? static_cast<unsigned>(table_->GetLastItem(itemSeries_)) : 0U;
  unsigned total = first;
  for (std::string_view line : lines) total += IsCrystallizationText(std::string(line).c_str()) != 0 ? 1 : 0;
  unsigned counter = first;
  unsigned handled = 0;
  unsigned incorrect = 0;
  int previous = -1;
  auto done = [&] {
    if (ownList)
      ListItemDone(counter);
    else
      ItemDone(static_cast<int>(counter));
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (StopSeen()) break;
    if (IsBlankLine(lines[k])) continue;
    const std::string line(lines[k]);
    // A listed file's lines are named by their place in the file.
    const unsigned lineNumber = ownList ? firstLine_ + static_cast<unsigned>(k) : static_cast<unsigned>(k) + 1;
    if (IsCrystallizationText(line.c_str()) == 0) {
      SkipLine(lineNumber, line, "not a crystallization code", name);
      continue;
    }
    ++counter;
    // The number of letters of a word: the code's n.
    std::string compact;
    for (char c : line)
      if (c != ' ' && c != '\t') compact += c;
    const int n = static_cast<int>((compact.size() - 2) / 3);
    std::string token = line.substr(0, line.find_first_of(" \t"));
    table_->SetCurrentSourceName(token);
    if (ProgressDue())
      Progress(FormatStringText(kItemOfId, counter, total) +
               FormatStringText(kLineStatusId, handled + 1, static_cast<unsigned>(n),
                                static_cast<unsigned>(table_->CountEntries())));
    std::string report;
    const int entry = Recognise(line, static_cast<int>(counter), &report);
    if (stopped_) break;
    if (itemGaveNoSpine_) {
      // Counted by its number all the same: the table's last item is it.
      ++incorrect;
      SkipLine(lineNumber, line, itemError_, name);
      done();
      continue;
    }
    ++handled;
    const unsigned number = first + handled;
    if (entry < 0 && !itemError_.empty()) {
      // Out of memory or of time: said with the item's line.
      BadItemLine(number, line, itemError_);
      copyToWorkFile();
      done();
      continue;
    }
    if (n != previous) {
      report_.NewLines(1);
      report_.AppendText(("\tComplexity " + std::to_string(2 * n)).c_str());
      report_.NewLines(2);
      previous = n;
    }
    report_.AppendText((std::to_string(number) + ":\t" + line + "\r\n").c_str());
    report_.AppendText(report.c_str());
    report_.NewLines(2);
    copyToWorkFile();
    done();
  }
  report_.NewLines(1);
  report_.AppendText((std::to_string(handled) + StringText(kCrystallizationsHandledId) + std::to_string(incorrect)).c_str());
  report_.NewLines(3);
  copyToWorkFile();
}
