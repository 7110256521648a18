// The `sorvelin` command-line program: runs the workbench's commands on a
// document text and prints the report the desktop view would show.
//
//   sorvelin [OPTIONS] COMMAND [FILE]
//
// The document is read from FILE, or from standard input when FILE is '-' or
// absent. The report goes to standard output with this platform's line ends;
// errors, warnings and the reason of a refusal go to standard error, and so
// do status texts with --verbose. A report that cannot be written is a
// failure (status 1).
//
// The command runs in a text view of its own (the same view, commands and
// parse as the desktop program's), and what the view then shows is printed.
// The settings start from the preset of the ordinary computation, then the
// profile (or the file of --ini) is read over them, then the --set overrides.
//
// Exit status: 0 the command ran and gave its result; 1 the document gives no
// spine or the command refused (the report is still printed); 2 usage error or
// unreadable file; 130 stopped by Ctrl+C ("stopped" on standard error; no
// result, except the finished items of a series, the orders a Turaev-Viro
// list finished and the presentations a recognition found; a second Ctrl+C
// ends the program at once); 143 and 129 likewise for SIGTERM and SIGHUP. A
// stopped series saves the table of what it finished where its header says.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builds with AddressSanitizer check for leaks at exit.
#if defined(__SANITIZE_ADDRESS__)
#define SORVELIN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVELIN_LEAK_CHECKED 1
#endif
#endif
#ifndef SORVELIN_LEAK_CHECKED
#define SORVELIN_LEAK_CHECKED 0
#endif

#include "app/cli/experiment_command.h"
#include "app/cli/progress_line.h"
#include "app/cli/standard_streams.h"
#include "app/cli/terminal_status_text.h"
#include "app/cli/interrupt_handler.h"
#include "foundation/input_file.h"
#include "foundation/memory_exhausted.h"
#include "foundation/message_box.h"
#include "foundation/stop_flags.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "foundation/string_table.h"
#include "shell/command_line_arguments.h"
#include "shell/command_names.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/examples.h"
#include "shell/option_commands.h"
#include "shell/options.h"
#include "shell/options_ini.h"
#include "shell/quoted_text.h"
#include "shell/simplify_dialog_command.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// File names are quoted whole unless absurdly long (other words are cut
// shorter, see shell/quoted_text.h).
constexpr std::size_t kQuotedPathLimit = 1024;


std::string UsageText() {
  return "Usage: sorvelin [OPTIONS] COMMAND [FILE]\n"
         "\n"
         "Reads a document (FILE, or standard input when FILE is '-' or absent),\n"
         "runs COMMAND on it and writes the report to standard output.\n"
         "COMMAND is a menu caption in lower case with blanks as '-' (for example\n"
         "homology-group), or the command's menu id.\n"
         "\n"
         "Options:\n"
         "  --list            list every command with its menu id\n"
         "  --example N       print the built-in example N (1 to 12)\n"
         "  --set KEY=VALUE   override an option of the section \"Options\"\n"
         "  --ini FILE        read the options from FILE instead of the profile\n"
         "                    (~/.config/Sorvelin/Sorvelin.ini)\n"
         "  --reduce N        the command set: 0 full, 1 standard, 2 reduced\n"
         "                    (default: the full set)\n"
         "  --perform K1,K2   dialog: make the moves of these list entries in turn\n"
         "                    (each number refers to the list after the move before;\n"
         "                    'tori' searches for normal tori and lists them)\n"
         "  --verbose         also show the status texts on standard error\n"
         "  --help            show this text\n"
         "  --version         show the program version\n"
         "\n"
         "sorvelin experiment [--output-dir DIR] NAME [ARGS...] runs a research\n"
         "driver ('sorvelin experiment' lists them).\n"
         "\n"
         "Exit status: 0 done; 1 no spine or the command refused; 2 usage error or\n"
         "unreadable file; 130 stopped by Ctrl+C (143 by SIGTERM, 129 by SIGHUP).\n"
         "Options that take the command's place (--list, --example, --version)\n"
         "cannot follow COMMAND.\n";
}

std::string CommandListText(int commandSet) {
  std::string text;
  for (const TNamedCommand& command :
       CommandLineCommands(BuiltInDocumentCommands(), commandSet)) {
    std::string line = command.name;
    if (line.size() < 32) line.append(32 - line.size(), ' ');
    text += line + ' ' + std::to_string(command.id) + '\n';
  }
  return text;
}

int UsageError(const std::string& message) {
  WriteStandardError("sorvelin: " + message + " (see 'sorvelin --help')\n");
  return kExitUsage;
}

// Writes text meant for standard output; a failed write is a failure of the
// run (status 1), said on standard error.
int WriteResult(std::string_view text, int status) {
  const std::string error = WriteStandardOutput(text);
  if (error.empty()) return status;
  WriteStandardError("sorvelin: cannot write the report to standard output: " + error + "\n");
  return kExitRefused;
}

// The settings file's messages: at most this many, then how many more.
constexpr std::size_t kShownDiagnostics = 10;

void ShowDiagnostics(const std::string& file, const std::vector<TIniDiagnostic>& diagnostics) {
  for (std::size_t i = 0; i < diagnostics.size() && i < kShownDiagnostics; ++i) {
    WriteStandardError("sorvelin: " + file + ": " + diagnostics[i].message + "\n");
  }
  if (diagnostics.size() > kShownDiagnostics) {
    WriteStandardError("sorvelin: " + file + ": " +
                       std::to_string(diagnostics.size() - kShownDiagnostics) +
                       " more lines were not used\n");
  }
}

// The reason why the command line has no command of this name: unknown, or
// (when the full set has it) not in the chosen set.
std::string UnknownCommandMessage(std::string_view name, int menuMode) {
  const std::string quoted = "'" + QuotedText(name) + "'";
  if (menuMode != 0 &&
      FindCommandLineCommand(BuiltInDocumentCommands(), CommandSetOfMenuMode(0), name) != 0) {
    return quoted + std::string(" is not in the ") +
           (menuMode == 1 ? "standard" : "reduced") + " command set of --reduce " +
           std::to_string(menuMode) + "; the full set (--reduce 0) has it";
  }
  // A menu command that works on the window, not on a document, or that
  // changes a setting, which the command line takes as --set.
  const TCommandLookup lookup = LookupCommand(name, CommandSetOfMenuMode(0));
  if (lookup.status == TCommandLookupStatus::Found) {
    const std::string item = quoted + " (menu item " + std::to_string(lookup.id) + ")";
    if (const TOptionCommand* option = FindOptionCommand(lookup.id)) {
      return item + " changes a setting: give it as --set " + std::string(option->key) + "=VALUE";
    }
    return item + " acts on the window of the desktop program, not on a document: the command line has no such "
                  "command ('sorvelin --list' shows the commands)";
  }
  return "unknown command " + quoted + " ('sorvelin --list' shows the commands)";
}

// The report with this platform's line ends: the reports are composed with
// CR LF, which a terminal on this system does not want.
std::string WithPlatformLineEnds(std::string_view report) {
  std::string text;
  text.reserve(report.size());
  for (std::size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n') continue;
    text += report[i];
  }
  return text;
}

// The caption of the button that gives the answer.
std::string AnswerName(TMessageResult answer) {
  switch (answer) {
    case TMessageResult::Ok: return "OK";
    case TMessageResult::Cancel: return "Cancel";
    case TMessageResult::Abort: return "Abort";
    case TMessageResult::Retry: return "Retry";
    case TMessageResult::Ignore: return "Ignore";
    case TMessageResult::Yes: return "Yes";
    case TMessageResult::No: return "No";
  }
  return "OK";
}

// Status texts (what the desktop program shows in its status bar) go to
// standard error, one per line, as a terminal user should read them.
void ShowStatusOnStandardError(const char* text) {
  if (text == nullptr) return;
  const std::optional<std::string> shown = TerminalStatusText(text);
  if (!shown) return;
  WriteStandardError(WithPlatformLineEnds(*shown) + '\n');
}

// The hint how to leave a report in the window means nothing here: a text
// that holds it loses it with the blank lines before it.
std::string WithoutRestoreHint(std::string text) {
  const std::optional<std::string_view> hint = StringTableText(kRestoreHintId);
  if (!hint || hint->empty() || text.find(*hint) == std::string::npos) return text;
  for (std::size_t at = text.find(*hint); at != std::string::npos; at = text.find(*hint)) {
    text.erase(at, hint->size());
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// What a refusal says on standard error when its command said nothing
// there: the last paragraph of its report that holds a sentence (a report
// that ends in a refusal ends with its reason; a lone keyword such as the
// "end" of a triangulation is no reason), its last lines joined, or that
// there is no result.
std::string RefusalReason(std::string_view command, std::string_view report) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= report.size();) {
    std::size_t end = report.find('\n', start);
    if (end == std::string_view::npos) end = report.size();
    std::string_view line = report.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r%");
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    lines.push_back(line.substr(0, line.find_last_not_of(" \t\r") + 1));
    start = end + 1;
  }
  std::string reason;
  for (std::size_t end = lines.size(); end > 0 && reason.empty();) {
    while (end > 0 && lines[end - 1].empty()) --end;
    std::size_t begin = end;
    while (begin > 0 && !lines[begin - 1].empty()) --begin;
    bool sentence = false;
    for (std::size_t k = begin; k < end; ++k) sentence = sentence || lines[k].find(' ') != std::string_view::npos;
    // Its last two lines: a long report's paragraph may begin with figures.
    if (sentence) {
      for (std::size_t k = end - std::min<std::size_t>(end - begin, 2); k < end; ++k)
        reason += (reason.empty() ? "" : "; ") + std::string(lines[k]);
    }
    end = begin;
  }
  if (reason.empty()) reason = "the command gives no result for this document";
  return "sorvelin: " + std::string(command) + " refused: " + reason + "\n";
}

int RunProgram(int argc, char** argv) {

  const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : argc), argv + argc);
  // The research drivers have their own arguments and no document.
  if (!words.empty() && words.front() == "experiment") {
    const int status = RunExperimentCommand({words.begin() + 1, words.end()});
    std::fflush(nullptr);
    return status;
  }
  const TCommandLineArguments arguments = ParseCommandLineArguments(words);
  if (!arguments.error.empty()) return UsageError(arguments.error);
  if (arguments.help) return WriteResult(UsageText(), kExitDone);
  if (arguments.version) {
    return WriteResult(std::string("sorvelin ") + SORVELIN_VERSION + "\n", kExitDone);
  }
  const int menuMode = arguments.menuMode;
  const int commandSet = CommandSetOfMenuMode(menuMode);
  const std::vector<std::string>& positional = arguments.positional;

  if (arguments.example) {
    const int number = *arguments.example;
    std::optional<std::string_view> text = ExampleText(number);
    if (!text) return UsageError("there is no example " + std::to_string(number) + " (1 to 12)");
    return WriteResult(WithPlatformLineEnds(*text), kExitDone);
  }
  if (arguments.list) return WriteResult(CommandListText(commandSet), kExitDone);

  // The settings: the preset of the ordinary computation, the profile over
  // it, then the overrides. The file of --ini is the user's own input, as the
  // overrides are: a line it cannot use is an error. The profile the desktop
  // program keeps only gives warnings.
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  {
    const std::optional<std::string>& iniFile = arguments.iniFile;
    std::filesystem::path profile = iniFile ? std::filesystem::path(*iniFile) : DefaultProfilePath();
    if (iniFile) {
      // The non-throwing form: a loop of links or a name too long for the
      // system is a reason to give, not an abort.
      std::error_code code;
      const bool exists = std::filesystem::exists(profile, code);
      if (code || !exists) {
        WriteStandardError("sorvelin: cannot open '" + QuotedText(*iniFile, kQuotedPathLimit) +
                           "': " + (code ? code.message() : std::string("no such file")) + "\n");
        return kExitUsage;
      }
    }
    if (!profile.empty()) {
      TProfileReport report = LoadOptionsProfile(profile, menuMode, options);
      if (!report.ok) {
        WriteStandardError("sorvelin: " + report.error + "\n");
        if (iniFile) return kExitUsage;
      }
      ShowDiagnostics(profile.string(), report.diagnostics);
      if (iniFile && !report.diagnostics.empty()) {
        return UsageError("the settings file '" + QuotedText(*iniFile, kQuotedPathLimit) + "' has lines that cannot be used");
      }
    }
  }
  for (const std::string& assignment : arguments.assignments) {
    if (std::optional<std::string> refused = ApplyOptionAssignment(options, assignment)) {
      return UsageError(*refused);
    }
  }

  if (positional.empty()) return UsageError("no command given");
  if (positional.size() > 2) {
    return UsageError("unexpected argument '" + QuotedText(positional[2]) + "'");
  }
  const int commandId = FindCommandLineCommand(BuiltInDocumentCommands(), commandSet, positional[0]);
  if (commandId == 0) return UsageError(UnknownCommandMessage(positional[0], menuMode));

  TDocumentCommands commands = BuiltInDocumentCommands();
  if (arguments.performGiven) {
    if (commandId != kSimplifyDialogCommand) return UsageError("--perform is an option of the command 'dialog' only");
    commands.Set(kSimplifyDialogCommand, [perform = arguments.perform](TCommandRun& run) {
      return RunSimplifyDialog(run, perform);
    });
  }

  std::string document;
  std::string_view fileName = positional.size() > 1 ? positional[1] : std::string_view("-");
  if (fileName == "-") {
    // A document typed at a terminal: the program would wait without a word.
    if (isatty(STDIN_FILENO) != 0) {
      WriteStandardError("sorvelin: reading the document from standard input (end it with Ctrl+D at the start of a "
                         "line; 'sorvelin --help' shows the usage)\n");
    }
    if (!ReadWholeStream(STDIN_FILENO, document)) {
      WriteStandardError(std::string("sorvelin: cannot read standard input: ") +
                         std::strerror(errno) + "\n");
      return kExitUsage;
    }
  } else {
    // A regular file, or a pipe read as standard input is ("<(...)"); a
    // folder or a device (/dev/zero, which never ends) is refused.
    std::string path(fileName);
    std::string reason;
    try {
      reason = ReadInputFile(path, document, TInputFiles::kRegularOrStream);
    } catch (const TComputationStopped&) {
      return PrintStoppedAndExitStatus();
    }
    if (!reason.empty()) {
      WriteStandardError("sorvelin: cannot read '" + QuotedText(path, kQuotedPathLimit) + "': " + reason + "\n");
      return kExitUsage;
    }
  }
  if (InterruptRequested()) return PrintStoppedAndExitStatus();
  if (const std::string refusal = TextDocumentRefusal(document); !refusal.empty()) {
    WriteStandardError("sorvelin: '" + QuotedText(fileName, kQuotedPathLimit) + "' is " + refusal + "\n");
    return kExitUsage;
  }

  if (arguments.verbose) {
    SetStatusBarSink(ShowStatusOnStandardError);
  } else {
    StartProgressLine();
  }
  // Boxes are answered with their default button. A question goes to
  // standard error when it is asked, with the answer taken, so that the user
  // learns before a long search why the work goes on (or does not); other
  // messages follow the command, unless its refusal says the same.
  std::vector<std::string> boxTexts;
  SetMessageBoxHandler([&boxTexts](std::string_view text, TMessageButtons buttons, TMessageIcon) {
    const TMessageResult answer = DefaultMessageBoxAnswer(buttons);
    std::string said(text);
    if (buttons == TMessageButtons::Ok) {
      boxTexts.emplace_back(WithPlatformLineEnds(said));
    } else {
      said += " " + AnswerName(answer) + " (the default answer)";
      EndProgressLine();
      WriteStandardError(WithPlatformLineEnds(said) + '\n');
    }
    return answer;
  });

  // The document the command ran on is kept to the end of the process: the
  // operating system takes its memory back at once, where tearing a large
  // spine down object by object costs about as long as building it.
  TKeptDocument kept;
  TCommandResult result =
      RunCommandOnText(commandId, document, options, &StopFlags().stop, commands, &kept);
  const int exitStatus = [&]() -> int {
    EndProgressLine();
    const TCommandOutcome outcome = result.outcome;
    // A stopped series still prints the table of the items it finished, the
    // Turaev-Viro list the orders it finished, and a stopped recognition the
    // presentations it found.
    const bool reportStands = commandId == kSeriesRunCommand || commandId == kTuraevViroCommand ||
                              commandId == kTrivialTuraevViroCommand;
    if ((result.stopped && outcome == TCommandOutcome::kDone) ||
        (reportStands && InterruptRequested() && !result.message && !result.shown.empty())) {
      std::string table = WithPlatformLineEnds(result.shown);
      if (!table.empty() && table.back() != '\n') table += '\n';
      const int written = WriteResult(table, kExitDone);
      // A save that failed on the way out is said even so.
      for (const std::string& text : boxTexts) WriteStandardError(text + '\n');
      const int stopped = PrintStoppedAndExitStatus();
      return written != kExitDone ? written : stopped;
    }
    // A stopped command prints nothing of its result, but the orders a
    // Turaev-Viro list finished.
    if (outcome == TCommandOutcome::kStopped && !result.finishedPart.empty()) {
      std::string part = WithPlatformLineEnds(result.finishedPart);
      if (part.back() != '\n') part += '\n';
      WriteResult(part, kExitDone);
      return PrintStoppedAndExitStatus();
    }
    if (outcome == TCommandOutcome::kStopped || InterruptRequested()) {
      return PrintStoppedAndExitStatus();
    }
    std::string report = WithPlatformLineEnds(result.shown);
    report = WithoutRestoreHint(std::move(report));
    // The view's reports may end inside their last line; a terminal wants it ended.
    if (!report.empty() && report.back() != '\n') report += '\n';
    const std::string& said = result.message ? report : std::string();
    bool reasonGiven = false;
    for (const std::string& text : boxTexts) {
      if (text.empty() || said.find(text) != std::string::npos) continue;
      WriteStandardError(text + '\n');
      reasonGiven = true;
    }

    const int status = outcome == TCommandOutcome::kDone ? kExitDone : kExitRefused;
    const bool blank = report.find_first_not_of(" \t\r\n") == std::string::npos;
    // A note on what the command gave (that its complex is no spine of a
    // manifold, say) follows everything else on standard error.
    const auto writeNote = [&result] {
      if (result.note.empty()) return;
      std::string note = WithPlatformLineEnds(result.note);
      if (note.back() != '\n') note += '\n';
      WriteStandardError(note);
    };
    // A refusal that holds only its reason is an error message.
    if (result.message && !blank) {
      WriteStandardError(report);
      writeNote();
      return status;
    }
    const int written = result.message ? status : WriteResult(report, status);
    // Every refusal says why on standard error, also where its command put
    // the reason in the report only, or gave none.
    if (status == kExitRefused && !reasonGiven) {
      WriteStandardError(result.refusalReason.empty()
                             ? RefusalReason(positional[0], report)
                             : "sorvelin: " + positional[0] + " refused: " + result.refusalReason + "\n");
    }
    writeNote();
    return written;
  }();
#if SORVELIN_LEAK_CHECKED
  // Under the leak checker the document is torn down, so that a leak of the
  // command still shows.
  kept.reset();
  return exitStatus;
#else
  std::fflush(nullptr);
  std::_Exit(exitStatus);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  InstallInterruptHandler();
  // A command, a series item and a task each meet exhausted memory
  // themselves; what is left (the document itself too large to copy, say)
  // still ends with a reason and the refusal's status, not an abort.
  try {
    return RunProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    WriteStandardError(std::string("sorvelin: ") + kNotEnoughMemoryReason + "\n");
    std::fflush(nullptr);
    return kExitRefused;
  }
}
