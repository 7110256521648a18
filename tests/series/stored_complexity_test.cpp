// A series over isomorphism signatures stores each entry with the
// complexity it lists it under: the vertex count of the spine the item was
// read as. Recognition cuts a graph manifold along its tori into pieces
// whose vertices together are fewer; those pieces are no spine of the
// manifold and must not lower the stored complexity.
#include <gtest/gtest.h>

#include <string>

#include "foundation/output.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"
#include "series/series_runner.h"
#include "shell/options.h"

namespace {

// Two graph manifolds of the closed census of complexity 8 (H_1 = Z_32 and
// Z_35), L(5,2) of complexity 1, then the first one again.
constexpr const char* kItems =
    "iLLAMMcacddfgghhjkaitpwas\niLLAPMcaceefgghhnkuxiakxk\nbkaajn\niLLAMMcacddfgghhjkaitpwas\n";

TEST(StoredComplexity, EntriesKeepTheComplexityTheyAreListedUnder) {
  TOptionValues options;
  TOptions::Preset(1, options).Apply(options);
  TOutput output;
  TSeriesRunner runner(options, output);
  ASSERT_EQ(runner.Run(kItems), 1);
  const std::string report = output.Text();
  EXPECT_NE(report.find("\tComplexity 8\r\n\r\n1:\tiLLAMM"), std::string::npos) << report;
  ASSERT_NE(runner.Table(), nullptr);
  TManifoldTable& table = *runner.Table();
  ASSERT_EQ(table.CountEntries(), 3);
  int graphManifolds = 0;
  for (int i = 0; i < table.CountEntries(); ++i) {
    const TManifoldDescription& d = *table.GetEntry(i);
    if (d.GetTypeCode() == 2) {
      EXPECT_EQ(d.GetComplexity(), 1);
    } else {
      ++graphManifolds;
      EXPECT_EQ(d.GetComplexity(), 8) << i;
    }
  }
  EXPECT_EQ(graphManifolds, 2);
  // The table's listing names them by that complexity.
  EXPECT_NE(report.find("\r\n8_1\t"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\n8_2\t"), std::string::npos) << report;
  EXPECT_EQ(report.find("\r\n4_1\t"), std::string::npos) << report;
}

}  // namespace
