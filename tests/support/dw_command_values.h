// The value line and the raw state sum of the DW command's report.
#pragma once

#include <string>

struct TDWCommandValues {
  std::string value;
  std::string rawSum;
};

// Runs the DW invariants command on the text with the settings of a fresh
// profile; expects it to give its value (a failure otherwise), and reads the
// line after the marker " T_" and the raw sum of the comment line.
TDWCommandValues DWCommandValues(const std::string& text);
