// Experiments: the one way into the research drivers.
//
// A research driver is a routine that no menu command reaches: a researcher
// runs it to produce a table or a file (`sorvelin experiment NAME ARGS...`).
// Every driver is described by a TExperimentDriver and listed once in
// research/experiment_list.cpp; it receives a TExperimentRun, which holds
// everything that belongs to one run:
//   - its arguments and the text it reads (standard input on the command line);
//   - the output folder, in which all its files go (never elsewhere);
//   - the report, which the caller prints (standard output) and also keeps in
//     the folder, so that a stopped run leaves what it found so far;
//   - progress texts (the status reporter: a progress line on a terminal);
//   - per-run state: counters and lists a driver keeps across its own calls
//     live in objects owned by the run, so that a second run in one process
//     starts exactly as the first did.
//
// Stopping: drivers poll the stop flag (foundation/stop_poll.h) at every loop
// whose length depends on their input; RunExperiment catches the stop and
// keeps the report written so far.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

enum class TExperimentStatus {
  kDone,     // the driver ran and gave its result
  kRefused,  // bad input text or nothing to compute (the report says why)
  kUsage,    // bad arguments
  kStopped,  // the stop flag ended the run; the report holds what was found
};

struct TExperimentResult {
  TExperimentStatus status = TExperimentStatus::kDone;
  // Why the run was refused (one line, naming the token and line where it can).
  std::string message;
};

inline TExperimentResult ExperimentDone() { return {}; }
inline TExperimentResult ExperimentRefused(std::string message) {
  return {TExperimentStatus::kRefused, std::move(message)};
}
inline TExperimentResult ExperimentUsageError(std::string message) {
  return {TExperimentStatus::kUsage, std::move(message)};
}

class TExperimentRun;

// A file of a run written block by block: every Append reaches the file at
// once (flushed), so that a run stopped, or killed, leaves every block
// appended before, and a long enumeration never holds its file in memory.
// Closed with the object.
class TExperimentAppendFile {
 public:
  TExperimentAppendFile(TExperimentAppendFile&&) noexcept = default;
  TExperimentAppendFile& operator=(TExperimentAppendFile&&) noexcept = default;
  ~TExperimentAppendFile() = default;

  // Appends the text and flushes it; throws std::runtime_error with the
  // reason when it cannot be written (a full disk).
  void Append(std::string_view text);
  const std::filesystem::path& Path() const { return path_; }

 private:
  friend class TExperimentRun;
  struct TCloser {
    void operator()(std::FILE* file) const;
  };
  TExperimentAppendFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
  std::unique_ptr<std::FILE, TCloser> file_;
  std::filesystem::path path_;
};

struct TExperimentDriver {
  std::string_view name;       // the command-line name, e.g. "detail-chain"
  std::string_view arguments;  // what follows the name, e.g. "A" ("" for none)
  std::string_view summary;    // one line: what it does
  bool readsInput = false;     // whether it reads a text (standard input)
  TExperimentResult (*run)(TExperimentRun& run) = nullptr;
};

class TExperimentRun {
 public:
  // The folder must exist; files are created in it only.
  TExperimentRun(std::filesystem::path outputFolder, std::vector<std::string> arguments,
                 std::string input);

  const std::vector<std::string>& Arguments() const { return arguments_; }
  const std::string& Input() const { return input_; }
  const std::filesystem::path& OutputFolder() const { return outputFolder_; }

  // Appends to the report (line ends "\n").
  void Report(std::string_view text) { report_.append(text); }
  const std::string& ReportText() const { return report_; }

  // Writes a whole file of that plain name (no folders) into the output
  // folder. An existing file is never overwritten: the name gets "-2", "-3",
  // ... before its extension. Returns the path written; throws
  // std::runtime_error when the file cannot be written (a full disk).
  std::filesystem::path WriteOutputFile(std::string_view name, std::string_view text);
  // Creates a new, empty file of that plain name in the output folder, by
  // the same rules, to be written block by block. Throws std::runtime_error
  // when it cannot be created.
  TExperimentAppendFile CreateAppendFile(std::string_view name);
  // The files written so far, in order.
  const std::vector<std::filesystem::path>& Files() const { return files_; }

  // Shows a progress text (the status line; a terminal's progress line).
  void Progress(const std::string& text) const;

  // A note for the reader beside the report (standard error on the command
  // line): what the run passed over, say. One line each, in order.
  void Note(std::string text) { notes_.push_back(std::move(text)); }
  const std::vector<std::string>& Notes() const { return notes_; }

  // The run's own object of type T, made (value-initialised) at first use and
  // destroyed with the run.
  template <class T>
  T& State() {
    std::shared_ptr<void>& slot = state_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::filesystem::path outputFolder_;
  std::vector<std::string> arguments_;
  std::string input_;
  std::string report_;
  std::vector<std::filesystem::path> files_;
  std::vector<std::string> notes_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> state_;

  // Opens a new file of the name (numbered when taken) for writing.
  std::FILE* CreateNumberedFile(std::string_view name, std::filesystem::path& path);
};

// ---- The registry (research/experiment_list.cpp) ----

// Every driver, in the order `sorvelin experiment` lists them.
const std::vector<TExperimentDriver>& ExperimentDrivers();
// The driver of that name; null when none.
const TExperimentDriver* FindExperiment(std::string_view name);
// The listing: one line per driver, its name (with its arguments) first, then
// what it does.
std::string ExperimentListText();

// ---- Running ----

// The output folder of a run: the given one (created, with its parents, when
// missing; an existing folder is used as it is), or else a new folder
// "NAME-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when that is taken) under the
// current directory. Returns the folder, or nullopt with *error set when it
// cannot be had (a file of that name, no permission).
std::optional<std::filesystem::path> PrepareExperimentFolder(
    const std::optional<std::filesystem::path>& given, std::string_view name, std::string* error);

// Runs the driver on the run: in a private heap context of its own (destroyed
// after the run), with `stop` polled beside the process-wide stop flag. The
// stop ends the run with kStopped; an overflow of exact arithmetic, a failed
// file write or any other exception ends it with kRefused and its reason.
// In every case the report written so far is also kept as the file
// "NAME.txt" in the folder (when there is one to keep).
TExperimentResult RunExperiment(const TExperimentDriver& driver, TExperimentRun& run,
                                const std::atomic<int>* stop = nullptr);
