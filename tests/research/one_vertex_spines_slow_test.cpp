// One-vertex spines of a spine of seven vertices: its trees are grown in
// 112,896 orders, and every one of them is met.
#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/one_vertex_spines.h"

namespace {

TEST(OneVertexSpinesSlow, EverySelectionOfASevenVertexSpineIsMet) {
  TSpine base;
  ASSERT_EQ(LoadIsoSignature(base, "hvLPQkcedgffggnnkumeiw"), 1);
  TOneVertexSpineSearch search;
  std::string error;
  ASSERT_EQ(search.SetSource(base, &error), 1) << error;
  ASSERT_EQ(search.SourceVertices(), 7);
  search.Run(0);
  EXPECT_EQ(search.TreesBuilt(), 112896u);
  std::uint64_t trees = 0;
  for (const TOneVertexGroup& group : search.Groups()) {
    for (const TOneVertexSpineRecord& spine : group.spines) trees += spine.trees;
  }
  EXPECT_EQ(trees, search.TreesBuilt());
  TOutput report;
  search.Report(report);
  EXPECT_EQ(std::string(report.Text()).rfind("Builded maximal tree: 112896\nNon-Homeomorphic one-vertex spines: ", 0), 0u);
}

}  // namespace
