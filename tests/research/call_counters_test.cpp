// The small counting routines beside the research drivers: the call
// counters of two placeholders, and two walks over the 1-skeleton.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "research/complex_edge_counts.h"
#include "research/covering_builder.h"
#include "research/cube_gluings.h"
#include "research/detail_gluing_search.h"
#include "research/experiment_support.h"
#include "research/small_spine_support.h"
#include "shell/document_spine.h"

namespace {

TEST(CallCounters, EachCallIsCountedAndAnswersZero) {
  const std::uint64_t stubs = CountStubCalls();
  EXPECT_EQ(CountStubCall(), 0);
  EXPECT_EQ(CountStubCall(), 0);
  EXPECT_EQ(CountStubCalls(), stubs + 2);

  const std::uint64_t drivers = CountDriverCalls();
  std::string text = "Triangulation\n(1,107) (1,207)\n";
  EXPECT_EQ(CountDriverCall(text), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(CountDriverCalls(), drivers + 1);
}

// Against the edge ends read apart: the number of edges, and of pairs of
// edges with the same two ends, on spines with and without loops.
TEST(EdgeCounts, EdgesAndParallelPairsOfSmallSpines) {
  int loops = 0;
  for (const char* signature : {"bkaajn", "cPcbbbqxh", "cMcabbjaj", "cPcbbbiht", "dLQbcbchxjj"}) {
    SCOPED_TRACE(signature);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    TSpineCombinatorics spine;
    ReadSmallSpine(signature, document, spine);
    int pairs = 0;
    for (std::size_t i = 0; i < spine.edgeEnds.size(); ++i) {
      loops += spine.edgeEnds[i].first == spine.edgeEnds[i].second ? 1 : 0;
      for (std::size_t j = i + 1; j < spine.edgeEnds.size(); ++j) {
        auto [a, b] = spine.edgeEnds[i];
        auto [c, d] = spine.edgeEnds[j];
        pairs += std::minmax(a, b) == std::minmax(c, d) ? 1 : 0;
      }
    }
    EXPECT_EQ(CountEdgeHandles(document.Spine()), static_cast<int>(spine.edgeEnds.size()));
    EXPECT_EQ(CountParallelEdgePairs(document.Spine()), pairs);
  }
  EXPECT_GT(loops, 0);
}

}  // namespace
