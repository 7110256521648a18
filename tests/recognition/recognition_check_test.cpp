// The check before moves of the recognition commands where a user answers
// its questions (the desktop program): a non-orientable spine is never named;
// the question offers to simplify it, and Yes simplifies it without naming it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/message_box.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "shell/recognize_commands.h"

namespace {

struct TAnswered {
  TCommandOutcome outcome;
  std::string output;
  std::string asked;
  TCommandShow show;
  bool transformed;
};

TAnswered RecognizeAnswering(const std::string& text, TMessageResult answer, int outputMoveList = 0) {
  std::string asked;
  const TMessageBoxHandler previous =
      SetMessageBoxHandler([&](std::string_view question, TMessageButtons, TMessageIcon) {
        asked = question;
        return answer;
      });
  TOptionValues options;
  options.OptionsOutputMoveList = outputMoveList;
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TCommandRun run(document, text, options);
  run.userAnswers = true;
  const TCommandOutcome outcome = RunRecognize(run);
  SetMessageBoxHandler(previous);
  return {outcome, run.output.Text(), asked, run.show, run.transformed};
}

// The homology of each component of a text, one per line.
std::string ComponentGroups(const std::string& text) {
  const TCommandResult r = RunCommandOnText(17, text, TOptionValues{});  // Boundary Curves
  std::string groups;
  for (std::size_t at = r.shown.find("H_1="); at != std::string::npos; at = r.shown.find("H_1=", at + 1))
    groups += r.shown.substr(at, r.shown.find('\r', at) - at) + "\n";
  return groups;
}

// The vertex count of the spine of a text (Short Information).
int Vertices(const std::string& text) {
  const std::string shown = RunCommandOnText(16, text, TOptionValues{}).shown;
  const std::size_t at = shown.find("Vertices : ");
  return at == std::string::npos ? -1 : std::stoi(shown.substr(at + 11));
}

// A non-orientable spine, and one that is not connected, are not named. Yes
// simplifies the spine instead, as the recognition's Simplify Only search
// does (no surgeries): the simplest spine found becomes the document's text
// (transformed), with the moves that led there when the move list is asked
// for; it is the same manifold, and nothing names it.
TEST(RecognitionCheck, ASpineThatCannotBeNamedIsSimplifiedOnlyWhenTheUserSaysSo) {
  // dLQbcccajqs: a non-orientable census manifold no move simplifies. The
  // union: a spine of six vertices with H_1 = Z_4 beside the spine of
  // dLQbcccajqs, no connected sum; the first component simplifies.
  const std::string nonOrientable = "dLQbcccajqs\n";
  const std::string unionText =
      "3 4 5\n10 11 12\n6 -12 -7 10 8 3\n-1 4 2 -11 8 -5\n4 -1 -3 -9 -10 -6\n12 7 -11 9 -5 2\n6 7 -2 -1\n"
      "8 -9\n21 26 -25 -21 22 -24\n21 -23\n22 -26 -23 24 -25 -23\n22 -25 26 -24\n";
  for (const std::string& text : {nonOrientable, unionText}) {
    SCOPED_TRACE(text);
    const TAnswered yes = RecognizeAnswering(text, TMessageResult::Yes);
    EXPECT_EQ(yes.asked, "Manifold is not orientable, begin simplification?");
    EXPECT_EQ(yes.outcome, TCommandOutcome::kDone);
    EXPECT_EQ(yes.show, TCommandShow::kDocumentText);
    EXPECT_TRUE(yes.transformed);
    for (const char* name : {"Seifert", "L(", "Manifold", "S^3"}) {
      EXPECT_EQ(yes.output.find(name), std::string::npos) << name << "\n" << yes.output;
    }
    EXPECT_EQ(ComponentGroups(yes.output), ComponentGroups(text)) << yes.output;

    const TAnswered no = RecognizeAnswering(text, TMessageResult::No);
    EXPECT_EQ(no.outcome, TCommandOutcome::kRefused);
    EXPECT_NE(no.output.find("Manifold is not orientable"), std::string::npos) << no.output;
    EXPECT_EQ(no.output.find("Seifert"), std::string::npos) << no.output;
  }
  // The first component of the union loses vertices; with the move list the
  // moves come first, numbered, in a comment block.
  const TAnswered simplified = RecognizeAnswering(unionText, TMessageResult::Yes);
  EXPECT_LT(Vertices(simplified.output), Vertices(unionText)) << simplified.output;
  const TAnswered listed = RecognizeAnswering(unionText, TMessageResult::Yes, 1);
  EXPECT_EQ(listed.output.rfind("%%\r\n1\t", 0), 0u) << listed.output;
  EXPECT_NE(listed.output.find("\r\n%%\r\n"), std::string::npos) << listed.output;
  EXPECT_EQ(ComponentGroups(listed.output), ComponentGroups(unionText)) << listed.output;
}

// An orientable connected spine is not asked about.
TEST(RecognitionCheck, OrientableSpineIsRecognisedWithoutAQuestion) {
  const TAnswered r = RecognizeAnswering("cMcabbgqw\n", TMessageResult::No);
  EXPECT_EQ(r.asked, "");
  EXPECT_EQ(r.outcome, TCommandOutcome::kDone);
  EXPECT_NE(r.output.find("RP^3"), std::string::npos) << r.output;
}

}  // namespace
