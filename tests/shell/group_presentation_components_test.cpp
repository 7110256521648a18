// The boundary and group presentations command on a disconnected spine: the
// presentation is that of the first component, and the command says so (on
// standard error from the command line, through its warning box).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/message_box.h"
#include "shell/document_commands.h"

namespace {

constexpr int kBoundaryAndGroups = 22;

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
    const TCommandResult r = RunCommandOnText(kBoundaryAndGroups, c.text, options);
    EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << c.name << "\n" << r.shown;
    EXPECT_EQ(MessageBoxLog(), c.said) << c.name;
  }
  ClearMessageBoxLog();
}

}  // namespace
