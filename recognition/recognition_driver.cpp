#include "recognition/recognition_driver.h"

#include <optional>
#include <utility>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_deadline.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_grace.h"
#include "foundation/stop_poll.h"
#include "model/homology.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/stopped_spine_bin.h"
#include "moves/move_families.h"
#include "moves/move_rollback.h"
#include "moves/move_types.h"
#include "model/details_description.h"
#include "model/work_heap_scope.h"
#include "presentations/triangulations/triangulation_details.h"
#include "recognition/atom_homology.h"
#include "recognition/atom_move_search.h"
#include "recognition/filling_homology.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"
#include "recognition/result_table_printer.h"
#include "shell/object_printers.h"
#include "shell/spine_reports.h"
#include "shell/string_text.h"
#include "model/exact_homology.h"

namespace {

// The copies the search makes for its own work go to TWorkSpines, which a
// stop abandons: they poll the stop flag as they go, since a copy of a large
// spine takes as long as the user may wait for a stop.
void CopyWorkSpine(const TSpine& source, TSpine& target) {
  TStopPoll poll(1024);
  source.CopyTo(target, &poll);
}

// Makes a node's step, which runs the moves without copies. When the default
// moves of the leaf below fail half-way (before its look-up), the step is
// made again from the restore point, this time with copies.
template <typename Step>
void StepRetryingWithCopies(const TSpine& restorePoint, TSpine& spine, bool& movesWithoutCopies, Step&& step) {
  try {
    step();
  } catch (const TMoveRollbackNeeded&) {
    CopyWorkSpine(restorePoint, spine);
    const bool saved = movesWithoutCopies;
    movesWithoutCopies = false;
    try {
      step();
    } catch (...) {
      movesWithoutCopies = saved;
      throw;
    }
    movesWithoutCopies = saved;
  }
}

// The polygon pass of a node: every polygon move of every component, in the
// finder's order, each performed by perform (component, choice); only the
// first of a component with UseOnlyFirst. 1 when a performance ends the search.
template <typename Perform>
int PolygonPass(TSpine& current, int depth, int level, const TStagePreset& preset, Perform&& perform) {
  for (int c = 0; current.ComponentAt(c) != nullptr; ++c) {
    int cursor[8] = {0, -1, -1, -1, -1, -1, -1, -1};
    while (current.ComponentAt(c) != nullptr &&
           FindPolygonOrTMove(depth >= level ? 1 : 0, *current.ComponentAt(c), kMovePolygon, cursor) == kMovePolygon) {
      TMoveChoice choice;
      choice.type = kMovePolygon;
      choice.element = cursor[0];
      for (int k = 0; k < 5; ++k) choice.x[k] = cursor[k + 1];
      if (perform(c, choice) != 0) return 1;
      if (preset.useOnlyFirst != 0) break;
    }
  }
  return 0;
}

// Answers that count as a presentation of the manifold.
bool CountsAsPresentation(int code) {
  switch (code) {
    case kLookupRecognised:
    case kLookupEqualPresentation:
    case kLookupTrivialRejected:
    case kLookupReducibleRejected:
    case kLookupNewTyped:
    case kLookupPresentationAdded:
    case kLookupJoined:
      return true;
    default:
      return false;
  }
}

bool SamePreset(const TStagePreset& a, const TStagePreset& b) {
  return a.useOnlyFirst == b.useOnlyFirst && a.complicating == b.complicating && a.maximal == b.maximal &&
         a.level == b.level;
}

// Progress texts of a single command, and the line that ends the report
// shown on a hit.
constexpr int kProgressExceptionalId = 179;
constexpr int kProgressSimplifyId = 180;
constexpr int kProgressPresentationsId = 181;
constexpr int kHitStopHintId = 182;

// The level of the pass a series item adds when it has found only a Dehn
// filling without a volume (that of a single command's third stage).
constexpr int kFillingRecheckLevel = 3;

// With the surgeries off the descent ends only when no move applies; moves
// that keep the complexity could in principle go round in a cycle, so a
// descent this deep is taken as a leaf.
constexpr int kMaxDescent = 256;

// The spine a pass starts from, for the pass's duration.
class TPassSpineScope {
 public:
  TPassSpineScope(const TSpine*& slot, const TSpine& spine) : slot_(slot), saved_(slot) { slot_ = &spine; }
  ~TPassSpineScope() { slot_ = saved_; }
  TPassSpineScope(const TPassSpineScope&) = delete;
  TPassSpineScope& operator=(const TPassSpineScope&) = delete;

 private:
  const TSpine*& slot_;
  const TSpine* saved_;
};

// Switches the surgeries off for a scope (the moves read the process-wide
// switch) and restores the caller's setting on every way out.
class TSurgeriesOff {
 public:
  TSurgeriesOff() : saved_(DisableSurgeries.exchange(1)) {}
  ~TSurgeriesOff() { DisableSurgeries.store(saved_); }
  TSurgeriesOff(const TSurgeriesOff&) = delete;
  TSurgeriesOff& operator=(const TSurgeriesOff&) = delete;

 private:
  int saved_;
};

// The default moves on every spine of the chain until none moves.
void RunDefaultMoves(TSpine& spine) {
  for (int i = 0; spine.ComponentAt(i) != nullptr; ++i) RunStepsUntilStable(*spine.ComponentAt(i), nullptr);
}

}  // namespace

TStagePreset StagePreset(int stage) {
  if (stage <= 1) return {1, 0, 0, 1};
  if (stage == 2) return {1, 0, 0, 2};
  if (stage <= 4) return {0, 0, 1, 3};
  return {0, 1, 1, 5};
}

TRecognitionDriver::TRecognitionDriver(TManifoldTable& table, int mode)
    : table_(table), mode_(mode), kept_(std::make_unique<TSpine>()) {}

TRecognitionDriver::~TRecognitionDriver() = default;

int TRecognitionDriver::GoalReached() const {
  if (mode_ == kModeTillFirst && outcome_.presentations > 0) return 1;
  if (mode_ == kModeTillMain && outcome_.mainFound != 0) return 1;
  return 0;
}

// Whether a leaf ends the whole search (or the nested pass it belongs to):
// the goal of the requested mode or of the pass, a simplify-only run of a
// single command that reached a spine of complexity 1, or a series item
// found trivial or reducible.
int TRecognitionDriver::EndsSearch(const TPass& pass, int code) const {
  if ((mode_ == kModeTillFirst || pass.mode == kModeTillFirst) && outcome_.presentations > 0 && SimplifyOnlyRun == 0)
    return 1;
  if ((mode_ == kModeTillMain || pass.mode == kModeTillMain) && outcome_.mainFound != 0) return 1;
  if (!inSeries_ && SimplifyOnlyRun != 0 && leafComplexity_ == 1) return 1;
  if (inSeries_ && (code == kLookupTrivialRejected || code == kLookupReducibleRejected)) return 1;
  return 0;
}

void TRecognitionDriver::ThrowIfStopped() const {
  ThrowIfStopRequested();
  if (stop_ != nullptr && stop_->load() != 0) throw TComputationStopped();
}

// A move that went wrong can leave a spine whose description names another
// manifold: a name whose own first homology (a lens space's, a Dehn
// filling's from its atom and slope, with the S^2 x S^1 summands counted
// beside it) is not that of the input is not taken for a presentation.
bool TRecognitionDriver::ContradictsHomology(const TManifoldDescription& d) const {
  return hasHomology_ && NameContradictsHomology(d, homology_);
}

TRecognitionOutcome TRecognitionDriver::Recognize(const TSpine& spine) {
  // The copy polls the stop flag of the thread, as the search does.
  TStopFlagScope stopScope(stop_);
  TWorkSpine baseSpine;
  CopyWorkSpine(spine, baseSpine);
  return RecognizeOwnSpine(baseSpine);
}

TRecognitionOutcome TRecognitionDriver::RecognizeOwnSpine(TSpine& base) {
  // The moves and lookups below poll only the stop flag of the thread.
  TStopFlagScope stopScope(stop_);
  outcome_ = TRecognitionOutcome{};
  table_.SetRecognitionMode(mode_);
  kept_->Clear();
  SimplifyOnlyRun = 0;
  CompareOnlyFlag = 0;
  nestedRunning_ = 0;
  presentationsAside_ = 0;
  leafComplexity_ = 0;
  progressShown_ = false;
  // The spine whose volume the entry gets, while the search runs; a second
  // reading of it lives as long.
  struct TWholeScope {
    TSpine*& whole;
    bool& usedUp;
    std::unique_ptr<TWorkSpine>& readAgain;
    ~TWholeScope() {
      whole = nullptr;
      usedUp = false;
      readAgain.reset();
    }
  } wholeScope{whole_, wholeUsedUp_, wholeReadAgain_};
  whole_ = &base;
  wholeUsedUp_ = false;
  hasHomology_ = false;
  wholeTetrahedra_.reset();
  if (base.HomologyList() != nullptr) {
    homology_ = base.HomologyList()->Elements();
    hasHomology_ = true;
  }
  // Entries of another homology are not this manifold, whatever name a leaf
  // shares with them.
  table_.SetLookUpHomology(hasHomology_ ? &homology_ : nullptr);
  struct TLookUpHomologyScope {
    TManifoldTable& table;
    ~TLookUpHomologyScope() { table.SetLookUpHomology(nullptr); }
  } lookUpHomologyScope{table_};
  // A series item's time counts from here, the simplification that may
  // come first included. The checks at the leaves end the search at the
  // limit; work that runs past it between two leaves (on a spine of tens of
  // thousands of vertices one step of the moves takes minutes) is ended by
  // the polls of the stop flag at five times the limit, the most any item
  // may take (at the limit once it has a presentation to settle for), and
  // the item then keeps what it found, as at the limit.
  // A single command's deadline counts from the command's start when the
  // caller gave it; its leaves keep the limit from the start of the stages.
  if (inSeries_) start_ = clock_();
  // A piece's search for its table record (atom_move_search.h) may outlast
  // what is left before the deadline: the search of a cusped manifold of
  // nine tetrahedra that is no table atom runs for several limits, before
  // its spine is ever looked up. Such a search gives up a limit's length
  // before the deadline, and the piece is looked up unnamed.
  std::optional<TStopDeadlineScope> deadline;
  std::optional<TAtomSearchCutoffScope> pieceCutoff;
  const std::chrono::milliseconds limit = inSeries_ ? series_.timeLimit : singleLimit_;
  if (limit.count() > 0) {
    deadlineAt_ = (!inSeries_ && limitStart_ ? *limitStart_ : LimitClockNow()) + 5 * limit;
    deadlineTightened_ = false;
    deadline.emplace(deadlineAt_);
    deadline_ = &*deadline;
    pieceCutoffAt_ = deadlineAt_ - limit;
    pieceCutoff.emplace(pieceCutoffAt_);
    pieceCutoff_ = &*pieceCutoff;
  }
  struct TDeadlineSlot {
    TStopDeadlineScope*& slot;
    TAtomSearchCutoffScope*& cutoff;
    ~TDeadlineSlot() {
      slot = nullptr;
      cutoff = nullptr;
    }
  } deadlineSlot{deadline_, pieceCutoff_};
  try {
    // Simplify Only is a series mode, and the mode of a single command on a
    // spine that cannot be named (the user chose to simplify it).
    if (mode_ == kModeSimplifyOnly || (inSeries_ && mode_ == kModeCompareOnly)) {
      if (simplifyFirst_ != 0 || mode_ == kModeSimplifyOnly) {
        SimplifySpineForTable(base, outcome_.entryIndex);
      } else {
        // Compare only: the spine is looked up as it stands.
        TWorkSpine currentSpine;
        TSpine& current = currentSpine;
        CopyWorkSpine(base, current);
        TPass pass;
        pass.mode = mode_;
        CompareOnlyFlag = 1;
        Leaf(current, -1, pass);
        CompareOnlyFlag = 0;
      }
    } else {
      const TSpine* start = &base;
      if (simplifyFirst_ != 0) {
        // Any index but -1: the entry the simplification makes is only a
        // means to keep the simplest spine and is removed again.
        int index = table_.CountEntries();
        SimplifySpineForTable(base, index);
        if (!kept_->IsEmpty()) start = kept_.get();
      }
      if (inSeries_)
        RunSeriesPasses(*start);
      else
        RunStages(*start);
    }
  } catch (const TComputationStopped&) {
    CompareOnlyFlag = 0;
    // The item's deadline, not the user: the search ends with what it found.
    const bool timedOut =
        deadline_ != nullptr && StopDeadlinePassed() && !IsStopFlagSet() && (stop_ == nullptr || stop_->load() == 0);
    if (timedOut) {
      outcome_.outOfTime = 1;
      pieceCutoff_ = nullptr;
      pieceCutoff.reset();
      deadline_ = nullptr;
      deadline.reset();
      return FinishOutcome();
    }
    // A stopped run still completes the entry it has made, for a short
    // while: the stop has been taken, and what the completion does not
    // finish in that time (the volume) is left out. A series undoes the item
    // it stopped, so its entry is not completed.
    outcome_.stopped = 1;
    if (outcome_.entryIndex != -1 && !inSeries_) {
      TStopGraceScope grace(kStoppedMergeGrace);
      try {
        table_.MergeResult(outcome_.entryIndex, Whole());
      } catch (const TComputationStopped&) {
      }
    }
    throw;
  }
  pieceCutoff_ = nullptr;
  pieceCutoff.reset();
  deadline_ = nullptr;
  deadline.reset();
  return FinishOutcome();
}

// The entry made is completed (its volume, its surfaces) outside any limit.
TRecognitionOutcome TRecognitionDriver::FinishOutcome() {
  if (outcome_.entryIndex == -1) return outcome_;
  if (wholeUsedUp_ && !table_.SearchesForSurfaces()) {
    // The entry takes the homology read off the spine before the search;
    // the spine is read again only where the merge reads it.
    table_.MergeResult(outcome_.entryIndex, hasHomology_ ? &homology_ : nullptr,
                       [this]() -> TSpine& { return Whole(); });
    return outcome_;
  }
  TSpine& base = Whole();
  // The surface search reads the homology of the spine; a series that
  // searches computes it even for a spine too big for the table's own.
  if (table_.SearchesForSurfaces() && base.HomologyList() == nullptr) ComputeHomologyIfInRange(base);
  table_.MergeResult(outcome_.entryIndex, base);
  return outcome_;
}

// The spine the search started from, as it was read: read again when the
// first pass has used it up.
TSpine& TRecognitionDriver::Whole() {
  if (wholeUsedUp_) {
    wholeReadAgain_ = std::make_unique<TWorkSpine>();
    readAgain_(**wholeReadAgain_);
    whole_ = &**wholeReadAgain_;
    wholeUsedUp_ = false;
  }
  return *whole_;
}

void TRecognitionDriver::RunStages(const TSpine& start) {
  TStagePreset previous;
  start_ = clock_();
  for (int stage = 1; stage <= lastStage_; ++stage) {
    ThrowIfStopped();
    if (stage > 1 && (GoalReached() != 0 || OutOfTime() != 0)) break;
    TPass pass;
    pass.preset = StagePreset(stage);
    // The first two stages are quick looks: each ends at its first
    // presentation whatever the goal, and the stages after them search on
    // for the goal (the requested mode still ends them).
    pass.mode = stage <= 2 ? kModeTillFirst : kModeAllPresentations;
    RecognitionLevel = stage - 1;
    // The first stage, and the second while nothing is found, look deeper
    // from the leaves they cannot name; later stages only in maximal mode.
    if (stage == 1)
      pass.nested = 1;
    else if (stage == 2)
      pass.nested = outcome_.presentations == 0 ? 1 : 0;
    else
      pass.nested = pass.preset.maximal;
    // A link exterior's third stage offers the piercings alone, at every
    // cell; the stages after it offer every move again.
    pass.piercingsOnly = stage == 3 && start.SourceKind() == kSourceLinkExterior ? 1 : 0;
    const int entriesBefore = table_.CountEntries();
    const int presentationsBefore = table_.CountPresentations();
    const int headBefore = outcome_.entryIndex;
    TWorkSpine currentSpine;
    TSpine& current = currentSpine;
    CopyWorkSpine(start, current);
    outcome_.stages = stage;
    // An ended stage does not end the schedule: the loop's own test above
    // decides whether the next stage runs (the first two stages end at a
    // presentation that may not be the goal).
    {
      TPassSpineScope passSpine(passSpine_, start);
      SearchVariants(current, 0, pass.preset.level, pass);
    }
    // The stage repeated the one before it on the same spine and found
    // nothing new: every further repetition would do the same, so the
    // schedule goes on with the next different preset, if any.
    if (stage > 1 && SamePreset(pass.preset, previous) && table_.CountEntries() == entriesBefore &&
        table_.CountPresentations() == presentationsBefore && outcome_.entryIndex == headBefore) {
      int next = stage + 1;
      while (next <= lastStage_ && SamePreset(StagePreset(next), pass.preset)) ++next;
      if (next > stage + 1) outcome_.endedEarly = 1;
      stage = next - 1;
    }
    previous = pass.preset;
  }
}

void TRecognitionDriver::RunSeriesPasses(const TSpine& start) {
  // Every pass starts from a copy of the start spine, which stays as it is:
  // a leaf one pass reaches serves the passes after it that make the same
  // moves. The first pass may use up the spine itself instead (see
  // SetReadAgain); the passes after it then copy it as read again.
  leafMemo_.Clear();
  leafMemoOn_ = leafReuse_;
  struct TLeafMemoScope {
    TLeafMemo& memo;
    bool& on;
    ~TLeafMemoScope() {
      on = false;
      memo.Clear();
    }
  } leafMemoScope{leafMemo_, leafMemoOn_};
  const bool startIsWhole = &start == whole_;
  bool first = true;
  auto run = [&](const TStagePreset& preset, int nested, int piercingsOnly) {
    ThrowIfStopped();
    TPass pass;
    pass.preset = preset;
    pass.nested = nested;
    pass.mode = mode_;
    pass.piercingsOnly = piercingsOnly;
    if (std::exchange(first, false) && startIsWhole && FirstPassMayUseUpWhole(start, pass)) {
      ++outcome_.stages;
      return FirstPassOnWhole(pass);
    }
    const TSpine& base = startIsWhole ? Whole() : start;
    TWorkSpine currentSpine;
    TSpine& current = currentSpine;
    CopyWorkSpine(base, current);
    ++outcome_.stages;
    TPassSpineScope passSpine(passSpine_, base);
    return SearchVariants(current, 0, preset.level, pass);
  };
  if (run({1, 0, 0, 1}, 1, 0) != 0 || GoalReached() != 0) return;
  const int step = series_.step < 1 ? 1 : series_.step;
  // The second pass offers only the piercings; the passes after it offer
  // every move again.
  if (run({1, 0, 0, step < 2 ? step : 2}, FoundFinalPresentation() ? 0 : 1, 1) != 0 || GoalReached() != 0) return;
  const int last = mode_ == kModeAllPresentations ? 32 : step;
  for (int j = 2; j <= last && step > 1; ++j) {
    // The polygon moves and the nested pass join in when the user asks for
    // them, or while nothing has been found.
    const int maximal = series_.maximal != 0 || !FoundFinalPresentation() ? 1 : 0;
    if (run({series_.useOnlyFirst, series_.complicating, maximal, j}, maximal, 0) != 0 || GoalReached() != 0) return;
  }
  // An item that has met only a Dehn filling whose volume failed (an
  // exceptional filling: the manifold is most likely not hyperbolic) looks
  // once more as deep as a single command's third stage, which names such
  // manifolds, unless its own passes went that deep.
  if (mode_ != kModeAllPresentations && step < kFillingRecheckLevel && outcome_.presentations > 0 &&
      !FoundFinalPresentation())
    run({0, 0, 1, kFillingRecheckLevel}, 1, 0);
}

// Whether the first pass may make its moves on the input spine itself: a
// pass of level 1 (the default moves, then the look-up) with the surgeries
// on, of a search told how to read the spine again.
bool TRecognitionDriver::FirstPassMayUseUpWhole(const TSpine& start, const TPass& pass) const {
  return readAgain_ && &start == whole_ && !wholeUsedUp_ && pass.preset.level == 1 && CompareOnlyFlag == 0 &&
         DisableSurgeries.load() == 0;
}

// SearchVariants of a level-1 pass from the root, on the input spine rather
// than on a copy of it: the default moves (a move that fails half-way brings
// the spine as it was read back, and the moves are made again with copies,
// as RunLeafDefaultMoves does at a pass's root), then the leaf. The spine is
// used up from the first move on.
int TRecognitionDriver::FirstPassOnWhole(const TPass& pass) {
  parentRetries_ = false;
  TSpine& spine = *whole_;
  wholeUsedUp_ = true;
  if (!movesWithoutCopies_) {
    RunDefaultMoves(spine);
    return Leaf(spine, pass.preset.level, pass);
  }
  try {
    TOptimisticMoves optimistic;
    RunDefaultMoves(spine);
  } catch (const TMoveRollbackNeeded&) {
    TWorkSpine copySpine;
    TSpine& copy = copySpine;
    CopyWorkSpine(Whole(), copy);
    RunDefaultMoves(copy);
    return Leaf(copy, pass.preset.level, pass);
  }
  return Leaf(spine, pass.preset.level, pass);
}

// The search with the surgeries off. Its lookups only steer it; the entry it
// makes is handed to the caller when the caller has none (entryIndex -1),
// else removed again, so that a recognition that simplifies first starts
// its own entry from the kept spine.
void TRecognitionDriver::SimplifySpineForTable(const TSpine& base, int& entryIndex) {
  TSurgeriesOff surgeriesOff;
  const int savedCompareOnly = CompareOnlyFlag;
  const int savedPresentations = outcome_.presentations;
  const int savedMainFound = outcome_.mainFound;
  const int outerIndex = outcome_.entryIndex;
  SimplifyOnlyRun = 1;
  CompareOnlyFlag = 0;
  outcome_.presentations = 0;
  outcome_.mainFound = 0;
  outcome_.entryIndex = -1;
  const int entriesBefore = table_.CountEntries();
  RecognitionLevel = simplifyStep_;
  if (!inSeries_) start_ = clock_();

  // Steps 5 and 7 of the search also on a stop: the entry is handed over or
  // removed, and the caller's state comes back.
  bool removed = false;
  auto finish = [&] {
    const int local = outcome_.entryIndex;
    outcome_.entryIndex = outerIndex;
    outcome_.presentations = savedPresentations;
    outcome_.mainFound = savedMainFound;
    CompareOnlyFlag = savedCompareOnly;
    SimplifyOnlyRun = 0;
    if (entryIndex == -1) {
      entryIndex = local;
    } else if (local != -1 && table_.CountEntries() > entriesBefore) {
      table_.RemoveEntry(local);
      removed = true;
    }
    return local;
  };

  int local = -1;
  try {
    TPass pass;
    pass.preset = {0, 0, 0, simplifyStep_};
    pass.mode = kModeCompareOnly;
    TWorkSpine currentSpine;
    TSpine& current = currentSpine;
    CopyWorkSpine(base, current);
    int r = SearchVariants(current, 0, simplifyStep_, pass);
    // Deeper repetitions at the same level, now with the polygon moves.
    pass.preset.maximal = 1;
    for (int i = simplifyStep_ + 1; i < levelBound_ && r != 1; ++i) {
      ThrowIfStopped();
      current.Clear();
      CopyWorkSpine(base, current);
      RecognitionLevel = i - 1;
      r = SearchVariants(current, 0, simplifyStep_, pass);
    }
  } catch (const TComputationStopped&) {
    finish();
    throw;
  }
  local = finish();
  // The entry's text is the kept spine. An entry removed above has no
  // index any more: writing through it would stamp the entry that took
  // its place.
  if (local != -1 && !removed && !kept_->IsEmpty() && CountChainVertices(*kept_) > 0)
    table_.SetEntrySpineText(local, *kept_);
}

void TRecognitionDriver::KeepSpine(const TSpine& spine) {
  kept_->Clear();
  spine.CopyTo(*kept_);
  outcome_.keptVertices = CountChainVertices(*kept_);
}

// One status text per leaf of a single command, no more often than the
// interval: the presentations found so far, or the complexity of the
// entry while none is found (of the simplified spine in a simplify-only run).
void TRecognitionDriver::ReportProgress() {
  if (!reportProgress_ || inSeries_) return;
  const auto now = std::chrono::steady_clock::now();
  if (progressShown_ && now - lastProgress_ < progressInterval_) return;
  // How often this runs depends on the wall clock: its work is no part of
  // the search's.
  TLimitWorkPause notCounted;
  progressShown_ = true;
  lastProgress_ = now;
  const unsigned variants = static_cast<unsigned>(outcome_.variants);
  const unsigned level = static_cast<unsigned>(RecognitionLevel);
  std::string text;
  if (SimplifyOnlyRun == 0 && outcome_.presentations + presentationsAside_ != 0) {
    text = FormatStringText(kProgressPresentationsId, static_cast<unsigned>(table_.CountPresentations()), variants,
                            level);
  } else {
    const unsigned complexity = static_cast<unsigned>(leafComplexity_ < 0 ? 0 : leafComplexity_);
    text = FormatStringText(SimplifyOnlyRun != 0 ? kProgressSimplifyId : kProgressExceptionalId, complexity,
                            variants, level);
  }
  ShowStatusText(text.c_str());
}

// The report a front end shows on a hit: the input, then the simplified
// spine (simplify-only run) or the table so far, then how to stop.
void TRecognitionDriver::ReportHit(TSpine& leaf) {
  if (!showHit_ || inSeries_) return;
  TOutput report;
  report.AppendText(initialText_.c_str());
  report.NewLines(1);
  if (SimplifyOnlyRun != 0) {
    if (outputMoveList_ == 1) PrintTransformationList(leaf, report);
    PrintCellList(report, &leaf, 0);
  } else {
    TResultTableStyle style;
    style.seriesRun = false;
    style.sourceSpines = false;
    style.ignoreAddedBalls = reportIgnoresBalls_;
    PrintResultTable(report, table_, style);
  }
  report.AppendText(StringText(kHitStopHintId).c_str());
  showHit_(report.Text());
  if (beep_) beep_();
}

namespace {

// Some summand of the entry's head presentation is a spine nothing names.
bool HasUnnamedPart(const TManifoldDescription* head) {
  for (const TManifoldDescription* d = head; d != nullptr; d = d->GetNextSummand()) {
    if (d->GetTypeCode() == kSpineRecordCode || d->GetTypeCode() == kUnrecognizedCode) return true;
  }
  return false;
}

}  // namespace

// Whether the head presentation has a part that more search may still name.
// A cusped piece that is the whole manifold, whose homology and cyclic
// covers' homology no record of its number of tori has (MatchAtomTable), is
// no table atom on any spine: the search may
// still find it as a filling of a larger atom, but it is settled like a
// name, at the quarter of the limit, instead of taking the whole limit.
bool TRecognitionDriver::HasPartToSearchFor(const TManifoldDescription* head) {
  if (!HasUnnamedPart(head)) return false;
  if (!wholeTetrahedra_) {
    // The triangulation dual to the input, when it is one special spine of
    // a size whose invariants are cheap.
    wholeTetrahedra_.emplace();
    TSpine* whole = whole_ != nullptr ? &Whole() : nullptr;
    if (whole != nullptr && whole->Next() == nullptr && whole->IsSpecial(1) != 0 &&
        whole->Objects().CountOfKind(kVertexKind) <= kMostCoveredTetrahedra) {
      TWorkHeapScope heap;
      TDetailsDescription details;
      if (details.FromSpine(*whole) == 0 || !TetrahedraFromDetails(details, *wholeTetrahedra_)) {
        wholeTetrahedra_->Clear();
      }
      // The details go with the scratch heap.
      for (int t = 0; t < wholeTetrahedra_->Count(); ++t) wholeTetrahedra_->At(t).detail = nullptr;
    }
  }
  return !UnnamedPartIsBeyondAtomTable(*head, *wholeTetrahedra_);
}

// Whether the search has found a presentation to settle for. A Dehn
// filling of a table atom is one once its hyperbolic volume is known; its
// volume is computed here when the question first arises (MergeResult then
// keeps it), and the time that takes is given back to the search: it was
// never part of it. A simplify-only run counts its finds as they are.
bool TRecognitionDriver::FoundFinalPresentation() {
  if (outcome_.presentations + presentationsAside_ == 0) return false;
  if (whole_ == nullptr || SimplifyOnlyRun != 0 || outcome_.entryIndex == -1) return true;
  int state = table_.FillingVolumeState(outcome_.entryIndex);
  if (state == 0) {
    const auto before = clock_();
    const auto realBefore = LimitClockNow();
    {
      // The volume's time does not count against the item, for its deadline
      // either: the volume runs without one, and the deadline moves on.
      std::optional<TStopDeadlineScope> noDeadline;
      std::optional<TAtomSearchCutoffScope> noCutoff;
      if (deadline_ != nullptr) noDeadline.emplace(std::chrono::steady_clock::time_point::max());
      if (pieceCutoff_ != nullptr) noCutoff.emplace(std::chrono::steady_clock::time_point::max());
      table_.CompleteVolume(outcome_.entryIndex, [this]() -> TSpine& { return Whole(); });
    }
    start_ += clock_() - before;
    if (deadline_ != nullptr) {
      deadlineAt_ += LimitClockNow() - realBefore;
      deadline_->MoveTo(deadlineAt_);
    }
    if (pieceCutoff_ != nullptr) {
      pieceCutoffAt_ += LimitClockNow() - realBefore;
      pieceCutoff_->MoveTo(pieceCutoffAt_);
    }
    state = table_.FillingVolumeState(outcome_.entryIndex);
  }
  return state != 2;
}

// The time limits: 1 when the search has run long enough. A single command
// stops at its limit, or at a quarter of it once it has found a presentation
// to settle for with every part named. A series item that has found nothing may go on up to five
// times the limit, unless the surgeries are off (a simplification gains
// nothing from more time).
int TRecognitionDriver::OutOfTime() {
  if (!inSeries_) {
    if (singleLimit_.count() <= 0) return 0;
    const auto elapsed = clock_() - start_;
    if (elapsed > singleLimit_) return 1;
    if (4 * elapsed <= singleLimit_) return 0;
    const auto began = start_;
    if (!FoundFinalPresentation()) return 0;
    // A presentation with a part nothing names (a hyperbolic piece the table
    // did not find from the spines met so far) is no answer to settle for
    // early: the rest of the time may bring a spine on which it is found.
    if (outcome_.entryIndex != -1 && HasPartToSearchFor(table_.GetEntry(outcome_.entryIndex))) return 0;
    // A volume computed just now moved the start on by its own time.
    return start_ == began || 4 * (clock_() - start_) > singleLimit_ ? 1 : 0;
  }
  if (series_.timeLimit.count() <= 0) return 0;
  const auto elapsed = clock_() - start_;
  if (elapsed <= series_.timeLimit) return 0;
  if (SimplifyOnlyRun == 0 && elapsed <= 5 * series_.timeLimit && !FoundFinalPresentation()) return 0;
  return 1;
}

// Once the item (or a single command's stages) holds a presentation to
// settle for, its deadline is the limit itself, as for the checks at the
// leaves; the volume of a filling not
// computed yet leaves it at five times (it is computed at the limit, and a
// failed one lets the item search on).
void TRecognitionDriver::TightenDeadline() {
  if (deadline_ == nullptr || deadlineTightened_ || outcome_.presentations + presentationsAside_ == 0) return;
  if (whole_ != nullptr && SimplifyOnlyRun == 0 && outcome_.entryIndex != -1) {
    const int state = table_.FillingVolumeState(outcome_.entryIndex);
    if (state == 0 || state == 2) return;
  }
  if (!inSeries_) {
    // A single command's stages count their time afresh after the
    // simplification that may come first: that search does not tighten.
    if (SimplifyOnlyRun != 0) return;
    deadlineTightened_ = true;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start_);
    const auto left = std::max(singleLimit_ - spent, std::chrono::milliseconds(0));
    deadlineAt_ = std::min(deadlineAt_, LimitClockNow() + left);
    deadline_->MoveTo(deadlineAt_);
    return;
  }
  deadlineTightened_ = true;
  deadlineAt_ -= 4 * series_.timeLimit;
  deadline_->MoveTo(deadlineAt_);
}

bool TRecognitionDriver::ItemOutOfTime() {
  if (!inSeries_ || OutOfTime() == 0) return false;
  outcome_.outOfTime = 1;
  return true;
}

int TRecognitionDriver::Leaf(TSpine& current, int depth, const TPass& pass) {
  ThrowIfStopped();
  // The description only reads the spine (it assembles copies of the
  // molecule), so the kept spine and the nested pass copy the spine after
  // the look-up, and only when the answer asks for them: most leaves need
  // neither, and a copy with its teardown costs a tenth of a leaf.
  auto description = table_.DescribeForLookUp(current);
  const bool contradicts = ContradictsHomology(*description);
  if (TLeafMemo::TEntry* slot = std::exchange(leafSlot_, nullptr))
    TLeafMemo::Describe(*slot, *description, contradicts);
  return LeafAnswer(&current, std::move(description), contradicts, depth, pass);
}

// Whether the answer at a leaf may need the leaf spine itself: to keep it,
// to search deeper from it, or for a hit report that shows it.
bool TRecognitionDriver::LeafNeedsSpine(int depth, const TPass& pass) const {
  const bool mayKeep = (simplifyFirst_ != 0 || SimplifyOnlyRun != 0) && DisableSurgeries.load() != 0;
  const bool mayNest = nestedRunning_ == 0 && pass.nested != 0 && depth != -1;
  return mayKeep || mayNest || (showHit_ && !inSeries_);
}

// The leaf's look-up and what follows from its answer. The spine is null
// only where LeafNeedsSpine is false.
int TRecognitionDriver::LeafAnswer(TSpine* current, std::unique_ptr<TManifoldDescription> description,
                                   bool contradicts, int depth, const TPass& pass) {
  int& index = outcome_.entryIndex;
  const bool surgeriesOff = DisableSurgeries.load() != 0;
  const bool mayKeep = (simplifyFirst_ != 0 || SimplifyOnlyRun != 0) && surgeriesOff;
  const bool mayNest = nestedRunning_ == 0 && pass.nested != 0 && depth != -1;
  ++outcome_.variants;
  if (contradicts) return 0;
  const int code =
      index == -1 ? table_.LookUp(index, std::move(description)) : table_.CompareWithEntry(index, std::move(description));
  if (mayKeep && (code == kLookupNewUntyped || code == kLookupPresentationAdded || code == kLookupRecognised) &&
      table_.LastInsertPosition() == 0)
    KeepSpine(*current);
  if (code == kLookupRecognised) outcome_.mainFound = 1;
  if (mayNest && (code == kLookupNotBetter || code == kLookupNewUntyped || code == kLookupNewWithSeifertAtom)) {
    TWorkSpine copy;
    CopyWorkSpine(*current, copy);
    // A few levels deeper from this leaf, every move of every cell, until
    // one presentation is found; its count is kept apart meanwhile so that
    // the pass looks for a presentation of its own.
    ThrowIfStopped();
    TPass inner = pass;
    const int extra = pass.preset.maximal != 0 ? (outcome_.presentations == 0 ? 5 : 4) : 3;
    inner.preset.useOnlyFirst = 0;
    inner.preset.maximal = 1;
    inner.nested = 0;
    inner.piercingsOnly = 0;
    inner.mode = kModeTillFirst;
    const int aside = outcome_.presentations;
    nestedRunning_ = 1;
    presentationsAside_ = aside;
    outcome_.presentations = 0;
    auto restore = [&] {
      outcome_.presentations += aside;
      presentationsAside_ = 0;
      nestedRunning_ = 0;
    };
    try {
      SearchVariants(copy, depth + 1, depth + extra, inner);
    } catch (...) {
      restore();
      throw;
    }
    restore();
  }
  if (CountsAsPresentation(code)) ++outcome_.presentations;
  const TManifoldDescription* entry = index == -1 ? nullptr : table_.GetEntry(index);
  leafComplexity_ = entry != nullptr ? entry->GetComplexity() : 0;
  ReportProgress();
  const bool hit = code == kLookupNewUntyped || code == kLookupNewWithSeifertAtom ||
                   (mode_ == kModeTillMain && (code == kLookupNewTyped || code == kLookupPresentationAdded)) ||
                   (mode_ == kModeAllPresentations &&
                    (code == kLookupRecognised || code == kLookupTrivialRejected ||
                     code == kLookupReducibleRejected || code == kLookupNewTyped || code == kLookupPresentationAdded));
  if (hit && current != nullptr) ReportHit(*current);
  TightenDeadline();
  if (inSeries_ ? ItemOutOfTime() : OutOfTime() != 0) return 1;
  return EndsSearch(pass, code);
}

// The moves of the search work on copies the search keeps anyway (the
// restore point of each node), so they run without copies of their own for
// a rollback (moves/move_rollback.h): a move that fails half-way, which is
// rare, brings the restore point back, and the work is done again with the
// copies. The answers are those of moves with copies, at a fraction of the
// cost: a copy of the spine costs about as much as a move.
int TRecognitionDriver::StepWithoutCopies(TSpine& current, const TSpine& restorePoint, int component,
                                          const TMoveChoice& choice) {
  TSpine* part = current.ComponentAt(component);
  if (part == nullptr) return 0;
  if (movesWithoutCopies_) {
    try {
      TOptimisticMoves optimistic;
      return MakeSimplificationStep(1, *part, nullptr, choice, nullptr, nullptr);
    } catch (const TMoveRollbackNeeded&) {
      CopyWorkSpine(restorePoint, current);
      part = current.ComponentAt(component);
      if (part == nullptr) return 0;
    }
  }
  return MakeSimplificationStep(1, *part, nullptr, choice, nullptr, nullptr);
}

// The default moves that finish a leaf. Below a move, a move that fails
// half-way is taken back by the node above (TryMove), which makes its step
// and these moves again, with copies; elsewhere (the root of a search, whose
// spine the search has no copy of) a copy is made first, still cheaper than
// a copy per move.
void TRecognitionDriver::RunLeafDefaultMoves(TSpine& current, int depth, bool parentRetries) {
  if (!movesWithoutCopies_) {
    RunDefaultMoves(current);
    return;
  }
  if (parentRetries) {
    TOptimisticMoves optimistic;
    RunDefaultMoves(current);
    return;
  }
  // The root of a pass is a copy of the pass's spine, which is kept.
  std::optional<TWorkSpine> copy;
  const TSpine* before = passSpine_;
  if (depth != 0 || before == nullptr) {
    copy.emplace();
    CopyWorkSpine(current, **copy);
    before = &**copy;
  }
  try {
    TOptimisticMoves optimistic;
    RunDefaultMoves(current);
  } catch (const TMoveRollbackNeeded&) {
    CopyWorkSpine(*before, current);
    RunDefaultMoves(current);
  }
}

// Whether the node below a move is a leaf (the default moves, then the
// look-up) whose moves from the pass spine the memo can tell.
bool TRecognitionDriver::LeafMemoCovers(int depth, int level, const TMoveChoice& choice) const {
  return leafMemoOn_ && nestedRunning_ == 0 && CompareOnlyFlag == 0 && DisableSurgeries.load() == 0 &&
         depth + 1 == level - 1 && TLeafMemo::Recordable(choice);
}

int TRecognitionDriver::TryMove(TSpine& current, TSpine& restorePoint, int component, const TMoveChoice& choice,
                                int depth, int level, const TPass& pass, int& applied) {
  ThrowIfStopped();
  if (current.ComponentAt(component) == nullptr) return 0;
  // The path of the memo: the moves from the pass spine to this node's
  // child. A move it cannot name (none the search makes) leaves the memo
  // out of the subtree.
  const bool onPath = leafMemoOn_ && nestedRunning_ == 0;
  const bool recordable = TLeafMemo::Recordable(choice);
  if (onPath && recordable) leafMemo_.PushMove(component, choice);
  struct TPathScope {
    TLeafMemo& memo;
    bool& on;
    bool pushed;
    bool suspended;
    ~TPathScope() {
      if (pushed) memo.PopMove();
      if (suspended) on = true;
    }
  } pathScope{leafMemo_, leafMemoOn_, onPath && recordable, onPath && !recordable};
  if (onPath && !recordable) leafMemoOn_ = false;
  if (LeafMemoCovers(depth, level, choice)) {
    if (const TLeafMemo::TEntry* met = leafMemo_.Find()) {
      if (!met->applied) return 0;
      if (met->description != nullptr && !LeafNeedsSpine(level, pass)) {
        // The same moves from the same spine: the leaf met before, whose
        // answer needs nothing of the spine but its description.
        applied = 1;
        ThrowIfStopped();
        return LeafAnswer(nullptr, TLeafMemo::CopyOf(*met), met->contradicts, level, pass);
      }
    } else if (leafMemo_.HasRoomFor(CountChainVertices(restorePoint))) {
      return TryMoveToNewLeaf(restorePoint, component, choice, depth, level, pass, applied);
    }
  }
  int result = 0;
  auto step = [&] {
    if (StepWithoutCopies(current, restorePoint, component, choice) != 0) {
      applied = 1;
      parentRetries_ = true;
      result = SearchVariants(current, depth + 1, level, pass);
    }
  };
  StepRetryingWithCopies(restorePoint, current, movesWithoutCopies_, step);
  CopyWorkSpine(restorePoint, current);
  return result;
}

// TryMove for a leaf not met before, which the memo keeps: the move is made
// on a copy of the restore point instead of on the node's spine, and the
// copy, the leaf, stays in the memo with its description (which refers to
// its pieces); the node's spine is left as it is and needs no restoring.
// A copy of the restore point is what every move of a node but the first is
// made on anyway, and what the node's spine is after each move.
int TRecognitionDriver::TryMoveToNewLeaf(const TSpine& restorePoint, int component, const TMoveChoice& choice,
                                         int depth, int level, const TPass& pass, int& applied) {
  auto work = std::make_unique<TWorkSpine>();
  TSpine& moved = **work;
  CopyWorkSpine(restorePoint, moved);
  TLeafMemo::TEntry entry;
  struct TSlotScope {
    TLeafMemo::TEntry*& slot;
    ~TSlotScope() { slot = nullptr; }
  } slotScope{leafSlot_};
  int result = 0;
  auto step = [&] {
    entry = TLeafMemo::TEntry{};
    if (StepWithoutCopies(moved, restorePoint, component, choice) != 0) {
      applied = 1;
      entry.applied = true;
      parentRetries_ = true;
      leafSlot_ = &entry;
      result = SearchVariants(moved, depth + 1, level, pass);
    }
  };
  StepRetryingWithCopies(restorePoint, moved, movesWithoutCopies_, step);
  leafSlot_ = nullptr;
  if (!entry.applied) {
    leafMemo_.Add(std::move(entry), 0);
  } else if (entry.described) {
    const int vertices = CountChainVertices(moved);
    entry.leaf = std::move(work);
    leafMemo_.Add(std::move(entry), vertices);
  }
  return result;
}

int TRecognitionDriver::SearchVariants(TSpine& current, int depth, int level, const TPass& pass) {
  // Only the node a TryMove called has a parent that makes its step again.
  const bool parentRetries = parentRetries_;
  parentRetries_ = false;
  if (depth == -1 || CompareOnlyFlag != 0) return Leaf(current, depth, pass);
  if (DisableSurgeries.load() != 0) return SearchWithoutSurgeries(current, depth, level, pass);
  const TStagePreset& preset = pass.preset;
  if (depth < 0 || depth >= level) return Leaf(current, depth, pass);
  if (depth == level - 1) {
    RunLeafDefaultMoves(current, depth, parentRetries);
    return Leaf(current, level, pass);
  }
  TWorkSpine restorePointSpine;
  TSpine& restorePoint = restorePointSpine;
  CopyWorkSpine(current, restorePoint);
  // Without the complicating moves the curves of length 4 are left out; a
  // piercings-only pass offers nothing else.
  const int finderMode = pass.piercingsOnly != 0 ? 2 : preset.complicating != 0 ? 0 : 1;
  int applied = 0;
  for (int c = 0; current.ComponentAt(c) != nullptr; ++c) {
    const int cells = current.ComponentAt(c)->Objects().CountOfKind(kCellKind);
    for (int cell = 0; cell < cells; ++cell) {
      int type = 0;
      while (true) {
        TSpine* part = current.ComponentAt(c);
        if (part == nullptr) break;
        type = ClassifyCellMove(finderMode, *part, cell, type);
        if (type == 0) break;
        TMoveChoice choice;
        // The first curve of length 4 is performed with its first piercing.
        choice.type = type == kMoveCurve4 ? kMoveCurve4FirstPiercing : type;
        choice.element = cell;
        if (TryMove(current, restorePoint, c, choice, depth, level, pass, applied) != 0) return 1;
        if (preset.useOnlyFirst != 0) break;
      }
    }
  }
  if (preset.maximal != 0 && (applied == 0 || preset.useOnlyFirst == 0) &&
      PolygonPass(current, depth, level, preset, [&](int c, const TMoveChoice& choice) {
        return TryMove(current, restorePoint, c, choice, depth, level, pass, applied);
      }) != 0)
    return 1;
  if (applied == 0) return SearchVariants(current, level, level, pass);
  return 0;
}

// With the surgeries off the spine stays special and in one piece. Below
// the level every applicable move of every cell is tried (the curves of
// length 4 too, which complicate the spine first); from the level on the
// search only simplifies and follows the first move that keeps the spine
// special, until no move applies: that spine is the leaf.
int TRecognitionDriver::SearchWithoutSurgeries(TSpine& current, int depth, int level, const TPass& pass) {
  if (depth > kMaxDescent) return Leaf(current, -1, pass);
  const TStagePreset& preset = pass.preset;
  const bool greedy = depth >= level - 1;
  TWorkSpine restorePointSpine;
  TSpine& restorePoint = restorePointSpine;
  CopyWorkSpine(current, restorePoint);
  int applied = 0;
  bool recursed = false;
  // Performs a move on a component; recurses when the spine is still
  // special; restores the spine. 1 ends the whole search.
  auto perform = [&](int component, const TMoveChoice& choice) {
    ThrowIfStopped();
    if (current.ComponentAt(component) == nullptr) return 0;
    int result = 0;
    if (StepWithoutCopies(current, restorePoint, component, choice) != 0) {
      applied = 1;
      if (current.IsSpecial(1) != 0) {
        recursed = true;
        result = SearchVariants(current, depth + 1, level, pass);
      }
    }
    current.Clear();
    CopyWorkSpine(restorePoint, current);
    return result;
  };
  bool done = false;
  for (int c = 0; !done && current.ComponentAt(c) != nullptr; ++c) {
    const int cells = current.ComponentAt(c)->Objects().CountOfKind(kCellKind);
    for (int cell = 0; !done && cell < cells; ++cell) {
      int type = 0;
      while (true) {
        TSpine* part = current.ComponentAt(c);
        if (part == nullptr) break;
        type = ClassifyCellMove(greedy ? 1 : 0, *part, cell, type);
        if (type == 0) break;
        TMoveChoice choice;
        choice.type = type == kMoveCurve4 ? kMoveCurve4FirstPiercing : type;
        choice.element = cell;
        if (perform(c, choice) != 0) return 1;
        if (recursed && greedy) {
          done = true;
          break;
        }
        if (preset.useOnlyFirst != 0) break;
      }
    }
  }
  if (preset.maximal != 0 && (applied == 0 || preset.useOnlyFirst == 0) &&
      PolygonPass(current, depth, level, preset, perform) != 0)
    return 1;
  if (applied == 0 && preset.maximal != 0) {
    int type = 0;
    const int cell = FindCurveLength4WithPiercing(current, &type);
    if (cell != -1 && type != 0) {
      TMoveChoice choice;
      choice.type = type;
      choice.element = cell;
      if (perform(0, choice) != 0) return 1;
    }
  }
  // Moves that all leave the special spines lead nowhere: this spine is
  // then as simple as the search gets, and is looked up like one that no
  // move applies to (else the search would end without any answer).
  if (!recursed) return SearchVariants(current, -1, level, pass);
  return 0;
}
