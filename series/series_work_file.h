// The work file of a long series: the report so far, copied to a file after
// every item, so that a run that is killed leaves what it did. The file is
// "Temp.out" in the current folder, or named after the table file the series
// saves (TManifoldTable::WorkFileName), so that tasks sharing a folder do not
// write into one file. It starts empty with the series; the report itself
// keeps everything (the copy never empties it). While a series writes it,
// it holds an advisory lock on it (foundation/file_lock.h): a second series
// that would write the same file finds it busy and is refused, rather than
// interleaving its report with the first one's.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class TSeriesWorkFile {
 public:
  // Opens the file and, unless another run holds it (Busy), empties it; a
  // failure is reported once through `message`.
  TSeriesWorkFile(std::string name, std::function<void(const std::string&)> message);
  ~TSeriesWorkFile();
  TSeriesWorkFile(const TSeriesWorkFile&) = delete;
  TSeriesWorkFile& operator=(const TSeriesWorkFile&) = delete;
  // Another run writes this file: nothing was changed, nothing will be.
  bool Busy() const { return busy_; }
  // The file could not be opened or written (said once through `message`).
  bool Failed() const { return failed_; }
  // Appends what the report gained since the last copy.
  void Copy(const std::string& report);
  // Where the copying starts in the report (its length when the series began).
  void StartAt(std::size_t position) { written_ = position; }

 private:
  // Says the failure once, with the system's reason when there is one.
  void Fail(int error = 0);

  std::string name_;
  int fd_ = -1;
  std::size_t written_ = 0;
  bool failed_ = false;
  bool busy_ = false;
  std::function<void(const std::string&)> message_;
};
