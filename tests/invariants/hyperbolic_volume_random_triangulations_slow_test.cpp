// The hyperbolic volume engine on many random triangulations (the census
// triangulation grown by 2-3 moves and stirred by 3-2 and 2-3 moves at
// seeded random places) of the hundred closed census fillings, and of
// v2577(-4,1), whose larger triangulations the simplification tends to leave
// at a size on which the solver finds nothing: every one gives the census
// volume to its printed precision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/census_fillings.h"
#include "support/scrambled_triangulation.h"

namespace {

TEST(HyperbolicVolumeRandomTriangulationsSlow, EveryFillingOnThirtyRandomTriangulations) {
  const std::vector<TClosedFilling> fillings = ReadClosedHyperbolicFillings();
  ASSERT_EQ(fillings.size(), 100u);
  for (const TClosedFilling& f : fillings) {
    for (int k = 0; k < 30; ++k) {
      const int tetrahedra = f.tetrahedra + 4 + (7 * k) % 37;
      const unsigned seed = 1000u + static_cast<unsigned>(k);
      ExpectPrintedVolume(f.name, ScrambledSignature(f.signature, tetrahedra, seed), f.volume);
    }
  }
}

TEST(HyperbolicVolumeRandomTriangulationsSlow, TwoHundredTriangulationsOfAFillingLeftLarge) {
  const std::string v2577 =
      "GLLAvAvwwPLMPwzPLAPQQMccddehglmqmrorpuutuyCwCzAABBEEEDFFacvxxsoxplasooimcaqpolbrrnciiioxj";
  for (int k = 0; k < 200; ++k) {
    const int tetrahedra = 32 + (7 * k) % 29;
    const unsigned seed = 5000u + static_cast<unsigned>(k);
    ExpectPrintedVolume("v2577(-4,1)", ScrambledSignature(v2577, tetrahedra, seed), "5.217140965");
  }
}

}  // namespace
