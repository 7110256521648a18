// The records of Turaev-Viro values in binary table files.
#include "invariants/turaev_viro_stored_forms.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "invariants/cyclotomic_number.h"
#include "invariants/quantum_monomial.h"
#include "invariants/spine_cell_table.h"
#include "invariants/turaev_viro_calculator.h"
#include "invariants/turaev_viro_order_tables.h"
#include "shell/document_spine.h"
#include "shell/options.h"

namespace {

// Writes the value's record, checks its length against expectedBytes, then reads it back from a
// fresh TStoredBytes and checks that the cursor `at` stops exactly at the record's end, so a
// reader that takes fewer or more bytes than were written fails even when the value matches.
template <typename T>
T RoundTrip(const T& value, std::size_t expectedBytes) {
  std::string bytes;
  AppendStoredForm(bytes, value);
  EXPECT_EQ(bytes.size(), expectedBytes);
  TStoredBytes in{bytes};
  T read;
  ReadStoredForm(in, read);
  EXPECT_EQ(in.at, bytes.size());
  return read;
}

TEST(TuraevViroStoredForms, NumbersAndMonomialsReadBackEqual) {
  TTuraevViroOrderTables tables(13);
  const TCyclotomicNumber inverse = tables.InverseQuantumFactorial(5);
  // A number's record is a 40-byte header plus 16 bytes per coefficient slot; by the expected
  // size, order 13 carries 7 slots.
  const TCyclotomicNumber read = RoundTrip(inverse, 40 + 7 * 16);
  EXPECT_TRUE(read.Equals(inverse)) << read.ToText() << " vs " << inverse.ToText();

  // A symbol that keeps a monomial form adds 32 bytes plus 8 per exponent to the record, six
  // exponents here.
  const TCyclotomicNumber symbol = tables.TetrahedralSymbol(1, 2, 3, 2, 3, 2);
  ASSERT_NE(symbol.MonomialForm(), nullptr);
  EXPECT_TRUE(RoundTrip(symbol, 40 + 32 + 6 * 8 + 7 * 16).Equals(symbol));

  // A default number has no slots, so its record is the bare header, and it reads back as the
  // empty object.
  EXPECT_EQ(RoundTrip(TCyclotomicNumber(), 40).ToText(), "Empty object");
  // TCyclotomicNumber(5) has three slots and reads back as zero.
  EXPECT_TRUE(RoundTrip(TCyclotomicNumber(5), 40 + 3 * 16).EqualsInt64(0));

  TQuantumMonomial m(9);
  m.SetConstant(-3);
  m.SetExponent(2, 5);
  // A monomial's record is 32 bytes plus 8 per exponent; order 9 carries four by the expected
  // size.
  const TQuantumMonomial back = RoundTrip(m, 32 + 4 * 8);
  EXPECT_TRUE(back.Equals(m));
  EXPECT_EQ(back.ToText(), "-3*{0,5,0}");
  // An empty monomial is the bare 32 bytes and reads back with order -1.
  EXPECT_EQ(RoundTrip(TQuantumMonomial(), 32).Order(), -1);
}

// Reads the little-endian signed 64-bit integer that starts at byte `at`, the layout the checks
// below assume for each record field.
std::int64_t Int64At(const std::string& bytes, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int64_t>(v);
}

// A number's record holds the arithmetic's normal form: the common part in
// the factor, coefficients with numerators and denominators of gcd 1, a lone
// coefficient 1, zero as factor 1.
TEST(TuraevViroStoredForms, NumbersAreWrittenInNormalForm) {
  struct TCase {
    int order;
    std::vector<std::pair<long, long>> values;       // per slot, numerator/denominator
    std::pair<long, long> factor;                    // expected in the record
    std::vector<std::pair<long, long>> coefficients;  // expected in the record
  };
  // The second case traced: slots 3/4, 3/2 and 0 share the part 3/2, leaving 1/2, 1 and 0, since
  // 3/2 times 1/2 is 3/4. A lone nonzero slot such as -5 goes wholly into the factor with
  // coefficient 1, and an all-zero number stores factor 1.
  const TCase cases[] = {
      {4, {{3, 4}, {0, 1}}, {3, 4}, {{1, 1}, {0, 1}}},
      {5, {{3, 4}, {3, 2}, {0, 1}}, {3, 2}, {{1, 2}, {1, 1}, {0, 1}}},
      {7, {{-5, 1}, {0, 1}, {0, 1}, {0, 1}}, {-5, 1}, {{1, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {7, {{0, 1}, {-2, 1}, {4, 1}, {0, 1}}, {2, 1}, {{0, 1}, {-1, 1}, {2, 1}, {0, 1}}},
      {7, {{0, 1}, {0, 1}, {-3, 5}, {0, 1}}, {-3, 5}, {{0, 1}, {0, 1}, {1, 1}, {0, 1}}},
      {5, {{0, 1}, {0, 1}, {0, 1}}, {1, 1}, {{0, 1}, {0, 1}, {0, 1}}},
  };
  for (const TCase& c : cases) {
    TCyclotomicNumber x(c.order);
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      TCyclotomicNumber slot(c.order);
      // Each slot is built as its own number and added, so the record shows the arithmetic's
      // normalisation of the sum, not the raw input.
      slot.SetCoefficientFraction(static_cast<int>(k), c.values[k].first, c.values[k].second);
      x.Add(slot);
    }
    std::string bytes;
    AppendStoredForm(bytes, x);
    ASSERT_EQ(bytes.size(), 40 + 16 * c.coefficients.size()) << x.ToText();
    // The factor's numerator and denominator sit at bytes 8 and 16; slot k's sit at 40 + 16k and
    // 48 + 16k.
    EXPECT_EQ(Int64At(bytes, 8), c.factor.first) << x.ToText();
    EXPECT_EQ(Int64At(bytes, 16), c.factor.second) << x.ToText();
    for (std::size_t k = 0; k < c.coefficients.size(); ++k) {
      EXPECT_EQ(Int64At(bytes, 40 + 16 * k), c.coefficients[k].first) << x.ToText() << " slot " << k;
      EXPECT_EQ(Int64At(bytes, 48 + 16 * k), c.coefficients[k].second) << x.ToText() << " slot " << k;
    }
    TStoredBytes in{bytes};
    TCyclotomicNumber read;
    ReadStoredForm(in, read);
    EXPECT_TRUE(read.Equals(x)) << read.ToText() << " vs " << x.ToText();
  }
}

TEST(TuraevViroStoredForms, CellTablesReadBackEqual) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  ASSERT_NE(document.ParseDocumentText("cPcbbbqxh", TOptionValues{}), 0);
  TSpineCellTable table;
  table.Load(document.Spine());
  std::size_t bytes = 4;
  // A table record is a 4-byte count, then 16 bytes per cell plus 4 per edge.
  for (int i = 0; i < table.Count(); ++i) bytes += 16 + 4 * table.Cell(i)->edges.size();
  const TSpineCellTable read = RoundTrip(table, bytes);
  ASSERT_EQ(read.Count(), table.Count());
  for (int i = 0; i < table.Count(); ++i) {
    EXPECT_EQ(read.Cell(i)->edges, table.Cell(i)->edges);
    // Cells read back numbered from 1, in table order.
    EXPECT_EQ(read.Cell(i)->number, i + 1);
  }
}

TEST(TuraevViroStoredForms, ValuesBeyondSixtyFourBitsAreNotWritten) {
  TCyclotomicNumber x(13, 1);
  TCyclotomicNumber s1(13);
  s1.SetCoefficientInt64(1, 1);
  x.Add(s1);
  TCyclotomicNumber power = x;
  // x is 1 plus the slot-1 power of the root; raising it to the 81st power makes coefficients too
  // large for the record's 64-bit fields.
  for (int i = 0; i < 80; ++i) power.Multiply(x);
  std::string bytes = "kept";
  EXPECT_THROW(AppendStoredForm(bytes, power), std::overflow_error);
  // A refused append leaves the buffer's earlier contents as they were, so no partial record is
  // written.
  EXPECT_EQ(bytes, "kept");
}

TEST(TuraevViroStoredForms, MalformedRecordsAreRefusedAndChangeNothing) {
  std::string good;
  // The order 7 record: a 40-byte header plus four slots.
  AppendStoredForm(good, TCyclotomicNumber(7, 3));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 1)},
      {"zero denominator", [&] {
         std::string b = good;
         // Zeroes the first slot's denominator, bytes 48 to 55.
         b.replace(40 + 8, 8, std::string(8, '\0'));
         return b;
       }()},
      {"count of another order", [&] {
         std::string b = good;
         // Byte 28 holds the slot count; 5 does not match order 7.
         b[28] = 5;
         return b;
       }()},
      {"order out of range", [&] {
         std::string b = good;
         // Byte 32 holds the order; 99 is outside the accepted range.
         b[32] = 99;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    // The target starts as the order 5 value 2, so a partial read would show in it.
    TCyclotomicNumber target(5, 2);
    TStoredBytes in{c.bytes};
    EXPECT_THROW(ReadStoredForm(in, target), std::runtime_error) << c.what;
    EXPECT_TRUE(target.EqualsInt64(2)) << c.what;
    // A refused read also leaves the cursor at 0.
    EXPECT_EQ(in.at, 0u) << c.what;
  }
  std::string table;
  // The count claims two cells, but no cell bytes follow it.
  table.append("\x02\0\0\0", 4);
  TSpineCellTable cells;
  TStoredBytes in{table};
  EXPECT_THROW(ReadStoredForm(in, cells), std::runtime_error);
  // On refusal the table stays empty.
  EXPECT_EQ(cells.Count(), 0);
}

}  // namespace
