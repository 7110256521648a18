/*
 * Checks TStringList in its two modes. Sorted mode, the default, keeps one copy of each string in
 * byte order; insertion order appends and keeps duplicates. SetExtra(1) gives each name a value
 * through AddPair and PairAt, and SortCount sorts and counts its exchanges. Write and Read move a
 * list through a text file of CRLF-ended lines, which the fixture places in a temporary file for
 * each test.
 */
#include "foundation/string_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::vector<std::string> Contents(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.At(i));
  return out;
}

TEST(TStringList, SortedModeKeepsOneCopyInOrder) {
  TStringList list;
  bool added = false;
  // Add returns where the string now stands: "a" goes in before "b", and adding "b" again reports
  // its existing index 1 with added false.
  EXPECT_EQ(list.Add("b", &added), 0);
  EXPECT_TRUE(added);
  EXPECT_EQ(list.Add("a", &added), 0);
  EXPECT_TRUE(added);
  EXPECT_EQ(list.Add("b", &added), 1);
  EXPECT_FALSE(added);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "b"}));

  for (const char* text : {"m", "c", "z", "a0", "", "b"}) list.Add(text);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"", "a", "a0", "b", "c", "m", "z"}));
  // On a miss, Find gives the insertion position: "d" would go at 5 before "m", and "zz" at 7, the
  // count. At outside 0..Count-1 gives null.
  int index = -5;
  EXPECT_TRUE(list.Find("c", &index));
  EXPECT_EQ(index, 4);
  EXPECT_FALSE(list.Find("d", &index));
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(list.Find("zz", &index));
  EXPECT_EQ(index, 7);
  EXPECT_EQ(list.At(7), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
}

TEST(TStringList, InsertionOrderKeepsDuplicates) {
  // Insertion order appends even a duplicate and reports it added. Find returns the first match,
  // and on a miss it returns the count, here 3.
  TStringList list(4, TStringList::kInsertionOrder);
  bool added = false;
  list.Add("b");
  list.Add("a");
  EXPECT_EQ(list.Add("b", &added), 2);
  EXPECT_TRUE(added);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"b", "a", "b"}));
  int index = -5;
  EXPECT_TRUE(list.Find("b", &index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.Find("c", &index));
  EXPECT_EQ(index, 3);
}

TEST(TStringList, SortCountCountsTheExchangesOfItsSort) {
  struct Case {
    std::vector<std::string> input;
    std::vector<std::string> sorted;
    int exchanges;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {{"a", "b", "c"}, {"a", "b", "c"}, 0},
      // Position 0 takes b, then a; position 1 then takes b from c.
      {{"c", "b", "a"}, {"a", "b", "c"}, 3},
      // An equal later entry is not exchanged.
      {{"b", "a", "b"}, {"a", "b", "b"}, 1},
      {{"b10", "b2", "a"}, {"a", "b10", "b2"}, 2},
  };
  // Order is by bytes, so "b10" sorts before "b2": position 0 takes "a", then position 1 takes
  // "b10" from "b2", for two exchanges.
  for (const Case& c : cases) {
    TStringList list(4, TStringList::kInsertionOrder);
    for (const std::string& s : c.input) list.Add(s.c_str());
    EXPECT_EQ(list.SortCount(), c.exchanges) << c.input.size();
    EXPECT_EQ(Contents(list), c.sorted);
  }
  TStringList sorted;
  for (const char* s : {"q", "e", "w"}) sorted.Add(s);
  EXPECT_EQ(sorted.SortCount(), 0);
}

TEST(TStringList, SortCountMovesEachValueWithItsName) {
  TStringList list(2, TStringList::kInsertionOrder);
  list.SetExtra(1);
  list.AddPair("z", "last");
  list.AddPair("m", "first");
  EXPECT_EQ(list.SortCount(), 1);
  const char* value = nullptr;
  EXPECT_STREQ(list.PairAt(0, &value), "m");
  EXPECT_STREQ(value, "first");
  EXPECT_STREQ(list.PairAt(1, &value), "z");
  EXPECT_STREQ(value, "last");
}

// An empty list reports -1 on a miss in both modes, not the insertion position 0.
TEST(TStringList, EmptyListFindsNothing) {
  TStringList list;
  int index = 7;
  EXPECT_FALSE(list.Find("x", &index));
  EXPECT_EQ(index, -1);
  list.SetMode(TStringList::kInsertionOrder);
  EXPECT_FALSE(list.Find("x", &index));
  EXPECT_EQ(index, -1);
}

TEST(TStringList, PairsAreKeyedByName) {
  TStringList list;
  list.SetExtra(1);
  list.AddPair("beta", "2");
  list.AddPair("alpha", "1");
  bool added = true;
  // A repeated name keeps its first value and reports its index. Find compares names only, so the
  // value "1" is not found.
  EXPECT_EQ(list.AddPair("beta", "other", &added), 1);
  EXPECT_FALSE(added);
  const char* value = nullptr;
  EXPECT_STREQ(list.PairAt(1, &value), "beta");
  EXPECT_STREQ(value, "2");
  EXPECT_TRUE(list.Find("alpha"));
  EXPECT_FALSE(list.Find("1"));
  // Addresses stay put while the list grows.
  const char* alpha = list.At(0);
  for (int i = 0; i < 100; ++i) list.AddPair(("k" + std::to_string(i)).c_str(), "v");
  int index = -1;
  ASSERT_TRUE(list.Find("alpha", &index));
  EXPECT_EQ(list.At(index), alpha);
  // An index past the end gives a null name and sets the value to null.
  EXPECT_EQ(list.PairAt(1000, &value), nullptr);
  EXPECT_EQ(value, nullptr);
  list.FreeStrings();
  EXPECT_EQ(list.Count(), 0);
}

class TStringListFile : public testing::Test {
 protected:
  void TearDown() override { std::remove(path_.c_str()); }
  std::string ReadBack() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // One file per process and test: ctest runs the tests of this fixture at once.
  std::string path_ = testing::TempDir() + "string_list_test_" + std::to_string(getpid()) + "_" +
                      testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
};

TEST_F(TStringListFile, WriteAndReadRoundTrip) {
  TStringList pairs(0, TStringList::kInsertionOrder);
  pairs.SetExtra(1);
  pairs.AddPair("{a b c}", "1 0");
  pairs.AddPair("", "empty name");
  pairs.AddPair("x", "");
  ASSERT_TRUE(pairs.Write(path_.c_str()));
  // Each name and each value is written on its own CRLF-ended line, and an empty one as an empty
  // line.
  EXPECT_EQ(ReadBack(), "{a b c}\r\n1 0\r\n\r\nempty name\r\nx\r\n\r\n");

  TStringList back(0, TStringList::kInsertionOrder);
  back.SetExtra(1);
  // Read returns the number of pairs, not lines, and with false adds none of them to the list.
  EXPECT_EQ(back.Read(path_.c_str(), false), 3);
  EXPECT_EQ(back.Count(), 0);
  EXPECT_EQ(back.Read(path_.c_str(), true), 3);
  ASSERT_EQ(back.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const char* v1 = nullptr;
    const char* v2 = nullptr;
    EXPECT_STREQ(back.PairAt(i, &v1), pairs.PairAt(i, &v2));
    EXPECT_STREQ(v1, v2);
  }

  TStringList sorted;
  for (const char* s : {"delta", "alpha", "charlie"}) sorted.Add(s);
  ASSERT_TRUE(sorted.Write(path_.c_str()));
  TStringList sorted_back;
  EXPECT_EQ(sorted_back.Read(path_.c_str(), true), 3);
  EXPECT_EQ(Contents(sorted_back), Contents(sorted));
}

TEST_F(TStringListFile, RefusesWhatWouldNotReadBack) {
  TStringList list;
  // A string holding a line break would read back as two entries, so Write refuses the list.
  list.Add("one\r\ntwo");
  EXPECT_FALSE(list.Write(path_.c_str()));
  TStringList missing;
  EXPECT_EQ(missing.Read((path_ + ".absent").c_str(), true), 0);
  EXPECT_EQ(missing.Count(), 0);

  // Read takes a lone LF or CR as a line break and a missing final break as the end, so three
  // lines give two pairs, the last with an empty value.
  std::ofstream(path_, std::ios::binary) << "name\nvalue\rlast";
  TStringList odd(0, TStringList::kInsertionOrder);
  odd.SetExtra(1);
  EXPECT_EQ(odd.Read(path_.c_str(), true), 2);
  const char* value = nullptr;
  EXPECT_STREQ(odd.PairAt(1, &value), "last");
  EXPECT_STREQ(value, "") << "a name without a value line";
}

}  // namespace
