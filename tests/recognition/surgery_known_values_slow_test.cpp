#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/recognize_report.h"
#include "support/shared_test_constants.h"

// -7/2 surgery on the figure eight (closed and hyperbolic): Till First stops
// after its first stage with the entry and the presentations derived from
// it; Try All goes on through more spines and meets the manifold as fillings
// of further records, and lists those presentations too. (The same name
// with another count of added balls is no new presentation: every spine of
// the search counts the balls of the spine it started from.) Its schedule
// does not end by itself on this spine, so the time limit ends it.
TEST(SurgeryKnownValuesSlow, TryAllFindsMorePresentationsThanTillFirst) {
  const TOptionValues options;  // the default limit; a quarter of it once a presentation is found
  const std::string text = "link code 1 -2 3 -4 2 -1 4 -3 framing -7/2 end\n";
  const TCommandResult first = RunCommandOnText(kTillFirst, text, options);
  const TCommandResult all = RunCommandOnText(kTryAll, text, options);
  ASSERT_EQ(first.outcome, TCommandOutcome::kDone);
  ASSERT_EQ(all.outcome, TCommandOutcome::kDone);
  EXPECT_GE(RecognizedNames(first.shown).size(), 1u) << first.shown;
  EXPECT_GT(RecognizedNames(all.shown).size(), RecognizedNames(first.shown).size()) << all.shown;
  EXPECT_NE(all.shown.find("(K4_1;(7,2) )"), std::string::npos) << all.shown;
  // One manifold: every presentation lacks the same balls.
  const std::regex count("#[0-9]+D\\^3");
  std::set<std::string> counts;
  for (auto it = std::sregex_iterator(all.shown.begin(), all.shown.end(), count); it != std::sregex_iterator(); ++it)
    counts.insert(it->str());
  EXPECT_EQ(counts.size(), 1U) << all.shown;
}
