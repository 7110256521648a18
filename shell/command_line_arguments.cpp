/*
 * Turns the program's argument list into a TCommandLineArguments and applies single --set
 * assignments to option values. TArgumentReader walks the arguments once. Words go to positional:
 * any that does not start with '-', plus "-", empty ones and everything after "--". Options go to
 * ReadOption, which may take the next argument as its value. The walk stops at the first error and
 * keeps only that message. Afterwards RefuseWordsAfterCommandsPlace checks the options that stand
 * in for a command. ApplyOptionAssignment is separate: it checks one KEY=VALUE text and hands it
 * to SetOptionFromText, returning a message when it is refused.
 */
#include "shell/command_line_arguments.h"

#include <algorithm>

#include "shell/quoted_text.h"

namespace {

// Matches the bare name or the name directly followed by '=', so "--set=a" matches "--set" but
// "--settings" does not.
bool OptionIs(std::string_view argument, std::string_view name) {
  return argument == name || (argument.size() > name.size() &&
                              argument.substr(0, name.size()) == name &&
                              argument[name.size()] == '=');
}

// A number that --reduce or --example takes: a whole number of a few digits.
std::optional<int> SmallNumber(std::string_view text) {
  // The bound of a million keeps the cast to int exact; each caller then checks its own range.
  const std::optional<std::int64_t> value = ParseOptionInteger(text);
  if (!value || *value < -1000000 || *value > 1000000) return std::nullopt;
  return static_cast<int>(*value);
}

class TArgumentReader {
 public:
  explicit TArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  TCommandLineArguments Read() {
    bool optionsEnded = false;
    for (index_ = 0; index_ < arguments_.size() && result_.error.empty(); ++index_) {
      const std::string_view argument = arguments_[index_];
      // A lone "-" and an empty argument count as words, not options.
      if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
        result_.positional.emplace_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else {
        ReadOption(argument);
      }
    }
    // InPlaceOfCommand catches a command-like option after a word; this catches a word after such
    // an option, so both orders are refused.
    RefuseWordsAfterCommandsPlace();
    return std::move(result_);
  }

 private:
  void ReadOption(std::string_view argument) {
    std::string_view value;
    if (argument == "--help" || argument == "-h") {
      result_.help = true;
    } else if (argument == "--verbose") {
      result_.verbose = true;
    } else if (argument == "--version") {
      InPlaceOfCommand(argument);
      result_.version = true;
    } else if (argument == "--list") {
      InPlaceOfCommand(argument);
      result_.list = true;
    } else if (OptionIs(argument, "--set")) {
      if (!Value(argument, "--set", value)) return Fail("--set needs KEY=VALUE");
      result_.assignments.emplace_back(value);
    } else if (OptionIs(argument, "--ini")) {
      if (!Value(argument, "--ini", value) || value.empty()) return Fail("--ini needs a file name");
      result_.iniFile = std::string(value);
    } else if (OptionIs(argument, "--reduce")) {
      std::optional<int> number;
      if (Value(argument, "--reduce", value)) number = SmallNumber(value);
      // "--reduce=3" gives number 3 and the message ends "not '3'". A trailing "--reduce" with no
      // value leaves value empty, so the message has no "not" part.
      if (!number || *number < 0 || *number > 2) {
        std::string message = "--reduce needs 0 (full), 1 (standard) or 2 (reduced command set)";
        if (!value.empty()) message += ", not '" + QuotedText(value) + "'";
        return Fail(std::move(message));
      }
      result_.menuMode = *number;
    } else if (OptionIs(argument, "--perform")) {
      if (!Value(argument, "--perform", value)) return Fail("--perform needs entry numbers K1,K2,...");
      ReadEntryNumbers(value);
    } else if (OptionIs(argument, "--example")) {
      InPlaceOfCommand(argument);
      std::optional<int> number;
      if (Value(argument, "--example", value)) number = SmallNumber(value);
      if (!number) return Fail("--example needs a number from 1 to 12");
      result_.example = *number;
    } else {
      Fail("unknown option '" + QuotedText(argument) + "'");
    }
  }

  // The list of --perform: numbers from 1, or "tori" (the search for
  // normal tori), separated by commas.
  void ReadEntryNumbers(std::string_view value) {
    result_.performGiven = true;
    std::size_t start = 0;
    for (;;) {
      // For "3,tori,12" the tokens are "3", "tori" and "12", each kept as text. A doubled or
      // trailing comma yields an empty token, which fails.
      const std::size_t comma = std::min(value.find(',', start), value.size());
      const std::string_view token = value.substr(start, comma - start);
      const bool digits = !token.empty() && token.size() <= 9 &&
                          token.find_first_not_of("0123456789") == std::string_view::npos;
      // find_first_not_of('0') finds nothing only when every digit is zero, so "0" and "000" are
      // refused while "007" passes.
      if (token != "tori" && (!digits || token.find_first_not_of('0') == std::string_view::npos)) {
        return Fail("--perform needs entry numbers from 1 separated by commas, not '" +
                    QuotedText(token) + "' in '" + QuotedText(value) + "'");
      }
      result_.perform.emplace_back(token);
      if (comma == value.size()) return;
      start = comma + 1;
    }
  }

  // An option that takes the command's place cannot follow a command.
  void InPlaceOfCommand(std::string_view argument) {
    if (result_.positional.empty()) return;
    // Only the part before '=' is quoted, so "--example=3" is reported as "--example".
    Fail("'" + QuotedText(argument.substr(0, argument.find('='))) +
         "' takes the place of a command and cannot follow the command '" +
         QuotedText(result_.positional.front()) + "'");
  }

  // An option in the command's place takes no word: one given after it
  // would be ignored without a word.
  void RefuseWordsAfterCommandsPlace() {
    if (!result_.error.empty() || result_.positional.empty()) return;
    const char* option = result_.list ? "--list" : result_.version ? "--version" : result_.example ? "--example" : nullptr;
    if (option == nullptr) return;
    Fail("unexpected argument '" + QuotedText(result_.positional.front()) + "' after '" + option +
         "', which takes the place of a command");
  }

  // The value of an option that takes one: "--name VALUE" or "--name=VALUE".
  bool Value(std::string_view argument, std::string_view name, std::string_view& value) {
    // With the "=" form the value may be empty; "--ini=" is then refused by its caller.
    if (argument.size() > name.size() && argument[name.size()] == '=') {
      value = argument.substr(name.size() + 1);
      return true;
    }
    // Otherwise the next argument is taken whatever it looks like, so "--set --verbose" gives
    // --set the value "--verbose".
    if (index_ + 1 >= arguments_.size()) return false;
    value = arguments_[++index_];
    return true;
  }

  void Fail(std::string message) {
    if (result_.error.empty()) result_.error = std::move(message);
  }

  std::span<const std::string_view> arguments_;
  std::size_t index_ = 0;
  TCommandLineArguments result_;
};

}  // namespace

TCommandLineArguments ParseCommandLineArguments(std::span<const std::string_view> arguments) {
  return TArgumentReader(arguments).Read();
}

// Splits at the first '=', so the value may itself hold '='. For a key that names a switch, the
// value is trimmed of blanks and tabs: " 1 " is accepted and "2" is refused. Other keys, and
// unknown ones, go straight to SetOptionFromText.
std::optional<std::string> ApplyOptionAssignment(TOptionValues& values,
                                                 std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    return "--set needs KEY=VALUE, got '" + QuotedText(assignment) + "'";
  }
  const std::string_view key = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  // A switch is stored as any 32-bit word (a profile may hold one), but on
  // the command line a value other than 0 or 1 is a slip, not a wish.
  if (const TOptionKey* option = FindOptionKey(key); option != nullptr && IsOptionSwitch(*option)) {
    std::string_view digits = value;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (digits != "0" && digits != "1") {
      return "--set " + QuotedText(assignment) + ": " + std::string(key) + " is a switch: 0 (off) or 1 (on), not '" +
             QuotedText(value) + "'";
    }
  }
  std::optional<std::string> refused = SetOptionFromText(values, key, value);
  if (refused) return "--set " + QuotedText(assignment) + ": " + *refused;
  return std::nullopt;
}
