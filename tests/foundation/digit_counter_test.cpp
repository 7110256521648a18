/*
 * Tests three counters that step through digit strings in lexicographic order: TDigitCounter over
 * every string of a given radix and length, TArrangementCounter over strings with distinct digits,
 * and TSubsetCounter over strictly increasing ones. Each is made by Create, which returns no value
 * for a radix or length it refuses. Each is advanced by Next(position, &changed), which raises the
 * digit at position, carries left when it cannot rise, and resets the digits to its right to their
 * lowest allowed values. changed reports the leftmost digit that changed, or -1 when no state
 * follows, in which case the last state stays. Digits renders a state as text so whole states
 * compare as strings.
 */
#include "foundation/digit_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/arrangement_counter.h"
#include "foundation/subset_counter.h"

namespace {

template <typename TCounter>
std::string Digits(const TCounter& c) {
  std::string text;
  // Each digit becomes one character counted from '0', which stays a plain digit for every radix
  // these tests print, all below ten.
  for (std::uint8_t d : c.Digits()) text += static_cast<char>('0' + d);
  return text;
}

TEST(TDigitCounter, BinaryCounterOfLengthThree) {
  std::optional<TDigitCounter> c = TDigitCounter::Create(2, 3);
  ASSERT_TRUE(c);
  std::vector<std::string> seen = {Digits(*c)};
  int changed = 0;
  while (c->Next(2, &changed)) seen.push_back(Digits(*c));
  EXPECT_EQ(seen, (std::vector<std::string>{"000", "001", "010", "011", "100", "101", "110",
                                            "111"}));
  EXPECT_EQ(changed, -1);
  EXPECT_EQ(Digits(*c), "111");
}

TEST(TDigitCounter, VisitsAllStatesInOrder) {
  // A radix of 1 has the single all-zero state, so its count is 1 for every length. In general the
  // optional total from Create is radix^length, and the walk's count must match it.
  for (int radix = 1; radix <= 4; ++radix) {
    for (int length = 1; length <= 4; ++length) {
      std::uint64_t total = 0;
      std::optional<TDigitCounter> c = TDigitCounter::Create(radix, length, &total);
      ASSERT_TRUE(c);
      std::uint64_t count = 1;
      std::string previous = Digits(*c);
      int changed = 0;
      while (c->Next(length - 1, &changed)) {
        // All states have the same length, so comparing the text compares the numbers.
        ASSERT_LT(previous, Digits(*c));
        // Everything right of the raised digit was reset.
        for (int i = changed + 1; i < length; ++i) ASSERT_EQ(c->Digit(i), 0);
        previous = Digits(*c);
        ++count;
      }
      std::uint64_t expected = 1;
      for (int i = 0; i < length; ++i) expected *= static_cast<std::uint64_t>(radix);
      EXPECT_EQ(count, expected) << radix << "^" << length;
      EXPECT_EQ(total, expected);
    }
  }
}

TEST(TDigitCounter, NextFromAPositionSkipsThePrefix) {
  std::optional<TDigitCounter> c = TDigitCounter::Create(2, 3);
  c->SetDigit(1, 1);  // 010
  int changed = 0;
  // Next(0) from 010 raises digit 0 and clears digit 1, giving 100; from 101, Next(1) raises digit
  // 1 and clears digit 2, giving 110.
  ASSERT_TRUE(c->Next(0, &changed));
  EXPECT_EQ(Digits(*c), "100");
  EXPECT_EQ(changed, 0);
  c->SetDigit(2, 1);  // 101
  ASSERT_TRUE(c->Next(1, &changed));
  EXPECT_EQ(Digits(*c), "110");
  EXPECT_EQ(changed, 1);
  // With every digit at its top value there is nowhere to carry, so Next fails. A negative
  // position also fails.
  c->Fill(1);
  EXPECT_FALSE(c->Next(0, &changed));
  EXPECT_EQ(changed, -1);
  c->Fill(0);
  EXPECT_TRUE(c->Next(99, &changed)) << "a position past the end is the last";
  EXPECT_EQ(changed, 2);
  EXPECT_FALSE(c->Next(-1, &changed));
}

TEST(TDigitCounter, CreateAndAccessors) {
  // Refused: a radix above 255, the largest byte value (0xFF is also what Digit returns for a
  // position outside the counter), radix 0, and a negative length.
  EXPECT_FALSE(TDigitCounter::Create(256, 2));
  EXPECT_FALSE(TDigitCounter::Create(0, 2));
  EXPECT_FALSE(TDigitCounter::Create(3, -1));
  // No digits, no counter, and the total is not touched.
  std::uint64_t untouched = 7;
  EXPECT_FALSE(TDigitCounter::Create(3, 0, &untouched));
  EXPECT_EQ(untouched, 7u);
  std::uint64_t total = 0;
  // 255^9 exceeds 2^64 and saturates to UINT64_MAX, while 255^8 = 17878103347812890625 still fits
  // below 18446744073709551615.
  ASSERT_TRUE(TDigitCounter::Create(255, 9, &total));
  EXPECT_EQ(total, UINT64_MAX) << "255^9 does not fit and is saturated";
  ASSERT_TRUE(TDigitCounter::Create(255, 8, &total));
  EXPECT_EQ(total, 17878103347812890625u);

  std::optional<TDigitCounter> c = TDigitCounter::Create(5, 4);
  c->SetDigit(1, 3);
  c->SetDigit(3, 2);
  c->SetDigit(4, 9);  // beyond the length: ignored
  EXPECT_EQ(Digits(*c), "0302");
  // Positions outside the counter, on either side, read as 0xFF.
  EXPECT_EQ(c->Digit(4), 0xFF);
  EXPECT_EQ(c->Digit(-1), 0xFF);
  EXPECT_EQ(c->CountNonZero(), 2);
  EXPECT_EQ(c->MaxDigit(), 3);

  TDigitCounter copy = c->Clone();
  // Compare returns 2 for equal digits, 1 when the caller is lower ("0302" against "0312"), 3 when
  // it is higher, and 0 for counters of different lengths, which CopyInto also refuses.
  EXPECT_EQ(c->Compare(copy), 2);
  copy.SetDigit(2, 1);
  EXPECT_EQ(c->Compare(copy), 1);
  EXPECT_EQ(copy.Compare(*c), 3);
  std::optional<TDigitCounter> other_length = TDigitCounter::Create(5, 3);
  EXPECT_EQ(c->Compare(*other_length), 0);
  EXPECT_FALSE(c->CopyInto(*other_length));
  EXPECT_TRUE(c->CopyInto(copy));
  EXPECT_EQ(c->Compare(copy), 2);
}

// A step clears every non-zero digit right of the one it raises, however
// those digits were set: by steps, one by one, all at once, or by a copy.
TEST(TDigitCounter, AStepClearsEveryDigitRightOfTheRaisedOne) {
  // source holds 000002, the state the copy and clone cases start from.
  std::optional<TDigitCounter> source = TDigitCounter::Create(3, 6);
  source->SetDigit(5, 2);
  struct Case {
    const char* how;
    std::function<void(TDigitCounter&)> set;
    std::string before;
    int position;
    std::string after;
  };
  // The steps case goes 000001, 000002, then Next(3) raises digit 3 and clears the 2 at digit 5,
  // giving 000100, then 000101. Stepping at digit 2 must clear digits 3 and 5 alike.
  const Case cases[] = {
      {"steps", [](TDigitCounter& c) { c.Next(5); c.Next(5); c.Next(3); c.Next(5); }, "000101", 2, "001000"},
      {"digits", [](TDigitCounter& c) { c.SetDigit(4, 1); c.SetDigit(1, 1); }, "010010", 0, "100000"},
      {"fill", [](TDigitCounter& c) { c.Fill(1); }, "111111", 2, "112000"},
      {"copy", [&](TDigitCounter& c) { source->CopyInto(c); }, "000002", 1, "010000"},
      {"clone", [&](TDigitCounter& c) { c = source->Clone(); }, "000002", 0, "100000"},
  };
  for (const Case& k : cases) {
    std::optional<TDigitCounter> c = TDigitCounter::Create(3, 6);
    k.set(*c);
    EXPECT_EQ(Digits(*c), k.before) << k.how;
    ASSERT_TRUE(c->Next(k.position)) << k.how;
    EXPECT_EQ(Digits(*c), k.after) << k.how;
  }
}

TEST(TArrangementCounter, VisitsAllArrangementsInOrder) {
  // A length of 0 is refused, and so is a length equal to the radix, so only lengths below the
  // radix are walked.
  EXPECT_FALSE(TArrangementCounter::Create(1, 0));
  EXPECT_FALSE(TArrangementCounter::Create(3, 3));
  EXPECT_FALSE(TArrangementCounter::Create(256, 2));
  for (int radix = 2; radix <= 6; ++radix) {
    for (int length = 1; length < radix; ++length) {
      std::optional<TArrangementCounter> c = TArrangementCounter::Create(radix, length);
      ASSERT_TRUE(c);
      std::set<std::string> seen = {Digits(*c)};
      std::string previous = Digits(*c);
      while (c->Next(length - 1)) {
        const std::string now = Digits(*c);
        ASSERT_LT(previous, now);
        // Building a set drops repeats, so equal sizes mean the digits are distinct.
        ASSERT_EQ(std::set<char>(now.begin(), now.end()).size(), now.size()) << now;
        seen.insert(now);
        previous = now;
      }
      std::size_t expected = 1;  // radix! / (radix - length)!
      // For radix 4 and length 3 this multiplies 2 * 3 * 4 = 24.
      for (int k = radix - length + 1; k <= radix; ++k) expected *= static_cast<std::size_t>(k);
      EXPECT_EQ(seen.size(), expected) << radix << " " << length;
    }
  }
}

TEST(TArrangementCounter, NextFromAPositionSkipsThePrefix) {
  std::optional<TArrangementCounter> c = TArrangementCounter::Create(4, 3);  // 012
  int changed = 0;
  // Next raises the digit to the smallest value above it not used to its left, then fills the tail
  // with the smallest unused values. 012 at 0 gives 102, 102 at 1 gives 120, and 120 at 2 gives
  // 123. At 2 again, digit 2 has no unused value above 3, so digit 1 rises to 3 and the tail
  // becomes 0, giving 130 with changed 1.
  ASSERT_TRUE(c->Next(0, &changed));
  EXPECT_EQ(Digits(*c), "102");
  EXPECT_EQ(changed, 0);
  ASSERT_TRUE(c->Next(1, &changed));
  EXPECT_EQ(Digits(*c), "120");
  ASSERT_TRUE(c->Next(2, &changed));
  EXPECT_EQ(Digits(*c), "123");
  ASSERT_TRUE(c->Next(2, &changed));
  EXPECT_EQ(Digits(*c), "130");
  EXPECT_EQ(changed, 1);
}

TEST(TSubsetCounter, VisitsAllSubsetsInOrder) {
  EXPECT_FALSE(TSubsetCounter::Create(1, 0));
  EXPECT_FALSE(TSubsetCounter::Create(3, 3));
  // Length 0, a length equal to the radix, and radix 256 are all refused.
  EXPECT_FALSE(TSubsetCounter::Create(4, 0));
  EXPECT_FALSE(TSubsetCounter::Create(256, 2));
  for (int radix = 2; radix <= 7; ++radix) {
    for (int length = 1; length < radix; ++length) {
      std::optional<TSubsetCounter> c = TSubsetCounter::Create(radix, length);
      ASSERT_TRUE(c);
      std::vector<std::string> seen = {Digits(*c)};
      int changed = 0;
      while (c->Next(length - 1, &changed)) {
        const std::string now = Digits(*c);
        ASSERT_LT(seen.back(), now);
        ASSERT_TRUE(std::is_sorted(now.begin(), now.end()) &&
                    std::adjacent_find(now.begin(), now.end()) == now.end())
            << now;
        // Digits left of the changed position must match the previous subset.
        ASSERT_EQ(now.substr(0, static_cast<std::size_t>(changed)), seen.back().substr(0, static_cast<std::size_t>(changed)));
        seen.push_back(now);
      }
      EXPECT_EQ(changed, -1);
      EXPECT_EQ(Digits(*c), seen.back()) << "the last subset stays";
      std::size_t expected = 1;  // radix choose length
      // Each step divides exactly: for radix 5 and length 3 it goes 1*3/1 = 3, 3*4/2 = 6, 6*5/3 =
      // 10.
      for (int k = 1; k <= length; ++k) expected = expected * static_cast<std::size_t>(radix - length + k) / static_cast<std::size_t>(k);
      EXPECT_EQ(seen.size(), expected) << radix << " " << length;
    }
  }
}

TEST(TSubsetCounter, NextFromAPositionSkipsThePrefix) {
  std::optional<TSubsetCounter> c = TSubsetCounter::Create(5, 3);  // 012
  int changed = 0;
  // From 012, raising digit 1 to 2 forces digit 2 to at least 3, giving 023.
  ASSERT_TRUE(c->Next(1, &changed));
  EXPECT_EQ(Digits(*c), "023");
  EXPECT_EQ(changed, 1);
  ASSERT_TRUE(c->Next(2, &changed));
  EXPECT_EQ(Digits(*c), "024");
  ASSERT_TRUE(c->Next(2, &changed));  // 4 is the last value: position 1 moves
  EXPECT_EQ(Digits(*c), "034");
  EXPECT_EQ(changed, 1);
  // Next(0) from 034 raises digit 0 to 1 and resets the rest to the smallest increasing tail, 23.
  ASSERT_TRUE(c->Next(0, &changed));
  EXPECT_EQ(Digits(*c), "123");
  ASSERT_TRUE(c->Next(9, &changed));  // beyond the last: the last
  EXPECT_EQ(Digits(*c), "124");
  // After a failed Next the state stays at 124 and changed is -1.
  EXPECT_FALSE(c->Next(-1, &changed));
  EXPECT_EQ(changed, -1);
  EXPECT_EQ(Digits(*c), "124");
  EXPECT_EQ(c->Digit(3), 0xFF);
}

}  // namespace
