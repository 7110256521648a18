// The cyclic detail gluing search: pairings, the spines it prints, and
// resuming.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "presentations/details/details_reader.h"
#include "research/detail_gluing_search.h"
#include "support/model_heap.h"

namespace {

// The spines of a search, one text each.
std::vector<std::string> SpinesOf(const std::string& output) {
  std::vector<std::string> spines;
  std::size_t at = output.find("Details");
  while (at != std::string::npos) {
    std::size_t next = output.find("Details", at + 1);
    std::string text = output.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // Up to the next heading, or the line of counts that ends an n.
    for (const char* heading : {"\n%Detail representation #", "\n% "}) {
      const std::size_t end = text.find(heading);
      if (end != std::string::npos) text.resize(end + 1);
    }
    spines.push_back(text);
    at = next;
  }
  return spines;
}

// The output of a whole search up to maxDetails, its state left finished.
std::string WholeSearch(TDetailGluingSearch& search, int maxDetails) {
  search.maxDetails = maxDetails;
  std::string output;
  while (EnumerateDetailGluings(search, output)) {
  }
  return output;
}

TEST(DetailGluingSearch, Pairings) {
  EXPECT_EQ(FirstPairing(2), (TFacePairing{{0, 2}, {1, 3}}));
  TFacePairing unsorted{{3, 1}, {0, 2}};
  SortPairing(unsorted);
  EXPECT_EQ(unsorted, (TFacePairing{{0, 1}, {3, 2}}));
  EXPECT_TRUE(IsCanonicalPairing(2, FirstPairing(2)));
  // (0, 3), (1, 2), (4, 5): its first pair spans one detail, the last none.
  EXPECT_FALSE(IsCanonicalPairing(3, TFacePairing{{0, 1, 4}, {3, 2, 5}}));
  // Rotated by one detail, (0, 1), (2, 5), (3, 4) is (0, 5), (1, 4), (2, 3)
  // read from its second pair; the smaller (0, 1), ... is kept.
  TFacePairing next = FirstPairing(3);
  ASSERT_TRUE(NextPairing(3, next));
  EXPECT_TRUE(IsCanonicalPairing(3, next));
  EXPECT_LT(next.b, (std::vector<int>{5, 4, 3}));
}

TEST(DetailGluingSearch, MatchingsOfEightAreAllVisitedOnce) {
  TFacePairing state = FirstPairing(4);
  std::vector<TFacePairing> seen{state};
  while (NextMatchingOfEight(state)) seen.push_back(state);
  EXPECT_EQ(seen.size(), 105u);  // 7!! perfect matchings of eight points
  EXPECT_EQ(state.b, (std::vector<int>{7, 6, 5, 4}));
  TFacePairing last = state;
  EXPECT_FALSE(NextMatchingOfEight(state));
  EXPECT_EQ(state, last);
}

TEST(DetailGluingSearch, EverySpineIsClosedWithSphereBoundaries) {
  TScopedModelHeap heap;
  TDetailGluingSearch search;
  std::string output = WholeSearch(search, 3);
  EXPECT_FALSE(EnumerateDetailGluings(search, output));  // stays finished
  const std::vector<std::string> spines = SpinesOf(output);
  ASSERT_FALSE(spines.empty());
  EXPECT_NE(output.find("% 2 details: "), std::string::npos);
  EXPECT_NE(output.find("% 3 details: "), std::string::npos);
  int withThree = 0;
  // Each spine is headed by the description's name, numbered by the call
  // that found it (from 1 for each n), and its number of details.
  EXPECT_EQ(output.rfind("%Detail representation #1 : 2 detail(s)\nDetails :\nv1 =", 0), 0u) << output;
  std::vector<int> stated;
  int previous = 0;
  int call = 0;
  const std::string heading = "%Detail representation #";
  for (std::size_t at = output.find(heading); at != std::string::npos; at = output.find(heading, at + 1)) {
    unsigned number = 0, details = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "%%Detail representation #%u : %u detail(s)\n", &number, &details), 2);
    call = static_cast<int>(details) == previous ? call + 1 : 1;
    previous = static_cast<int>(details);
    EXPECT_EQ(number, static_cast<unsigned>(call));
    EXPECT_EQ(output.compare(output.find('\n', at), 12, "\nDetails :\nv"), 0);
    stated.push_back(static_cast<int>(details));
  }
  ASSERT_EQ(stated.size(), spines.size());
  for (std::size_t k = 0; k < spines.size(); ++k) {
    const std::string& text = spines[k];
    TDetailsDescription description;
    ASSERT_EQ(ParseDetails(description, text.c_str(), 1), 1) << text;
    const int n = description.DetailCount();
    EXPECT_EQ(n, stated[k]) << text;
    withThree += n == 3 ? 1 : 0;
    TSpine spine;
    ASSERT_EQ(description.BuildSpine(spine, 1), 1) << text;
    EXPECT_GT(spine.Objects().CountOfKind(kCellKind), n) << text;
    ASSERT_EQ(spine.Thicken(2), 1) << text;
    EXPECT_EQ(spine.CountBoundaries(0), spine.CountBoundaries(1)) << text;
  }
  EXPECT_GT(withThree, 0);
}

TEST(DetailGluingSearch, ResumedSearchFindsWhatAnUninterruptedOneFinds) {
  TScopedModelHeap heap;
  TDetailGluingSearch whole;
  const std::vector<std::string> expected = SpinesOf(WholeSearch(whole, 3));
  ASSERT_GE(expected.size(), 3u);

  for (std::size_t k = 1; k < expected.size(); ++k) {
    TDetailGluingSearch first;
    first.maxDetails = 3;
    std::string before;
    for (std::size_t call = 0; call < k; ++call) ASSERT_TRUE(EnumerateDetailGluings(first, before));
    // The state is the caller's: a copy carries the search on.
    TDetailGluingSearch resumed = first;
    std::string next;
    ASSERT_TRUE(EnumerateDetailGluings(resumed, next));
    ASSERT_EQ(SpinesOf(next).size(), 1u);
    EXPECT_EQ(SpinesOf(next)[0], expected[k]) << "after " << k << " calls";
  }
}

TEST(DetailGluingSearch, StopLeavesTheStateToResumeFrom) {
  TScopedModelHeap heap;
  TDetailGluingSearch reference;
  reference.maxDetails = 3;
  std::string first;
  ASSERT_TRUE(EnumerateDetailGluings(reference, first));

  TDetailGluingSearch search;
  search.maxDetails = 3;
  std::string output;
  {
    std::atomic<int> stop{1};
    TStopFlagScope scope(&stop);
    EXPECT_THROW(EnumerateDetailGluings(search, output), TComputationStopped);
  }
  EXPECT_TRUE(output.empty());
  ASSERT_TRUE(EnumerateDetailGluings(search, output));
  EXPECT_EQ(SpinesOf(output), SpinesOf(first));
}

}  // namespace
