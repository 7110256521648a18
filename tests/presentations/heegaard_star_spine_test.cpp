// The star road of the Heegaard spine builder: the details it glues against
// their own triangulation (H_1 and the links of its vertices, computed from
// the gluing table alone), the spine built from them, the numbering of the
// ring where the opened spine thickens, and the glued spine put back where it
// does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/vertex.h"
#include "moves/cell_reductions.h"
#include "presentations/heegaard/heegaard_complex.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/triangulation_details.h"
#include "support/boundary_characteristics.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "triangulation_homology_support.h"

namespace {

struct TStarNumbers {
  int a, b1, c1, d, s1, s2;
  std::string Text() const {
    return "heegaard * " + std::to_string(a) + " " + std::to_string(b1) + " " + std::to_string(c1) + " " +
           std::to_string(d) + " " + std::to_string(s1) + " " + std::to_string(s2);
  }
  THeegaardDiagram Diagram() const {
    THeegaardDiagram x;
    x.SetFromSix(a, b1, 0, c1, 0, d, s1, s2);
    x.SetKind(4);
    return x;
  }
};

// Every star form with a <= 5, d <= 3, b1 and c1 <= 4.
std::vector<TStarNumbers> SmallStarForms() {
  std::vector<TStarNumbers> forms;
  for (int a = 1; a <= 5; a += 2)
    for (int d = 1; d <= 3; d += 2)
      for (int b1 = 0; b1 <= 4; b1 += 2)
        for (int c1 = 0; c1 <= 4; c1 += 2)
          for (int s1 = 0; s1 < a + b1 + d; s1 += 2)
            for (int s2 = 0; s2 < a + c1 + d; s2 += 2) {
              const TStarNumbers x{a, b1, c1, d, s1, s2};
              if (StarFormAllowed(x.Diagram())) forms.push_back(x);
            }
  return forms;
}

// The group of a homology list written as the census writes it: free
// summands first, then the torsion ascending ("Z+Z_2"); "0" when trivial.
std::string GroupText(const std::vector<std::int32_t>& list) {
  std::vector<std::int32_t> torsion;
  int free = 0;
  for (std::int32_t v : list) {
    if (v == 0) ++free;
    if (v > 1) torsion.push_back(v);
  }
  std::sort(torsion.begin(), torsion.end());
  std::string text;
  for (int i = 0; i < free; ++i) text += text.empty() ? "Z" : "+Z";
  for (std::int32_t t : torsion) text += (text.empty() ? "Z_" : "+Z_") + std::to_string(t);
  return text.empty() ? "0" : text;
}

std::string SpineGroup(TSpine& spine) {
  spine.ComputeHomology();
  return spine.HomologyList() != nullptr ? GroupText(spine.HomologyList()->Elements()) : "";
}

// The Euler characteristics of the links of the triangulation's vertices,
// sorted, from the gluing table alone. A vertex class is a class of corners
// (tetrahedron, corner) under the face gluings; its link is triangulated by
// one triangle per corner (F), whose sides pair off across the faces
// (E = 3F/2), and has one vertex per end of an edge of the triangulation at
// it (V: the classes of directed edges (t, i -> j) that start there).
std::vector<int> VertexLinkCharacteristics(const TTetrahedronList& tetrahedra) {
  const int n = tetrahedra.Count();
  std::vector<int> corner(static_cast<std::size_t>(4 * n));
  std::vector<int> directed(static_cast<std::size_t>(16 * n));
  std::iota(corner.begin(), corner.end(), 0);
  std::iota(directed.begin(), directed.end(), 0);
  auto find = [](std::vector<int>& parent, int x) {
    while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
    return x;
  };
  auto unite = [&](std::vector<int>& parent, int x, int y) {
    parent[static_cast<std::size_t>(find(parent, x))] = find(parent, y);
  };
  for (int t = 0; t < n; ++t) {
    for (int f = 0; f < 4; ++f) {
      const TTetrahedron& tet = tetrahedra.At(t);
      const int u = tet.neighbour[f];
      if (u < 0) continue;
      const TVertexMap& g = tet.gluing[f];
      for (int i = 0; i < 4; ++i) {
        if (i == f) continue;
        unite(corner, 4 * t + i, 4 * u + g[static_cast<std::size_t>(i)]);
        for (int j = 0; j < 4; ++j) {
          if (j == f || j == i) continue;
          unite(directed, 16 * t + 4 * i + j, 16 * u + 4 * g[static_cast<std::size_t>(i)] + g[static_cast<std::size_t>(j)]);
        }
      }
    }
  }
  std::vector<int> triangles(static_cast<std::size_t>(4 * n), 0);
  std::vector<int> ends(static_cast<std::size_t>(4 * n), 0);
  for (int c = 0; c < 4 * n; ++c) ++triangles[static_cast<std::size_t>(find(corner, c))];
  std::vector<bool> counted(static_cast<std::size_t>(16 * n), false);
  for (int t = 0; t < n; ++t)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        if (i == j) continue;
        const int e = find(directed, 16 * t + 4 * i + j);
        if (counted[static_cast<std::size_t>(e)]) continue;
        counted[static_cast<std::size_t>(e)] = true;
        ++ends[static_cast<std::size_t>(find(corner, 4 * t + i))];
      }
  std::vector<int> characteristics;
  for (int c = 0; c < 4 * n; ++c) {
    if (find(corner, c) != c) continue;
    const int f = triangles[static_cast<std::size_t>(c)];
    characteristics.push_back(ends[static_cast<std::size_t>(c)] - 3 * f / 2 + f);
  }
  std::sort(characteristics.begin(), characteristics.end());
  return characteristics;
}

// The spine of the glued details, as the star road has it before the cells
// are removed, with the details it came from.
struct TGluedStar {
  TDetailsDescription description;
  THeegaardStarBuild build;
  TSpine spine;
};

void GlueStar(const TStarNumbers& x, TGluedStar& glued) {
  GlueHeegaardStarDetails(x.Diagram(), glued.description, glued.build);
  ASSERT_EQ(glued.description.BuildSpine(glued.spine, 2), 1);
  FindStarReferenceCells(glued.build);
}

std::vector<std::string> EdgeNames(TSpine& spine) {
  std::vector<std::string> names;
  TObjectManager& objects = spine.Objects();
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    names.emplace_back(THandle(e).DisplayName());
  }
  return names;
}

std::vector<int> Numbers(TSpine& spine, int kind) {
  std::vector<int> numbers;
  TObjectManager& objects = spine.Objects();
  for (TObjectHeader* o = objects.First(kind); o != nullptr; o = objects.Next(o)) numbers.push_back(THandle(o).Number());
  return numbers;
}

// The details of every small star form glue completely into a closed
// triangulation of n + 2 m1 + 2 m2 tetrahedra; the spine dual to it has a
// special true vertex per detail, and its H_1 and boundary are those of the
// triangulation with its vertices cut out: H_1 from the gluing table, the
// boundary surfaces the links of the vertices. For * 1 0 0 1 0 0: sixteen
// tetrahedra, H_1 = Z^4, four tori (and two spheres).
TEST(HeegaardStarSpine, GluedDetailsAgreeWithTheirTriangulation) {
  TScopedModelHeap heap;
  const std::vector<TStarNumbers> forms = SmallStarForms();
  ASSERT_GT(forms.size(), 200u);
  for (const TStarNumbers& x : forms) {
    SCOPED_TRACE(x.Text());
    TGluedStar glued;
    GlueStar(x, glued);
    const int n = 2 * (x.a + x.d);
    const int m1 = x.a + x.b1 + x.d + 1, m2 = x.a + x.c1 + x.d + 1;
    ASSERT_EQ(glued.description.DetailCount(), n + 2 * m1 + 2 * m2);
    TTetrahedronList tetrahedra;
    ASSERT_TRUE(TetrahedraFromDetails(glued.description, tetrahedra));
    ASSERT_TRUE(tetrahedra.IsClosed());
    ASSERT_TRUE(tetrahedra.IsConnected());
    ASSERT_TRUE(glued.build.reference[0].IsValid());
    ASSERT_TRUE(glued.build.reference[1].IsValid());
    TObjectManager& objects = glued.spine.Objects();
    for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
      ASSERT_TRUE(TVertex::HasSpecialNeighbourhood(v));
    }
    ASSERT_EQ(glued.spine.Thicken(1), 1);
    EXPECT_EQ(SpineGroup(glued.spine), TriangulationHomology(tetrahedra));
    EXPECT_EQ(BoundaryCharacteristics(glued.spine), VertexLinkCharacteristics(tetrahedra));
    if (x.a == 1 && x.b1 == 0 && x.c1 == 0 && x.d == 1) {
      EXPECT_EQ(tetrahedra.Count(), 16);
      EXPECT_EQ(TriangulationHomology(tetrahedra), "Z+Z+Z+Z");
      EXPECT_EQ(VertexLinkCharacteristics(tetrahedra), (std::vector<int>{0, 0, 0, 0, 2, 2}));
    }
  }
}

// Where the opened spine thickens, the ring is numbered: its n vertices
// 1 .. n in ring order, the first reference cell (the cell that runs round
// the ring) 1 and the second 2, the cells with a copy in the boundary
// surface of cell 1's "-" copy from 3 upward and the others from n/2 + 2
// upward; every edge is named "v<i>v<j>" after its ends. The spine is sound,
// and the removals and reductions keep the group and the four tori of the
// glued spine while its two spheres go.
TEST(HeegaardStarSpine, ThickenedSpineNumbersItsRing) {
  TScopedModelHeap heap;
  const TStarNumbers cases[] = {{3, 0, 0, 1, 2, 2}, {5, 0, 0, 1, 2, 4}, {1, 4, 2, 3, 2, 2}, {3, 2, 2, 1, 2, 2}};
  for (const TStarNumbers& x : cases) {
    SCOPED_TRACE(x.Text());
    const int n = 2 * (x.a + x.d);
    TSpine spine;
    ASSERT_EQ(LoadHeegaardDiagram(spine, x.Text().c_str()), 1);
    EXPECT_EQ(spine.SourceKind(), kSourceHeegaardDiagram);
    EXPECT_FALSE(spine.IsThickened());
    // The reductions leave the ring's vertices alone, one cell for each.
    std::vector<int> ring(static_cast<std::size_t>(n));
    std::iota(ring.begin(), ring.end(), 1);
    ASSERT_EQ(Numbers(spine, kVertexKind), ring);
    ASSERT_EQ(Numbers(spine, kCellKind), ring);
    TObjectManager& objects = spine.Objects();
    std::vector<TObjectHeader*> vertices;
    for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) vertices.push_back(v);
    for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
      const std::string name = "v" + std::to_string(TEdge::End(e, 1).Number()) + "v" + std::to_string(TEdge::End(e, 2).Number());
      EXPECT_STREQ(THandle(e).DisplayName(), name.c_str());
    }
    // Cell 1 passes the ring's edges, each from a vertex to the one before.
    TObjectHeader* first = objects.First(kCellKind);
    for (int i = 0; i < n; ++i) {
      const THandle edge = TVertex::CommonEdge(vertices[static_cast<std::size_t>(i)],
                                               vertices[static_cast<std::size_t>((i + n - 1) % n)]);
      ASSERT_TRUE(edge.IsValid()) << i;
      bool passes = false;
      for (int k = 0; k < TEdge::Valency(edge); ++k) passes = passes || TEdge::CellAt(edge, k).Object() == first;
      EXPECT_TRUE(passes) << i;
    }

    TGluedStar glued;
    GlueStar(x, glued);
    ASSERT_EQ(glued.spine.Thicken(1), 1);
    TSpineChecker checker(glued.spine);
    ASSERT_EQ(spine.Thicken(1), 1);
    EXPECT_TRUE(checker.Check(spine));
    EXPECT_EQ(spine.CountBoundaries(2), 4);
    EXPECT_EQ(spine.CountBoundaries(0), 4);
    EXPECT_EQ(glued.spine.CountBoundaries(2), 4);
    EXPECT_EQ(glued.spine.CountBoundaries(1), 2);
    // Which side each number stands for: the cells numbered 3 .. n/2 + 1
    // have a copy in the surface of cell 1's "-" copy, those above none.
    THandle thick = ThickCellOfCell(spine, first);
    const TComplex* surface = spine.BoundarySurfaceOf(TThickCell::Part(thick, 3));
    ASSERT_NE(surface, nullptr);
    for (TObjectHeader* c = objects.First(kCellKind); c != nullptr; c = objects.Next(c)) {
      const int number = THandle(c).Number();
      if (number < 3) continue;
      const THandle t = ThickCellOfCell(spine, c);
      const bool facing = surface->Objects().Contains(TThickCell::Part(t, 2)) ||
                          surface->Objects().Contains(TThickCell::Part(t, 3));
      EXPECT_EQ(facing, number <= n / 2 + 1) << number;
    }
  }
}

// Where the opened spine cannot be thickened, the spine of the glued details
// stands, removals and reductions undone: one vertex per detail, the cells in
// the order they were built, the edges named by the faces they cross, and the
// glued spine's group and boundary (four tori and two spheres).
TEST(HeegaardStarSpine, UnthickenableOpeningRestoresTheGluedSpine) {
  TScopedModelHeap heap;
  const TStarNumbers cases[] = {{1, 0, 0, 1, 0, 0}, {3, 0, 0, 1, 0, 0}, {1, 0, 2, 1, 0, 2}, {5, 0, 4, 1, 0, 8}};
  for (const TStarNumbers& x : cases) {
    SCOPED_TRACE(x.Text());
    // The opening alone, step by step: no thickening.
    TGluedStar opened;
    GlueStar(x, opened);
    RemoveStarHandleCells(opened.spine, opened.build);
    RunCellReductions(opened.spine);
    SuppressStatus();
    ASSERT_EQ(opened.spine.Thicken(1), 0);
    UnsuppressStatus();

    TGluedStar glued;
    GlueStar(x, glued);
    TSpine spine;
    SuppressStatus();
    ASSERT_EQ(LoadHeegaardDiagram(spine, x.Text().c_str()), 1);
    UnsuppressStatus();
    EXPECT_EQ(spine.SourceKind(), kSourceHeegaardDiagram);
    EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), glued.description.DetailCount());
    EXPECT_EQ(Numbers(spine, kVertexKind), Numbers(glued.spine, kVertexKind));
    EXPECT_EQ(Numbers(spine, kCellKind), Numbers(glued.spine, kCellKind));
    EXPECT_EQ(EdgeNames(spine), EdgeNames(glued.spine));
    EXPECT_EQ(EdgeNames(spine).front().front(), '[');
    ASSERT_EQ(glued.spine.Thicken(1), 1);
    TSpineChecker checker(glued.spine);
    ASSERT_EQ(spine.Thicken(1), 1);
    EXPECT_TRUE(checker.Check(spine));
    EXPECT_EQ(BoundaryCharacteristics(spine), (std::vector<int>{0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(SpineGroup(spine), "Z+Z+Z+Z");
  }
}

// Over every small star form: the built spine is special and has the glued
// spine's group; it is bounded by four tori, with two spheres more exactly
// when the opening could not be thickened (then it is the glued spine).
TEST(HeegaardStarSpine, EverySmallStarFormKeepsTheGluedGroupAndTori) {
  TScopedModelHeap heap;
  SuppressStatus();
  int thickened = 0, restored = 0;
  for (const TStarNumbers& x : SmallStarForms()) {
    SCOPED_TRACE(x.Text());
    TGluedStar glued;
    GlueStar(x, glued);
    TSpine spine;
    ASSERT_EQ(LoadHeegaardDiagram(spine, x.Text().c_str()), 1);
    ASSERT_EQ(spine.IsSpecial(1), 1);
    const bool ring = EdgeNames(spine).front().front() == 'v';
    (ring ? thickened : restored) += 1;
    EXPECT_EQ(spine.Objects().CountOfKind(kVertexKind), ring ? 2 * (x.a + x.d) : glued.description.DetailCount());
    EXPECT_EQ(SpineGroup(spine), SpineGroup(glued.spine));
    ASSERT_EQ(spine.Thicken(2), 1);
    EXPECT_EQ(spine.CountBoundaries(2), 4);
    EXPECT_EQ(spine.CountBoundaries(1), ring ? 0 : 2);
    EXPECT_EQ(spine.CountBoundaries(0), ring ? 4 : 6);
  }
  UnsuppressStatus();
  EXPECT_GT(thickened, 100);
  EXPECT_GT(restored, 20);
}

TEST(HeegaardStarSpine, StopsWhenAskedTo) {
  TScopedModelHeap heap;
  TSpine spine;
  RequestStop();
  EXPECT_THROW(LoadHeegaardDiagram(spine, "heegaard * 2001 0 0 1 2 2"), TComputationStopped);
  StopFlags().stop.store(0);
}

}  // namespace
