// The union of chosen 2-cells of a spine as a complex: the surfaces the
// search finds are closed, and the closedness test skips exactly as the
// search's edge equations do.
#include "invariants/surface_subcomplex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "invariants/surface_search.h"
#include "invariants/surface_wing_tables.h"
#include "model/complex.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "support/parsed_document.h"

namespace {

TEST(SurfaceSubcomplex, FoundSurfacesAreClosedAndEveryVectorSkipsLikeTheEdgeEquations) {
  // RP^3, Z_2+Z_6 and S^3/Q_8: spines with one-sided and two-sided surfaces.
  for (const char* signature : {"cPcbbbahh", "eLAkbccddemken", "cPcbbbqxh"}) {
    TParsed parsed(signature);
    TSpine& spine = parsed.Spine();
    spine.Objects().Renumber();
    const TSurfaceSearchResult result = SearchSpineSurfaces(spine);
    ASSERT_FALSE(result.surfaces.empty()) << signature;
    TEdgeWingTable edges;
    edges.Build(spine);
    std::vector<int> largest;
    for (int e = 0; e < edges.Count(); ++e) largest.push_back(edges.At(e).Largest());
    const int n = spine.Objects().CountOfKind(kCellKind);

    for (const TFoundSurface& surface : result.surfaces) {
      TComplex complex;
      SubcomplexOfCells(complex, spine, surface.plates);
      int skip = -7;
      EXPECT_EQ(CheckClosedSubcomplex(complex, spine, largest, skip), 1) << signature;
      EXPECT_EQ(skip, -7);
      EXPECT_TRUE(complex.IsClosedSurface()) << signature;
      int chosen = 0;
      for (std::uint8_t d : surface.plates) chosen += d;
      EXPECT_EQ(complex.Objects().CountOfKind(kCellKind), chosen);
      int chi = 0;
      for (const TSurfaceComponent& part : surface.components) chi += part.euler;
      int euler = 0;
      complex.SurfaceClass(&euler);
      EXPECT_EQ(euler, chi) << signature;
    }

    // Every subset of the cells: closed exactly when the edge equations hold,
    // and the same skip digit when they fail.
    ASSERT_LE(n, 12);
    for (int mask = 1; mask < (1 << n); ++mask) {
      std::vector<std::uint8_t> digits(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) digits[static_cast<std::size_t>(i)] = (mask >> i) & 1;
      TComplex complex;
      SubcomplexOfCells(complex, spine, digits);
      int skipEquations = n - 1;
      const bool equations = CheckEdgeEquations(edges, digits, skipEquations);
      int skip = n - 1;
      EXPECT_EQ(CheckClosedSubcomplex(complex, spine, largest, skip) == 1, equations) << signature << " " << mask;
      EXPECT_EQ(skip, skipEquations) << signature << " " << mask;
    }
  }
}

TEST(SurfaceSubcomplex, NoDigitsLeaveAnEmptyComplex) {
  TParsed parsed("cPcbbbahh");
  TComplex complex;
  SubcomplexOfCells(complex, parsed.Spine(), {});
  EXPECT_TRUE(complex.IsEmpty());
  int skip = 5;
  EXPECT_EQ(CheckClosedSubcomplex(complex, parsed.Spine(), {}, skip), 1);
}

}  // namespace
