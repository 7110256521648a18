/*
 * Holds a monomial for order r: a rational GMP factor, a carried count, and r/2 integer exponents
 * indexed by quantum integer. Reset sizes the exponents for an order, and ExponentCount follows
 * that size, so Reset must come before any exponent is set. Multiply and Divide combine the
 * factors and carried counts, and add or subtract exponents with overflow checks. Add merges only
 * terms whose exponents match. Step and FactorialSteps shift the exponent of one quantum integer,
 * or of a run of them.
 */
#include "invariants/quantum_monomial.h"

#include <sstream>
#include <stdexcept>

#include "foundation/checked_int64.h"

void TQuantumMonomial::Reset(int r) {
  order_ = r;
  factor_ = 0;
  carried_ = 0;
  // For example, r = 7 gives 3 exponents, and a negative order gives none.
  exponents_.assign(r < 0 ? 0 : static_cast<std::size_t>(r / 2), 0);
}

void TQuantumMonomial::Clear() {
  order_ = -1;
  factor_ = 0;
  carried_ = 0;
  exponents_.clear();
}

void TQuantumMonomial::SetConstant(std::int64_t v) {
  factor_ = mpq_class(mpz_class(static_cast<long>(v)));
  carried_ = 0;
  // The order and the number of exponents stay as they are; only their values are cleared.
  for (std::int64_t& e : exponents_) e = 0;
}

void TQuantumMonomial::SetExponent(int i, std::int64_t e) {
  if (i >= 0 && i < ExponentCount()) exponents_[static_cast<std::size_t>(i)] = e;
}

std::int64_t TQuantumMonomial::Exponent(int i) const {
  return i >= 0 && i < ExponentCount() ? exponents_[static_cast<std::size_t>(i)] : 0;
}

void TQuantumMonomial::MakeZero() { SetConstant(0); }

void TQuantumMonomial::Multiply(const TQuantumMonomial& m) {
  if (IsZero()) return;
  // A zero absorbs everything: this monomial stays zero, or becomes zero through MakeZero, which
  // also clears its exponents.
  if (m.IsZero()) {
    MakeZero();
    return;
  }
  factor_ *= m.factor_;
  carried_ += m.carried_;
  // The loop runs over this monomial's exponents. Indices that m lacks read as 0 through Exponent.
  for (int i = 0; i < ExponentCount(); ++i) {
    exponents_[static_cast<std::size_t>(i)] =
        CheckedSum(exponents_[static_cast<std::size_t>(i)], m.Exponent(i));
  }
}

void TQuantumMonomial::Divide(const TQuantumMonomial& m) {
  if (IsZero()) return;
  if (m.IsZero()) throw std::domain_error("division by a zero quantum monomial");
  factor_ /= m.factor_;
  carried_ -= m.carried_;
  for (int i = 0; i < ExponentCount(); ++i) {
    const std::int64_t e = m.Exponent(i);
    // Negating INT64_MIN would overflow, so that case is reported before the subtraction is
    // attempted.
    if (e == INT64_MIN) throw Out_of_Range(TInt64::FromLongLong(exponents_[static_cast<std::size_t>(i)]), TInt64::FromLongLong(e), kOverflowAddNonNegative);
    exponents_[static_cast<std::size_t>(i)] = CheckedSum(exponents_[static_cast<std::size_t>(i)], -e);
  }
}

void TQuantumMonomial::MultiplyByInt64(std::int64_t a) {
  if (IsZero()) return;
  if (a == 0) {
    MakeZero();
    return;
  }
  factor_ *= mpq_class(mpz_class(static_cast<long>(a)));
}

int TQuantumMonomial::CompareExponents(const TQuantumMonomial& m) const {
  const int n = ExponentCount() > m.ExponentCount() ? ExponentCount() : m.ExponentCount();
  for (int i = 0; i < n; ++i) {
    // The comparison runs over the longer length, with missing entries read as 0. It returns 1
    // when this monomial is smaller at the first difference, 3 when larger, and 2 when all
    // exponents are equal. For example, (0,2) against (0,3) gives 1.
    if (Exponent(i) != m.Exponent(i)) return Exponent(i) < m.Exponent(i) ? 1 : 3;
  }
  return 2;
}

int TQuantumMonomial::Add(const TQuantumMonomial& m) {
  if (m.IsZero()) return 1;
  if (IsZero()) {
    *this = m;
    return 1;
  }
  // Returning 0 tells the caller to keep m as a separate term. The carried counts are neither
  // compared nor summed here.
  if (CompareExponents(m) != 2) return 0;
  factor_ += m.factor_;
  if (factor_ == 0) MakeZero();
  return 1;
}

bool TQuantumMonomial::Equals(const TQuantumMonomial& m) const {
  if (order_ != m.order_ || factor_ != m.factor_) return false;
  // Index 0 and the carried count take no part in equality.
  for (int i = 1; i < ExponentCount(); ++i) {
    if (Exponent(i) != m.Exponent(i)) return false;
  }
  return true;
}

void TQuantumMonomial::Step(unsigned a, std::int64_t delta, bool multiplying) {
  const unsigned r = order_ < 0 ? 0u : static_cast<unsigned>(order_);
  // The index folds to r - a when that is smaller. With r = 10 and a = 7, the index becomes 3, and
  // exponent index 2 changes. With a = r, it becomes 0.
  if (a <= r && r - a < a) a = r - a;
  if (a == 0) {
    if (multiplying) MakeZero();
    return;
  }
  // An index of 1 changes nothing.
  if (a == 1 || IsZero()) return;
  const int i = static_cast<int>(a) - 1;
  if (i >= ExponentCount()) return;
  exponents_[static_cast<std::size_t>(i)] = CheckedSum(exponents_[static_cast<std::size_t>(i)], delta);
}

void TQuantumMonomial::FactorialSteps(unsigned n, std::int64_t delta, bool multiplying) {
  if (IsZero() || n < 2) return;
  // With n = 4, steps are taken for 2, 3 and 4, stopping early if the monomial becomes zero.
  for (unsigned b = 2; b <= n && !IsZero(); ++b) Step(b, delta, multiplying);
}

std::string TQuantumMonomial::ToText() const {
  std::ostringstream text;
  const bool one = factor_ == 1;
  const bool minusOne = factor_ == -1;
  if (minusOne) {
    text << '-';
  } else if (!one) {
    text << factor_.get_str();
  }
  if (IsZero()) return text.str();
  if (!one && !minusOne) text << '*';
  text << '{';
  // Exponents are printed from index 1. For example, factor 3/2 with exponents (x,1,-2) prints
  // "3/2*{1,-2}".
  for (int i = 1; i < ExponentCount(); ++i) {
    if (i > 1) text << ',';
    text << Exponent(i);
  }
  text << '}';
  return text.str();
}
