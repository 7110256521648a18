/*
 * Checks how ParseCommandLineArguments sorts words into positional arguments, --set assignments
 * and switches, and how ApplyOptionAssignment checks one KEY=VALUE against the option settings.
 * Each test parses a list of words and compares fields of the result, and an empty error string
 * means the parse succeeded. The error cases give the exact messages expected, including the
 * escaping of a control character and the refusal of any word after an option that takes the place
 * of a command.
 */
#include "shell/command_line_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TCommandLineArguments Parse(std::vector<std::string_view> words) {
  return ParseCommandLineArguments(words);
}

TEST(CommandLineArguments, OptionsBeforeAndAfterTheCommand) {
  // Options may sit on either side of the command word. Here --set comes before it, and --reduce=1
  // (giving menuMode 1), --verbose and --ini come after it. The two bare words stay positional, in
  // their order.
  TCommandLineArguments a = Parse({"--set", "ReportType=2", "homology-group", "--reduce=1",
                                   "--verbose", "file.txt", "--ini", "x.ini"});
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(a.positional, (std::vector<std::string>{"homology-group", "file.txt"}));
  EXPECT_EQ(a.assignments, (std::vector<std::string>{"ReportType=2"}));
  EXPECT_EQ(a.menuMode, 1);
  EXPECT_TRUE(a.verbose);
  EXPECT_EQ(a.iniFile, "x.ini");

  // Every word after '--' is positional, so '--list' becomes a second argument and leaves list
  // unset.
  a = Parse({"homology-group", "--", "--list"});
  EXPECT_EQ(a.error, "");
  EXPECT_FALSE(a.list);
  EXPECT_EQ(a.positional, (std::vector<std::string>{"homology-group", "--list"}));
  // --example takes its number from the next word. Unlike --list, --help is accepted after a
  // command.
  EXPECT_EQ(Parse({"--example", "3"}).example, 3);
  EXPECT_TRUE(Parse({"homology-group", "--help"}).help);
}

TEST(CommandLineArguments, MistakesAreNamed) {
  struct TCase {
    std::vector<std::string_view> words;
    std::string error;
  };
  // Each row pairs a word list with its exact message. --reduce quotes the bad word only when
  // there is one, so the bare --reduce case has no "not" tail. An overflowing number is quoted as
  // typed.
  const TCase cases[] = {
      {{"--reduce", "7"}, "--reduce needs 0 (full), 1 (standard) or 2 (reduced command set), not '7'"},
      {{"--reduce"}, "--reduce needs 0 (full), 1 (standard) or 2 (reduced command set)"},
      {{"--reduce=99999999999999999999"}, "--reduce needs 0 (full), 1 (standard) or 2 (reduced command set), not '99999999999999999999'"},
      {{"homology-group", "--list"}, "'--list' takes the place of a command and cannot follow the command 'homology-group'"},
      {{"x", "--example=2"}, "'--example' takes the place of a command and cannot follow the command 'x'"},
      {{"x", "--version"}, "'--version' takes the place of a command and cannot follow the command 'x'"},
      {{"--set"}, "--set needs KEY=VALUE"},
      {{"--ini="}, "--ini needs a file name"},
      {{"--example", "x"}, "--example needs a number from 1 to 12"},
      {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1B[2J'"},
      // A word after an option in the command's place would go unread.
      {{"--list", "extra"}, "unexpected argument 'extra' after '--list', which takes the place of a command"},
      {{"--version", "x", "y"}, "unexpected argument 'x' after '--version', which takes the place of a command"},
      {{"--example", "2", "-"}, "unexpected argument '-' after '--example', which takes the place of a command"},
  };
  // Streaming the first word labels a failing row in the test output.
  for (const TCase& c : cases) EXPECT_EQ(Parse(c.words).error, c.error) << c.words.front();
}

TEST(CommandLineArguments, AssignmentsAreCheckedAsSettingsAre) {
  TOptionValues values;
  // nullopt means the assignment was applied, and the value lands in the field of the same name.
  EXPECT_EQ(ApplyOptionAssignment(values, "ReportType=3"), std::nullopt);
  EXPECT_EQ(values.ReportType, 3);
  struct TCase {
    std::string_view assignment;
    std::string error;
  };
  // Each message starts with --set and the whole assignment, followed by the setting check's own
  // text: missing '=', out of range, too large or unknown key.
  const TCase cases[] = {
      {"ReportType", "--set needs KEY=VALUE, got 'ReportType'"},
      {"ReportType=9", "--set ReportType=9: ReportType=9 is out of range (1..4)"},
      {"ReportType=99999999999999999999",
       "--set ReportType=99999999999999999999: The value \"99999999999999999999\" of ReportType is "
       "too large (1..4)"},
      {"NoSuchKey=1", "--set NoSuchKey=1: Unknown option key 'NoSuchKey'"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ApplyOptionAssignment(values, c.assignment), c.error) << c.assignment;
  }
  // None of the failing assignments touches the value 3 set earlier.
  EXPECT_EQ(values.ReportType, 3);
}

}  // namespace
