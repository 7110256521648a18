// Paths in the 1-skeleton that close curves.
#include "moves/boundary_path.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/complex.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/spine.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/thick_spine_support.h"

namespace {

TEST(BoundaryPathTest, AClosedCurveAroundAHexagon) {
  TScopedModelHeap heap;
  TComplex complex;
  // Edges 1..6 around one cell, edge 3 run against.
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, -3, 4, 5, 6}});
  THandle start = TEdge::End(built.edges[0], 1);
  std::vector<THandle> path;
  ASSERT_EQ(FindBoundaryPath(start, start, built.edges[0], 1, nullptr, nullptr, nullptr, &complex, 1, &path), 1);
  EXPECT_EQ(path.size(), 6u);
  const int expected[6] = {1, 1, -1, 1, 1, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(TEdge::Label(built.edges[k], 1), expected[k]) << k + 1;
    EXPECT_EQ(TEdge::Label(built.edges[k], 0), 0);
  }
}

TEST(BoundaryPathTest, ExcludedEdgesBlockAndAFirstEdgeAtTheTargetWritesNothing) {
  TScopedModelHeap heap;
  TComplex complex;
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3, 4}});
  THandle start = TEdge::End(built.edges[0], 1);
  EXPECT_EQ(FindBoundaryPath(start, start, built.edges[0], 1, built.edges[2], nullptr, nullptr, &complex, 0), 0);
  THandle second = TEdge::End(built.edges[0], 2);
  const int marks[4] = {5, 5, 5, 5};
  TEdge::SetLabels(built.edges[3], marks, 1);
  EXPECT_EQ(FindBoundaryPath(start, second, built.edges[0], 1, nullptr, nullptr, nullptr, &complex, 0), 1);
  EXPECT_EQ(TEdge::Label(built.edges[3], 0), 5);
  // Walked against its direction, the first edge starts at its end 2.
  std::vector<THandle> path;
  EXPECT_EQ(FindBoundaryPath(second, second, built.edges[0], 2, nullptr, nullptr, nullptr, &complex, 0, &path), 1);
  EXPECT_EQ(path.size(), 4u);
  EXPECT_EQ(TEdge::Label(built.edges[0], 0), -1);
  EXPECT_EQ(TEdge::Label(built.edges[3], 0), -1);
}

// The search never walks its first edge back: a spike (an edge out to a
// vertex of valency one) closes up to no curve, while an edge parallel to the
// first one closes it at once.
TEST(BoundaryPathTest, TheFirstEdgeIsNeverWalkedBack) {
  TScopedModelHeap heap;
  TComplex spike;
  // Edge 2 runs out to a vertex of its own and back.
  TBuiltComplex withSpike = BuildComplexFromWords(spike, {{1, 2, -2, 3}});
  THandle root = TEdge::End(withSpike.edges[1], 1);
  EXPECT_EQ(FindBoundaryPath(root, root, withSpike.edges[1], 1), 0);
  THandle tip = TEdge::End(withSpike.edges[1], 2);
  EXPECT_EQ(FindBoundaryPath(tip, tip, withSpike.edges[1], 2), 0);
  // The triangle 1, 3 beside the spike still closes.
  THandle corner = TEdge::End(withSpike.edges[0], 1);
  EXPECT_EQ(FindBoundaryPath(corner, corner, withSpike.edges[0], 1), 1);

  TComplex digon;
  // Edges 1 and 2 both run from one vertex to the other.
  TBuiltComplex parallel = BuildComplexFromWords(digon, {{1, -2}});
  THandle start = TEdge::End(parallel.edges[0], 1);
  std::vector<THandle> path;
  ASSERT_EQ(FindBoundaryPath(start, start, parallel.edges[0], 1, nullptr, nullptr, nullptr, &digon, 0, &path), 1);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].Object(), parallel.edges[1].Object());
  EXPECT_EQ(TEdge::Label(parallel.edges[0], 0), 1);
  EXPECT_EQ(TEdge::Label(parallel.edges[1], 0), -1);
}

// A search that writes no path answers by searching from both ends at once;
// it must agree with the search that writes one (from the first edge's far
// end alone) on every edge, both ways, with and without an excluded edge and
// for targets other than the start, on boundary surfaces of every genus.
TEST(BoundaryPathTest, TheAnswerWithoutAPathIsTheAnswerOfThePathSearch) {
  TScopedModelHeap heap;
  int compared = 0;
  int found = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    TSpine spine;
    if (!LoadRandomThickenedSpine(spine, 2 + static_cast<int>(seed % 4), seed)) continue;
    for (int b = 0; b < spine.BoundaryCount(); ++b) {
      TComplex* surface = spine.BoundarySurfaceAt(b);
      TObjectManager& objects = surface->Objects();
      std::vector<TObjectHeader*> edges;
      for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) edges.push_back(e);
      for (std::size_t k = 0; k < edges.size(); ++k) {
        TObjectHeader* edge = edges[k];
        TObjectHeader* excluded = edges[(k + 1) % edges.size()];
        TObjectHeader* elsewhere = TEdge::End(edges[(k + edges.size() / 2) % edges.size()], 2).Object();
        for (int direction = 1; direction <= 2; ++direction) {
          TObjectHeader* start = TEdge::End(edge, 1, direction).Object();
          for (TObjectHeader* target : {start, elsewhere}) {
            for (const TObjectHeader* x : {static_cast<TObjectHeader*>(nullptr), excluded}) {
              const int plain = FindBoundaryPath(start, target, edge, direction, x);
              const int withPath = FindBoundaryPath(start, target, edge, direction, x, nullptr, nullptr, surface, 3);
              ASSERT_EQ(plain, withPath) << "seed " << seed << " surface " << b << " edge " << k;
              ++compared;
              found += plain;
            }
          }
        }
      }
    }
  }
  // Both answers occur: the comparison is not between two constant results.
  EXPECT_GT(found, 0);
  EXPECT_LT(found, compared);
}

}  // namespace
