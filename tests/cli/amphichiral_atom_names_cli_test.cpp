// Names through an amphichiral table atom. The figure-eight knot's exterior
// is a table atom whose knot description carries the knot's mirror map;
// the compound code reads every molecule with such an atom also as its
// mirror image through that map. A manifold built around the atom is named
// alike from every diagram that draws it, the mirror diagram included, and
// so is the knot's exterior with the coordinates of its diagram kept.
#include <string>

#include "cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;

class AmphichiralAtomNamesCliTest : public CliTest {};

// The line of a presentation in the report, from its number to its line end.
std::string PresentationLine(const std::string& out, const std::string& number) {
  const std::size_t at = out.find("\t" + number + "\t");
  if (at == std::string::npos) return "";
  return out.substr(at, out.find('\n', at) - at);
}

// The figure-eight knot with a meridian circle around one of its strands:
// the knot's exterior glued to a Seifert piece over the sphere with three
// holes, its fibre to the knot's meridian (the circle's exterior in the
// knot's neighbourhood). Drawn around other strands, and as the mirror
// diagram, it is the same manifold: the figure-eight knot is amphichiral.
TEST_F(AmphichiralAtomNamesCliTest, TheFigureEightWithAMeridianIsNamedAlikeFromEveryDiagram) {
  const char* diagrams[] = {
      "link code 1 5 -6 -2 3 -4 2 -1 4 -3 code -5 6 end\n",
      "link code 1 -2 5 -6 3 -4 2 -1 4 -3 code -5 6 end\n",
      "link code -1 -5 6 2 -3 4 -2 1 -4 3 code 5 -6 end\n",
      "link code -1 2 -5 6 -3 4 -2 1 -4 3 code 5 -6 end\n",
  };
  const std::string piece = "\tEdge 1 { Seifert atom 1 , Exceptional vertex 1 K4_1 Cusp 1 }\t(0 1) (1 0)\n"
                            "Seifert atom 1 (S^2#3D^2 )";
  for (const char* diagram : diagrams) {
    SCOPED_TRACE(diagram);
    const TRunResult r = Run("--set ReportType=4 recognize", diagram);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("H_1=Z+Z"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(piece), std::string::npos) << r.out;
  }
}

// With the coordinates of its diagram kept (and listed in the code), the
// knot's exterior is named with the matrix from the diagram's meridian and
// longitude to the table's; the knot and its mirror diagram get one name.
TEST_F(AmphichiralAtomNamesCliTest, TheFigureEightKnotAndItsMirrorKeepOneName) {
  const std::string settings =
      "--set EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary=0 --set OptionsAlwaysCreateCoordinatesOnBoundaryTori=1 ";
  const TRunResult knot = Run(settings + "recognize", "link code 1 -2 3 -4 2 -1 4 -3 end\n");
  const TRunResult mirror = Run(settings + "recognize", "link code -1 2 -3 4 -2 1 -4 3 end\n");
  ASSERT_EQ(knot.exitCode, 0) << knot.err;
  ASSERT_EQ(mirror.exitCode, 0) << mirror.err;
  const std::string name = PresentationLine(knot.out, "1");
  EXPECT_EQ(name.rfind("\t1\tC(K4_1) (", 0), 0U) << knot.out;
  EXPECT_EQ(PresentationLine(mirror.out, "1"), name) << mirror.out;
}

}  // namespace
