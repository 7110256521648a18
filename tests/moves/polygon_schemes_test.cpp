// The polygon moves by their own schemes: on every candidate of the subtype
// that the finder offers on a sweep of small spines, the performer itself
// (not the general construction) makes the move, writes its text, and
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
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

struct TSchemeCase {
  int subtype;
  const char* text;  // the beginning of the move's text
};

class PolygonSchemes : public ::testing::TestWithParam<TSchemeCase> {};

// Performs every candidate of the subtype on a copy of the spine, at most
// `enough` in all; counts them in made.
void SweepSubtype(TSpine& spine, const TSchemeCase& c, int enough, int& made) {
  int cursor[8] = {0, -1, -1, -1, -1, -1, -1, -1};
  // The autocrossing triangle and the quadrangles are offered in the full
  // enumeration only.
  while (made < enough && FindPolygonOrTMove(c.subtype >= 5 ? 0 : 1, spine, kMovePolygon, cursor) == kMovePolygon) {
    if (cursor[0] != c.subtype) continue;
    SCOPED_TRACE(::testing::Message() << "edges " << cursor[2] << "," << cursor[3] << "," << cursor[4] << ","
                                      << cursor[5]);
    TSpine copy;
    spine.CopyTo(copy);
    TSpineChecker checker(copy);
    TString text;
    int limit = -1;
    int counter = -1;
    ASSERT_EQ(PerformPolygonScheme(copy, c.subtype, cursor + 1, &limit, &counter, &text), 1);
    EXPECT_TRUE(checker.Check(copy)) << text.CStr();
    EXPECT_EQ(std::string(text.CStr()).rfind(c.text, 0), 0u) << text.CStr();
    ++made;
  }
}

TEST_P(PolygonSchemes, EveryCandidateOfASweepIsMadeByItsOwnScheme) {
  const TSchemeCase& c = GetParam();
  InitMoveOrderTable();
  const int saved = CurrentSpineIsOrientable.exchange(1);
  int made = 0;
  // Knot exteriors (torus boundaries, with curves to carry), then closed
  // spines from random gluings.
  for (const char* link : {"link code 1 -2 3 -1 2 -3 end", "link code 1 -2 3 -4 2 -1 4 -3 end"}) {
    SCOPED_TRACE(link);
    TDocumentSpine document;
    ASSERT_EQ(document.ParseDocumentText(link, TOptionValues{}), 1);
    TDocumentSpine::TScope scope(document);
    document.EnsureThickened();
    int here = 0;
    SweepSubtype(document.Spine(), c, 40, here);
    made += here;
  }
  for (int n = 2; n <= 6 && made < 80; ++n)
    for (unsigned seed = 1; seed <= 400 && made < 80; ++seed) {
      SCOPED_TRACE(::testing::Message() << n << " " << seed);
      TScopedModelHeap heap;
      TSpine spine;
      if (LoadRandomThickenedSpine(spine, n, seed)) SweepSubtype(spine, c, 80, made);
    }
  CurrentSpineIsOrientable.store(saved);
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
