// Whether the cell reductions leave one cell passed as often along as
// against through every edge: on closed surfaces the model's orientability
// test, and its answer on complexes that are no closed surface.
#include "moves/orientable_cell_reduction.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/complex.h"
#include "support/complex_builder.h"
#include "support/model_heap.h"

namespace {

TEST(OrientableCellReduction, AgreesWithTheSurfaceTestAndGoesBeyondClosedSurfaces) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> words;
    int expected;
  };
  const Case cases[] = {
      {"torus a b a^-1 b^-1", {{1, 2, -1, -2}}, 1},
      {"torus of two squares", {{1, 2, -3, -4}, {3, 4, -1, -2}}, 1},
      {"sphere of two discs on a loop", {{1}, {-1}}, 1},
      {"sphere a a^-1", {{1, -1}}, 1},
      {"Klein bottle a b a b^-1", {{1, 2, 1, -2}}, 0},
      {"Klein bottle of two cells", {{1, 2, 3}, {3, -2, 1}}, 0},
      {"projective plane a a", {{1, 1}}, 0},
      {"two tori apart", {{1, 2, -1, -2}, {3, 4, -3, -4}}, 0},
      // Not closed surfaces.
      {"disc on a loop", {{1}}, 0},
      {"one cell through an edge of valency 4, twice each way", {{1, 2, -1, -2, 1, -1}}, 1},
      {"one cell through an edge of valency 3", {{1, 2, -1, -2, 1}}, 0},
      {"torus and a disc on its meridian", {{1, 2, -1, -2}, {1}}, 0},
  };
  for (const Case& c : cases) {
    TScopedModelHeap heap;
    TComplex complex;
    BuildComplexFromWords(complex, c.words);
    const int cells = complex.Objects().Count();
    EXPECT_EQ(ReducesToOrientableCell(complex), c.expected) << c.name;
    EXPECT_EQ(complex.Objects().Count(), cells) << c.name << ": the complex was changed";
    if (complex.IsClosedSurface() && complex.ComponentCount() == 1) {
      EXPECT_EQ(complex.IsOrientableSurface() ? 1 : 0, c.expected) << c.name;
    }
  }
}

TEST(OrientableCellReduction, AnEmptyComplexIsNoCell) {
  TScopedModelHeap heap;
  TComplex complex;
  EXPECT_EQ(ReducesToOrientableCell(complex), 0);
}

}  // namespace
