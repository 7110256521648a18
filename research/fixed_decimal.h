// Signed fixed-point decimals with ten digits before and ten after the point.
//
// A research estimate sums a short alternating series whose terms are
// (-1)^(a+1) (81 a^2 4^a - 12) / 5^a: every term is a terminating decimal
// (5^-a = 2^a 10^-a), so a decimal representation with enough places holds
// it exactly, where a binary double would round. Twenty digits, ten each
// side of the point, suffice for the first terms.
//
// The arithmetic is schoolbook digit arithmetic. What falls outside the
// twenty places is dropped, on purpose and without rounding: a carry out of
// the highest integer digit, and digits moved past the last fraction place
// by a multiplication. Zero may carry either sign.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TFixedDecimal {
 public:
  static constexpr int kDigits = 20;    // digits[0..9] integer part, [10..19] fraction
  static constexpr int kUnitsPlace = 9;  // digits[9] holds the units

  TFixedDecimal() { Clear(); }

  // All digits 0, sign +1.
  TFixedDecimal& Clear();

  // this := this + other, with the signs (a carry out of digits[0] is dropped).
  void Add(const TFixedDecimal& other);
  // this := this x multiplier on the magnitudes; this number keeps its own
  // sign (the multiplier's sign is not used). Overflow past ten integer
  // digits and digits past the tenth fraction place are dropped.
  void Multiply(const TFixedDecimal& multiplier);
  // this := the digits of source times one digit (0..9), moved by shift
  // places towards the more significant end (negative: towards the less
  // significant end); digits moved past either end are dropped. The sign of
  // this is not touched.
  void MultiplyByDigit(const TFixedDecimal& source, int digit, int shift);

  // "-" for a negative sign, the ten integer digits (leading zeros kept),
  // ".", the ten fraction digits and CR LF.
  std::string Text() const;

  int Digit(int place) const { return digits_[static_cast<std::size_t>(place)]; }
  void SetDigit(int place, int digit) { digits_[static_cast<std::size_t>(place)] = digit; }
  int Sign() const { return sign_; }
  void SetSign(int sign) { sign_ = sign < 0 ? -1 : 1; }

  // The decimal digits of a non-negative whole number, written from the
  // units place upwards (digits above the ten integer places are dropped).
  static TFixedDecimal FromWhole(std::uint64_t value);

 private:
  std::array<std::int32_t, kDigits> digits_{};
  std::int32_t sign_ = 1;
};

// The term (-1)^(a+1) (81 a^2 4^a - 12) / 5^a of the series, for a >= 1,
// formed digit by digit as the research estimate does (so the twenty-digit
// truncations are those of the estimate).
TFixedDecimal DecimalTerm(unsigned a);

// The sum of the terms a = 1 and a = 2 (62.4 - 206.88 = -144.48), as text.
std::string DecimalSeriesSum();
