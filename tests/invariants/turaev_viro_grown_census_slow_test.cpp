// The Turaev-Viro values of the whole closed census sample survive growing
// its triangulations by random 2-3 moves and reducing them again.
#include <gtest/gtest.h>

#include <vector>

#include "support/census_table_support.h"
#include "invariants/turaev_viro_values_support.h"

namespace {

TEST(TuraevViroGrownCensus, EveryManifoldKeepsItsValues) {
  const std::vector<TClosedCensusEntry> sample = ReadClosedCensusSample();
  if (sample.empty()) GTEST_SKIP() << "cannot read tests/data/census/closed-census-sample.tsv";
  unsigned seed = 100;
  for (const TClosedCensusEntry& manifold : sample) {
    if (manifold.tetrahedra < 2) continue;  // one tetrahedron takes no 2-3 move
    SCOPED_TRACE(manifold.name + " " + manifold.signature);
    // Both parts of every order up to six tetrahedra; the low orders above,
    // where the reduction may also stop a little short of the census size.
    const bool small = manifold.tetrahedra <= 6;
    ExpectGrownTriangulationKeepsItsValues(manifold.signature, 4 + static_cast<int>(seed % 5),
                                           seed, small ? 16 : 8, true, small ? 1 : 3);
    ++seed;
  }
}

}  // namespace
