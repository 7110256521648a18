// The series runner: recognises many manifolds, one by one, into one result
// table, and ends with the table's report.
//
// A series text (series_text.h) is either a list of files of spines, whose
// items are recognised one by one, or a text that one series body walks as
// a whole: a list of isomorphism signatures, of dehydrated descriptions or
// of crystallization codes, one per line, a range or search of Heegaard
// diagrams, the framings of a link, or a knot or link table. The kinds whose
// engines this build lacks are recognised and refused with a message.
//
// Stopping: the runner polls the process-wide stop flag and the series stop
// flag. A stop ends the series after undoing the item it interrupted (an
// entry that item had begun is removed), so the table holds whole items
// only; the report of that table is still written, and Stopped() says so.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/output.h"
#include "recognition/report_text.h"
#include "recognition/result_table.h"
#include "series/series_text.h"
#include "shell/document_spine.h"
#include "shell/options.h"

class TSpine;
class THeegaardDiagram;
class TSeriesItemReader;
class TSeriesWorkFile;
struct TDocumentReader;
struct TResultTableStyle;

class TSeriesRunner {
 public:
  // The output receives the report; the options are copied.
  TSeriesRunner(const TOptionValues& options, TOutput& output);
  ~TSeriesRunner();
  TSeriesRunner(const TSeriesRunner&) = delete;
  TSeriesRunner& operator=(const TSeriesRunner&) = delete;

  // Runs the series text. Returns 1 when the series ran (its report, with
  // the table, is in the output), 0 when it was refused (the output holds
  // the reason: a header line that cannot be used, a kind whose engine is
  // not built, a report type the kind does not allow).
  int Run(std::string_view text);
  // Lines of the list that could not be run as asked (a bad line, a file
  // that cannot be read, items that are not there); the series goes on
  // past them, but its outcome is no clean success.
  int LineErrors() const { return lineErrors_; }
  // The time limit (ms) a framing series set by its key TimeLimit, which the
  // option MaxAllVariantsTime keeps after the series; nothing otherwise.
  std::optional<std::int64_t> KeptTimeLimit() const { return keptTimeLimit_; }
  // Files that could not be written (the table, an auto-save or its log,
  // the work file); each was said in the report (the first and the final
  // save also in a message box), and the good file stayed as it was. A run
  // with one is no clean success.
  int WriteFailures() const { return writeFailures_; }
  // Items (or a stage of the series) given up because memory ran out; each
  // has its line with the reason. A run with one is no clean success.
  int MemoryExhausted() const { return memoryExhausted_; }
  // The lines of the series passed over as giving no item (a line that is
  // no code of the series' kind, a code or link that loads into no spine to
  // recognise), one line each with the reason; empty when none. They are no
  // error of the run: the series' notations pass such lines over, and the
  // front end shows this beside the report.
  const std::string& SkippedLines() const { return skippedLines_; }
  // What the front end shows beside the report: the run's notes (a series
  // with no items, a table file name with a blank at an end), then the
  // lines passed over.
  std::string Notes() const { return notes_ + skippedLines_; }

  // A user answers the questions of the run (the desktop program): a table
  // named by BinaryTableLoad that cannot be loaded is then asked about
  // ("Unable to load table from '%s'! Continue?", OK/Cancel), and OK goes on
  // with an empty table. Without a user the run refuses such a table: a
  // default OK followed by BinaryTableSave would overwrite the table file
  // with a table that lacks its entries.
  void SetUserAnswers(bool answers) { userAnswers_ = answers; }
  // The series ended because the user asked it to stop.
  bool Stopped() const { return stopped_; }
  // The table of the run (null before Run).
  TManifoldTable* Table() { return table_.get(); }
  // Called before each item is recognised, with its number in the series.
  void SetItemObserver(std::function<void(unsigned)> observer) { observer_ = std::move(observer); }
  // Called with the table of the run once the header lines have set it up,
  // before the first item (the tests set its clock and writer through it).
  void SetTableObserver(std::function<void(TManifoldTable&)> observer) { tableObserver_ = std::move(observer); }

  // ---- The walk over a file list (public for the tests) ----
  // Handles one line of a file list.
  void RunSeriesListLine(std::string_view line);
  // Walks the items of a loaded file text.
  void RunSeriesFileItems(const std::string& name, std::string_view text, long first, long last, std::string rest);

 private:
  // Asks whether the run goes on without the table it could not load (a
  // user answers); false without a user or on Cancel.
  bool ContinueWithoutTable(const std::string& name, const std::string& error) const;
  void RunSeriesFile(const std::string& name, long first, long last, const std::string& rest);
  bool RunSeriesItem(TSeriesItemReader& reader, int mode, const std::string& name, unsigned number);
  // A list of one presentation per line: dehydrated descriptions or
  // isomorphism signatures (kind kSeriesDehydrated or kSeriesIsoSignature).
  void RunLineSeries(int kind, std::string_view text);
  void RunDehydratedSeries(std::string_view text) { RunLineSeries(kSeriesDehydrated, text); }
  void RunIsoSignatureSeries(std::string_view text) { RunLineSeries(kSeriesIsoSignature, text); }
  // The graph-code series: crystallizations of each graph code.
  void RunGraphCodes(std::string_view text);
  void RunCrystallizationSeries(std::string_view text, const std::string& name);
  // The range of extended Heegaard diagrams (ext_heegaard_series.cpp).
  int RunExtHeegaardSeries(std::string_view text);
  // The Heegaard diagram series: its three forms (heegaard_series.cpp).
  int RunHeegaardSeries(std::string_view text);
  int RunHeegaardSearch(THeegaardDiagram& source, THeegaardDiagram* destination);
  int RunHeegaardEnumeration(const THeegaardDiagram& first, const THeegaardDiagram& second, long long writtenShift);
  // All surgeries on a framed link (framing_series.cpp), a knot table and a
  // link table (knot_table_series.cpp). 0 when the text cannot be run.
  // Runs the items of a series of this kind (the text after the header);
  // 0 when the engine refused the series (its reason said), else 1.
  int RunItemsOfKind(int kind, std::string_view series);
  int RunFramingSeries(std::string_view text);
  int RunKnotTableSeries(std::string_view text);
  int RunLinkTableSeries(std::string_view text);
  // Recognises one presentation into the table; the entry index, or -1.
  // A stop undoes what the item began, sets Stopped() and returns -1.
  // Exhausted memory undoes it likewise and returns -1 with the reason in
  // the item error (and in report); the series goes on.
  // inspect, when given, sees the parsed spine before the recognition; when
  // it answers false the spine is not recognised. reader, when given, reads
  // the text instead of the reader the text's notation chooses (a series'
  // own items that no user text can name).
  int Recognise(const std::string& text, int position, std::string* report,
                const std::function<bool(TSpine&)>& inspect = {}, const TDocumentReader* reader = nullptr);
  // Removes the entries an item that was cut short (by a stop or exhausted
  // memory) began: those after the first `before` that have no text yet.
  void DropUnfinishedEntries(int before, int position);
  // Why an item gives no spine, in one line (the item is read again with
  // the status texts heard, by the same reader).
  std::string ItemErrorText(const std::string& text, const TDocumentReader* reader = nullptr);
  void SaveTable(const std::string& name);
  // The printed result table. After a stop, the stop flags are not seen
  // while it prints (up to a grace period); a table whose printing is cut
  // short even so gives an empty text, never half a table.
  std::string TableReport(const TResultTableStyle& style);
  // An item is finished (its entry has its text, complexity and name): the
  // table may be auto-saved now, and only now, so that an auto-save holds
  // whole items and a run resumed from it ends with the table of a run
  // that was never stopped. position > 0 becomes the table's position,
  // which the auto-save's log names.
  void ItemDone(int position = 0);
  // The same for item `item` of the series itemSeries_ names (a list of
  // signatures, descriptions or codes, or an enumeration of framings or of
  // extended Heegaard diagrams), which the table also keeps as the last
  // item done: a run resumed into the table goes on from there.
  void ListItemDone(unsigned item);
  // The tag of a series for the table's last item (its kind, and the text
  // of a series whose items its own enumeration finds).
  static std::uint32_t SeriesTag(int kind, std::string_view text = {});
  // When another run writes the work file: says so and answers true (a
  // listed file is a line error; the series' own list refuses the run).
  bool WorkFileBusy(const TSeriesWorkFile& work, bool listedFile);
  void Message(const std::string& text);
  // A remark beside the report (not in it); see Notes.
  void Note(const std::string& text) { notes_ += text + "\r\n"; }
  // A message that says a line of the list could not be run as asked. The
  // run ends with one message box listing them (the command line prints it
  // on standard error, where a job log keeps it); `said`, when given, is the
  // text that list shows instead of the report's.
  void LineError(const std::string& text, const std::string& said = std::string());
  // The box that lists the line errors of the run, when there were any.
  void ShowLineErrors();
  // The report line of an item that could not be run: its number, its
  // text and the reason (a line error).
  void BadItemLine(unsigned number, const std::string& item, const std::string& error);
  // A line of the series text (or of the listed file, when named) that is
  // passed over as giving no item: not numbered, not in the table; see
  // SkippedLines.
  void SkipLine(unsigned line, std::string_view text, const std::string& why, const std::string& file = {});
  // A message that says a file could not be written (final: the table the
  // run ends with).
  void WriteFailure(const std::string& text, bool final = false);
  bool ProgressDue() const;
  void Progress(const std::string& text);
  bool StopSeen() const;

  const TOptionValues options_;  // a copy: the run outlives no caller's settings
  TOutput& output_;
  // The report as it grows; it goes into output_ when Run returns.
  TReportText report_;
  // Every item is parsed into this one document; the table's descriptions
  // live in its heap context, so the table goes first.
  TDocumentSpine document_;
  std::unique_ptr<TManifoldTable> table_;
  bool stopped_ = false;
  // The series could not begin (its work file is another run's).
  bool refused_ = false;
  bool userAnswers_ = false;
  std::uint32_t itemSeries_ = 0;
  int lineErrors_ = 0;
  // The first line errors, as the closing box lists them.
  std::vector<std::string> lineErrorTexts_;
  // The line of the whole series text on which the series proper begins
  // (after the header lines): engines add it to their line numbers.
  unsigned firstLine_ = 1;
  int writeFailures_ = 0;
  int memoryExhausted_ = 0;
  // Why the last item gave no spine (its reader's or builder's message);
  // empty when it gave one.
  std::string itemError_;
  // The last item gave no spine to recognise, as opposed to an item
  // stopped, out of memory or not named in time: its text gave no spine at
  // all (its reader refused it, its builder made nothing: itemSpineEmpty_),
  // or the check before the recognition refused the spine (it does not
  // thicken, is not orientable, not connected).
  bool itemGaveNoSpine_ = false;
  bool itemSpineEmpty_ = false;
  std::string skippedLines_;
  std::string notes_;  // each ended by CR LF
  int reportType_ = 1;
  unsigned lastFileClass_ = 0;
  std::function<void(unsigned)> observer_;
  std::function<void(TManifoldTable&)> tableObserver_;
  unsigned itemsBegun_ = 0;
  // Molecules with a table atom met by the dehydrated series of this run.
  unsigned exceptionalAtoms_ = 0;
  std::chrono::steady_clock::time_point lastProgress_{};
  // The time limit of one recognition: the option's, unless the series text
  // sets its own for this run.
  std::chrono::milliseconds timeLimit_{0};
  std::optional<std::int64_t> keptTimeLimit_;
  bool progressShown_ = false;
};
