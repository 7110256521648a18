// The work file of a long series: the report so far, copied to a file after
// every item, so that a run that is killed leaves what it did. The file is
// "Temp.out" in the current folder, or named after the table file the series
// saves (TManifoldTable::WorkFileName), so that tasks sharing a folder do not
// write into one file. It starts empty with the series; the report itself
// keeps everything (the copy never empties it).
#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

class TSeriesWorkFile {
 public:
  // Opens (empties) the file; a failure is reported once through `message`.
  TSeriesWorkFile(std::string name, std::function<void(const std::string&)> message);
  // Appends what the report gained since the last copy.
  void Copy(const std::string& report);
  // Where the copying starts in the report (its length when the series began).
  void StartAt(std::size_t position) { written_ = position; }

 private:
  std::string name_;
  std::ofstream file_;
  std::size_t written_ = 0;
  bool failed_ = false;
  std::function<void(const std::string&)> message_;
};
