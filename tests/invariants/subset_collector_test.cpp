// The collectors of subsets of 2-cells: which subsets each list takes, and
// that a list not yet made takes nothing.
#include "invariants/subset_collector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TDigitCounter Subset(const std::string& bits) {
  TDigitCounter c = *TDigitCounter::Create(2, static_cast<int>(bits.size()));
  for (std::size_t i = 0; i < bits.size(); ++i) c.SetDigit(static_cast<int>(i), bits[i] == '1' ? 1 : 0);
  return c;
}

TEST(SubsetCollector, EachListTakesWhatItsTestAccepts) {
  TSubsetCollector collector;
  // Nothing to consult yet.
  EXPECT_EQ(collector.CollectSubsetIfContains(Subset("1111"), 0), 0);
  EXPECT_EQ(collector.CollectSubsetIfContained(Subset("0000")), 0);
  EXPECT_EQ(collector.First(), nullptr);

  struct FreeCase {
    int flag1, flag2;
    const char* bits;
    int taken;
  };
  const FreeCase free[] = {{0, 0, "0110", 1}, {1, 0, "1111", 0}, {0, 2, "1111", 0}, {0, 0, "1000", 1}};
  for (const FreeCase& c : free) EXPECT_EQ(collector.CollectSubsetIfFree(c.flag1, c.flag2, Subset(c.bits)), c.taken) << c.bits;
  ASSERT_NE(collector.First(), nullptr);
  EXPECT_EQ(collector.First()->size(), 2u);

  struct ContainsCase {
    const char* bits;
    int index;
    int taken;
  };
  // Entry 0 of the first list is 0110, entry 1 is 1000.
  const ContainsCase contains[] = {{"0110", 0, 1}, {"1110", 0, 1}, {"0100", 0, 0}, {"1001", 1, 1},
                                   {"0111", 1, 0}, {"1111", 2, 0}, {"1111", -1, 0}};
  for (const ContainsCase& c : contains)
    EXPECT_EQ(collector.CollectSubsetIfContains(Subset(c.bits), c.index), c.taken) << c.bits << " " << c.index;
  ASSERT_EQ(collector.Second()->size(), 3u);
  // Fewer than seven entries in the second list: nothing is contained yet.
  EXPECT_EQ(collector.CollectSubsetIfContained(Subset("0000")), 0);
  for (const char* bits : {"0111", "1111", "0110", "1110"}) collector.CollectSubsetIfContains(Subset(bits), 0);
  ASSERT_EQ(collector.Second()->size(), 7u);  // entry 6 is 1110
  struct ContainedCase {
    const char* bits;
    int taken;
  };
  const ContainedCase contained[] = {{"1100", 1}, {"0000", 1}, {"1110", 1}, {"0001", 0}, {"1111", 0}};
  for (const ContainedCase& c : contained) EXPECT_EQ(collector.CollectSubsetIfContained(Subset(c.bits)), c.taken) << c.bits;
  EXPECT_EQ(collector.Third()->size(), 3u);
  // The lists hold copies: a later change of the caller's counter leaves them.
  TDigitCounter mine = Subset("0000");
  collector.CollectSubsetIfFree(0, 0, mine);
  mine.SetDigit(0, 1);
  EXPECT_EQ(collector.First()->back().Digit(0), 0);
}

}  // namespace
