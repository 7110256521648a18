/*
 * Holds the text control of a spine document and switches it between editing the document and
 * showing reports. Two optional strings form a small stack: savedOriginal_ keeps the document text
 * while a report is shown, and lastInformation_ keeps the report last shown, or the text saved
 * before. SaveOriginalText and RestoreOriginalText move values between the slots and the control.
 * The control is read-only whenever information mode or the transformed state is on, and every
 * change to either goes through SetReadOnlyByState. RunCommand runs a command body in a document
 * scope and collects its output, while BeginComputation and EndComputation bracket long tasks,
 * some of which reset the spine at their end.
 */
#include "shell/spine_text_view.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "foundation/memory_exhausted.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "foundation/string_table.h"
#include "model/object_header.h"

namespace {

// For these task kinds EndComputation resets the document and clears the transformed state and the
// step counter.
bool ResetsSpineAtEnd(TTaskKind kind) {
  switch (kind) {
    case TTaskKind::SeriesRun:
    case TTaskKind::RecognizeTillFirst:
    case TTaskKind::RecognizeTillMain:
    case TTaskKind::RecognizeAll:
    case TTaskKind::TMoveComparison:
    case TTaskKind::TMoveSimplification:
      return true;
    default:
      return false;
  }
}

}  // namespace

// keep true only stores the text as the last information and leaves the control as it is; keep
// false replaces the control's text and applies the read-only rule again. The result is always 1.
int TSpineTextView::WriteText(std::string_view text, bool keep) {
  if (keep) {
    lastInformation_ = std::string(text);
    return 1;
  }
  control_.SetControlText(text);
  SetReadOnlyByState();
  return 1;
}

std::string TSpineTextView::ReadText(bool last) const {
  // An empty string when there is no last information.
  if (last) return lastInformation_.value_or(std::string());
  return control_.ControlText();
}

void TSpineTextView::SaveOriginalText() { PushSavedText(control_.ControlText()); }

// Without a text both slots stay as they are. Otherwise the saved original moves down into
// lastInformation_, which may leave it empty, and the new text becomes the saved original.
void TSpineTextView::PushSavedText(std::optional<std::string_view> text) {
  if (!text) return;
  lastInformation_ = std::move(savedOriginal_);
  savedOriginal_ = std::string(*text);
}

// Undoes PushSavedText: the saved original goes back into the control and the slot below moves up.
// Without a saved original nothing happens.
void TSpineTextView::RestoreOriginalText() {
  if (!savedOriginal_) return;
  control_.SetControlText(*savedOriginal_);
  savedOriginal_ = std::move(lastInformation_);
  // A moved-from optional still holds a value, so it has to be reset explicitly.
  lastInformation_.reset();
  SetReadOnlyByState();
}

void TSpineTextView::SetReadOnlyByState() {
  control_.SetControlReadOnly(informationMode_ || transformed_);
}

int TSpineTextView::SetInformationMode(bool on, std::optional<std::string_view> report) {
  // Entering information mode saves the document text. Leaving restores that text and keeps the
  // report that was on screen as the last information, so that OnLastInformation can bring it
  // back. Leaving also ends the transformed state when the restored text equals the parsed text.
  if (on != informationMode_) {
    informationMode_ = on;
    if (on) {
      SaveOriginalText();
    } else {
      const std::string shown = control_.ControlText();
      RestoreOriginalText();
      WriteText(shown, true);
      if (transformed_ && document_.HasParsedText() &&
          control_.ControlText() == document_.ParsedText()) {
        SetTransformedState(false);
      }
      ClearStatusLine();
    }
  }
  // The report is written after the switch, so entering saves the document text and not the
  // report.
  if (report) WriteText(*report, false);
  SetReadOnlyByState();
  if (on) {
    // A report shown while the computation runs is an interim one: the
    // status line keeps the computation's progress, and the hint follows
    // when it ends.
    if (!computing_) ShowStatusText(std::string(StringTableText(kRestoreHintId).value_or("")).c_str());
  } else {
    ClearStatusLine();
  }
  // The Simplify dialog keeps its state; otherwise leaving gives editing, a running computation
  // gives computing, and a report state tells whether there is a spine.
  if (viewState_ != kViewSimplifyDialog) {
    if (!on) {
      SetViewState(kViewEditing);
    } else if (computing_) {
      SetViewState(kViewComputing);
    } else {
      SetViewState(spineEmpty_ ? kViewReportWithoutSpine : kViewReportWithSpine);
    }
  }
  return viewState_;
}

void TSpineTextView::SetTransformedState(bool transformed) {
  if (transformed == transformed_) return;
  transformed_ = transformed;
  SetReadOnlyByState();
  // Ending the transformed state forgets the parsed text, so the next ParseText counts as a
  // reparse, and restarts the step counter at 0.
  if (!transformed) {
    document_.ForgetParsedText();
    stepCounter_ = 0;
  }
}

void TSpineTextView::SetViewState(int state) {
  if (state == viewState_) return;
  viewState_ = state;
  control_.ViewStateChanged(state);
}

void TSpineTextView::OnInitialState() {
  SetInformationMode(false, std::nullopt);
  if (transformed_) {
    SetTransformedState(false);
    // After leaving information mode, a transformed document gets a second restore, which puts the
    // text pushed before the current original into the control.
    RestoreOriginalText();
    ClearStatusLine();
  }
}

void TSpineTextView::OnRemoveInformation() { SetInformationMode(false, std::nullopt); }

void TSpineTextView::OnLastInformation() {
  if (!lastInformation_) return;
  // The text is copied first: entering information mode pushes the saved original into
  // lastInformation_ and overwrites it.
  const std::string text = *lastInformation_;
  SetInformationMode(true, text);
}

void TSpineTextView::OnTestItem() const {
  double a[3][3] = {{std::sin(5.0), 1.0, 1.875}, {1.0, std::cos(5.0), 1.0}, {1.875, 1.0, 1.0}};
  const double b[3][3] = {{1.0, 1.875, std::sin(5.0) * std::cos(5.0)},
                          {1.875, 1.0, 1.0},
                          {1.0, 1.0, 1.875}};
  auto multiply = [&a, &b] {
    double product[3][3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) product[i][j] += a[i][k] * b[k][j];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] = product[i][j];
  };
  // a is multiplied by b once here and once per round, 100 products in all; before each of the 99
  // later products the nine entries of a are formatted into scratch.
  multiply();
  char scratch[512];
  for (int round = 0; round < 99; ++round) {
    std::snprintf(scratch, sizeof scratch, "\r\n%f, %f, %f\r\n%f, %f, %f\r\n%f, %f, %f\r\n", a[0][0], a[0][1],
                  a[0][2], a[1][0], a[1][1], a[1][2], a[2][0], a[2][1], a[2][2]);
    multiply();
  }
}

TCommandOutcome TSpineTextView::RunCommand(const TDocumentCommands& commands, int id,
                                           const TOptionValues& options,
                                           const std::atomic<int>* stopFlag,
                                           std::string* composed, bool* messageOnly,
                                           bool* stoppedWithReport, std::string* refusalReason,
                                           std::string* note) {
  const TCommandBody* body = commands.Find(id);
  // An unknown command id or a running computation gives a refusal at once, and none of the out
  // parameters is written.
  if (body == nullptr || computing_) return TCommandOutcome::kRefused;
  TCommandOutcome outcome = TCommandOutcome::kRefused;
  std::string shown;
  TCommandShow show = TCommandShow::kNothing;
  bool message = false;
  bool stopped = false;
  bool outOfMemory = false;
  bool keptAfterStop = false;
  std::string reason;
  std::string remark;
  {
    TDocumentSpine::TScope scope(document_);
    // A command names objects as its spine's reader chose (TCommandRun::Parse);
    // afterwards the switch is as it was, whatever way the command ended.
    TSuppressObjectNamesScope naming(SuppressObjectNames.load());
    // The command and the view's parse read the control's own text where it
    // has one, else one copy of it: each further copy of a large document
    // costs as much memory as the document.
    std::string copied;
    const std::string* text = control_.KeptText();
    if (text == nullptr) {
      copied = control_.ControlText();
      text = &copied;
    }
    // The parse callback captures the same text pointer as the command, so a parse the command
    // asks for reads the same text; copied lives until the end of this block.
    TCommandRun run(document_, text, options, informationMode_, stopFlag,
                    [this, &options, text] { return ParseText(*text, options); });
    // The step counter and the transformed flag go in here and come back only after a normal end.
    run.stepCounter = stepCounter_;
    run.transformed = transformed_;
    try {
      outcome = (*body)(run);
    } catch (const TComputationStopped&) {
      // A spine that a stopped parse or move may have left half-built is
      // dropped: the next command reads the text again.
      stopped = true;
      document_.DiscardAfterStop();
      spineEmpty_ = true;
    } catch (const std::bad_alloc&) {
      // As after a stop, whatever the command built is set aside whole (the
      // next reset frees it; tearing it down now would cost as long as
      // building it did).
      outOfMemory = true;
      document_.DiscardAfterStop();
      spineEmpty_ = true;
    }
    // After a stop or bad_alloc nothing is taken from run, so only the discard above has happened.
    if (!stopped && !outOfMemory) {
      show = run.show;
      keptAfterStop = run.stoppedWithReport;
      reason = run.refusalReason;
      remark = run.note;
      stepCounter_ = run.stepCounter;
      if (run.transformed) SetTransformedState(true);
      shown.assign(run.output.Text(), run.output.TextLength());
      spineEmpty_ = document_.Spine().IsEmpty();
      // A refusal after a parse that gave no spine shows only why.
      message = run.messageOnly || (outcome == TCommandOutcome::kRefused && spineEmpty_ &&
                                    document_.HasParsedText() && !informationMode_);
      if (show == TCommandShow::kDocumentText) {
        // The converted text counts as parsed: the next command does not read
        // it again.
        WriteText(shown, false);
        SaveOriginalText();
        document_.SetParsedText(shown, options);
      }
    }
  }
  if (stopped) {
    // Nothing half-done is shown: the view returns to the document.
    SetInformationMode(false, std::nullopt);
    if (composed != nullptr) composed->clear();
    return TCommandOutcome::kStopped;
  }
  // Running out of memory is reported as a refusal whose message is the whole output;
  // stoppedWithReport, refusalReason and note are left unwritten.
  if (outOfMemory) {
    SetInformationMode(false, std::nullopt);
    if (composed != nullptr) *composed = std::string("Error : ") + kNotEnoughMemoryReason + " for this command; its work was dropped";
    if (messageOnly != nullptr) *messageOnly = true;
    return TCommandOutcome::kRefused;
  }
  // Only a report goes through information mode; a document text was already written into the
  // control above.
  if (show == TCommandShow::kReport) SetInformationMode(true, shown);
  if (composed != nullptr) *composed = std::move(shown);
  if (messageOnly != nullptr) *messageOnly = message;
  if (stoppedWithReport != nullptr) *stoppedWithReport = keptAfterStop;
  if (refusalReason != nullptr) *refusalReason = std::move(reason);
  if (note != nullptr) *note = std::move(remark);
  return outcome;
}

int TSpineTextView::ParseDocumentText(const TOptionValues& options) {
  // In information mode the control holds a report, so nothing is parsed and 0 is returned.
  if (informationMode_) return 0;
  return ParseText(control_.ControlText(), options);
}

int TSpineTextView::ParseText(const std::string& text, const TOptionValues& options) {
  if (informationMode_) return 0;
  TDocumentSpine::TScope scope(document_);
  // reparse is decided before parsing. A successful reparse outside a series run pushes the text
  // as the saved original, so repeating a command on the same parsed text does not push it again.
  const bool reparse = !document_.HasParsedText() || document_.ParsedText() != text ||
                       document_.Spine().IsEmpty();
  int result = document_.ParseDocumentText(text.c_str(), options, viewMode_);
  if (reparse && result == 1 && viewMode_ != kViewModeSeries) PushSavedText(text);
  spineEmpty_ = result == 0;
  // A failed parse also ends the transformed state.
  if (spineEmpty_) SetTransformedState(false);
  return result;
}

std::string TSpineTextView::CommandText() const {
  // While a report is shown, commands take the last parsed text, or an empty string when there is
  // none.
  if (informationMode_) return document_.HasParsedText() ? document_.ParsedText() : std::string();
  return control_.ControlText();
}

std::string TSpineTextView::DocumentTextToSave() const {
  // Saving while a report is shown writes the document text kept aside, not the report.
  if (informationMode_ && savedOriginal_) return *savedOriginal_;
  return control_.ControlText();
}

void TSpineTextView::BeginComputation(TTaskKind kind) {
  switch (kind) {
    case TTaskKind::SeriesRun:
      viewMode_ = kViewModeSeries;
      break;
    case TTaskKind::RecognizeTillFirst:
    case TTaskKind::RecognizeTillMain:
    case TTaskKind::RecognizeAll:
      viewMode_ = kViewModeRecognition;
      break;
    // The import tasks keep the current view mode.
    case TTaskKind::ImportOneCuspByAtoms:
    case TTaskKind::ImportOneCuspByKnots:
    case TTaskKind::ImportOneCuspByLinks:
    case TTaskKind::ImportTwoCuspByLinks:
      break;
    default:
      viewMode_ = kViewModeOther;
      break;
  }
  computing_ = true;
  SetViewState(kViewComputing);
}

void TSpineTextView::EndComputation(TTaskKind kind) {
  viewMode_ = kViewModeOther;
  const bool wasComputing = computing_;
  computing_ = false;
  // The restore hint that SetInformationMode held back during the computation is shown now, when a
  // report is on screen.
  if (wasComputing && informationMode_)
    ShowStatusText(std::string(StringTableText(kRestoreHintId).value_or("")).c_str());
  if (ResetsSpineAtEnd(kind)) {
    // The next command parses the text again.
    spineEmpty_ = true;
    document_.Reset();
    // The flag is cleared directly, so SetTransformedState's forgetting of the parsed text does
    // not run here; the read-only rule is applied again afterwards.
    transformed_ = false;
    stepCounter_ = 0;
    SetReadOnlyByState();
  }
  // The final state depends only on whether a spine remains, not on information mode.
  SetViewState(spineEmpty_ ? kViewReportWithoutSpine : kViewReportWithSpine);
}
