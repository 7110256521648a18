// The sweep behind surgery_names_test.cpp: every knot and link of the
// table's Next lines, with slopes of both signs (hyperbolic surgeries and
// exceptional ones) on every component, typed on our own diagram; every
// name of that knot or link in the report gives the slopes typed, and the
// hyperbolic surgeries are named by it. The Type2 lines the same way on the
// Whitehead link, their filled component fixed.
#include "surgery_names_fixture.h"

namespace {

using surgery_names::TSurgerySlope;

// Slopes whose surgeries on these knots and links are hyperbolic, then
// small ones, some of them exceptional. A name need not appear (recognition
// may reach a surgery through another record), but every name printed must
// give the slopes typed; each knot and each filling line must be named on
// most of them.
const std::vector<TSurgerySlope> kSweepHyperbolicSlopes{{7, 2}, {-7, 2}, {11, 3}, {-11, 3}, {9, 4}, {-9, 4}, {6, 1}, {-6, 1}};
const std::vector<TSurgerySlope> kSweepSmallSlopes{{1, 1}, {-1, 1}, {2, 1}, {-2, 1}, {3, 1}, {-3, 1}, {0, 1}};

TEST(SurgeryNamesSweep, KnotLinesOnManySlopesOfBothSigns) {
  for (const auto& [record, line] : surgery_names::NextLines(kNextKnot)) {
    SCOPED_TRACE(line->NameText());
    int named = 0;
    for (const std::vector<TSurgerySlope>* list : {&kSweepHyperbolicSlopes, &kSweepSmallSlopes})
      for (const TSurgerySlope& s : *list)
        named += surgery_names::ExpectNamedBySlopes(surgery_names::KnotSurgeryText(line->NameText(), s),
                                                    line->NameText(), {s});
    EXPECT_GE(named, 4);
  }
}

// Every component in turn takes each slope while the others keep fixed
// hyperbolic ones of another size, so that an exchange of components or a
// sign shows.
TEST(SurgeryNamesSweep, LinkLinesOnManySlopesOnEveryComponent) {
  const std::vector<TSurgerySlope> others{{5, 1}, {-4, 3}};
  for (const auto& [record, line] : surgery_names::NextLines(kNextLink)) {
    SCOPED_TRACE(line->NameText());
    const int k = record->GetTorusCount();
    for (int c = 0; c < k; ++c) {
      for (const std::vector<TSurgerySlope>* list : {&kSweepHyperbolicSlopes, &kSweepSmallSlopes}) {
        for (const TSurgerySlope& s : *list) {
          std::vector<TSurgerySlope> typed;
          for (int i = 0; i < k; ++i) typed.push_back(i == c ? s : others[static_cast<std::size_t>(i < c ? i : i - 1) % 2]);
          surgery_names::ExpectNamedBySlopes(surgery_names::LinkSurgeryText(line->NameText(), typed),
                                             line->NameText(), typed);
        }
      }
    }
  }
}

TEST(SurgeryNamesSweep, FillingLinesOnManySlopesOfTheFreeComponent) {
  for (const auto& [record, line] : surgery_names::NextLines(kNextTableName)) {
    SCOPED_TRACE(record->CensusName());
    const TSurgerySlope filled = surgery_names::WhiteheadSlopeOfFilling(*line);
    int named = 0;
    for (const std::vector<TSurgerySlope>* list : {&kSweepHyperbolicSlopes, &kSweepSmallSlopes})
      for (const TSurgerySlope& s : *list) {
        const std::vector<TSurgerySlope> typed{s, filled};
        const int n =
            surgery_names::ExpectNamedBySlopes(surgery_names::LinkSurgeryText("L5^2_1", typed), "L5^2_1", typed);
        if (list == &kSweepHyperbolicSlopes && n != 0) ++named;
      }
    // Recognition reaches some surgeries (11/3 on most) through records
    // without a filling line; most hyperbolic ones it names.
    EXPECT_GE(named, static_cast<int>(kSweepHyperbolicSlopes.size()) / 2);
  }
}

}  // namespace
