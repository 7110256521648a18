// The process-wide status reporter. See status_reporter.h.
#include "foundation/status_reporter.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "foundation/output.h"

namespace {

using TSinkPointer = std::shared_ptr<const TStatusSink>;

struct TReporterState {
  std::mutex lock;           // guards lastText and the two sinks
  std::string lastText;
  TSinkPointer statusBar;
  TSinkPointer statusWindow;
  std::atomic<int> muted{0};
  std::atomic<unsigned> suppression{0};
  std::atomic<TOutput*> trace{nullptr};
  std::atomic<int> traceMuted{0};
  std::atomic<unsigned long> internalErrors{0};
};

// The function-local static is built on the first call, with thread-safe initialisation, so a
// report from any thread or from another file's start-up code finds the state ready.
TReporterState& State() {
  static TReporterState state;
  return state;
}

void StoreLastText(const char* text) {
  TReporterState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.lastText = text;
}

// Copying the shared pointer under the lock lets the sink run after the lock is released: a
// concurrent SetStatusBarSink cannot destroy the function mid-call, and a sink that reports again
// does not block on the non-recursive mutex.
TSinkPointer StatusBar() {
  TReporterState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.statusBar;
}

TSinkPointer StatusWindow() {
  TReporterState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.statusWindow;
}

// Both the pointer and the std::function it holds may be empty; either case is skipped, so an
// absent sink never throws std::bad_function_call.
void Send(const TSinkPointer& sink, const char* text) {
  if (sink && *sink) (*sink)(text);
}

// The text with this id, or "" (reported as an internal error) when missing.
std::string TableText(int id) {
  TString text;
  text.LoadResource(id);
  return std::string(text.CStr());
}

// Suppression is checked before the format text is loaded, so a suppressed report pays for no
// resource lookup or formatting; ReportStatus checks again.
template <typename... Args>
void ReportFormatted(int prefixId, int formatId, const Args&... args) {
  if (StatusSuppressionCount() != 0) return;
  TString message;
  message.FormatResource(formatId, args...);
  ReportStatus(message, prefixId);
}

}  // namespace

void ShowStatusText(const char* text) {
  if (text == nullptr) text = "";
  TReporterState& state = State();
  if (state.muted.load() == 0) StoreLastText(text);
  // A registered window takes the text alone: the status bar and the trace output then receive
  // nothing.
  if (TSinkPointer window = StatusWindow()) {
    Send(window, text);
    return;
  }
  Send(StatusBar(), text);
  TraceAppend(text);
  TraceNewLine();
}

void ReportStatus(const TString& message, int prefixId) {
  if (StatusSuppressionCount() != 0) return;
  // With prefixId -1 and message "x", shown is just "x"; with a prefix id the table text comes
  // first, with no separator added.
  std::string shown = prefixId == -1 ? std::string() : TableText(prefixId);
  shown += message.CStr();
  ShowStatusText(shown.c_str());
}

void ReportStatusId(int id) {
  if (StatusSuppressionCount() != 0) return;
  TString message;
  message.LoadResource(id);
  ReportStatus(message, -1);
}

void ReportStatusIdId(int prefixId, int id) {
  if (StatusSuppressionCount() != 0) return;
  TString message;
  message.LoadResource(id);
  ReportStatus(message, prefixId);
}

void ReportStatusIdFormatU(int prefixId, int formatId, unsigned value) {
  ReportFormatted(prefixId, formatId, value);
}

void ReportStatusIdFormatII(int prefixId, int formatId, int first, int second) {
  ReportFormatted(prefixId, formatId, first, second);
}

void ReportStatusIdFormatIS(int prefixId, int formatId, int value, const char* text) {
  ReportFormatted(prefixId, formatId, value, text);
}

void ReportStatusIdFormatS(int prefixId, int formatId, const char* text) {
  ReportFormatted(prefixId, formatId, text);
}

void ReportStatusIdFormatSU(int prefixId, int formatId, const char* text, unsigned value) {
  ReportFormatted(prefixId, formatId, text, value);
}

void ReportStatusIdFormatSSSS(int prefixId, int formatId, const char* first, const char* second,
                              const char* third, const char* fourth) {
  ReportFormatted(prefixId, formatId, first, second, third, fourth);
}

void ReportInternalError(const char* sourceFile, unsigned line) {
  // Read the template directly: a missing text 155 must not recurse through
  // the missing-text report of TString.
  std::string_view templ = StringTableText(155).value_or("Internal error : %s %u");
  // Suppression and the status window are deliberately ignored here, so an internal error still
  // reaches the status bar during a muted search.
  std::string text = FormatText(templ, sourceFile == nullptr ? "" : sourceFile, line);
  TReporterState& state = State();
  // The count rises before anything is sent, so it includes errors that no sink ever showed.
  state.internalErrors.fetch_add(1);
  Send(StatusBar(), text.c_str());
  TraceAppend(text.c_str());
  if (state.muted.load() == 0) StoreLastText(text.c_str());
}

unsigned long InternalErrorCount() { return State().internalErrors.load(); }

void MuteStatusLog() { State().muted.store(1); }
void UnmuteStatusLog() { State().muted.store(0); }

void SuppressStatus() { State().suppression.fetch_add(1); }

// A plain fetch_sub at 0 would wrap to the largest unsigned value and suppress every later report;
// the loop decrements only a non-zero value. On a lost race, compare_exchange_weak reloads value
// and the test repeats, e.g. 2 becomes 1 even if another thread changed it meanwhile.
void UnsuppressStatus() {
  std::atomic<unsigned>& counter = State().suppression;
  unsigned value = counter.load();
  while (value != 0 && !counter.compare_exchange_weak(value, value - 1)) {
  }
}

unsigned StatusSuppressionCount() { return State().suppression.load(); }

// The text is copied under the lock and assigned afterwards, so TString's allocation in its own
// heap happens without holding the mutex.
void GetLastStatusText(TString& result) {
  std::string copy;
  {
    TReporterState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    copy = state.lastText;
  }
  result.AssignBuffer(copy.data(), copy.size());
}

void ClearStatusLine() { Send(StatusBar(), ""); }

void SetTraceOutput(TOutput* output) { State().trace.store(output); }
TOutput* GetTraceOutput() { return State().trace.load(); }
void ClearTraceOutput() { State().trace.store(nullptr); }
void MuteTraceOutput() { State().traceMuted.store(1); }
void UnmuteTraceOutput() { State().traceMuted.store(0); }

// The two atomics are loaded separately, so a concurrent mute may take effect only from the next
// call.
TOutput* ActiveTraceOutput() {
  TReporterState& state = State();
  TOutput* output = state.trace.load();
  return output != nullptr && state.traceMuted.load() == 0 ? output : nullptr;
}

void TraceAppend(const char* text) {
  if (TOutput* output = ActiveTraceOutput()) output->AppendText(text);
}

// Returning the output lets the caller continue writing into the same trace buffer after the
// marker.
TOutput* TraceCommentMarker(int kind) {
  TOutput* output = ActiveTraceOutput();
  if (output != nullptr) output->CommentMarker(kind);
  return output;
}

void TraceNewLine() {
  if (TOutput* output = ActiveTraceOutput()) output->NewLines(1);
}

void SetStatusBarSink(TStatusSink sink) {
  // An empty function is stored as a null pointer, so HasStatusWindow turns false and
  // ShowStatusText falls back to the status bar.
  TSinkPointer pointer = sink ? std::make_shared<const TStatusSink>(std::move(sink)) : nullptr;
  TReporterState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.statusBar = std::move(pointer);
}

void SetStatusWindow(TStatusSink sink) {
  TSinkPointer pointer = sink ? std::make_shared<const TStatusSink>(std::move(sink)) : nullptr;
  TReporterState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.statusWindow = std::move(pointer);
}

void ClearStatusWindow() { SetStatusWindow(nullptr); }

bool HasStatusWindow() { return StatusWindow() != nullptr; }
