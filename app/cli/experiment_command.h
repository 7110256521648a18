// `sorvelin experiment`: lists the research drivers, or runs one.
//
//   sorvelin experiment
//   sorvelin experiment [--output-dir DIR] NAME [ARGS...]
//
// The driver's text (when it reads one) comes from standard input, its report
// goes to standard output, the output folder's name and any error to standard
// error. Exit status as for the commands: 0 done, 1 refused, 2 usage error,
// 130 stopped by Ctrl+C (the report found so far is printed and kept).
#pragma once

#include <string_view>
#include <vector>

// The words after "experiment".
int RunExperimentCommand(const std::vector<std::string_view>& words);
