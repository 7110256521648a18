// Crystallizations of graph codes: the pruned search against a brute-force
// reference, the manifold check of what it keeps, and the series report.
#include "series/graph_crystallizations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <random>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/homology.h"
#include "model/homology_normal_form.h"
#include "model/spine.h"
#include "presentations/crystallizations/crystallization_spine.h"
#include "support/model_heap.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/crystallizations/crystallization_manifold_check.h"

namespace {

TIntMatrix GraphOf(const std::vector<int>& first, const std::vector<int>& second) {
  TIntMatrix graph(2, static_cast<std::uint32_t>(first.size()));
  for (std::size_t i = 0; i < first.size(); ++i) {
    graph.Row(0)[i] = first[i];
    graph.Row(1)[i] = second[i];
  }
  return graph;
}

// The crystallization code of a graph code with its colour-3 matching.
TIntMatrix CodeWithMatching(const TIntMatrix& graph, const std::vector<int>& tau) {
  TIntMatrix code(3, graph.Columns());
  for (std::uint32_t i = 0; i < graph.Columns(); ++i) {
    code.Row(0)[i] = graph.Row(0)[i];
    code.Row(1)[i] = graph.Row(1)[i];
    code.Row(2)[i] = tau[i];
  }
  return code;
}

// Numbers the {x, y} cycles of an adjacency form (CodeAdjacency) from
// `first` on, the cycle through vertex 0 first: through[v] receives the
// number of the cycle through v. Returns the number after the last.
int NumberBicolouredCycles(const TIntMatrix& adjacency, int x, int y, std::vector<int>& through, int first) {
  const int vertices = static_cast<int>(adjacency.Columns());
  through.assign(static_cast<std::size_t>(vertices), -1);
  int next = first;
  for (int start = 0; start < vertices; ++start) {
    if (through[static_cast<std::size_t>(start)] >= 0) continue;
    int v = start;
    int colour = x;
    do {
      through[static_cast<std::size_t>(v)] = next;
      v = adjacency.Row(static_cast<std::uint32_t>(colour))[v];
      colour = colour == x ? y : x;
    } while (v != start || colour != x);
    ++next;
  }
  return next;
}

// The bicoloured cycles of the three colours of a graph code, and whether
// its graph is connected: a sphere has n+2 cycles and one component.
bool IsSphereGraph(const TIntMatrix& graph) {
  TIntMatrix adjacency = CodeAdjacency(graph);
  const int vertices = static_cast<int>(adjacency.Columns());
  int cycles = 0;
  std::vector<int> through;
  for (int x = 0; x < 3; ++x) {
    for (int y = x + 1; y < 3; ++y) cycles = NumberBicolouredCycles(adjacency, x, y, through, cycles);
  }
  TIntMatrix code(3, graph.Columns());
  for (std::uint32_t i = 0; i < graph.Columns(); ++i) {
    code.Row(0)[i] = graph.Row(0)[i];
    code.Row(1)[i] = graph.Row(1)[i];
    code.Row(2)[i] = static_cast<std::int32_t>(i);  // colour 3 = colour 0: no new links
  }
  return cycles == vertices / 2 + 2 && IsResidueConnected(code, 3);
}

// Sphere graph codes: all of order 2..5, and random ones of order 6 and 7.
std::vector<TIntMatrix> SphereGraphs() {
  std::vector<TIntMatrix> graphs;
  for (int n = 2; n <= 5; ++n) {
    std::vector<int> first(static_cast<std::size_t>(n));
    std::iota(first.begin(), first.end(), 0);
    do {
      std::vector<int> second(static_cast<std::size_t>(n));
      std::iota(second.begin(), second.end(), 0);
      do {
        TIntMatrix graph = GraphOf(first, second);
        if (IsSphereGraph(graph)) graphs.push_back(graph);
      } while (std::next_permutation(second.begin(), second.end()));
    } while (std::next_permutation(first.begin(), first.end()));
  }
  std::mt19937 random(52);
  for (int n = 6; n <= 7; ++n) {
    int kept = 0;
    for (int attempt = 0; attempt < 400000 && kept < 60; ++attempt) {
      std::vector<int> first(static_cast<std::size_t>(n));
      std::vector<int> second(static_cast<std::size_t>(n));
      std::iota(first.begin(), first.end(), 0);
      std::iota(second.begin(), second.end(), 0);
      std::shuffle(first.begin(), first.end(), random);
      std::shuffle(second.begin(), second.end(), random);
      TIntMatrix graph = GraphOf(first, second);
      if (IsSphereGraph(graph)) {
        graphs.push_back(graph);
        ++kept;
      }
    }
  }
  return graphs;
}

// Graph codes of the given orders known to yield crystallizations (the
// benchmark's data): they make the search run to complete matchings.
std::vector<TIntMatrix> CrystallizingGraphs(int firstOrder, int lastOrder) {
  std::vector<TIntMatrix> graphs;
  for (int order = firstOrder; order <= lastOrder; ++order) {
    std::ifstream file(std::string(SORVELIN_TEST_DATA_DIR) + "/graph_codes/crystallizing-order-" +
                       std::to_string(order) + ".txt");
    std::string line;
    int read = 0;
    while (std::getline(file, line)) {
      TIntMatrix graph;
      if (ReadGraphCodeLine(line.c_str(), &graph) != 1) continue;
      graphs.push_back(graph);
      ++read;
    }
    EXPECT_GT(read, 0) << "no graph codes of order " << order;
  }
  return graphs;
}

TEST(GraphCrystallizations, SearchEqualsBruteForceAndKeepsManifolds) {
  std::vector<TIntMatrix> graphs = SphereGraphs();
  ASSERT_GT(graphs.size(), 40u);
  for (const TIntMatrix& graph : CrystallizingGraphs(6, 8)) graphs.push_back(graph);
  int matchings = 0;
  int manifolds = 0;
  for (const TIntMatrix& graph : graphs) {
    std::vector<std::vector<int>> searched = ColorThreeMatchings(graph);
    EXPECT_EQ(searched, ColorThreeMatchingsByBruteForce(graph)) << CrystallizationCodeText(graph);
    for (const std::vector<int>& tau : searched) {
      ++matchings;
      const TIntMatrix code = CodeWithMatching(graph, tau);
      const bool connected = AreResiduesConnected(code);
      if (connected) {
        ++manifolds;
        EXPECT_EQ(IsManifoldCrystallization(code), 1) << CrystallizationCodeText(code);
      }
    }
  }
  EXPECT_GT(matchings, 0);
  EXPECT_GT(manifolds, 0);
}

// H_1 of the manifold of a crystallization (3 x n code), straight from the
// pseudo-triangulation it encodes: a tetrahedron per vertex of the graph,
// with corners coloured 0..3; an a-coloured edge glues two tetrahedra along
// the faces opposite corner a; a bicoloured {x,y} cycle is one edge of the
// triangulation, joining the corners of the two other colours. With every
// residue connected there is one vertex per colour, so the edges {0,1},
// {0,2}, {0,3} (one {2,3}, {1,3} and {1,2} cycle) form a spanning tree and
// H_1 is generated by the other cycles, with one relation per face:
// [q,r] - [p,r] + [p,q] for the face of corners p < q < r.
std::vector<std::int32_t> PseudoTriangulationHomology(const TIntMatrix& code) {
  TIntMatrix adjacency = CodeAdjacency(code);
  const int vertices = static_cast<int>(adjacency.Columns());
  // cycle[x][y][v]: the index of the {x,y} cycle through v.
  std::vector<std::vector<std::vector<int>>> cycle(4, std::vector<std::vector<int>>(4));
  int cycles = 0;
  std::vector<int> treeCycles;
  for (int x = 0; x < 4; ++x) {
    for (int y = x + 1; y < 4; ++y) {
      std::vector<int>& through = cycle[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      cycles = NumberBicolouredCycles(adjacency, x, y, through, cycles);
      if (x > 0) treeCycles.push_back(through[0]);
      cycle[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = through;
    }
  }
  EXPECT_EQ(treeCycles.size(), 3u);
  std::vector<int> column(static_cast<std::size_t>(cycles), -1);
  int generators = 0;
  for (int c = 0; c < cycles; ++c) {
    if (std::find(treeCycles.begin(), treeCycles.end(), c) == treeCycles.end()) column[static_cast<std::size_t>(c)] = generators++;
  }
  TIntMatrix relations(4 * static_cast<std::uint32_t>(vertices / 2), static_cast<std::uint32_t>(generators));
  std::uint32_t row = 0;
  for (int a = 0; a < 4; ++a) {
    std::vector<int> corners;
    for (int c = 0; c < 4; ++c) {
      if (c != a) corners.push_back(c);
    }
    for (int v = 0; v < vertices; v += 2, ++row) {  // each a-edge at its even end
      const int signs[3] = {1, -1, 1};                // the edges [q,r], [p,r], [p,q]
      for (int k = 0; k < 3; ++k) {
        // The edge opposite corner corners[k] in the face is the {a, corners[k]} cycle.
        int c = cycle[static_cast<std::size_t>(a)][static_cast<std::size_t>(corners[static_cast<std::size_t>(k)])]
                     [static_cast<std::size_t>(v)];
        if (column[static_cast<std::size_t>(c)] >= 0) relations.Row(row)[column[static_cast<std::size_t>(c)]] += signs[k];
      }
    }
  }
  THomologyList list;
  if (generators > 0) list.DiagonaliseMatrix(relations);
  std::vector<std::int32_t> group = list.Elements();
  if (group.empty()) group.push_back(1);
  return group;
}

std::vector<std::int32_t> SpineHomology(const TIntMatrix& code) {
  TSpine spine;
  BuildCrystallizationSpine(spine, code);
  EXPECT_EQ(spine.ComputeHomology(), 1);
  return spine.HomologyList() == nullptr ? std::vector<std::int32_t>{} : spine.HomologyList()->Elements();
}

// Every crystallization the search keeps has the homology of its spine, both
// computed by the project's diagonalisation, one from the triangulation the
// graph encodes and one from the spine built from it.
TEST(GraphCrystallizations, KeptCrystallizationsHaveTheHomologyOfTheirSpines) {
  TScopedModelHeap heap;
  // The triangulation's homology itself, on known manifolds.
  TIntMatrix projective;
  ASSERT_EQ(IsCrystallizationText("badc*cdab*dcba", &projective), 1);
  EXPECT_EQ(PseudoTriangulationHomology(projective), std::vector<std::int32_t>{2});
  TIntMatrix sphere;
  ASSERT_EQ(IsCrystallizationText("a*a*a", &sphere), 1);
  EXPECT_EQ(PseudoTriangulationHomology(sphere), std::vector<std::int32_t>{1});

  // The sphere graphs of the search test, and the graph codes of orders 6
  // to 10 that are known to yield crystallizations (the benchmark's data).
  std::vector<TIntMatrix> graphs = SphereGraphs();
  for (const TIntMatrix& graph : CrystallizingGraphs(6, 10)) graphs.push_back(graph);
  std::map<std::string, std::vector<std::int32_t>> groups;
  for (const TIntMatrix& graph : graphs) {
    for (const std::vector<int>& tau : ColorThreeMatchings(graph)) {
      const TIntMatrix code = CodeWithMatching(graph, tau);
      const bool connected = AreResiduesConnected(code);
      if (!connected) continue;
      std::vector<std::int32_t> fromTriangulation = PseudoTriangulationHomology(code);
      std::vector<std::int32_t> fromSpine = SpineHomology(code);
      EXPECT_EQ(HomologyGroupsEqual(fromTriangulation, fromSpine), 1) << CrystallizationCodeText(code);
      groups[CrystallizationCodeText(code)] = fromTriangulation;
    }
  }
  ASSERT_FALSE(groups.empty());
  // Lens spaces, S^2 x S^1 and more: the comparison meets torsion, free
  // summands and both together.
  std::set<std::vector<std::int32_t>> seen;
  for (const auto& [code, group] : groups) seen.insert(group);
  EXPECT_EQ(seen, (std::set<std::vector<std::int32_t>>{
                      {0}, {1}, {2}, {2, 0}, {2, 2}, {2, 2, 2}, {3}, {4}, {5}, {6}, {7}, {8}}));
  // The crystallization the series prints for "badc*cdab" is the projective
  // space's code with its colours renamed.
  EXPECT_EQ(groups["badc*cdab*dcba"], std::vector<std::int32_t>{2});
}

TEST(GraphCrystallizations, SeriesReport) {
  // "ab*ba": no colour-3 edge is joinable, so only the totals.
  EXPECT_EQ(RunGraphCrystallizationSeries("ab*ba\n"),
            "%0\r\n\r\n%Crystallizations:0\r\n%BadCrystallizations:0\r\n%Graphs:1\r\n%BadGraphs:0\r\n");
  // One crystallization, printed under the order of its graph; the same
  // graph again (after blank and comment lines) adds no line; a line that
  // is no graph code is counted as a bad graph, listed with its line, and
  // the series goes on after it.
  const std::string one =
      "%4\r\nbadc*dcba*cdab\r\n%1\r\n\r\n%Crystallizations:1\r\n%BadCrystallizations:0\r\n";
  EXPECT_EQ(RunGraphCrystallizationSeries("badc*cdab\n"), one + "%Graphs:1\r\n%BadGraphs:0\r\n");
  TGraphCrystallizationTotals totals;
  EXPECT_EQ(RunGraphCrystallizationSeries("badc*cdab\n\n% again\nb a d c * c d a b\nab*a\r\nbadc*cdab\n", &totals),
            one + "%Graphs:3\r\n%BadGraphs:1\r\n");
  ASSERT_EQ(totals.badLines.size(), 1U);
  EXPECT_EQ(totals.badLines[0].line, 5U);
  EXPECT_EQ(totals.badLines[0].text, "ab*a");
  EXPECT_NE(RunGraphCrystallizationSeries("abc*abcd\n").find("%Graphs:0\r\n%BadGraphs:1\r\n"), std::string::npos);
}

// A stopped series still gives its report, of the graphs it finished (here
// none), and says that it was stopped.
TEST(GraphCrystallizations, SeriesStops) {
  std::atomic<int> stop{1};
  TStopFlagScope scope(&stop);
  TGraphCrystallizationTotals totals;
  const std::string report = RunGraphCrystallizationSeries("badc*cdab\nbadc*cdab\n", &totals);
  EXPECT_TRUE(totals.stopped);
  EXPECT_EQ(totals.graphs, 0u);
  EXPECT_EQ(report, "%0\r\n\r\n%Crystallizations:0\r\n%BadCrystallizations:0\r\n%Graphs:0\r\n%BadGraphs:0\r\n");
}

}  // namespace
