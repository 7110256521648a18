/*
 * These tests check the homology list a spine computes. A boundary-curve presentation is parsed,
 * built into a spine and split into components, and a THomologyList then reduces the relation
 * matrix per component. The tests cover known groups, the order of components, the generator count
 * of a spanning tree, failure with no 2-cell, overflow during diagonalisation, and a spine keeping
 * and copying its list. A last test rebuilds generators and relation rows by a plain breadth-first
 * reading and requires the library's flat tables to match them entry for entry.
 */
#include "model/homology.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/checked_int64.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/sparse_smith_form.h"
#include "model/vertex.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "support/model_heap.h"
#include "support/thick_spine_support.h"

namespace {

using List = std::vector<std::int32_t>;

// The homology list of the spine a cell presentation gives, read and split
// into components as the document parse does.
List HomologyOf(const char* text, int mode = 1) {
  TScopedModelHeap heap;
  TSpine spine;
  TBoundaryCurvesPresentation presentation;
  EXPECT_GT(presentation.Parse(text), 0) << text;
  presentation.BuildSpine(spine);
  // Splitting comes before computing because Compute lists one entry per component of the chain,
  // as the three-component test below shows.
  spine.SplitIntoComponents();
  THomologyList list;
  EXPECT_EQ(list.Compute(spine, mode), 1) << text;
  return list.Elements();
}

TEST(Homology, KnownGroups) {
  struct TCase {
    const char* manifold;
    const char* text;
    List list;
  };
  // Each entry is one invariant: 0 for a free Z, n for Z_n, and 1 where the group is trivial. A
  // relation row (4, 6) reduces to diag(2), leaving Z_2 on one generator and a free Z on the
  // other. A pivot of -3 is listed as its absolute value.
  const TCase cases[] = {
      {"twice-punctured 3-sphere", "1\n2\n1 2 -1 -2", {1}},
      {"one cell five times round a loop: Z_5", "a a a a a", {5}},
      {"a torus word: Z+Z", "a b -a -b", {0, 0}},
      {"RP^3 # RP^3, two components", "a a\nb b", {2, 2}},
      {"a tree", "1 -1", {1}},
      {"relation row (4, 6): Z_2+Z", "1 1 1 1 2 2 2 2 2 2", {2, 0}},
      {"projective plane and a sphere", "a a\nb -b", {2}},
      {"a pivot of -3 is 3", "-1 -1 -1", {3}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(HomologyOf(c.text), c.list) << c.manifold;
  }
}

TEST(Homology, ComponentsAreListedInChainOrderAndModeTwoTakesOne) {
  // The component of the first cell stays at the head; the chain lists it first.
  EXPECT_EQ(HomologyOf("a a a\nb b\nc -c"), (List{3, 2}));
  EXPECT_EQ(HomologyOf("a a a\nb b\nc -c", 2), (List{3}));
}

TEST(Homology, GeneratorsAreTheEdgesOutsideASpanningTree) {
  TScopedModelHeap heap;
  TSpine spine;
  TBoundaryCurvesPresentation presentation;
  ASSERT_GT(presentation.Parse("1 2 3 -1 -2 -3"), 0);
  presentation.BuildSpine(spine);
  TObjectList generators;
  // Three edges among how many vertices decides how many generators remain:
  // V - 1 edges form the tree.
  int vertices = spine.Objects().CountOfKind(kVertexKind);
  // For a connected graph the tree keeps V - 1 edges, so the count is E - V + 1: one vertex leaves
  // 3 generators, two vertices leave 2.
  EXPECT_EQ(HomologyGenerators(spine, generators, nullptr), 3 - (vertices - 1));
  EXPECT_EQ(generators.Count(), 3 - (vertices - 1));
}

// A graph with a cycle but no 2-cell has no relation matrix: the computation
// fails, appends nothing, and leaves the caller's heap current with no work
// heap behind.
TEST(Homology, NoCellStopsAndRestoresTheCallersHeap) {
  TScopedModelHeap heap;
  TSpine spine;
  TObjectManager& objects = spine.Objects();
  // A single vertex with one edge looped onto it at both ends makes exactly one cycle and no cell
  // to relate it.
  TObjectHeader* vertex = objects.CreateObject(kVertexKind);
  TObjectHeader* loop = objects.CreateObject(kEdgeKind);
  TEdge::SetEndVertex(loop, vertex, 1);
  TEdge::SetEndVertex(loop, vertex, 2);

  THeapHandle before = CurrentHeap();
  // The count is taken before the list exists, so the expected +1 is the list's body and nothing
  // the failed computation left behind.
  std::size_t blocks = heap.LiveBlocks();
  THomologyList list;
  EXPECT_EQ(list.Compute(spine, 1), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(CurrentHeap(), before);
  EXPECT_EQ(heap.LiveBlocks(), blocks + 1);  // the list's own body, nothing else
  EXPECT_EQ(spine.ComputeHomology(), 0);
}

TEST(Homology, OverflowAppendsNothing) {
  TScopedModelHeap heap;
  THomologyList list;
  list.AppendElement(7);
  // These extreme int32 entries make the checked arithmetic throw; the earlier 7 must survive the
  // failed diagonalisation unchanged.
  TIntMatrix m(2, 2);
  m.Row(0)[0] = INT32_MIN;
  m.Row(0)[1] = INT32_MIN;
  m.Row(1)[0] = INT32_MIN;
  m.Row(1)[1] = INT32_MAX;
  EXPECT_THROW(list.DiagonaliseMatrix(m), Out_of_Range);
  EXPECT_EQ(list.Elements(), List{7});
}

TEST(Homology, SpineKeepsItsListAndCopiesIt) {
  TScopedModelHeap heap;
  TSpine spine;
  TBoundaryCurvesPresentation presentation;
  ASSERT_GT(presentation.Parse("a a a a a"), 0);
  presentation.BuildSpine(spine);
  // A spine has no list until ComputeHomology runs.
  EXPECT_EQ(spine.HomologyList(), nullptr);
  EXPECT_EQ(spine.ComputeHomology(), 1);
  ASSERT_NE(spine.HomologyList(), nullptr);
  EXPECT_EQ(spine.HomologyList()->Elements(), List{5});
  TSpine copy;
  spine.CopyTo(copy);
  ASSERT_NE(copy.HomologyList(), nullptr);
  // The copy owns a separate list object with equal elements.
  EXPECT_NE(copy.HomologyList(), spine.HomologyList());
  EXPECT_EQ(copy.HomologyList()->Elements(), List{5});
}

}  // namespace

namespace {

// The generators and rows as a plain reading gives them: node-based sets and
// maps, handles per passage. The flat tables of the library must give the
// same generators in the same order (group presentations name them by it)
// and the same rows.
std::vector<const TObjectHeader*> PlainGenerators(TSpine& spine) {
  // The walk is breadth-first from each unvisited vertex, taken in object order. An edge reaching
  // an unvisited vertex joins the tree; an edge reaching a visited one becomes a generator, in the
  // order it is met.
  std::vector<const TObjectHeader*> generators;
  const TObjectManager& objects = spine.Objects();
  std::unordered_set<const TObjectHeader*> visited;
  std::unordered_set<const TObjectHeader*> seen;
  for (int next = 0; next < objects.Count(); ++next) {
    const TObjectHeader* root = objects.At(next);
    if (root == nullptr || root->kind != kVertexKind || !visited.insert(root).second) continue;
    std::vector<const TObjectHeader*> frontier{root};
    while (!frontier.empty()) {
      std::vector<const TObjectHeader*> taken;
      // Swapping empties the frontier so that one whole level is processed while the next is
      // collected.
      taken.swap(frontier);
      for (const TObjectHeader* v : taken) {
        for (int k = 0; k < TVertex::Valency(v); ++k) {
          THandle edge = TVertex::EdgeAt(v, k);
          // The seen set makes each edge count once, from whichever end reaches it first.
          if (!edge.IsValid() || !seen.insert(edge.Object()).second) continue;
          THandle w = TEdge::End(edge, 1);
          // For a loop both ends are v, so w stays v, which is already visited, and the loop
          // becomes a generator.
          if (w.Object() == v) w = TEdge::End(edge, 2);
          if (!w.IsValid() || visited.count(w.Object()) != 0) {
            generators.push_back(edge.Object());
          } else {
            visited.insert(w.Object());
            frontier.push_back(w.Object());
          }
        }
      }
    }
  }
  return generators;
}

// Each cell gives one row: passages along generators become +1 or -1 by direction, and passages
// along tree edges are dropped.
std::vector<std::vector<std::pair<std::uint32_t, std::int64_t>>> PlainRows(
    TSpine& spine, const std::vector<const TObjectHeader*>& generators) {
  std::unordered_map<const TObjectHeader*, std::uint32_t> column;
  for (std::size_t j = 0; j < generators.size(); ++j) column.emplace(generators[j], static_cast<std::uint32_t>(j));
  std::vector<std::vector<std::pair<std::uint32_t, std::int64_t>>> rows;
  const TObjectManager& objects = spine.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* cell = objects.At(i);
    if (cell == nullptr || cell->kind != kCellKind) continue;
    TSparseRow row;
    for (int p = 0; p < TCell::BoundaryLength(cell); ++p) {
      int direction = 0;
      THandle edge = TCell::PassageAt(cell, p, &direction);
      auto found = column.find(edge.Object());
      if (found != column.end()) row.push_back({found->second, direction == 1 ? 1 : -1});
    }
    // Sorting is done before the emptiness check, so a cell whose boundary runs only along tree
    // edges gives no row, as the library's rows must also omit.
    SortSparseRow(row);
    if (row.empty()) continue;
    rows.emplace_back();
    for (const TSparseEntry& entry : row) rows.back().emplace_back(entry.column, entry.value);
  }
  return rows;
}

}  // namespace

TEST(Homology, GeneratorsAndRowsAgreeWithAPlainReadingOnRandomSpines) {
  int compared = 0;
  for (int n = 1; n <= 9; ++n) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(testing::Message() << n << " tetrahedra, seed " << seed);
      TScopedModelHeap heap;
      TSpine spine;
      // Seeds whose load fails are skipped; every component of a loaded chain is compared.
      if (!LoadRandomThickenedSpine(spine, n, seed)) continue;
      for (TSpine* component = &spine; component != nullptr; component = component->Next()) {
        TObjectList generators;
        const int count = HomologyGenerators(*component, generators, nullptr);
        const std::vector<const TObjectHeader*> plain = PlainGenerators(*component);
        ASSERT_EQ(count, static_cast<int>(plain.size()));
        ASSERT_EQ(generators.Count(), count);
        // The order of generators must match as well, because group presentations name generators
        // by their position.
        for (int j = 0; j < count; ++j) EXPECT_EQ(generators.At(j), plain[static_cast<std::size_t>(j)]) << j;
        std::vector<TSparseRow> rows;
        ASSERT_TRUE(HomologyRelationRows(*component, generators, rows));
        const auto plainRows = PlainRows(*component, plain);
        ASSERT_EQ(rows.size(), plainRows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
          ASSERT_EQ(rows[r].size(), plainRows[r].size()) << r;
          for (std::size_t k = 0; k < rows[r].size(); ++k) {
            EXPECT_EQ(rows[r][k].column, plainRows[r][k].first);
            EXPECT_EQ(rows[r][k].value, plainRows[r][k].second);
          }
        }
        ++compared;
      }
    }
  }
  // This requires more than 60 components in all, so skipped loads cannot leave the test comparing
  // almost nothing.
  EXPECT_GT(compared, 60);
}
