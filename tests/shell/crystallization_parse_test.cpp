/*
 * Tests that TDocumentSpine::ParseDocumentText reads a crystallization code from its line, after
 * any '%' comment lines, and that the graph-code report prints the expected lines for such spines.
 * Each test parses into a document made current by a TDocumentSpine::TScope. It then checks the
 * return value (1 for a spine, 0 for none), the spine's source kind, the status text or the text
 * of an output buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "model/homology.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/graph_code_report.h"
#include "shell/spine_reports.h"

namespace {

TEST(CrystallizationParse, ACodeInTheFirstLineIsReadAsACrystallization) {
  struct TCase {
    const char* text;
    const char* homology;
  } cases[] = {
      {"a*a*a", "H_1=0"},
      {"% the real projective space\r\n badc * cdab * dcba \r\n", "H_1=Z_2"},
      {"acdb*badc*dbac\r\n% comments after the code do not count", "H_1=Z"},
  };
  // Each code is a set of words joined by '*', and spaces or '%' lines may surround it. The
  // expected homology is the report's whole text.
  for (const TCase& c : cases) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_EQ(document.ParseDocumentText(c.text, TOptionValues{}), 1) << c.text;
    EXPECT_EQ(document.Spine().SourceKind(), kSourceCrystallization) << c.text;
    TOutput output;
    PrintHomologyGroupReport(document, output, 0);
    EXPECT_STREQ(output.Text(), c.homology) << c.text;
  }
}

TEST(CrystallizationParse, ANonManifoldCodeGivesNoSpineAndSaysWhy) {
  while (StatusSuppressionCount() != 0) UnsuppressStatus();
  UnmuteStatusLog();
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  EXPECT_EQ(document.ParseDocumentText("abc*bca*cab", TOptionValues{}), 0);
  EXPECT_TRUE(document.Spine().IsEmpty());
  const std::string status = document.StatusText().CStr();
  // The message names the line, the code and the colour residue that is not a sphere.
  EXPECT_EQ(status,
            "line 1: the crystallization \"abc*bca*cab\" is not a closed 3-manifold: its residue of "
            "colours 2, 3, 4 is a surface of Euler characteristic 0, not a sphere");
  TOutput output;
  // The report on the empty spine returns 0 and says that it cannot build the polyhedron.
  EXPECT_EQ(PrintGraphCode(document, output), 0);
  EXPECT_NE(std::string(output.Text()).find("Unable to build special polyhedron!"), std::string::npos);
}

// Only the code's line is read: a word after the code on that line is
// refused with its line, never dropped while the code is answered alone;
// later lines are not read.
TEST(CrystallizationParse, AWordAfterTheCodeOnItsLineIsRefusedAndLaterLinesAreNotRead) {
  while (StatusSuppressionCount() != 0) UnsuppressStatus();
  UnmuteStatusLog();
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  EXPECT_EQ(document.ParseDocumentText("% S^3\na*a*a 99999999999\n", TOptionValues{}), 0);
  EXPECT_TRUE(document.Spine().IsEmpty());
  EXPECT_EQ(std::string(document.StatusText().CStr()).rfind("line 2: unexpected '99999999999' after the crystallization code", 0),
            0U)
      << document.StatusText().CStr();
  EXPECT_EQ(document.ParseDocumentText("a*a*a\n% fine\n99999999999\n", TOptionValues{}), 1);
  EXPECT_EQ(document.Spine().SourceKind(), kSourceCrystallization);
}

TEST(CrystallizationParse, OtherTextsStillReachTheCellPresentation) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  // Text that is not a code, here lines of numbers, goes on to the cell reader and yields a
  // boundary-curve spine.
  ASSERT_EQ(document.ParseDocumentText("1\n2\n1 2 -1 -2\n", TOptionValues{}), 1);
  EXPECT_EQ(document.Spine().SourceKind(), kSourceBoundaryCurves);
}

// The connectedness line is written only for a spine that is not connected:
// a connected spine without graph part gets a report of two line ends.
TEST(GraphCodeReport, ASpineWithoutGraphPartGetsNoLinesOfItsOwn) {
  TDocumentSpine connected;
  TDocumentSpine::TScope connectedScope(connected);
  ASSERT_EQ(connected.ParseDocumentText("badc*cdab*dcba", TOptionValues{}), 1);
  TOutput one;
  EXPECT_EQ(PrintGraphCode(connected, one), 1);
  // The report is just two line ends: no connectedness line and no component sections.
  EXPECT_STREQ(one.Text(), "\r\n\r\n");

  // Two disjoint copies of the two-vertex crystallization of S^3.
  TDocumentSpine twoComponents;
  TDocumentSpine::TScope twoComponentsScope(twoComponents);
  ASSERT_EQ(twoComponents.ParseDocumentText("ab*ab*ab", TOptionValues{}), 1);
  TOutput two;
  EXPECT_EQ(PrintGraphCode(twoComponents, two), 1);
  // With two components, the report states the count and opens one section for each component.
  EXPECT_STREQ(two.Text(),
               "\r\n%\tSpine is not connected : 2 connected components\r\n\r\n"
               "\tComponent 1\r\n"
               "\r\n\r\n\tComponent 2\r\n"
               "\r\n");
}

TEST(GraphCodeReport, IsABuiltInCommandOfTheView) {
  ASSERT_TRUE(BuiltInDocumentCommands().Has(32));
  // Command 32 run on text shows the same report as PrintGraphCode. For a non-manifold code the
  // outcome is kRefused, yet the message is still shown.
  TCommandResult report = RunCommandOnText(32, "ab*ab*ab", TOptionValues{});
  EXPECT_EQ(report.outcome, TCommandOutcome::kDone);
  EXPECT_NE(report.shown.find("\tComponent 2\r\n"), std::string::npos) << report.shown;
  TCommandResult refused = RunCommandOnText(32, "abc*bca*cab", TOptionValues{});
  EXPECT_EQ(refused.outcome, TCommandOutcome::kRefused);
  EXPECT_NE(refused.shown.find("Unable to build special polyhedron!"), std::string::npos);
}

}  // namespace
