// The hyperbolic volume engine on random triangulations of closed census
// fillings (the census triangulation grown by 2-3 moves and stirred by 3-2
// and 2-3 moves at seeded random places): every one gives the census volume
// to its printed precision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/census_fillings.h"
#include "support/scrambled_triangulation.h"

namespace {

struct TRandomTriangulation {
  int tetrahedra = 0;
  unsigned seed = 0;
};

// Besides a few random triangulations of every filling, the ones on which
// the engine once failed. v2577(-4,1) (volume 5.2171409654): its
// triangulation of 32 tetrahedra, and random ones grown from it, are
// simplified to a triangulation of 26 on which the solver finds nothing and
// which a few moves followed by the simplification lead back to, so that
// every attempt met it again (the structure is found on one of 16 or 17).
// The others gave a volume wrong in its ninth decimal, lost by the rounding
// of doubles in the development of the vertex links.
TEST(HyperbolicVolumeRandomTriangulations, CensusFillingsGiveTheCensusVolume) {
  const std::string v2577 =
      "GLLAvAvwwPLMPwzPLAPQQMccddehglmqmrorpuutuyCwCzAABBEEEDFFacvxxsoxplasooimcaqpolbrrnciiioxj";
  const struct {
    TClosedFilling filling;
    std::vector<TRandomTriangulation> failed;
  } cases[] = {
      {{"v2577(-4,1)", 32, v2577, "Z_36", "5.217140965"}, {{53, 5003}, {32, 5116}}},
      {ClosedHyperbolicFilling("t02131(6,1)"), {{23, 1012}}},
      {ClosedHyperbolicFilling("v0447(7,3)"), {{45, 1027}}},
      {ClosedHyperbolicFilling("t06947(7,3)"), {}},
  };
  for (const auto& c : cases) {
    const TClosedFilling& f = c.filling;
    ASSERT_FALSE(f.signature.empty()) << f.name;
    ExpectPrintedVolume(f.name, f.signature, f.volume);
    for (const TRandomTriangulation& t : c.failed)
      ExpectPrintedVolume(f.name, ScrambledSignature(f.signature, t.tetrahedra, t.seed), f.volume);
    for (int k = 1; k <= 4; ++k) {
      const unsigned seed = 40u + static_cast<unsigned>(k);
      ExpectPrintedVolume(f.name, ScrambledSignature(f.signature, f.tetrahedra + 6 * k, seed), f.volume);
    }
  }
}

}  // namespace
