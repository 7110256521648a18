// Printers forwarded to the trace output.
//
// Every printer of the report writers takes the output buffer first
// (PrintHomologyGroup (output, list), PrintAssemblyResult (output, entry,
// ...), PrintCompoundType (output, code), ...). TraceForward runs any of them
// on the trace buffer, under the condition every trace text obeys: a buffer
// is installed (SetTraceOutput) and the trace is not muted. One template
// serves as the forwarder of every printer.
#pragma once

#include <functional>
#include <utility>

#include "foundation/output.h"
#include "foundation/status_reporter.h"

// Calls printer (trace buffer, args...) and answers true, or answers false
// and calls nothing when no trace buffer is active.
template <typename TPrinter, typename... TArgs>
bool TraceForward(TPrinter&& printer, TArgs&&... args) {
  TOutput* output = ActiveTraceOutput();
  if (output == nullptr) return false;
  std::invoke(std::forward<TPrinter>(printer), *output, std::forward<TArgs>(args)...);
  return true;
}
