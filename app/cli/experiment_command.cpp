/*
 * Runs one research driver, or lists the drivers, from the words after "experiment". Leading
 * options are read up to the first word that does not start with "--"; that word names the driver,
 * and every later word is passed to it as an argument. Standard input is read only for a driver
 * that works on a text. Then the output folder is prepared, the driver runs inside a progress
 * line, and its report and notes are printed. Its result status becomes the exit status; a usage
 * or refused outcome also removes a folder this run created if it is still empty.
 */
#include "app/cli/experiment_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "app/cli/interrupt_handler.h"
#include "app/cli/progress_line.h"
#include "app/cli/standard_streams.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "shell/quoted_text.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

std::string UsageText() {
  return "Usage: sorvelin experiment [--output-dir DIR] NAME [ARGS...]\n"
         "\n"
         "Runs the research driver NAME; without NAME lists the drivers.\n"
         "A driver that works on a text reads it from standard input. Its report\n"
         "goes to standard output and, with its files, into the output folder:\n"
         "DIR, or a new folder NAME-DATE-TIME under the current directory.\n"
         "\n"
         "Drivers:\n" +
         ExperimentListText();
}

int UsageError(const std::string& message) {
  WriteStandardError("sorvelin experiment: " + message + " (see 'sorvelin experiment --help')\n");
  return kExitUsage;
}

// Returns the given status when the text is written; a failed write turns any status into
// kExitRefused.
int WriteText(const std::string& text, int status) {
  const std::string error = WriteStandardOutput(text);
  if (error.empty()) return status;
  WriteStandardError("sorvelin experiment: cannot write the report to standard output: " + error + "\n");
  return kExitRefused;
}

}  // namespace

int RunExperimentCommand(const std::vector<std::string_view>& words) {
  std::optional<std::filesystem::path> folder;
  std::size_t i = 0;
  // An "--output-dir" that comes after NAME is not read here: it reaches the driver as one of its
  // arguments.
  for (; i < words.size() && words[i].starts_with("--"); ++i) {
    const std::string_view word = words[i];
    if (word == "--help") return WriteText(UsageText(), kExitDone);
    if (word == "--output-dir") {
      if (i + 1 >= words.size()) return UsageError("--output-dir needs a folder");
      folder = std::filesystem::path(std::string(words[++i]));
    } else if (word.starts_with("--output-dir=")) {
      // 13 is the length of "--output-dir=", so "--output-dir=out" gives the folder "out".
      folder = std::filesystem::path(std::string(word.substr(13)));
    } else {
      return UsageError("unknown option '" + QuotedText(word) + "'");
    }
  }
  // A folder with no driver name is a usage error, because the listing writes no files.
  if (i >= words.size()) {
    if (folder) return UsageError("--output-dir needs a driver to run");
    return WriteText(ExperimentListText(), kExitDone);
  }
  const std::string_view name = words[i++];
  const TExperimentDriver* driver = FindExperiment(name);
  if (driver == nullptr) {
    return UsageError("unknown experiment '" + QuotedText(name) + "' ('sorvelin experiment' lists them)");
  }
  std::vector<std::string> arguments(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());

  std::string input;
  if (driver->readsInput) {
    if (!ReadWholeStream(STDIN_FILENO, input)) {
      WriteStandardError(std::string("sorvelin experiment: cannot read standard input: ") +
                         std::strerror(errno) + "\n");
      return kExitUsage;
    }
    // A stop that arrives during the read is seen here, before any folder is made.
    if (InterruptRequested()) return PrintStoppedAndExitStatus();
    if (input.find('\0') != std::string::npos) {
      WriteStandardError("sorvelin experiment: standard input is not a text (it holds NUL bytes)\n");
      return kExitUsage;
    }
  }

  std::string error;
  // A folder this run makes is taken away again when the driver refuses its
  // arguments or its input before writing anything: a refusal leaves nothing
  // behind.
  std::error_code code;
  // Taken before PrepareExperimentFolder, so removeIfEmpty only deletes a folder this run created;
  // if the check itself fails, the folder counts as absent.
  const bool folderExisted = folder && std::filesystem::exists(*folder, code);
  const std::optional<std::filesystem::path> outputFolder = PrepareExperimentFolder(folder, name, &error);
  if (!outputFolder) {
    WriteStandardError("sorvelin experiment: " + error + "\n");
    return kExitUsage;
  }
  WriteStandardError("output folder: " + outputFolder->string() + "\n");

  TExperimentRun run(*outputFolder, std::move(arguments), std::move(input));
  StartProgressLine();
  const TExperimentResult result = RunExperiment(*driver, run);
  EndProgressLine();

  // What was found is printed whatever the outcome, a stop included.
  int status = WriteText(WithLineFeeds(run.ReportText()), kExitDone);
  for (const std::string& note : run.Notes()) {
    WriteStandardError("sorvelin experiment " + std::string(name) + ": " + note + "\n");
  }
  const auto removeIfEmpty = [&] {
    if (!folderExisted && std::filesystem::is_empty(*outputFolder, code)) std::filesystem::remove(*outputFolder, code);
  };
  // A stopped run keeps its folder even when it is empty; kRefused falls through to print the
  // driver's message.
  switch (result.status) {
    case TExperimentStatus::kDone:
      return status;
    case TExperimentStatus::kStopped:
      return PrintStoppedAndExitStatus();
    case TExperimentStatus::kUsage:
      removeIfEmpty();
      return UsageError(result.message);
    case TExperimentStatus::kRefused:
      removeIfEmpty();
      break;
  }
  WriteStandardError("sorvelin experiment " + std::string(name) + ": " + result.message + "\n");
  return kExitRefused;
}
