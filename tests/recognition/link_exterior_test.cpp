// The link exteriors and the fillings of them in the internal table. A Type4
// description under a record says that the record is the exterior of a link
// in S^3 and gives, per record torus, the matrix M from the record's torus
// coordinates to the component's (p meridians, q longitudes). A Type2
// description under a one-torus record says that the record is another
// record with some tori filled, and gives the matrix from its torus
// coordinates to the free torus's. What the lines promise is checked on the
// records' own spines through the homology of fillings: surgery on the
// components of a link has the homology its linking numbers give, and a
// filling of a Type2 record has the homology of the same filling of the
// record it names.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "model/homology_normal_form.h"
#include "recognition/atom_table.h"
#include "recognition/atom_table_generation.h"
#include "recognition/filling_homology.h"

namespace {

struct TLinkTableLine {
  const TTableRecord* record = nullptr;
  const TTableRecord* line = nullptr;
};

std::vector<TLinkTableLine> LinkTableLines(int type) {
  std::vector<TLinkTableLine> lines;
  const TAtomTable& table = LoadAtomTable();
  for (int i = 0; i < table.Count(); ++i)
    for (const TTableRecord* d = table.Record(i)->Child(); d != nullptr; d = d->Child())
      if (d->GetNextType() == type) lines.push_back({table.Record(i), d});
  return lines;
}

// Torus i of a boundary block: its matrix (a b; c d) as (a, b, c, d).
std::array<std::int64_t, 4> LinkTableTorusMatrix(const TTableRecord& line, int i) {
  const std::int32_t* w = &line.GetBoundary()[static_cast<std::size_t>(1 + 6 * i)];
  return {w[4], w[5], w[2], w[3]};
}

// M^-1 (x, y) for a unimodular M.
std::pair<int, int> LinkTableBack(const std::array<std::int64_t, 4>& m, int x, int y) {
  const std::int64_t det = m[0] * m[3] - m[1] * m[2];
  return {static_cast<int>(det * (m[3] * x - m[1] * y)), static_cast<int>(det * (-m[2] * x + m[0] * y))};
}

// The known exteriors: the Whitehead link is m129 and the Borromean rings
// t12067, and the figure eight is a filling of one Whitehead component.
TEST(LinkExteriors, TheTableNamesTheExteriorsOfKnownLinks) {
  std::map<std::string, std::string> linkOfCensus;
  for (const TLinkTableLine& l : LinkTableLines(kNextLink)) {
    EXPECT_EQ(l.line->GetTorusCount(), l.record->GetTorusCount()) << l.line->NameText();
    EXPECT_TRUE(linkOfCensus.emplace(l.record->CensusName(), l.line->NameText()).second);
    // A description is named by its link alone.
    EXPECT_EQ(LoadAtomTable().FormatAtomName(l.line->GetKey()), l.line->NameText());
  }
  EXPECT_EQ(linkOfCensus["m129"], "L5^2_1");
  EXPECT_EQ(linkOfCensus["t12067"], "L6^3_2");
  std::map<std::string, std::string> parentOfCensus;
  for (const TLinkTableLine& l : LinkTableLines(kNextTableName)) {
    const TTableRecord* parent = LoadAtomTable().FindTableRecord({l.line->Index(), 0, 0, 0, 0});
    ASSERT_NE(parent, nullptr);
    parentOfCensus[l.record->CensusName()] = parent->CensusName();
  }
  EXPECT_EQ(parentOfCensus["m004"], "m129");
}

// The first homology of surgery p_i/q_i on a link of two components with
// linking number lk: the meridians generate, and the longitude of one is lk
// times the other's meridian, so the relations are the rows of
// (p1 q1 lk; q2 lk p2); with more components (the Borromean rings, whose
// linking numbers vanish) the diagonal (p_i).
std::vector<std::int32_t> LinkSurgeryHomology(const std::vector<std::pair<int, int>>& slopes, int lk) {
  std::vector<std::int32_t> list;
  if (slopes.size() != 2 || lk == 0) {
    for (const auto& [p, q] : slopes)
      if (p != 1 && p != -1) list.push_back(p < 0 ? -p : p);
  } else {
    const std::int64_t a = slopes[0].first, b = std::int64_t{slopes[0].second} * lk;
    const std::int64_t c = std::int64_t{slopes[1].second} * lk, d = slopes[1].first;
    const std::int64_t g = std::gcd(std::gcd(a, b), std::gcd(c, d));
    const std::int64_t det = a * d - b * c;
    if (g == 0) {
      list = {0, 0};
    } else {
      if (g != 1) list.push_back(static_cast<std::int32_t>(g));
      const std::int64_t second = det / g;
      if (second != 1 && second != -1) list.push_back(static_cast<std::int32_t>(second < 0 ? -second : second));
    }
  }
  if (list.empty()) list.push_back(1);
  return list;
}

// Every link line: surgery along slopes with p_i from 0 to 3 on every
// component, against the linking numbers of the links (from their
// diagrams), and the meridians filling to S^3.
TEST(LinkExteriors, EverySurgeryOnATableLinkHasTheHomologyOfItsSlopes) {
  const std::map<std::string, int> linking{{"L5^2_1", 0}, {"L6^3_2", 0}, {"L6^2_3", 2},
                                           {"L7^2_1", 1}, {"L8^2_3", 3}, {"L8^2_6", 2}};
  const std::vector<std::pair<int, int>> slopes{{1, 0}, {0, 1}, {2, 1}, {3, -1}, {3, 2}, {1, -2}};
  const std::vector<TLinkTableLine> lines = LinkTableLines(kNextLink);
  EXPECT_EQ(lines.size(), linking.size());
  for (const TLinkTableLine& l : lines) {
    ASSERT_EQ(linking.count(l.line->NameText()), 1u) << l.line->NameText();
    const int lk = linking.at(l.line->NameText());
    const int k = l.record->GetTorusCount();
    for (std::size_t first = 0; first < slopes.size(); ++first) {
      // Component i takes slope first + i of the list.
      std::vector<std::pair<int, int>> linkSlopes, recordSlopes;
      for (int i = 0; i < k; ++i) {
        linkSlopes.push_back(slopes[(first + static_cast<std::size_t>(i)) % slopes.size()]);
        recordSlopes.push_back(
            LinkTableBack(LinkTableTorusMatrix(*l.line, i), linkSlopes.back().first, linkSlopes.back().second));
      }
      std::vector<std::int32_t> group;
      ASSERT_EQ(FillingHomologyOfTori(*l.record, recordSlopes, group), 1) << l.line->NameText();
      EXPECT_EQ(HomologyGroupsEqual(group, LinkSurgeryHomology(linkSlopes, lk)), 1)
          << l.line->NameText() << " from slope " << first;
    }
    std::vector<std::pair<int, int>> meridians;
    for (int i = 0; i < k; ++i) meridians.push_back(LinkTableBack(LinkTableTorusMatrix(*l.line, i), 1, 0));
    std::vector<std::int32_t> group;
    ASSERT_EQ(FillingHomologyOfTori(*l.record, meridians, group), 1);
    EXPECT_EQ(group, std::vector<std::int32_t>{1}) << l.line->NameText();
  }
}

// Every Type2 line: the record's fillings and the same fillings of the
// record it names, through the line's torus matrix, have one homology.
TEST(LinkExteriors, EveryFillingLineAgreesWithTheRecordItNames) {
  const std::vector<TLinkTableLine> lines = LinkTableLines(kNextTableName);
  ASSERT_FALSE(lines.empty());
  for (const TLinkTableLine& l : lines) {
    const TTableRecord* parent = LoadAtomTable().FindTableRecord({l.line->Index(), 0, 0, 0, 0});
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(l.record->GetTorusCount(), 1);
    ASSERT_EQ(parent->GetTorusCount(), 2);
    // The free torus is listed first, the filled one second.
    const std::array<std::int64_t, 4> free = LinkTableTorusMatrix(*l.line, 0);
    const std::array<std::int64_t, 4> filled = LinkTableTorusMatrix(*l.line, 1);
    ASSERT_EQ(filled[1], 0);
    ASSERT_EQ(filled[3], 0);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 3}, {3, -2}, {5, 2}}) {
      std::vector<std::int32_t> child;
      ASSERT_EQ(FillingHomology(*l.record, x, y, child), 1);
      const std::vector<std::pair<int, int>> slopes{
          {static_cast<int>(free[0] * x + free[1] * y), static_cast<int>(free[2] * x + free[3] * y)},
          {static_cast<int>(filled[0]), static_cast<int>(filled[2])}};
      std::vector<std::int32_t> named;
      ASSERT_EQ(FillingHomologyOfTori(*parent, slopes, named), 1);
      EXPECT_EQ(HomologyGroupsEqual(child, named), 1)
          << l.record->CensusName() << " (" << x << "," << y << ") as " << parent->CensusName();
    }
  }
}

// The list the table generator reads.
TEST(LinkExteriors, TheNextLineListIsReadOrRefusedWithItsLine) {
  std::string error;
  const std::vector<TRecordNextLine> read = ReadRecordNextLines(
      "record\tcensus\tline\nQ4^2_2\tm129\t%Next={Type4| L5^2_1 1: Free (1 0) (0 1) 2: Free (1 0) (0 1)}\r\n",
      error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].record, "Q4^2_2");
  EXPECT_EQ(read[0].census, "m129");
  EXPECT_EQ(read[0].line, "%Next={Type4| L5^2_1 1: Free (1 0) (0 1) 2: Free (1 0) (0 1)}");
  struct TBad {
    const char* text;
    const char* message;
  };
  for (const TBad& bad : {TBad{"Q2_2\tm004\n", "line 1: expected"},
                          TBad{"Q2_2\tm004\t%Next={Type2| Q4^2_2 1: Free (1 0) (0 1)}\nQ2_2\tm004\tNext\n",
                               "line 2: bad Next line 'Next'"},
                          TBad{"Q2_2\tm004\t%Next={Type2| Q4^2_2 1: Free (1 0) (0 1)\n", "line 1: bad Next line"},
                          TBad{"m004\tQ2_2\t%Next={Type3| K4_1: Free (1 0) (0 1)}\n", "line 1: expected"}}) {
    EXPECT_TRUE(ReadRecordNextLines(bad.text, error).empty()) << bad.text;
    EXPECT_NE(error.find(bad.message), std::string::npos) << error;
  }
}

}  // namespace
