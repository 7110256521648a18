// A time limit that the polls of the stop flag keep: long work that a time
// limit must end (a series item past its limit) is asked to stop as by the
// stop flag, wherever it polls, even inside one step that runs for minutes.
#pragma once

#include <chrono>
#include <optional>

// While the scope lives, this thread's polls of the stop flags
// (IsStopRequested) also report a stop once the deadline has passed, so the
// work unwinds exactly as on a stop. The owner tells the deadline stop from
// the user's by StopDeadlinePassed() and IsStopFlagSet(). Scopes nest; the
// innermost one holds and the outer one comes back when it ends.
class TStopDeadlineScope {
 public:
  explicit TStopDeadlineScope(std::chrono::steady_clock::time_point deadline);
  ~TStopDeadlineScope();
  TStopDeadlineScope(const TStopDeadlineScope&) = delete;
  TStopDeadlineScope& operator=(const TStopDeadlineScope&) = delete;

  // Moves the deadline of this scope (a limit that depends on what the work
  // has found so far); only while it is the innermost scope of its thread.
  void MoveTo(std::chrono::steady_clock::time_point deadline);

 private:
  std::chrono::steady_clock::time_point previous_;
  bool previousActive_;
};

// Whether this thread's innermost deadline has passed (false without one).
bool StopDeadlinePassed();
// This thread's innermost deadline, on the limit clock (none without a scope).
std::optional<std::chrono::steady_clock::time_point> ActiveStopDeadline();
// The stop flags alone, without the deadline: whether the user (or a
// caller's flag) asked for the stop.
bool IsStopFlagSet();
