// The recognition driver: searches the tree of spines that simplification
// moves reach from a spine (its variants) and looks every leaf up in a
// result table.
//
// The search runs in stages of growing depth. Each stage has a preset: the
// level (the number of chosen moves before the default moves finish a
// leaf), whether only the first applicable move of each cell is tried,
// whether the moves that complicate the spine first are offered, and whether
// the polygon moves are searched too. The stages stop when the goal of the
// mode is reached: Till First at the first presentation, Till Main when the
// entry is recognised; All Presentations runs the whole schedule. The first
// two stages are quick looks that end at their first presentation whatever
// the mode. The later stages repeat the deepest level on the same spine; a
// repetition that adds nothing would add nothing again, so the schedule ends
// there.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/limit_clock.h"
#include "moves/step_loop.h"
#include "presentations/triangulations/tetrahedra.h"
#include "recognition/leaf_memo.h"
#include "recognition/result_table.h"

class TSpine;
class TAtomSearchCutoffScope;

struct TStagePreset {
  int useOnlyFirst = 1;
  int complicating = 0;
  int maximal = 0;  // the polygon moves and the deeper nested search
  int level = 1;
};

// The preset of stage i (1 to kRecognitionStages) of a single command.
TStagePreset StagePreset(int stage);
inline constexpr int kRecognitionStages = 31;

struct TRecognitionOutcome {
  int variants = 0;       // leaves looked up
  int presentations = 0;  // leaves whose answer counts as a presentation
  int mainFound = 0;      // an answer said the entry is recognised
  int entryIndex = -1;    // the entry made or found
  int stages = 0;         // stages run
  int endedEarly = 0;     // a repeated stage changed nothing
  int keptVertices = -1;  // vertices of the kept simplest spine (-1: none kept)
  int stopped = 0;        // a stop request ended the search
  int outOfTime = 0;      // a series item's time ran out, or a single command's deadline ended it
};

// How long the completion of a stopped search (the homology and volume of
// the entry it made) may run after the stop; past it the completion itself
// stops, and the entry is shown without what is missing.
inline constexpr std::chrono::milliseconds kStoppedMergeGrace{200};

// The search of one series item: a first pass of level 1, a second of
// level min(step, 2), then the user's own settings at the levels 2 to step
// (32 when all presentations are wanted), each only while the goal is open.
// With a time limit an item ends once it has run that long, except that an
// item which has found nothing yet may go on up to five times the limit.
// A Dehn filling whose volume failed counts as nothing found, and an item
// that has met only such a filling adds one pass of level 3 (every move,
// the polygon moves and the nested pass) when its own passes stopped short
// of it.
class TStopDeadlineScope;

struct TSeriesSchedule {
  int step = 2;
  int useOnlyFirst = 0;
  int complicating = 0;
  int maximal = 0;
  std::chrono::milliseconds timeLimit{0};  // 0: no limit
};

class TRecognitionDriver {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  // The mode is the recognition mode (Till First, Till Main, All
  // Presentations, Simplify Only; in a series also Compare Only); the
  // table's mode is set to it. Simplify Only runs the search without
  // surgeries alone: its entry holds the simplest spine found (KeptSpine) and
  // names nothing.
  TRecognitionDriver(TManifoldTable& table, int mode);
  ~TRecognitionDriver();
  TRecognitionDriver(const TRecognitionDriver&) = delete;
  TRecognitionDriver& operator=(const TRecognitionDriver&) = delete;

  // Searches from a copy of the spine (the spine itself is not changed) and
  // merges the entry found into the table. Throws TComputationStopped when
  // a stop is requested; the table then holds what was found so far, its
  // entry merged (within kStoppedMergeGrace; not in a series, which undoes
  // the item), and Outcome() says what the search had found.
  TRecognitionOutcome Recognize(const TSpine& spine);
  // Recognize on the spine itself instead of a copy, for a caller whose spine
  // was made for this one call (a series item, parsed for it): the copy and
  // its teardown are a tenth of such an item. The search works on copies of
  // it as always; the spine itself may gain its homology and its volume, and
  // is the spine the entry is merged from.
  TRecognitionOutcome RecognizeOwnSpine(TSpine& spine);
  // For a series item whose spine was read for this one search and can be
  // read again: readAgain fills an empty spine (made in the current heap)
  // with it as it was read, thickened and with its homology. The first pass
  // of RecognizeOwnSpine then makes its moves on the spine itself instead
  // of on a copy (the copy and its teardown are an eighth of a census
  // item), and whatever needs the spine as it was read after that (a later
  // pass, the volume of a filling, the completion of the entry) reads it
  // again, once.
  void SetReadAgain(std::function<void(TSpine&)> readAgain) { readAgain_ = std::move(readAgain); }
  // The counts of the last search, also of one that a stop ended.
  const TRecognitionOutcome& Outcome() const { return outcome_; }

  // The last stage run (tests shorten the schedule).
  void SetLastStage(int stage) { lastStage_ = stage; }
  // Whether the series passes take a leaf they have met before from their
  // memo (on unless a test compares the search without it).
  void SetLeafReuse(bool reuse) { leafReuse_ = reuse; }
  // A stop word of the caller, read besides the process-wide stop request.
  void SetStopFlag(const std::atomic<int>* stop) { stop_ = stop; }
  // Runs the series passes instead of the stages of a single command.
  void SetSeriesSchedule(const TSeriesSchedule& schedule) {
    series_ = schedule;
    inSeries_ = true;
  }
  // The time limit of a single command (0: none): the search ends, with
  // what it has found, once it has run that long, or a quarter of that once
  // a presentation is found (the recognition time limit of the settings)
  // that names every part: one with a part nothing names ("contains
  // unrecognized part") does not count for the quarter, unless that part is
  // the whole cusped manifold and no table atom can be it. The time is the
  // work of the searching thread, on the limit clock (foundation/limit_clock.h).
  // The limit is kept at the leaves; work between two leaves (the default
  // moves of a spine of thousands of cells take minutes) is ended by the
  // polls of the stop flag at five times the limit while nothing is found,
  // at the limit once a presentation to settle for is, as in a series. The
  // search then ends with what it found (Outcome().outOfTime). A piece's
  // search for its table record gives up at four times the limit
  // (TAtomSearchCutoffScope), so that its spine is still looked up.
  // A Dehn filling of a table atom whose hyperbolic volume cannot be
  // computed does not count here, nor as a find in the series passes and
  // their time limit: its volume is computed when the question arises
  // (once; the time it takes is not search time), and a failed one leaves
  // the search going for another presentation. The filling is kept, and is
  // the answer when nothing else is found.
  void SetTimeLimit(std::chrono::milliseconds limit) { singleLimit_ = limit; }
  // The point on the limit clock (LimitClockNow) from which a single
  // command's five times its limit count: the command's start, so that
  // reading the text and building the spine count too. Without it they
  // count from the start of Recognize.
  void SetLimitStart(std::chrono::steady_clock::time_point start) { limitStart_ = start; }
  // The clock of the time limits (tests jump it).
  void SetClock(TClock clock) { clock_ = std::move(clock); }
  // Simplifies the spine (surgeries off) before recognising it; step is the
  // level of that search, levelBound the deepest level it repeats with the
  // polygon moves (no repetition unless it exceeds step + 1).
  void SetSimplifyFirst(int simplifyFirst, int step, int levelBound) {
    simplifyFirst_ = simplifyFirst;
    simplifyStep_ = step < 1 ? 1 : step;
    levelBound_ = levelBound;
  }
  // The transformation list of the kept spine goes into the hit report.
  void SetOutputMoveList(int outputMoveList) { outputMoveList_ = outputMoveList; }
  // A single command's progress: one status text per leaf, shown at most
  // every interval (the first at once).
  void SetProgressInterval(std::chrono::milliseconds interval) {
    reportProgress_ = true;
    progressInterval_ = interval;
  }
  // A single command's report on a hit (the input text, the table found so
  // far, and how to stop), for a front end that shows it while the search
  // goes on; beep (may be empty) sounds with each report.
  void SetHitReport(std::string initialText, std::function<void(const std::string&)> show,
                    std::function<void()> beep = {}) {
    initialText_ = std::move(initialText);
    showHit_ = std::move(show);
    beep_ = std::move(beep);
  }
  // The hit reports leave out the balls cut off (the setting
  // EnumerationOfManifoldsIgnoreNumberOfAddedThreeBalls).
  void SetIgnoreAddedBallsInReports(bool ignore) { reportIgnoresBalls_ = ignore; }
  // The simplest spine the simplify-only search kept (empty when none).
  const TSpine& KeptSpine() const { return *kept_; }
  TSpine& KeptSpine() { return *kept_; }

 private:
  // One search pass: the preset, whether leaves may start the nested pass,
  // and the mode whose goal ends the pass.
  struct TPass {
    TStagePreset preset;
    int nested = 0;
    int mode = kModeTillMain;
    // Only the piercings are offered at the cells (a link exterior's third
    // stage, a series item's second pass).
    int piercingsOnly = 0;
  };

  int SearchVariants(TSpine& current, int depth, int level, const TPass& pass);
  int SearchWithoutSurgeries(TSpine& current, int depth, int level, const TPass& pass);
  int TryMove(TSpine& current, TSpine& restorePoint, int component, const TMoveChoice& choice, int depth, int level,
              const TPass& pass, int& applied);
  int TryMoveToNewLeaf(const TSpine& restorePoint, int component, const TMoveChoice& choice, int depth, int level,
                       const TPass& pass, int& applied);
  bool LeafMemoCovers(int depth, int level, const TMoveChoice& choice) const;
  bool LeafNeedsSpine(int depth, const TPass& pass) const;
  int StepWithoutCopies(TSpine& current, const TSpine& restorePoint, int component, const TMoveChoice& choice);
  void RunLeafDefaultMoves(TSpine& current, int depth, bool parentRetries);
  int Leaf(TSpine& current, int depth, const TPass& pass);
  int LeafAnswer(TSpine* current, std::unique_ptr<TManifoldDescription> description, bool contradicts, int depth,
                 const TPass& pass);
  int GoalReached() const;
  int EndsSearch(const TPass& pass, int code) const;
  void RunStages(const TSpine& start);
  void RunSeriesPasses(const TSpine& start);
  bool FirstPassMayUseUpWhole(const TSpine& start, const TPass& pass) const;
  int FirstPassOnWhole(const TPass& pass);
  TSpine& Whole();
  void SimplifySpineForTable(const TSpine& base, int& entryIndex);
  void KeepSpine(const TSpine& spine);
  void ReportProgress();
  void ReportHit(TSpine& leaf);
  int OutOfTime();
  TRecognitionOutcome FinishOutcome();
  void TightenDeadline();
  // OutOfTime for a series item; false outside a series.
  bool ItemOutOfTime();
  bool FoundFinalPresentation();
  bool HasPartToSearchFor(const TManifoldDescription* head);
  void ThrowIfStopped() const;
  bool ContradictsHomology(const TManifoldDescription& d) const;

  TManifoldTable& table_;
  int mode_;
  int lastStage_ = kRecognitionStages;
  TRecognitionOutcome outcome_;
  const std::atomic<int>* stop_ = nullptr;
  // The first homology of the input (torsion, then zeros), when known.
  bool hasHomology_ = false;
  std::vector<std::int32_t> homology_;
  // The triangulation dual to the input (empty: not one special spine, or
  // too large to be worth its invariants), made when first needed.
  std::optional<TTetrahedronList> wholeTetrahedra_;
  bool inSeries_ = false;
  std::chrono::milliseconds singleLimit_{0};
  std::optional<std::chrono::steady_clock::time_point> limitStart_;
  TSeriesSchedule series_;
  TClock clock_ = [] { return LimitClockNow(); };
  std::chrono::steady_clock::time_point start_{};
  // A series item's deadline (five times its limit, on the limit clock),
  // while the item runs; null otherwise.
  TStopDeadlineScope* deadline_ = nullptr;
  std::chrono::steady_clock::time_point deadlineAt_{};
  bool deadlineTightened_ = false;  // brought to the limit itself
  // Where the searches of pieces for their records give up (a limit before
  // the deadline), while a limited search runs; null otherwise.
  TAtomSearchCutoffScope* pieceCutoff_ = nullptr;
  std::chrono::steady_clock::time_point pieceCutoffAt_{};
  // The input spine while Recognize runs: the volume of the entry is that
  // of the whole manifold, not of a leaf (whose pieces were cut off). Read
  // through Whole(), which reads it again once the first pass has used it
  // up (wholeUsedUp_; see SetReadAgain) into wholeReadAgain_.
  TSpine* whole_ = nullptr;
  bool wholeUsedUp_ = false;
  std::function<void(TSpine&)> readAgain_;
  std::unique_ptr<TWorkSpine> wholeReadAgain_;

  int simplifyFirst_ = 0;
  int simplifyStep_ = 2;
  int levelBound_ = 2;
  int SimplifyOnlyRun = 0;
  int CompareOnlyFlag = 0;
  int RecognitionLevel = 0;
  int nestedRunning_ = 0;
  // The moves run without their rollback copies (off while a step that
  // failed half-way is made again).
  bool movesWithoutCopies_ = true;
  // Set by TryMove for the node it calls, read and cleared on entry.
  bool parentRetries_ = false;
  // The spine the running pass started from (its root is a copy of it).
  const TSpine* passSpine_ = nullptr;
  // The leaves met by the passes of a series item (all from one spine),
  // while they run; the entry the next leaf is described into.
  TLeafMemo leafMemo_;
  bool leafMemoOn_ = false;
  bool leafReuse_ = true;
  TLeafMemo::TEntry* leafSlot_ = nullptr;
  int presentationsAside_ = 0;
  int leafComplexity_ = 0;  // the complexity of the entry at the last leaf
  std::unique_ptr<TSpine> kept_;
  int outputMoveList_ = 0;
  bool reportProgress_ = false;
  std::chrono::milliseconds progressInterval_{250};
  bool progressShown_ = false;
  std::chrono::steady_clock::time_point lastProgress_{};
  std::string initialText_;
  std::function<void(const std::string&)> showHit_;
  std::function<void()> beep_;
  bool reportIgnoresBalls_ = false;
};
