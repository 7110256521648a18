/*
 * Implements the arithmetic of the bracket monomials and polynomials declared in the header. A
 * monomial holds a checked 64-bit coefficient, a t exponent and rows of z powers keyed by loop
 * class, and a polynomial is a vector of monomials kept in term order. Every polynomial update
 * goes through AddMonomial, which uses FindTerm and TermLess to merge alike terms, drop cancelled
 * ones and insert new ones in place. Products go term by term through MultiplyMonomial and are
 * added up again, because merged rows can make terms alike. Print and AppendMainPower write the
 * result, grouping terms that share their rows.
 */
#include "invariants/bracket_polynomial.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/checked_int64.h"
#include "foundation/output.h"
#include "invariants/laurent_polynomial.h"

namespace {

// Writes letter^e: nothing for e = 0, the bare letter for 1, and braces around a negative power so
// its sign stays in the superscript; e = -2 gives t^{-2}, e = 3 gives t^3.
void AppendMainPower(std::string& text, char letter, std::int32_t e) {
  if (e == 0) return;
  text += letter;
  if (e < 0) {
    text += "^{" + std::to_string(e) + "}";
  } else if (e >= 2) {
    text += "^" + std::to_string(e);
  }
}

}  // namespace

// ---- TBracketMonomial ----

void TBracketMonomial::NormaliseClass(std::vector<std::int32_t>& cls) const {
  // Only the sorting mode (row-order flag 0) keeps classes up to sign. The first non-zero entry
  // decides: (0,-1,2) becomes (0,1,-2), and an all-zero class stays as it is.
  if (rowOrderFlag_ != 0) return;
  for (std::int32_t v : cls) {
    if (v == 0) continue;
    if (v < 0) {
      for (std::int32_t& w : cls) w = -w;
    }
    return;
  }
}

int TBracketMonomial::AddExponentRow(std::int32_t power, const std::int32_t* classVector) {
  // The entries stay zero with homology flag 1 or a null class, so all such rows carry the same
  // class.
  std::vector<std::int32_t> row(static_cast<std::size_t>(classLength_) + 1, 0);
  row[0] = power;
  if (homologyFlag_ != 1 && classVector != nullptr) {
    std::vector<std::int32_t> cls(classVector, classVector + classLength_);
    NormaliseClass(cls);
    std::copy(cls.begin(), cls.end(), row.begin() + 1);
  }
  std::size_t at = rows_.size();
  // The row goes before the first row with a strictly greater class, so a class already present is
  // not merged here; MultiplyMonomial looks it up with FindRow first.
  if (rowOrderFlag_ == 0) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (std::lexicographical_compare(row.begin() + 1, row.end(), rows_[i].begin() + 1,
                                       rows_[i].end())) {
        at = i;
        break;
      }
    }
  }
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
  return static_cast<int>(at);
}

int TBracketMonomial::FindRow(const std::int32_t* classVector) const {
  // Without kept classes every row counts as one class, so the first row, if any, is the match.
  if (classLength_ <= 0 || homologyFlag_ != 0) return rows_.empty() ? -1 : 0;
  // The query is normalised like the stored rows, so (-1,0) finds the row of (1,0).
  std::vector<std::int32_t> cls(classVector, classVector + classLength_);
  NormaliseClass(cls);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (std::equal(cls.begin(), cls.end(), rows_[i].begin() + 1)) return static_cast<int>(i);
  }
  return -1;
}

void TBracketMonomial::SetRow(int i, std::int32_t power, const std::int32_t* classVector) {
  std::vector<std::int32_t>& row = rows_[static_cast<std::size_t>(i)];
  row[0] = power;
  // The class is written as given, without the normalising and sorting of AddExponentRow.
  if (homologyFlag_ == 0 && classLength_ > 0 && classVector != nullptr) {
    std::copy(classVector, classVector + classLength_, row.begin() + 1);
  }
}

std::int32_t TBracketMonomial::GetExponents(int i, std::int32_t* classVector) const {
  const std::vector<std::int32_t>& row = rows_[static_cast<std::size_t>(i)];
  if (classVector != nullptr) std::copy(row.begin() + 1, row.end(), classVector);
  return row[0];
}

void TBracketMonomial::SetClassLength(int n) {
  if (n < 0) throw std::invalid_argument("negative class length " + std::to_string(n));
  if (n != classLength_ && !rows_.empty()) {
    throw std::logic_error("the class length of a monomial with rows cannot change");
  }
  classLength_ = n;
}

void TBracketMonomial::SetCoefficientClear(std::int64_t a) {
  coefficient_ = a;
  exponent_ = 0;
  rows_.clear();
}

void TBracketMonomial::AddTo(const TBracketMonomial& m) {
  if (m.IsZero()) return;
  // A zero this takes over all of m, including its exponent, rows and flag; otherwise only the
  // coefficients add, because AddMonomial calls this only on a term FindTerm matched.
  if (IsZero()) {
    *this = m;
    return;
  }
  // The checked sum is stored only after it succeeds; a zero result makes the term zero, and
  // AddMonomial then erases it.
  coefficient_ = CheckedCoefficientSum(coefficient_, m.coefficient_);
}

void TBracketMonomial::SubtractFrom(const TBracketMonomial& m) {
  if (m.IsZero()) return;
  TBracketMonomial negated = m;
  negated.MultiplyByInt(-1);
  AddTo(negated);
}

void TBracketMonomial::MultiplyByInt(std::int64_t a) {
  coefficient_ = CheckedCoefficientProduct(coefficient_, a);
}

void TBracketMonomial::MultiplyMonomial(const TBracketMonomial& m) {
  if (IsZero() || m.IsZero()) {
    SetCoefficientClear(0);
    return;
  }
  // The product is computed before the exponent or the rows change, so an overflow leaves them as
  // they were.
  const std::int64_t product = CheckedCoefficientProduct(coefficient_, m.coefficient_);
  coefficient_ = product;
  exponent_ += m.exponent_;
  // Each of m's rows is looked up under this monomial's flag. An equal class adds its power, and a
  // new class is inserted in sorted place. Example: z(1,0)^2 times z(1,0)z(0,1) gives rows (0,1)^1
  // then (1,0)^3.
  for (const std::vector<std::int32_t>& row : m.rows_) {
    const int i = FindRow(row.data() + 1);
    if (i >= 0) {
      rows_[static_cast<std::size_t>(i)][0] += row[0];
    } else {
      AddExponentRow(row[0], row.data() + 1);
    }
  }
}

bool TBracketMonomial::SameRows(const TBracketMonomial& m) const {
  return homologyFlag_ == m.homologyFlag_ && classLength_ == m.classLength_ && rows_ == m.rows_;
}

bool TBracketMonomial::TermLess(const TBracketMonomial& m) const {
  // Zero terms sort after every non-zero one. After that the order is fewer rows, then the lower
  // exponent, then row by row the class before the power. The coefficient and flag play no part,
  // so terms that tie give false both ways.
  if (IsZero() != m.IsZero()) return m.IsZero();
  if (rows_.size() != m.rows_.size()) return rows_.size() < m.rows_.size();
  if (exponent_ != m.exponent_) return exponent_ < m.exponent_;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::vector<std::int32_t>& a = rows_[i];
    const std::vector<std::int32_t>& b = m.rows_[i];
    for (std::size_t j = 1; j < a.size() && j < b.size(); ++j) {
      if (a[j] != b[j]) return a[j] < b[j];
    }
    if (a[0] != b[0]) return a[0] < b[0];
  }
  return false;
}

void TBracketMonomial::Print(TOutput& output, int type, char first, char second) const {
  if (IsZero()) {
    output.AppendText("0");
    return;
  }
  std::string text;
  bool rowsPrinted = false;
  // A row with power 0 or less is never written, so only a positive power counts as a following
  // variable.
  if (type != 2) {
    for (const std::vector<std::int32_t>& row : rows_) rowsPrinted |= row[0] > 0;
  }
  // Type 3 writes only the rows. A coefficient of 1 is dropped and -1 becomes "-" when a variable
  // follows: -1 with exponent -2 gives -t^{-2}, while 1 alone gives 1.
  if (type != 3) {
    const bool variableFollows = exponent_ != 0 || rowsPrinted;
    if (coefficient_ == 1) {
      if (!variableFollows) text = "1";
    } else if (coefficient_ == -1) {
      text = variableFollows ? "-" : "-1";
    } else {
      text = std::to_string(coefficient_);
    }
    AppendMainPower(text, first, exponent_);
  }
  if (type != 2) {
    for (const std::vector<std::int32_t>& row : rows_) {
      if (row[0] <= 0) continue;
      text += second;
      // The class is shown only when classes are kept, e.g. z(1,1)^2; with flag 1 the same row
      // prints as z^2.
      if (homologyFlag_ != 1 && classLength_ > 0) {
        text += '(';
        for (std::size_t j = 1; j < row.size(); ++j) {
          if (j > 1) text += ',';
          text += std::to_string(row[j]);
        }
        text += ')';
      }
      if (row[0] > 1) text += "^" + std::to_string(row[0]);
    }
  }
  output.AppendText(text.c_str());
}

// ---- TBracketPolynomial ----

void TBracketPolynomial::SetVariableLetter(int which, char letter) {
  if (which == 0 || which == 1) letters_[which] = letter;
}

char TBracketPolynomial::VariableLetter(int which) const {
  return which == 0 || which == 1 ? letters_[which] : '\0';
}

int TBracketPolynomial::TermCount() const {
  int count = 0;
  while (count < static_cast<int>(terms_.size()) && !terms_[static_cast<std::size_t>(count)].IsZero()) ++count;
  return count;
}

void TBracketPolynomial::Resize(int count) {
  if (count < 0) throw std::invalid_argument("negative term count " + std::to_string(count));
  // The padding is zero monomials with this polynomial's class length and homology mode; shrinking
  // drops terms from the end.
  TBracketMonomial zero(classLength_, 0);
  zero.SetFlag(homologyMode_);
  terms_.resize(static_cast<std::size_t>(count), zero);
}

void TBracketPolynomial::SetConstant(std::int64_t a) {
  terms_.clear();
  // A zero a leaves no term, since AddMonomial ignores zero monomials.
  TBracketMonomial m(classLength_);
  m.SetFlag(homologyMode_);
  m.SetCoefficient(a);
  AddMonomial(m);
}

int TBracketPolynomial::FindTerm(const TBracketMonomial& m) const {
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    // Term order makes the first term not before m the only place an alike term can stand, so the
    // scan stops there.
    if (terms_[i].TermLess(m)) continue;
    return terms_[i].SameMonomial(m) ? static_cast<int>(i) : -1;
  }
  return -1;
}

void TBracketPolynomial::AddMonomial(const TBracketMonomial& m) {
  if (m.IsZero()) return;
  const int i = FindTerm(m);
  if (i >= 0) {
    TBracketMonomial& term = terms_[static_cast<std::size_t>(i)];
    term.AddTo(m);
    if (term.IsZero()) terms_.erase(terms_.begin() + i);
    return;
  }
  // m goes after every term it does not precede, including ties, and before any zero padding.
  auto at = std::find_if(terms_.begin(), terms_.end(),
                         [&](const TBracketMonomial& t) { return m.TermLess(t); });
  terms_.insert(at, m);
}

void TBracketPolynomial::AddPolynomial(const TBracketPolynomial& q) {
  TBracketPolynomial sum = *this;  // an overflow leaves this unchanged
  // Only the copy changes while q is read, so adding a polynomial to itself doubles it.
  for (const TBracketMonomial& m : q.terms_) sum.AddMonomial(m);
  *this = std::move(sum);
}

void TBracketPolynomial::SubtractMonomial(const TBracketMonomial& m) {
  if (m.IsZero()) return;
  TBracketMonomial negated = m;
  negated.MultiplyByInt(-1);
  AddMonomial(negated);
}

void TBracketPolynomial::SubtractPolynomial(const TBracketPolynomial& q) {
  TBracketPolynomial difference = *this;  // an overflow leaves this unchanged
  for (const TBracketMonomial& m : q.terms_) difference.SubtractMonomial(m);
  *this = std::move(difference);
}

void TBracketPolynomial::SetMonomial(const TBracketMonomial& m) {
  terms_.clear();
  AddMonomial(m);
}

void AddTransformed(TBracketPolynomial& p, const TBracketPolynomial& q,
                    const std::int32_t (&matrix)[4]) {
  TBracketPolynomial sum = p;
  // The buffer has at least two entries because the matrix reads cls[0] and cls[1]. It is zeroed
  // for each row, so a shorter class leaves the rest zero.
  std::vector<std::int32_t> cls(static_cast<std::size_t>(std::max(q.ClassLength(), 2)), 0);
  for (int t = 0; t < q.TermCount(); ++t) {
    const TBracketMonomial& m = q.TermAt(t);
    // Each term is rebuilt with class length 2 and row-order flag 0, so AddExponentRow normalises
    // and sorts the images. Example: {1,1,0,1} sends (1,2) to (3,2); {0,1,1,0} sends (1,-1) to
    // (-1,1), which is normalised back to (1,-1).
    TBracketMonomial copy(2);
    copy.SetFlag(m.Flag());
    copy.SetCoefficient(m.GetCoefficient());
    copy.SetExponent(m.GetExponent());
    for (int i = 0; i < m.ExponentRows(); ++i) {
      std::fill(cls.begin(), cls.end(), 0);
      const std::int32_t power = m.GetExponents(i, cls.data());
      const std::int32_t image[2] = {
          CheckedIntSum(CheckedIntProduct(matrix[0], cls[0]), CheckedIntProduct(matrix[1], cls[1])),
          CheckedIntSum(CheckedIntProduct(matrix[2], cls[0]), CheckedIntProduct(matrix[3], cls[1]))};
      copy.AddExponentRow(power, image);
    }
    sum.AddMonomial(copy);
  }
  p = std::move(sum);
}

void TBracketPolynomial::MultiplyByInt(std::int64_t a) {
  // A factor of zero drops every term. Any other factor keeps the order, since TermLess ignores
  // coefficients, and the copy leaves this unchanged if a product overflows.
  if (a == 0) {
    terms_.clear();
    return;
  }
  std::vector<TBracketMonomial> product = terms_;
  for (TBracketMonomial& m : product) m.MultiplyByInt(a);
  terms_ = std::move(product);
}

void TBracketPolynomial::MultiplyByMonomial(const TBracketMonomial& m) {
  if (IsZero()) return;
  if (m.IsZero()) {
    terms_.clear();
    return;
  }
  // Rows may merge, so two terms can become alike: add them up again.
  TBracketPolynomial product(classLength_);
  // The product takes this polynomial's letters and homology mode, which its constructor does not
  // set.
  product.letters_[0] = letters_[0];
  product.letters_[1] = letters_[1];
  product.homologyMode_ = homologyMode_;
  for (TBracketMonomial term : terms_) {
    term.MultiplyMonomial(m);
    product.AddMonomial(term);
  }
  *this = std::move(product);
}

void TBracketPolynomial::Multiply(const TBracketPolynomial& q) {
  // A zero q leaves the product empty, so this becomes zero. Each term of q adds this times that
  // term; copying this for each term keeps q intact even when q is this.
  if (IsZero()) return;
  TBracketPolynomial product(classLength_);
  product.letters_[0] = letters_[0];
  product.letters_[1] = letters_[1];
  product.homologyMode_ = homologyMode_;
  for (const TBracketMonomial& m : q.terms_) {
    TBracketPolynomial part = *this;
    part.MultiplyByMonomial(m);
    product.AddPolynomial(part);
  }
  *this = std::move(product);
}

bool TBracketPolynomial::Equals(const TBracketPolynomial& q) const {
  const int count = TermCount();
  if (count != q.TermCount()) return false;
  for (int i = 0; i < count; ++i) {
    // Comparing term by term is enough because both sides are in term order with alike terms
    // merged; zero padding is not compared.
    if (!TermAt(i).EqualsFull(q.TermAt(i))) return false;
  }
  return true;
}

void TBracketPolynomial::Print(TOutput& output) const {
  if (IsZero()) {
    output.AppendText("0");
    return;
  }
  // Terms with equal rows can stand apart, as in t^2z(1,0), t^3z(0,1), t^5z(1,0); printed marks
  // those already written with an earlier group.
  std::vector<bool> printed(terms_.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    if (printed[i] || terms_[i].IsZero()) continue;
    std::vector<std::size_t> group{i};
    // Terms without rows are alike too: two or more of them form a group.
    for (std::size_t j = i + 1; j < terms_.size(); ++j) {
      if (!printed[j] && !terms_[j].IsZero() && terms_[j].SameRows(terms_[i])) group.push_back(j);
    }
    if (group.size() == 1) {
      // A '+' goes only before a positive coefficient, since a negative one prints its own sign.
      if (any && terms_[i].GetCoefficient() > 0) output.AppendText("+");
      terms_[i].Print(output, 1, letters_[0], letters_[1]);
    } else {
      // A group writes its members without rows inside the brackets, then the shared rows once,
      // e.g. (1+t^2)z^2 with flag 1.
      output.AppendText(any ? "+(" : "(");
      for (std::size_t g = 0; g < group.size(); ++g) {
        const TBracketMonomial& m = terms_[group[g]];
        if (g > 0 && m.GetCoefficient() > 0) output.AppendText("+");
        m.Print(output, 2, letters_[0], letters_[1]);
        printed[group[g]] = true;
      }
      output.AppendText(")");
      terms_[i].Print(output, 3, letters_[0], letters_[1]);
    }
    printed[i] = true;
    any = true;
  }
}

int BracketPower(TBracketPolynomial& p, const TBracketPolynomial& q, int k) {
  // Copying q gives the result q's class length, letters and mode before SetConstant(1) replaces
  // its terms. Each of the k factors is multiplied in one at a time, and k <= 0 leaves 1.
  TBracketPolynomial power = q;
  power.SetConstant(1);
  for (int i = 0; i < k; ++i) power.Multiply(q);
  p = std::move(power);
  return 1;
}
