// A grace period after a stop, for work that finishes what a stopped
// computation found (completing and showing the entry of a stopped search).
#pragma once

#include <chrono>

// While the scope lives, this thread's polls of the stop flags
// (IsStopRequested) do not see them, but only for the grace period from its
// start; after it they see them again, so the finishing work is bounded too
// and a stop still ends it. Scopes nest; the innermost one holds.
class TStopGraceScope {
 public:
  explicit TStopGraceScope(std::chrono::milliseconds grace);
  ~TStopGraceScope();
  TStopGraceScope(const TStopGraceScope&) = delete;
  TStopGraceScope& operator=(const TStopGraceScope&) = delete;

 private:
  std::chrono::steady_clock::time_point previous_;
  bool previousActive_;
};

// How long the report of a stopped search (what it found so far) may take
// before a second stop ends it too.
inline constexpr std::chrono::milliseconds kStoppedReportGrace{200};
