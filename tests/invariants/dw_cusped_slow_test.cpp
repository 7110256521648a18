// The DW invariant of cusped census manifolds on two triangulations each
// (tests/data/census/cusped-alternatives.tsv: another minimal triangulation
// of a hundred manifolds of 7 and 8 tetrahedra, beside the census one): the
// two values agree, and agree with the cohomology route.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "invariants/dw_cohomology_sum.h"
#include "support/census_rows.h"
#include "support/cusped_census.h"
#include "support/dw_command_values.h"
#include "support/scoped_document.h"

namespace {

TEST(DWCuspedSlow, TwoTriangulationsOfEachManifoldGiveOneValue) {
  const std::vector<std::vector<std::string>> rows = ReadCensusRows("cusped-alternatives.tsv");
  if (rows.empty()) GTEST_SKIP() << "cannot read tests/data/census/cusped-alternatives.tsv";
  std::map<std::string, std::string> census;
  for (const TCuspedCensusEntry& e : ReadCuspedCensus()) census.emplace(e.name, e.signature);
  std::map<std::string, int> values;
  for (const std::vector<std::string>& fields : rows) {
    ASSERT_EQ(fields.size(), 5u);
    SCOPED_TRACE(fields[0] + " " + fields[3]);
    ASSERT_EQ(census.count(fields[0]), 1u);
    const TDWCommandValues own = DWCommandValues(census[fields[0]]);
    const TDWCommandValues other = DWCommandValues(fields[3]);
    EXPECT_FALSE(own.value.empty());
    EXPECT_EQ(own.value, other.value);
    TScopedDocument parsed(fields[3]);
    ASSERT_TRUE(parsed.Ok());
    TDWCohomologySum check;
    check.Setup(parsed.Spine());
    ASSERT_TRUE(check.Compute());
    EXPECT_EQ(check.NormalisedSum().get_str(), own.value);
    ++values[own.value];
  }
  // Not one value for all: the sweep tells manifolds apart.
  EXPECT_GE(values.size(), 2u);
}

}  // namespace
