// Homomorphisms of the fundamental groups of small spines into small groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>

#include "invariants/group_presentation.h"
#include "research/experiment.h"
#include "research/finite_groups.h"
#include "research/representation_counts.h"

namespace {

struct Counted {
  TExperimentStatus status;
  std::string report;
  std::string message;
};

Counted RunCounts(const std::vector<std::string>& arguments, const std::string& text) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_reps_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, arguments, text);
  const TExperimentResult result = RunExperiment(*FindExperiment("representation-counts"), run);
  std::filesystem::remove_all(folder);
  return {result.status, run.ReportText(), result.message};
}

int ElementOrder(const TFiniteGroup& group, int x) {
  int power = x;
  int order = 1;
  while (power != 0) {
    power = group.Product(power, x);
    ++order;
  }
  return order;
}

TEST(FiniteGroups, EveryTableIsAGroupOfTheRightOrder) {
  const char* names[] = {"Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8", "Z9", "Q8",
                         "S3", "S4", "S5", "D5", "D7", "D8"};
  const int orders[] = {2, 3, 4, 5, 6, 7, 8, 9, 8, 6, 24, 120, 10, 14, 16};
  for (std::size_t c = 0; c < std::size(names); ++c) {
    const std::optional<TFiniteGroup> group = FiniteGroupByName(names[c]);
    ASSERT_TRUE(group) << names[c];
    const int n = group->Order();
    ASSERT_EQ(n, orders[c]) << names[c];
    for (int x = 0; x < n; ++x) {
      ASSERT_EQ(group->Product(0, x), x) << names[c];
      ASSERT_EQ(group->Product(x, 0), x) << names[c];
      ASSERT_EQ(group->Product(x, group->Inverse(x)), 0) << names[c];
      for (int y = 0; y < n; ++y) {
        for (int z = 0; z < n; ++z) {
          ASSERT_EQ(group->Product(group->Product(x, y), z), group->Product(x, group->Product(y, z)))
              << names[c] << " " << x << " " << y << " " << z;
        }
      }
    }
  }
  // Q_8: the identity, -1, and six elements of order 4 (+-i, +-j, +-k).
  const TFiniteGroup q8 = *FiniteGroupByName("Q8");
  int ofOrder[9] = {};
  for (int x = 0; x < 8; ++x) ++ofOrder[ElementOrder(q8, x)];
  EXPECT_EQ(ofOrder[1], 1);
  EXPECT_EQ(ofOrder[2], 1);
  EXPECT_EQ(ofOrder[4], 6);
  // D_5 is not abelian; S_5 has 24 elements of order 5.
  const TFiniteGroup d5 = *FiniteGroupByName("D5");
  EXPECT_NE(d5.Product(1, 5), d5.Product(5, 1));
  const TFiniteGroup s5 = *FiniteGroupByName("S5");
  int fives = 0;
  for (int x = 0; x < 120; ++x) fives += ElementOrder(s5, x) == 5 ? 1 : 0;
  EXPECT_EQ(fives, 24);
  for (const char* bad : {"", "Z", "Z1", "Z10", "Q4", "S2", "S6", "D3", "X5", "z5"}) {
    EXPECT_FALSE(FiniteGroupByName(bad)) << bad;
  }
}

// The closed manifolds of complexity two: their minimal triangulations have
// two tetrahedra, so the dual special spines have two vertices.
TEST(RepresentationCounts, KnownCountsOfTheComplexityTwoManifolds) {
  struct Manifold {
    const char* signature;
    const char* name;
    int homologyOrder;
  } manifolds[] = {
      {"cMcabbjxr", "L(5,1)", 5}, {"cMcabbjqw", "L(7,2)", 7},
      {"cMcabbjqs", "L(8,3)", 8}, {"cPcbbbqxh", "S^3/Q_8", 4},
  };
  struct Row {
    const char* group;
    int counts[4];
  } rows[] = {
      {"Q8", {1, 1, 8, 28}},  {"S3", {1, 1, 4, 10}}, {"S4", {1, 1, 16, 52}}, {"S5", {25, 1, 56, 196}},
      {"D5", {5, 1, 6, 16}},  {"D7", {1, 7, 8, 22}}, {"D8", {1, 1, 16, 52}},
  };
  for (int m = 0; m < 4; ++m) {
    for (const Row& row : rows) {
      const Counted counted = RunCounts({row.group}, manifolds[m].signature);
      ASSERT_EQ(counted.status, TExperimentStatus::kDone) << counted.message;
      const std::string name = FiniteGroupByName(row.group)->Name();
      EXPECT_EQ(counted.report, "|Hom(pi_1, " + name + ")| = " + std::to_string(row.counts[m]) + "\n")
          << manifolds[m].name;
    }
    // H_1 of S^3/Q_8 is Z_2 + Z_2, so Hom(-, Z_2) has 4 elements there.
    for (int p = 2; p <= 9; ++p) {
      const int h = manifolds[m].homologyOrder;
      const int expected = m == 3 ? (p % 2 == 0 ? 4 : 1) : std::gcd(h, p);
      const Counted counted = RunCounts({"Z" + std::to_string(p)}, manifolds[m].signature);
      EXPECT_EQ(counted.report, "|Hom(pi_1, Z_" + std::to_string(p) + ")| = " + std::to_string(expected) + "\n")
          << manifolds[m].name;
    }
  }
}

TEST(RepresentationCounts, APresentationWithoutGeneratorsHasOneHomomorphism) {
  const TGroupPresentation empty;
  EXPECT_EQ(CountHomomorphisms(empty, *FiniteGroupByName("S5")), 1u);
}

TEST(RepresentationCounts, RefusesBadArgumentsAndSpines) {
  EXPECT_EQ(RunCounts({}, "cMcabbjxr").status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCounts({"S6"}, "cMcabbjxr").status, TExperimentStatus::kUsage);
  EXPECT_NE(RunCounts({"S6"}, "cMcabbjxr").message.find("'S6'"), std::string::npos);
  EXPECT_EQ(RunCounts({"Q8", "S3"}, "cMcabbjxr").status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunCounts({"Q8"}, "").status, TExperimentStatus::kRefused);
  EXPECT_EQ(RunCounts({"Q8"}, "this is no spine }{").status, TExperimentStatus::kRefused);
  // One vertex (the minimal spine of L(5,2)): not a two-vertex spine.
  const Counted one = RunCounts({"Q8"}, "bkaajn");
  EXPECT_EQ(one.status, TExperimentStatus::kRefused);
  EXPECT_NE(one.message.find("has 1 vertex;"), std::string::npos) << one.message;
  // Words read as a cell text give a polyhedron that is not special: no count.
  const Counted words = RunCounts({"Z2"}, "hello world\n");
  EXPECT_EQ(words.status, TExperimentStatus::kRefused);
  EXPECT_NE(words.message.find("not a special spine"), std::string::npos) << words.message;
}

}  // namespace
