// Collapsing: the free arcs and classes of cells, the vertex links, and
// collapsings on thickened spines checked after every move.
#include "moves/collapsing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/heap_string.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_table.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/cell_reductions.h"
#include "moves/move_families.h"
#include "moves/move_types.h"
#include "moves/step_loop.h"
#include "moves/thick_surgery.h"
#include "support/cell_holes.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/split_by_hand.h"
#include "support/thick_spine_support.h"

namespace {

const char* const kClosedCensus[] = {"bkaagj", "bkaajj", "bkaajn", "cMcabbgqs", "cMcabbjaj"};

TEST(CollapsingClassTest, FreeArcsAndClassesOfSmallCells) {
  struct TCase {
    const char* what;
    std::vector<std::vector<int>> words;
    int arcs;         // free arcs of the first cell
    int collapsing;   // its class
  };
  const TCase cases[] = {
      {"one free edge beside a shared one", {{1, 2}, {2, 3}}, 1, 1},
      {"two free arcs", {{1, 2, 3, 4}, {2, 5}, {4, 6}}, 2, 0},
      {"whole boundary free", {{1, 2}}, 1, 0},
      {"the rest runs up one edge and back", {{1, 2, -2}}, 1, 0},
      {"no free edge", {{1, 2}, {1, 2}}, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedModelHeap heap;
    TComplex complex;
    TBuiltComplex built = BuildComplexFromWords(complex, c.words);
    int s = -7;
    int e = -7;
    EXPECT_EQ(CountFreeArcs(built.cells[0], &s, &e), c.arcs);
    int cs = -7;
    int ce = -7;
    EXPECT_EQ(ClassifyCellForCollapsing(built.cells[0], &cs, &ce), c.collapsing);
    if (c.collapsing == 0) {
      EXPECT_EQ(cs, -7);  // written only for a collapsible cell
    } else {
      EXPECT_EQ(cs, s);
      EXPECT_EQ(ce, e);
    }
  }
}

TEST(CollapsingClassTest, FreeArcRunsAcrossTheStartOfTheWord) {
  TScopedModelHeap heap;
  TComplex complex;
  // Edges 1 and 3 are free; the arc is 3, 1 (positions 2, 0).
  TBuiltComplex built = BuildComplexFromWords(complex, {{1, 2, 3}, {2, 4}});
  int s = -1;
  int e = -1;
  EXPECT_EQ(CountFreeArcs(built.cells[0], &s, &e), 1);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 0);
}

// The free arcs as a plain reading finds them: a flag per position, then
// every arc start after a non-free position, the last one kept.
int PlainFreeArcs(const TObjectHeader* cell, int& start, int& end) {
  start = -1;
  end = -1;
  const int length = TCell::BoundaryLength(cell);
  std::vector<bool> free(static_cast<std::size_t>(length));
  int freeCount = 0;
  for (int i = 0; i < length; ++i) {
    free[static_cast<std::size_t>(i)] = TEdge::Valency(TCell::EdgeAt(cell, i)) == 1;
    freeCount += free[static_cast<std::size_t>(i)] ? 1 : 0;
  }
  if (length > 0 && freeCount == length) {
    start = 0;
    end = length - 1;
    return 1;
  }
  int count = 0;
  for (int i = 0; i < length && freeCount > 0; ++i) {
    if (!free[static_cast<std::size_t>(i)] || free[static_cast<std::size_t>((i + length - 1) % length)]) continue;
    ++count;
    start = end = i;
    while (free[static_cast<std::size_t>((end + 1) % length)]) end = (end + 1) % length;
  }
  return count;
}

// Words over a few edges, drawn at random: cells with one, several or no
// free arcs, arcs across the start of the word, edges passed twice.
TEST(CollapsingClassTest, FreeArcsAgreeWithAPlainReadingOnRandomWords) {
  std::mt19937 random(20261214);
  int withArcs = 0;
  for (int round = 0; round < 400; ++round) {
    const int edgeCount = 2 + static_cast<int>(random() % 7);
    std::vector<std::vector<int>> words(1 + random() % 4);
    for (auto& word : words) {
      word.resize(1 + random() % 9);
      for (int& letter : word) letter = (1 + static_cast<int>(random() % edgeCount)) * (random() % 2 == 0 ? 1 : -1);
    }
    SCOPED_TRACE(round);
    TScopedModelHeap heap;
    TComplex complex;
    TBuiltComplex built = BuildComplexFromWords(complex, words);
    for (const THandle& cell : built.cells) {
      int s = -7;
      int e = -7;
      int plainStart = 0;
      int plainEnd = 0;
      const int arcs = CountFreeArcs(cell, &s, &e);
      EXPECT_EQ(arcs, PlainFreeArcs(cell, plainStart, plainEnd));
      EXPECT_EQ(s, plainStart);
      EXPECT_EQ(e, plainEnd);
      withArcs += arcs > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(withArcs, 100);
}

TEST(VertexLinkTest, CornersOfOneCycleAreConnectedOfTwoCyclesNot) {
  TScopedModelHeap heap;
  TComplex complex;
  // Two loops at one vertex, each bounding a disc, and a third cell running
  // along both: without it the discs' corners are two separate cycles.
  TBuiltComplex built = BuildComplexFromWords(complex, {{1}, {2}, {1, 2}});
  THandle vertex = TEdge::End(built.edges[0], 1);
  ASSERT_TRUE(TEdge::HasEnd(built.edges[1], vertex));
  std::vector<TObjectHeader*> edges;
  TVertexLinkRecord record;
  EXPECT_EQ(AnalyseVertexLink(built.cells[2], vertex, &edges, &record), 1);
  EXPECT_EQ(edges.size(), 2u);
  EXPECT_EQ(record.components, 2);
  EXPECT_EQ(record.corners.size(), 2u);
  EXPECT_EQ(AnalyseVertexLink(nullptr, vertex, nullptr, &record), 0);
  EXPECT_EQ(record.components, 1);
  EXPECT_EQ(record.corners.size(), 4u);
}

class CollapsingTest : public ::testing::Test {
 protected:
  void SetUp() override { InitMoveOrderTable(); }
};

// Cutting a special spine along one of its cells leaves free edges; the
// collapsings that follow keep the thickening sound, and the homology unless
// they end in cuttings (a collapsing by splitting cuts its pieces that have
// two free arcs or a pinched vertex).
TEST_F(CollapsingTest, CollapsingsAfterACellIsCutOutKeepTheSpineSound) {
  int collapsed = 0;
  for (const char* signature : kClosedCensus) {
    TScopedModelHeap heap;
    TSpine original;
    ASSERT_TRUE(LoadThickenedSpine(original, signature));
    int cells = original.Objects().CountOfKind(kCellKind);
    for (int i = 0; i < cells; ++i) {
      SCOPED_TRACE(std::string(signature) + " cell " + std::to_string(i));
      TSpine spine;
      original.CopyTo(spine);
      spine.Objects().SetCreationTag(kMoveCutting);
      ASSERT_EQ(spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(i))), 1);
      TSpineChecker checker(spine);
      if (!checker.Check(spine)) continue;
      for (int step = 0; step < 50; ++step) {
        int cell = FindReductionCell(spine);
        if (cell == -1) break;
        TString report;
        int cuttings = -1;
        int logged = spine.LogCount();
        ASSERT_EQ(PerformCellReduction(spine, cell, &report, &cuttings), 1);
        EXPECT_EQ(spine.LogCount(), logged + 1);
        // The cut left its tag; the collapsing sets its own and keeps it
        // through the cuttings it makes.
        EXPECT_EQ(spine.Objects().CreationTag(), kMoveCollapsing);
        const std::string text = report.CStr();
        if (cuttings == 0) {
          EXPECT_EQ(text.rfind("Simple collapsing of '", 0), 0u) << text;
        } else {
          EXPECT_EQ(text.rfind("Collapsing of '", 0), 0u) << text;
          EXPECT_NE(text.find(" with " + std::to_string(cuttings) + " cutting(s) done\r\n\tCutting of '"),
                    std::string::npos)
              << text;
        }
        ++collapsed;
        ASSERT_TRUE(checker.Check(spine, cuttings == 0)) << text;
        if (cuttings > 0) checker = TSpineChecker(spine);
      }
      // Splitting a cell adds midpoints of edges; the reductions take away
      // those that no piece left behind keeps.
      RunCellReductions(spine);
      ASSERT_TRUE(checker.Check(spine));
    }
  }
  EXPECT_GT(collapsed, 0);
}

TEST_F(CollapsingTest, ASpecialSpineOfAClosedManifoldHasNothingToCollapse) {
  for (const char* signature : kClosedCensus) {
    SCOPED_TRACE(signature);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, signature));
    EXPECT_EQ(FindReductionCell(spine), -1);
    int collapsings = -1;
    int cuttings = -1;
    TString report;
    EXPECT_EQ(RunCollapsings(spine, &report, 1, &collapsings, &cuttings), 0);
    EXPECT_EQ(collapsings, 0);
    EXPECT_EQ(cuttings, 0);
    EXPECT_STREQ(report.CStr(), "0 collapsing(s) with 0 cutting(s) and 0 reduction(s) done");
    EXPECT_EQ(spine.LogCount(), 0);
  }
}

TEST_F(CollapsingTest, ACellThatCannotBeCollapsedIsRefusedAndNothingIsLogged) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "cMcabbjaj"));
  const std::string before = SpineSignature(spine);
  TString report;
  EXPECT_EQ(PerformCellReduction(spine, 0, &report, nullptr), 0);
  EXPECT_EQ(PerformCellReduction(spine, 99, &report, nullptr), 0);
  EXPECT_EQ(spine.LogCount(), 0);
  EXPECT_EQ(SpineSignature(spine), before);
}

std::string LogText(TSpine& spine, int k) {
  char text[512] = "";
  spine.LogEntry(k, text, sizeof text);
  return text;
}

// L(5,2) pierced crudely: the collapsings reach a cell of class 3 whose
// splitting leaves a piece with two free arcs, a meridian disc of the second
// solid torus. The piece is cut within that collapsing: the cut is counted
// as its cutting, its text joins the collapsing's report, it makes no log
// entry of its own, and no cell is left for the cutting move. Split by hand
// instead, the same spine keeps that piece for the cutting move; collapsed
// on its own, the piece is cut just the same.
TEST_F(CollapsingTest, APieceOfASplittingWithTwoFreeArcsIsCutWithinTheCollapsing) {
  const std::string cutText = "Cutting of 'Cell #16' done, a solid torus with intersection coefficients 5, 2 has been cut off";
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedSpine(spine, "bkaajn"));
  ASSERT_EQ(PierceCell(spine, FindPiercingCell(spine, 2), nullptr), 1);
  TSpineChecker checker(spine);
  TSpine byHand;
  int cuttings = 0;
  TString report;
  for (int step = 0; step < 10 && cuttings == 0; ++step) {
    const int cell = FindReductionCell(spine);
    ASSERT_NE(cell, -1) << "no collapsing cut";
    const int collapsingClass = IsCellReducible(spine, cell, nullptr, nullptr);
    spine.CopyTo(byHand);
    const int logged = spine.LogCount();
    ASSERT_EQ(PerformCellReduction(spine, cell, &report, &cuttings), 1);
    ASSERT_TRUE(checker.Check(spine, cuttings == 0)) << report.CStr();
    ASSERT_EQ(spine.LogCount(), logged + 1);
    EXPECT_EQ(spine.LogEntry(logged, nullptr, 0), kMoveCollapsing);
    EXPECT_EQ(LogText(spine, logged), report.CStr());
    if (cuttings != 0) {
      EXPECT_EQ(collapsingClass, 3);
    }
  }
  EXPECT_EQ(cuttings, 1);
  EXPECT_EQ(std::string(report.CStr()), "Collapsing of 'Cell #2' with 1 cutting(s) done\r\n\t" + cutText);
  EXPECT_EQ(FindCuttingCell(spine), -1);
  EXPECT_EQ(spine.MoleculeTable()->CountAtomsOfType(kSolidTorusAtom), 2);
  // What is left collapses away without a cut.
  for (int cell = FindReductionCell(spine); cell != -1; cell = FindReductionCell(spine)) {
    ASSERT_EQ(PerformCellReduction(spine, cell, nullptr, &cuttings), 1);
    EXPECT_EQ(cuttings, 0);
    TSpineChecker after(spine);
    ASSERT_TRUE(after.Check(spine));
  }
  EXPECT_EQ(FindCuttingCell(spine), -1);

  // The spine before that collapsing, split by hand: the piece is left.
  TSpineChecker handChecker(byHand);
  const int cell = FindReductionCell(byHand);
  ASSERT_EQ(IsCellReducible(byHand, cell, nullptr, nullptr), 3);
  ASSERT_TRUE(SplitByHand(byHand, cell));
  ASSERT_TRUE(handChecker.Check(byHand));
  const int piece = FindCuttingCell(byHand);
  ASSERT_NE(piece, -1);
  EXPECT_EQ(IsCellReducible(byHand, piece, nullptr, nullptr), 0);
  const int logged = byHand.LogCount();
  ASSERT_EQ(PerformCellReduction(byHand, piece, &report, &cuttings), 1);
  EXPECT_TRUE(handChecker.Check(byHand, false));
  EXPECT_EQ(cuttings, 1);
  EXPECT_EQ(std::string(report.CStr()), "Collapsing of 'Cell #16' with 1 cutting(s) done\r\n\t" + cutText);
  ASSERT_EQ(byHand.LogCount(), logged + 1);
  EXPECT_EQ(byHand.LogEntry(logged, nullptr, 0), kMoveCollapsing);
  EXPECT_EQ(FindCuttingCell(byHand), -1);
  EXPECT_EQ(byHand.MoleculeTable()->CountAtomsOfType(kSolidTorusAtom), 2);
}

}  // namespace

namespace {

// A sweep over random orientable spines: every cell cut out in turn (when the
// cut itself leaves a sound spine), then collapsings and the reductions they
// call for, each kind of move occurring, the spine checked at the end.
// The first collapsible cell in the order of the free edges, each free
// edge's cell classified afresh.
int PlainReductionCell(TSpine& spine) {
  TObjectManager& objects = spine.Objects();
  for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
    if (TEdge::Valency(e) != 1) continue;
    THandle cell = TEdge::CellAt(e, 0);
    const int collapsingClass = ClassifyCellForCollapsing(cell, nullptr, nullptr);
    bool performable = collapsingClass == 1 || collapsingClass == 3;
    if (collapsingClass == 2) {
      THandle thick = ThickCellOfCell(spine, cell);
      TComplex* surface = thick.IsValid() ? spine.BoundarySurfaceOf(TThickCell::Part(thick, 2)) : nullptr;
      int euler = 0;
      if (surface != nullptr) spine.BoundarySurfaceClass(surface, &euler);
      performable = surface != nullptr && euler >= 0;
    }
    if (performable) return spine.CellOrdinal(cell);
  }
  return -1;
}

// The finder passes over a cell it has refused at another of its free
// edges; it must still name the cell a fresh classification of every free
// edge names, after every collapsing.
TEST_F(CollapsingTest, ReductionFinderAgreesWithAPlainScanThroughCollapsings) {
  int found = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TScopedModelHeap heap;
    TSpine original;
    if (!LoadRandomThickenedSpine(original, 3 + static_cast<int>(seed % 5), seed)) continue;
    ForEachCellHole(original, seed, [&](TSpine& spine, TSpineChecker& checker) {
      for (int step = 0; step < 50; ++step) {
        const int cell = FindReductionCell(spine);
        ASSERT_EQ(cell, PlainReductionCell(spine));
        if (cell == -1) break;
        ++found;
        if (PerformCellReduction(spine, cell, nullptr, nullptr) == 0) break;
        EXPECT_TRUE(checker.Check(spine, false));
      }
    });
  }
  EXPECT_GT(found, 20);
}

TEST_F(CollapsingTest, RandomSpinesStaySoundThroughCollapsingsAndReductions) {
  int counts[6] = {0, 0, 0, 0, 0, 0};
  for (unsigned seed = 1; seed <= 120; ++seed) {
    TScopedModelHeap heap;
    TSpine original;
    if (!LoadRandomThickenedSpine(original, 3 + static_cast<int>(seed % 6), seed)) continue;
    ForEachCellHole(original, seed, [&](TSpine& spine, TSpineChecker& checker) {
      int logged = spine.LogCount();
      int cuttings = 0;
      RunCollapsings(spine, nullptr, 1, nullptr, &cuttings);
      char text[4];
      for (int k = logged; k < spine.LogCount(); ++k) {
        int type = spine.LogEntry(k, text, sizeof text);
        if (type < 6) ++counts[type];
      }
      // A collapsing that ends in a cutting cuts a piece off the manifold.
      EXPECT_TRUE(checker.Check(spine, cuttings == 0));
      EXPECT_EQ(FindReductionCell(spine), -1);
    });
  }
  for (int type : {kMoveSuperfluousVertex, kMoveSuperfluousEdge, kMoveNeedle, kMoveCollapsing})
    EXPECT_GT(counts[type], 0) << type;
}

}  // namespace

namespace {

// The homology list without the trivial entry and the free summands.
std::vector<std::int32_t> Torsion(std::vector<std::int32_t> list) {
  std::erase_if(list, [](std::int32_t x) { return x == 0 || x == 1; });
  return list;
}

long FreeRank(const std::vector<std::int32_t>& list) { return std::count(list.begin(), list.end(), 0); }

int ChainLength(TSpine& spine) {
  int n = 0;
  for (TSpine* c = &spine; c != nullptr; c = c->Next()) ++n;
  return n;
}

// A collapsing with one cutting on a fixture made from a collapsing by
// splitting: the cell T of class 3 is cut at its corners at vertices whose
// links fall apart without T, and the rest of T is removed; each corner
// triangle left behind has a free chord and two edges that meet at a vertex
// which is pinched without the triangle. Its collapsing splits the vertex and cuts
// once: the cut either separates the spine (the chain keeps its homology) or
// cuts a handle off (one free summand less, the torsion kept).
TEST_F(CollapsingTest, ACornerPinchedWithoutItsCellIsCollapsedWithOneCutting) {
  int performed = 0;
  int separated = 0;
  int refused = 0;
  // Closed census spines (one cell out leaves a sphere) and random ones.
  for (int source = 0; source < 5 + 300; ++source) {
    TScopedModelHeap heap;
    TSpine original;
    unsigned seed = static_cast<unsigned>(source - 4);
    if (source < 5 ? !LoadThickenedSpine(original, kClosedCensus[source])
                   : !LoadRandomThickenedSpine(original, 3 + static_cast<int>(seed % 6), seed)) {
      continue;
    }
    for (int i = 0; i < original.Objects().CountOfKind(kCellKind); ++i) {
      TSpine cut;
      original.CopyTo(cut);
      cut.Objects().SetCreationTag(kMoveCutting);
      if (cut.RemoveThickCell(ThickCellOfCell(cut, cut.NthCell(i))) != 1) continue;
      for (int found = 0; cut.NthCell(found).IsValid(); ++found) {
        if (IsCellReducible(cut, found, nullptr, nullptr) != 3) {
          // Collapse on until a cell of class 3 comes up.
          if (cut.NthCell(found + 1).IsValid()) continue;
          int next = FindReductionCell(cut);
          if (next == -1 || IsCellReducible(cut, next, nullptr, nullptr) == 3) break;
          if (PerformCellReduction(cut, next, nullptr, nullptr) == 0) break;
          found = -1;
          continue;
        }
        SCOPED_TRACE("source " + std::to_string(source) + " cell " + std::to_string(i) + " of class 3 " +
                     std::to_string(found));
        TSpine split;
        cut.CopyTo(split);
        if (!CutOffPinchedCorners(split, found)) continue;
        TSpineChecker checker(split);
        if (!checker.Check(split)) continue;
        for (int position = 0; split.NthCell(position).IsValid(); ++position) {
          if (IsCellReducible(split, position, nullptr, nullptr) != 2) continue;
          SCOPED_TRACE("corner " + std::to_string(position));
          TSpine spine;
          split.CopyTo(spine);
          int components = ChainLength(spine);
          int logged = spine.LogCount();
          TString report;
          int cuttings = -1;
          // Cuts are made only along a sphere or a torus of the boundary; on
          // a surface of higher genus the cell is neither offered nor
          // collapsed.
          int euler = 0;
          THandle thick = ThickCellOfCell(spine, spine.NthCell(position));
          spine.BoundarySurfaceClass(spine.BoundarySurfaceOf(TThickCell::Part(thick, 2)), &euler);
          if (euler < 0) {
            ++refused;
            int objects = spine.Objects().Count();
            EXPECT_EQ(PerformCellReduction(spine, position, &report, &cuttings), 0);
            EXPECT_EQ(spine.Objects().Count(), objects);
            EXPECT_EQ(spine.LogCount(), logged);
            EXPECT_NE(FindReductionCell(spine), position);
            continue;
          }
          ASSERT_EQ(PerformCellReduction(spine, position, &report, &cuttings), 1);
          ++performed;
          EXPECT_EQ(cuttings, 1);
          EXPECT_EQ(spine.LogCount(), logged + 1);  // the cut is no move of its own
          const std::string text = report.CStr();
          EXPECT_EQ(text.rfind("Collapsing of '", 0), 0u) << text;
          EXPECT_NE(text.find("with 1 cutting(s) done\r\n\tCutting of '"), std::string::npos) << text;
          ASSERT_TRUE(checker.Check(spine, false)) << text;
          const std::vector<std::int32_t>& before = checker.Homology();
          std::vector<std::int32_t> after = ChainHomology(spine);
          if (text.find("a new connected component is added") != std::string::npos) {
            EXPECT_GT(ChainLength(spine), components);
            ++separated;
            EXPECT_EQ(after, before) << text;
          } else {
            EXPECT_EQ(Torsion(after), Torsion(before));
            EXPECT_EQ(FreeRank(after) + 1, FreeRank(before));
          }
          // What is left collapses on, the spine sound after every step.
          TSpineChecker next(spine);
          for (int step = 0; step < 60; ++step) {
            int more = FindReductionCell(spine);
            if (more == -1) break;
            int n = 0;
            ASSERT_EQ(PerformCellReduction(spine, more, nullptr, &n), 1);
            ASSERT_TRUE(next.Check(spine, n == 0));
            if (n > 0) next = TSpineChecker(spine);
          }
        }
      }
    }
  }
  EXPECT_GT(performed, 0);
  EXPECT_GT(separated, 0);
  EXPECT_GT(performed, separated);
  EXPECT_GT(refused, 0);
}

}  // namespace
