// Every name the recognition prints is checked against the manifold: the
// first homology of a Dehn filling, computed from its atom's spine and its
// slope, is that of the manifold it names, and entries of different
// manifolds are never merged.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "model/homology_normal_form.h"
#include "model/spine.h"
#include "moves/torus_coordinates.h"
#include "recognition/atom_table.h"
#include "recognition/filling_homology.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/atom_record.h"
#include "support/shared_test_constants.h"
#include "support/work_folder_scope.h"

namespace {

constexpr int kSeriesRun = 66;

// The first atom is m003 (H_1 = Z + Z_5): the order of its filling along
// (p, q) is 5 |2p + q| (the form the slopes of the census sample fit), and
// a slope with 2p + q = 0 leaves a free summand.
TEST(NamedHomology, FillingsOfTheFirstAtom) {
  const TTableRecord* record = &RequiredAtomRecord("Q2_1");
  struct TCase {
    int p, q;
    std::vector<std::int32_t> group;
  };
  const TCase cases[] = {
      {-2, 5, {5}}, {-3, 5, {5}}, {3, 5, {55}}, {-8, 5, {55}}, {8, 5, {105}}, {1, -2, {5, 0}}, {1, 0, {10}},
  };
  for (const TCase& c : cases) {
    std::vector<std::int32_t> group;
    ASSERT_EQ(FillingHomology(*record, c.p, c.q, group), 1) << c.p << "," << c.q;
    EXPECT_EQ(HomologyGroupsEqual(group, c.group), 1) << c.p << "," << c.q;
  }
}

// A filling's group is kept once computed, under the record's own text: a
// table read from another text, whose first record is another atom under
// the same name at the same place, gets the group of its own spine, however
// often the first table's record was asked for before.
TEST(NamedHomology, FillingsOfAnotherTablesRecordAreItsOwn) {
  const std::string m003 = "%*** Q2_1 cPcbbbdxm\r\n1: { 1 -4 2 -3 2 -4 }\r\n2: { 1 -2 1 -3 4 -3 }\r\n%*** End of Q2_1\r\n";
  const std::string m004 = "%*** Q2_1 cPcbbbiht\r\n1: { 1 -3 2 -1 3 -4 }\r\n2: { 1 -4 2 -3 4 -2 }\r\n%*** End of Q2_1\r\n";
  // The group of the record's spine itself, past any kept answer.
  auto spineGroup = [](const TTableRecord& record, int p, int q) {
    TSpine own;
    EXPECT_EQ(record.BuildSpine(own), 1);
    own.SplitIntoComponents();
    EXPECT_EQ(own.Thicken(1), 1);
    SetBoundaryCoordinates(own);
    std::vector<std::int32_t> group;
    EXPECT_EQ(SpineFillingHomology(own, p, q, group), 1);
    return group;
  };
  std::vector<std::int32_t> first;
  for (const std::string& text : {m003, m004, m003}) {
    std::string error;
    const TAtomTable table = TAtomTable::FromText(text, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(table.Count(), 1);
    for (int round = 0; round < 2; ++round) {
      std::vector<std::int32_t> group;
      ASSERT_EQ(FillingHomology(*table.Record(0), 1, 0, group), 1);
      EXPECT_EQ(group, spineGroup(*table.Record(0), 1, 0)) << text;
      if (text == m003) {
        EXPECT_EQ(HomologyGroupsEqual(group, std::vector<std::int32_t>{10}), 1);  // as the shipped Q2_1
      } else {
        EXPECT_NE(group, first);
      }
      if (first.empty()) first = group;
    }
  }
}

// Two closed manifolds of the census, H_1 = Z_5 and Z_55, are both fillings
// of the first atom. The search once named some spines of the second by the
// slope of the first, and the series then put both in one entry under the
// first's volume. (named_homology_slow_test.cpp checks every presentation
// that the search finds.)
TEST(NamedHomology, EntriesOfDifferentManifoldsAreNotMerged) {
  const TCommandResult r =
      RunCommandOnText(kSeriesRun,
                       "sLLLzvLwQMQPQbedhjnikkmnqpoqrprraafaaakwwbjabfuhfak\n"
                       "rLAvLAvLLQQQcbccgfinqlmloqopqppeikeirhagwojdbgdnk\n",
                       TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
  EXPECT_TRUE(std::regex_search(r.shown, std::regex(R"(Total\s+2)"))) << r.shown;
  // The first volume, 1.6104697112895, lies on the edge of its twelfth
  // decimal.
  EXPECT_TRUE(std::regex_search(r.shown, std::regex(R"(1:\t\S+\t.*H_1=Z_5\tVolume=1\.6104697112(89|90))"))) << r.shown;
  EXPECT_TRUE(std::regex_search(r.shown, std::regex(R"(2:\t\S+\t.*H_1=Z_55\tVolume=1\.849928674230)"))) << r.shown;
}

// A lens space name counts the copies of S^2 x S^1 beside it: RP^3 # S^2 x
// S^1 (here from a crystallization, with balls) was once refused at every
// spine for its H_1 = Z_2 + Z, and a series said its code gave no manifold.
TEST(NamedHomology, SummandsOfSTwoTimesSOneCount) {
  const std::string code = "dabcfehgji*hjgedcfiab*gfhiabejdc\n";
  const TCommandResult single = RunCommandOnText(kRecognize, code, TOptionValues{});
  ASSERT_EQ(single.outcome, TCommandOutcome::kDone) << single.shown;
  EXPECT_NE(single.shown.find("RP^3"), std::string::npos) << single.shown;
  EXPECT_NE(single.shown.find("S^2XS^1"), std::string::npos) << single.shown;
  // A crystallization list writes its work file in the current folder:
  // one of its own, so test programs run side by side never share it.
  const TWorkFolderScope folder;
  const TCommandResult series = RunCommandOnText(kSeriesRun, code, TOptionValues{});
  EXPECT_EQ(series.shown.find("gives no manifold"), std::string::npos) << series.shown;
  EXPECT_NE(series.shown.find("1 crystallizations handled, incorrect crystallizations: 0"), std::string::npos)
      << series.shown;
}

}  // namespace
