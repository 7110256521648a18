// Closed triangulations built from two gluing tables, and the boundary-sphere
// count of the dual spine.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "invariants/hyperbolic/engine_messages.h"
#include "invariants/hyperbolic/triangulation_store.h"

namespace {

// Every table of n tetrahedra whose first and second entries are
// permutations, with every sign vector.
template <class F>
void ForEachTable(int n, F f) {
  std::vector<int> first(static_cast<std::size_t>(n));
  std::iota(first.begin(), first.end(), 0);
  do {
    std::vector<int> second(static_cast<std::size_t>(n));
    std::iota(second.begin(), second.end(), 0);
    do {
      for (int mask = 0; mask < (1 << n); ++mask) {
        std::vector<int> signs;
        for (int i = 0; i < n; ++i) signs.push_back((mask >> i) & 1);
        f(first, second, signs);
      }
    } while (std::next_permutation(second.begin(), second.end()));
  } while (std::next_permutation(first.begin(), first.end()));
}

TEST(TriangulationGluingTablesTest, PermutationTablesGiveConsistentTriangulations) {
  for (int n = 1; n <= 4; ++n) {
    int built = 0, tables = 0, left = 0;
    ForEachTable(n, [&](const std::vector<int>& first, const std::vector<int>& second,
                        const std::vector<int>& signs) {
      ++tables;
      TEngineMessages messages;
      TTriangulationStore store(messages);
      if (store.BuildFromGluingTables(first, second, signs) == 0) {
        EXPECT_EQ(store.TetrahedronCount(), 0);
        return;
      }
      ++built;
      if (store.TetrahedronCount() == 0) return;  // simplified away (a sphere or lens summand)
      ++left;
      EXPECT_GT(store.CheckGluingConsistency(), 0);
      std::vector<int> ends;
      // Not every table gives a manifold (a vertex link may be a projective
      // plane), but every vertex is numbered.
      EXPECT_GE(store.LabelVertices(ends), 1);
      EXPECT_LE(store.TetrahedronCount(), n);
      // The dart cycles read back into the same triangulation.
      TTriangulationStore copy(messages);
      ASSERT_TRUE(copy.BuildFromDartCycles(store.WriteDartCycles()));
      EXPECT_EQ(copy.EdgeCount(), store.EdgeCount());
    });
    // Permutation tables glue every face once, so all of them build; the
    // smallest ones all simplify away, four tetrahedra leave some behind.
    EXPECT_EQ(built, tables) << n;
    EXPECT_EQ(tables, n == 1 ? 2 : n == 2 ? 16 : n == 3 ? 288 : 9216);
    EXPECT_EQ(left > 0, n == 4) << n;
  }
}

TEST(TriangulationGluingTablesTest, TablesThatGlueAFaceTwiceAreRefused) {
  struct Case {
    std::vector<int> first, second, signs;
  };
  const Case cases[] = {
      {{0, 0}, {0, 1}, {0, 0}},  // face u of tetrahedron 0 glued twice
      {{0, 1}, {1, 1}, {0, 0}},  // face x of tetrahedron 1 glued twice
      {{0, 2}, {0, 1}, {0, 0}},  // no tetrahedron 2
      {{0}, {0, 0}, {0}},        // tables of different lengths
  };
  for (const Case& c : cases) {
    TEngineMessages messages;
    TTriangulationStore store(messages);
    ASSERT_EQ(store.BuildFromGluingTables({1, 0, 3, 2}, {1, 2, 3, 0}, {0, 0, 0, 0}), 1);
    const std::vector<int> before = store.WriteDartCycles();
    EXPECT_EQ(store.BuildFromGluingTables(c.first, c.second, c.signs), 0);
    EXPECT_EQ(store.WriteDartCycles(), before);
  }
}

TEST(TriangulationGluingTablesTest, BoundarySphereReportCountsTheVertices) {
  TEngineMessages messages;
  TTriangulationStore store(messages);
  store.BoundarySphereReport();
  EXPECT_EQ(messages.Text(), "");
  ASSERT_EQ(store.BuildFromGluingTables({1, 0, 3, 2}, {1, 2, 3, 0}, {0, 0, 0, 0}), 1);
  EXPECT_EQ(store.TetrahedronCount(), 4);
  EXPECT_EQ(store.EdgeCount(), 5);
  store.BoundarySphereReport();
  EXPECT_EQ(messages.Text(), "The thickened spine has 1 boundary sphere\n");
}

}  // namespace
