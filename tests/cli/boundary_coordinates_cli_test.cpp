// The settings of boundary coordinates reach the recognition: an open torus
// of a cusped graph manifold keeps its coordinates in the molecule shown
// when they are always created (any source) or come from a link's diagram
// (meridian and longitude), unless the boundary is ignored, which a fresh
// install does. A kept torus is shown as its virtual edge with the gluing;
// a forgotten one is not shown.
#include <string>

#include "cli_fixture.h"

namespace {

using cli_fixture::CliTest;
using cli_fixture::TRunResult;

class BoundaryCoordinatesCliTest : public CliTest {};

const std::string kTrefoilLink = "link code 1 -2 3 -1 2 -3 end\n";
const std::string kKeepBoundary = "--set EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary=0";
const std::string kIgnoreBoundary = "--set EnumerationOfManifoldsIgnoreCoordinatesOnTheBoundary=1";
const std::string kAlwaysCreate = "--set OptionsAlwaysCreateCoordinatesOnBoundaryTori=1";

TEST_F(BoundaryCoordinatesCliTest, AnOpenTorusKeepsItsCoordinatesAsTheSettingsSay) {
  // The trefoil's exterior as its link, and as the cells of its spine (no
  // link's coordinates then).
  const TRunResult cells = Run("boundary-curves", kTrefoilLink);
  ASSERT_EQ(cells.exitCode, 0) << cells.err;
  struct TCase {
    const char* what;
    std::string settings;
    bool link;
    bool kept;
  };
  const TCase cases[] = {
      {"link, fresh install", "", true, false},
      {"link, boundary kept", kKeepBoundary, true, true},
      {"link, always created", kKeepBoundary + " " + kAlwaysCreate, true, true},
      {"link, ignored though always created", kIgnoreBoundary + " " + kAlwaysCreate, true, false},
      {"cells, fresh install", "", false, false},
      {"cells, boundary kept", kKeepBoundary, false, false},
      {"cells, always created", kKeepBoundary + " " + kAlwaysCreate, false, true},
  };
  for (const TCase& c : cases) {
    for (const char* command : {"recognize", "make-assembling"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + command);
      const TRunResult r = Run(c.settings + " " + command, c.link ? kTrefoilLink : cells.out);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      // The name is the compound of the Seifert piece over the disc with
      // the fibres of orders 2 and 3 (the trefoil's), whatever the settings.
      const std::size_t named = r.out.find("Compound");
      ASSERT_NE(named, std::string::npos) << r.out;
      EXPECT_NE(r.out.find("Seifert atom 1 (D^2,(2,", named), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("\tVirtual edge1 { Virtual vertex 1 , Seifert atom 1  }", named) != std::string::npos,
                c.kept)
          << r.out;
    }
  }
}

}  // namespace
