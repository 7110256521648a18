// Mutes the status log for the length of a scope: a search that shows its
// progress without replacing the last status text, which the reports quote.
// Unmutes on every way out, a stop included.
#pragma once

#include "foundation/status_reporter.h"

class TStatusLogMute {
 public:
  TStatusLogMute() { MuteStatusLog(); }
  ~TStatusLogMute() { UnmuteStatusLog(); }
  TStatusLogMute(const TStatusLogMute&) = delete;
  TStatusLogMute& operator=(const TStatusLogMute&) = delete;
};
