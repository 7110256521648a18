/*
 * Runs the symmetry-search and assembling commands on short texts through RunCommandOnText with
 * default options, and checks the outcome and the report text.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/document_commands.h"
#include "shell/options.h"

namespace {

// Command ids passed to RunCommandOnText.
constexpr int kSearchForSymmetries = 34;
constexpr int kMakeAssembling = 41;

}  // namespace

TEST(RecognitionCommands, SymmetriesOfALensSpaceSpine) {
  const TCommandResult r = RunCommandOnText(kSearchForSymmetries, "bkaajn\n", TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone);
  EXPECT_NE(r.shown.find("3 symmetries were found:"), std::string::npos) << r.shown;
  EXPECT_NE(r.shown.find("Symmetry 3:"), std::string::npos);
  EXPECT_NE(r.shown.find("\t Sphere 1 -> Sphere 1"), std::string::npos);
}

// The count heads the report in its three forms; each symmetry is headed by
// its number only when there are several.
TEST(RecognitionCommands, SymmetryCountsInTheirThreeForms) {
  const struct {
    const char* spine;
    const char* head;
    bool numbered;
  } cases[] = {
      {"gLLAQadedeffnmllwoj\n", "No symmetry wasFound", false},
      {"eLAkbccddemken\n", "1 symmetry was found:", false},
      {"bkaajn\n", "3 symmetries were found:", true},
  };
  for (const auto& c : cases) {
    const TCommandResult r = RunCommandOnText(kSearchForSymmetries, c.spine, TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << c.spine;
    // The count is the report's first line.
    const std::size_t text = r.shown.find_first_not_of("\r\n");
    ASSERT_NE(text, std::string::npos) << r.shown;
    // compare returns 0 only when the text at that position starts with the whole expected head.
    EXPECT_EQ(r.shown.compare(text, std::string(c.head).size(), c.head), 0) << r.shown;
    // With one symmetry or none, no "Symmetry 1:" heading should appear.
    EXPECT_EQ(r.shown.find("Symmetry 1:") != std::string::npos, c.numbered) << r.shown;
  }
}

TEST(RecognitionCommands, MakeAssemblingReportsTheItemAndTheHomology) {
  const TCommandResult r = RunCommandOnText(kMakeAssembling, "bkaajn\n", TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone);
  // rfind from position 0 can only match at 0, so this checks that the report starts with the item
  // line.
  EXPECT_EQ(r.shown.rfind("Manifold Is :", 0), 0u) << r.shown;
  EXPECT_NE(r.shown.find("H_1=Z_5"), std::string::npos) << r.shown;
}

TEST(RecognitionCommands, EmptyDocumentIsRefused) {
  // An empty text gives the command no spine to work on.
  for (int id : {kSearchForSymmetries, kMakeAssembling})
    EXPECT_EQ(RunCommandOnText(id, "", TOptionValues{}).outcome, TCommandOutcome::kRefused) << id;
}
