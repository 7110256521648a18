/*
 * Implements the checked Z[eps] arithmetic. Sum and Product route each coefficient operation
 * through the TInt64 helpers. Every two-part operation first computes both new coefficients into
 * locals and only then calls Set, so a helper that throws leaves the number as it was. Fibonacci64
 * supplies the coefficients for SetPowerOfEps, and ToText feeds Print.
 */
#include "foundation/epsilon_number.h"

#include "foundation/output.h"

namespace {

std::int64_t Sum(std::int64_t a, std::int64_t b) {
  return TInt64Sum(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}

std::int64_t Product(std::int64_t a, std::int64_t b) {
  return TInt64Product(TInt64::FromLongLong(a), TInt64::FromLongLong(b)).ToLongLong();
}

}  // namespace

std::int64_t Fibonacci64(std::int32_t k) {
  // The magnitude is formed in 64 bits, so negating INT32_MIN cannot overflow.
  const std::int64_t n = k < 0 ? -std::int64_t{k} : k;
  std::int64_t previous = 0;  // F(i)
  std::int64_t current = 1;   // F(i + 1)
  for (std::int64_t i = 0; i < n; ++i) {
    // Stop at F(n) without forming F(n + 1), which may not fit.
    if (i + 1 == n) {
      previous = current;
      break;
    }
    const std::int64_t next = Sum(previous, current);
    previous = current;
    current = next;
  }
  // Trace for k = -4: n = 4, previous reaches F(4) = 3, and n is even, so the result is -3 =
  // (-1)^5 F(4).
  const bool negate = k < 0 && n % 2 == 0;
  return negate ? -previous : previous;
}

std::int64_t TEpsilonNumber::Part(int index) const {
  return index == 0 ? a_ : index == 1 ? b_ : 0;
}

void TEpsilonNumber::SetPart(int index, std::int64_t value) {
  if (index == 0) a_ = value;
  if (index == 1) b_ = value;
}

void TEpsilonNumber::SetPowerOfEps(std::int32_t k) {
  // F(k) first: it throws for k = INT32_MIN, so k - 1 below cannot overflow.
  const std::int64_t b = Fibonacci64(k);
  // Trace for k = -1: b = F(-1) = 1 and a = F(-2) = -1, which gives eps - 1.
  const std::int64_t a = Fibonacci64(k - 1);
  Set(a, b);
}

void TEpsilonNumber::Add(const TEpsilonNumber& other) {
  const std::int64_t a = Sum(a_, other.a_);
  const std::int64_t b = Sum(b_, other.b_);
  Set(a, b);
}

void TEpsilonNumber::AddInteger(std::int64_t x) {
  // A single Sum writes a_ only after it succeeds, so no local is needed here.
  a_ = Sum(a_, x);
}

void TEpsilonNumber::Scale(std::int64_t k) {
  const std::int64_t a = Product(a_, k);
  const std::int64_t b = Product(b_, k);
  Set(a, b);
}

void TEpsilonNumber::Multiply(const TEpsilonNumber& other) {
  // The product b d is computed once because it appears in both coefficients: (ac + bd) + (ad + bc
  // + bd) eps.
  const std::int64_t bd = Product(b_, other.b_);
  const std::int64_t a = Sum(Product(a_, other.a_), bd);
  const std::int64_t b = Sum(Sum(Product(a_, other.b_), Product(b_, other.a_)), bd);
  Set(a, b);
}

std::string TEpsilonNumber::ToText() const {
  if (a_ == 0 && b_ == 0) return "0";
  std::string text;
  if (b_ != 0) {
    // Example: a = -1 and b = -1 give "-eps" followed by to_string(-1), so the text is "-eps-1";
    // the minus sign comes from to_string, which is why "+" is added only for a positive a_.
    if (b_ == -1) {
      text += '-';
    } else if (b_ != 1) {
      text += std::to_string(b_);
    }
    text += "eps";
  }
  if (a_ != 0) {
    if (a_ > 0 && b_ != 0) text += '+';
    text += std::to_string(a_);
  }
  return text;
}

void TEpsilonNumber::Print(TOutput& output) const { output.AppendText(ToText().c_str()); }
