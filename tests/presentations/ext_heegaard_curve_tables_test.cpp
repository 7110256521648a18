// The arithmetic curve tracer against the curves the spine builder traces on
// its cells.
#include "presentations/heegaard/ext_heegaard_curve_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "presentations/heegaard/ext_heegaard_complex.h"
#include "presentations/heegaard/ext_heegaard_curve_pairs.h"

namespace {

TExtHeegaardDiagram CurveTablesDiagram(long long a0, long long a1, long long a2, long long b0,
                                       long long b1, long long b2) {
  TExtHeegaardDiagram x;
  x.Set(a0, a1, a2, b0, b1, b2);
  return x;
}

std::string CurveTablesLabel(const TExtHeegaardDiagram& x) {
  std::string label = "extheegaard";
  for (int i = 0; i < 3; ++i) label += " " + std::to_string(x.A(i));
  for (int i = 0; i < 3; ++i) label += " " + std::to_string(x.B(i));
  return label;
}

// Whether two words are one closed curve: equal up to turning and reading
// backwards.
bool CurveTablesSameCycle(const std::vector<int>& a, std::vector<int> b) {
  if (a.size() != b.size()) return false;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t turn = 0; turn < b.size(); ++turn) {
      if (a == b) return true;
      std::rotate(b.begin(), b.begin() + 1, b.end());
    }
    std::reverse(b.begin(), b.end());
  }
  return a.empty();
}

// What the tables must show besides the words: each arc meets, at each end,
// an arc of the other pair of pants that meets it back; the traced curves
// cross every point of a cut curve once; the twist sums are the crossings
// weighted by the twist.
void ExpectCurveTablesConsistent(const TExtHeegaardDiagram& x, const TExtHeegaardCurveTables& t) {
  const std::uint32_t rows = t.arcs.Rows();
  for (std::uint32_t r = 0; r < rows; ++r) {
    const std::int32_t* arc = t.arcs.Row(r);
    const std::int32_t* meet = t.meets.Row(r);
    for (int end = 1; end <= 2; ++end) {
      const int other = meet[end == 1 ? kExtMeetStartArc : kExtMeetEndArc];
      const int otherEnd = meet[end == 1 ? kExtMeetStartEnd : kExtMeetEndEnd];
      ASSERT_GE(other, 0);
      ASSERT_LT(static_cast<std::uint32_t>(other), rows);
      const std::int32_t* partner = t.arcs.Row(static_cast<std::uint32_t>(other));
      EXPECT_NE(partner[kExtArcSide], arc[kExtArcSide]);
      const std::int32_t* back = t.meets.Row(static_cast<std::uint32_t>(other));
      EXPECT_EQ(back[otherEnd == 1 ? kExtMeetStartArc : kExtMeetEndArc], static_cast<int>(r));
      EXPECT_EQ(partner[otherEnd == 1 ? kExtArcStartCurve : kExtArcEndCurve],
                arc[end == 1 ? kExtArcStartCurve : kExtArcEndCurve]);
      EXPECT_EQ(partner[otherEnd == 1 ? kExtArcStartPoint : kExtArcEndPoint],
                arc[end == 1 ? kExtArcStartPoint : kExtArcEndPoint]);
    }
  }
  if (!t.complete) return;
  for (int k = 0; k < 3; ++k) {
    std::int64_t crossed = 0;
    for (const auto& row : t.crossings) {
      crossed += row[static_cast<std::size_t>(k)];
      EXPECT_EQ(row[static_cast<std::size_t>(k) + 3],
                row[static_cast<std::size_t>(k)] * (x.B(k) % x.S(k)));
    }
    EXPECT_EQ(crossed, x.S(k));
  }
}

// Every diagram with arc counts 1..4 and every twist 0..S(k)-1 (regular or
// not, of three curves or not), and a few twists the reader keeps as written
// (negative ones wrapped, others beyond S(k)): the tracer's words are the
// builder's, curve by curve, up to the third. Where the builder goes on to
// the dual diagram (a regular diagram of three curves) it turns each curve
// cell to start at the first hexagon, so there the words agree as closed
// curves; everywhere else they agree letter by letter.
TEST(ExtHeegaardCurveTables, WordsAreTheBuildersOnEverySmallDiagram) {
  int diagrams = 0;
  int threeCurves = 0;
  int moreCurves = 0;
  auto check = [&](const TExtHeegaardDiagram& x) {
    SCOPED_TRACE(CurveTablesLabel(x));
    const std::vector<std::vector<int>> cells = ExtHeegaardCurveWords(x);
    TExtHeegaardCurveTables tables;
    const int traced = TraceExtHeegaardCurveTables(x, tables);
    const std::size_t expected = std::min<std::size_t>(cells.size(), 3);
    ASSERT_EQ(static_cast<std::size_t>(traced), expected);
    ASSERT_EQ(tables.words.size(), expected);
    const bool turned = x.IsRegular() == 1 && cells.size() == 3;
    for (std::size_t c = 0; c < expected; ++c) {
      if (turned) {
        EXPECT_TRUE(CurveTablesSameCycle(tables.words[c], cells[c])) << c;
      } else {
        EXPECT_EQ(tables.words[c], cells[c]) << c;
      }
    }
    EXPECT_EQ(tables.complete, cells.size() <= 3);
    ExpectCurveTablesConsistent(x, tables);
    ++diagrams;
    threeCurves += cells.size() == 3 ? 1 : 0;
    moreCurves += cells.size() > 3 ? 1 : 0;
  };
  for (int a0 = 1; a0 <= 4; ++a0)
    for (int a1 = 1; a1 <= 4; ++a1)
      for (int a2 = 1; a2 <= 4; ++a2) {
        const int s0 = a1 + a2;
        const int s1 = a2 + a0;
        const int s2 = a0 + a1;
        for (int b0 = 0; b0 < s0; ++b0)
          for (int b1 = 0; b1 < s1; ++b1)
            for (int b2 = 0; b2 < s2; ++b2) check(CurveTablesDiagram(a0, a1, a2, b0, b1, b2));
      }
  check(CurveTablesDiagram(3, 2, 1, -1, -4, 9));
  check(CurveTablesDiagram(5, 4, 3, 22, -1, 7));
  EXPECT_GT(threeCurves, 0);
  EXPECT_GT(moreCurves, 0);
  EXPECT_GT(diagrams, 8000);
}

// Known words: in extheegaard 1 1 1 0 0 0 (no twist) the two arcs of each
// family close into one curve, which crosses the two cut curves it joins
// once each.
TEST(ExtHeegaardCurveTables, UntwistedDiagramHasOneCurvePerFamily) {
  const TExtHeegaardDiagram x = CurveTablesDiagram(1, 1, 1, 0, 0, 0);
  ASSERT_EQ(ExtHeegaardBuildCode(x, nullptr), kExtBuildDone);
  TExtHeegaardCurveTables tables;
  ASSERT_EQ(TraceExtHeegaardCurveTables(x, tables), 3);
  EXPECT_TRUE(tables.complete);
  EXPECT_EQ(tables.arcs.Rows(), 6u);
  EXPECT_EQ(tables.words, (std::vector<std::vector<int>>{{1, -1}, {2, -2}, {3, -3}}));
  using TRow = std::array<std::int64_t, 6>;
  EXPECT_EQ(tables.crossings, (std::vector<TRow>{TRow{0, 1, 1, 0, 0, 0}, TRow{1, 0, 1, 0, 0, 0},
                                                 TRow{1, 1, 0, 0, 0, 0}}));
  for (std::uint32_t r = 0; r < tables.meets.Rows(); ++r)
    EXPECT_EQ(tables.meets.Row(r)[kExtMeetCurve], static_cast<int>(r / 2));
}

// An empty or negative arc count has no tables; nothing is traced.
TEST(ExtHeegaardCurveTables, DiagramWithoutAFamilyIsRefused) {
  for (const TExtHeegaardDiagram& x :
       {CurveTablesDiagram(0, 0, 0, 0, 0, 0), CurveTablesDiagram(2, 1, 0, 0, 1, 1),
        CurveTablesDiagram(0, 2, 2, 1, 0, 0), CurveTablesDiagram(3, -1, 2, 0, 0, 0)}) {
    TExtHeegaardCurveTables tables;
    tables.curves = 7;
    EXPECT_EQ(TraceExtHeegaardCurveTables(x, tables), 0);
    EXPECT_EQ(tables.curves, 0);
    EXPECT_TRUE(tables.words.empty());
    EXPECT_EQ(tables.arcs.Rows(), 0u);
    EXPECT_FALSE(tables.complete);
  }
}

}  // namespace
