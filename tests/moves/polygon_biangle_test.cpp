// The biangle move by its own scheme: on every biangle the finder offers on
// a sweep of small spines, the performer itself (not the general
// construction) makes the move, names the two cells of the first side, and
// leaves a spine that passes the checker with the homology kept.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/heap_string.h"
#include "model/spine.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/polygon_performers.h"
#include "moves/step_loop.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

TEST(BiangleMove, EveryBiangleOfASweepIsMadeByItsOwnScheme) {
  InitMoveOrderTable();
  const int saved = CurrentSpineIsOrientable.exchange(1);
  int made = 0;
  for (int n = 2; n <= 4; ++n)
    for (unsigned seed = 1; seed <= 200; ++seed) {
      TScopedModelHeap heap;
      TSpine spine;
      if (!LoadRandomThickenedSpine(spine, n, seed)) continue;
      int cursor[8] = {0, -1, -1, -1, -1, -1, -1, -1};
      while (FindPolygonOrTMove(1, spine, kMovePolygon, cursor) == kMovePolygon) {
        if (cursor[0] != 1) continue;
        SCOPED_TRACE(::testing::Message() << n << " " << seed << " edges " << cursor[2] << "," << cursor[3]);
        TSpine copy;
        spine.CopyTo(copy);
        TSpineChecker checker(copy);
        TString text;
        ASSERT_EQ(BiangleMove(copy, cursor[1], cursor[2], cursor[3], &text), 1);
        EXPECT_TRUE(checker.Check(copy)) << text.CStr();
        EXPECT_EQ(std::string(text.CStr()).rfind("Biangle move (edges: ", 0), 0u) << text.CStr();
        ++made;
      }
    }
  CurrentSpineIsOrientable.store(saved);
  std::printf("biangles made %d\n", made);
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
