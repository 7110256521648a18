/*
 * Checks that CrystallizationReducePass turns each connected coloured code into a canonical form.
 * That form must read the same under random relabellings, be a fixed point of a second pass, and
 * differ exactly across isomorphism classes, which is checked against a brute-force invariant on
 * every three-letter code; disconnected graphs are refused and left untouched. Helpers parse texts
 * as crystallizations or graph codes and draw random connected codes from shuffled rows. The last
 * two tests cover TGraphCode and TCrystallization, which store, compare and free such codes.
 */
#include "presentations/crystallizations/canonical_graph_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "presentations/crystallizations/crystallization.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/crystallization_support.h"

namespace {

// Reduces a copy so the caller's graph stays as it was; the empty string stands for a refused
// pass, which callers treat as a failure.
std::string Canonical(const TIntMatrix& graph) {
  TIntMatrix copy = graph;
  if (!CrystallizationReducePass(copy)) return "";
  return CrystallizationCodeText(copy);
}

// Tries the crystallization reader first and falls back to the graph-code reader only when it
// refuses, so two-row texts such as "ab*ba" still parse; if both refuse, the test records a failed
// expectation.
TIntMatrix Graph(const char* code) {
  TIntMatrix graph;
  if (!IsCrystallizationText(code, &graph)) {
    EXPECT_EQ(ReadGraphCodeLine(code, &graph), 1) << code;
  }
  return graph;
}

// Sorting each row and comparing it with the index catches both repeated and out-of-range letters:
// {2,0,1} sorts to {0,1,2} and passes, while {0,0,1} fails at index 1.
bool RowsArePermutations(const TIntMatrix& graph) {
  for (std::uint32_t r = 0; r < graph.Rows(); ++r) {
    std::vector<std::int32_t> row(graph.Row(r), graph.Row(r) + graph.Columns());
    std::sort(row.begin(), row.end());
    for (std::uint32_t i = 0; i < graph.Columns(); ++i) {
      if (row[i] != static_cast<std::int32_t>(i)) return false;
    }
  }
  return true;
}

// A random connected code of `words` rows and n letters.
TIntMatrix RandomConnectedCode(std::uint32_t words, std::uint32_t n, std::mt19937& random) {
  // Draws fresh rows until the code has a single component, so callers only ever see connected
  // codes.
  for (;;) {
    std::vector<std::vector<std::int32_t>> rows(words, std::vector<std::int32_t>(n));
    for (auto& row : rows) {
      std::iota(row.begin(), row.end(), 0);
      std::shuffle(row.begin(), row.end(), random);
    }
    TIntMatrix graph = CodeFromWords(rows);
    // Uses -1 rather than a colour index, as the connectivity checks elsewhere do, to count the
    // components of the whole graph.
    if (ComponentsWithout(graph, -1) == 1) return graph;
  }
}

// The least adjacency over every colour permutation and vertex bijection: an
// isomorphism invariant computed by brute force, for tiny graphs only.
std::vector<std::int32_t> BruteForceInvariant(const TIntMatrix& graph) {
  // Adjacency rows are colours and columns are vertices, so entry (c, v) is the c-neighbour of v.
  const TIntMatrix adjacency = CodeAdjacency(graph);
  const std::uint32_t colours = adjacency.Rows();
  const std::int32_t vertices = static_cast<std::int32_t>(adjacency.Columns());
  std::vector<std::uint32_t> colourOf(colours);
  std::iota(colourOf.begin(), colourOf.end(), 0u);
  std::vector<std::int32_t> best;
  // Both loops start from the identity and run until next_permutation wraps, so they visit every
  // colour order and every vertex bijection exactly once.
  do {
    std::vector<std::int32_t> image(vertices);  // new number of each old vertex
    std::iota(image.begin(), image.end(), 0);
    do {
      std::vector<std::int32_t> permuted(colours * vertices);
      for (std::uint32_t c = 0; c < colours; ++c) {
        for (std::int32_t v = 0; v < vertices; ++v) {
          // Relabels both ends of each edge: the neighbour of old vertex v in colour colourOf[c]
          // becomes the neighbour of image[v] in colour slot c.
          permuted[c * vertices + image[v]] = image[adjacency.Row(colourOf[c])[v]];
        }
      }
      // The lexicographically least candidate is the same for isomorphic graphs. With three
      // letters there are 6 vertices, so two-row codes (3 colours) try 6·720 = 4320 candidates and
      // three-row codes (4 colours) try 24·720 = 17280.
      if (best.empty() || permuted < best) best = permuted;
    } while (std::next_permutation(image.begin(), image.end()));
  } while (std::next_permutation(colourOf.begin(), colourOf.end()));
  return best;
}

TEST(CrystallizationReducePass, InvariantUnderRandomRelabellings) {
  // A fixed seed keeps any failing relabelling reproducible.
  std::mt19937 random(20261210);
  std::vector<TIntMatrix> graphs;
  // The first two codes are those of RP^3 and S^2×S^1; the others are small graph codes.
  for (const char* code : {"badc*cdab*dcba", "acdb*badc*dbac", "ab*ba", "bca*cab"}) {
    graphs.push_back(Graph(code));
  }
  for (std::uint32_t n = 2; n <= 9; ++n) {
    graphs.push_back(RandomConnectedCode(2, n, random));
    graphs.push_back(RandomConnectedCode(3, n, random));
  }
  for (const TIntMatrix& graph : graphs) {
    const std::string expected = Canonical(graph);
    // An empty text here would mean the pass refused a graph built to be connected.
    ASSERT_FALSE(expected.empty()) << CrystallizationCodeText(graph);
    for (int trial = 0; trial < 25; ++trial) {
      const TIntMatrix relabelled = RandomRelabelling(graph, random);
      ASSERT_EQ(Canonical(relabelled), expected)
          << CrystallizationCodeText(graph) << " relabelled as " << CrystallizationCodeText(relabelled);
    }
  }
}

TEST(CrystallizationReducePass, CanonicalCodesAreCodesOfTheirOwnForm) {
  std::mt19937 random(7);
  for (std::uint32_t n = 2; n <= 8; ++n) {
    for (std::uint32_t words : {2u, 3u}) {
      TIntMatrix graph = RandomConnectedCode(words, n, random);
      int leastCycles = -1;
      // Besides reducing in place, the pass reports the least bicoloured cycle count through
      // leastCycles.
      ASSERT_EQ(CrystallizationReducePass(graph, &leastCycles), 1);
      // The canonical form must itself be a code, with each row a permutation of the letters.
      EXPECT_TRUE(RowsArePermutations(graph)) << CrystallizationCodeText(graph);
      TIntMatrix again = graph;
      ASSERT_EQ(CrystallizationReducePass(again), 1);
      EXPECT_EQ(again, graph) << "canonical form is a fixed point";

      int fewest = INT32_MAX;
      // A code of `words` rows has colours 0 to words, so every pair a < b is tried.
      for (std::uint32_t a = 0; a <= words; ++a) {
        for (std::uint32_t b = a + 1; b <= words; ++b) fewest = std::min(fewest, BicolouredCycles(graph, a, b));
      }
      // The reported value is one less than the fewest cycles of any colour pair; "a*a*a" below
      // has one cycle per pair and reports 0.
      EXPECT_EQ(leastCycles, fewest - 1) << CrystallizationCodeText(graph);
    }
  }
}

// Equal canonical codes exactly when the coloured graphs are isomorphic, over
// every connected code of three letters (graph codes and crystallizations).
TEST(CrystallizationReducePass, SeparatesExactlyTheIsomorphismClassesOfSmallGraphs) {
  for (std::uint32_t words : {2u, 3u}) {
    // Maps in both directions: the first shows no canonical code covers two classes, the second
    // shows no class is split across codes.
    std::map<std::string, std::set<std::vector<std::int32_t>>> invariantsOfCode;
    std::map<std::vector<std::int32_t>, std::set<std::string>> codesOfInvariant;
    for (const TIntMatrix& graph : AllCodes(words, 3)) {
      // Disconnected codes are skipped because the pass refuses them.
      if (ComponentsWithout(graph, -1) != 1) continue;
      const std::string code = Canonical(graph);
      const std::vector<std::int32_t> invariant = BruteForceInvariant(graph);
      invariantsOfCode[code].insert(invariant);
      codesOfInvariant[invariant].insert(code);
    }
    for (const auto& [code, invariants] : invariantsOfCode) EXPECT_EQ(invariants.size(), 1u) << code;
    for (const auto& [invariant, codes] : codesOfInvariant) EXPECT_EQ(codes.size(), 1u) << *codes.begin();
    // Guards against a vacuous pass in which every graph fell into one class.
    EXPECT_GT(invariantsOfCode.size(), 1u);
  }
}

TEST(CrystallizationReducePass, DisconnectedGraphsHaveNoCanonicalCode) {
  for (const char* code : {"ab*ab", "ab*ab*ab", "abdc*badc*abdc"}) {
    TIntMatrix graph = Graph(code);
    const TIntMatrix before = graph;
    // A refusal returns 0 and must not touch the matrix, as the next check confirms.
    EXPECT_EQ(CrystallizationReducePass(graph), 0) << code;
    EXPECT_EQ(graph, before);
  }
}

TEST(CrystallizationReducePass, OneLetterIsCanonicalAlready) {
  TIntMatrix graph = Graph("a*a*a");
  int leastCycles = -1;
  EXPECT_EQ(CrystallizationReducePass(graph, &leastCycles), 1);
  EXPECT_EQ(CrystallizationCodeText(graph), "a*a*a");
  EXPECT_EQ(leastCycles, 0);
}

TEST(CrystallizationReducePass, TellsRealProjectiveSpaceFromSphereTimesCircle) {
  EXPECT_NE(Canonical(Graph("badc*cdab*dcba")), Canonical(Graph("acdb*badc*dbac")));
}

TEST(GraphCodeValue, ReadsCanonicalCodesThatCompareAcrossRelabellings) {
  std::mt19937 random(3);
  const TIntMatrix graph = RandomConnectedCode(2, 6, random);
  const TIntMatrix relabelled = RandomRelabelling(graph, random);
  TGraphCode first;
  TGraphCode second;
  int leastCycles = -1;
  // The "%" comment line and its CRLF are skipped before the code is read.
  ASSERT_EQ(first.ReadNext(("% a graph\r\n" + CrystallizationCodeText(graph)).c_str(), &leastCycles), 1);
  ASSERT_EQ(second.ReadNext(CrystallizationCodeText(relabelled).c_str()), 1);
  // Order is the number of letters, here the 6 of the random code.
  EXPECT_EQ(first.Order(), 6);
  EXPECT_GE(leastCycles, 0);
  // The stored text is the canonical text, so Equals can compare relabelled inputs.
  EXPECT_STREQ(first.Text(), Canonical(graph).c_str());
  EXPECT_TRUE(first.Equals(second));

  TGraphCode disconnected;
  // A disconnected code is refused but still records its order, and it never equals a canonical
  // code.
  EXPECT_EQ(disconnected.ReadNext("ab*ab"), 0);
  EXPECT_EQ(disconnected.Order(), 2);
  EXPECT_FALSE(disconnected.Equals(first));

  TGraphCode none;
  EXPECT_EQ(none.ReadNext("abc*bca*cab"), 0);  // a crystallization, no graph code
  // No graph code was kept, so order and text fall back to empty.
  EXPECT_EQ(none.Order(), 0);
  EXPECT_STREQ(none.Text(), "");
  // Free returns the object to the empty state.
  first.Free();
  EXPECT_EQ(first.Order(), 0);
  EXPECT_STREQ(first.Text(), "");
}

TEST(CrystallizationValue, BuildsItsTextFromTheGraphAndComparesCodes) {
  TCrystallization empty;
  // An empty crystallization has no text buffer, yet Text() still yields "".
  EXPECT_EQ(empty.TextPointer(), nullptr);
  EXPECT_STREQ(empty.Text(), "");

  TCrystallization first;
  // SetGraph does not build the text; the first Text() call builds and caches it, as the pointer
  // checks show. The space in "ba dc" is ignored by the reader.
  first.SetGraph(Graph("ba dc*cdab*dcba"));
  EXPECT_EQ(first.TextPointer(), nullptr);
  EXPECT_STREQ(first.Text(), "badc*cdab*dcba");
  EXPECT_STREQ(first.TextPointer(), "badc*cdab*dcba");

  TCrystallization second(first);
  ASSERT_NE(second.Graph(), nullptr);
  // The copy owns a separate graph rather than sharing the original's.
  EXPECT_NE(second.Graph(), first.Graph());
  EXPECT_EQ(second.SameCode(first), 1);
  // An empty crystallization never shares a code with a filled one.
  EXPECT_EQ(empty.SameCode(first), 0);

  TCrystallization byText;
  // A code set only as text compares by its code against one built from a graph.
  byText.SetText("badc*cdab*dcba");
  EXPECT_EQ(byText.SameCode(first), 1);
  byText.SetText("a*a*a");
  EXPECT_EQ(byText.SameCode(first), 0);

  // Freeing the copy clears only the copy; the original keeps its text.
  second.Free();
  EXPECT_EQ(second.Graph(), nullptr);
  EXPECT_EQ(second.TextPointer(), nullptr);
  EXPECT_STREQ(first.Text(), "badc*cdab*dcba");
}

}  // namespace
