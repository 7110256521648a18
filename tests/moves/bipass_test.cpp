// Bipass moves: the classification of cells, the finder and its gate, the
// report, and the triple-bipass rebuild on cells whose chords lean to one
// side, each rebuilt spine checked by the spine checker.
#include "moves/bipass.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/heap_string.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/step_loop.h"
#include "support/census_table_support.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

class BipassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMoveOrderTable();
    saved_ = CurrentSpineOrientable.exchange(1);
  }
  void TearDown() override { CurrentSpineOrientable.store(saved_); }
  int saved_ = 1;
};

std::vector<std::string> CensusSignatures(std::size_t cusped) {
  std::vector<std::string> signatures;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) signatures.push_back(entry.signature);
  std::vector<TCensusEntry> table = ReadCensusTable(FullCensusPath());
  for (std::size_t i = 0; i < table.size() && i < cusped; ++i) signatures.push_back(table[i].signature);
  return signatures;
}

// Over closed and cusped census spines: no cell is ever a double bipass, the
// finder gives the first cell of class 3 (or -1) and nothing for type 13,
// short cells have no bipass, and the gate silences the finder only.
TEST_F(BipassTest, ClassificationAndFinderAgreeOnCensusSpines) {
  std::vector<std::string> signatures = CensusSignatures(600);
  ASSERT_GT(signatures.size(), 600u);
  for (const std::string& signature : signatures) {
    SCOPED_TRACE(signature);
    TScopedModelHeap heap;
    TSpine spine;
    if (!LoadThickenedSpine(spine, signature.c_str())) continue;
    int first = -1;
    int cells = spine.Objects().CountOfKind(kCellKind);
    std::vector<int> classes;
    for (int i = 0; i < cells; ++i) {
      int bipassClass = ClassifyBipassAt(spine, i);
      classes.push_back(bipassClass);
      ASSERT_TRUE(bipassClass == 0 || bipassClass == 3);
      if (TCell::BoundaryLength(spine.NthCell(i)) < 4) {
        EXPECT_EQ(bipassClass, 0);
      }
      if (bipassClass == 3 && first == -1) first = i;
    }
    EXPECT_EQ(FindBipassCell(spine, kMoveTripleBipass), first);
    EXPECT_EQ(FindBipassCell(spine, kMoveDoubleBipass), -1);
    CurrentSpineOrientable.store(0);
    EXPECT_EQ(FindBipassCell(spine, kMoveTripleBipass), -1);
    for (int i = 0; i < cells; ++i) EXPECT_EQ(ClassifyBipassAt(spine, i), classes[static_cast<std::size_t>(i)]);
    CurrentSpineOrientable.store(1);
  }
}

// A cell without a bipass is refused: nothing changes, nothing is logged.
TEST_F(BipassTest, PerformingOnACellWithoutBipassChangesNothing) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "cMcabbgqs"));
  std::string before = SpineSignature(spine);
  int log = spine.LogCount();
  TString text;
  text.Append("kept");
  for (int i = 0; i < spine.Objects().CountOfKind(kCellKind); ++i) {
    ASSERT_EQ(ClassifyBipassAt(spine, i), 0);
    EXPECT_EQ(PerformBipass(spine, i, &text), 0);
  }
  EXPECT_EQ(PerformBipass(spine, 99, &text), 0);
  EXPECT_EQ(spine.LogCount(), log);
  EXPECT_EQ(SpineSignature(spine), before);
  EXPECT_STREQ(text.CStr(), "kept");
  TMoveChoice choice;
  choice.type = kMoveTripleBipass;
  choice.element = 0;
  EXPECT_EQ(PerformMove(spine, choice, &text, nullptr, nullptr), 0);
}

TEST(BipassReportTest, TextsByClassAndQuietMode) {
  TString text;
  ReportBipass(text, "C7", 3);
  EXPECT_STREQ(text.CStr(), "Triple bipass move of cell C7 done");
  ReportBipass(text, "C7", 1);
  EXPECT_STREQ(text.CStr(), "Double bipass move of cell C7 done");
  int saved = QuietMode.exchange(1);
  TString quiet;
  ReportBipass(quiet, "C7", 3);
  EXPECT_TRUE(quiet.Empty());
  QuietMode.store(saved);
  EXPECT_EQ(DoubleBipassEnabled(nullptr, nullptr), 0);
}

// The copy (2 "+", 3 "-") that runs twice along a side of the edge's thick
// edge, or 0.
int Lean(TSpine& spine, TObjectHeader* cell, TObjectHeader* edge) {
  THandle thick = ThickCellOfCell(spine, cell);
  THandle thickEdge = ThickEdgeOfEdge(edge);
  for (int k = 0; k < 3; ++k) {
    THandle side = TThickEdge::Side(thickEdge, k);
    if (EdgePassageCount(TThickCell::Part(thick, 2), side) >= 2) return 2;
    if (EdgePassageCount(TThickCell::Part(thick, 3), side) >= 2) return 3;
  }
  return 0;
}

// The first positions of three opposite chords of the cell that lean to the
// same copy and do not cross; the lean, or 0 when there are none.
int LeaningChords(TSpine& spine, TObjectHeader* cell, int out[3]) {
  int length = TCell::BoundaryLength(cell);
  std::vector<std::pair<int, int>> chords;
  int lean = 0;
  for (int j = 0; j < length; ++j) {
    TObjectHeader* e = TCell::EdgeAt(cell, j).Object();
    if (TEdge::Valency(e) != 3 || EdgePassageCount(cell, e) != 2 || CellAlgebraicPassages(cell, e) != 0) continue;
    int k = TCell::FindPassage(cell, e, j, 0);
    int l = Lean(spine, cell, e);
    if (k <= j || l == 0 || (lean != 0 && l != lean)) continue;
    lean = l;
    chords.push_back({j, k});
  }
  for (std::size_t a = 0; a < chords.size(); ++a)
    for (std::size_t b = a + 1; b < chords.size(); ++b)
      for (std::size_t c = b + 1; c < chords.size(); ++c) {
        auto [pa, pb] = chords[a];
        auto [pc, pd] = chords[b];
        auto [pe, pf] = chords[c];
        if ((pb < pc && pd < pe) || (pd < pe && pf < pb)) {
          out[0] = pa;
          out[1] = pc;
          out[2] = pe;
          return lean;
        }
      }
  return 0;
}

// The rebuild on every cell of random spines with three leaning chords, side
// by side or nested, read forwards or backwards: the thickening stays sound
// (Euler characteristic, surfaces, labels). Where the chords lean to a
// sphere the rebuild is a bipass proper and the homology stays; on surfaces
// of higher genus the new cell may kill a class, which is why the finder
// asks for spheres and tori.
TEST_F(BipassTest, RebuildOnLeaningChordsKeepsTheThickeningSound) {
  int rebuilt = 0;
  int onSpheres = 0;
  int layouts[3] = {0, 0, 0};
  // Seed 651 leans to a sphere.
  std::vector<unsigned> seeds{651};
  for (unsigned seed = 1; seed < 400; ++seed) seeds.push_back(seed);
  for (unsigned seed : seeds) {
    TScopedModelHeap heap;
    TSpine spine;
    if (!LoadRandomThickenedSpine(spine, 6 + static_cast<int>(seed % 25), seed) || spine.Next() != nullptr) continue;
    int cells = spine.Objects().CountOfKind(kCellKind);
    for (int i = 0; i < cells; ++i) {
      int pos[3] = {0, 0, 0};
      THandle cell = spine.NthCell(i);
      int lean = LeaningChords(spine, cell, pos);
      if (lean == 0) continue;
      TComplex* side = spine.BoundarySurfaceOf(TThickCell::Part(ThickCellOfCell(spine, cell), lean));
      bool sphere = spine.BoundarySurfaceClass(side) == 1;
      SCOPED_TRACE("seed " + std::to_string(seed) + " cell " + std::to_string(i));
      // The layout: X (the first chord) around the others, or side by side
      // with X run along or against at its second passage.
      TObjectHeader* x = TCell::EdgeAt(cell, pos[0]).Object();
      int x2 = TCell::FindPassage(cell, x, pos[0], 0);
      int layout = x2 > pos[1] ? 0 : TCell::DirectionAt(cell, x2) == 1 ? 1 : 2;
      TSpine copy;
      spine.CopyTo(copy);
      TSpineChecker checker(copy);
      if (TripleBipass(copy, copy.NthCell(i), pos[0], pos[1], pos[2]) != 1) continue;
      ++rebuilt;
      ++layouts[layout];
      EXPECT_TRUE(checker.Check(copy, sphere));
      if (sphere) ++onSpheres;
    }
  }
  EXPECT_GT(rebuilt, 20);
  EXPECT_GT(onSpheres, 0);
  EXPECT_GT(layouts[0], 0) << "nested";
  EXPECT_GT(layouts[1], 0) << "side by side, read forwards";
  EXPECT_GT(layouts[2], 0) << "side by side, read backwards";
  RecordProperty("rebuilt", rebuilt);
  RecordProperty("onSpheres", onSpheres);
}

}  // namespace
