// Cutting along a cell with two free arcs: what each kind of cut records,
// the meridian's coordinates, and the refusals.
#include "moves/cutting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "model/complex.h"
#include "model/details_description.h"
#include "model/object_kinds.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/collapsing.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "presentations/triangulations/triangulation_details.h"
#include "support/cell_holes.h"
#include "support/model_heap.h"
#include "support/random_triangulation.h"
#include "support/spine_checker.h"
#include "support/split_by_hand.h"
#include "support/thick_spine_support.h"

namespace {

int ChainLength(TSpine& spine) {
  int n = 0;
  for (TSpine* s = &spine; s != nullptr; s = s->Next()) ++n;
  return n;
}

long FreeRank(const std::vector<std::int32_t>& list) { return std::count(list.begin(), list.end(), 0); }

int ChainBoundaries(TSpine& spine) {
  int n = 0;
  for (TSpine* s = &spine; s != nullptr; s = s->Next()) n += s->BoundaryCount();
  return n;
}

TEST(CuttingTest, TheSecondSolidTorusOfALensSpaceCarriesItsMeridian) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "bkaajn"));
  TSpineChecker checker(spine);
  ASSERT_EQ(PierceCell(spine, FindPiercingCell(spine, 2), nullptr), 1);
  ASSERT_TRUE(CollapseUntilCuttable(spine, &checker));
  int cell = FindCuttingCell(spine);
  EXPECT_EQ(IsCuttable(spine, cell), 1);
  TString text;
  ASSERT_EQ(CutAlongCell(spine, cell, &text), 1);
  EXPECT_TRUE(checker.Check(spine, false));
  // The meridian of the second solid torus meets the first one's five times.
  std::string message = text.CStr();
  EXPECT_EQ(message.rfind("Cutting of '", 0), 0u) << message;
  EXPECT_NE(message.find("a solid torus with intersection coefficients"), std::string::npos) << message;
  EXPECT_NE(message.find("5"), std::string::npos) << message;
  EXPECT_EQ(spine.LogEntry(spine.LogCount() - 1, nullptr, 0), kMoveCutting);
  EXPECT_EQ(spine.CountBoundaries(2), 0);
  EXPECT_EQ(spine.MoleculeTable()->CountAtomsOfType(kSolidTorusAtom), 2);
}

// Random spines with a cell cut out, collapsed until a cut applies: each
// message matches what the cut did to the chain and the molecule.
TEST(CuttingTest, EachCutRecordsWhatItCutOff) {
  int seen[4] = {0, 0, 0, 0};
  for (unsigned seed = 1; seed <= 80; ++seed) {
    TScopedModelHeap heap;
    TSpine original;
    if (!LoadRandomThickenedSpine(original, 3 + static_cast<int>(seed % 5), seed)) continue;
    ForEachCellHole(original, seed, [&](TSpine& spine, TSpineChecker& checker) {
      if (!CollapseUntilCuttable(spine, &checker)) return;
      int components = ChainLength(spine);
      int boundaries = ChainBoundaries(spine);
      int counterC = spine.MoleculeTable()->CounterC();
      // The collapsings above may have cut already (class 2 ends in a cut,
      // which can drop a free summand): what this cut does is measured from
      // here.
      const std::vector<std::int32_t> beforeCut = ChainHomology(spine);
      const int orientable = spine.Orientability(1);
      TString text;
      ASSERT_EQ(CutAlongCell(spine, FindCuttingCell(spine), &text), 1);
      EXPECT_TRUE(checker.Check(spine, false)) << text.CStr();
      std::string message = text.CStr();
      if (message.find("new connected component") != std::string::npos) {
        EXPECT_EQ(ChainLength(spine), components + 1);
        // A separating disc: the homology of the two halves adds up to the
        // homology before the cut.
        EXPECT_EQ(ChainHomology(spine), beforeCut) << message;
        // The halves of an orientable manifold are orientable, each by its
        // own test too.
        if (orientable == 1) {
          EXPECT_EQ(spine.Orientability(1), 1) << message;
          for (TSpine* s = &spine; s != nullptr; s = s->Next()) EXPECT_EQ(s->ComputeOrientability(), 1) << message;
        }
        ++seen[0];
      } else if (message.find("S^2 X S^1") != std::string::npos) {
        EXPECT_EQ(ChainLength(spine), components);
        EXPECT_EQ(ChainBoundaries(spine), boundaries + 1);
        EXPECT_EQ(spine.MoleculeTable()->CounterC(), counterC + 1);
        ++seen[1];
      } else {
        EXPECT_NE(message.find("solid torus"), std::string::npos) << message;
        // The disc did not separate, but the split that follows the cut
        // also moves away a piece that lay apart from the rest already.
        EXPECT_GE(ChainLength(spine), components);
        EXPECT_EQ(FreeRank(ChainHomology(spine)) + 1, FreeRank(beforeCut)) << message;
        EXPECT_EQ(ChainBoundaries(spine), boundaries);
        ++seen[2];
      }
    });
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[2], 0);
}

// Random closed triangulations with any vertex maps, non-orientable ones
// among them, whose spines thicken. A cell is removed and the spine collapsed
// until a cut applies; where the disc's boundary lies on a surface that is no
// torus (a Klein bottle) and the cut neither separates nor adds a boundary
// surface, none of the cut's texts is true, and the caller's text stays.
TEST(CuttingTest, ACutThatFitsNoTextLeavesTheCallersText) {
  const int orientable = CurrentSpineOrientable.load();
  int unnamed = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    TScopedModelHeap heap;
    TTetrahedronList tetrahedra = RandomTriangulation(2 + static_cast<int>(seed % 4), seed);
    TDetailsDescription details;
    TSpine original;
    if (!DetailsFromTetrahedra(tetrahedra, details) || details.BuildSpine(original, 1) != 1) continue;
    original.SplitIntoComponents();
    if (original.Thicken(1) != 1 || original.Orientability(1) != 0) continue;
    CurrentSpineOrientable.store(0);
    ForEachCellHole(original, seed, [&](TSpine& spine, TSpineChecker& checker) {
      if (!CollapseUntilCuttable(spine, &checker)) return;
      const int cell = FindCuttingCell(spine);
      const TComplex* side = spine.BoundarySurfaceOf(TThickCell::Part(ThickCellOfCell(spine, spine.NthCell(cell)), 2));
      ASSERT_NE(side, nullptr);
      const int sideClass = spine.BoundarySurfaceClass(side);
      const int boundaries = ChainBoundaries(spine);
      TString text("the caller's text");
      ASSERT_EQ(CutAlongCell(spine, cell, &text), 1);
      EXPECT_TRUE(checker.Check(spine, false));
      const std::string message = text.CStr();
      if (message == "the caller's text") {
        // Neither a torus compressed nor a sphere added.
        EXPECT_NE(sideClass, 2);
        EXPECT_EQ(ChainBoundaries(spine), boundaries);
        ++unnamed;
      } else {
        EXPECT_EQ(message.rfind("Cutting of '", 0), 0u) << message;
        // A solid torus is named only where the disc's side was a torus.
        if (message.find("solid torus") != std::string::npos) {
          EXPECT_EQ(sideClass, 2) << message;
        }
      }
      EXPECT_EQ(spine.LogEntry(spine.LogCount() - 1, nullptr, 0), kMoveCutting);
    });
    CurrentSpineOrientable.store(orientable);
  }
  CurrentSpineOrientable.store(orientable);
  EXPECT_GT(unnamed, 0);
}

TEST(CuttingTest, RefusalsLeaveTheSpineAsItWas) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "bkaajn"));
  // A closed special spine has no free arc at all.
  EXPECT_EQ(FindCuttingCell(spine), -1);
  int objects = spine.Objects().Count();
  for (int cell : {-1, 0, 1, 2}) EXPECT_EQ(CutAlongCell(spine, cell, nullptr), 0);
  EXPECT_EQ(spine.Objects().Count(), objects);

  // A cell with two free arcs on a spine without its thickening: the cut is
  // made on the thick cell, so the test refuses up front.
  TSpineChecker checker(spine);
  ASSERT_EQ(PierceCell(spine, FindPiercingCell(spine, 2), nullptr), 1);
  ASSERT_TRUE(CollapseUntilCuttable(spine, &checker));
  int cell = FindCuttingCell(spine);
  spine.RemoveThickObjects();
  objects = spine.Objects().Count();
  int log = spine.LogCount();
  EXPECT_EQ(IsCuttable(spine, cell), 0);
  EXPECT_EQ(FindCuttingCell(spine), -1);
  EXPECT_EQ(CutAlongCell(spine, cell, nullptr), 0);
  EXPECT_EQ(spine.Objects().Count(), objects);
  EXPECT_EQ(spine.LogCount(), log);
}

}  // namespace
