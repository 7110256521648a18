// Bicoloured cycles of code graphs, stored graph codes, dipole insertion and
// the two spine scans that look for places to change a crystallization.
#include "presentations/crystallizations/crystallization_dipoles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/homology.h"
#include "model/spine.h"
#include "presentations/crystallization_support.h"
#include "presentations/crystallizations/colour_cycles.h"
#include "presentations/crystallizations/crystallization.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/crystallizations/crystallization_reader.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

// Loads the code into a spine inside a scoped model heap and returns its homology list, or an
// empty vector when there is none; comparing these lists before and after a change shows that the
// manifold is kept.
std::vector<std::int32_t> CodeHomology(const std::string& code) {
  TScopedModelHeap heap;
  TSpine spine;
  EXPECT_EQ(LoadCrystallization(spine, code.c_str()), 1) << code;
  EXPECT_EQ(spine.ComputeHomology(), 1) << code;
  return spine.HomologyList() == nullptr ? std::vector<std::int32_t>{} : spine.HomologyList()->Elements();
}

// ColourCyclesMeetTwice gives 0 for codes whose rows are permutations and 1 for damaged rows; the
// TCrystallization wrapper reports the same, and an empty one reports 0.
TEST(ColourCycles, CodesOfPermutationsCloseAndDamagedGraphsDoNot) {
  struct Case {
    std::vector<std::vector<std::int32_t>> rows;
    int meets;
  };
  const Case cases[] = {
      {{{0}, {0}, {0}}, 0},
      {{{1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}}, 0},  // badc*cdab*dcba
      {{{1, 2, 0}, {2, 0, 1}}, 0},                       // a graph code
      {{{0, 0, 1}, {1, 2, 0}, {2, 0, 1}}, 1},            // a repeated letter
      {{{0, 1, 3}, {1, 2, 0}, {2, 0, 1}}, 1},            // a letter beyond n
  };
  for (const Case& c : cases) {
    TIntMatrix graph;
    // Each row is appended at its own length, so the damaged cases keep their shapes.
    for (const auto& row : c.rows) graph.AppendRow(row.data(), static_cast<std::uint32_t>(row.size()));
    EXPECT_EQ(ColourCyclesMeetTwice(graph), c.meets);
    TCrystallization crystallization;
    crystallization.SetGraph(graph);
    EXPECT_EQ(crystallization.CheckColourCycles(), c.meets);
  }
  EXPECT_EQ(TCrystallization().CheckColourCycles(), 0);
}

TEST(GraphCode, StoredCodesAreValidHaveTheirAdjacencyAndCopy) {
  TGraphCode code;
  EXPECT_EQ(code.IsValid(), 0);
  EXPECT_EQ(code.Adjacency().Rows(), 0u);
  ASSERT_EQ(code.ReadNext("bca*cab\n"), 1);
  EXPECT_EQ(code.IsValid(), 1);
  TIntMatrix graph;
  ASSERT_EQ(ReadGraphCodeLine(code.Text(), &graph), 1);
  EXPECT_EQ(code.Adjacency(), CodeAdjacency(graph));
  EXPECT_EQ(code.Adjacency().Rows(), 3u);
  EXPECT_EQ(code.Adjacency().Columns(), 6u);
  TGraphCode copy;
  copy.Assign(code);
  EXPECT_TRUE(copy.Equals(code));
  EXPECT_STREQ(copy.Text(), code.Text());
}

// Every dipole inserted along one bicoloured cycle keeps the manifold (seen
// by its homology); the graph stays properly coloured either way.
TEST(CrystallizationDipoles, InsertedDipolesKeepTheManifold) {
  for (const char* code : {"badc*cdab*dcba", "acdb*badc*dbac", "a*a*a"}) {
    TIntMatrix graph;
    ASSERT_EQ(IsCrystallizationText(code, &graph), 1);
    const std::vector<std::int32_t> homology = CodeHomology(code);
    const TIntMatrix adjacency = CodeAdjacency(graph);
    const int vertices = static_cast<int>(adjacency.Columns());
    // Counts only insertions whose two places share one bicoloured cycle; the test requires at
    // least one per code.
    int dipoles = 0;
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b)
        for (int u = 0; u < vertices; u += 2)
          for (int v = 0; v < vertices; v += 2) {
            TIntMatrix grown = adjacency;
            // Computed on the untouched adjacency, before InsertDipole grows its copy.
            const int proper = OnOneBicolouredCycle(adjacency, a, u, b, v);
            // Equal colours are refused; otherwise the insertion succeeds and adds two vertices.
            ASSERT_EQ(InsertDipole(grown, a, u, b, v), a == b ? 0 : 1);
            if (a == b) continue;
            EXPECT_EQ(grown.Columns(), static_cast<std::uint32_t>(vertices + 2));
            const TIntMatrix newGraph = AdjacencyCode(grown);
            EXPECT_EQ(ColourCyclesMeetTwice(newGraph), 0);
            // Only insertions with both places on one cycle have to split it and keep the
            // homology; the others are checked for colouring alone.
            if (proper == 0) continue;
            ++dipoles;
            // A dipole splits the {a, b}-cycle: one bicoloured cycle more.
            EXPECT_EQ(BicolouredCycles(newGraph, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)),
                      BicolouredCycles(graph, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)) + 1);
            EXPECT_EQ(CodeHomology(CrystallizationCodeText(newGraph)), homology) << code << " " << a << b << u << v;
          }
    EXPECT_GT(dipoles, 0) << code;
  }
  // The one-letter code has two vertices and colours 0 to 3. Colour 0, colour 4 and vertex 2 are
  // each out of range, so all three calls return 0 and leave the matrix unchanged.
  TIntMatrix adjacency = CodeAdjacency(CodeFromWords({{0}, {0}, {0}}));
  const TIntMatrix before = adjacency;
  EXPECT_EQ(InsertDipole(adjacency, 0, 0, 1, 0), 0);
  EXPECT_EQ(InsertDipole(adjacency, 1, 0, 4, 0), 0);
  EXPECT_EQ(InsertDipole(adjacency, 1, 2, 2, 0), 0);
  EXPECT_EQ(adjacency, before);
}

TEST(CrystallizationDipoles, LongCellPairsAreEnumeratedInOrder) {
  TScopedModelHeap heap;
  TComplex complex;
  // Cells of lengths 6, 5 (too short) and 7.
  BuildComplexFromWords(complex, {{1, 2, 3, 4, 5, 6}, {-1, -2, -3, -4, -5}, {-6, 7, 8, 9, -7, -8, -9}});
  // The cursor carries the scan position from call to call.
  TLongCellCursor cursor;
  std::vector<std::vector<int>> found;
  THandle cell;
  int p = 0, q = 0;
  while (FindLongCellPair(complex, cursor, &cell, &p, &q) == 1) found.push_back({complex.CellOrdinal(cell), p, q});
  ASSERT_EQ(found.size(), 15u + 21u);
  EXPECT_EQ(found.front(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(found[14], (std::vector<int>{0, 4, 5}));
  EXPECT_EQ(found[15], (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(found.back(), (std::vector<int>{2, 5, 6}));
  // Once the scan is exhausted, further calls keep returning 0.
  EXPECT_EQ(FindLongCellPair(complex, cursor, &cell, &p, &q), 0);
}

TEST(CrystallizationDipoles, EdgesWithTheSameThreeCells) {
  TScopedModelHeap heap;
  {
    TComplex complex;
    // Edges 1 and 2 both lie on the three cells.
    BuildComplexFromWords(complex, {{1, -2}, {1, -2}, {1, -2}});
    THandle first, second;
    // Edges 1 and 2 each lie on all three cells and come back in number order.
    ASSERT_EQ(FindEdgesWithSameCells(complex, &first, &second), 1);
    EXPECT_EQ(ObjectNumber(first.Object()), 1);
    EXPECT_EQ(ObjectNumber(second.Object()), 2);
  }
  {
    TComplex complex;
    // Edge 1 on cells 1, 2, 3; edge 2 on cells 1, 2, 4; edge 3 of valency 2.
    BuildComplexFromWords(complex, {{1, 2}, {-1, -2}, {1, 3}, {-2, -3}});
    // The calls with only the complex report no pair, since no two edges lie on the same three
    // cells.
    EXPECT_EQ(FindEdgesWithSameCells(complex), 0);
  }
}

}  // namespace
