/*
 * Implements the twenty-digit signed decimal as magnitude digits in digits_ with a separate sign_.
 * Add does sign-aware schoolbook addition or subtraction, and Multiply sums one shifted
 * MultiplyByDigit partial per multiplier digit with Add. DecimalTerm and DecimalSeriesSum build
 * the series on top of these, so every truncation shows in their results.
 */
#include "research/fixed_decimal.h"

TFixedDecimal& TFixedDecimal::Clear() {
  digits_.fill(0);
  sign_ = 1;
  return *this;
}

TFixedDecimal TFixedDecimal::FromWhole(std::uint64_t value) {
  TFixedDecimal number;
  // Fills from digits[9] upwards: 81 gives digits[9] = 1 and digits[8] = 8, and nothing is written
  // above the tenth integer place.
  for (int place = kUnitsPlace; place >= 0 && value != 0; --place) {
    number.SetDigit(place, static_cast<int>(value % 10));
    value /= 10;
  }
  return number;
}

void TFixedDecimal::Add(const TFixedDecimal& other) {
  if (sign_ == other.sign_) {
    int carry = 0;
    for (int i = kDigits - 1; i >= 0; --i) {
      const int sum = digits_[static_cast<std::size_t>(i)] + other.Digit(i) + carry;
      digits_[static_cast<std::size_t>(i)] = sum % 10;
      carry = sum / 10;
    }
    return;  // a carry out of the highest place is dropped
  }
  // Opposite signs: subtract the smaller magnitude from the larger; equal
  // magnitudes count as this being the larger, so x + (-x) keeps x's sign.
  bool thisLarger = true;
  // Index 0 is the most significant place, so the first differing digit decides; 62.4 against
  // 206.88 first differs at digits[7], where 0 < 2.
  for (int i = 0; i < kDigits; ++i) {
    if (Digit(i) != other.Digit(i)) {
      thisLarger = Digit(i) > other.Digit(i);
      break;
    }
  }
  const TFixedDecimal& larger = thisLarger ? *this : other;
  const TFixedDecimal& smaller = thisLarger ? other : *this;
  std::array<std::int32_t, kDigits> difference{};
  int borrow = 0;
  for (int i = kDigits - 1; i >= 0; --i) {
    int d = larger.Digit(i) - smaller.Digit(i) - borrow;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    difference[static_cast<std::size_t>(i)] = d;
  }
  digits_ = difference;
  // The result takes the sign of the larger magnitude: 62.4 + (-206.88) gives 144.48, and the sign
  // flips to -1.
  if (!thisLarger) sign_ = -sign_;
}

void TFixedDecimal::MultiplyByDigit(const TFixedDecimal& source, int digit, int shift) {
  // Read the source first: it may be this very number.
  const std::array<std::int32_t, kDigits> from = source.digits_;
  digits_.fill(0);
  int carry = 0;
  for (int i = kDigits - 1; i >= 0; --i) {
    // Source place i lands at i - shift. With shift -1, a units digit of 1 times 2 lands at
    // digits[10], which gives 0.2.
    const int target = i - shift;
    if (target < 0 || target >= kDigits) continue;
    carry += digit * from[static_cast<std::size_t>(i)];
    digits_[static_cast<std::size_t>(target)] = carry % 10;
    carry /= 10;
  }
}

void TFixedDecimal::Multiply(const TFixedDecimal& multiplier) {
  TFixedDecimal accumulator;
  TFixedDecimal partial;
  for (int i = 0; i < kDigits; ++i) {
    // Multiplier digit i has the place value 10^(9 - i).
    partial.MultiplyByDigit(*this, multiplier.Digit(i), kUnitsPlace - i);
    // Partials are summed as magnitudes, so each is made positive and the accumulator never
    // subtracts; only digits_ is copied back, so this number keeps its own sign.
    partial.SetSign(1);
    accumulator.Add(partial);
  }
  digits_ = accumulator.digits_;
}

std::string TFixedDecimal::Text() const {
  std::string text;
  if (sign_ < 0) text += '-';
  for (int i = 0; i < kDigits; ++i) {
    if (i == kUnitsPlace + 1) text += '.';
    text += static_cast<char>('0' + Digit(i));
  }
  text += "\r\n";
  return text;
}

TFixedDecimal DecimalTerm(unsigned a) {
  TFixedDecimal x = TFixedDecimal::FromWhole(81);
  TFixedDecimal w = TFixedDecimal::FromWhole(a);
  x.Multiply(w);
  x.Multiply(w);  // 81 a^2
  w = TFixedDecimal::FromWhole(4);
  for (unsigned i = 0; i < a; ++i) x.Multiply(w);  // 81 a^2 4^a
  TFixedDecimal y = TFixedDecimal::FromWhole(12);
  y.SetSign(-1);
  x.Add(y);
  TFixedDecimal fifth;  // 0.2
  fifth.SetDigit(TFixedDecimal::kUnitsPlace + 1, 2);
  TFixedDecimal z = TFixedDecimal::FromWhole(1);
  for (unsigned i = 0; i < a; ++i) z.Multiply(fifth);  // 5^-a
  x.Multiply(z);
  // The sign is set last and overrides the positive magnitude arithmetic: a = 1 gives +62.4 ((324
  // - 12) x 0.2), and a = 2 gives -206.88 ((5184 - 12) x 0.04).
  x.SetSign(a % 2 == 1 ? 1 : -1);
  return x;
}

std::string DecimalSeriesSum() {
  TFixedDecimal sum;
  for (unsigned a = 1; a <= 2; ++a) sum.Add(DecimalTerm(a));
  return sum.Text();
}
