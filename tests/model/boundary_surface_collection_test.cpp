#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/complex.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "support/model_heap.h"
#include "support/random_triangulation.h"
#include "support/spine_checker.h"

namespace {

// One object of a boundary surface as a report would see it.
using TSurfaceEntry = std::tuple<int, int, std::string>;
using TSurfaces = std::vector<std::vector<TSurfaceEntry>>;

// How the surfaces are collected from the scratch complex.
enum class TCollection {
  kHashSets,       // a scratch mark already set: the plain path with hash sets
  kMarks,          // the mark bits, every copy asked whether its corners are joined
  kMarksJoined,    // the mark bits, the corners known to be joined
};

TSurfaces SurfacesOf(const TSpine& spine) {
  TSurfaces surfaces;
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    const TObjectManager& objects = spine.BoundarySurfaceAt(i)->Objects();
    std::vector<TSurfaceEntry>& entries = surfaces.emplace_back();
    for (int k = 0; k < objects.Count(); ++k) {
      const TObjectHeader* object = objects.At(k);
      entries.emplace_back(object->kind, object->number, ObjectDisplayName(object));
    }
  }
  return surfaces;
}

// The thickening's steps up to the surfaces, then the surfaces collected as
// asked. False when a step failed.
bool ThickenBy(TSpine& spine, TCollection collection) {
  TComplex scratch;
  scratch.Objects().SetCreationTag(1);
  spine.Objects().SetCreationTag(1);
  const TWingPassages wings = IndexWingPassages(spine);
  if (spine.CheckVerticesForThickening(scratch, &wings) != 1) return false;
  std::vector<TObjectHeader*> thickCells;
  for (int k = 0; k < spine.Objects().Count(); ++k)
    if (spine.Objects().At(k)->kind == kThickCellKind) thickCells.push_back(spine.Objects().At(k));
  for (TObjectHeader* thickCell : thickCells)
    if (TThickCell::BuildAll(thickCell, scratch, &wings, nullptr) != 1) return false;
  // Every object the thickening made starts with clear marks.
  for (int k = 0; k < scratch.Objects().Count(); ++k)
    EXPECT_EQ(scratch.Objects().At(k)->marks[3], 0);
  THandle blocker;
  if (collection == TCollection::kHashSets) {
    blocker = THandle(scratch.Objects().At(scratch.Objects().Count() - 1));
    blocker.SetMark(3, 4);
  }
  if (collection == TCollection::kMarksJoined)
    spine.CollectBoundarySurfaces(scratch, true);
  else
    spine.CollectBoundarySurfaces(scratch);
  // The plain path leaves a mark it did not set as it found it.
  if (blocker.IsValid()) {
    EXPECT_EQ(blocker.Mark(3), 4);
    blocker.SetMark(3, 0);
  }
  return true;
}

// The mark bits group and list the boundary surfaces exactly as the hash sets
// do (same surfaces, same objects in the same order), and leave no mark set.
TEST(BoundarySurfaceCollection, MarkBitsListTheSameSurfacesAsHashSets) {
  TScopedModelHeap heap;
  int compared = 0;
  for (int n = 1; n <= 8; ++n) {
    for (unsigned seed = 0; seed < 25; ++seed) {
      TSurfaces found[3];
      bool thickened[3] = {false, false, false};
      for (int way = 0; way < 3; ++way) {
        TDetailsDescription details;
        GlueTetrahedraAtRandom(details, n, seed);
        TSpine spine;
        ASSERT_EQ(details.BuildComplex(spine, 1), 1);
        thickened[way] = ThickenBy(spine, static_cast<TCollection>(way));
        found[way] = SurfacesOf(spine);
        for (int i = 0; i < spine.BoundaryCount(); ++i) {
          const TObjectManager& objects = spine.BoundarySurfaceAt(i)->Objects();
          for (int k = 0; k < objects.Count(); ++k) ASSERT_EQ(objects.At(k)->marks[3], 0);
        }
      }
      ASSERT_EQ(thickened[0], thickened[1]);
      ASSERT_EQ(thickened[0], thickened[2]);
      if (!thickened[0]) continue;
      ++compared;
      EXPECT_EQ(found[1], found[0]) << n << " tetrahedra, seed " << seed;
      EXPECT_EQ(found[2], found[0]) << n << " tetrahedra, seed " << seed;
    }
  }
  EXPECT_GT(compared, 100);
}

// The whole thickening through the new path passes the model's checks.
TEST(BoundarySurfaceCollection, ThickenedRandomSpinesPassTheChecker) {
  TScopedModelHeap heap;
  for (int n = 2; n <= 7; ++n) {
    for (unsigned seed = 0; seed < 6; ++seed) {
      TDetailsDescription details;
      GlueTetrahedraAtRandom(details, n, seed);
      TSpine spine;
      ASSERT_EQ(details.BuildComplex(spine, 1), 1);
      spine.SplitIntoComponents();
      ASSERT_EQ(spine.Thicken(1), 1) << n << " tetrahedra, seed " << seed;
      TSpineChecker checker(spine);
      EXPECT_TRUE(checker.Check(spine)) << n << " tetrahedra, seed " << seed;
    }
  }
}

}  // namespace
