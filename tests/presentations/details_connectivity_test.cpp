#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cell_components.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/model_heap.h"
#include "support/random_triangulation.h"
#include "support/thick_spine_support.h"

namespace {

// The document's parse skips the component split when the details say the
// spine is connected: that claim must agree with the cells' own grouping on
// every gluing, connected or not.
TEST(DetailsConnectivity, GluingsConnectedAgreesWithTheCellComponentsOfTheSpine) {
  TScopedModelHeap heap;
  int connected = 0;
  int split = 0;
  for (int n = 1; n <= 7; ++n) {
    for (unsigned seed = 0; seed < 40; ++seed) {
      TDetailsDescription details;
      GlueTetrahedraAtRandom(details, n, seed);
      TSpine spine;
      ASSERT_EQ(details.BuildComplex(spine, 1), 1) << n << " " << seed;
      const bool claimed = details.GluingsConnected();
      EXPECT_EQ(claimed, CellComponents(spine, nullptr) == 1) << n << " tetrahedra, seed " << seed;
      (claimed ? connected : split) += 1;
    }
  }
  // The sweep met both kinds.
  EXPECT_GT(connected, 0);
  EXPECT_GT(split, 0);
}

TEST(DetailsConnectivity, AnIncompleteOrEmptyDescriptionClaimsNothing) {
  TScopedModelHeap heap;
  TDetailsDescription empty;
  EXPECT_FALSE(empty.GluingsConnected());
  TDetailsDescription loose;
  loose.NewDetail();
  EXPECT_FALSE(loose.GluingsConnected());
}

// The signatures of a few closed and cusped manifolds: the reader reports
// them connected, and splitting the spine indeed finds one component.
TEST(DetailsConnectivity, SignatureReaderReportsConnectedSpines) {
  TScopedModelHeap heap;
  for (const char* signature : {"cMcabbjxr", "cPcbbbqxh", "dLQbcbchhjs", "dLQbcbchxwn", "cPcbbbiht"}) {
    TSpine spine;
    bool connected = false;
    ASSERT_EQ(LoadIsoSignature(spine, signature, &connected), 1) << signature;
    EXPECT_TRUE(connected) << signature;
    EXPECT_EQ(CellComponents(spine, nullptr), 1) << signature;
    EXPECT_EQ(spine.SplitIntoComponents(), 0) << signature;
    EXPECT_EQ(spine.Next(), nullptr) << signature;
  }
  TSpine spine;
  bool connected = true;
  EXPECT_EQ(LoadIsoSignature(spine, "not a signature", &connected), 0);
  EXPECT_FALSE(connected);
  EXPECT_TRUE(spine.IsEmpty());
}

}  // namespace
