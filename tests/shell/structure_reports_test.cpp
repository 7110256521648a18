/*
 * Checks the three text reports a parsed spine can give: short information, the details listing
 * and the boundary report. StructureReport parses a text into a fresh TDocumentSpine, runs one
 * report into a TOutput and returns the text, so no test shares a document. FactsOf parses a text
 * again to collect counts, source kind and homology, which lets the details test check that a
 * details report parses back into an equal spine. The remaining tests cover texts that build
 * nothing, conversion to the details style, and spines whose thickening fails in one or more
 * components.
 */
#include "shell/structure_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/thickcell.h"
#include "shell/document_spine.h"
#include "shell/spine_reports.h"
#include "support/shared_test_constants.h"

namespace {

// S^3 with two balls removed: a torus with a meridian disc inside and a
// longitude disc outside.
// One tetrahedron: L(5,2), and an even self-gluing whose dual spine has
// one-sided cells.
const char* const kLens52Details =
    "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {3 2 1} 4: D1_3 {3 2 1}\n";
// Differs from kLens52Details only in the vertex orders of its gluings; the reports are expected
// to name cells 1 and 2 of it as non-thickenable.
const char* const kOneSidedDetails =
    "Details:\nD1 = 1: D1_2 {1 2 3} 2: D1_1 {1 2 3} 3: D1_4 {2 3 1} 4: D1_3 {3 1 2}\n";
// Two tetrahedra: an orientable manifold with a torus boundary.
const char* const kTorusDetails =
    "Details:\n"
    "A1 = 1: A1_2 {2 1 3} 2: A1_1 {2 1 3} 3: B2_1 {2 1 3} 4: B2_2 {1 3 2}\n"
    "B2 = 1: A1_3 {2 1 3} 2: A1_4 {1 3 2} 3: B2_4 {1 3 2} 4: B2_3 {1 3 2}\n";
// An edge of valency 2.
const char* const kNotThickenable = "1 2\n1 -2\n";

// Selector values for StructureReport; only these three pick a report, and any other value calls
// none.
enum { kShortInformation = 16, kDetails = 18, kBoundary = 36 };

// The parse result is not checked, so an empty or unreadable text still reaches the report, which
// must print its own complaint, as EmptySpine expects.
std::string StructureReport(const char* text, int command) {
  TDocumentSpine document;
  document.ParseDocumentText(text, TOptionValues{});
  TOutput output;
  if (command == kShortInformation) PrintShortInformation(document, text, output);
  if (command == kDetails) PrintDetails(document, text, output, 1);
  if (command == kBoundary) PrintBoundary(document, output);
  return output.Text();
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST(StructureReports, ShortInformationOfTheTwicePuncturedSphere) {
  EXPECT_EQ(StructureReport(kTwicePuncturedSphere, kShortInformation),
            "Cells    : 3\r\n"
            "Edges     :2\tFree edges : 0\r\n"
            "Vertices : 1\tSeparate vertices :0\r\n"
            "Spine is connected\r\n"
            "H_1=0\r\n"
            "2 Connected BoundaryComponent(s), 2 S^2\r\n"
            "Manifold is orientable\r\n");
}

TEST(StructureReports, ShortInformationOfKnownManifolds) {
  struct TCase {
    const char* name;
    const char* text;
    std::vector<const char*> parts;
  };
  // Each case lists fragments that must appear somewhere in the report, so line order and unlisted
  // lines are left free.
  const TCase cases[] = {
      {"L(5,2)", kLens52Details,
       {"Cells    : 2\r\n", "H_1=Z_5\r\n", "1 Connected BoundaryComponent(s), 1 S^2\r\n",
        "Manifold is orientable"}},
      {"torus boundary", kTorusDetails,
       {"Vertices : 2", "1 Connected BoundaryComponent(s), 1 T^2\r\n", "Manifold is orientable"}},
      {"Gieseking", "1 1 2 -1 -2 -2",
       {"H_1=Z\r\n", "1 Connected BoundaryComponent(s), 1 K^2\r\n",
        "Manifold is not orientable"}},
      {"edge of valency 2", kNotThickenable,
       {"Spine is not special\r\n", "Thicking error : Valency of Edge 1 equals 2\r\n"}},
      {"one-sided cells", kOneSidedDetails,
       {"Spine is not thickenable, 2 non-thickenable cells: Cell #1 Cell #2 \r\n"}},
  };
  for (const TCase& c : cases) {
    std::string report = StructureReport(c.text, kShortInformation);
    for (const char* part : c.parts) EXPECT_TRUE(Contains(report, part)) << c.name << "\n" << report;
    // A case listing more than two fragments expects an orientability line and the others expect
    // none: L(5,2) with 4, the torus with 3 and Gieseking with 3 need one, while the valency-2
    // case with 2 and the one-sided case with 1 must have none.
    EXPECT_EQ(Contains(report, "Manifold is"), c.parts.size() > 2) << c.name << "\n" << report;
  }
}

TEST(StructureReports, EmptySpine) {
  EXPECT_TRUE(Contains(StructureReport("", kShortInformation), "Unable to build special polyhedron!"));
  // Details of an empty text must be exactly this message, while the other two reports only need
  // to contain the build error.
  EXPECT_EQ(StructureReport("", kDetails), "There are no details!");
  EXPECT_TRUE(Contains(StructureReport("", kBoundary), "Unable to build special polyhedron!"));
}

// What the spine of a text is made of: its counts and its homology.
struct TSpineFacts {
  int vertices = 0;
  int edges = 0;
  int cells = 0;
  // The source kind is compared with kSourceDetails once a details report is parsed again.
  int sourceKind = 0;
  // The element list of H_1 as the spine gives it; it stays empty when the parse fails.
  std::vector<std::int32_t> homology;
};

TSpineFacts FactsOf(const char* text) {
  // One document at a time: a document's spine lives in the heap context it
  // installs.
  TDocumentSpine document;
  TSpineFacts facts;
  // A failed parse returns zero counts and an empty homology list.
  if (document.ParseDocumentText(text, TOptionValues{}) == 0) return facts;
  TSpine& spine = document.Spine();
  facts.vertices = spine.Objects().CountOfKind(kVertexKind);
  facts.edges = spine.Objects().CountOfKind(kEdgeKind);
  facts.cells = spine.Objects().CountOfKind(kCellKind);
  facts.sourceKind = spine.SourceKind();
  // The parse leaves the homology to the first report that asks.
  TDocumentSpine::TScope scope(document);
  // ComputeHomology runs while the scope opened on the document is in force, the context the spine
  // was parsed into.
  spine.ComputeHomology();
  facts.homology = spine.HomologyList()->Elements();
  return facts;
}

// The details report reads back as the same spine.
TEST(StructureReports, DetailsReportBuildsTheSameSpine) {
  // Each text is reported in details form, and that report is then parsed as a new document.
  for (const char* text : {kTwicePuncturedSphere, kLens52Details, kTorusDetails}) {
    std::string details = StructureReport(text, kDetails);
    // rfind from position 0 only tests for a prefix: the report must open with the Details header
    // and a blank line.
    ASSERT_EQ(details.rfind("\t\tDetails\r\n\r\n", 0), 0u) << details;
    TSpineFacts original = FactsOf(text);
    TSpineFacts again = FactsOf(details.c_str());
    EXPECT_EQ(again.sourceKind, kSourceDetails) << details;
    EXPECT_EQ(again.vertices, original.vertices) << details;
    EXPECT_EQ(again.edges, original.edges) << details;
    EXPECT_EQ(again.cells, original.cells) << details;
    EXPECT_EQ(HomologyGroupsEqual(again.homology, original.homology), 1) << details;
    // The whole short-information report of the parsed details must match the source text's report
    // character for character.
    EXPECT_EQ(StructureReport(details.c_str(), kShortInformation), StructureReport(text, kShortInformation));
  }
}

TEST(StructureReports, DetailsOfATextThatBuiltNothing) {
  // D2 is named but never defined: the reader's complaint appears as a
  // comment block, then what was read.
  std::string report = StructureReport("Details:\nD1 = 1: D2_3 {1 2 3}\n", kDetails);
  EXPECT_TRUE(Contains(report, "%%\r\nDetail representation error : Gluing 2 of Detail 'D1' is "
                               "not defined!\r\n"))
      << report;
  // After the comment block the detail that was read is echoed in the report's own layout, with
  // tabs and a spaced vertex list, even though no spine was built.
  EXPECT_TRUE(Contains(report, "%%\r\n\r\n\r\nD1 =\r\n\t1 :\tD2_3 { 1 2 3}")) << report;
}

TEST(StructureReports, ViewDetailsRewritesTheText) {
  TDocumentSpine document;
  TOutput output;
  // A text not in details style is rewritten and the call returns 1; the rewritten text is then
  // detected as details style.
  EXPECT_EQ(ConvertPresentation(document, kTwicePuncturedSphere, kDetailsStyle, TOptionValues{},
                                output),
            1);
  EXPECT_EQ(DetectTextStyle(output.Text()), kDetailsStyle);
  TOutput unchanged;
  // A text already in details style is left as it is and gives 0.
  EXPECT_EQ(ConvertPresentation(document, kLens52Details, kDetailsStyle, TOptionValues{},
                                unchanged),
            0);
  TOutput refused;
  // A text that builds no spine is refused with -1.
  EXPECT_EQ(ConvertPresentation(document, "", kDetailsStyle, TOptionValues{}, refused), -1);
}

TEST(StructureReports, BoundaryOfTheTwicePuncturedSphere) {
  std::string report = StructureReport(kTwicePuncturedSphere, kBoundary);
  EXPECT_TRUE(Contains(report, "Boundary is not connected 2 Connected BoundaryComponent(s), 2 S^2"))
      << report;
  // Component 1 passes through cell 1 twice, once with each sign, and through cell 3 once.
  EXPECT_TRUE(Contains(report, "Component 1 = { Cell #1+ Cell #3+ Cell #1- }")) << report;
  EXPECT_TRUE(Contains(report, "Boundary cells:")) << report;
  EXPECT_TRUE(Contains(report, "Cell #3+ = { 1_1, 2_2, -1_3, -2_2 }")) << report;
}

TEST(StructureReports, BoundaryOfKnownManifolds) {
  EXPECT_TRUE(Contains(StructureReport(kLens52Details, kBoundary), "Boundary is connected - S^2\r\n"));
  EXPECT_TRUE(Contains(StructureReport(kTorusDetails, kBoundary), "Boundary is connected - T^2\r\n"));
}

TEST(StructureReports, BoundaryOfASpineThatDoesNotThickenLeavesItUnthickened) {
  {
    TDocumentSpine document;
    document.ParseDocumentText(kOneSidedDetails, TOptionValues{});
    TOutput output;
    PrintBoundary(document, output);
    EXPECT_TRUE(Contains(output.Text(), "Spine is not thickenable, 2 non-thickenable cells\r\n"))
        << output.Text();
    // The failed report must leave no thickening behind: the spine is not thickened and has no
    // thick cells.
    EXPECT_FALSE(document.Spine().IsThickened());
    EXPECT_EQ(document.Spine().Objects().CountOfKind(kThickCellKind), 0);
  }
  {
    TDocumentSpine document;
    document.ParseDocumentText(kNotThickenable, TOptionValues{});
    TOutput output;
    PrintBoundary(document, output);
    // STREQ checks the whole output: the edge error stops the report before any boundary line,
    // leaving a line break and the error alone.
    EXPECT_STREQ(output.Text(), "\r\nThicking error : Valency of Edge 1 equals 2\r\n");
    EXPECT_FALSE(document.Spine().IsThickened());
    EXPECT_EQ(document.Spine().Objects().CountOfKind(kThickEdgeKind), 0);
  }
}

// A chain whose first component thickens and whose second does not: the
// failed cells of the second are counted (not "0 non-thickenable cells") and
// named from their own component, and each report line ends.
TEST(StructureReports, ACellOfALaterComponentThatDoesNotThickenIsCounted) {
  // E1 has the same gluings as kOneSidedDetails, so the second component fails while the L(5,2)
  // component thickens.
  const std::string twoComponents = std::string(kLens52Details) +
                                    "E1 = 1: E1_2 {1 2 3} 2: E1_1 {1 2 3} 3: E1_4 {2 3 1} 4: E1_3 {3 1 2}\n";
  const std::string boundary = StructureReport(twoComponents.c_str(), kBoundary);
  // The report must open with the count line, counting 2 for the failed component although the
  // first one thickened, and then go on to the virtual boundary.
  EXPECT_EQ(boundary.rfind("\r\nSpine is not thickenable, 2 non-thickenable cells\r\nVirtual Boundary: ", 0), 0u)
      << boundary;
  // The last line of the report must also end with CR LF.
  EXPECT_EQ(boundary.substr(boundary.size() - 2), "\r\n") << boundary;
  const std::string information = StructureReport(twoComponents.c_str(), kShortInformation);
  // Cells are numbered across the whole spine: L(5,2) has cells 1 and 2, as its 'Cells : 2' line
  // shows, so the failed component's cells are #3 and #4.
  EXPECT_TRUE(Contains(information, "Spine is not thickenable, 2 non-thickenable cells: Cell #3 Cell #4 \r\n"))
      << information;
  // Once any component fails, no orientability line is printed.
  EXPECT_FALSE(Contains(information, "Manifold is")) << information;
  // Both components fail: all four cells count.
  const std::string bothFail = std::string(kOneSidedDetails) +
                               "E1 = 1: E1_2 {1 2 3} 2: E1_1 {1 2 3} 3: E1_4 {2 3 1} 4: E1_3 {3 1 2}\n";
  // Each failing component contributes 2 cells, so 2 + 2 = 4.
  const std::string both = StructureReport(bothFail.c_str(), kBoundary);
  EXPECT_EQ(both.rfind("\r\nSpine is not thickenable, 4 non-thickenable cells\r\n", 0), 0u) << both;
}

}  // namespace
