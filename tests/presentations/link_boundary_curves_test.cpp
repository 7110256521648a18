// Meridians and longitudes written on the boundary tori of link exteriors.
//
// Label 0 of the edges of a boundary torus carries the meridian of its
// component, label 1 the longitude. Pushed into the spine, the meridian of a
// knot generates H_1 of the exterior and the longitude bounds (it is
// null-homologous); the longitude of a link component is homologous to the
// sum of the other components' meridians weighted by the linking numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

#include "foundation/status_reporter.h"
#include "heegaard_test_support.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickedge.h"
#include "presentations/links/link.h"
#include "support/model_heap.h"

namespace {

// H_1 of the spine divided by the class of a 1-cycle (a weight per spine edge).
TAbelianGroup QuotientByCycle(TComplex& spine, const std::map<const TObjectHeader*, std::int64_t>& cycle) {
  // Presents H_1 of the spine as generators and relations. A union-find spanning forest of the
  // vertex graph decides the generators, each cell gives one relation row, and the cycle gives one
  // extra row. For a connected graph with V vertices and E edges this leaves E - V + 1 generators.
  TObjectManager& objects = spine.Objects();
  // Each vertex gets its index in iteration order, 0, 1, 2, and so on; these indices address
  // parent.
  std::map<const TObjectHeader*, int> vertex;
  for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
    vertex.emplace(v, static_cast<int>(vertex.size()));
  }
  std::vector<int> parent(vertex.size());
  std::iota(parent.begin(), parent.end(), 0);
  // This is a root lookup without path compression: a root is an index whose parent is itself.
  auto find = [&parent](int x) {
    while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
    return x;
  };
  std::map<const TObjectHeader*, int> generator;
  int generators = 0;
  // An edge joining two different trees merges them and becomes a tree edge with no generator. An
  // edge whose ends already share a root closes a loop and takes the next generator number.
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    int u = find(vertex.at(TEdge::End(e, 1).Object()));
    int w = find(vertex.at(TEdge::End(e, 2).Object()));
    if (u != w) {
      parent[static_cast<std::size_t>(u)] = w;
    } else {
      generator.emplace(e, generators++);
    }
  }
  std::vector<std::vector<std::int64_t>> rows;
  // Tree edges have no entry in generator, so their passages add nothing and each row only has
  // generator coordinates.
  auto add = [&](std::vector<std::int64_t>& row, const TObjectHeader* edge, std::int64_t weight) {
    auto g = generator.find(edge);
    if (g != generator.end()) row[static_cast<std::size_t>(g->second)] += weight;
  };
  // Each cell is one relation. Every boundary passage adds +1 or -1 to its edge's generator, by
  // the direction PassageAt reports.
  for (TObjectHeader* c = objects.First(kCellKind); c != nullptr; c = objects.Next(c)) {
    std::vector<std::int64_t> row(static_cast<std::size_t>(generators), 0);
    for (int i = 0; i < TCell::BoundaryLength(c); ++i) {
      // Any direction other than 1 counts as a backward passage, weight -1.
      int direction = 1;
      THandle edge = TCell::PassageAt(c, i, &direction);
      add(row, edge, direction == 1 ? 1 : -1);
    }
    rows.push_back(row);
  }
  // The cycle's weights form the last row, so the group is the cell relations together with the
  // cycle set to zero.
  std::vector<std::int64_t> row(static_cast<std::size_t>(generators), 0);
  for (const auto& [edge, weight] : cycle) add(row, edge, weight);
  rows.push_back(row);
  return GroupOfMatrix(rows, generators);
}

// Holds each curve's weights, keyed by the spine edge that the torus sides lie on.
struct TCurves {
  std::map<const TObjectHeader*, std::int64_t> meridian;
  std::map<const TObjectHeader*, std::int64_t> longitude;
  bool closed = true;  // both are cycles on the torus
};

// The two labelled curves of a boundary torus, pushed into the spine.
TCurves CurvesOf(TSpine& spine, TComplex& torus) {
  TCurves curves;
  // balance[label] sums, per torus vertex, the signed weight of that label's curve: end 1 loses
  // the weight and end 2 gains it. A side whose two ends are the same vertex adds -w + w = 0.
  std::map<const TObjectHeader*, std::int64_t> balance[2];
  TObjectManager& objects = torus.Objects();
  for (TObjectHeader* side = objects.First(kEdgeKind); side != nullptr; side = objects.Next(side)) {
    // Each torus side is mapped through its thick edge to a spine edge, so several sides may add
    // up on one spine edge.
    THandle edge = TThickEdge::Edge(ThickEdgeOfObject(spine, side));
    for (int label = 0; label < 2; ++label) {
      int weight = TEdge::Label(side, label);
      if (weight == 0) continue;
      (label == 0 ? curves.meridian : curves.longitude)[edge.Object()] += weight;
      balance[label][TEdge::End(side, 1).Object()] -= weight;
      balance[label][TEdge::End(side, 2).Object()] += weight;
    }
  }
  // A nonzero sum at any vertex, for either label, makes closed false.
  for (const auto& b : balance) {
    for (const auto& [v, sum] : b) curves.closed &= sum == 0;
  }
  return curves;
}

class LinkBoundaryCurvesTest : public ::testing::Test {
 protected:
  // Status output is suppressed for each test and restored after it.
  void SetUp() override { SuppressStatus(); }
  void TearDown() override { UnsuppressStatus(); }
  TScopedModelHeap heap_;
};

TEST_F(LinkBoundaryCurvesTest, KnotMeridiansGenerateAndLongitudesBound) {
  const TAbelianGroup trivial{};
  // TAbelianGroup takes the torsion list first and the rank second: trivial is the zero group and
  // circle is Z.
  const TAbelianGroup circle{{}, 1};
  const char* knots[] = {
      "link code 1 -1 end",
      "link signs -1 code 1 -1 end",
      "link code 1 -2 3 -1 2 -3 end",
      "link code 1 -2 3 -1 2 -3 signs -1 -1 -1 end",
      "link code 1 -4 2 -1 3 -2 4 -3 end",
      "link dowkercode 4 8 10 2 6 end",
      "link dowkercode 8 10 12 14 2 4 6 end",
      "link code 1 -2 3 -1 2 -3 4 -4 end",
  };
  for (const char* text : knots) {
    TLink link;
    ASSERT_EQ(link.Parse(text, kLinkParseOrdinary), 1) << text;
    TSpine* spine = new TSpine;
    ASSERT_EQ(link.BuildExteriorSpine(*spine), 1) << text;
    ASSERT_TRUE(spine->IsThickened()) << text;
    // A knot's exterior has one boundary of class 2, the torus that carries the labelled curves.
    EXPECT_EQ(spine->CountBoundaries(2), 1) << text;
    for (int i = 0; i < spine->BoundaryCount(); ++i) {
      TComplex* surface = spine->BoundarySurfaceAt(i);
      // Boundaries of any other class must carry no curve at all.
      if (spine->BoundarySurfaceClass(surface) != 2) {
        EXPECT_TRUE(surface->AllEdgeLabelsZero()) << text;
        continue;
      }
      TCurves curves = CurvesOf(*spine, *surface);
      EXPECT_TRUE(curves.closed) << text;
      // Dividing by the meridian leaves nothing, so the meridian generates H_1 = Z. Dividing by
      // the longitude leaves Z, so the longitude is zero in H_1.
      EXPECT_EQ(QuotientByCycle(*spine, curves.meridian), trivial) << text;
      EXPECT_EQ(QuotientByCycle(*spine, curves.longitude), circle) << text;
    }
    delete spine;
  }
}

TEST_F(LinkBoundaryCurvesTest, LinkLongitudesFollowTheLinkingNumbers) {
  struct Case {
    const char* text;
    // For example, the Hopf link has lk = 1, so Z_1 vanishes and the entry is {{}, 1}; the (2,4)
    // torus link has lk = 2, which gives {{2}, 1}.
    TAbelianGroup byLongitude;  // H_1 = Z^2 divided by one longitude: Z + Z_lk
  };
  const Case cases[] = {
      {"link code 1 -2 code 2 -1 end", {{}, 1}},
      {"link code 1 -2 3 -4 code -1 2 -3 4 end", {{2}, 1}},
      {"link code 1 -2 3 -1 2 -3 4 -5 code 5 -4 end", {{}, 1}},
  };
  for (const Case& c : cases) {
    TLink link;
    ASSERT_EQ(link.Parse(c.text, kLinkParseOrdinary), 1) << c.text;
    TSpine* spine = new TSpine;
    ASSERT_EQ(link.BuildExteriorSpine(*spine), 1) << c.text;
    EXPECT_EQ(spine->CountBoundaries(2), 2) << c.text;
    for (int i = 0; i < spine->BoundaryCount(); ++i) {
      TComplex* surface = spine->BoundarySurfaceAt(i);
      if (spine->BoundarySurfaceClass(surface) != 2) continue;
      TCurves curves = CurvesOf(*spine, *surface);
      EXPECT_TRUE(curves.closed) << c.text;
      // A meridian kills one of the two Z summands of H_1 = Z^2, which leaves Z.
      EXPECT_EQ(QuotientByCycle(*spine, curves.meridian), (TAbelianGroup{{}, 1})) << c.text;
      EXPECT_EQ(QuotientByCycle(*spine, curves.longitude), c.byLongitude) << c.text;
    }
    delete spine;
  }
}

TEST_F(LinkBoundaryCurvesTest, FramingOneComponentLeavesTheOtherTorus) {
  TLink link;
  ASSERT_EQ(link.Parse("link code 1 -2 framing 3 code 2 -1 end", kLinkParseOrdinary), 1);
  TSpine* spine = new TSpine;
  ASSERT_EQ(link.BuildExteriorSpine(*spine), 1);
  // The framed component is filled in, so only the other component's torus remains.
  EXPECT_EQ(spine->CountBoundaries(2), 1);
  for (int i = 0; i < spine->BoundaryCount(); ++i) {
    TComplex* surface = spine->BoundarySurfaceAt(i);
    if (spine->BoundarySurfaceClass(surface) != 2) continue;
    TCurves curves = CurvesOf(*spine, *surface);
    EXPECT_TRUE(curves.closed);
    // H_1 = Z, generated by the filled component's meridian; the other
    // meridian is 3 times it, and the longitude is that meridian.
    EXPECT_EQ(QuotientByCycle(*spine, curves.meridian), (TAbelianGroup{{3}, 0}));
    EXPECT_EQ(QuotientByCycle(*spine, curves.longitude), TAbelianGroup{});
  }
  delete spine;
}

TEST_F(LinkBoundaryCurvesTest, AFullyFramedLinkIsNotThickened) {
  TLink link;
  ASSERT_EQ(link.Parse("link code 1 -2 framing 2 code 2 -1 framing 3 end", kLinkParseOrdinary), 1);
  TSpine* spine = new TSpine;
  ASSERT_EQ(link.BuildExteriorSpine(*spine), 1);
  // Once every component is framed, no torus boundary is left: the spine is not thickened and
  // carries no edge labels.
  EXPECT_FALSE(spine->IsThickened());
  EXPECT_TRUE(spine->AllEdgeLabelsZero());
  delete spine;
}

}  // namespace
