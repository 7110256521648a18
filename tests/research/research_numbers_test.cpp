// Fixed-point decimals, integer twist bounds and census text statistics:
// small exact routines, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/checked_int64.h"
#include "research/census_statistics.h"
#include "research/experiment.h"
#include "research/fixed_decimal.h"
#include "research/twist_bounds.h"

namespace {

TFixedDecimal Decimal(const std::string& text) {
  // "[-]digits[.digits]" into the twenty places.
  TFixedDecimal number;
  std::size_t at = 0;
  if (!text.empty() && text[0] == '-') {
    number.SetSign(-1);
    at = 1;
  }
  const std::size_t point = text.find('.');
  const std::size_t wholeEnd = point == std::string::npos ? text.size() : point;
  for (std::size_t i = at; i < wholeEnd; ++i) {
    number.SetDigit(TFixedDecimal::kUnitsPlace - static_cast<int>(wholeEnd - 1 - i), text[i] - '0');
  }
  if (point != std::string::npos) {
    for (std::size_t i = point + 1; i < text.size(); ++i) {
      number.SetDigit(TFixedDecimal::kUnitsPlace + static_cast<int>(i - point), text[i] - '0');
    }
  }
  return number;
}

TEST(FixedDecimal, AdditionMultiplicationAndTextByTable) {
  struct Case {
    const char* left;
    char op;
    const char* right;
    const char* text;
  } cases[] = {
      {"0", '+', "0", "0000000000.0000000000\r\n"},
      {"2", '+', "-3", "-0000000001.0000000000\r\n"},
      {"-3", '+', "2", "-0000000001.0000000000\r\n"},
      {"-2", '+', "2", "-0000000000.0000000000\r\n"},  // equal magnitudes keep this sign
      {"9999999999", '+', "1", "0000000000.0000000000\r\n"},  // the top carry is dropped
      {"0.9999999999", '+', "0.0000000001", "0000000001.0000000000\r\n"},
      {"12.5", '+', "-0.75", "0000000011.7500000000\r\n"},  // a borrow across the point
      {"0.2", '*', "0.2", "0000000000.0400000000\r\n"},
      {"0.0000000001", '*', "0.1", "0000000000.0000000000\r\n"},  // moved past the last place
      {"-1.5", '*', "-4", "-0000000006.0000000000\r\n"},  // this keeps its own sign
      {"99999", '*', "99999", "9999800001.0000000000\r\n"},
      {"123456789", '*', "1000", "3456789000.0000000000\r\n"},  // overflow dropped
  };
  for (const Case& c : cases) {
    TFixedDecimal left = Decimal(c.left);
    const TFixedDecimal right = Decimal(c.right);
    if (c.op == '+') {
      left.Add(right);
    } else {
      left.Multiply(right);
    }
    EXPECT_EQ(left.Text(), c.text) << c.left << ' ' << c.op << ' ' << c.right;
  }
}

TEST(FixedDecimal, MultiplyByDigitMovesAndDropsDigits) {
  TFixedDecimal number = Decimal("12.34");
  number.SetSign(-1);
  TFixedDecimal product;
  product.MultiplyByDigit(number, 3, 1);  // x 30, the sign of the target is kept
  EXPECT_EQ(product.Text(), "0000000370.2000000000\r\n");
  product.MultiplyByDigit(Decimal("0.0000000012"), 1, -1);
  EXPECT_EQ(product.Text(), "0000000000.0000000001\r\n");
}

TEST(FixedDecimal, SeriesTermsAndTheirSum) {
  EXPECT_EQ(DecimalTerm(1).Text(), "0000000062.4000000000\r\n");    // (324 - 12) / 5
  EXPECT_EQ(DecimalTerm(2).Text(), "-0000000206.8800000000\r\n");  // -(5184 - 12) / 25
  EXPECT_EQ(DecimalSeriesSum(), "-0000000144.4800000000\r\n");
}

TEST(TwistBounds, KnownValuesByTable) {
  struct Case {
    std::int64_t a, b, c, d, combined, bound;
  } cases[] = {
      {3, -1, 2, 1, 3, 0},  // small opposite twists cancel in part: 3 + 2 - 2
      {3, 1, 2, 1, 5, 0},   // equal signs: no cancellation
      {3, -4, 2, 1, 11, 0},  // |b| >= a: no cancellation
      {1, 0, 5, 0, 0, 10},  // f = 6, g = 1, e = -5: the bound f - g - e
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombinedTwistCount(c.a, c.b, c.c, c.d), c.combined) << c.a << ' ' << c.b;
    EXPECT_EQ(TwistBound(c.a, c.b, c.c, c.d), c.bound) << c.a << ' ' << c.b;
  }
  // Both pieces (1, 0), (1, 0): S = 2, T = 0, U1 = U2 = 0, so S - T - U = 2.
  EXPECT_EQ(TangleSumBound(1, 0, 1, 0, 1, 0, 1, 0), 2);
  // With no twists (E = O = 0) the unreflected sum is one of the sixteen.
  EXPECT_GE(MaxTangleSumBound(1, 0, 1, 0, 0, 1, 0, 1, 0, 0), 2);
  EXPECT_THROW(CombinedTwistCount(INT64_MAX, 2, 1, 1), Out_of_Range);
}

constexpr const char* kCensus =
    "ty 8\r\n"
    "a H_1=Z_5 \r\n"
    "b H_1=0\r\n"
    "==\r\n"
    "ty 9\n"
    "c H_1=Z_5\n"
    "d H_1=Z_2+Z_4\tx\n"
    "e H_1=Z_5,\n"        // not followed by a separator: not counted
    "f H_1=Z_3+Z_3+Z_3\n"  // not a tallied group
    "==\n"
    "ty 10\n"
    "g H_1=Z\r\n"
    "==\n";

TEST(CensusStatistics, TalliesPerSectionSumToTheEntries) {
  const std::string report = PrintHomologyTypes(kCensus);
  EXPECT_NE(report.find("8\t2\t2\t1.000000\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("9\t3\t4\t1.333333\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("32\t4\t5\t1.250000\r\n"), std::string::npos) << report;
  // Sections ty 8 .. ty 32: 25 counts per group.
  EXPECT_NE(report.find("H_1=Z_5\t1;1;" + std::string(23, ';') + "\t2\r\n"), std::string::npos);
  EXPECT_NE(report.find("H_1=Z\t;;1;" + std::string(22, ';') + "\t1\r\n"), std::string::npos);
  EXPECT_EQ(report.find("H_1=Z_3+Z_3"), std::string::npos);
  // No section at all: nothing occurs, and the mean is 0, not a division by 0.
  EXPECT_NE(PrintHomologyTypes("H_1=Z_5 \n").find("32\t0\t0\t0.000000\r\n"), std::string::npos);
}

// The words no tally can count, with their lines (LF, CR LF and a lone CR
// each end one), in text order.
TEST(CensusStatistics, UntalliedWordsAreNamedWithTheirLines) {
  const std::vector<TUntalliedCensusWord> words = UntalliedCensusWords(
      "ty 8\r\n"
      "a H_1=Z_5 b H_1=? \r\n"
      "c H_1=Zq\rd H_1=Z_99999999999\n"
      "e H_1=Z_3+Z_3+Z_3 f H_1=Z_5, g H_1=0\n"  // groups, on the list or off it
      "==\n"
      "ty 4294967296\n"
      "ty 40\n");
  std::vector<std::pair<unsigned, std::string>> found;
  for (const TUntalliedCensusWord& word : words) found.emplace_back(word.line, word.word);
  EXPECT_EQ(found, (std::vector<std::pair<unsigned, std::string>>{
                       {2, "H_1=?"}, {3, "H_1=Zq"}, {4, "H_1=Z_99999999999"}, {7, "ty 4294967296"}}));
  EXPECT_TRUE(UntalliedCensusWords(kCensus).empty());
}

TEST(CensusStatistics, CleaningDropsExactlyTheMatchingLines) {
  const TCleanedText cleaned = CleanTableText(
      "L6^3_21 kept\n"
      "L6^3_7 dropped\r\n"
      "Type2 dropped\n"
      "L7^3_3 Type2 dropped by the link\n"
      "L6^3_30 L7^3_1 kept: the first pattern found decides\n"
      "L9^4_ no number, kept\n"
      "plain");
  EXPECT_EQ(cleaned.text,
            "L6^3_21 kept\r\n"
            "L6^3_30 L7^3_1 kept: the first pattern found decides\r\n"
            "L9^4_ no number, kept\r\n"
            "plain\r\n");
  EXPECT_EQ(cleaned.kept, 4u);
  EXPECT_EQ(cleaned.dropped, (std::vector<unsigned>{1, 1, 0, 0, 0, 1}));
}

TEST(CensusStatistics, ExperimentsRunAndRefuseBadInput) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_numbers_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* input;
    TExperimentStatus status;
    const char* reportHolds;
  } cases[] = {
      {"decimal-series", {}, "", TExperimentStatus::kDone, "sum\t-0000000144.4800000000\n"},
      {"decimal-series", {"1"}, "", TExperimentStatus::kUsage, ""},
      {"twist-bounds", {"3", "-1", "2", "1"}, "", TExperimentStatus::kDone, "CombinedTwistCount 3\n"},
      {"twist-bounds", {"3", "x1", "2", "1"}, "", TExperimentStatus::kUsage, ""},
      {"twist-bounds", {"3", "4294967296", "2", "1"}, "", TExperimentStatus::kUsage, ""},
      {"twist-bounds", {"1", "2", "3"}, "", TExperimentStatus::kUsage, ""},
      {"census-statistics", {}, kCensus, TExperimentStatus::kDone, "H_1=Z_5\t1;1;"},
      {"census-statistics", {"clean"}, "Type2\nkept\n", TExperimentStatus::kDone, "Kept 1 lines\n"},
      {"census-statistics", {}, " \n", TExperimentStatus::kRefused, ""},
      // A text that is no census would give all-zero tallies.
      {"census-statistics", {}, "hello world\n", TExperimentStatus::kRefused, ""},
      {"census-statistics", {}, "ty 8\nno homology here\n==\n", TExperimentStatus::kRefused, ""},
      {"census-statistics", {"clean"}, "hello world\n", TExperimentStatus::kRefused, ""},
      {"census-statistics", {"tidy"}, kCensus, TExperimentStatus::kUsage, ""},
      // A word that names no group counts nowhere, as a group off the list
      // does, and so does a section no heading "ty 8" .. "ty 32" finds.
      {"census-statistics", {}, "ty 8\nH_1=garbage\n==\n", TExperimentStatus::kDone, "8\t0\t0\t0.000000\n"},
      {"census-statistics", {}, "ty 8\nm1 H_1=Z_5 \nx H_1=? \n==\n", TExperimentStatus::kDone,
       "8\t1\t1\t1.000000\n"},
      {"census-statistics", {}, "ty 4294967296\nH_1=Z_5 \n==\n", TExperimentStatus::kDone, "32\t0\t0\t0.000000\n"},
      // Groups the tallies leave out are groups still, and may end with a comma.
      {"census-statistics", {}, "ty 8\nH_1=Z_2+Z_2+Z_2\nH_1=Z_5, x\nH_1=0\n==\n", TExperimentStatus::kDone,
       "H_1=0\t1;"},
  };
  for (const Case& c : cases) {
    const TExperimentDriver* driver = FindExperiment(c.name);
    ASSERT_NE(driver, nullptr) << c.name;
    TExperimentRun run(folder, c.arguments, c.input);
    const TExperimentResult result = RunExperiment(*driver, run);
    EXPECT_EQ(result.status, c.status) << c.name << ' ' << result.message;
    EXPECT_NE(run.ReportText().find(c.reportHolds), std::string::npos) << run.ReportText();
  }
  // The words that count nowhere are named beside the report, with their lines.
  const TExperimentDriver* driver = FindExperiment("census-statistics");
  TExperimentRun run(folder, {}, "ty 8\nm1 H_1=Z_5 \nx H_1=? \n==\nty 4294967296\n");
  ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
  ASSERT_EQ(run.Notes().size(), 1u);
  EXPECT_NE(run.Notes()[0].find("2 words"), std::string::npos) << run.Notes()[0];
  EXPECT_NE(run.Notes()[0].find("line 3 'H_1=?', line 5 'ty 4294967296'"), std::string::npos) << run.Notes()[0];
  TExperimentRun clean(folder, {}, kCensus);
  ASSERT_EQ(RunExperiment(*driver, clean).status, TExperimentStatus::kDone);
  EXPECT_TRUE(clean.Notes().empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
