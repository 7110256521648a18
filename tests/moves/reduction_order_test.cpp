// The driver of the cell reductions against their definition: one removal at
// a time, each the first candidate in object order found by a scan from the
// start, kind after kind, passes until one removes nothing. The driver
// resumes its scans and defers the unregistering of removed objects; it must
// make the same removals in the same order and leave the same spine, with the
// same homology, on spines of every shape the reductions meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "model/thickcell.h"
#include "moves/cell_reductions.h"
#include "moves/move_types.h"
#include "moves/reduction.h"
#include "presentations/heegaard/heegaard_complex.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

// Every object in list order: kind and number, with an edge's end vertices
// and a cell's word (numbers survive CopyTo, so a spine and its copy compare).
std::vector<std::string> Snapshot(TSpine& spine) {
  std::vector<std::string> rows;
  TObjectManager& objects = spine.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* o = objects.At(i);
    if (o == nullptr) continue;
    std::string row = std::to_string(o->kind) + ":" + std::to_string(o->number);
    if (o->kind == kEdgeKind) {
      row += " " + std::to_string(TEdge::End(o, 1).Number()) + "-" + std::to_string(TEdge::End(o, 2).Number());
    } else if (o->kind == kCellKind) {
      for (int k : SignedWord(o)) row += " " + std::to_string(k);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<int> LoggedTypes(TSpine& spine) {
  std::vector<int> types;
  char text[8];
  for (int i = 0; i < spine.LogCount(); ++i) types.push_back(spine.LogEntry(i, text, sizeof text));
  return types;
}

std::vector<std::int32_t> HomologyOf(TSpine& spine) {
  spine.SetHomologyList(nullptr);
  if (spine.ComputeHomology() != 1) return {-1};
  return spine.HomologyList()->Elements();
}

// The reductions by their definition, the model checked after every removal
// (and the thickening, with the homology, on a thickened spine) when it
// passed the checks before.
int ReduceByDefinition(TSpine& spine, bool& checkedThick) {
  TSpineChecker checker(spine);
  const bool valid = ValidateSpine(spine) == 1;
  const bool thick = spine.IsThickened() && checker.Check(spine);
  checkedThick = thick;
  int total = 0;
  for (;;) {
    int pass = 0;
    for (int type : {2, 3, 4}) {
      for (;;) {
        const int removed = type == 2   ? RemoveSuperfluousVertex(spine)
                            : type == 3 ? RemoveSuperfluousEdge(spine)
                                        : RemoveNeedle(spine);
        if (removed == 0) break;
        spine.LogEvent(type, nullptr);
        ++pass;
        if (valid) {
          EXPECT_EQ(ValidateSpine(spine), 1) << "after removal " << total + pass << " (type " << type << ")";
        }
        if (thick) {
          EXPECT_TRUE(checker.Check(spine)) << "after removal " << total + pass;
        }
      }
    }
    total += pass;
    if (pass == 0) break;
  }
  spine.SetReduced(1);
  return total;
}

// Runs both on copies of the spine and compares them; true when the
// thickening was checked after every removal.
bool ExpectDriverFollowsDefinition(TSpine& original, const std::string& name) {
  SCOPED_TRACE(name);
  const std::vector<std::int32_t> before = HomologyOf(original);
  TSpine driven;
  TSpine defined;
  original.CopyTo(driven);
  original.CopyTo(defined);
  const bool valid = ValidateSpine(original) == 1;
  const int removals = RunCellReductions(driven);
  bool checkedThick = false;
  EXPECT_EQ(removals, ReduceByDefinition(defined, checkedThick));
  if (valid) {
    EXPECT_EQ(ValidateSpine(driven), 1);
  }
  EXPECT_EQ(driven.IsThickened(), original.IsThickened());
  EXPECT_EQ(LoggedTypes(driven), LoggedTypes(defined));
  EXPECT_EQ(Snapshot(driven), Snapshot(defined));
  EXPECT_EQ(HomologyOf(driven), before);
  EXPECT_EQ(HomologyOf(defined), before);
  return checkedThick;
}

// Lists the vertices in the opposite order (numbered afresh from the last),
// so that a removal's surviving end lies behind the scan as often as ahead.
void ReverseVertexOrder(TSpine& spine) {
  TObjectManager& objects = spine.Objects();
  int number = objects.CountOfKind(kVertexKind);
  for (TObjectHeader* v = objects.First(kVertexKind); v != nullptr; v = objects.Next(v)) v->number = number--;
  objects.SortKindByNumber(kVertexKind);
}

// A word of `length` passages over edges 1..edges, at random.
std::vector<int> RandomWord(std::mt19937& rng, int length, int edges) {
  std::vector<int> word;
  for (int i = 0; i < length; ++i) {
    const int edge = 1 + static_cast<int>(rng() % static_cast<unsigned>(edges));
    word.push_back(rng() % 2 == 0 ? edge : -edge);
  }
  return word;
}

TEST(ReductionOrderTest, HeegaardComplexesBeforeTheirReductions) {
  // Lens spaces of growing b (long cells along the b curve) and a sweep of
  // small diagrams with both handles.
  std::vector<std::vector<int>> diagrams;
  for (int b = 1; b <= 41; b += 4) diagrams.push_back({0, b, 1, 0, 2, 0});
  for (int a = 0; a <= 2; ++a)
    for (int b = 0; b <= 3; ++b)
      for (int c = 0; c <= 2; ++c)
        for (int d = 0; d <= 1; ++d)
          for (int s1 = 0; s1 <= 2; ++s1) diagrams.push_back({a, b, c, d, s1, 1});
  int built = 0;
  for (const std::vector<int>& p : diagrams) {
    TScopedModelHeap heap;
    THeegaardDiagram diagram;
    diagram.SetFromFour(p[0], p[1], p[2], p[3], p[4], p[5]);
    if (diagram.IsValidOfKind() == 0) continue;
    TSpine spine;
    spine.Objects().SetCreationTag(1);
    const int result = BuildHeegaardComplex(diagram, spine);
    if (result != 1 && result != 2) continue;
    ++built;
    std::string name = "heegaard";
    for (int x : p) name += " " + std::to_string(x);
    ExpectDriverFollowsDefinition(spine, name);
  }
  EXPECT_GT(built, 20);
}

struct TWordsCase {
  std::string name;
  std::vector<std::vector<int>> words;
};

std::vector<TWordsCase> WordsCases() {
  std::vector<TWordsCase> cases = {
      {"one cell of many edges", {{}}},
      {"one cell, edges in both directions", {{}}},
      {"a needle on a chain of arcs", {{1, 2, 3, 4, -4, -3, 5, 6}}},
      // Hairs: contracting the tip makes the next vertex in a needle, found
      // wherever it stands in object order.
      {"a hair of three edges", {{1, 2, 3, -3, -2, -1, 4, 5}}},
      {"two hairs on a disc", {{4, 1, 2, -2, -1, 5, 3, -3, 6}}},
      {"a branching hair", {{1, 2, -2, 3, -3, -1, 4}, {-4, 5}}},
      {"two cells across a chain of edges", {{1, 2, 3, 4}, {-4, -3, -2, -1}}},
      {"a torus of two squares", {{1, 2, -3, -4}, {3, 4, -1, -2}}},
  };
  for (int i = 1; i <= 60; ++i) {
    cases[0].words[0].push_back(i);
    cases[1].words[0].push_back(i % 3 == 0 ? -i : i);
  }
  std::mt19937 rng(7);
  for (int n = 0; n < 24; ++n) {
    TWordsCase random{"random words " + std::to_string(n), {}};
    const int cells = 1 + n % 4;
    for (int c = 0; c < cells; ++c) random.words.push_back(RandomWord(rng, 2 + static_cast<int>(rng() % 9), 3 + n % 7));
    cases.push_back(random);
  }
  return cases;
}

TEST(ReductionOrderTest, ComplexesFromWords) {
  for (const TWordsCase& c : WordsCases()) {
    for (const bool reversed : {false, true}) {
      TScopedModelHeap heap;
      TSpine spine;
      BuildComplexFromWords(spine, c.words);
      if (reversed) ReverseVertexOrder(spine);
      ExpectDriverFollowsDefinition(spine, c.name + (reversed ? ", vertices reversed" : ""));
    }
  }
}

// Step by step: a resumed scan removes what a scan from the first vertex
// removes, also when the surviving end of a removal lies behind the scan.
TEST(ReductionOrderTest, ResumedScansRemoveWhatAFreshScanRemoves) {
  for (const TWordsCase& c : WordsCases()) {
    for (const bool reversed : {false, true}) {
      for (const bool needles : {false, true}) {
        SCOPED_TRACE(c.name + (reversed ? ", vertices reversed" : "") + (needles ? ", needles" : ", vertices"));
        TScopedModelHeap heap;
        TSpine resumed;
        BuildComplexFromWords(resumed, c.words);
        if (reversed) ReverseVertexOrder(resumed);
        TSpine fresh;
        resumed.CopyTo(fresh);
        TVertexReductionScan scan;
        for (int step = 1;; ++step) {
          const int a = needles ? RemoveNeedle(resumed, scan) : RemoveSuperfluousVertex(resumed, scan);
          const int b = needles ? RemoveNeedle(fresh) : RemoveSuperfluousVertex(fresh);
          ASSERT_EQ(a, b) << "step " << step;
          if (a == 0) break;
          ASSERT_EQ(Snapshot(resumed), Snapshot(fresh)) << "step " << step;
        }
      }
    }
  }
}

// Thickened spines with a cell cut out: the reductions then keep the
// thickening, uniting copies on the boundary surfaces as they go.
TEST(ReductionOrderTest, ThickenedSpinesWithACellCutOut) {
  int checked = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (int n : {3, 6}) {
      TScopedModelHeap heap;
      TSpine original;
      if (!LoadRandomThickenedSpine(original, n, seed)) continue;
      for (int cell = 0; cell < 2 && cell < original.Objects().CountOfKind(kCellKind); ++cell) {
        TSpine spine;
        original.CopyTo(spine);
        spine.Objects().SetCreationTag(kMoveCutting);
        spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(cell)));
        checked += ExpectDriverFollowsDefinition(spine, "seed " + std::to_string(seed) + ", " + std::to_string(n) +
                                                 " tetrahedra, cell " + std::to_string(cell) + " cut out");
      }
    }
  }
  EXPECT_GT(checked, 10);
}

// Step by step on thickened spines: the resumed edge scan removes what a
// scan from the first edge removes, and the boundary surfaces (where each
// union is repeated along the sides) end alike.
TEST(ReductionOrderTest, ResumedEdgeScansOnThickenedSpines) {
  auto surfaces = [](TSpine& spine) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; TComplex* surface = spine.BoundarySurfaceAt(i); ++i) {
      std::vector<std::string>& surfaceRows = rows.emplace_back();
      TObjectManager& objects = surface->Objects();
      for (int k = 0; k < objects.Count(); ++k) {
        const TObjectHeader* o = objects.At(k);
        if (o == nullptr) continue;
        std::string row = std::to_string(o->kind) + ":" + std::to_string(o->number);
        if (o->kind == kCellKind)
          for (int w : SignedWord(o)) row += " " + std::to_string(w);
        surfaceRows.push_back(row);
      }
    }
    return rows;
  };
  int removals = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (int n : {3, 6}) {
      TScopedModelHeap heap;
      TSpine original;
      if (!LoadRandomThickenedSpine(original, n, seed)) continue;
      for (int cell = 0; cell < 2 && cell < original.Objects().CountOfKind(kCellKind); ++cell) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(n) + " tetrahedra, cell " +
                     std::to_string(cell) + " cut out");
        TSpine resumed;
        original.CopyTo(resumed);
        resumed.Objects().SetCreationTag(kMoveCutting);
        resumed.RemoveThickCell(ThickCellOfCell(resumed, resumed.NthCell(cell)));
        TSpine fresh;
        resumed.CopyTo(fresh);
        TSpineChecker checker(resumed);
        const bool sound = checker.Check(resumed);
        TSuperfluousEdgeScan scan;
        for (int step = 1;; ++step) {
          const int a = RemoveSuperfluousEdge(resumed, scan);
          ASSERT_EQ(a, RemoveSuperfluousEdge(fresh)) << "step " << step;
          if (a == 0) break;
          ++removals;
          ASSERT_EQ(Snapshot(resumed), Snapshot(fresh)) << "step " << step;
          ASSERT_EQ(surfaces(resumed), surfaces(fresh)) << "step " << step;
          if (sound) {
            EXPECT_TRUE(checker.Check(resumed)) << "step " << step;
          }
        }
      }
    }
  }
  EXPECT_GT(removals, 10);
}

}  // namespace
