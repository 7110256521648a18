// The layered lens spaces of the test support are closed triangulations of
// L(p,1): the stop tests take the largest of them for granted.
#include "support/layered_lens_space.h"

#include <gtest/gtest.h>

#include <string>

#include "presentations/triangulations/iso_signature_code.h"
#include "triangulation_homology_support.h"

TEST(LayeredLensSpaceTest, IsAClosedTriangulationOfLp1) {
  for (int p = 4; p <= 13; ++p) {
    SCOPED_TRACE(p);
    const TTetrahedronList lens = LayeredLensSpaceL(p);
    EXPECT_EQ(lens.Count(), p - 3);
    EXPECT_TRUE(lens.IsClosed());
    EXPECT_TRUE(lens.IsConsistent());
    EXPECT_EQ(TriangulationHomology(lens), "Z_" + std::to_string(p));
    // Its signature reads back as a triangulation of the same size.
    TTetrahedronList decoded;
    std::size_t position = 0;
    EXPECT_EQ(DecodeIsoSignature(LayeredLensSpaceSignature(p), decoded, position), TIsoSigError::kNone);
    EXPECT_EQ(decoded.Count(), p - 3);
  }
}
