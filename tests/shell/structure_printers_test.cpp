// Printers of the thickening's cells and edges, link records, boundary
// graphs, tetrahedra, Heegaard names, stored presentations, colorings,
// matrix rows and numbers in Z[eps].
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/epsilon_number.h"
#include "foundation/int_matrix.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/details/boundary_graph.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/links/link.h"
#include "presentations/links/link_crossing.h"
#include "presentations/triangulations/triangulation_description.h"
#include "shell/detail_printer.h"
#include "shell/object_printers.h"
#include "shell/value_printers.h"
#include "support/model_heap.h"

namespace {

// Each printer runs into a fresh TOutput, so a case compares one whole printout.
std::string StructurePrinted(const std::function<void(TOutput&)>& print) {
  TOutput output;
  print(output);
  return output.Text();
}

struct TStructurePrinterCase {
  const char* name;
  std::function<void(TOutput&)> print;
  std::string expected;
};

// EXPECT rather than ASSERT, so every case runs; a failing case is labelled with its name.
void ExpectStructurePrinterTexts(const std::vector<TStructurePrinterCase>& cases) {
  for (const TStructurePrinterCase& c : cases) EXPECT_EQ(StructurePrinted(c.print), c.expected) << c.name;
}

// These printers give two texts for nothing: a null coloring and an empty spine print "Empty
// object" with a blank, while an empty matrix prints "EmptyObject". A coloring prints its value
// count before the values.
TEST(StructurePrinters, ValuesColoringsAndMatrices) {
  const std::vector<std::int32_t> coloring = {0, 2, 1};
  const std::vector<std::int32_t> noColors;
  TIntMatrix matrix(2, 3);
  // FillFrom fills row by row, so {1,0,-2,3,4,5} in 2x3 prints as (1 0 -2) (3 4 5).
  ASSERT_TRUE(matrix.FillFrom(std::vector<std::int32_t>{1, 0, -2, 3, 4, 5}));
  TIntMatrix one(1, 1);
  one.Row(0)[0] = 7;
  const TIntMatrix empty;
  TEpsilonNumber value;
  // The first argument is the constant term and the second the eps coefficient, and the eps term
  // prints first: Set(2, 3) gives "3eps+2". Zero prints "0".
  value.Set(2, 3);
  TEpsilonNumber power;
  power.SetPowerOfEps(-2);  // 2 - eps
  TEpsilonNumber zero;
  ExpectStructurePrinterTexts({
      {"coloring", [&](TOutput& o) { PrintColoring(o, &coloring); }, "Coloring{3:0,2,1}"},
      {"no values", [&](TOutput& o) { PrintColoring(o, &noColors); }, "Coloring{0:}"},
      {"no coloring", [](TOutput& o) { PrintColoring(o, nullptr); }, "Empty object"},
      {"matrix", [&](TOutput& o) { PrintMatrixRows(o, matrix); }, "(1 0 -2) (3 4 5)"},
      {"1x1", [&](TOutput& o) { PrintMatrixRows(o, one); }, "(7)"},
      {"no rows", [&](TOutput& o) { PrintMatrixRows(o, empty); }, "EmptyObject"},
      {"a + b eps", [&](TOutput& o) { PrintEpsilonNumber(o, value); }, "3eps+2"},
      {"eps^-2", [&](TOutput& o) { PrintEpsilonNumber(o, power); }, "-eps+2"},
      {"zero", [&](TOutput& o) { PrintEpsilonNumber(o, zero); }, "0"},
  });
}

// Link records: a crossing of the trefoil, and the corner and side points of
// a diagram on the torus (corner 0 stands after the crossing, then l1).
TEST(StructurePrinters, LinkRecordsAsCorners) {
  TLink trefoil;
  ASSERT_EQ(trefoil.Parse("link code 1 -2 3 -1 2 -3 end", kLinkParseOrdinary), 1);
  TCrossing crossing;
  crossing.Build(trefoil, 2);
  TLink torus;
  ASSERT_EQ(torus.Parse("link t^2 signs 1 code 1 -1 l1 t1 end", kLinkParseOrdinary), 1);
  std::vector<TCrossing> records;
  BuildLinkRecords(torus, records);
  // The records are checked by their index in build order, and this size check keeps records[1],
  // [2] and [7] in range.
  ASSERT_EQ(records.size(), 9u);
  ExpectStructurePrinterTexts({
      {"crossing", [&](TOutput& o) { PrintCorner(o, crossing); },
       "2: Bottom(1,0) Top(3,1) Left(1,3) Right(3,4)"},
      {"corner 0", [&](TOutput& o) { PrintCorner(o, records[1]); },
       "Corner 0: Bottom(9,11) Top(-1,-1) Left(-1,-1) Right(3,4)"},
      {"point l1", [&](TOutput& o) { PrintCorner(o, records[2]); }, "l1: Bottom(1,1) Top(-1,-1) Left(2,4) Right(4,5)"},
      {"corner 3", [&](TOutput& o) { PrintCorner(o, records[7]); },
       "Corner 3: Bottom(7,9) Top(-1,-1) Left(-1,-1) Right(9,10)"},
  });
}

// PrintBoundaryGraph prints the details first and then the graph in a %% comment block. The
// expected texts embed PrintAllDetails output, so only the graph part is checked here. The closed
// example glues all four details, leaving an empty graph. An unbuilt graph prints the same text as
// a null one.
TEST(StructurePrinters, BoundaryGraphInACommentBlock) {
  TScopedModelHeap heap;
  TBoundaryGraph fold;
  ASSERT_EQ(fold.BuildFromText("Details:\nD1 = 1: D1_2 {1 3 2}\n"), 1);
  TOutput details;
  PrintAllDetails(details, fold.Details());
  const std::string written = details.Text();
  TBoundaryGraph closed;
  ASSERT_EQ(closed.BuildFromText(
                "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {2 1 3} 4: D1_3 {2 1 3}\n"),
            1);
  TOutput closedDetails;
  PrintAllDetails(closedDetails, closed.Details());
  const std::string closedWritten = closedDetails.Text();
  TBoundaryGraph unbuilt;
  ExpectStructurePrinterTexts({
      // The two free faces meet along all three sides.
      {"one fold", [&](TOutput& o) { PrintBoundaryGraph(o, &fold); },
       written + "%%\r\n\tBoundary graph:\r\n1:[1, 2]\n2:[1, 2]\n3:[1, 2]\n%%"},
      {"closed", [&](TOutput& o) { PrintBoundaryGraph(o, &closed); },
       closedWritten + "%%\r\n\tBoundary graph is empty\r\n%%"},
      {"not built", [&](TOutput& o) { PrintBoundaryGraph(o, &unbuilt); },
       "%%BoundaryGraph is not initialized!%%"},
      {"null", [](TOutput& o) { PrintBoundaryGraph(o, nullptr); }, "%%BoundaryGraph is not initialized!%%"},
  });
}

TEST(StructurePrinters, TetrahedronGluingsHeegaardNamesAndPresentations) {
  TScopedModelHeap heap;
  TTriangulationDescription triangulation;
  ASSERT_EQ(triangulation.Parse("triangulation\n T1(2,3,4) - T1(1,3,4)\n T1(1,2,4) - T1(2,3,1)\nend\n"), 1);

  THeegaardDiagram diagram;
  const char* end = nullptr;
  ASSERT_EQ(diagram.ParseText("heegaard 2 1 1 1 1 2", end), 1);

  TSpine spine;
  TBoundaryCurvesPresentation cells;
  // Parse returns the cell count. Cell "a" keeps its name and the unnamed one prints as "Cell #2".
  ASSERT_EQ(cells.Parse("a = {1 -2}\n{2 1}"), 2);
  ASSERT_EQ(cells.BuildSpine(spine), 2);
  TBoundaryCurvesPresentation big;
  std::string bigText;
  // 200 cells of the form {i -i} make the written text longer than 1024 characters, as the ASSERT
  // below checks. This lets "long spine" show that the printout is cut to its first 1024.
  for (int i = 1; i <= 200; ++i) bigText += "{" + std::to_string(i) + " -" + std::to_string(i) + "}\n";
  ASSERT_EQ(big.Parse(bigText.c_str()), 200);
  TSpine bigSpine;
  ASSERT_EQ(big.BuildSpine(bigSpine), 200);
  TString bigWritten;
  TBoundaryCurvesPresentation::Write(bigWritten, bigSpine, kCellsNamed);
  ASSERT_GT(std::string(bigWritten.CStr()).size(), 1024u);
  const TSpine emptySpine;

  // A non-empty stored text is printed as it is. An empty or null text falls back to writing the
  // spine, and an empty spine or no spine prints "Empty object".
  ExpectStructurePrinterTexts({
      {"gluings", [&](TOutput& o) { PrintTetrahedronGluings(o, &triangulation); },
       "\r\nt1(4,3,2) - t1( 4, 3, 1 )\r\n%t1(3,4,1) - t1( 3, 4, 2 )\r\nt1(2,1,4) - t1( 3, 2, 1 )\r\n"
       "%t1(1,2,3) - t1( 4, 1, 2 )\r\n"},
      {"no triangulation", [](TOutput& o) { PrintTetrahedronGluings(o, nullptr); }, "EmptyObject"},
      {"heegaard name", [&](TOutput& o) { PrintHeegaardName(o, diagram); },
       "Heegaard " + HeegaardParametersText(diagram)},
      {"text", [&](TOutput& o) { PrintPresentationText(o, "stored text", &spine); }, "stored text"},
      {"spine", [&](TOutput& o) { PrintPresentationText(o, "", &spine); },
       "a = { 1, -2 }\r\nCell #2 = { 2, 1 }\r\n"},
      {"long spine", [&](TOutput& o) { PrintPresentationText(o, nullptr, &bigSpine); },
       std::string(bigWritten.CStr()).substr(0, 1024)},
      {"empty spine", [&](TOutput& o) { PrintPresentationText(o, nullptr, &emptySpine); }, "Empty object"},
      {"neither", [](TOutput& o) { PrintPresentationText(o, nullptr, nullptr); }, "Empty object"},
  });

  // The gluings read back as the triangulation, the name as the diagram.
  const std::string gluings =
      StructurePrinted([&](TOutput& o) { PrintTetrahedronGluings(o, &triangulation); });
  // A round trip: the printed gluings, wrapped in "triangulation" and "end", parse and print
  // identically. The printed Heegaard name parses back to a diagram with the same parameters.
  TTriangulationDescription reread;
  ASSERT_EQ(reread.Parse("triangulation" + gluings + "end\n"), 1);
  EXPECT_EQ(StructurePrinted([&](TOutput& o) { PrintTetrahedronGluings(o, &reread); }), gluings);
  THeegaardDiagram back;
  const std::string name = StructurePrinted([&](TOutput& o) { PrintHeegaardName(o, diagram); });
  ASSERT_EQ(back.ParseText(name.c_str(), end), 1);
  EXPECT_EQ(HeegaardParametersText(back), HeegaardParametersText(diagram));
}

// A thick cell prints its three parts, then the thick edge of each passage
// with its edge and the three sides.
TEST(StructurePrinters, ThickCellsAndEdges) {
  TScopedModelHeap heap;
  TSpine spine;
  TBoundaryCurvesPresentation cells;
  ASSERT_EQ(cells.Parse("A = { 1 }\nB = { 2 }\nC = { 1, 2, -1, -2 }\n"), 3);
  ASSERT_EQ(cells.BuildSpine(spine), 3);
  // The spine is split into components before Thicken(1), which returns 1 on success; the thick
  // cell is then found from its cell.
  spine.SplitIntoComponents();
  ASSERT_EQ(spine.Thicken(1), 1);
  // The loop stops at the first object of cell kind, which prints as cell A below.
  const TObjectHeader* cellA = nullptr;
  for (int i = 0; i < spine.Objects().Count() && cellA == nullptr; ++i)
    if (ObjectKind(spine.Objects().At(i)) == kCellKind) cellA = spine.Objects().At(i);
  ASSERT_NE(cellA, nullptr);
  const THandle thick = ThickCellOfCell(spine, cellA);
  ASSERT_TRUE(thick.IsValid());
  // Passage 0 of A yields the thick edge of edge 1, printed with sides 11, 12 and 13.
  const THandle thickEdge = TThickCell::ThickEdgeAtPassage(thick, 0);
  ASSERT_TRUE(thickEdge.IsValid());
  // The thick cell prints A and its two sides A+ and A-, then each thick edge line after a leading
  // number. A plain cell given to PrintThickEdge prints EmptyObject, like a null thick cell.
  ExpectStructurePrinterTexts({
      {"thick edge", [&](TOutput& o) { PrintThickEdge(o, thickEdge.Object()); },
       "1 [ v1 , v1 ] Loop 11 [ v1 , v1 ] Loop 12 [ v4 , v3 ] 13 [ v2 , v2 ] Loop"},
      {"thick cell", [&](TOutput& o) { PrintThickCell(o, thick.Object()); },
       "A = { 1, }\r\nA+ = { 11, }\r\nA- = { 13, }\r\nThickEdges:\r\n"
       "1 1 [ v1 , v1 ] Loop 11 [ v1 , v1 ] Loop 12 [ v4 , v3 ] 13 [ v2 , v2 ] Loop"},
      {"not a thick edge", [&](TOutput& o) { PrintThickEdge(o, cellA); }, "EmptyObject"},
      {"null thick cell", [](TOutput& o) { PrintThickCell(o, nullptr); }, "EmptyObject"},
  });
}

}  // namespace
