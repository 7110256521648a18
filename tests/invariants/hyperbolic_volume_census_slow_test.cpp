// The hyperbolic volume engine over the whole closed census sample (label
// "slow": the non-hyperbolic manifolds take the solver through all its
// retries), and over connected sums of census manifolds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "support/census_fillings.h"
#include "support/census_table_support.h"
#include "support/connected_sum_signature.h"
#include "support/curves_text.h"

namespace {

TEST(HyperbolicVolumeCensusSlow, ClosedCensusSample) {
  // The sample's hyperbolic manifolds are named "Hyp_V (H)" with V to 8
  // digits; every other manifold there is spherical, flat, a Seifert or a
  // graph manifold, and has no hyperbolic structure to find.
  const std::vector<TClosedCensusEntry> entries = ReadClosedCensusSample();
  ASSERT_GT(entries.size(), 200u);
  int hyperbolic = 0;
  for (const TClosedCensusEntry& entry : entries) {
    const std::string text = CurvesTextOf(entry.signature.c_str());
    ASSERT_FALSE(text.empty()) << entry.name;
    THyperbolicVolumeEngine engine;
    double volume = -1;
    const bool found = engine.HyperbolicVolume(text.c_str(), volume);
    if (entry.name.rfind("Hyp_", 0) == 0) {
      ++hyperbolic;
      ASSERT_TRUE(found) << entry.name;
      EXPECT_NEAR(volume, std::stod(entry.name.substr(4)), 5e-9) << entry.name;
    } else {
      EXPECT_FALSE(found) << entry.name << " " << volume;
    }
    // The sample's manifolds are prime; S^2xS^1 alone is reducible.
    EXPECT_EQ(engine.FoundReducible(), entry.name == "S2 x S1") << entry.name;
  }
  EXPECT_EQ(hyperbolic, 4);
}

// Connected sums (support/connected_sum_signature.h) of the hyperbolic
// manifolds of the sample and of the first census fillings with one another,
// in both orientations, and of the Weeks manifold with every other manifold
// of up to four tetrahedra of the sample: each is refused as reducible,
// except a sum with S^3, which keeps the volume.
TEST(HyperbolicVolumeCensusSlow, ConnectedSumsOfCensusManifolds) {
  struct TManifold {
    std::string name;
    std::string signature;
    double volume;  // 0 for none
  };
  std::vector<TManifold> hyperbolic;
  std::vector<TManifold> others;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) {
    if (entry.name.rfind("Hyp_", 0) == 0) hyperbolic.push_back({entry.name, entry.signature, std::stod(entry.name.substr(4))});
    else if (entry.tetrahedra <= 4) others.push_back({entry.name, entry.signature, 0});
  }
  const std::vector<TClosedFilling> fillings = ReadClosedHyperbolicFillings();
  for (std::size_t row = 0; row < 8 && row < fillings.size(); ++row) {
    const TClosedFilling& f = fillings[row];
    hyperbolic.push_back({f.name, f.signature, std::stod(f.volume)});
  }
  ASSERT_EQ(hyperbolic.size(), 12u);
  ASSERT_GT(others.size(), 20u);
  auto run = [](const TManifold& a, const TManifold& b, bool reversed, bool& found, double& volume) {
    const std::string signature = ConnectedSumSignature(a.signature, b.signature, reversed);
    THyperbolicVolumeEngine engine;
    found = engine.HyperbolicVolume(CurvesTextOf(signature.c_str()).c_str(), volume);
    return engine.FoundReducible();
  };
  for (std::size_t i = 0; i < hyperbolic.size(); ++i) {
    for (std::size_t j = i; j < hyperbolic.size(); ++j) {
      for (bool reversed : {false, true}) {
        bool found = false;
        double volume = -1;
        EXPECT_TRUE(run(hyperbolic[i], hyperbolic[j], reversed, found, volume))
            << hyperbolic[i].name << " # " << hyperbolic[j].name << " " << reversed;
        EXPECT_FALSE(found) << hyperbolic[i].name << " # " << hyperbolic[j].name << " " << volume;
      }
    }
  }
  for (const TManifold& other : others) {
    for (bool reversed : {false, true}) {
      bool found = false;
      double volume = -1;
      const bool reducible = run(hyperbolic[0], other, reversed, found, volume);
      if (other.name == "S3") {
        ASSERT_TRUE(found) << other.signature;
        EXPECT_NEAR(volume, hyperbolic[0].volume, 5e-9) << other.signature;
        EXPECT_FALSE(reducible) << other.signature;
      } else {
        EXPECT_FALSE(found) << other.name << " " << volume;
        EXPECT_TRUE(reducible) << other.name << " " << other.signature;
      }
    }
  }
}

}  // namespace
