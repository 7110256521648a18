// Homomorphisms of the fundamental groups of small spines into small groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>

#include "foundation/output.h"
#include "invariants/group_presentation.h"
#include "model/spine.h"
#include "model/thickening_report.h"
#include "research/covering_builder.h"
#include "research/experiment.h"
#include "research/experiment_support.h"
#include "research/finite_groups.h"
#include "research/representation_counts.h"
#include "research/small_spine_support.h"
#include "shell/document_spine.h"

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
  const char* names[] = {"Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8", "Z9", "Z11", "Z13", "Z17", "Z19", "Q8",
                         "S3", "S4", "S5", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D15"};
  const int orders[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 17, 19, 8, 6, 24, 120, 6, 8, 10, 12, 14, 16, 18, 30};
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
  for (const char* bad : {"", "Z", "Z1", "Z20", "Z02", "Z100", "Q4", "S2", "S6", "D2", "D16", "X5", "z5"}) {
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

// Every group of the tables, as the tables list them.
std::vector<TFiniteGroup> TableGroups() {
  std::vector<TFiniteGroup> groups;
  for (const int p : {2, 3, 5, 7, 11, 13, 17, 19}) groups.push_back(*BuildFiniteGroup(1, p));
  groups.push_back(*BuildFiniteGroup(2, 2));
  for (int n = 3; n <= 5; ++n) groups.push_back(*BuildFiniteGroup(4, n));
  for (int n = 3; n <= 15; ++n) groups.push_back(*BuildFiniteGroup(3, n));
  return groups;
}

// The count read off the edges of a spine equals the brute-force count of
// homomorphisms of its fundamental group (tuples on the generators of the
// presentation), for every group of the tables, on two-vertex spines with
// and without loops.
TEST(RepresentationCounts, EdgeCountsEqualTheCountOverTheFundamentalGroup) {
  const std::vector<TFiniteGroup> groups = TableGroups();
  ASSERT_EQ(groups.size(), 25u);
  int withLoops = 0;
  for (const char* signature : {"cMcabbjxr", "cMcabbjqs", "cPcbbbqxh", "cPcbbbahh", "cMcabbjaj", "cPcbbbiht"}) {
    SCOPED_TRACE(signature);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    TSpineCombinatorics spine;
    ReadSmallSpine(signature, document, spine);
    ASSERT_EQ(spine.vertices, 2);
    for (const auto& [a, b] : spine.edgeEnds) withLoops += a == b ? 1 : 0;
    TGroupPresentation presentation;
    presentation.Build(document.Spine());
    for (const TFiniteGroup& group : groups) {
      const std::uint64_t count = CountGroupRepresentations(spine, nullptr, group);
      EXPECT_GE(count, 1u) << group.Name();
      EXPECT_EQ(count, CountHomomorphisms(presentation, group)) << group.Name();
    }
  }
  EXPECT_GT(withLoops, 0);
}

constexpr const char* kUnthickenable = kUnthickenableTwoVertexSpine;

// The marked count, against a count over all assignments to the edges: a
// flat assignment is one with every cell word w (w^2 for a marked cell) the
// identity, and the group acting at the second vertex (conjugation keeps
// w^2 = 1) has each orbit of size |G| and meets the assignments with the
// tree edge at the identity once, so the full count is |G| times ours.
TEST(RepresentationCounts, MarkedCountsOfASpineThatDoesNotThicken) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  TSpineCombinatorics spine;
  ReadSmallSpine(kUnthickenable, document, spine);
  ASSERT_EQ(spine.vertices, 2);
  TThickeningReport report;
  ASSERT_EQ(document.Spine().Thicken(1, &report), 0);
  ASSERT_GE(report.failedCount, 1);
  std::vector<int> marks;
  for (const TThickeningCellEntry& cell : report.cells) marks.push_back(cell.failed);
  for (const char* name : {"Q8", "S3", "D4", "D7", "Z6"}) {
    const TFiniteGroup group = *FiniteGroupByName(name);
    const int n = group.Order();
    std::uint64_t all = 0;
    for (int code = 0; code < n * n * n * n; ++code) {
      const int digits[4] = {code % n, code / n % n, code / (n * n) % n, code / (n * n * n)};
      bool flat = true;
      for (std::size_t c = 0; c < spine.cells.size() && flat; ++c) {
        int x = 0;
        for (const auto& [edge, direction] : spine.cells[c])
          x = group.Product(x, direction == 2 ? group.Inverse(digits[edge]) : digits[edge]);
        if (marks[c] != 0) x = group.Product(x, x);
        flat = x == 0;
      }
      all += flat ? 1 : 0;
    }
    EXPECT_EQ(CountGroupRepresentations(spine, &marks, group) * static_cast<std::uint64_t>(n), all) << name;
  }

  // The table gives both counts of every group but the cyclic ones.
  const Counted table = RunCounts({"table"}, kUnthickenable);
  ASSERT_EQ(table.status, TExperimentStatus::kDone) << table.message;
  EXPECT_NE(table.report.find("\tQ_8\t(8 16)\n"), std::string::npos) << table.report;
  EXPECT_NE(table.report.find("\tZ_2\t"), std::string::npos) << table.report;
  EXPECT_EQ(table.report.find("\tZ_2\t("), std::string::npos) << table.report;
  const Counted single = RunCounts({"Q8"}, kUnthickenable);
  EXPECT_EQ(single.report,
            "|Hom(pi_1, Q_8)| = 8\nThe spine does not thicken; with the words of the cells that fail squared: 16\n");
}

TEST(RepresentationCounts, TableAndCompactFormsListEveryGroup) {
  // S^3/Q_8: one count per group.
  const Counted table = RunCounts({}, "cPcbbbqxh");
  ASSERT_EQ(table.status, TExperimentStatus::kDone) << table.message;
  const std::string& t = table.report;
  for (const char* row : {"\tCyclic groups\n\n\tZ_2\t4\n\tZ_3\t1\n", "\tZ_19\t1\n",
                          "\n\n\n\tQuaternionic group\n\n\tQ_8\t28\n", "\n\n\n\tPermutation group\n\n\tS_3\t10\n",
                          "\tS_5\t196\n", "\n\n\n\tDihedral group\n\n\tD_3\t10\n", "\tD_15\t46\n"}) {
    EXPECT_NE(t.find(row), std::string::npos) << row << "\n" << t;
  }
  EXPECT_EQ(t.find("("), std::string::npos) << t;
  const Counted compact = RunCounts({"compact"}, "cPcbbbqxh");
  ASSERT_EQ(compact.status, TExperimentStatus::kDone) << compact.message;
  EXPECT_EQ(compact.report.rfind("Q_8 28 S_3 10 S_4 52 S_5 196 D_3 10 D_4 28 ", 0), 0u) << compact.report;
  EXPECT_EQ(compact.report.find("Z_"), std::string::npos) << compact.report;
  // Another number of vertices: the tables write nothing.
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  ASSERT_EQ(ReadConnectedSpine("bkaajn", document), "");
  TOutput output;
  std::string buffer;
  EXPECT_EQ(FiniteGroupTables(&output, document.Spine(), 1, &buffer), 0);
  EXPECT_STREQ(output.Text(), "");
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
