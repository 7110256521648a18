#include "foundation/subset_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Digits(const TSubsetCounter& c) {
  std::string text;
  for (std::uint8_t d : c.Digits()) text += static_cast<char>('0' + d);
  return text;
}

// Every subset once, in lexicographic order, and C(r, len) of them.
TEST(TSubsetCounter, VisitsEachSubsetOnceInOrder) {
  std::optional<TSubsetCounter> c = TSubsetCounter::Create(5, 3);
  ASSERT_TRUE(c);
  std::vector<std::string> seen = {Digits(*c)};
  int changed = 0;
  while (c->Next(2, &changed)) seen.push_back(Digits(*c));
  EXPECT_EQ(seen, (std::vector<std::string>{"012", "013", "014", "023", "024", "034", "123", "124",
                                            "134", "234"}));
  EXPECT_EQ(changed, -1);
  EXPECT_EQ(Digits(*c), "234");  // the last state stays

  struct Size {
    int radix, length;
    int subsets;
  } sizes[] = {{2, 1, 2}, {8, 4, 70}, {12, 5, 792}, {20, 1, 20}, {20, 19, 20}};
  for (const Size& s : sizes) {
    std::optional<TSubsetCounter> d = TSubsetCounter::Create(s.radix, s.length);
    ASSERT_TRUE(d);
    int count = 1;
    std::string previous = Digits(*d);
    while (d->Next(s.length - 1)) {
      ++count;
      EXPECT_LT(previous, Digits(*d));
      previous = Digits(*d);
    }
    EXPECT_EQ(count, s.subsets) << s.radix << " " << s.length;
  }
}

// A step from a position left of the last skips every subset sharing the
// prefix up to it, and reports the position it raised.
TEST(TSubsetCounter, NextFromAPositionSkipsThePrefix) {
  std::optional<TSubsetCounter> c = TSubsetCounter::Create(6, 3);
  ASSERT_TRUE(c);
  int changed = 0;
  ASSERT_TRUE(c->Next(0, &changed));
  EXPECT_EQ(Digits(*c), "123");
  EXPECT_EQ(changed, 0);
  ASSERT_TRUE(c->Next(1, &changed));
  EXPECT_EQ(Digits(*c), "134");
  EXPECT_EQ(changed, 1);
  ASSERT_TRUE(c->Next(7, &changed));  // beyond the last: the last
  EXPECT_EQ(Digits(*c), "135");
  EXPECT_FALSE(c->Next(-1, &changed));
  EXPECT_EQ(changed, -1);
  EXPECT_EQ(Digits(*c), "135");
  // "345" is the last: no position can grow.
  std::optional<TSubsetCounter> last = TSubsetCounter::Create(6, 3);
  while (last->Next(2)) {
  }
  EXPECT_EQ(Digits(*last), "345");
  EXPECT_FALSE(last->Next(0));
}

TEST(TSubsetCounter, CreateRefusesBadBounds) {
  EXPECT_FALSE(TSubsetCounter::Create(1, 1));
  EXPECT_FALSE(TSubsetCounter::Create(256, 2));
  EXPECT_FALSE(TSubsetCounter::Create(3, 0));
  EXPECT_FALSE(TSubsetCounter::Create(3, 3));
  std::optional<TSubsetCounter> c = TSubsetCounter::Create(255, 254);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Digit(253), 253);
  EXPECT_EQ(c->Digit(254), 0xFF);
  EXPECT_EQ(c->Digit(-1), 0xFF);
}

}  // namespace
