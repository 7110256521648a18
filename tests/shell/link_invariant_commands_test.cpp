// The link commands of the Information menu (Casson-Walker invariant, Kauffman
// bracket, Alexander polynomial) as both programs run them on a document text.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>

#include "foundation/stop_flags.h"
#include "foundation/string_table.h"
#include "shell/document_commands.h"

namespace {

// The command ids passed to RunCommandOnText for the three link invariants.
constexpr int kCassonWalker = 28;
constexpr int kKauffmanBracket = 29;
constexpr int kAlexander = 30;

// Reports are checked by pieces: each expected text only has to appear somewhere in what the
// command shows.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The messages of the link commands stand under their fixed ids.
TEST(LinkInvariantCommandsTest, TheirTextsStandUnderTheirIds) {
  // Each id must have a text in the string table, and that text must match exactly.
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {3001, "Click Sorvelin|Initial State to restore original text"},
      {5139, "Computation of Casson-Walker is only realized for surgery presentations"},
      {5140, "Computation of Casson-Walker is only realized for knots and 2-component links"},
      {5141, "Computation of Casson-Walker is only realized for knots and 2-component links with integer framings"},
      {5142, "Casson-Walker"},
      {5143, "is undefined because the H_1 group is infinite"},
      {5144, "Gauss code is not specified"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(StringTableText(c.id).has_value()) << c.id;
    EXPECT_EQ(*StringTableText(c.id), c.text) << c.id;
  }
  // The restore hint that the link reports end with is the text under 3001.
  EXPECT_EQ(kRestoreHintId, 3001);
}

TEST(LinkInvariantCommandsTest, ReportTheDiagramAndItsValue) {
  struct Case {
    int id;
    const char* text;
    const char* value;
  };
  // The "\r\n" pairs in the expected values are part of each match, so the value's place in the
  // report layout is checked and not just its digits.
  const Case cases[] = {
      {kCassonWalker, "link code 1 -2 3 -1 2 -3 framing 1 end", "\r\nCasson-Walker\r\n\r\nlambda=1/1=1\r\n"},
      {kCassonWalker, "link code 1 -2 framing 2 code 2 -1 framing 2 end", "\r\nlambda=1/36\r\n\r\n"},
      {kKauffmanBracket, "link signs 1 1 1 code 1 -2 3 -1 2 -3 end", "K(t)=-t^{-16}+t^{-12}+t^{-4}\r\n"},
      {kKauffmanBracket, "link dowkercode 4 6 8 2 end", "K(t)=t^{-8}-t^{-4}+1-t^4+t^8\r\n"},
      {kAlexander, "link code 1 -2 3 -1 2 -3 end", "\r\n\r\nt^{-1}-1+t\r\n\r\n"},
      {kAlexander, "link dowkercode 4 6 8 2 end", "-t^{-1}+3-t\r\n\r\n"},
      {kAlexander, "link code 1 -2 code 2 -1 end", "\r\n\r\n1\r\n\r\n"},
  };
  TOptionValues options;
  for (const Case& c : cases) {
    const TCommandResult r = RunCommandOnText(c.id, c.text, options);
    EXPECT_EQ(r.outcome, TCommandOutcome::kDone) << c.text << "\n" << r.shown;
    // Position 0 in rfind makes this a prefix test: the report begins with the diagram, whose text
    // starts with "link".
    EXPECT_EQ(r.shown.rfind("link", 0), 0u) << r.shown;  // the diagram comes first
    EXPECT_TRUE(Contains(r.shown, c.value)) << c.text << "\n" << r.shown;
  }
}

// Two components give two brackets, the unoriented one and then the standard one; a one-component
// knot gets no "Unoriented:" part and ends with the restore hint.
TEST(LinkInvariantCommandsTest, TheBracketOfALinkShowsBothForms) {
  TOptionValues options;
  const TCommandResult link = RunCommandOnText(kKauffmanBracket, "link code 1 -2 code 2 -1 end", options);
  EXPECT_TRUE(Contains(link.shown, "\r\n\r\nUnoriented:\r\nK(t)=-t^{-4}-t^4\r\n\r\nStandard:\r\nK(t)="))
      << link.shown;
  const TCommandResult knot = RunCommandOnText(kKauffmanBracket, "link dowkercode 4 6 2 end", options);
  EXPECT_FALSE(Contains(knot.shown, "Unoriented:")) << knot.shown;
  EXPECT_TRUE(Contains(knot.shown, "Click Sorvelin|Initial State to restore original text\r\n"));
  // The "t^2" diagram with its l1 and t1 entries gets brackets with the extra variables, K(t,z)
  // and K(t,z,H).
  const TCommandResult torus =
      RunCommandOnText(kKauffmanBracket, "link t^2 signs 1 code 1 -1 l1 t1 end", options);
  EXPECT_EQ(torus.outcome, TCommandOutcome::kDone) << torus.shown;
  EXPECT_TRUE(Contains(torus.shown, "\r\nK(t,z)=")) << torus.shown;
  EXPECT_TRUE(Contains(torus.shown, "\r\nK(t,z,H)=")) << torus.shown;
}

TEST(LinkInvariantCommandsTest, RefuseTextsThatAreNoUsableLink) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  };
  // Texts with no Gauss code (empty or a Heegaard diagram) are refused, and so is framing 0, where
  // Casson-Walker is undefined because H_1 is infinite.
  const Case cases[] = {
      {kCassonWalker, "1\n2\n1 2 -1 -2\n", "Computation of Casson-Walker is only realized for surgery presentations\r\n"},
      {kKauffmanBracket, "heegaard 0 5 1 0 2 0", "Gauss code is not specified\r\n"},
      {kAlexander, "", "Gauss code is not specified\r\n"},
      {kAlexander, "link code 1 -2 end", "\r\n\r\n\r\nClick Sorvelin|Initial State to restore original text\r\n"},
      {kAlexander, "link t^2 signs 1 code 1 -1 l1 t1 end", "only realized for diagrams in the plane"},
      {kCassonWalker, "link code 1 -2 3 -1 2 -3 framing 0 end", "is undefined because the H_1 group is infinite"},
  };
  TOptionValues options;
  for (const Case& c : cases) {
    const TCommandResult r = RunCommandOnText(c.id, c.text, options);
    EXPECT_EQ(r.outcome, TCommandOutcome::kRefused) << c.text << "\n" << r.shown;
    // The reason may be only a part of what is shown, for example the blank lines and restore hint
    // for the single-component "link code 1 -2".
    EXPECT_TRUE(Contains(r.shown, c.message)) << c.text << "\n" << r.shown;
    // The reason is an error message: the command line prints it on standard error.
    EXPECT_TRUE(r.message) << c.text;
  }
  // So are the refusals of the volume and the DW invariants.
  for (const auto& [id, text] : {std::pair{31, "bkaajn"}, std::pair{31, "cPcbbbiht"}, std::pair{26, "a a\nb b b\n"}}) {
    const TCommandResult r = RunCommandOnText(id, text, options);
    EXPECT_EQ(r.outcome, TCommandOutcome::kRefused) << id << " " << text << "\n" << r.shown;
    EXPECT_TRUE(r.message) << id << " " << text << "\n" << r.shown;
  }
}

TEST(LinkInvariantCommandsTest, AStopEndsTheComputation) {
  // By the command's own flag (Ctrl+C in the command-line program) and by the
  // process-wide one.
  TOptionValues options;
  // The flag is set before any call, so each of the three commands must stop before it prints a
  // value: neither "K(t)=" nor "lambda" may appear.
  const std::atomic<int> stop{1};
  const char* texts[] = {"link dowkercode 4 6 8 2 framing 1 end", "link code 1 -2 framing 2 code 2 -1 framing 2 end"};
  for (int id : {kCassonWalker, kKauffmanBracket, kAlexander}) {
    for (const char* text : texts) {
      const TCommandResult r = RunCommandOnText(id, text, options, &stop);
      EXPECT_EQ(r.outcome, TCommandOutcome::kStopped) << id << " " << text;
      EXPECT_FALSE(Contains(r.shown, "K(t)=")) << r.shown;
      EXPECT_FALSE(Contains(r.shown, "lambda")) << r.shown;
    }
  }
  // This run passes no flag of its own, so only the process-wide request can stop it.
  RequestStop();
  const TCommandResult r = RunCommandOnText(kKauffmanBracket, texts[0], options);
  // The process-wide flag is cleared right after the run, so the stop requested here does not
  // reach commands run later in the same process.
  StopFlags().stop.store(0);
  EXPECT_EQ(r.outcome, TCommandOutcome::kStopped);
}

}  // namespace
