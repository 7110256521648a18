// The bridges of a surface's 1-skeleton, found once for the whole surface,
// answer as a path search per edge does: on small graphs with known bridges
// (parallel edges and pendant edges included) and on every boundary surface
// of random thickened spines and of a link exterior with one large torus.
#include "moves/surface_bridges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine.h"
#include "moves/boundary_path.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/scoped_document.h"
#include "support/thick_spine_support.h"
#include "support/torus_knot_text.h"

namespace {

// What the path search says: the edge closes up to a curve without itself.
bool OnCycleBySearch(TObjectHeader* edge) {
  if (TEdge::IsLoop(THandle(edge))) return true;
  TObjectHeader* start = TEdge::End(THandle(edge), 1).Object();
  return FindBoundaryPath(start, start, edge, 1) == 1;
}

// Every edge of the complex, asked of one finder, against the path search.
int CompareWithPathSearch(TComplex& surface, TSurfaceBridges& bridges) {
  int bridgesSeen = 0;
  TObjectManager& objects = surface.Objects();
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    if (e->kind != kEdgeKind) continue;
    const bool bridge = bridges.IsBridge(e);
    EXPECT_EQ(bridge, !OnCycleBySearch(e)) << THandle(e).DisplayName();
    bridgesSeen += bridge ? 1 : 0;
  }
  return bridgesSeen;
}

TEST(SurfaceBridgesTest, KnownBridgesOfSmallGraphs) {
  struct TCase {
    const char* what;
    std::vector<std::vector<int>> words;
    std::vector<int> bridges;  // edge numbers
  };
  const TCase cases[] = {
      {"a triangle", {{1, 2, 3}}, {}},
      {"a folded disc: a path of two edges", {{1, 2, -2, -1}}, {1, 2}},
      {"two parallel edges", {{1, -2}}, {}},
      {"a triangle with a pendant edge", {{1, 2, 3, 4, -4}}, {4}},
      {"one vertex: loops only", {{1, 2, -1, -2}}, {}},
      {"two triangles joined by an edge", {{1, 2, 3, 4, 5, 6, 7, -4}}, {4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedModelHeap heap;
    TComplex surface;
    TBuiltComplex built = BuildComplexFromWords(surface, c.words);
    TSurfaceBridges bridges;
    std::vector<int> found;
    for (std::size_t k = 0; k < built.edges.size(); ++k) {
      if (bridges.IsBridge(built.edges[k].Object())) found.push_back(static_cast<int>(k) + 1);
    }
    EXPECT_EQ(found, c.bridges);
    TSurfaceBridges fresh;
    CompareWithPathSearch(surface, fresh);
  }
}

TEST(SurfaceBridgesTest, AgreesWithThePathSearchOnBoundarySurfaces) {
  int surfaces = 0;
  int bridges = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    TScopedModelHeap heap;
    TSpine spine;
    if (!LoadRandomThickenedSpine(spine, 3 + static_cast<int>(seed % 8), seed)) continue;
    // One finder for all the surfaces, as the move finder keeps it.
    TSurfaceBridges finder;
    for (int k = 0; k < spine.BoundaryCount(); ++k) {
      bridges += CompareWithPathSearch(*spine.BoundarySurfaceAt(k), finder);
      ++surfaces;
    }
  }
  EXPECT_GE(surfaces, 200);
  EXPECT_GE(bridges, 1);
}

// The exterior of the (2,41) torus knot: one torus of hundreds of edges.
TEST(SurfaceBridgesTest, AgreesWithThePathSearchOnALargeTorus) {
  const int n = 41;
  TScopedDocument document(TorusKnotText(n), true);
  ASSERT_TRUE(document.Ok());
  TSpine& spine = document.Spine();
  ASSERT_GE(spine.BoundaryCount(), 1);
  TSurfaceBridges finder;
  int edges = 0;
  for (int k = 0; k < spine.BoundaryCount(); ++k) {
    CompareWithPathSearch(*spine.BoundarySurfaceAt(k), finder);
    edges += spine.BoundarySurfaceAt(k)->Objects().CountOfKind(kEdgeKind);
  }
  EXPECT_GE(edges, 4 * n);
}

}  // namespace
