// The check before moves of the recognition commands where a user answers
// its questions (the desktop program): a non-orientable spine is never named;
// the question offers to simplify it, and Yes runs the default moves.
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
};

TAnswered RecognizeAnswering(const std::string& text, TMessageResult answer) {
  std::string asked;
  const TMessageBoxHandler previous =
      SetMessageBoxHandler([&](std::string_view question, TMessageButtons, TMessageIcon) {
        asked = question;
        return answer;
      });
  const TOptionValues options;
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TCommandRun run(document, text, options);
  run.userAnswers = true;
  const TCommandOutcome outcome = RunRecognize(run);
  SetMessageBoxHandler(previous);
  return {outcome, run.output.Text(), asked};
}

TEST(RecognitionCheck, NonOrientableSpineIsSimplifiedOnlyWhenTheUserSaysSo) {
  const TAnswered yes = RecognizeAnswering("dLQbcccajqs\n", TMessageResult::Yes);
  EXPECT_EQ(yes.asked, "Manifold is not orientable, begin simplification?");
  EXPECT_EQ(yes.outcome, TCommandOutcome::kDone);
  EXPECT_NE(yes.output.find("transformation"), std::string::npos) << yes.output;
  EXPECT_EQ(yes.output.find("Seifert"), std::string::npos) << yes.output;
  EXPECT_EQ(yes.output.find("Manifold is\r\n"), std::string::npos) << yes.output;

  const TAnswered no = RecognizeAnswering("dLQbcccajqs\n", TMessageResult::No);
  EXPECT_EQ(no.outcome, TCommandOutcome::kRefused);
  EXPECT_NE(no.output.find("Manifold is not orientable"), std::string::npos) << no.output;
  EXPECT_EQ(no.output.find("Seifert"), std::string::npos) << no.output;
}

// An orientable connected spine is not asked about.
TEST(RecognitionCheck, OrientableSpineIsRecognisedWithoutAQuestion) {
  const TAnswered r = RecognizeAnswering("cMcabbgqw\n", TMessageResult::No);
  EXPECT_EQ(r.asked, "");
  EXPECT_EQ(r.outcome, TCommandOutcome::kDone);
  EXPECT_NE(r.output.find("RP^3"), std::string::npos) << r.output;
}

}  // namespace
