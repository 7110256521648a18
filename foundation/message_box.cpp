// Message boxes routed to the front end's handler, or answered by default.
#include "foundation/message_box.h"

#include <deque>
#include <memory>
#include <mutex>

namespace {

constexpr std::size_t kLogLimit = 1000;

// Shared by all threads and guarded by `lock`; the handler is held through a shared pointer so
// that a caller can keep it alive after releasing the lock.
struct TMessageBoxState {
  std::mutex lock;
  std::shared_ptr<const TMessageBoxHandler> handler;
  std::deque<std::string> log;
};

TMessageBoxState& State() {
  static TMessageBoxState state;
  return state;
}

// The depth of the TMessageBoxSilence scopes of this thread.
thread_local constinit int tSilenceDepth = 0;

}  // namespace

// Picks the first button of each set; Ok and OkCancel fall through to Ok.
TMessageResult DefaultMessageBoxAnswer(TMessageButtons buttons) {
  switch (buttons) {
    case TMessageButtons::YesNo:
    case TMessageButtons::YesNoCancel: return TMessageResult::Yes;
    case TMessageButtons::RetryCancel: return TMessageResult::Retry;
    case TMessageButtons::AbortRetryIgnore: return TMessageResult::Abort;
    case TMessageButtons::Ok:
    case TMessageButtons::OkCancel: break;
  }
  return TMessageResult::Ok;
}

TMessageBoxSilence::TMessageBoxSilence() { ++tSilenceDepth; }

TMessageBoxSilence::~TMessageBoxSilence() { --tSilenceDepth; }

TMessageResult ShowMessageBox(std::string_view text, TMessageButtons buttons, TMessageIcon icon) {
  // Checked before taking the lock, so silenced boxes never reach the log or the handler.
  if (tSilenceDepth > 0) return DefaultMessageBoxAnswer(buttons);
  TMessageBoxState& state = State();
  std::shared_ptr<const TMessageBoxHandler> handler;
  {
    std::lock_guard<std::mutex> hold(state.lock);
    // Copying the pointer under the lock keeps this handler alive for the call below, even if
    // another thread replaces it meanwhile.
    handler = state.handler;
    if (!handler) {
      state.log.emplace_back(text);
      // The log is capped: the 1001st entry pushes out the oldest, so it keeps the last kLogLimit
      // texts.
      if (state.log.size() > kLogLimit) state.log.pop_front();
      return DefaultMessageBoxAnswer(buttons);
    }
  }
  // Called without the lock: a handler may itself raise a box or install another.
  return (*handler)(text, buttons, icon);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
  // An empty function is stored as null, which ShowMessageBox reads as having no handler.
  auto pointer = handler ? std::make_shared<const TMessageBoxHandler>(std::move(handler)) : nullptr;
  TMessageBoxState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  TMessageBoxHandler previous = state.handler ? *state.handler : TMessageBoxHandler();
  state.handler = std::move(pointer);
  return previous;
}

std::vector<std::string> MessageBoxLog() {
  TMessageBoxState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  // Copied under the lock, oldest first.
  return std::vector<std::string>(state.log.begin(), state.log.end());
}

void ClearMessageBoxLog() {
  TMessageBoxState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.log.clear();
}
