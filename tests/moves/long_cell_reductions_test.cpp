// The reductions on spines with long cells, where the passage index answers
// the questions the reductions ask of a word: before every removal the kind
// of every vertex on every cell is compared with a reading of the whole
// word, and after every removal the spine is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/edge.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "model/thickcell.h"
#include "model/vertex.h"
#include "moves/move_types.h"
#include "moves/reduction.h"
#include "presentations/heegaard/heegaard_complex.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"

namespace {

// CellPassageKindAtVertex by its definition, reading the whole word: 1 when
// two edges at the vertex bound the cell and every passage of either that
// ends at the vertex goes on along the other; 2 when one edge, not a loop,
// bounds it twice in opposite directions; 3 otherwise.
int KindByReading(const TObjectHeader* cell, const TObjectHeader* vertex) {
  std::vector<const TObjectHeader*> edges;
  for (int i = 0; i < TVertex::Valency(vertex); ++i) {
    const TObjectHeader* e = TVertex::EdgeAt(vertex, i).Object();
    bool seen = false;
    for (const TObjectHeader* f : edges) seen = seen || f == e;
    if (!seen && EdgeBoundsCell(cell, e)) edges.push_back(e);
  }
  const int length = TCell::BoundaryLength(cell);
  if (edges.size() == 2) {
    for (int k = 0; k < length; ++k) {
      const TObjectHeader* e = TCell::EdgeAt(cell, k).Object();
      if (e != edges[0] && e != edges[1]) continue;
      if (TEdge::End(e, 2, TCell::DirectionAt(cell, k)).Object() != vertex) continue;
      const TObjectHeader* other = e == edges[0] ? edges[1] : edges[0];
      if (TCell::EdgeAt(cell, (k + 1) % length).Object() != other) return 3;
    }
    return 1;
  }
  if (edges.size() == 1 && !TEdge::IsLoop(edges[0]) && EdgePassageCount(cell, edges[0]) == 2 &&
      CellAlgebraicPassages(cell, edges[0]) == 0) {
    return 2;
  }
  return 3;
}

::testing::AssertionResult KindsMatchTheWords(TSpine& spine) {
  TObjectManager& objects = spine.Objects();
  for (TObjectHeader* cell = objects.First(kCellKind); cell != nullptr; cell = objects.Next(cell)) {
    if (TCell::BoundaryLength(cell) < TCell::kIndexedWordLength) continue;
    for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) {
      const int kind = CellPassageKindAtVertex(cell, v);
      if (kind != KindByReading(cell, v)) {
        return ::testing::AssertionFailure() << "cell of length " << TCell::BoundaryLength(cell) << ": kind " << kind
                                             << " at vertex " << v->number;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The reductions one removal at a time, kind after kind, passes until one
// removes nothing; the kinds checked before and the spine after every
// removal (its thickening too when it is thickened). The number of removals.
int ReduceStepByStep(TSpine& spine) {
  const bool thick = spine.IsThickened();
  TSpineChecker checker(spine);
  if (thick) {
    EXPECT_TRUE(checker.Check(spine));
  }
  int removals = 0;
  for (int pass = 1; pass > 0;) {
    pass = 0;
    for (int type : {2, 3, 4}) {
      for (;;) {
        EXPECT_TRUE(KindsMatchTheWords(spine)) << "before removal " << removals + 1;
        const int removed = type == 2   ? RemoveSuperfluousVertex(spine)
                            : type == 3 ? RemoveSuperfluousEdge(spine)
                                        : RemoveNeedle(spine);
        if (removed == 0) break;
        ++pass;
        ++removals;
        EXPECT_EQ(ValidateSpine(spine), 1) << "after removal " << removals;
        if (thick) {
          EXPECT_TRUE(checker.Check(spine)) << "after removal " << removals;
        }
        if (::testing::Test::HasFailure()) return removals;
      }
    }
  }
  return removals;
}

}  // namespace

TEST(LongCellReductions, EveryRemovalAsTheWordsSay) {
  // Lens spaces whose b curve makes long cells, and one diagram with both
  // handles and twists.
  const std::vector<std::vector<int>> diagrams = {{0, 101, 1, 0, 2, 0}, {0, 131, 1, 0, 7, 0}, {0, 89, 34, 0, 21, 13}};
  for (const std::vector<int>& p : diagrams) {
    std::string name = "heegaard";
    for (int x : p) name += " " + std::to_string(x);
    SCOPED_TRACE(name);
    TScopedModelHeap heap;
    THeegaardDiagram diagram;
    diagram.SetFromFour(p[0], p[1], p[2], p[3], p[4], p[5]);
    TSpine spine;
    spine.Objects().SetCreationTag(1);
    const int result = BuildHeegaardComplex(diagram, spine);
    ASSERT_TRUE(result == 1 || result == 2);
    const int removals = ReduceStepByStep(spine);
    EXPECT_GT(removals, 50);
  }
}

TEST(LongCellReductions, ThickenedSpineWithACellCutOut) {
  // The reduced spine of a lens space has long cells; with one cell cut out
  // of its thickening, the reductions keep the thickening, cutting the
  // copies of the long cells on the boundary as they cut the cells.
  for (int cut : {0, 1, 2}) {
    SCOPED_TRACE("cell " + std::to_string(cut) + " cut out");
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_EQ(LoadHeegaardDiagram(spine, "heegaard 0 151 1 0 2 0"), 1);
    ASSERT_EQ(spine.Thicken(1), 1);
    int longest = 0;
    for (TObjectHeader* c = spine.Objects().First(kCellKind); c != nullptr; c = spine.Objects().Next(c))
      longest = std::max(longest, TCell::BoundaryLength(c));
    ASSERT_GE(longest, TCell::kIndexedWordLength);
    spine.Objects().SetCreationTag(kMoveCutting);
    ASSERT_EQ(spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(cut))), 1);
    ASSERT_TRUE(spine.IsThickened());
    EXPECT_GT(ReduceStepByStep(spine), 0);
  }
}
