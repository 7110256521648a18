/*
 * Implements checked arithmetic for TInt64 and for plain 32- and 64-bit values with the compiler's
 * overflow builtins, throwing Out_of_Range with both operands and a code naming the failed test.
 * The plain 64-bit forms wrap their arguments in TInt64 and use the by-value helpers, which work
 * on a copy of the left operand.
 */
#include "foundation/checked_int64.h"

#include <cmath>

namespace {

// The overflow of a sum can only happen for addends of one sign, and the sign
// of the left addend then names the failed test.
std::int32_t SumCode(std::int64_t left) {
  return left >= 0 ? kOverflowAddNonNegative : kOverflowAddNonPositive;
}

// A difference overflows only when the operands have opposite signs; the
// sign of the subtrahend names the failed test.
std::int32_t DifferenceCode(std::int64_t right) {
  return right < 0 ? kOverflowSubtractNonPositive : kOverflowSubtractNonNegative;
}

}  // namespace

void TInt64::Negate(TInt64& result) const {
  // Computed as 0 - value, so INT64_MIN fails the subtraction and throws code 77 with a zero left
  // operand.
  result = TInt64Difference(TInt64(), *this);
}

void TInt64::Add(const TInt64& other) {
  std::int64_t sum;
  if (__builtin_add_overflow(value_, other.value_, &sum)) {
    // The throw comes before value_ is written, so a caught overflow leaves this unchanged.
    throw Out_of_Range(*this, other, SumCode(value_));
  }
  value_ = sum;
}

void TInt64::Subtract(const TInt64& other) {
  std::int64_t difference;
  if (__builtin_sub_overflow(value_, other.value_, &difference)) {
    throw Out_of_Range(*this, other, DifferenceCode(other.value_));
  }
  value_ = difference;
}

void TInt64::Multiply(const TInt64& other) {
  std::int64_t product;
  // INT64_MIN is refused as a product: its absolute value exceeds INT64_MAX.
  if (__builtin_mul_overflow(value_, other.value_, &product) || product == INT64_MIN) {
    throw Out_of_Range(*this, other, kOverflowMultiply);
  }
  value_ = product;
}

TInt64 TInt64::Divide(const TInt64& other) {
  // INT64_MIN / -1 would be 2^63, one past INT64_MAX; both cases throw before value_ changes.
  if (other.value_ == 0 || (value_ == INT64_MIN && other.value_ == -1)) {
    throw Out_of_Range(*this, other, kOverflowDivide);
  }
  value_ /= other.value_;
  return *this;
}

TInt64 TInt64::SubtractInt(std::int32_t value) const {
  return TInt64Difference(*this, FromInt(value));
}

TInt64 TInt64Sum(TInt64 a, const TInt64& b) {
  a.Add(b);
  return a;
}

TInt64 TInt64Difference(TInt64 a, const TInt64& b) {
  a.Subtract(b);
  return a;
}

TInt64 TInt64Product(TInt64 a, const TInt64& b) {
  a.Multiply(b);
  return a;
}

TInt64 TInt64Quotient(TInt64 a, const TInt64& b) {
  return a.Divide(b);
}

TInt64 TInt64AbsValue(const TInt64& a) {
  // Negatives go through Negate, so INT64_MIN throws instead of returning itself.
  if (a.ToLongLong() >= 0) return a;
  TInt64 result;
  a.Negate(result);
  return result;
}

std::int64_t TInt64Abs(std::int64_t a) {
  return TInt64AbsValue(TInt64::FromLongLong(a)).ToLongLong();
}

std::int32_t AbsInt(std::int32_t x) {
  // 0 - x is checked, so INT_MIN, whose magnitude 2^31 has no 32-bit form, throws.
  return x < 0 ? CheckedIntDifference(0, x) : x;
}

std::int32_t AbsShort(std::int32_t x) {
  // Only the low 16 bits count, read as signed. For example, x = 0x18000 reads as -32768 and
  // returns 32768, which fits the 32-bit result.
  std::int32_t value = static_cast<std::int16_t>(static_cast<std::uint16_t>(x));
  return value < 0 ? -value : value;
}

int CountPowersOfFourBelow(std::uint64_t x) {
  int count = 0;
  // 4^i as a shift; 4^31 = 2^62 is the last power below 2^64.
  for (int i = 0; i < 32 && (std::uint64_t{1} << (2 * i)) <= x; ++i) ++count;
  return count;
}

double AbsDouble(double x) {
  return std::fabs(x);
}

std::int32_t CheckedIntSum(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum)) {
    // The operands are widened for the exception; the left addend's sign picks the code, as in the
    // 64-bit test.
    throw Out_of_Range(TInt64::FromInt(a), TInt64::FromInt(b), SumCode(a));
  }
  return sum;
}

std::int32_t CheckedIntDifference(std::int32_t a, std::int32_t b) {
  std::int32_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) {
    throw Out_of_Range(TInt64::FromInt(a), TInt64::FromInt(b), DifferenceCode(b));
  }
  return difference;
}

std::int32_t CheckedIntProduct(std::int32_t a, std::int32_t b) {
  std::int32_t product;
  if (__builtin_mul_overflow(a, b, &product)) {
    throw Out_of_Range(TInt64::FromInt(a), TInt64::FromInt(b), kOverflowMultiply);
  }
  return product;
}

std::int64_t CheckedSum(std::int64_t a, std::int64_t b) {
  return TInt64Sum(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}

std::int64_t CheckedDifference(std::int64_t a, std::int64_t b) {
  return TInt64Difference(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}

std::int64_t CheckedProduct(std::int64_t a, std::int64_t b) {
  return TInt64Product(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}

std::int64_t CheckedAbs(std::int64_t a) { return TInt64AbsValue(TInt64::FromLongLong(a)).ToLongLong(); }
