/*
 * Tests the text reports built from a parsed document spine and the printers behind them: homology
 * groups, surface names, single cells and cell lists. They also cover how a TDocumentSpine caches
 * its parse, keeps object naming per document and detects a text's style. Report takes a text
 * through ParseDocumentText into a fresh document and then through one report printer, so a report
 * test follows the whole path from text to printed report. The printer tests create their model
 * objects inside a TScopedModelHeap.
 */
#include "shell/spine_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/status_reporter.h"
#include "model/homology.h"
#include "shell/document_spine.h"
#include "shell/object_printers.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

// The parse result is not checked, so an unreadable text still reaches the printer; this is how
// the empty-spine test sees the reader's complaint. Only 23 (homology report) and 17 (boundary
// curves) print anything, and any other number returns an empty string.
std::string Report(const char* text, int command) {
  TDocumentSpine document;
  document.ParseDocumentText(text, TOptionValues{});
  TOutput output;
  if (command == 23) PrintHomologyGroupReport(document, output, 1);
  if (command == 17) PrintBoundaryCurves(document, output);
  return output.Text();
}

// PrintHomologyGroup returns the number of list entries and joins them with "+": 1 prints the
// trivial group, 0 prints Z and n prints Z_n. For example {0, 2, 3} gives "H_1=Z+Z_2+Z_3" and
// returns 3. An empty list prints the error and returns 0, and so does a null list.
TEST(ObjectPrinters, HomologyGroups) {
  struct TCase {
    std::vector<std::int32_t> list;
    const char* text;
  };
  const TCase cases[] = {
      {{1}, "H_1=0"},
      {{0}, "H_1=Z"},
      {{0, 2, 3}, "H_1=Z+Z_2+Z_3"},
      {{}, "Error : Homology group is not initialized"},
  };
  for (const TCase& c : cases) {
    // The heap scope opens before the list is built, so each case's list lives in its own model
    // heap.
    TScopedModelHeap heap;
    THomologyList list;
    for (std::int32_t entry : c.list) list.AppendElement(entry);
    TOutput output;
    EXPECT_EQ(PrintHomologyGroup(output, &list), static_cast<int>(c.list.size()));
    EXPECT_STREQ(output.Text(), c.text);
  }
  TOutput output;
  EXPECT_EQ(PrintHomologyGroup(output, nullptr), 0);
}

// Arguments are the orientable flag, the Euler characteristic and the boundary circle count. Each
// circle adds 1 to the closed Euler number: {1,-1,3} closes to 2, giving S^2#3D^2. {1,-1,1} closes
// to 0, giving T^2#D^2. Surfaces without a short name print as S(O,e) or S(N,e).
TEST(ObjectPrinters, SurfaceNames) {
  struct TCase {
    int orientable;
    int euler;
    int circles;
    const char* name;
  };
  const TCase cases[] = {
      {1, -2, 0, "S(O,-2)"}, {1, 1, 1, "D^2"},     {1, -1, 3, "S^2#3D^2"},
      {1, -1, 1, "T^2#D^2"}, {1, 0, 2, "A^2"},     {1, 2, 0, "S^2"},
      {1, 0, 0, "T^2"},      {0, 0, 0, "K^2"},     {0, 1, 0, "RP^2"},
      {0, 0, 1, "M^2"},      {0, -1, 0, "S(N,-1)"}, {0, -2, 2, "K^2#2D^2"}, {0, -1, 2, "RP^2#2D^2"},
  };
  for (const TCase& c : cases) {
    TOutput output;
    PrintSurfaceName(output, c.orientable, c.euler, c.circles);
    EXPECT_STREQ(output.Text(), c.name);
  }
}

TEST(ObjectPrinters, CellsAndCellLists) {
  TScopedModelHeap heap;
  TSpine spine;
  TBuiltComplex built = BuildComplexFromWords(spine, {{1, -2, 3}, {2}});
  // Only the first cell gets a name, so the list below prints the second one as "Cell #2".
  ObjectSetNameText(built.cells[0], nullptr, "c1");
  TOutput full;
  PrintCell(full, built.cells[0], 0);
  EXPECT_STREQ(full.Text(), "c1 = { 1, -2, 3, }");
  TOutput compact;
  PrintCell(compact, built.cells[0], 1);
  EXPECT_STREQ(compact.Text(), " 1 -2 3");
  TOutput empty;
  PrintCell(empty, nullptr, 0);
  EXPECT_STREQ(empty.Text(), "EmptyObject");

  TOutput counts;
  PrintCellList(counts, &spine, 0);
  // The vertex count is read from the built spine, not fixed, so the expected line "Euler = cells
  // -edges +vertices" matches it: 2 cells and edges 1, 2 and 3.
  std::string vertices = std::to_string(spine.Objects().CountOfKind(kVertexKind));
  std::string euler = std::to_string(2 - 3 + spine.Objects().CountOfKind(kVertexKind));
  EXPECT_EQ(std::string(counts.Text()),
            "Component 1 : " + euler + " = 2 -3 +" + vertices +
                "\r\nc1 = { 1, -2, 3, }\r\nCell #2 = { 2, }\r\n");
  TOutput oneLine;
  // Mode 4 prints the cells as brace groups on one line with no names, and mode 2 numbers one cell
  // per line.
  PrintCellList(oneLine, &spine, 4);
  EXPECT_STREQ(oneLine.Text(), "{ 1 -2 3}{ 2}");
  TOutput numbered;
  PrintCellList(numbered, &spine, 2);
  EXPECT_STREQ(numbered.Text(), "1: 1 -2 3\r\n2: 2\r\n");
}

TEST(SpineReports, HomologyGroupReport) {
  // The group, two line ends, the connectedness line (only for a spine that
  // is not connected, commented, with its two line ends) and a line end.
  EXPECT_EQ(Report("1\n2\n1 2 -1 -2\n", 23), "H_1=0\r\n\r\n\r\n");
  // The two cells share no edge, so the spine has two components and their groups Z_2 and Z_3 are
  // summed.
  EXPECT_EQ(Report("a a\nb b b\n", 23),
            "H_1=Z_2+Z_3\r\n\r\n%\tSpine is not connected : 2 connected components\r\n\r\n\r\n");
}

TEST(SpineReports, BoundaryCurvesReport) {
  EXPECT_EQ(Report("1\n2\n1 2 -1 -2\n", 17),
            "\r\n%\tH_1=0\r\nCell #1 = { 1 }\r\nCell #2 = { 2 }\r\nCell #3 = { 1, 2, -1, -2 }\r\n"
            "\r\n\r\n");
  // A spine that is not connected gets its own commented homology line and cell list for each
  // component.
  EXPECT_EQ(Report("a a\nb b b\n", 17),
            "\r\n%\tSpine is not connected : 2 connected components\r\n\r\n"
            "%\tComponent 1\r\n%\tH_1=Z_2\r\nComponent 1\r\nCell #1 = { a, a }\r\n\r\n"
            "%\tComponent 2\r\n%\tH_1=Z_3\r\nComponent 2\r\nCell #2 = { b, b, b }\r\n\r\n\r\n");
}

TEST(SpineReports, EmptySpineRepeatsTheReadersComplaint) {
  ShowStatusText("");
  std::string report = Report("{1 , : 2}", 23);
  EXPECT_EQ(report,
            "Unable to build special polyhedron!\r\n\r\nEdge name expected:\r\n': 2}'\r\n\r\n"
            "Click Sorvelin|Initial State to restore original text");
  // An empty document: no reader complains, so the parse says what is missing.
  ShowStatusText("");
  report = Report("", 23);
  EXPECT_EQ(report,
            "Unable to build special polyhedron!\r\n\r\n"
            "The document is empty: there is no presentation of a manifold to read\r\n\r\n"
            "Click Sorvelin|Initial State to restore original text");
}

// LogEvent marks the spine. Parsing the same text again keeps the mark (log count 1), which shows
// no rebuild. A changed text builds a fresh spine with no log, and an empty text returns 0 and
// leaves the spine empty.
TEST(DocumentSpine, ParsesAnUnchangedTextOnce) {
  TDocumentSpine document;
  TOptionValues options;
  ASSERT_EQ(document.ParseDocumentText("a a a", options), 1);
  document.Spine().LogEvent(3, "marks this spine");
  ASSERT_EQ(document.ParseDocumentText("a a a", options), 1);
  EXPECT_EQ(document.Spine().LogCount(), 1);
  ASSERT_EQ(document.ParseDocumentText("a a a a", options), 1);
  EXPECT_EQ(document.Spine().LogCount(), 0);
  EXPECT_EQ(document.ParseDocumentText("", options), 0);
  EXPECT_TRUE(document.Spine().IsEmpty());
}

// The reader decides how the objects made later from the spine are named
// (unnamed cells: no names unless the move list is printed); the parse keeps
// that for the document and leaves the process-wide switch as it was.
TEST(DocumentSpine, NamingFollowsTheTextAndTheMoveListOption) {
  TOptionValues options;
  // Starting from 0 makes the check at the end prove that parsing restored the process-wide
  // switch.
  SuppressObjectNames.store(0);
  {
    TDocumentSpine document;
    document.ParseDocumentText("1 2 -1 -2", options);
    // Unnamed cells without the move list leave names suppressed after the parse. Turning the move
    // list option on, or naming a cell in the text, turns suppression off.
    EXPECT_EQ(document.CellsNamed(), 0);
    EXPECT_EQ(document.SuppressNamesAfterParse(), 1);
    options.OptionsOutputMoveList = 1;
    document.ParseDocumentText("1 2 -1 -2 1", options);
    EXPECT_EQ(document.SuppressNamesAfterParse(), 0);
    options.OptionsOutputMoveList = 0;
    document.ParseDocumentText("c = {1 2 -1 -2}", options);
    EXPECT_EQ(document.CellsNamed(), 1);
    EXPECT_EQ(document.SuppressNamesAfterParse(), 0);
  }
  EXPECT_EQ(SuppressObjectNames.load(), 0);
}

TEST(DocumentSpine, TextStyles) {
  EXPECT_EQ(DetectTextStyle("1 2 -1 -2"), kBoundaryCurvesStyle);
  EXPECT_EQ(DetectTextStyle("% comment\nDetails\n"), kDetailsStyle);
  TDocumentSpine document;
  TOutput output;
  // Converting a text to the style it already has returns 0 and writes nothing.
  EXPECT_EQ(ConvertPresentation(document, "1 2 -1 -2", kBoundaryCurvesStyle, TOptionValues{}, output),
            0);
  EXPECT_STREQ(output.Text(), "");
}

}  // namespace
