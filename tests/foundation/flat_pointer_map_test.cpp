#include "foundation/flat_pointer_map.h"

#include <gtest/gtest.h>

#include "foundation/limit_clock.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The look-ups trust the key count, so every way a map can lose its table or
// its keys (moved from, cleared, emptied key by key) must leave it answering
// "absent" and ready to take keys again.
TEST(FlatPointerMap, MapsWithoutKeysAnswerAbsentAndTakeKeysAgain) {
  std::vector<int> cells(40);
  auto fill = [&](TFlatPointerMap<int>& map) {
    for (int i = 0; i < 40; ++i) map[&cells[static_cast<std::size_t>(i)]] = i + 1;
  };
  auto expectEmptyAndUsable = [&](TFlatPointerMap<int>& map, const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(map.Size(), 0u);
    for (int& cell : cells) EXPECT_EQ(map.Find(&cell), nullptr);
    map.Erase(&cells[0]);
    map[&cells[5]] = 7;
    ASSERT_NE(map.Find(&cells[5]), nullptr);
    EXPECT_EQ(*map.Find(&cells[5]), 7);
    EXPECT_EQ(map.Find(&cells[6]), nullptr);
  };

  TFlatPointerMap<int> source;
  fill(source);
  TFlatPointerMap<int> moved(std::move(source));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(*moved.Find(&cells[static_cast<std::size_t>(i)]), i + 1);
  expectEmptyAndUsable(source, "moved from by construction");

  TFlatPointerMap<int> assigned;
  assigned[&cells[39]] = 1;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Size(), 40u);
  EXPECT_EQ(*assigned.Find(&cells[39]), 40);
  expectEmptyAndUsable(moved, "moved from by assignment");

  TFlatPointerMap<int> copy(assigned);
  EXPECT_EQ(*copy.Find(&cells[12]), 13);
  assigned.Clear();
  expectEmptyAndUsable(assigned, "cleared");
  EXPECT_EQ(copy.Size(), 40u);

  for (int& cell : cells) copy.Erase(&cell);
  expectEmptyAndUsable(copy, "emptied key by key");
  TFlatPointerMap<int> never;
  expectEmptyAndUsable(never, "never filled");
  EXPECT_EQ(never.Find(nullptr), nullptr);
}

// A probe into a table larger than the caches is a cache miss and
// allocates nothing: the limit clock counts it, or the copies and the
// thickening of a spine of hundreds of thousands of objects run far past a
// search's limit. A table that fits the caches counts nothing.
TEST(FlatPointerMap, ProbesIntoALargeTableCountOnTheLimitClock) {
  using TUnits = std::chrono::duration<std::uint64_t, std::ratio<1, kLimitWorkPerSecond>>;
  auto unitsOfFinds = [](const TFlatPointerMap<int>& map, const std::vector<char>& keys) {
    const auto before = LimitClockNow();
    for (const char& key : keys) EXPECT_NE(map.Find(&key), nullptr);
    return std::chrono::duration_cast<TUnits>(LimitClockNow() - before).count();
  };
  struct TCase {
    std::size_t keyCount;
    std::uint64_t unitsPerFind;
  };
  // 1,000 keys take 2,048 slots; 100,000 take 262,144.
  for (const TCase& c : {TCase{1000, 0}, TCase{100000, kLimitWorkPerLargeTableProbe}}) {
    SCOPED_TRACE(c.keyCount);
    std::vector<char> keys(c.keyCount);
    TFlatPointerMap<int> map;
    for (char& key : keys) map[&key] = 1;
    EXPECT_EQ(unitsOfFinds(map, keys), c.keyCount * c.unitsPerFind);
  }
}

}  // namespace
