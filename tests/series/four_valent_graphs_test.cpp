/*
 * Tests an enumerator of 4-valent multigraphs, each stored as a row-major n×n multiplicity matrix
 * read through At. The enumerator is built for a fixed vertex count and loop count. Next advances
 * it and Current reads the graph, while ResumeAfter moves it just past a given graph. The tests
 * check counts per size and loop count against fixed tables, canonical numbering, brute-force
 * pairwise non-isomorphism, resumption and the accepted argument ranges.
 */
#include "series/four_valent_graphs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Next is called before every Current, so Current is read only after Next has reported a graph.
std::vector<TFourValentGraph> AllGraphs(int vertices, int loops) {
  std::vector<TFourValentGraph> graphs;
  TFourValentGraphEnumerator enumerator(vertices, loops);
  while (enumerator.Next()) graphs.push_back(enumerator.Current());
  return graphs;
}

// Counts graphs for one exact loop count; the tests sum these over loop counts 0 to 2n to get the
// totals.
int CountByLoops(int vertices, int loops) { return static_cast<int>(AllGraphs(vertices, loops).size()); }

// The graph with vertices relabelled by the permutation.
TFourValentGraph Relabelled(const TFourValentGraph& graph, const std::vector<int>& permutation) {
  // The copy keeps the vertex count, and every cell is then overwritten: entry (i,j) moves to
  // (permutation[i], permutation[j]). With permutation {1,0}, At(0,0) lands at (1,1).
  TFourValentGraph image = graph;
  int n = graph.vertices;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      image.multiplicity[static_cast<std::size_t>(permutation[i] * n + permutation[j])] =
          static_cast<std::uint8_t>(graph.At(i, j));
    }
  }
  return image;
}

// A brute-force invariant-free check: two graphs are isomorphic when some
// permutation carries one onto the other.
bool Isomorphic(const TFourValentGraph& a, const TFourValentGraph& b) {
  // Starting from the sorted identity lets next_permutation visit all n! orderings, 120 for n=5.
  // Both graphs are taken to have the same vertex count.
  std::vector<int> permutation(static_cast<std::size_t>(a.vertices));
  for (int i = 0; i < a.vertices; ++i) permutation[static_cast<std::size_t>(i)] = i;
  do {
    if (Relabelled(a, permutation) == b) return true;
  } while (std::next_permutation(permutation.begin(), permutation.end()));
  return false;
}

TEST(FourValentGraphs, TotalsForOneToEightVertices) {
  // expected[n-1] is the total over every loop count for n vertices.
  const int expected[] = {1, 2, 4, 10, 28, 97, 359, 1635};
  for (int n = 1; n <= 8; ++n) {
    int total = 0;
    for (int loops = 0; loops <= 2 * n; ++loops) total += CountByLoops(n, loops);
    EXPECT_EQ(total, expected[n - 1]) << n << " vertices";
  }
}

TEST(FourValentGraphs, CountsByLoops) {
  const std::map<int, std::vector<int>> expected{
      {1, {0, 0, 1}},
      {4, {3, 2, 3, 1, 1}},
      {5, {6, 7, 7, 5, 2, 1}},
      {6, {19, 21, 28, 16, 10, 2, 1}},
  };
  for (const auto& [n, counts] : expected) {
    for (int loops = 0; loops <= 2 * n; ++loops) {
      // Loop counts past the end of a list expect zero. For n=1 the list {0,0,1} means only two
      // loops gives a graph.
      int want = loops < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(loops)] : 0;
      EXPECT_EQ(CountByLoops(n, loops), want) << n << " vertices, " << loops << " loops";
    }
  }
}

// Two vertices: the fourfold edge, a double edge with a loop at each end.
TEST(FourValentGraphs, TwoVerticesIncludeTheFourfoldEdge) {
  std::vector<TFourValentGraph> plain = AllGraphs(2, 0);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].At(0, 1), 4);
  std::vector<TFourValentGraph> looped = AllGraphs(2, 2);
  ASSERT_EQ(looped.size(), 1u);
  EXPECT_EQ(WriteEnumeratedGraph(looped[0], 2), "No 2\r\nCode 1 1 2 1 2 2 2 2 2\r\n");
}

// Every graph handed out is connected, 4-valent and canonical, and no two
// are isomorphic (checked by brute force over all relabellings).
TEST(FourValentGraphs, GraphsArePairwiseNonIsomorphicAndCanonical) {
  for (int n = 2; n <= 5; ++n) {
    std::vector<TFourValentGraph> graphs;
    // Only loop counts up to n are gathered, which keeps the quadratic brute-force comparison
    // small.
    for (int loops = 0; loops <= n; ++loops) {
      for (const TFourValentGraph& graph : AllGraphs(n, loops)) graphs.push_back(graph);
    }
    for (std::size_t a = 0; a < graphs.size(); ++a) {
      EXPECT_TRUE(IsCanonicalFourValentGraph(graphs[a]));
      for (std::size_t b = a + 1; b < graphs.size(); ++b) {
        EXPECT_FALSE(Isomorphic(graphs[a], graphs[b])) << n << " vertices, graphs " << a << " and " << b;
      }
    }
  }
}

// A relabelled copy of a canonical graph is refused by the canonical test
// unless the relabelling is an automorphism; a disconnected or wrong-degree
// matrix is refused outright.
TEST(FourValentGraphs, CanonicalTestRefusesOtherNumberingsAndBadShapes) {
  // Any relabelling the canonical test accepts must reproduce the graph itself. The identity
  // permutation comes first, so a canonical graph yields at least one accepted image.
  TFourValentGraph graph = AllGraphs(5, 0).front();
  std::vector<int> permutation{0, 1, 2, 3, 4};
  int canonicalImages = 0;
  do {
    TFourValentGraph image = Relabelled(graph, permutation);
    if (IsCanonicalFourValentGraph(image)) {
      ++canonicalImages;
      EXPECT_EQ(image, graph);
    }
  } while (std::next_permutation(permutation.begin(), permutation.end()));
  EXPECT_GT(canonicalImages, 0);

  // Aggregate order is vertex count, then the row-major matrix. Zero off-diagonal entries leave
  // the two vertices unjoined.
  TFourValentGraph twoComponents{2, {2, 0, 0, 2}};
  EXPECT_FALSE(IsCanonicalFourValentGraph(twoComponents));
  TFourValentGraph wrongDegree{2, {1, 3, 3, 1}};
  EXPECT_FALSE(IsCanonicalFourValentGraph(wrongDegree));
  // Only two entries for two vertices, where four are needed.
  TFourValentGraph wrongSize{2, {4, 4}};
  EXPECT_FALSE(IsCanonicalFourValentGraph(wrongSize));
}

TEST(FourValentGraphs, ResumeAfterContinuesWithTheNextGraph) {
  std::vector<TFourValentGraph> all = AllGraphs(6, 2);
  ASSERT_GT(all.size(), 5u);
  TFourValentGraphEnumerator resumed(6, 2);
  // Resuming after all[4] must yield exactly all[5] onward, in the same order.
  ASSERT_TRUE(resumed.ResumeAfter(all[4]));
  std::vector<TFourValentGraph> rest;
  while (resumed.Next()) rest.push_back(resumed.Current());
  EXPECT_EQ(rest, std::vector<TFourValentGraph>(all.begin() + 5, all.end()));

  TFourValentGraphEnumerator wrongLoops(6, 3);
  // A graph with a different loop count from the enumerator's is refused.
  EXPECT_FALSE(wrongLoops.ResumeAfter(all[4]));
}

TEST(FourValentGraphs, RefusesSizesOutsideTheRange) {
  // Zero and 15 vertices throw, and so do 7 loops on 3 vertices. Six loops on 3 vertices is
  // accepted but yields no graph.
  EXPECT_THROW(TFourValentGraphEnumerator(0, 0), std::invalid_argument);
  EXPECT_THROW(TFourValentGraphEnumerator(15, 0), std::invalid_argument);
  EXPECT_THROW(TFourValentGraphEnumerator(3, 7), std::invalid_argument);
  EXPECT_EQ(CountByLoops(3, 6), 0);
}

}  // namespace
