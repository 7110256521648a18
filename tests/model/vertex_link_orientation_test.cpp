#include "model/vertex_link_orientation.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/status_reporter.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_details.h"
#include "support/complex_builder.h"
#include "support/random_triangulation.h"
#include "support/scrambled_spine.h"

namespace {

// The orientability as the details description finds it.
int OrientabilityThroughDetails(const TComplex& spine) {
  TDetailsDescription details;
  details.FromSpine(spine);
  return details.Orient();
}

struct TLinkCounts {
  int orientable = 0;
  int nonOrientable = 0;
  int declined = 0;
};

// The quick reading must agree with the details wherever it answers, and
// the spine's own computation everywhere.
void ExpectSameAsDetails(const TSpine& spine, TLinkCounts& counts) {
  SuppressStatus();
  const int expected = OrientabilityThroughDetails(spine);
  const int quick = OrientabilityFromVertexLinks(spine);
  const int computed = spine.ComputeOrientability();
  UnsuppressStatus();
  if (quick == -1)
    ++counts.declined;
  else
    EXPECT_EQ(quick, expected);
  EXPECT_EQ(computed, expected);
  if (quick == 1) ++counts.orientable;
  if (quick == 0) ++counts.nonOrientable;
}

}  // namespace

TEST(VertexLinkOrientation, AgreesWithTheDetailsOnRandomTriangulations) {
  // Random vertex maps make orientable and non-orientable manifolds alike.
  TLinkCounts counts;
  for (int n : {1, 2, 3, 4, 6, 9, 14}) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << n << " tetrahedra, seed " << seed);
      TTetrahedronList tetrahedra = RandomTriangulation(n, seed);
      TDetailsDescription details;
      ASSERT_TRUE(DetailsFromTetrahedra(tetrahedra, details));
      TSpine spine;
      ASSERT_EQ(details.BuildSpine(spine, 1), 1);
      ExpectSameAsDetails(spine, counts);
    }
  }
  EXPECT_GT(counts.orientable, 0);
  EXPECT_GT(counts.nonOrientable, 0);
  EXPECT_EQ(counts.declined, 0);
}

TEST(VertexLinkOrientation, AgreesWithTheDetailsOnGrownCensusSpines) {
  TLinkCounts counts;
  for (const char* signature : {"cPcbbbdxm", "cMcabbgqs", "fvPQcdecedekrsnrs", "eLAkbcbddhhjhk"}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << signature << ", seed " << seed);
      TSpine spine;
      ASSERT_TRUE(LoadScrambledSpine(spine, signature, 4 * static_cast<int>(seed), seed));
      ExpectSameAsDetails(spine, counts);
    }
  }
  EXPECT_EQ(counts.declined, 0);
}

TEST(VertexLinkOrientation, LeavesIllFormedComplexesToTheDetails) {
  // Each of these upsets the details description somewhere (a vertex of
  // valency above 4, an edge of valency 1 or above 3, faces left unglued);
  // the quick reading declines or agrees, and the spine's answer is the
  // details' answer either way.
  const std::vector<std::vector<std::vector<int>>> cases = {
      {{1, 2, 3, -1, -2, -3}},
      {{1, 1, 1, 1}},
      {{1, 2, -1, -2}},
      {{1, 1, 1}},
      {{1, 2}, {1, 2}, {1, 2}},
      {{1, 2}, {1, -2}, {2, 2}},
  };
  TLinkCounts counts;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "case " << k);
    TSpine spine;
    BuildComplexFromWords(spine, cases[k]);
    ExpectSameAsDetails(spine, counts);
  }
  TSpine empty;
  ExpectSameAsDetails(empty, counts);
  EXPECT_GT(counts.declined, 0);
}

// The thickening reads the orientability from the sides its "+" copies take;
// it must give the details' answer, on orientable and non-orientable
// manifolds alike, and on a spine of two components (where the details answer
// for the component of the first vertex).
TEST(VertexLinkOrientation, TheThickeningFindsTheDetailsAnswer) {
  int thickened[2] = {0, 0};
  const auto expectSame = [&thickened](TSpine& spine) {
    SuppressStatus();
    const int expected = OrientabilityThroughDetails(spine);
    const int result = spine.Thicken(1);
    UnsuppressStatus();
    if (result != 1) return;
    EXPECT_EQ(spine.Orientability(2), expected);
    ++thickened[expected == 1 ? 1 : 0];
  };
  for (int n : {1, 2, 3, 5, 8, 13}) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << n << " tetrahedra, seed " << seed);
      TTetrahedronList tetrahedra = RandomTriangulation(n, seed);
      TDetailsDescription details;
      ASSERT_TRUE(DetailsFromTetrahedra(tetrahedra, details));
      TSpine spine;
      ASSERT_EQ(details.BuildSpine(spine, 1), 1);
      expectSame(spine);
    }
  }
  const std::vector<std::vector<int>> sphere = {{1}, {2}, {1, 2, -1, -2}};
  const std::vector<std::vector<int>> gieseking = {{3, 3, 4, -3, -4, -4}};
  for (bool sphereFirst : {true, false}) {
    SCOPED_TRACE(testing::Message() << (sphereFirst ? "sphere first" : "Gieseking first"));
    std::vector<std::vector<int>> words = sphereFirst ? sphere : gieseking;
    for (const std::vector<int>& word : sphereFirst ? gieseking : sphere) words.push_back(word);
    TSpine spine;
    BuildComplexFromWords(spine, words);
    const int before = thickened[0] + thickened[1];
    expectSame(spine);
    EXPECT_EQ(thickened[0] + thickened[1], before + 1);
  }
  EXPECT_GT(thickened[0], 2);
  EXPECT_GT(thickened[1], 2);
}
