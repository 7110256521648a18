/*
 * Divides polynomials with rational coefficients, stored lowest degree first, by long division,
 * and writes them as text. DividePolynomials trims the divisor's top zero coefficients and then
 * cancels the dividend's coefficients from the top degree down, polling the stop flag at each
 * step. PolynomialDivisionExperiment divides one fixed integer polynomial by another: degree 10 by
 * degree 5 gives 6 quotient and 5 remainder coefficients.
 */
#include "research/polynomial_division.h"

#include <cstdint>

#include "foundation/stop_poll.h"

namespace {

std::vector<TRational> Integers(std::initializer_list<std::int64_t> values) {
  std::vector<TRational> out;
  for (std::int64_t v : values) out.emplace_back(TInt64::FromLongLong(v), TInt64::FromInt(1));
  return out;
}

// |c| as text, without the denominator when it is 1.
std::string MagnitudeText(const TRational& c) {
  TRational magnitude = c;
  magnitude.MakeAbsolute();
  std::string text = std::to_string(magnitude.Numerator().ToLongLong());
  if (magnitude.Denominator().ToLongLong() != 1) text += "/" + std::to_string(magnitude.Denominator().ToLongLong());
  return text;
}

}  // namespace

std::optional<TPolynomialQuotient> DividePolynomials(std::span<const TRational> dividend,
                                                     std::span<const TRational> divisor) {
  std::size_t size = divisor.size();
  while (size > 0 && divisor[size - 1].EqualsInt64(TInt64::FromInt(0))) --size;
  // An empty or all-zero divisor has no leading coefficient, so there is no quotient.
  if (size == 0) return std::nullopt;
  const std::size_t m = size - 1;  // the divisor's degree
  const TRational& lead = divisor[m];
  TPolynomialQuotient result;
  std::vector<TRational> r(dividend.begin(), dividend.end());
  // The padding gives the remainder m coefficients even when the dividend is shorter, and then the
  // quotient stays empty.
  if (r.size() < m) r.resize(m);
  if (dividend.size() > m) {
    result.quotient.assign(dividend.size() - m, TRational());
    TStopPoll poll;
    // Each step makes r[k] zero, so once k reaches m only r[0..m-1] can be nonzero, which
    // resize(m) keeps.
    for (std::size_t k = dividend.size(); k-- > m;) {
      poll.Step();
      const TRational c = TRationalQuotient(r[k], lead);
      result.quotient[k - m] = c;
      for (std::size_t j = 0; j <= m; ++j) r[k - m + j] = TRationalDifference(r[k - m + j], TRationalProduct(c, divisor[j]));
    }
  }
  r.resize(m);
  result.remainder = std::move(r);
  return result;
}

TPolynomialQuotient PolynomialDivisionExperiment() {
  const std::vector<TRational> dividend = Integers({9, 8, 7, 9, 8, 7, 9, 8, 7, 6, 5});
  const std::vector<TRational> divisor = Integers({5, 4, 3, 5, 4, 3});
  // The divisor is nonzero, so the optional always holds a value.
  return *DividePolynomials(dividend, divisor);
}

std::string PolynomialText(std::span<const TRational> coefficients) {
  std::string text;
  for (std::size_t k = coefficients.size(); k-- > 0;) {
    const TRational& c = coefficients[k];
    if (c.EqualsInt64(TInt64::FromInt(0))) continue;
    const bool negative = c.LessThanInt64(TInt64::FromInt(0));
    if (text.empty()) text = negative ? "-" : "";
    else text += negative ? " - " : " + ";
    const std::string magnitude = MagnitudeText(c);
    // A magnitude of 1 is dropped before x but kept for the constant, so -1 at degree 2 gives
    // "-x^2".
    if (k == 0 || magnitude != "1") text += magnitude;
    if (k > 0) text += (magnitude != "1" ? " x" : "x") + (k > 1 ? "^" + std::to_string(k) : "");
  }
  return text.empty() ? "0" : text;
}
