/*
 * Tests TString, whose characters live in a block of a private heap: the shared string heap unless
 * SetHeap chose another, regardless of which heap is current when it allocates. An empty string
 * keeps no block, so Buffer is null while CStr still gives "". The file also checks text loaded
 * and formatted from numbered resources, the printf-like FormatText, concurrent use of the shared
 * heap from two threads, and that appends grow the block geometrically while the stored length
 * follows every way the text changes.
 */
#include "foundation/heap_string.h"

#include <gtest/gtest.h>

#include <cstring>

#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "foundation/status_reporter.h"

namespace {

TEST(TString, EmptyStringsAreValidAndReleaseTheirBlock) {
  TString s;
  ASSERT_NE(s.CStr(), nullptr);
  EXPECT_STREQ(s.CStr(), "");
  THeapHandle shared = SharedStringHeap();
  // Block counts on the shared heap show when a string holds a block: one for "abc", and none
  // after any form of emptying.
  std::size_t before = PrivateHeapBlockCount(shared);
  s.Assign("abc");
  EXPECT_EQ(PrivateHeapBlockCount(shared), before + 1);
  struct TCase {
    const char* name;
    void (*empty)(TString&);
  } cases[] = {
      {"Assign(null)", [](TString& t) { t.Assign(nullptr); }},
      {"Assign(\"\")", [](TString& t) { t.Assign(""); }},
      {"AssignBuffer(0 bytes)", [](TString& t) { t.AssignBuffer("xyz", 0); }},
      {"AssignBuffer(null)", [](TString& t) { t.AssignBuffer(nullptr, 5); }},
      {"Reserve(0)", [](TString& t) { t.Reserve(0); }},
  };
  // Every emptying form, including a null pointer and a zero-byte buffer, must free the block
  // rather than only shorten the text to zero.
  for (const TCase& c : cases) {
    s.Assign("abc");
    c.empty(s);
    EXPECT_EQ(s.Length(), 0u) << c.name;
    EXPECT_EQ(s.Buffer(), nullptr) << c.name;
    EXPECT_EQ(PrivateHeapBlockCount(shared), before) << c.name;
  }
}

TEST(TString, AppendAndConcat) {
  TString s;
  s.Append(nullptr);
  s.Append("");
  EXPECT_EQ(s.Buffer(), nullptr);
  s.Append("Valency");
  s.Append(" of Edge");
  EXPECT_STREQ(s.CStr(), "Valency of Edge");
  // s.CStr() + 8 is "of Edge", read from the very block the append may replace.
  s.Append(s.CStr() + 8);  // appending a piece of itself
  EXPECT_STREQ(s.CStr(), "Valency of Edgeof Edge");

  TString first("left"), second("right");
  TString joined = TStringConcat(first, second);
  EXPECT_STREQ(joined.CStr(), "leftright");
  EXPECT_STREQ(first.CStr(), "left");
  EXPECT_STREQ(second.CStr(), "right");
  // Equals answers 1 for equal text, while two empty strings give 0.
  EXPECT_EQ(joined.Equals(TString("leftright")), 1);
  EXPECT_EQ(TString().Equals(TString()), 0);
}

TEST(TString, BufferCopyStopsAtNulAndReserveKeepsText) {
  TString s;
  // The copy stops at the first NUL even when the given length allows more.
  s.ConstructFromBuffer("ab\0cd", 5);
  EXPECT_STREQ(s.CStr(), "ab");
  s.ConstructFromBuffer("abcdef", 3);
  EXPECT_STREQ(s.CStr(), "abc");
  s.Reserve(100);
  EXPECT_STREQ(s.CStr(), "abc");
  // Reserve(n) makes a block of n + 1 bytes, leaving room for the terminator, and keeps at most n
  // characters, so Reserve(2) cuts "abc" to "ab". ConstructCapacity drops the text.
  EXPECT_EQ(PrivateHeapSize(s.Buffer()), 101u);
  s.Reserve(2);
  EXPECT_STREQ(s.CStr(), "ab");
  s.ConstructCapacity(40);
  EXPECT_STREQ(s.CStr(), "");
  EXPECT_EQ(PrivateHeapSize(s.Buffer()), 41u);
}

TEST(TString, ValueSemantics) {
  TString a("spine");
  TString b(a);
  b.Append("s");
  EXPECT_STREQ(a.CStr(), "spine");
  EXPECT_STREQ(b.CStr(), "spines");
  TString c(std::move(b));
  EXPECT_STREQ(c.CStr(), "spines");
  a = c;
  EXPECT_STREQ(a.CStr(), "spines");
  const TString& self = a;  // through a reference: the compiler would refuse "a = a"
  a = self;
  EXPECT_STREQ(a.CStr(), "spines");
  // push_back may move the ten copies to a new array, and each must still read "x".
  std::vector<TString> many(10, TString("x"));
  many.push_back(TString("y"));
  EXPECT_STREQ(many[3].CStr(), "x");
}

TEST(TString, ChosenHeapHoldsTheCharactersWhateverIsCurrent) {
  THeapHandle own = PrivateHeapCreate(0);
  {
    TString inOwn;
    inOwn.SetHeap(own);
    inOwn.Assign("held in its own heap");
    // One block in own for the text; the second string takes its block from the shared heap.
    EXPECT_EQ(PrivateHeapBlockCount(own), 1u);
    TString inShared("shared");
    THeapContext context;
    PushHeapContext(context);
    PrivateHeapAlloc(8, kHeapGenerateExceptions);  // another heap is current now
    inShared.Append(" still");
    inOwn.Append(" too");
    PopHeapContext(context);
    EXPECT_STREQ(inShared.CStr(), "shared still");
    // own still holds one block after the append, so the grown text did not move to the heap that
    // was current.
    EXPECT_EQ(PrivateHeapBlockCount(own), 1u);
    // Choosing another heap for a string with text moves the text there.
    inOwn.SetHeap(nullptr);
    EXPECT_EQ(PrivateHeapBlockCount(own), 0u);
    EXPECT_STREQ(inOwn.CStr(), "held in its own heap too");
    EXPECT_EQ(inOwn.HeapOrShared(), SharedStringHeap());
  }
  PrivateHeapDestroy(own);
}

// (id, arguments) -> exact text. Ids 151 to 156, 158 and 159 are the foundation's texts.
TEST(TString, FormatResourceTable) {
  TString s;
  // FormatResource returns 1 when the id exists; id 155 takes a string and an unsigned number.
  EXPECT_EQ(s.FormatResource(155, "objman", 369u), 1);
  EXPECT_STREQ(s.CStr(), "Internal error : objman 369");
  s.FormatResourceStr(152, "%");
  EXPECT_STREQ(s.CStr(), "% ***");
  s.FormatResourceIntInt(156, 10, 20);
  EXPECT_STREQ(s.CStr(), "Error! Only 10 of 20 bytes can be loaded. Continue?");
  s.FormatResource(159);  // a template without placeholders is itself
  EXPECT_STREQ(s.CStr(), "Error! Unable to load file.");
  s.FormatResource(153);  // "%%" as a template is one percent sign
  EXPECT_STREQ(s.CStr(), "%");
  // A long argument is never cut: no fixed buffer.
  std::string longName(5000, 'e');
  s.FormatResource(155, longName.c_str(), 1u);
  // The expected length is the template filled with an empty name, plus 5000, so nothing was cut.
  EXPECT_EQ(s.Length(), std::string("Internal error :  1").size() + 5000);
}

TEST(TString, MissingIdsKeepTheTextAndReportAnInternalError) {
  TString s("unchanged");
  unsigned long errors = InternalErrorCount();
  // An unknown id returns 0 and keeps the text. Each such call adds one to InternalErrorCount, two
  // here.
  EXPECT_EQ(s.LoadResource(987654), 0);
  EXPECT_STREQ(s.CStr(), "unchanged");
  EXPECT_EQ(s.FormatResource(987654, 1, 2), 0);
  EXPECT_STREQ(s.CStr(), "unchanged");
  EXPECT_EQ(InternalErrorCount(), errors + 2);
  EXPECT_EQ(s.LoadResource(151), 1);
  EXPECT_STREQ(s.CStr(), "%");
}

TEST(FormatText, Table) {
  struct TCase {
    std::string got;
    const char* expected;
  } cases[] = {
      {FormatText("Valency of Edge %s equals %u", "e12", 3u), "Valency of Edge e12 equals 3"},
      {FormatText("%d|%i|%u", -5, 7, 4000000000u), "-5|7|4000000000"},
      {FormatText("%ld %lu %lld", -9L, 9UL, static_cast<long long>(INT64_MIN)),
       "-9 9 -9223372036854775808"},
      {FormatText("%I64d %I64u", static_cast<std::int64_t>(1) << 40, UINT64_MAX),
       "1099511627776 18446744073709551615"},
      {FormatText("[%10u][%-4d][%05d][%+d][% d]", 42u, 7, -42, 3, 3),
       "[        42][7   ][-0042][+3][ 3]"},
      {FormatText("[%.3d][%8.3d][%.0d]", 5, -5, 0), "[005][    -005][]"},
      {FormatText("%x %X %#x %o %#o", 255, 255, 255, 8, 8), "ff FF 0xff 10 010"},
      {FormatText("%u %x", -1, -1), "4294967295 ffffffff"},
      {FormatText("%lu", -1L), "18446744073709551615"},
      {FormatText("[%5s][%-5s][%.2s]", "ab", "ab", "abcdef"), "[   ab][ab   ][ab]"},
      {FormatText("%c%c%c", 'a', 98, 'c'), "abc"},
      {FormatText("%*d|%-*d|%.*s", 4, 1, 3, 2, 2, "xyz"), "   1|2  |xy"},
      {FormatText("100%% %s", TString("done")), "100% done"},
      {FormatText("%s", static_cast<const char*>(nullptr)), "(null)"},
      {FormatText("%.8f %g", 0.5, 0.25), "0.50000000 0.25"},
      // Mismatches are settled, not undefined.
      {FormatText("%d and %s", "text", 12), "text and 12"},
      // Missing arguments print nothing; surplus ones are ignored.
      {FormatText("a %d b %s c", 1), "a 1 b  c"},
      {FormatText("plain", 1, "x"), "plain"},
      // Unknown conversions and a trailing "%" are kept as written.
      {FormatText("%n %y 50%", 1), "%n %y 50%"},
  };
  // Each row is formatted when the array is built, so the loop only compares.
  for (const TCase& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FormatText, HugeStarWidthIsBounded) {
  // A width of INT_MAX taken literally would pad to over two billion characters; the result must
  // stay within 4096.
  std::string text = FormatText("%*d", INT_MAX, 1);
  EXPECT_LE(text.size(), 4096u);
}

TEST(TString, ThreadsShareTheStringHeapSafely) {
  auto work = [] {
    // Each iteration builds "thread text" (11 characters) and doubles it in a copy to 22,
    // allocating and freeing in the shared heap from both threads at once.
    for (int i = 0; i < 2000; ++i) {
      TString s("thread");
      s.Append(" text");
      TString t(s);
      t.AppendString(s);
      ASSERT_EQ(t.Length(), 22u);
    }
  };
  std::thread first(work), second(work);
  first.join();
  second.join();
}

TEST(TString, GuardedAllocationUsesTheCurrentHeap) {
  THeapContext context;
  PushHeapContext(context);
  // GuardedHeapAlloc takes its block from the current heap, the one in force after the push, and
  // GuardedHeapFree returns it there.
  void* block = GuardedHeapAlloc(12);
  EXPECT_EQ(PrivateHeapBlockCount(CurrentHeap()), 1u);
  GuardedHeapFree(block);
  EXPECT_EQ(PrivateHeapBlockCount(CurrentHeap()), 0u);
  PopHeapContext(context);
  CompactStringHeap();
}

}  // namespace

// Appends grow the block geometrically, so a text built by many appends costs
// linear time; the length stays right through appends, Reserve and Buffer.
TEST(TString, AppendsGrowGeometricallyAndKeepTheLength) {
  TString s;
  std::string expected;
  std::size_t blocks = 0;
  const char* lastBlock = nullptr;
  // Pieces go "ab", "c", "c", so 10000 appends build 13334 characters. Each change of CStr's
  // address counts as one new block, and fewer than 40 means the capacity grows by a factor rather
  // than piece by piece.
  for (int i = 0; i < 10000; ++i) {
    const char* piece = i % 3 == 0 ? "ab" : "c";
    s.Append(piece);
    expected += piece;
    if (s.CStr() != lastBlock) {
      ++blocks;
      lastBlock = s.CStr();
    }
  }
  EXPECT_EQ(s.View(), expected);
  EXPECT_EQ(s.Length(), expected.size());
  EXPECT_LT(blocks, 40U) << "a new block for (nearly) every append";
  // Appending a part of itself, across a growth.
  TString self("abc");
  // "abc" plus "bc" read from its own block gives "abcbc"; appending the whole string to itself
  // then doubles it.
  self.Append(self.CStr() + 1);
  EXPECT_STREQ(self.CStr(), "abcbc");
  self.AppendString(self);
  EXPECT_STREQ(self.CStr(), "abcbcabcbc");
  // A caller that fills the block through Buffer() is counted again.
  s.Reserve(10);
  EXPECT_EQ(s.Length(), 10U);
  std::strcpy(s.Buffer(), "xy");
  EXPECT_EQ(s.Length(), 2U);
  s.Append("z");
  EXPECT_STREQ(s.CStr(), "xyz");
  // Moving carries the length along, and assigning "" resets it to 0.
  TString moved(std::move(s));
  EXPECT_EQ(moved.Length(), 3U);
  moved.Assign("");
  EXPECT_EQ(moved.Length(), 0U);
}
