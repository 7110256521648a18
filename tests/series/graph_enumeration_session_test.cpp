// The graph source for library callers: graphs with open half-edges and
// repeated-edge counts against a brute force over all small matrices, a
// preset branch against the full list, and the shapes of what is handed out.
#include "series/graph_enumeration_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "series/four_valent_graph_signs.h"

namespace {

// Isomorphism classes of connected multigraphs on n vertices with degrees at
// most 4, by (loops, open half-edges, repeated edges): every matrix, each
// class named by its least relabelled matrix.
std::map<std::tuple<int, int, int>, int> BruteForceClasses(int n) {
  // Each key (loops, open half-edges, repeated edges) maps to a set of least relabelled matrices,
  // so isomorphic matrices fall into one entry and the set's size is the class count.
  std::map<std::tuple<int, int, int>, std::set<std::vector<int>>> classes;
  // The cells are the upper triangle with its diagonal; for n = 2 they are (0,0), (0,1), (1,1).
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) cells.emplace_back(i, j);
  }
  // m is the symmetric n x n edge-count matrix; a diagonal entry counts loops at that vertex.
  std::vector<int> m(static_cast<std::size_t>(n * n), 0);
  auto at = [&](int i, int j) -> int& { return m[static_cast<std::size_t>(i * n + j)]; };
  // values is an odometer over the cells, starting from the all-zero matrix: diagonal cells run
  // 0..2, off-diagonal cells run 0..4.
  std::vector<int> values(cells.size(), 0);
  for (;;) {
    // Both halves are written so that m stays symmetric for the degree sum and the relabelling
    // below.
    for (std::size_t c = 0; c < cells.size(); ++c) {
      at(cells[c].first, cells[c].second) = values[c];
      at(cells[c].second, cells[c].first) = values[c];
    }
    bool fits = true;
    int open = 0;
    for (int i = 0; i < n && fits; ++i) {
      int degree = 0;
      // A loop adds 2 to its vertex's degree: at(0,0) = 1 with at(0,1) = 2 gives degree 4.
      for (int j = 0; j < n; ++j) degree += (i == j ? 2 : 1) * at(i, j);
      fits = degree <= 4;
      // The degrees sum to twice the edge count, so open = 4n - 2 * edges is always even, which is
      // why the test steps open by 2.
      open += 4 - degree;
    }
    // Connected: a flood from vertex 0 reaches all.
    std::vector<bool> reached(static_cast<std::size_t>(n), false);
    reached[0] = true;
    // The flood runs only when the degrees fit and stops once a full pass reaches no new vertex.
    for (bool grew = true; grew && fits;) {
      grew = false;
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          if (reached[static_cast<std::size_t>(i)] && !reached[static_cast<std::size_t>(j)] && at(i, j) > 0) {
            reached[static_cast<std::size_t>(j)] = true;
            grew = true;
          }
        }
      }
    }
    fits = fits && std::all_of(reached.begin(), reached.end(), [](bool r) { return r; });
    if (fits) {
      int loops = 0, repeated = 0;
      for (int i = 0; i < n; ++i) {
        loops += at(i, i);
        // Only extra parallel edges between distinct vertices count, so a triple edge adds 2 and
        // loops add nothing.
        for (int j = i + 1; j < n; ++j) repeated += std::max(0, at(i, j) - 1);
      }
      // Every one of the n! relabellings is tried, sending entry (i, j) to (p[i], p[j]); the
      // lexicographically least image names the class.
      std::vector<int> p(static_cast<std::size_t>(n));
      std::iota(p.begin(), p.end(), 0);
      std::vector<int> least;
      do {
        std::vector<int> image(m.size());
        for (int i = 0; i < n; ++i) {
          for (int j = 0; j < n; ++j) image[static_cast<std::size_t>(p[i] * n + p[j])] = at(i, j);
        }
        if (least.empty() || image < least) least = image;
      } while (std::next_permutation(p.begin(), p.end()));
      classes[{loops, open, repeated}].insert(least);
    }
    // Odometer step: a cell that passes its maximum wraps to 0 and carries into the next cell; a
    // carry past the last cell means every matrix has been visited.
    std::size_t c = 0;
    while (c < cells.size() && ++values[c] > (cells[c].first == cells[c].second ? 2 : 4)) values[c++] = 0;
    if (c == cells.size()) break;
  }
  std::map<std::tuple<int, int, int>, int> counts;
  for (const auto& [key, set] : classes) counts[key] = static_cast<int>(set.size());
  return counts;
}

// For 1 to 4 vertices, the enumerator's count for each (loops, open, repeated) must equal the
// brute-force class count, and each graph it yields must report that repeated count and be
// canonical.
TEST(GraphEnumerationSession, OpenHalfEdgesAndRepeatedEdgesMatchBruteForce) {
  for (int n = 1; n <= 4; ++n) {
    std::map<std::tuple<int, int, int>, int> expected = BruteForceClasses(n);
    int compared = 0;
    // The bounds are loops up to 2n, even open counts up to 4n, and repeated edges up to 3n.
    for (int loops = 0; loops <= 2 * n; ++loops) {
      for (int open = 0; open <= 4 * n; open += 2) {
        int total = 0;
        for (int repeated = 0; repeated <= 3 * n; ++repeated) {
          TFourValentGraphEnumerator enumerator(n, loops, {open, repeated, {}});
          int count = 0;
          while (enumerator.Next()) {
            ++count;
            EXPECT_EQ(RepeatedEdgeCount(enumerator.Current()), repeated);
            EXPECT_TRUE(IsCanonicalFourValentGraph(enumerator.Current(), open));
          }
          // A key the brute force never produced means zero graphs are expected.
          auto found = expected.find({loops, open, repeated});
          EXPECT_EQ(count, found == expected.end() ? 0 : found->second)
              << n << " vertices, " << loops << " loops, " << open << " open, " << repeated << " repeated";
          total += count;
          compared += count;
        }
        // With -1 as the repeated count, the test expects the sum of the per-count enumerations.
        TFourValentGraphEnumerator any(n, loops, {open, -1, {}});
        int count = 0;
        while (any.Next()) ++count;
        EXPECT_EQ(count, total) << n << " vertices, " << loops << " loops, " << open << " open";
      }
    }
    // This guards against a pass in which no graph was ever enumerated.
    EXPECT_GT(compared, 0);
  }
}

TEST(GraphEnumerationSession, NextEnumeratedGraphHandsOutCodesAndSignRows) {
  TGraphEnumerationSession session;
  session.SetGraphComplexity(5);
  std::vector<TFourValentGraph> expected;
  TFourValentGraphEnumerator enumerator(5, 0);
  while (enumerator.Next()) expected.push_back(enumerator.Current());
  // The session's first pass with 0 loops must match these six graphs of the plain enumerator in
  // order.
  ASSERT_EQ(expected.size(), 6u);

  TIntMatrix code;
  TIntMatrix signs;
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    ASSERT_TRUE(session.NextEnumeratedGraph(0, -1, code, &signs, count));
    EXPECT_EQ(count, k + 1);
    std::vector<TGraphCodeTriple> triples = GraphCodeTriples(expected[k]);
    // The code has one row per triple: first vertex, second vertex, multiplicity.
    ASSERT_EQ(code.Rows(), triples.size());
    for (std::uint32_t r = 0; r < code.Rows(); ++r) {
      EXPECT_EQ(code.Row(r)[0], triples[r].first);
      EXPECT_EQ(code.Row(r)[1], triples[r].second);
      EXPECT_EQ(code.Row(r)[2], triples[r].multiplicity);
    }
    TFourValentSignTable table = FourValentSignTable(expected[k], CanonicalGraphAutomorphisms(expected[k]));
    // Row 0 of signs is all plus; the table's rows follow in reverse, so with two table rows,
    // signs row 1 is table row 1 and signs row 2 is table row 0.
    ASSERT_EQ(signs.Rows(), table.rows.size() + 1);
    for (std::uint32_t v = 0; v < 5; ++v) EXPECT_EQ(signs.Row(0)[v], 1);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      for (std::uint32_t v = 0; v < 5; ++v) {
        EXPECT_EQ(signs.Row(static_cast<std::uint32_t>(r + 1))[v], table.rows[table.rows.size() - 1 - r][v]);
      }
    }
  }
  // False marks the end of the list; the following call restarts the enumeration while count keeps
  // growing, from 6 to 7.
  EXPECT_FALSE(session.NextEnumeratedGraph(0, -1, code, &signs, count));
  // After the end the next call starts again; the count runs on.
  ASSERT_TRUE(session.NextEnumeratedGraph(0, -1, code, nullptr, count));
  EXPECT_EQ(count, 7u);
  // Other arguments start another enumeration: the graphs with two
  // repeated edges.
  int withTwo = 0;
  while (session.NextEnumeratedGraph(0, 2, code, nullptr, count)) ++withTwo;
  int expectedWithTwo = 0;
  for (const TFourValentGraph& graph : expected) expectedWithTwo += RepeatedEdgeCount(graph) == 2 ? 1 : 0;
  EXPECT_EQ(withTwo, expectedWithTwo);
}

// Stops at every other call, wherever the search or the sign rows happen to
// be, lose no graph and count none twice: the stopped session hands out
// what an unstopped one does.
TEST(GraphEnumerationSession, StoppedCallsLoseNoGraph) {
  // One handed-out graph with its running count; the defaulted equality compares all three fields.
  struct THandedOut {
    std::vector<std::int32_t> code;
    std::vector<std::int32_t> signs;
    std::uint64_t count = 0;
    bool operator==(const THandedOut&) const = default;
  };
  // Rows are concatenated in order, so two matrices of the same shape compare entry by entry.
  auto flatten = [](const TIntMatrix& matrix) {
    std::vector<std::int32_t> values;
    for (std::uint32_t r = 0; r < matrix.Rows(); ++r) values.insert(values.end(), matrix.Row(r), matrix.Row(r) + matrix.Columns());
    return values;
  };
  std::atomic<int> stop{0};
  TStopFlagScope scope(&stop);
  auto handOut = [&](bool stopping) {
    TGraphEnumerationSession session;
    session.SetGraphComplexity(7);
    std::vector<THandedOut> out;
    int stops = 0;
    TIntMatrix code;
    TIntMatrix signs;
    std::uint64_t count = 0;
    for (;;) {
      // In the stopping run every call begins with the flag raised; a stopped call is repeated
      // once with the flag cleared, and that repeat must hand out exactly the next graph.
      stop = stopping ? 1 : 0;
      bool more = false;
      try {
        more = session.NextEnumeratedGraph(0, -1, code, &signs, count);
      } catch (const TComputationStopped&) {
        ++stops;
        stop = 0;
        more = session.NextEnumeratedGraph(0, -1, code, &signs, count);
      }
      if (!more) break;
      out.push_back({flatten(code), flatten(signs), count});
    }
    stop = 0;
    return std::make_pair(out, stops);
  };
  const auto [expected, none] = handOut(false);
  const auto [got, stops] = handOut(true);
  ASSERT_GT(expected.size(), 20u);
  // More than ten stops show that the stopping run was actually interrupted many times.
  EXPECT_GT(stops, 10);
  EXPECT_EQ(none, 0);
  EXPECT_TRUE(got == expected);
}

// A preset branch gives exactly the graphs of the full list whose partner
// list begins with its values, in the same order.
TEST(GraphEnumerationSession, PresetConfinesTheEnumerationToOneBranch) {
  // The graphs with 6 vertices and 1 loop are grouped by the first four entries of their partner
  // lists, keeping the full list's order within each group.
  std::vector<TFourValentGraph> all;
  TFourValentGraphEnumerator enumerator(6, 1);
  while (enumerator.Next()) all.push_back(enumerator.Current());
  std::map<std::vector<int>, std::vector<std::vector<int>>> byPrefix;
  for (const TFourValentGraph& graph : all) {
    std::vector<int> partners = LargerPartnerList(graph);
    byPrefix[std::vector<int>(partners.begin(), partners.begin() + 4)].push_back(partners);
  }
  ASSERT_GT(byPrefix.size(), 2u);
  for (const auto& [prefix, partnerLists] : byPrefix) {
    TGraphEnumerationSession session;
    session.SetGraphComplexity(6);
    session.PresetGraphEnumeration(1, -1, prefix);
    std::vector<std::vector<int>> got;
    std::uint64_t count = 0;
    std::vector<int> partners;
    // The loop argument gives way to the preset's.
    while (session.NextPartialGraph(3, 11, partners, count)) got.push_back(partners);
    EXPECT_EQ(got, partnerLists);
  }
}

// Each partial graph is expected as 3 partners, and insert's second value checks that no list
// comes twice.
TEST(GraphEnumerationSession, PartialGraphsAreListedByTheirPartners) {
  TGraphEnumerationSession session;
  session.SetGraphComplexity(3);
  std::set<std::vector<int>> lists;
  std::vector<int> partners;
  std::uint64_t count = 0;
  while (session.NextPartialGraph(0, 3, partners, count)) {
    EXPECT_EQ(partners.size(), 3u);
    EXPECT_TRUE(lists.insert(partners).second);
  }
  // Three edges on three vertices, connected: a triangle, or a double edge
  // and a single one (the path 1-2-3 with its first or second edge doubled
  // is one class).
  EXPECT_EQ(lists, (std::set<std::vector<int>>{{2, 2, 3}, {2, 3, 3}}));
}

// Calling before a complexity is set is a logic error; the other calls reject values: 15 vertices,
// an odd number of open half-edges, and 14 open half-edges when 3 vertices hold at most 12.
TEST(GraphEnumerationSession, RefusesBadArguments) {
  TGraphEnumerationSession session;
  TIntMatrix code;
  std::uint64_t count = 0;
  std::vector<int> partners;
  EXPECT_THROW(session.NextEnumeratedGraph(0, -1, code, nullptr, count), std::logic_error);
  EXPECT_THROW(session.SetGraphComplexity(15), std::invalid_argument);
  session.SetGraphComplexity(3);
  EXPECT_THROW(session.SetGraphOpenHalfEdges(3), std::invalid_argument);
  EXPECT_THROW(session.SetGraphOpenHalfEdges(14), std::invalid_argument);
  EXPECT_THROW(session.PresetGraphEnumeration(0, -1, std::vector<int>(29, 2)), std::invalid_argument);
  EXPECT_THROW(session.PresetGraphEnumeration(0, -1, {0}), std::invalid_argument);
  EXPECT_THROW(session.NextPartialGraph(0, 7, partners, count), std::invalid_argument);
  // Seven loops exceed 2n = 6 for three vertices, the bound the brute-force comparison uses.
  EXPECT_THROW(session.NextEnumeratedGraph(7, -1, code, nullptr, count), std::invalid_argument);
}

}  // namespace
