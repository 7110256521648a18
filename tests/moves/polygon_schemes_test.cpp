// The polygon moves by their own schemes: on every candidate of the subtype
// that the finder offers on a sweep of small spines, the performer itself
// (not the general construction) makes the move, writes its text, and
// leaves a spine that passes the checker with the homology kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_kinds.h"
#include "model/spine.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/polygon_performers.h"
#include "moves/polygon_scheme_sweep_support.h"
#include "moves/step_loop.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

struct TSchemeCase {
  int subtype;
  const char* text;  // the beginning of the move's text
};

class PolygonSchemes : public ::testing::TestWithParam<TSchemeCase> {};

TEST_P(PolygonSchemes, EveryCandidateOfASweepIsMadeByItsOwnScheme) {
  const TSchemeCase& c = GetParam();
  const int made = SweepPolygonSchemes(c.subtype, c.text, 40, 5, 250);
  std::printf("subtype %d made %d\n", c.subtype, made);
  EXPECT_GT(made, 0);
}

INSTANTIATE_TEST_SUITE_P(Subtypes, PolygonSchemes,
                         ::testing::Values(TSchemeCase{1, "Biangle move (edges: "},
                                           TSchemeCase{2, "Triangle move (edges: "},
                                           TSchemeCase{3, "Triangle move (edges: "},
                                           TSchemeCase{4, "Triangle move (edges: "},
                                           TSchemeCase{5, "Triangle with autocrossing move (edges: "},
                                           TSchemeCase{6, "Quadrangle move (edges: "},
                                           TSchemeCase{7, "Quadrangle move (edges: "},
                                           TSchemeCase{8, "Quadrangle move (edges: "},
                                           TSchemeCase{9, "Quadrangle move (edges: "},
                                           TSchemeCase{10, "Quadrangle move (edges: "},
                                           TSchemeCase{11, "Quadrangle move (edges: "},
                                           TSchemeCase{12, "Quadrangle move (edges: "},
                                           TSchemeCase{13, "Quadrangle move (edges: "},
                                           TSchemeCase{14, "Quadrangle move (edges: "}));

// A biangle whose first side runs through its two cells in opposite senses
// (random gluing of 3 tetrahedra, seed 22): the second cell is split between
// the neighbouring positions, and the move is sound.
TEST(BiangleMove, OppositeSensesSplitTheSecondCellAtTheNeighbours) {
  InitMoveOrderTable();
  const int saved = CurrentSpineOrientable.exchange(1);
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadRandomThickenedSpine(spine, 3, 22));
  int made = 0;
  int cursor[8] = {0, -1, -1, -1, -1, -1, -1, -1};
  while (FindPolygonOrTMove(1, spine, kMovePolygon, cursor) == kMovePolygon) {
    if (cursor[0] != 1) continue;
    TObjectHeader* e1 = spine.BoundarySurfaceAt(cursor[1])->Objects().NthOfKind(kEdgeKind, cursor[2]);
    if (CellAlgebraicPassages(TEdge::CellAt(e1, 0), e1) == CellAlgebraicPassages(TEdge::CellAt(e1, 1), e1)) continue;
    TSpine copy;
    spine.CopyTo(copy);
    TSpineChecker checker(copy);
    ASSERT_EQ(BiangleMove(copy, cursor[1], cursor[2], cursor[3], nullptr), 1);
    EXPECT_TRUE(checker.Check(copy));
    ++made;
  }
  CurrentSpineOrientable.store(saved);
  EXPECT_GT(made, 0);
}

// Two sides that are one edge, or that do not share their cells, are no
// biangle: nothing is done.
TEST(BiangleMove, SidesThatBoundNoBiangleAreRefused) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadRandomThickenedSpine(spine, 3, 145));
  const std::string before = SpineSignature(spine);
  EXPECT_EQ(BiangleMove(spine, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(BiangleMove(spine, 7, 0, 1, nullptr), 0);
  EXPECT_EQ(SpineSignature(spine), before);
}

}  // namespace
