// Every knot and link name of the internal table is the manifold it names:
// surgeries typed on our own diagram of each knot and link of the Next lines
// are named with the slopes typed (surgery_names_fixture.h). These tests
// check the names of the first presentation a search finds (Till First);
// the sweep over many slopes of both signs on every component, in
// surgery_names_slow_test.cpp, checks every name Recognize lists.
#include "surgery_names_fixture.h"

namespace {

using surgery_names::TSurgerySlope;

// Each knot line: surgery on the diagram of the table's knot (not its
// mirror image) reads "(Kc_n;(p,q) )" with the slope typed. Recognition may
// reach a surgery through another record (7/2 on 8_1 is read as a surgery on
// the Whitehead link), so the first of a few slopes that the knot names
// counts (integral ones first, which recognition settles quickest); every
// name printed on the way must be right too. Each surgery takes a second or
// more to recognise, so the knots are split in two tests by their crossing
// number, which run side by side.
void ExpectKnotLinesNameTheirSurgeries(bool eightCrossings) {
  const auto lines = surgery_names::NextLines(kNextKnot);
  ASSERT_FALSE(lines.empty());
  int checked = 0;
  for (const auto& [record, line] : lines) {
    if ((line->NameText().rfind("K8_", 0) == 0) != eightCrossings) continue;
    SCOPED_TRACE(line->NameText());
    ASSERT_EQ(surgery_names::KnotCodes().count(line->NameText()), 1u);
    ++checked;
    int named = 0;
    for (const TSurgerySlope& s :
         {TSurgerySlope{5, 1}, TSurgerySlope{-5, 1}, TSurgerySlope{7, 2}, TSurgerySlope{-7, 2}}) {
      named = surgery_names::ExpectNamedBySlopes(surgery_names::KnotSurgeryText(line->NameText(), s),
                                                 line->NameText(), {s}, kTillFirst);
      if (named != 0) break;
    }
    EXPECT_NE(named, 0);
  }
  EXPECT_GT(checked, 0);
}

TEST(SurgeryNames, KnotLinesOfUpToSevenCrossingsNameTheSurgeryTypedOnTheKnotTable) {
  ExpectKnotLinesNameTheirSurgeries(false);
}

TEST(SurgeryNames, KnotLinesOfEightCrossingsNameTheSurgeryTypedOnTheKnotTable) {
  ExpectKnotLinesNameTheirSurgeries(true);
}

// Each link line: the exterior of the diagram the README gives is named by
// the link, and a surgery with a different slope on every component is
// named (when the report names it by the link: a closed surgery on a link
// other than the Whitehead link is reached through a one-cusped record
// without a line of its own) with the slopes typed, so that a component
// named with the slope of another or of the other sign shows.
TEST(SurgeryNames, EveryLinkLineNamesTheSurgeryTypedOnItsDiagram) {
  const auto lines = surgery_names::NextLines(kNextLink);
  ASSERT_EQ(lines.size(), surgery_names::LinkDiagrams().size());
  const std::vector<TSurgerySlope> slopes{{3, 1}, {-5, 2}, {7, 2}};
  for (const auto& [record, line] : lines) {
    SCOPED_TRACE(line->NameText());
    ASSERT_EQ(surgery_names::LinkDiagrams().count(line->NameText()), 1u);
    const TCommandResult exterior =
        RunCommandOnText(kRecognize, surgery_names::LinkSurgeryText(line->NameText(), {}), TOptionValues{});
    EXPECT_NE(exterior.shown.find(line->NameText() + " ('" + record->AtomSignature() + "')"), std::string::npos)
        << exterior.shown;
    const std::vector<TSurgerySlope> typed(slopes.begin(), slopes.begin() + record->GetTorusCount());
    const int named = surgery_names::ExpectNamedBySlopes(surgery_names::LinkSurgeryText(line->NameText(), typed),
                                                         line->NameText(), typed, kTillFirst);
    if (line->NameText() == "L5^2_1") {
      EXPECT_NE(named, 0);
    }
  }
}

// Each filling line: the Whitehead link with its second component framed as
// the line fills it, and 5/1 on the first, reads
// "L5^2_1 1: Dehn filling (5,1) 2: Dehn filling (that slope)".
TEST(SurgeryNames, EveryFillingLineNamesTheWhiteheadSurgeryTyped) {
  const auto lines = surgery_names::NextLines(kNextTableName);
  ASSERT_FALSE(lines.empty());
  for (const auto& [record, line] : lines) {
    SCOPED_TRACE(record->CensusName());
    const TSurgerySlope filled = surgery_names::WhiteheadSlopeOfFilling(*line);
    ASSERT_NE(filled, TSurgerySlope(0, 0));
    const std::vector<TSurgerySlope> typed{{5, 1}, filled};
    EXPECT_NE(
        surgery_names::ExpectNamedBySlopes(surgery_names::LinkSurgeryText("L5^2_1", typed), "L5^2_1", typed, kTillFirst),
        0);
  }
}

// The known values: the Weeks manifold is (-5,1), (-5,2) on the Whitehead
// diagram, m009(4,1) is (2,1), (3,1), and +5 surgery on 6_2 as the knot
// table draws it has volume 2.5027 (its mirror slope -5 gives 4.1657).
TEST(SurgeryNames, KnownSurgeriesReadWithTheirTypedSlopes) {
  struct TCase {
    std::string name;
    std::vector<TSurgerySlope> slopes;
    std::string volume;
  };
  const TCase cases[] = {{"L5^2_1", {{-5, 1}, {-5, 2}}, "Volume=0.94270736277"},
                         {"L5^2_1", {{2, 1}, {3, 1}}, "Volume=1.41406104416"},
                         {"K6_2", {{5, 1}}, "Volume=2.50265930537"},
                         {"K6_2", {{-5, 1}}, "Volume=4.16566235446"}};
  for (const TCase& c : cases) {
    const std::string text = surgery_names::NamedSurgeryText(c.name, c.slopes);
    EXPECT_NE(surgery_names::ExpectNamedBySlopes(text, c.name, c.slopes, kTillFirst), 0) << text;
    EXPECT_NE(RunCommandOnText(kTillFirst, text, TOptionValues{}).shown.find(c.volume), std::string::npos) << text;
  }
}

}  // namespace
