// Heegaard diagram texts in the parse of a document: each notation is read by
// its own reader, and the spine feeds the commands that work on spines.
#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "model/spine.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "shell/spine_reports.h"
#include "support/fresh_profile_options.h"

namespace {

std::string HomologyReport(const char* text, int* sourceKind = nullptr) {
  TDocumentSpine document;
  TOptionValues options;
  document.ParseDocumentText(text, options);
  if (sourceKind != nullptr) *sourceKind = document.Spine().SourceKind();
  TOutput output;
  PrintHomologyGroupReport(document, output, 0);
  return output.Text();
}

TEST(HeegaardParse, DiagramsGiveTheirManifolds) {
  int kind = 0;
  EXPECT_EQ(HomologyReport("% the 3-sphere\r\nheegaard 0 1 1 0 0 0\r\n", &kind).find("H_1=0"), 0u);
  EXPECT_EQ(kind, kSourceHeegaardDiagram);
  EXPECT_EQ(HomologyReport("heegaard 0 5 1 0 2 0").find("H_1=Z_5"), 0u);
  EXPECT_EQ(HomologyReport("Heegaard 0 12 1 0 5 0").find("H_1=Z_12"), 0u);
}

// A star-form diagram gives the spine its own road builds, a spine with
// boundary: four tori where the opened spine thickens (* 3 0 0 1 2 2), and
// two spheres more where the glued spine stands (* 1 0 0 1 0 0). The commands
// treat it as any spine with boundary: none takes it for a closed manifold.
TEST(HeegaardParse, StarFormGivesASpineWithBoundary) {
  struct Case {
    const char* text;
    const char* boundary;
  };
  for (const Case& c : {Case{"heegaard * 3 0 0 1 2 2\n", "4 Connected BoundaryComponent(s), 4 T^2"},
                        Case{"heegaard * 1 0 0 1 0 0\n", "6 Connected BoundaryComponent(s), 2 S^2, 4 T^2"}}) {
    SCOPED_TRACE(c.text);
    const std::string homology = HomologyReport(c.text);
    EXPECT_EQ(homology.find("H_1=Z+Z+Z+Z"), 0u) << homology;
    EXPECT_EQ(homology.find("H_1=Z+Z+Z+Z+"), std::string::npos) << homology;
    const TCommandResult boundary = RunCommandOnText(36, c.text, DefaultOptions());
    EXPECT_NE(boundary.shown.find(c.boundary), std::string::npos) << boundary.shown;
    const TCommandResult recognised = RunCommandOnText(46, c.text, DefaultOptions());
    ASSERT_EQ(recognised.outcome, TCommandOutcome::kDone) << recognised.shown;
    EXPECT_NE(recognised.shown.find("H_1=Z+Z+Z+Z"), std::string::npos) << recognised.shown;
    // The volume is computed for closed manifolds only.
    const TCommandResult volume = RunCommandOnText(31, c.text, DefaultOptions());
    EXPECT_EQ(volume.outcome, TCommandOutcome::kRefused) << volume.shown;
  }
}

TEST(HeegaardParse, ExtendedTextIsNeverReadAsPlain) {
  int kind = 0;
  EXPECT_EQ(HomologyReport("extheegaard 3 1 1 0 0 2", &kind).find("H_1="), 0u);
  EXPECT_EQ(kind, kSourceExtHeegaardDiagram);
}

TEST(HeegaardParse, UnreadableDiagramNamesItsToken) {
  const std::string report = HomologyReport("heegaard 0 1 1 0 0 x");
  EXPECT_NE(report.find("Unable to build special polyhedron!"), std::string::npos);
  EXPECT_NE(report.find("a number is expected at \"x\""), std::string::npos);
}

}  // namespace
