/*
 * Runs the DW invariants command on a text and pulls two values out of its shown report: the line
 * after the " T_" marker and the word after "% state sum ".
 */
#include "support/dw_command_values.h"

#include <gtest/gtest.h>

#include "shell/document_commands.h"
#include "shell/options.h"

TDWCommandValues DWCommandValues(const std::string& text) {
  constexpr int kDWInvariants = 26;
  const TCommandResult result = RunCommandOnText(kDWInvariants, text, TOptionValues{});
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone) << text << "\n" << result.shown;
  TDWCommandValues values;
  const std::string marker = " T_\r\n\r\n";
  const std::size_t at = result.shown.find(marker);
  // No marker leaves both fields empty.
  if (at == std::string::npos) return values;
  values.value = result.shown.substr(at + marker.size(), result.shown.find("\r\n", at + marker.size()) - at - marker.size());
  const std::string sum = "% state sum ";
  const std::size_t sumAt = result.shown.find(sum);
  if (sumAt != std::string::npos) {
    // The raw sum runs up to the next space.
    values.rawSum = result.shown.substr(sumAt + sum.size(), result.shown.find(' ', sumAt + sum.size()) - sumAt - sum.size());
  }
  return values;
}
