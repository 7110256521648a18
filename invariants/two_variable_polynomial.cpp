/*
 * Implements sparse two-variable Laurent polynomials with integer coefficients, held as a vector
 * of terms sorted by first and then second exponent. AddTerm is the one merge step: it finds the
 * sorted position by binary search, adds the coefficients with a checked sum, erases a term that
 * cancels and inserts a new one otherwise. The other sums, differences and products are built on
 * AddTerm or rewrite a copy of the terms and assign it at the end. Printing goes term by term
 * through TTwoVariableTerm::Print, with AppendPower writing each letter.
 */
#include "invariants/two_variable_polynomial.h"

#include <algorithm>
#include <string>

#include "foundation/checked_int64.h"
#include "foundation/output.h"
#include "invariants/laurent_polynomial.h"

namespace {

bool ExponentsEqual(const TTwoVariableTerm& a, const TTwoVariableTerm& b) {
  return a.exponent1 == b.exponent1 && a.exponent2 == b.exponent2;
}

// Lexicographic on (exponent1, exponent2), the order terms_ is kept in; the coefficient plays no
// part.
bool ExponentsLess(const TTwoVariableTerm& a, const TTwoVariableTerm& b) {
  if (a.exponent1 != b.exponent1) return a.exponent1 < b.exponent1;
  return a.exponent2 < b.exponent2;
}

std::int64_t Negated(std::int64_t a) {
  TInt64 result;
  TInt64::FromLongLong(a).Negate(result);
  return result.ToLongLong();
}

// Exponent 0 writes nothing and 1 writes the bare letter. A negative exponent is braced, so 'u'
// with -1 gives "u^{-1}", and 'v' with 3 gives "v^3".
void AppendPower(std::string& text, char letter, std::int32_t e) {
  if (e == 0) return;
  text += letter;
  if (e < 0) {
    text += "^{" + std::to_string(e) + "}";
  } else if (e >= 2) {
    text += "^" + std::to_string(e);
  }
}

}  // namespace

std::int32_t TTwoVariableTerm::Exponent(int which) const {
  if (which == 1) return exponent1;
  if (which == 2) return exponent2;
  return 0;
}

bool TTwoVariableTerm::Equals(const TTwoVariableTerm& u) const {
  // A zero term equals any zero term, whatever its exponents.
  if (IsZero() || u.IsZero()) return IsZero() && u.IsZero();
  return coefficient == u.coefficient && ExponentsEqual(*this, u);
}

void TTwoVariableTerm::Print(TOutput& output, char first, char second) const {
  if (IsZero()) {
    output.AppendText("0");
    return;
  }
  const bool constant = exponent1 == 0 && exponent2 == 0;
  std::string text;
  // Coefficient 1 on a non-constant term leaves text empty, so the letters follow directly;
  // coefficient -1 with exponents (2, 0) and letters u, v gives "-u^2".
  if (coefficient == 1) {
    if (constant) text = "1";
  } else if (coefficient == -1) {
    text = constant ? "-1" : "-";
  } else {
    text = std::to_string(coefficient);
  }
  AppendPower(text, first, exponent1);
  AppendPower(text, second, exponent2);
  output.AppendText(text.c_str());
}

void TTwoVariablePolynomial::SetVariableLetter(int which, char letter) {
  if (which == 1 || which == 2) letters_[which - 1] = letter;
}

char TTwoVariablePolynomial::VariableLetter(int which) const {
  return which == 1 || which == 2 ? letters_[which - 1] : '\0';
}

int TTwoVariablePolynomial::FindTerm(std::int32_t e1, std::int32_t e2) const {
  // Only the exponents take part in the search, so the coefficient 1 in the key is arbitrary.
  // After Resize the zero terms all sit at (0, 0), so FindTerm(0, 0) can return a zero term;
  // Coefficient still reports 0 for it.
  const TTwoVariableTerm key{1, e1, e2};
  auto it = std::lower_bound(terms_.begin(), terms_.end(), key, ExponentsLess);
  if (it == terms_.end() || !ExponentsEqual(*it, key)) return -1;
  return static_cast<int>(it - terms_.begin());
}

std::int64_t TTwoVariablePolynomial::Coefficient(std::int32_t e1, std::int32_t e2) const {
  const int i = FindTerm(e1, e2);
  return i < 0 ? 0 : TermAt(i).coefficient;
}

void TTwoVariablePolynomial::Resize(int n) {
  terms_.assign(static_cast<std::size_t>(std::max(n, 0)), TTwoVariableTerm{});
}

bool TTwoVariablePolynomial::IsZero() const {
  return std::all_of(terms_.begin(), terms_.end(),
                     [](const TTwoVariableTerm& u) { return u.IsZero(); });
}

void TTwoVariablePolynomial::DropZeroTerms() {
  std::erase_if(terms_, [](const TTwoVariableTerm& u) { return u.IsZero(); });
}

void TTwoVariablePolynomial::SetConstant(std::int64_t a) {
  terms_.clear();
  if (a != 0) terms_.push_back({a, 0, 0});
}

void TTwoVariablePolynomial::SetTerm(const TTwoVariableTerm& u) {
  terms_.clear();
  if (!u.IsZero()) terms_.push_back(u);
}

void TTwoVariablePolynomial::SubtractConstant(std::int64_t a) {
  if (a != 0) AddTerm({Negated(a), 0, 0});
}

void TTwoVariablePolynomial::AddTerm(const TTwoVariableTerm& u) {
  if (u.IsZero()) return;
  // Zero terms left by Resize go first, so each term in terms_ is non-zero and has distinct
  // exponents when the search and the merge run.
  DropZeroTerms();
  auto it = std::lower_bound(terms_.begin(), terms_.end(), u, ExponentsLess);
  if (it != terms_.end() && ExponentsEqual(*it, u)) {
    const std::int64_t sum = CheckedCoefficientSum(it->coefficient, u.coefficient);
    // Cancellation removes the term instead of storing 0: terms {3} plus -3 leaves no terms.
    if (sum == 0) {
      terms_.erase(it);
    } else {
      it->coefficient = sum;
    }
    return;
  }
  terms_.insert(it, u);
}

void TTwoVariablePolynomial::SubtractTerm(const TTwoVariableTerm& u) {
  if (u.IsZero()) return;
  AddTerm({Negated(u.coefficient), u.exponent1, u.exponent2});
}

void TTwoVariablePolynomial::Add(const TTwoVariablePolynomial& p) {
  TTwoVariablePolynomial sum = *this;  // an overflow leaves this unchanged
  for (const TTwoVariableTerm& u : p.terms_) sum.AddTerm(u);
  *this = std::move(sum);
}

void TTwoVariablePolynomial::Subtract(const TTwoVariablePolynomial& p) {
  TTwoVariablePolynomial difference = *this;
  for (const TTwoVariableTerm& u : p.terms_) difference.SubtractTerm(u);
  *this = std::move(difference);
}

void TTwoVariablePolynomial::MultiplyByInt(std::int64_t a) {
  // A zero factor clears the polynomial, so the non-zero-terms rule holds; for any other a the
  // products are written to a copy that replaces terms_ only after the loop.
  if (a == 0) {
    Clear();
    return;
  }
  std::vector<TTwoVariableTerm> product = terms_;
  for (TTwoVariableTerm& u : product) u.coefficient = CheckedCoefficientProduct(u.coefficient, a);
  terms_ = std::move(product);
}

void TTwoVariablePolynomial::MultiplyByTerm(const TTwoVariableTerm& u) {
  if (IsZero()) return;
  if (u.IsZero()) {
    Clear();
    return;
  }
  std::vector<TTwoVariableTerm> product = terms_;
  for (TTwoVariableTerm& term : product) {
    term.coefficient = CheckedCoefficientProduct(term.coefficient, u.coefficient);
    term.exponent1 += u.exponent1;
    term.exponent2 += u.exponent2;
  }
  terms_ = std::move(product);  // a common shift keeps the order
}

void TTwoVariablePolynomial::Multiply(const TTwoVariablePolynomial& p) {
  if (IsZero()) return;
  // Starts empty but with this polynomial's letters, since the final move replaces the letters as
  // well. Because *this stays unchanged until that move, p may be *this itself.
  TTwoVariablePolynomial product;
  product.letters_[0] = letters_[0];
  product.letters_[1] = letters_[1];
  // One shifted copy per term of p, summed: (u-1)(u+1) gives parts {-1, u} and {-u, u^2}, and
  // their sum is -1+u^2. An empty p leaves product empty, so the result is 0.
  for (const TTwoVariableTerm& u : p.terms_) {
    TTwoVariablePolynomial part = *this;
    part.MultiplyByTerm(u);
    product.Add(part);
  }
  *this = std::move(product);
}

bool TTwoVariablePolynomial::Equals(const TTwoVariablePolynomial& p) const {
  // A polynomial with no terms and one with only zero terms from Resize both count as zero.
  // Otherwise the sorted form lets the terms be compared slot by slot. Letters are not compared.
  if (IsZero() || p.IsZero()) return IsZero() == p.IsZero();
  if (terms_.size() != p.terms_.size()) return false;
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    if (!terms_[i].Equals(p.terms_[i])) return false;
  }
  return true;
}

void TTwoVariablePolynomial::Print(TOutput& output) const { PrintWithLetters(output, letters_[0], letters_[1]); }

void TTwoVariablePolynomial::PrintWithLetters(TOutput& output, char first, char second) const {
  if (IsZero()) {
    output.AppendText("0");
    return;
  }
  bool leading = true;
  for (const TTwoVariableTerm& u : terms_) {
    // Only positive coefficients need a "+"; a negative one brings its own "-" from the term's
    // Print.
    if (!leading && u.coefficient > 0) output.AppendText("+");
    u.Print(output, first, second);
    leading = false;
  }
}

void PrintXYPolynomial(TOutput& output, const TTwoVariablePolynomial& polynomial) {
  polynomial.PrintWithLetters(output, 'x', 'y');
}

void TwoVariablePower(TTwoVariablePolynomial& result, const TTwoVariablePolynomial& base, int n) {
  TTwoVariablePolynomial power;
  power.SetVariableLetter(1, base.VariableLetter(1));
  power.SetVariableLetter(2, base.VariableLetter(2));
  // The power starts at 1 and is multiplied by base n times, so n <= 0 leaves 1. result is written
  // only at the end, so it may be base itself.
  power.SetConstant(1);
  for (int i = 0; i < n; ++i) power.Multiply(base);
  result = std::move(power);
}
