#pragma once

#include <string>

#include "foundation/status_reporter.h"
#include "foundation/heap_string.h"

// The status line the last reader or check left, as a readable string.
inline std::string LastStatus() {
  TString text;
  GetLastStatusText(text);
  return text.CStr();
}
