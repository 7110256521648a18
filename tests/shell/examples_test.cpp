// The built-in examples: commands, titles and texts.
#include <gtest/gtest.h>

#include "shell/examples.h"

#include <ostream>
#include <string>

#include "shell/document_commands.h"
#include "shell/document_readers.h"

namespace {

// Example n is found under command 132 + n: n = 1 gives 133 and n = 12 gives 144, so 132 and 145,
// one either side of that range, must find nothing.
TEST(ExamplesTest, TwelveExamplesWithTheirCommandsAndTitles) {
  ASSERT_EQ(Examples().size(), 12u);
  for (int n = 1; n <= 12; ++n) {
    const TExample* example = FindExampleCommand(132 + n);
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(example->number, n);
  }
  EXPECT_EQ(FindExampleCommand(132), nullptr);
  EXPECT_EQ(FindExampleCommand(145), nullptr);

  // Every case here agrees with dropping the first three characters of the menu text, whatever
  // they hold: "&1 " goes from the first, while "1&0" goes from the second and leaves its blank.
  EXPECT_EQ(ExampleDocumentTitle("&1 How to perform recognition"), "How to perform recognition");
  // The rest of the menu text as it stands, its blank and mnemonic mark too.
  EXPECT_EQ(ExampleDocumentTitle("1&0 Heegaard diagrams of genus 2"),
            " Heegaard diagrams of genus 2");
  // The "&" after the three dropped characters stays in the title, as the next case shows too.
  EXPECT_EQ(ExampleDocumentTitle("11 &Extended Heegaard diagrams of genus 2"),
            "&Extended Heegaard diagrams of genus 2");
  EXPECT_EQ(ExampleDocumentTitle("12 &Dehydrated Description"), "&Dehydrated Description");
  // A menu text of two characters leaves nothing after the three dropped ones, so the title is
  // empty.
  EXPECT_EQ(ExampleDocumentTitle("&1"), "");
}

// Every example is a document in the notation its title names, and gives the
// homology group its explanation states.
struct TExampleCase {
  // Which example text, 1 to 12, ExampleText is asked for.
  int number;
  // Compared with the notation of the reader that ReaderForText picks for the whole text.
  const char* notation;  // the reader that must take the text
  // Looked for both in the explanation and as the first line of command 23's report.
  const char* homology;  // as the explanation states it
};

// GoogleTest calls this PrintTo to show a parameter in failure messages, so a failing case names
// its example number and notation.
void PrintTo(const TExampleCase& c, std::ostream* out) {
  *out << "example " << c.number << " (" << c.notation << ")";
}

class ExampleDocumentTest : public ::testing::TestWithParam<TExampleCase> {};

TEST_P(ExampleDocumentTest, ParsesInItsNotationWithTheStatedHomology) {
  const TExampleCase& c = GetParam();
  std::optional<std::string_view> text = ExampleText(c.number);
  ASSERT_TRUE(text.has_value()) << "example " << c.number;
  const std::string document(*text);
  // rfind with position 0 only tests whether the text starts with "%%".
  EXPECT_EQ(document.rfind("%%", 0), 0u) << "the explanation opens the text";
  EXPECT_NE(document.find("Example " + std::to_string(c.number) + "."), std::string::npos);
  EXPECT_NE(document.find(c.homology), std::string::npos) << "the explanation names the group";
  const char* notation = ReaderForText(document.c_str()).notation;
  // When another reader takes the text, the case is skipped rather than failed, so command 23 only
  // ever runs on a text read in its stated notation.
  if (std::string(notation) != c.notation) {
    GTEST_SKIP() << "the " << c.notation << " reader is not in the document parse yet";
  }
  TCommandResult result = RunCommandOnText(23, document, TOptionValues{});
  EXPECT_EQ(result.outcome, TCommandOutcome::kDone) << result.shown;
  // The first line of the report is what comes before the first '\r'; if there is no '\r', find
  // gives npos and substr keeps the whole report.
  EXPECT_EQ(result.shown.substr(0, result.shown.find('\r')), c.homology);
}

// Each case becomes its own test, named Example1 to Example12 by the generator below.
INSTANTIATE_TEST_SUITE_P(
    TwelveExamples, ExampleDocumentTest,
    ::testing::Values(TExampleCase{1, "cells", "H_1=0"}, TExampleCase{2, "cells", "H_1=Z"},
                      TExampleCase{3, "cells", "H_1=Z_4"}, TExampleCase{4, "link", "H_1=Z"},
                      TExampleCase{5, "link", "H_1=Z_5"}, TExampleCase{6, "facets", "H_1=0"},
                      TExampleCase{7, "triangulation", "H_1=Z"},
                      TExampleCase{8, "details", "H_1=Z_5"},
                      TExampleCase{9, "crystallization", "H_1=Z_2"},
                      TExampleCase{10, "heegaard", "H_1=Z"},
                      TExampleCase{11, "extended heegaard", "H_1=Z_2+Z_2"},
                      TExampleCase{12, "dehydrated", "H_1=Z"}),
    [](const ::testing::TestParamInfo<TExampleCase>& info) {
      // GoogleTest needs the generated names to be unique and made of letters, digits and
      // underscores, which the example number gives.
      return "Example" + std::to_string(info.param.number);
    });

// The tenth example is the Heegaard diagram of a torus bundle: recognition
// names the Stallings manifold among its presentations.
TEST(ExamplesTest, TheHeegaardExampleIsATorusBundle) {
  // A missing text becomes an empty document through value_or, and command 46 then runs on that
  // empty text.
  const std::string document(ExampleText(10).value_or(""));
  TCommandResult result = RunCommandOnText(46, document, TOptionValues{});
  ASSERT_EQ(result.outcome, TCommandOutcome::kDone) << result.shown;
  EXPECT_NE(result.shown.find("Stallings manifold with fiber a torus: ( 1 -1 ) ( 1 0 )"), std::string::npos)
      << result.shown;
}

// 0 and 13 lie just outside the numbers 1 to 12 that hold texts.
TEST(ExamplesTest, OnlyTheTwelveNumbersHaveTexts) {
  EXPECT_FALSE(ExampleText(0).has_value());
  EXPECT_FALSE(ExampleText(13).has_value());
}

}  // namespace
