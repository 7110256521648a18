// The polygon moves by their own schemes on a wide sweep: up to 400 moves of
// each subtype (about 4,000 in all) on knot exteriors and on random gluings
// of up to 8 tetrahedra, every one made by the subtype's performer and
// checked by the spine checker with the homology kept.
#include <gtest/gtest.h>

#include "moves/polygon_scheme_sweep_support.h"

namespace {

TEST(PolygonSchemesSlow, FourHundredMovesOfEachSubtype) {
  const char* texts[15] = {nullptr,
                           "Biangle move (edges: ",
                           "Triangle move (edges: ",
                           "Triangle move (edges: ",
                           "Triangle move (edges: ",
                           "Triangle with autocrossing move (edges: "};
  for (int subtype = 1; subtype <= 14; ++subtype) {
    SCOPED_TRACE(subtype);
    const char* text = subtype <= 5 ? texts[subtype] : "Quadrangle move (edges: ";
    EXPECT_GT(SweepPolygonSchemes(subtype, text, 400, 8, 1500), 0);
  }
}

}  // namespace
