// The boundary graph of a details description: one vertex per free face,
// trivalent, and the dual graph of the boundary surface.
#include <gtest/gtest.h>

#include <set>

#include "presentations/details/boundary_graph.h"
#include "support/model_heap.h"

namespace {

struct TGraphCase {
  const char* name;
  const char* text;
  int vertices;
  int edges;
};

TEST(BoundaryGraph, OneVertexPerFreeFaceAndTrivalent) {
  const TGraphCase cases[] = {
      // One tetrahedron: its boundary has four triangles, each meeting the
      // other three: the graph of the tetrahedron, K4.
      {"one free detail", "Details:\nD1 = \n", 4, 6},
      // Two tetrahedra glued along a face: a triangular bipyramid with six
      // triangles, whose dual graph is the triangular prism.
      {"two details on one face", "Details:\nD1 = 1: D2_1 {1 3 2}\n", 6, 9},
      // Faces 1 and 2 of one tetrahedron folded together: faces 3 and 4 stay
      // free and meet along all three of their sides (a sphere of two
      // triangles): two vertices joined by three edges.
      {"one fold", "Details:\nD1 = 1: D1_2 {1 3 2}\n", 2, 3},
      // A closed complex has no boundary.
      {"closed", "Details:\nD1 = 1: D1_2 {1 3 2} 2: D1_1 {1 3 2} 3: D1_4 {2 1 3} 4: D1_3 {2 1 3}\n",
       0, 0},
  };
  for (const TGraphCase& c : cases) {
    TScopedModelHeap heap;
    TBoundaryGraph graph;
    ASSERT_EQ(graph.BuildFromText(c.text), 1) << c.name;
    int unglued = 0;
    graph.Details().CheckComplete(2, &unglued);
    EXPECT_EQ(graph.VertexCount(), unglued) << c.name;
    EXPECT_EQ(graph.VertexCount(), c.vertices) << c.name;
    EXPECT_EQ(graph.EdgeCount(), c.edges) << c.name;
    EXPECT_TRUE(graph.IsTrivalent()) << c.name;
    // Every link is seen from both its ends.
    for (const TBoundaryGraphVertex& v : graph.Vertices()) {
      for (int p = 0; p < 3; ++p) {
        const TBoundaryGraphVertex& w = graph.Vertices()[static_cast<std::size_t>(v.neighbour[p])];
        EXPECT_EQ(w.neighbour[static_cast<std::size_t>(v.backPosition[p])], v.index) << c.name;
        EXPECT_EQ(graph.Sides()[static_cast<std::size_t>(w.index)][static_cast<std::size_t>(v.backPosition[p])],
                  graph.Sides()[static_cast<std::size_t>(v.index)][static_cast<std::size_t>(p)])
            << c.name;
      }
    }
  }
}

TEST(BoundaryGraph, K4HasEveryOtherFaceAsNeighbour) {
  TScopedModelHeap heap;
  TBoundaryGraph graph;
  ASSERT_EQ(graph.BuildFromText("Details:\nD1 = \n"), 1);
  for (const TBoundaryGraphVertex& v : graph.Vertices()) {
    std::set<int> neighbours(v.neighbour.begin(), v.neighbour.end());
    EXPECT_EQ(neighbours.size(), 3u);
    EXPECT_EQ(neighbours.count(v.index), 0u);
  }
}

TEST(BoundaryGraph, TextThatIsNotDetailsBuildsNothing) {
  TScopedModelHeap heap;
  TBoundaryGraph graph;
  EXPECT_EQ(graph.BuildFromText("1 2 -1 -2\n"), 0);
  EXPECT_EQ(graph.BuildFromText("Details:\nD1 = 7: D1_2 {1 3 2}\n"), 0);
  EXPECT_TRUE(graph.Vertices().empty());
  TBoundaryGraph copy;
  ASSERT_EQ(copy.BuildFromText("Details:\nD1 = \n"), 1);
  graph.CopyFrom(copy);
  EXPECT_EQ(graph.Vertices().size(), 4u);
  EXPECT_EQ(graph.EdgeCount(), 6);
}

}  // namespace
