// The DW invariants (26) and the boundary and group presentations (22): the
// commands that no menu holds, reached by name on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/message_box.h"
#include "shell/command_names.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"

namespace {

constexpr int kBoundaryGroups = 22;
constexpr int kDWInvariants = 26;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DWAndGroupCommandsTest, HaveCommandLineNames) {
  const TDocumentCommands& commands = BuiltInDocumentCommands();
  for (int set : {kFullCommandSet, kStandardCommandSet, kReducedCommandSet}) {
    EXPECT_EQ(FindCommandLineCommand(commands, set, "dw-invariants"), kDWInvariants);
    EXPECT_EQ(FindCommandLineCommand(commands, set, "boundary-groups"), kBoundaryGroups);
    EXPECT_EQ(FindCommandLineCommand(commands, set, "26"), kDWInvariants);
  }
  EXPECT_TRUE(CaptionlessCommandName(23).empty());
}

TEST(DWAndGroupCommandsTest, ReportValues) {
  const struct {
    int id;
    const char* text;
    const char* value;
  } cases[] = {
      {kDWInvariants, "bkaajj", " T_\r\n\r\n2\r\n"},              // L(4,1)
      {kDWInvariants, "cPcbbbahh", " T_\r\n\r\n0\r\n"},           // RP^3
      {kDWInvariants, "heegaard 0 5 1 0 2 0", " T_\r\n\r\n1\r\n"},  // L(5,2)
      {kDWInvariants, "cPcbbbiht", " T_\r\n\r\n1\r\n"},             // m004, with its cusp
      {kBoundaryGroups, "bkaagb", "bkaagb\r\nEmpty\r\n"},
      {kBoundaryGroups, "bkaajn", "1 generator: {"},
  };
  TOptionValues options;
  for (const auto& c : cases) {
    const TCommandResult r = RunCommandOnText(c.id, c.text, options);
    EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << c.text << "\n" << r.shown;
    EXPECT_TRUE(Contains(r.shown, c.value)) << c.text << "\n" << r.shown;
  }
}

TEST(DWAndGroupCommandsTest, RefuseWhatIsNoSpecialSpine) {
  TOptionValues options;
  const TCommandResult garbage = RunCommandOnText(kDWInvariants, "no spine here", options);
  EXPECT_EQ(garbage.outcome, TCommandOutcome::kRefused);
  const TCommandResult groups = RunCommandOnText(kBoundaryGroups, "no spine here", options);
  EXPECT_EQ(groups.outcome, TCommandOutcome::kRefused);
}

// Each refusal says what the spine lacks: connectedness (two components,
// L(5,2) and L(4,1)) or being special (one cell on a loop edge).
TEST(DWAndGroupCommandsTest, DWRefusalsNameWhatTheSpineLacks) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"{1 1 2}\n{1 -2 -2}\n{3 3 4 4}\n{3 -4}\n",
       "Given spine is not connected\r\n(the program computes DW-Invariants only for connected spines)\r\n"},
      {"1 -1\n1\n",
       "Given spine is not special\r\n(the program computes DW-Invariants only for special spines)\r\n"},
  };
  for (const auto& c : cases) {
    const TCommandResult r = RunCommandOnText(kDWInvariants, c.text, TOptionValues{});
    EXPECT_EQ(r.outcome, TCommandOutcome::kRefused) << c.text;
    EXPECT_TRUE(r.message) << c.text;
    EXPECT_EQ(r.shown, c.shown) << c.text;
  }
}

TEST(DWAndGroupCommandsTest, TheSearchLimitIsAnOption) {
  TOptionValues options;
  ASSERT_FALSE(SetOptionFromText(options, "GroupPresentationSearchLimit", "3").has_value());
  const TCommandResult r = RunCommandOnText(kBoundaryGroups, "badc*cdab*dcba", options);
  EXPECT_TRUE(Contains(r.shown, "stopped at its limit of 3 presentations")) << r.shown;
}

}  // namespace

// The boundary and group presentations command on a disconnected spine: the
// presentation is that of the first component, and the command says so (on
// standard error from the command line, through its warning box).
namespace {

const char* const kLens52AndLens41 =
    "Details:\n"
    "D1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n"
    "E1 = 1: E1_2 {1 3 2} 2: E1_1 {1 3 2} 3: E1_4 {1 3 2} 4: E1_3 {1 3 2}\n";

TEST(GroupPresentationComponents, OnlyTheFirstOfSeveralComponentsIsSaidToBeUsed) {
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> said;
  } cases[] = {
      {"two components", kLens52AndLens41,
       {"Only the first of 2 components was used for the group presentation"}},
      {"one component", "bkaajn", {}},
  };
  TOptionValues options;
  for (const auto& c : cases) {
    ClearMessageBoxLog();
    const TCommandResult r = RunCommandOnText(kBoundaryGroups, c.text, options);
    EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << c.name << "\n" << r.shown;
    EXPECT_EQ(MessageBoxLog(), c.said) << c.name;
  }
  ClearMessageBoxLog();
}

}  // namespace
