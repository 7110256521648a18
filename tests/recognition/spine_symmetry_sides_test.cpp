// The boundary vertex across from an edge at each of its ends, and whether
// a symmetry exchanges the sides of a spine.
#include "recognition/spine_symmetry_sides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickedge.h"
#include "support/model_heap.h"
#include "support/thick_spine_support.h"

namespace {

const char* const kSignatures[] = {"bkaajn", "cPcbbbaai", "cPcbbbahh", "dLQbcccdero", "cMcabbgqs", "cPcbbbqxh"};

const TObjectHeader* ThickEdgeOf(const TSpine& spine, const TObjectHeader* edge) {
  for (int i = 0; i < spine.Objects().Count(); ++i) {
    const TObjectHeader* o = spine.Objects().At(i);
    if (ObjectKind(o) == kThickEdgeKind && TThickEdge::Edge(o).Object() == edge) return o;
  }
  return nullptr;
}

TEST(SpineSymmetrySides, TheBoundaryVertexAcrossFromAnEdgeIsNoEndOfItsSides) {
  for (const char* signature : kSignatures) {
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, signature));
    for (int i = 0; i < spine.Objects().Count(); ++i) {
      const TObjectHeader* edge = spine.Objects().At(i);
      if (ObjectKind(edge) != kEdgeKind) continue;
      for (int end : {1, 2}) {
        const THandle across = FindBoundaryVertexAtEdgeEnd(spine, edge, end);
        ASSERT_TRUE(across.IsValid()) << signature;
        EXPECT_NE(spine.BoundarySurfaceOf(across.Object()), nullptr) << signature;
        const TObjectHeader* thick = ThickEdgeOf(spine, edge);
        for (int k = 0; k < 3; ++k)
          EXPECT_NE(TEdge::End(TThickEdge::Side(thick, k), end).Object(), across.Object()) << signature;
      }
      EXPECT_FALSE(FindBoundaryVertexAtEdgeEnd(spine, edge, 3).IsValid());
    }
  }
  TScopedModelHeap heap;
  TSpine plain;
  EXPECT_FALSE(FindBoundaryVertexAtEdgeEnd(plain, nullptr, 1).IsValid());
}

// With one boundary surface every copy lies on it and no symmetry swaps
// sides; with two, a symmetry swaps them exactly when it exchanges the
// surfaces (RP^3 here), and the identity never does.
TEST(SpineSymmetrySides, ASymmetrySwapsSidesWhenItExchangesTheBoundarySurfaces) {
  int swapping = 0;
  for (const char* signature : kSignatures) {
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, signature));
    TSymmetrySearch record(spine);
    TSymmetryMapList maps;
    ASSERT_GE(FindSpineSymmetriesOnRecords(maps, record, record, 2), 1);
    for (const TSymmetryMap& map : maps) {
      const std::vector<int> surfaces = CompareSpinesUnderSymmetry(spine, spine, map);
      const int swaps = SymmetrySwapsSides(spine, map);
      if (map.IsIdentity() || spine.BoundaryCount() == 1) {
        EXPECT_EQ(swaps, 0) << signature;
      } else if (spine.BoundaryCount() == 2) {
        EXPECT_EQ(swaps, surfaces[0] == 1 ? 1 : 0) << signature;
      }
      swapping += swaps;
    }
  }
  EXPECT_GT(swapping, 0);
}

}  // namespace
