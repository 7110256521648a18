// Exact long division of polynomials: divisions worked by hand, the identity
// n = q d + r on the probe's pair, and the experiment's report.
#include "research/polynomial_division.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "research/experiment.h"

namespace {

TRational Q(std::int64_t numerator, std::int64_t denominator = 1) {
  return TRational(TInt64::FromLongLong(numerator), TInt64::FromLongLong(denominator));
}

using TCoefficients = std::vector<TRational>;

TEST(PolynomialDivision, DivisionsWorkedByHand) {
  const struct {
    TCoefficients dividend, divisor, quotient, remainder;
  } cases[] = {
      // (x^2 - 1) / (x - 1) = x + 1
      {{Q(-1), Q(0), Q(1)}, {Q(-1), Q(1)}, {Q(1), Q(1)}, {Q(0)}},
      // (x^3 + 2) / (2x) = x^2 / 2, remainder 2
      {{Q(2), Q(0), Q(0), Q(1)}, {Q(0), Q(2)}, {Q(0), Q(0), Q(1, 2)}, {Q(2)}},
      // (x^2 + x + 1) / (x + 1) = x, remainder 1
      {{Q(1), Q(1), Q(1)}, {Q(1), Q(1)}, {Q(0), Q(1)}, {Q(1)}},
      // a lower degree than the divisor: no quotient, the dividend remains
      {{Q(3), Q(4)}, {Q(1), Q(0), Q(1)}, {}, {Q(3), Q(4)}},
      // a constant dividend under a higher divisor is padded to its degree
      {{Q(5)}, {Q(1), Q(1), Q(1)}, {}, {Q(5), Q(0)}},
      // by a constant: every coefficient divided, nothing remains
      {{Q(1), Q(2), Q(3)}, {Q(3)}, {Q(1, 3), Q(2, 3), Q(1)}, {}},
      // zeros above the divisor's degree do not count: (x^2 - 1) / (x + 1)
      {{Q(-1), Q(0), Q(1)}, {Q(1), Q(1), Q(0)}, {Q(-1), Q(1)}, {Q(0)}},
  };
  for (const auto& c : cases) {
    const std::optional<TPolynomialQuotient> division = DividePolynomials(c.dividend, c.divisor);
    ASSERT_TRUE(division.has_value()) << PolynomialText(c.dividend);
    EXPECT_EQ(division->quotient, c.quotient) << PolynomialText(c.dividend) << " / " << PolynomialText(c.divisor);
    EXPECT_EQ(division->remainder, c.remainder) << PolynomialText(c.dividend) << " / " << PolynomialText(c.divisor);
  }
  EXPECT_FALSE(DividePolynomials(TCoefficients{Q(1)}, TCoefficients{}).has_value());
  EXPECT_FALSE(DividePolynomials(TCoefficients{Q(1)}, TCoefficients{Q(0), Q(0)}).has_value());
  // Coefficients beyond 64 bits are refused, not wrapped.
  const TCoefficients huge{Q(0), Q(0), Q(INT64_MAX)};
  EXPECT_THROW(DividePolynomials(huge, TCoefficients{Q(1), Q(1, INT64_MAX)}), Out_of_Range);
}

TEST(PolynomialDivision, TheProbePairDividesExactly) {
  const TPolynomialQuotient division = PolynomialDivisionExperiment();
  // The leading quotient is 5/3; the rest worked out by the long division.
  const TCoefficients quotient{Q(-1085, 729), Q(-205, 243), Q(127, 81), Q(-4, 27), Q(-2, 9), Q(5, 3)};
  const TCoefficients remainder{Q(11986, 729), Q(13247, 729), Q(7), Q(9799, 729), Q(11060, 729)};
  EXPECT_EQ(division.quotient, quotient);
  EXPECT_EQ(division.remainder, remainder);
  // n = q d + r, coefficient by coefficient.
  const std::int64_t n[] = {9, 8, 7, 9, 8, 7, 9, 8, 7, 6, 5};
  const std::int64_t d[] = {5, 4, 3, 5, 4, 3};
  for (int k = 0; k <= 10; ++k) {
    TRational sum = k < 5 ? remainder[static_cast<std::size_t>(k)] : Q(0);
    for (int j = 0; j <= 5; ++j) {
      if (k - j >= 0 && k - j <= 5) sum = TRationalSum(sum, TRationalTimesInt64(quotient[static_cast<std::size_t>(k - j)], TInt64::FromLongLong(d[j])));
    }
    EXPECT_EQ(sum, Q(n[k])) << "x^" << k;
  }
}

TEST(PolynomialDivision, ExperimentReportsQuotientAndRemainder) {
  EXPECT_EQ(PolynomialText(TCoefficients{Q(-1), Q(0), Q(1)}), "x^2 - 1");
  EXPECT_EQ(PolynomialText(TCoefficients{Q(0), Q(-1), Q(1, 2)}), "1/2 x^2 - x");
  EXPECT_EQ(PolynomialText(TCoefficients{}), "0");

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_division_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {"division"}, "");
  ASSERT_EQ(RunExperiment(*FindExperiment("piece-estimates"), run).status, TExperimentStatus::kDone);
  EXPECT_NE(run.ReportText().find("quotient  5/3 x^5 - 2/9 x^4 - 4/27 x^3 + 127/81 x^2 - 205/243 x - 1085/729\n"
                                  "remainder 11060/729 x^4 + 9799/729 x^3 + 7 x^2 + 13247/729 x + 11986/729\n"),
            std::string::npos)
      << run.ReportText();
  TExperimentRun extra(folder, {"division", "more"}, "");
  EXPECT_EQ(RunExperiment(*FindExperiment("piece-estimates"), extra).status, TExperimentStatus::kUsage);
  std::filesystem::remove_all(folder);
}

}  // namespace
