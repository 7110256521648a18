/*
 * Tests TInt64, a 64-bit integer whose in-place Add, Subtract, Multiply and Divide throw
 * Out_of_Range instead of wrapping, along with its by-value forms, word access, comparisons and
 * small checked helpers for int, short and double. The main test runs a table of operand pairs
 * through one switch. Each row names either the exact result or the exception code. A throwing row
 * must also leave the left operand unchanged and report both operands in the exception.
 */
#include "foundation/checked_int64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

// Picks which in-place method of the left operand a table row calls.
enum class TOp { kAdd, kSubtract, kMultiply, kDivide };

// One table row: an empty value means the operation must throw, and only then is the code
// compared.
struct TCheckedCase {
  TOp op;
  std::int64_t a;
  std::int64_t b;
  std::optional<std::int64_t> value;  // the result, or nothing when it throws
  std::int32_t code = 0;               // the code of the exception
};

constexpr std::int64_t kMax = INT64_MAX;
constexpr std::int64_t kMin = INT64_MIN;
// Two copies of -2^62 add to exactly INT64_MIN, the lowest reachable result, so that row must
// succeed while the rows one step past each limit must throw.
constexpr std::int64_t k2to62 = std::int64_t{1} << 62;

// Rows sit on both sides of each limit. 3037000499 squared is 9223372030926249001, just under
// INT64_MAX, while 3037000500 squared is 9223372037000250000, just over it; -3037000500 times
// 3037000499 is -9223372033963249500 and fits. Division truncates toward zero, so -7 / 2 is -3,
// and kMin / -1 throws with the same code as a divide by zero. For add and subtract, the code
// depends on which side of the range is crossed.
const TCheckedCase kCheckedCases[] = {
    {TOp::kAdd, kMax, 1, std::nullopt, 54},
    {TOp::kAdd, 1, kMax, std::nullopt, 54},
    {TOp::kAdd, kMin, -1, std::nullopt, 59},
    {TOp::kAdd, kMin, kMin, std::nullopt, 59},
    {TOp::kAdd, kMax, kMin, -1},
    {TOp::kAdd, kMax, 0, kMax},
    {TOp::kAdd, -k2to62, -k2to62, kMin},
    {TOp::kSubtract, 0, kMin, std::nullopt, 77},
    {TOp::kSubtract, kMax, -1, std::nullopt, 77},
    {TOp::kSubtract, kMin, 1, std::nullopt, 72},
    {TOp::kSubtract, -2, kMax, std::nullopt, 72},
    {TOp::kSubtract, -1, kMax, kMin},
    {TOp::kSubtract, -5, 3, -8},
    {TOp::kSubtract, 5, -3, 8},
    {TOp::kSubtract, kMax, kMax, 0},
    {TOp::kMultiply, k2to62, 2, std::nullopt, 88},
    {TOp::kMultiply, -k2to62, 2, std::nullopt, 88},  // INT64_MIN is refused as a product
    {TOp::kMultiply, kMin, 1, std::nullopt, 88},
    {TOp::kMultiply, kMin, -1, std::nullopt, 88},
    {TOp::kMultiply, std::int64_t{1} << 31, std::int64_t{1} << 31, k2to62},
    {TOp::kMultiply, 3037000499, 3037000499, 9223372030926249001},
    {TOp::kMultiply, 3037000500, 3037000500, std::nullopt, 88},
    {TOp::kMultiply, -3037000500, 3037000500, std::nullopt, 88},
    {TOp::kMultiply, -3037000500, 3037000499, -9223372033963249500},
    {TOp::kMultiply, kMax, -1, -kMax},
    {TOp::kMultiply, kMax, 0, 0},
    {TOp::kMultiply, 0, kMin, 0},
    {TOp::kDivide, -7, 2, -3},
    {TOp::kDivide, kMin, 2, kMin / 2},
    {TOp::kDivide, 7, 0, std::nullopt, kOverflowDivide},
    {TOp::kDivide, kMin, -1, std::nullopt, kOverflowDivide},
};

TEST(TInt64, CheckedArithmeticAtTheLimits) {
  for (const TCheckedCase& c : kCheckedCases) {
    SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(c.op) << " a " << c.a << " b " << c.b);
    // Not const: the operation writes its result into left, and the check after a throw reads it
    // back.
    TInt64 left = TInt64::FromLongLong(c.a);
    const TInt64 right = TInt64::FromLongLong(c.b);
    auto run = [&] {
      switch (c.op) {
        case TOp::kAdd: left.Add(right); break;
        case TOp::kSubtract: left.Subtract(right); break;
        case TOp::kMultiply: left.Multiply(right); break;
        case TOp::kDivide: left.Divide(right); break;
      }
    };
    // A row with a value must not throw. Rows without one go to the try block, where getting past
    // run() without an exception is itself a failure.
    if (c.value) {
      ASSERT_NO_THROW(run());
      EXPECT_EQ(left.ToLongLong(), *c.value);
      continue;
    }
    try {
      run();
      ADD_FAILURE() << "no Out_of_Range";
    } catch (const Out_of_Range& e) {
      EXPECT_EQ(e.code, c.code);
      // The exception carries both operands as they were before the call.
      EXPECT_EQ(e.left.ToLongLong(), c.a);
      EXPECT_EQ(e.right.ToLongLong(), c.b);
    }
    EXPECT_EQ(left.ToLongLong(), c.a) << "the left operand must survive the overflow";
  }
}

TEST(TInt64, ByValueFormsLeaveTheirOperands) {
  const TInt64 a = TInt64::FromInt(-6);
  const TInt64 b = TInt64::FromInt(4);
  EXPECT_EQ(TInt64Sum(a, b).ToLongLong(), -2);
  EXPECT_EQ(TInt64Difference(a, b).ToLongLong(), -10);
  EXPECT_EQ(TInt64Product(a, b).ToLongLong(), -24);
  EXPECT_EQ(TInt64Quotient(a, b).ToLongLong(), -1);
  // SubtractInt is called on a const value and yields a new one: -6 - (-2^31) is 2147483642, and a
  // still reads -6 afterwards.
  EXPECT_EQ(a.SubtractInt(-2147483647 - 1).ToLongLong(), 2147483642);
  EXPECT_EQ(TInt64AbsValue(a).ToLongLong(), 6);
  EXPECT_EQ(a.ToLongLong(), -6);
  // Only the minimum has no positive counterpart, so both absolute-value forms throw for it, while
  // negating the maximum gives -INT64_MAX.
  EXPECT_THROW(TInt64AbsValue(TInt64::Min()), Out_of_Range);
  EXPECT_THROW(TInt64Abs(INT64_MIN), Out_of_Range);
  TInt64 negated;
  // Negate writes its result into the argument rather than returning it.
  TInt64::Max().Negate(negated);
  EXPECT_EQ(negated.ToLongLong(), -INT64_MAX);
  EXPECT_THROW(TInt64::Min().Negate(negated), Out_of_Range);
  EXPECT_THROW(TInt64::Min().SubtractInt(1), Out_of_Range);
}

TEST(TInt64, WordsAndOrder) {
  // Construct takes the low word first, then the high word: (0, 1) is 2^32 and (0, INT32_MIN) is
  // the minimum. High reads back signed and Low unsigned, so -2 splits into -1 and 0xFFFFFFFE.
  const TInt64 two_to_32 = TInt64::Construct(0, 1);
  const TInt64 below = TInt64::Construct(0xFFFFFFFFu, 0);
  EXPECT_EQ(two_to_32.ToLongLong(), std::int64_t{1} << 32);
  // Order follows the whole signed value, not the low word: 0xFFFFFFFF with a zero high word is
  // below 2^32.
  EXPECT_TRUE(below.LessThan(two_to_32));
  EXPECT_TRUE(two_to_32.GreaterThan(below));
  EXPECT_TRUE(TInt64::FromInt(-1).LessThan(TInt64()));
  EXPECT_TRUE(TInt64::FromInt(-1).LessThanInt(0));
  EXPECT_TRUE(TInt64::Construct(0, INT32_MIN).Equals(TInt64::Min()));
  EXPECT_EQ(TInt64::Max().High(), 0x7FFFFFFF);
  EXPECT_EQ(TInt64::Max().Low(), 0xFFFFFFFFu);
  EXPECT_EQ(TInt64::FromInt(-2).High(), -1);
  EXPECT_EQ(TInt64::FromInt(-2).Low(), 0xFFFFFFFEu);
  EXPECT_TRUE(TInt64::FromInt(-2).EqualsInt(-2));
  EXPECT_TRUE(TInt64::FromInt(5).GreaterThanInt(4));
  EXPECT_TRUE(two_to_32.NotEqualInt(0));
}

TEST(CheckedInt, SmallHelpers) {
  EXPECT_EQ(AbsInt(-7), 7);
  EXPECT_EQ(AbsInt(INT32_MAX), INT32_MAX);
  EXPECT_THROW(AbsInt(INT32_MIN), Out_of_Range);
  EXPECT_EQ(AbsShort(0x18000), 32768);  // the low 16 bits read as -32768
  // Only the low 16 bits count, read as a signed short: 0xFFFF is -1, giving 1, and 0x10005 is 5.
  EXPECT_EQ(AbsShort(0xFFFF), 1);
  EXPECT_EQ(AbsShort(0x10005), 5);
  EXPECT_EQ(AbsDouble(-2.5), 2.5);
  // Powers of four at and around each boundary, up to the largest 64-bit value.
  const std::pair<std::uint64_t, int> powers[] = {{0, 0},  {1, 1},  {3, 1},
                                                   {4, 2},  {15, 2}, {16, 3},
                                                   {(std::uint64_t{1} << 62) - 1, 31},
                                                   {std::uint64_t{1} << 62, 32}, {UINT64_MAX, 32}};
  // Each row counts the powers 4^k with 4^k <= x, so 1 counts itself and 16 gives three (1, 4,
  // 16). 2^62 = 4^31 gives 32, which is also the count for UINT64_MAX, since 4^32 does not fit.
  for (const auto& [x, count] : powers) EXPECT_EQ(CountPowersOfFourBelow(x), count) << x;

  // -65536 * 32768 is exactly -2^31 and fits, while 65536 * 32768 is 2^31, one past INT32_MAX.
  EXPECT_EQ(CheckedIntProduct(-65536, 32768), INT32_MIN);
  EXPECT_THROW(CheckedIntProduct(65536, 32768), Out_of_Range);
  // The int helpers throw with the same codes as TInt64's add and subtract rows for the same
  // direction of overflow.
  EXPECT_EQ(CheckedIntSum(INT32_MAX, INT32_MIN), -1);
  try {
    CheckedIntSum(INT32_MIN, -1);
    ADD_FAILURE();
  } catch (const Out_of_Range& e) {
    EXPECT_EQ(e.code, 59);
  }
  try {
    CheckedIntDifference(0, INT32_MIN);
    ADD_FAILURE();
  } catch (const Out_of_Range& e) {
    EXPECT_EQ(e.code, 77);
  }
}

}  // namespace
