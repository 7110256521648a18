// Connected sums whose summands are manifolds of their own that recognition
// names: the Weeks manifold beside another copy of itself and beside the
// lens space L(5,2). A spine cut along its spheres is a chain of components,
// one per summand; each summand must be named whatever its place in the
// chain.
//
// The sums are surgery diagrams: the Weeks manifold is the surgery (-5,1),
// (-5,2) on the Whitehead link, L(5,2) the surgery -5/2 or 5/2 on an unknot.
// A split diagram is refused, so the diagrams are joined by a clasp: one
// strand passes over another at two crossings of opposite signs next to each
// other on both strands, which a Reidemeister move of the second kind
// removes. The link stays split, and the framings, measured against each
// component's own Seifert framing, do not see the clasp.
//
// The names are rebuilt: a lens space by its name, a Dehn filling of a
// table atom by the first homology of that filling of the record's spine and,
// for an atom that fills the Whitehead link's record, by the surgery on the
// Whitehead link that the record's lines give, which must have the Weeks
// manifold's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "recognition/atom_table.h"
#include "recognition/filling_homology.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/named_atoms.h"
#include "support/recognize_report.h"
#include "support/shared_test_constants.h"
#include "surgery_names_fixture.h"

namespace {

using surgery_names::TSurgerySlope;

constexpr double kWeeksVolume = 0.942707362777;

// Weeks # Weeks: two Whitehead links, the first strand of each clasped.
constexpr const char* kWeeksSumWeeks =
    "link crossings 12 code 1 11 12 -2 5 -4 3 -5 framing -5/1 code -1 2 -3 4 framing -5/2 "
    "code 6 -12 -11 -7 10 -9 8 -10 framing -5/1 code -6 7 -8 9 framing -5/2 "
    "signs -1 -1 1 1 -1 -1 -1 1 1 -1 1 -1 end\n";

// Weeks # L(5,2): the unknot (with a kink, crossing 8) clasped to one strand
// or the other of the Whitehead link, with either sign of its framing.
const std::vector<std::string>& WeeksSumLensTexts() {
  static const std::vector<std::string> texts{
      "link crossings 8 code 1 6 7 -2 5 -4 3 -5 framing -5/1 code -1 2 -3 4 framing -5/2 "
      "code -7 -6 8 -8 framing 5/2 signs -1 -1 1 1 -1 1 -1 1 end\n",
      "link crossings 8 code 1 -2 5 -4 3 -5 framing -5/1 code -1 6 7 2 -3 4 framing -5/2 "
      "code -7 -6 8 -8 framing -5/2 signs -1 -1 1 1 -1 1 -1 1 end\n",
      "link crossings 8 code 1 -2 5 -4 3 -5 framing -5/1 code -1 6 7 2 -3 4 framing -5/2 "
      "code -7 -6 8 -8 framing 5/2 signs -1 -1 1 1 -1 1 -1 1 end\n",
  };
  return texts;
}

bool IsFillingName(const std::string& item) { return item.rfind("Dehn filling Q", 0) == 0; }

// Checks that a Dehn filling item names the Weeks manifold.
void ExpectWeeksFilling(const std::string& item) {
  SCOPED_TRACE(item);
  static const std::regex filling(R"(Dehn filling (Q[0-9^_]+)\((-?[0-9]+),(-?[0-9]+)\))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(item, m, filling));
  const TTableRecord* record = AtomRecordNamed(m[1]);
  ASSERT_NE(record, nullptr);
  const TSurgerySlope slope{std::stoi(m[2]), std::stoi(m[3])};
  std::vector<std::int32_t> homology;
  ASSERT_EQ(FillingHomology(*record, slope.first, slope.second, homology), 1);
  EXPECT_EQ(homology, (std::vector<std::int32_t>{5, 5}));
  const std::vector<TSurgerySlope> link = surgery_names::WhiteheadSlopesOfRecordFilling(*record, slope);
  if (link.empty()) return;
  // A name met again was rebuilt already.
  static std::map<std::string, std::string> rebuilt;
  const std::string text = surgery_names::LinkSurgeryText("L5^2_1", link);
  if (rebuilt.count(text) == 0) rebuilt[text] = RunCommandOnText(kRecognize, text, TOptionValues{}).shown;
  EXPECT_NEAR(surgery_names::ReportVolume(rebuilt[text]), kWeeksVolume, 1e-8) << rebuilt[text];
}

// The sums shown, each with its items; the first names every summand, and
// every filling shown names the Weeks manifold. Answers the first sum.
std::vector<std::string> ExpectSummandsNamed(const std::string& shown, std::size_t summands) {
  const std::vector<std::vector<std::string>> sums = RecognizedSumItems(shown);
  EXPECT_FALSE(sums.empty()) << shown;
  if (sums.empty()) return {};
  for (const std::vector<std::string>& items : sums) {
    EXPECT_EQ(items.size(), summands) << shown;
    for (const std::string& item : items)
      if (IsFillingName(item)) ExpectWeeksFilling(item);
  }
  for (const std::string& item : sums.front())
    EXPECT_EQ(item.find("unrecognized"), std::string::npos) << shown;
  return sums.front();
}

TEST(ConnectedSumSummands, BothWeeksSummandsOfWeeksSumWeeksAreNamed) {
  const TCommandResult r = RunCommandOnText(kRecognize, kWeeksSumWeeks, TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
  EXPECT_NE(RecognizedSummary(r.shown).find("H_1=Z_5+Z_5+Z_5+Z_5"), std::string::npos) << r.shown;
  const std::vector<std::string> first = ExpectSummandsNamed(r.shown, 2);
  for (const std::string& item : first) EXPECT_TRUE(IsFillingName(item)) << r.shown;
}

TEST(ConnectedSumSummands, TheWeeksSummandBesideALensSpaceIsNamed) {
  for (const std::string& text : WeeksSumLensTexts()) {
    SCOPED_TRACE(text);
    const TCommandResult r = RunCommandOnText(kRecognize, text, TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    EXPECT_NE(RecognizedSummary(r.shown).find("H_1=Z_5+Z_5+Z_5"), std::string::npos) << r.shown;
    const std::vector<std::string> first = ExpectSummandsNamed(r.shown, 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "L(5,2)") << r.shown;
    EXPECT_TRUE(IsFillingName(first[1])) << r.shown;
  }
}

}  // namespace
