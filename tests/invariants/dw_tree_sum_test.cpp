// The DW state sum over a tree decomposition: the elimination against the
// plain sum over all colourings on generated colouring problems (with and
// without cells held at 0), and the command's values on mid-size closed
// manifolds against the sums recorded from the colouring walk and against
// the cohomology route, on two triangulations of one manifold.
#include "invariants/dw_tree_sum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "invariants/dw_cohomology_sum.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/dw_command_values.h"
#include "support/scoped_document.h"
#include "support/scrambled_triangulation.h"

namespace {

// The sum term by term: every colouring of the free cells, the held ones 0.
std::int64_t SumOverAllColourings(const TDWSumShape& shape) {
  std::int64_t sum = 0;
  const auto n = static_cast<unsigned>(shape.cellCount);
  for (std::uint32_t bits = 0; bits < (1U << n); ++bits) {
    auto colour = [&](int c) { return static_cast<int>((bits >> c) & 1U); };
    bool held = true;
    for (int c = 0; c < shape.cellCount; ++c) {
      if (!shape.fixedZero.empty() && shape.fixedZero[static_cast<std::size_t>(c)] != 0 && colour(c) != 0) held = false;
    }
    if (!held) continue;
    bool even = true;
    for (const auto& e : shape.edges) even = even && (colour(e[0]) + colour(e[1]) + colour(e[2])) % 2 == 0;
    if (!even) continue;
    int weight = 1;
    for (const auto& t : shape.triples) {
      if (colour(t[0]) != 0 && colour(t[1]) != 0 && colour(t[2]) != 0) weight = -weight;
    }
    sum += weight;
  }
  return sum * (std::int64_t{1} << shape.gaugeFactorLog2);
}

TEST(DWTreeSum, EqualsTheSumOverAllColouringsOnGeneratedProblems) {
  std::mt19937 random(20261213);
  int nonZero = 0;
  for (int trial = 0; trial < 300; ++trial) {
    TDWSumShape shape;
    shape.cellCount = 1 + static_cast<int>(random() % 14);
    std::uniform_int_distribution<int> cell(0, shape.cellCount - 1);
    // Cells repeat within an edge (a cell that runs through it twice) and
    // within a triple (cells A, B, C that coincide).
    const int edges = static_cast<int>(random() % static_cast<unsigned>(shape.cellCount + 2));
    for (int e = 0; e < edges; ++e) shape.edges.push_back({cell(random), cell(random), cell(random)});
    const int triples = static_cast<int>(random() % static_cast<unsigned>(2 * shape.cellCount + 1));
    for (int t = 0; t < triples; ++t) shape.triples.push_back({cell(random), cell(random), cell(random)});
    if (trial % 3 == 0) {
      shape.fixedZero.assign(static_cast<std::size_t>(shape.cellCount), 0);
      for (char& held : shape.fixedZero) held = random() % 4 == 0 ? 1 : 0;
      shape.gaugeFactorLog2 = static_cast<int>(random() % 5);
    }
    const std::int64_t expected = SumOverAllColourings(shape);
    nonZero += expected != 0 ? 1 : 0;
    TDWTreeSum sum(shape);
    ASSERT_TRUE(sum.Feasible());
    const std::optional<mpz_class> value = sum.Sum([] { return true; });
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, expected) << "trial " << trial << ", " << shape.cellCount << " cells";
  }
  EXPECT_GE(nonZero, 100) << "the problems should mostly have non-zero sums";
}

TEST(DWTreeSum, SumsPastSixtyFourBitsAndAnyGaugeAreExact) {
  // Cells x_1..x_70 each meet cell y at a vertex (x_i, y, y): with y = 0
  // every colouring weighs 1, with y = 1 the colours of each x_i cancel, so
  // the sum is 2^70, past the range of the checked 64-bit tables.
  TDWSumShape shape;
  shape.cellCount = 71;
  for (int x = 1; x < shape.cellCount; ++x) shape.triples.push_back({x, 0, 0});
  for (const int gauge : {0, 100}) {
    shape.gaugeFactorLog2 = gauge;
    TDWTreeSum sum(shape);
    ASSERT_TRUE(sum.Feasible());
    const std::optional<mpz_class> value = sum.Sum([] { return true; });
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, mpz_class(1) << (70 + gauge)) << "gauge 2^" << gauge;
  }
  // A gauge of more than 62 twos on an ordinary problem: 2^(b-1) for a
  // closed manifold of b vertex classes is no longer bounded by 64 bits.
  TDWSumShape even;
  even.cellCount = 3;
  even.edges.push_back({0, 1, 2});
  even.triples.push_back({0, 1, 2});
  even.gaugeFactorLog2 = 200;
  const std::optional<mpz_class> value = TDWTreeSum(even).Sum([] { return true; });
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, mpz_class(4) << 200);  // the four even colourings, none all 1
}

TEST(DWTreeSum, APollThatGivesUpEndsTheSumEmpty) {
  TDWSumShape shape;
  // Every two cells meet at a vertex: one bag of all 16 cells, 2^16
  // colourings, well past the first poll.
  shape.cellCount = 16;
  for (int a = 0; a < shape.cellCount; ++a) {
    for (int b = a + 1; b < shape.cellCount; ++b) shape.triples.push_back({a, b, (a + b) % shape.cellCount});
  }
  TDWTreeSum sum(shape);
  int polls = 0;
  EXPECT_FALSE(sum.Sum([&] { return ++polls < 2; }).has_value());
  EXPECT_EQ(polls, 2);
}

TEST(DWTreeSum, MidSizeClosedManifoldsKeepTheirValues) {
  // Closed hyperbolic Dehn fillings; the raw sums of the first two are
  // those the walk over all colourings gave (a second or more each) on the
  // same split spine; the third's loop edges now split into another spine
  // (a tetrahedron holds one twice on a face glued to a detail glued to
  // itself) and the larger ones the walk did not finish: their values are
  // checked against the cohomology route. Each is also summed on a second
  // triangulation.
  const struct {
    const char* signature;
    int tetrahedra;
    const char* value;
    const char* rawSum;  // null: not recorded
  } cases[] = {
      {"pLLLLLAAQzQcdfgkhijkjmlnonotcegqondqarrqhws", 15, "1", "33554432"},
      {"qLvALLAwQPMkbefghikjlnlommpopdadlwwqharrxwkhkn", 16, "0", "0"},
      {"pLLLLvQPQzQacfikjikjjmlnononkgalexgconkxxjn", 15, "1", nullptr},
      {"xLALvAvLAvLQQMPQcbcbehgomkppsouturtwwtvvwhxjnsrqqvhxqrdemnkqxouqn", 23, "0", nullptr},
      {"zLALvLvAwAMMPLPAQkbcbehklnnomssruuwustvyxwyyxhnsbpalcboupmxxbbkowtikcj", 25, "1", nullptr},
  };
  unsigned seed = 11;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    const TDWCommandValues given = DWCommandValues(c.signature);
    EXPECT_EQ(given.value, c.value);
    if (c.rawSum != nullptr) {
      EXPECT_EQ(given.rawSum, c.rawSum);
    }
    TScopedDocument parsed(c.signature);
    ASSERT_TRUE(parsed.Ok());
    TDWCohomologySum check;
    check.Setup(parsed.Spine());
    ASSERT_TRUE(check.Compute());
    EXPECT_EQ(check.NormalisedSum().get_str(), c.value);
    const std::string other = ScrambledSignature(c.signature, c.tetrahedra + 2, seed++);
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(DWCommandValues(other).value, c.value) << "on " << other;
  }
}

}  // namespace
