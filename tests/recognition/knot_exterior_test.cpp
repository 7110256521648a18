// The knot exteriors of the internal table. A Type3 description under a
// record says that the record is the exterior of a knot in S^3 and gives the
// matrix M from the record's torus coordinates to the knot's (p meridians,
// q longitudes). What every such line promises is checked against the
// record's own spine: p/q surgery on a knot has H_1 = Z_|p| (the meridian
// fills to a homology sphere, the longitude to H_1 = Z), and the other
// coordinate sets of a line differ from the first by self-maps of the
// exterior, which keep the meridian.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include "model/homology_normal_form.h"
#include "recognition/atom_table.h"
#include "recognition/atom_table_generation.h"
#include "recognition/filling_homology.h"

namespace {

struct TKnotLine {
  const TTableRecord* record = nullptr;
  const TTableRecord* knot = nullptr;
};

std::vector<TKnotLine> KnotLinesOfTable() {
  std::vector<TKnotLine> lines;
  const TAtomTable& table = LoadAtomTable();
  for (int i = 0; i < table.Count(); ++i)
    for (const TTableRecord* d = table.Record(i)->Child(); d != nullptr; d = d->Child())
      if (d->GetNextType() == kNextKnot) lines.push_back({table.Record(i), d});
  return lines;
}

// The known exteriors: the figure eight is m004 and 5_2 is m015 (the two
// smallest hyperbolic knots), among the knots of up to eight crossings.
TEST(KnotExteriors, TheTableNamesTheExteriorsOfKnownKnots) {
  const std::vector<TKnotLine> lines = KnotLinesOfTable();
  ASSERT_GE(lines.size(), 2u);
  std::map<std::string, std::string> knotOfCensus;
  for (const TKnotLine& line : lines) {
    EXPECT_EQ(line.record->GetTorusCount(), 1) << line.knot->NameText();
    EXPECT_TRUE(std::regex_match(line.knot->NameText(), std::regex(R"(K\d+_\d+)"))) << line.knot->NameText();
    EXPECT_TRUE(knotOfCensus.emplace(line.record->CensusName(), line.knot->NameText()).second)
        << line.record->CensusName();
    EXPECT_EQ(LoadAtomTable().FormatAtomName(line.knot->GetKey()), line.knot->NameText());
  }
  EXPECT_EQ(knotOfCensus["m004"], "K4_1");
  EXPECT_EQ(knotOfCensus["m015"], "K5_2");
}

// Every line of the table, on the fillings p/q with 1 <= p <= 5, |q| <= 2.
TEST(KnotExteriors, EverySurgeryOnATableKnotHasTheHomologyOfItsSlope) {
  for (const TKnotLine& line : KnotLinesOfTable()) {
    std::int32_t m[4];
    line.knot->GetFirstTorusMatrix(m);
    const std::int64_t det = std::int64_t{m[0]} * m[3] - std::int64_t{m[1]} * m[2];
    ASSERT_TRUE(det == 1 || det == -1) << line.knot->NameText();
    // (record slope) = M^-1 (knot slope)
    const std::int64_t inverse[4] = {det * m[3], -det * m[1], -det * m[2], det * m[0]};
    std::vector<std::pair<int, int>> slopes{{1, 0}, {0, 1}};
    for (int p = 1; p <= 5; ++p)
      for (int q = -2; q <= 2; ++q)
        if (q != 0 && std::gcd(p, q) == 1) slopes.emplace_back(p, q);
    for (const auto& [p, q] : slopes) {
      const int x = static_cast<int>(inverse[0] * p + inverse[1] * q);
      const int y = static_cast<int>(inverse[2] * p + inverse[3] * q);
      std::vector<std::int32_t> group;
      ASSERT_EQ(FillingHomology(*line.record, x, y, group), 1) << line.knot->NameText();
      const std::vector<std::int32_t> expected = p == 0 ? std::vector<std::int32_t>{0}
                                                 : p == 1 ? std::vector<std::int32_t>{1}
                                                          : std::vector<std::int32_t>{p};
      EXPECT_EQ(HomologyGroupsEqual(group, expected), 1)
          << line.knot->NameText() << " " << p << "/" << q << " is Q(" << x << "," << y << ")";
    }
    // The further sets, relative to the first, in the knot's coordinates.
    for (int i = 0; i < line.knot->SymmetryCount(); ++i) {
      const std::vector<std::int32_t>& row = line.knot->GetSymmetryRow(i);
      ASSERT_EQ(row.size(), 7u);
      const std::int32_t c = row[3], d = row[4], a = row[5], b = row[6];
      EXPECT_TRUE(b == 0 && c == 0 && (a == 1 || a == -1) && (d == 1 || d == -1))
          << line.knot->NameText() << " row " << i;
    }
  }
}

// The list the table generator reads, and the lines it writes from it.
TEST(KnotExteriors, TheExteriorListIsReadOrRefusedWithItsLine) {
  std::string error;
  const std::vector<TKnotExterior> read =
      ReadKnotExteriors("record\tcensus\tknot\tmatrices\nQ2_2\tm004\tK4_1\t2 1 1 1\t-2 -1 1 1\r\n", error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].record, "Q2_2");
  EXPECT_EQ(read[0].census, "m004");
  ASSERT_EQ(read[0].matrices.size(), 2u);
  EXPECT_EQ(KnotNextLines(read[0]), "%Next={Type3| K4_1: Free (2 1) (1 1)\r\n%; 1: Free (-2 -1) (1 1)}\r\n");

  struct TBad {
    const char* text;
    const char* message;
  };
  for (const TBad& bad : {TBad{"Q2_2\tm004\tK4_1\n", "line 1: expected"},
                          TBad{"Q2_2\tm004\tK4_1\t2 1 1 1\nQ3_6\tm015\tK5_2\t2 1 1\n", "line 2: bad matrix '2 1 1'"},
                          TBad{"Q2_2\tm004\tK4_1\t2 0 0 2\n", "line 1: bad matrix '2 0 0 2'"},
                          TBad{"Q2_2\tm004\tK4_1\t1 0 x 1\n", "bad matrix '1 0 x 1'"},
                          TBad{"Q2_2\tm004\t4_1\t1 0 0 1\n", "line 1: bad record, census or knot name"},
                          TBad{"Q2_2\tm004\tK4_1:\t1 0 0 1\n", "bad record, census or knot name"}}) {
    EXPECT_TRUE(ReadKnotExteriors(bad.text, error).empty()) << bad.text;
    EXPECT_NE(error.find(bad.message), std::string::npos) << error;
  }
}

}  // namespace
