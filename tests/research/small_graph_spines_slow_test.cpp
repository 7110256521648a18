// A whole four-vertex graph: all 6^8 gluings.
#include <gtest/gtest.h>

#include <string>

#include "model/spine.h"
#include "research/small_graph_spines.h"
#include "research/written_spines.h"

namespace {

TEST(SmallGraphSpinesSlow, AllGluingsOfTheLoopFreeGraphGiveTwoClasses) {
  std::string report;
  TGraphSpineCounts counts;
  WriteGraphSpines(9, &report, counts);
  EXPECT_EQ(counts.variants, 1679616u);
  EXPECT_EQ(counts.passed, 128u);
  EXPECT_EQ(counts.written, 2u);
  EXPECT_EQ(report.rfind("%Graph 10\r\n\r\n% 1\r\n", 0), 0u);
  EXPECT_NE(report.find("\r\n% 2\r\n"), std::string::npos);
  // Both written spines read back special, thicken, pass the spine checker
  // and are not orientable.
  CheckWrittenSpines(report, counts.written, true);
  ExpectCellListStyle(WrittenCellLists(report), 2);
}

}  // namespace
