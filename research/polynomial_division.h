// Long division of polynomials with rational coefficients, exactly.
//
// A polynomial is its coefficient list from x^0 upwards. Dividing n by d
// (d's highest coefficient c non-zero, degree m) runs from the highest power
// of n down to x^m: the quotient coefficient of x^(k-m) is r_k / c, and that
// multiple of d, shifted by k - m, is taken from the running remainder r.
// What is left has degree below m, and n = q d + r.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/rational.h"

struct TPolynomialQuotient {
  std::vector<TRational> quotient;   // empty when deg n < deg d
  std::vector<TRational> remainder;  // deg d coefficients (x^0 .. x^(m-1))
};

// The quotient and remainder of dividend by divisor. High zero coefficients
// of the divisor are ignored; nullopt for the zero divisor. Costs
// O(deg n * deg d) checked operations; throws Out_of_Range when a numerator
// or denominator leaves 64 bits. Polls the stop flag.
std::optional<TPolynomialQuotient> DividePolynomials(std::span<const TRational> dividend,
                                                     std::span<const TRational> divisor);

// The fixed pair of the probe: 5x^10 + 6x^9 + 7x^8 + 8x^7 + 9x^6 + 7x^5 +
// 8x^4 + 9x^3 + 7x^2 + 8x + 9 divided by 3x^5 + 4x^4 + 5x^3 + 3x^2 + 4x + 5
// (coefficients 9 8 7 9 8 7 9 8 7 6 5 and 5 4 3 5 4 3 from x^0).
TPolynomialQuotient PolynomialDivisionExperiment();

// "5/3 x^5 - 2/9 x^4 + ... - 1085/729"; "0" for no terms.
std::string PolynomialText(std::span<const TRational> coefficients);
