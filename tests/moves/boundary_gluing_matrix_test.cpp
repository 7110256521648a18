// The gluing matrix of a boundary torus from its edge labels.
#include "moves/boundary_gluing_matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "foundation/int_matrix.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/spine.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/thick_spine_support.h"

namespace {

struct TLabelledCase {
  const char* what;
  std::vector<std::vector<int>> words;
  std::vector<std::array<int, 4>> labels;  // per edge
  int result;
  std::array<int, 4> matrix;
};

TEST(BoundaryGluingMatrixTest, MatricesOfLabelledTori) {
  const TLabelledCase cases[] = {
      {"one vertex, the same basis twice", {{1, 2, -1, -2}}, {{1, 0, 1, 0}, {0, 1, 0, 1}}, 1, {1, 0, 0, 1}},
      {"one vertex, the second basis swapped", {{1, 2, -1, -2}}, {{1, 0, 0, 1}, {0, 1, 1, 0}}, 1, {0, 1, 1, 0}},
      {"one vertex, a twist", {{1, 2, -1, -2}}, {{1, 0, 1, 1}, {0, 1, 0, 1}}, 1, {1, 1, 0, 1}},
      // Two vertices and three edges: the first two edges are no basis; the
      // torus is brought down to one vertex first.
      {"theta graph", {{1, 2, 3, -1, -2, -3}}, {{1, 0, 1, 0}, {0, 1, 0, 1}, {-1, -1, -1, -1}}, 1, {1, 0, 0, 1}},
      {"curves 0 and 1 no basis", {{1, 2, -1, -2}}, {{1, 0, 1, 0}, {1, 0, 0, 1}}, 0, {7, 7, 7, 7}},
      {"a sphere is no torus", {{1, -1}}, {{1, 0, 1, 0}}, 0, {7, 7, 7, 7}},
  };
  for (const TLabelledCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedModelHeap heap;
    TComplex surface;
    TBuiltComplex built = BuildComplexFromWords(surface, c.words);
    for (std::size_t k = 0; k < c.labels.size(); ++k) TEdge::SetLabels(built.edges[k], c.labels[k].data(), 1);
    int m[4] = {7, 7, 7, 7};
    EXPECT_EQ(SpineBoundaryGluingMatrix(surface, m), c.result);
    EXPECT_EQ((std::array<int, 4>{m[0], m[1], m[2], m[3]}), c.matrix);
    // The same matrix as a 2 x 2 TIntMatrix; none is stored on failure.
    TIntMatrix stored;
    EXPECT_EQ(SetBoundaryGluingMatrix(surface, stored), c.result);
    if (c.result == 1) {
      ASSERT_EQ(stored.Rows(), 2u);
      ASSERT_EQ(stored.Columns(), 2u);
      EXPECT_EQ((std::array<int, 4>{stored.Row(0)[0], stored.Row(0)[1], stored.Row(1)[0], stored.Row(1)[1]}),
                c.matrix);
    } else {
      EXPECT_EQ(stored.Rows(), 0u);
    }
    // The surface itself is left as it was.
    EXPECT_EQ(surface.Objects().CountOfKind(kEdgeKind), static_cast<int>(c.labels.size()));
  }
}

// A frame depends on the cells alone: read once, it follows the labels as
// they change, and gives what a fresh reading gives.
TEST(BoundaryGluingMatrixTest, AFrameReadOnceFollowsChangedLabels) {
  TScopedModelHeap heap;
  TComplex surface;
  TBuiltComplex built = BuildComplexFromWords(surface, {{1, 2, 3, -1, -2, -3}});
  const std::array<int, 4> first[] = {{1, 0, 1, 0}, {0, 1, 0, 1}, {-1, -1, -1, -1}};
  // Curves 2 and 3 twisted along curve 0: (1, 1; 0, 1) from the basis (0, 1).
  const std::array<int, 4> second[] = {{1, 0, 1, 1}, {0, 1, 0, 1}, {-1, -1, -1, -2}};
  for (std::size_t k = 0; k < 3; ++k) TEdge::SetLabels(built.edges[k], first[k].data(), 1);
  TTorusFrame frame;
  ASSERT_TRUE(frame.Read(surface));
  int m[4] = {7, 7, 7, 7};
  ASSERT_EQ(frame.GluingMatrix(m), 1);
  EXPECT_EQ((std::array<int, 4>{m[0], m[1], m[2], m[3]}), (std::array<int, 4>{1, 0, 0, 1}));
  for (std::size_t k = 0; k < 3; ++k) TEdge::SetLabels(built.edges[k], second[k].data(), 1);
  int fresh[4] = {7, 7, 7, 7};
  ASSERT_EQ(SpineBoundaryGluingMatrix(surface, fresh), 1);
  ASSERT_EQ(frame.GluingMatrix(m), 1);
  EXPECT_EQ((std::array<int, 4>{m[0], m[1], m[2], m[3]}), (std::array<int, 4>{1, 1, 0, 1}));
  EXPECT_EQ((std::array<int, 4>{m[0], m[1], m[2], m[3]}), (std::array<int, 4>{fresh[0], fresh[1], fresh[2], fresh[3]}));
  // Coordinates of a curve in the frame: curve 0 and curve 1 are a basis.
  long long a[2];
  long long b[2];
  frame.Coordinates(0, a);
  frame.Coordinates(1, b);
  const long long det = a[0] * b[1] - a[1] * b[0];
  EXPECT_TRUE(det == 1 || det == -1);
}

TEST(BoundaryGluingMatrixTest, NoFrameOnASphere) {
  TScopedModelHeap heap;
  TComplex surface;
  BuildComplexFromWords(surface, {{1, -1}});
  TTorusFrame frame;
  EXPECT_FALSE(frame.Read(surface));
  EXPECT_FALSE(frame.IsValid());
  int m[4] = {7, 7, 7, 7};
  EXPECT_EQ(frame.GluingMatrix(m), 0);
  EXPECT_EQ((std::array<int, 4>{m[0], m[1], m[2], m[3]}), (std::array<int, 4>{7, 7, 7, 7}));
}

}  // namespace

// A reading keeps its working arrays for the next one: the frames of tori of
// every size, read one after the other and in the reverse order, give the
// coordinates a frame read first gives.
TEST(BoundaryGluingMatrixTest, FramesReadInAnyOrderGiveTheSameCoordinates) {
  TScopedModelHeap heap;
  std::vector<std::unique_ptr<TSpine>> spines;
  std::vector<const TComplex*> tori;
  for (int n = 2; n <= 9; ++n) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
      auto spine = std::make_unique<TSpine>();
      if (!LoadRandomThickenedSpine(*spine, n, seed)) continue;
      for (TSpine* component = spine.get(); component != nullptr; component = component->Next())
        for (int b = 0; b < component->BoundaryCount(); ++b)
          if (const TComplex* surface = component->BoundarySurfaceAt(b); surface != nullptr && surface->SurfaceClass() == 2)
            tori.push_back(surface);
      spines.push_back(std::move(spine));
    }
  }
  ASSERT_GT(tori.size(), 8u);
  auto coordinates = [](const TComplex* torus) {
    TTorusFrame frame;
    std::array<long long, 8> out{};
    EXPECT_TRUE(frame.Read(*torus));
    for (int curve = 0; curve < 4; ++curve) frame.Coordinates(curve, &out[static_cast<std::size_t>(2 * curve)]);
    return out;
  };
  std::vector<std::array<long long, 8>> forwards;
  for (const TComplex* torus : tori) forwards.push_back(coordinates(torus));
  for (std::size_t k = tori.size(); k-- > 0;) EXPECT_EQ(coordinates(tori[k]), forwards[k]) << k;
}
