/*
 * Writes Turaev-Viro values as fixed little-endian records and reads them back, checking each
 * field. Each writer builds a local record and appends it only at the end, so an overflow throw
 * leaves the output string as it was. Each reader works on a copy of the cursor and a fresh
 * target, and commits both only once the whole record has parsed. The number record nests a
 * monomial record, and a number is stored in the normal form that NormalFormOf computes.
 */
#include "invariants/turaev_viro_stored_forms.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "invariants/cyclotomic_basis.h"
#include "invariants/cyclotomic_number.h"
#include "invariants/quantum_monomial.h"
#include "invariants/spine_cell_table.h"

namespace {

// Emits the low `bytes` bytes of value, least significant first, so the layout does not depend on
// the host; 0x0102 with 4 bytes gives 02 01 00 00.
void PutInt(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
// Signed values pass through the unsigned type of the same width, so -1 is written as ff ff ff ff.
void Put32(std::string& out, std::int32_t v) { PutInt(out, static_cast<std::uint32_t>(v), 4); }
void Put64(std::string& out, std::int64_t v) { PutInt(out, static_cast<std::uint64_t>(v), 8); }

std::int64_t Fit64(const mpz_class& value) {
  if (!mpz_fits_slong_p(value.get_mpz_t())) {
    throw std::overflow_error("an exact value exceeds the 64-bit fields of the table file");
  }
  return value.get_si();
}

[[noreturn]] void Malformed(const char* what) {
  throw std::runtime_error(std::string("malformed stored ") + what);
}

// The first test keeps the subtraction from wrapping when the cursor is already past the end; the
// cursor only advances after a complete read.
std::uint64_t Get(TStoredBytes& in, int bytes, const char* what) {
  if (in.at > in.bytes.size() || in.bytes.size() - in.at < static_cast<std::size_t>(bytes)) {
    Malformed(what);
  }
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in.bytes[in.at + static_cast<std::size_t>(i)]))
             << (8 * i);
  }
  in.at += static_cast<std::size_t>(bytes);
  return value;
}
// Takes the low 32 bits as two's complement, so ff ff ff ff reads back as -1.
std::int32_t Get32(TStoredBytes& in, const char* what) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(in, 4, what)));
}
std::int64_t Get64(TStoredBytes& in, const char* what) {
  return static_cast<std::int64_t>(Get(in, 8, what));
}

// A zero denominator is rejected before GMP sees it; canonicalize reduces and moves the sign to
// the numerator, so 4/-6 becomes -2/3.
mpq_class Fraction(std::int64_t numerator, std::int64_t denominator, const char* what) {
  if (denominator == 0) Malformed(what);
  mpq_class q(mpz_class(static_cast<long>(numerator)), mpz_class(static_cast<long>(denominator)));
  q.canonicalize();
  return q;
}

}  // namespace

void AppendStoredForm(std::string& out, const TQuantumMonomial& m) {
  std::string record;
  // The exponents are written only when there are any. The reader takes their count from the
  // order, not from this record.
  Put32(record, m.Order());
  Put32(record, 0);
  Put64(record, Fit64(m.Factor().get_num()));
  Put64(record, Fit64(m.Factor().get_den()));
  Put32(record, m.CarriedInteger());
  Put32(record, m.ExponentCount() > 0 ? 1 : 0);
  for (int i = 0; i < m.ExponentCount(); ++i) Put64(record, m.Exponent(i));
  out += record;
}

// The normal form of a number as its record holds it: a common factor g/d
// and coefficients whose numerators have gcd 1 and whose denominators have
// gcd 1. g is the gcd of the numerators and d that of the denominators of the
// non-zero values, except that a single non-zero value keeps its sign in g,
// so that its coefficient is exactly 1 (an integer a is factor a, c_0 = 1);
// zero is factor 1 with every coefficient 0.
struct TNormalForm {
  mpq_class factor = 1;
  std::vector<mpq_class> coefficients;
};

// Example: coefficients 2/3 and 4/9 give g = gcd(2,4) = 2 and d = gcd(3,9) = 3, so the factor is
// 2/3 and the coefficients become 1 and 2/3. A lone -3/5 becomes factor -3/5 with coefficient 1.
TNormalForm NormalFormOf(const TCyclotomicNumber& x) {
  TNormalForm form;
  for (int k = 0; k < x.CoefficientCount(); ++k) form.coefficients.push_back(x.Coefficient(k));
  mpz_class g = 0;
  mpz_class d = 0;
  bool first = true;
  for (const mpq_class& c : form.coefficients) {
    if (c == 0) continue;
    if (first) {
      g = c.get_num();
      d = c.get_den();
      first = false;
      continue;
    }
    // A gcd of 1 cannot shrink further, so it is skipped. mpz_gcd returns a non-negative value, so
    // the sign survives in g only when there is one non-zero value.
    if (g != 1) mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), c.get_num_mpz_t());
    if (d != 1) mpz_gcd(d.get_mpz_t(), d.get_mpz_t(), c.get_den_mpz_t());
  }
  // No non-zero coefficient: the factor stays 1 and the zero coefficients are left as they are.
  if (first) return form;
  form.factor = mpq_class(g, d);
  form.factor.canonicalize();
  for (mpq_class& c : form.coefficients) {
    if (c != 0) c /= form.factor;
  }
  return form;
}

// The header comes first, then the nested monomial record if any, then the normalized coefficients
// as numerator and denominator pairs.
void AppendStoredForm(std::string& out, const TCyclotomicNumber& x) {
  const TNormalForm form = NormalFormOf(x);
  std::string record;
  Put32(record, x.MonomialForm() != nullptr ? 1 : 0);
  Put32(record, 0);
  Put64(record, Fit64(form.factor.get_num()));
  Put64(record, Fit64(form.factor.get_den()));
  Put32(record, x.CoefficientCount() > 0 ? 1 : 0);
  Put32(record, x.CoefficientCount());
  Put32(record, x.Order());
  Put32(record, 0);
  if (x.MonomialForm() != nullptr) AppendStoredForm(record, *x.MonomialForm());
  for (const mpq_class& c : form.coefficients) {
    Put64(record, Fit64(c.get_num()));
    Put64(record, Fit64(c.get_den()));
  }
  out += record;
}

void AppendStoredForm(std::string& out, const TSpineCellTable& table) {
  std::string record;
  // The count of edge words per record is written as BoundaryLength(), and the reader uses it to
  // know how many edges follow.
  Put32(record, table.Count());
  for (int i = 0; i < table.Count(); ++i) {
    const TSpineCellRecord* cell = table.Cell(static_cast<unsigned>(i));
    Put32(record, cell->colour);
    Put32(record, cell->BoundaryLength());
    Put32(record, cell->number);
    Put32(record, 0);
    for (std::int32_t e : cell->edges) Put32(record, e);
  }
  out += record;
}

// Decoding into a cursor copy and a local monomial leaves both in and m untouched when Malformed
// throws.
void ReadStoredForm(TStoredBytes& in, TQuantumMonomial& m) {
  TStoredBytes cursor = in;
  const std::int32_t order = Get32(cursor, "monomial");
  Get32(cursor, "monomial");
  const std::int64_t numerator = Get64(cursor, "monomial");
  const std::int64_t denominator = Get64(cursor, "monomial");
  const std::int32_t carried = Get32(cursor, "monomial");
  const std::int32_t hasExponents = Get32(cursor, "monomial");
  if (order < -1 || order > TCyclotomicBasis::kMaxOrder) Malformed("monomial order");
  TQuantumMonomial read(order);
  // With the flag clear, the factor and carried fields are read but not applied, so the result is
  // a fresh monomial of that order.
  if (hasExponents != 0) {
    if (order < 0) Malformed("monomial without order");
    for (int i = 0; i < read.ExponentCount(); ++i) read.SetExponent(i, Get64(cursor, "monomial"));
    read.SetFactor(Fraction(numerator, denominator, "monomial factor"));
    read.SetCarriedInteger(carried);
  }
  m = read;
  in = cursor;
}

// Rebuilds the value by multiplying each stored coefficient back by the factor and adding one
// single-coefficient term per non-zero product.
void ReadStoredForm(TStoredBytes& in, TCyclotomicNumber& x) {
  TStoredBytes cursor = in;
  const std::int32_t hasForm = Get32(cursor, "cyclotomic number");
  Get32(cursor, "cyclotomic number");
  const std::int64_t numerator = Get64(cursor, "cyclotomic number");
  const std::int64_t denominator = Get64(cursor, "cyclotomic number");
  const std::int32_t hasCoefficients = Get32(cursor, "cyclotomic number");
  const std::int32_t count = Get32(cursor, "cyclotomic number");
  const std::int32_t order = Get32(cursor, "cyclotomic number");
  Get32(cursor, "cyclotomic number");
  TQuantumMonomial form;
  if (hasForm != 0) ReadStoredForm(cursor, form);
  TCyclotomicNumber read;
  if (hasCoefficients != 0) {
    // The count must equal the basis size of the order, so that each coefficient index k names a
    // real basis element.
    if (order < 1 || order > TCyclotomicBasis::kMaxOrder ||
        count != TCyclotomicBasis::OfOrder(order).Count()) {
      Malformed("cyclotomic order");
    }
    const mpq_class factor = Fraction(numerator, denominator, "cyclotomic factor");
    read.SetOrder(order);
    for (int k = 0; k < count; ++k) {
      const std::int64_t n = Get64(cursor, "cyclotomic coefficient");
      const std::int64_t d = Get64(cursor, "cyclotomic coefficient");
      const mpq_class c = Fraction(n, d, "cyclotomic coefficient") * factor;
      if (c != 0) {
        TCyclotomicNumber term(order);
        term.SetCoefficient(k, c);
        read.Add(term);
      }
    }
    if (hasForm != 0) {
      // A stored monomial form is accepted only when its order matches the number's order and its
      // factor is exactly 1.
      if (form.Order() != order || form.Factor() != 1) Malformed("cyclotomic form");
      read.AttachStoredForm(form);
    }
  }
  // With the coefficient flag clear, the result is a default number, and any monomial that was
  // read is dropped.
  x = std::move(read);
  in = cursor;
}

void ReadStoredForm(TStoredBytes& in, TSpineCellTable& table) {
  TStoredBytes cursor = in;
  const std::int32_t count = Get32(cursor, "cell table");
  if (count < 0) Malformed("cell table");
  TSpineCellTable read;
  for (std::int32_t i = 0; i < count; ++i) {
    TSpineCellRecord record;
    record.colour = Get32(cursor, "cell record");
    const std::int32_t length = Get32(cursor, "cell record");
    record.number = Get32(cursor, "cell record");
    Get32(cursor, "cell record");
    // Bounds the length by the remaining bytes before the loop runs, so a corrupt length cannot
    // cause a huge allocation; with 10 bytes left, at most 2 edges pass.
    if (length < 0 || static_cast<std::size_t>(length) > (cursor.bytes.size() - cursor.at) / 4) {
      Malformed("cell record");
    }
    for (std::int32_t p = 0; p < length; ++p) record.edges.push_back(Get32(cursor, "cell record"));
    read.Append(std::move(record));
  }
  table = std::move(read);
  in = cursor;
}
