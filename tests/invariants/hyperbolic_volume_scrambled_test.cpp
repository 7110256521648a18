// The hyperbolic volume engine on triangulations far from the census ones:
// the four hyperbolic manifolds of the closed census sample, their
// triangulations scrambled by random 2-3, 3-2 and 4-4 moves to 12-40
// tetrahedra and written back as spines: every one gives the volume.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "invariants/hyperbolic/spine_text_parser.h"
#include "invariants/hyperbolic/triangulation_store.h"
#include "support/curves_text.h"
#include "support/dual_spine_text.h"

namespace {

// The census triangulation of a signature scrambled to the given size:
// 2-3 moves up to the size, then as many rounds of a 3-2 move followed by a
// 2-3 move, and random 4-4 moves, at random darts.
std::string ScrambledSpineText(const char* signature, int tetrahedra, unsigned seed) {
  TEngineMessages messages;
  std::vector<int> cycles;
  int count = 0;
  const std::string census = CurvesTextOf(signature);
  if (!ParseSpineTextToDartCycles(census.c_str(), messages, cycles, count)) return {};
  TTriangulationStore store(messages);
  if (!store.BuildFromDartCycles(cycles)) return {};
  std::mt19937 random(seed);
  auto randomDart = [&] {
    return store.TetrahedronDart(static_cast<int>(random() % static_cast<unsigned>(store.TetrahedronCount()))) +
           static_cast<int>(random() % 12u);
  };
  for (int attempt = 0; store.TetrahedronCount() < tetrahedra && attempt < 10000; ++attempt) store.TwoThreeMove(randomDart());
  for (int round = 0; round < 4 * tetrahedra; ++round) {
    const int d = randomDart();
    if (random() % 2 == 0) {
      store.FourFourMove(d);
    } else if (store.ThreeTwoMove(d) >= 0) {
      for (int attempt = 0; store.TetrahedronCount() < tetrahedra && attempt < 100; ++attempt) store.TwoThreeMove(randomDart());
    }
  }
  if (store.TetrahedronCount() != tetrahedra) return {};
  return DualSpineCurvesText(store);
}

TEST(HyperbolicVolumeScrambled, EveryScrambledTriangulationGivesTheVolume) {
  struct TManifold {
    const char* signature;
    double volume;
    double tolerance;  // the last two are known to 10 decimals
  };
  const TManifold manifolds[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims", 0.9427073627769277, 1e-10},
      {"jLvALQQadfgfihhiijaqjvuxxec", 0.9813688288922320, 1e-10},
      {"jLLvQMQcdfeghiihihsqaggqtni", 1.2637092386, 1e-9},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", 1.5294773294, 1e-9},
  };
  for (const TManifold& m : manifolds) {
    for (int k = 0; k < 40; ++k) {
      const int size = 12 + (k * 7) % 29;
      const unsigned seed = 100u + static_cast<unsigned>(k);
      const std::string text = ScrambledSpineText(m.signature, size, seed);
      ASSERT_FALSE(text.empty());
      THyperbolicVolumeEngine engine;
      double volume = -1;
      ASSERT_TRUE(engine.HyperbolicVolume(text.c_str(), volume)) << m.signature << " size " << size << " seed " << seed;
      EXPECT_NEAR(volume, m.volume, m.tolerance) << m.signature << " size " << size << " seed " << seed;
    }
  }
}

}  // namespace

namespace {

// The later attempts start from other triangulations of the same manifold
// (random 2-3 moves, simplified again, other seeds): each gives the volume
// the first one gives, so a retry after a failed first attempt answers for
// the same manifold.
TEST(HyperbolicVolumeScrambled, EveryAttemptGivesTheSameVolume) {
  const struct {
    const char* signature;
    double volume;
  } manifolds[] = {{"jLvAMPQadfgghhiiijaqgjqxims", 0.9427073627769277},
                   {"kLLLALQkcegfegjiijjhqhaxrlmhlf", 1.5294773294}};
  for (const auto& m : manifolds) {
    for (unsigned seed : {7u, 8u}) {
      const std::string text = ScrambledSpineText(m.signature, 24, seed);
      ASSERT_FALSE(text.empty());
      for (int attempt = 0; attempt < 3; ++attempt) {
        THyperbolicVolumeEngine engine;
        double volume = -1;
        bool retriable = false;
        ASSERT_TRUE(engine.Attempt(text.c_str(), volume, attempt, retriable))
            << m.signature << " seed " << seed << " attempt " << attempt;
        EXPECT_NEAR(volume, m.volume, 1e-9) << m.signature << " seed " << seed << " attempt " << attempt;
      }
    }
  }
  // L(5,2) has no structure: every attempt fails and the volume is untouched;
  // a text that does not parse is not tried again.
  THyperbolicVolumeEngine lens;
  double volume = -1;
  EXPECT_FALSE(lens.HyperbolicVolume(CurvesTextOf("bkaajn").c_str(), volume));
  EXPECT_EQ(volume, -1);
  bool retriable = true;
  EXPECT_FALSE(lens.Attempt("((", volume, 0, retriable));
  EXPECT_FALSE(retriable);
}

// Where the solver finds nothing on the first triangulation, a later attempt
// on another triangulation of the same manifold answers. With every
// retriangulation the first attempt answers on all the scrambled
// triangulations tried (some 60,000 of up to 100 tetrahedra), so the first
// attempt here looks at its own triangulation only: on these three
// triangulations (found by trying the scrambles above over sizes and seeds)
// the solver gives up there, with no edge of order 1 or 2 left, and the next
// attempt, on a triangulation moved by random 2-3 moves, gives the census
// volume.
TEST(HyperbolicVolumeScrambled, ARetryOnAnotherTriangulationAnswersWhereTheFirstFails) {
  const struct {
    const char* signature;
    int tetrahedra;
    unsigned seed;
    double volume;
    double tolerance;
  } cases[] = {
      {"jLvAMPQadfgghhiiijaqgjqxims", 29, 9260, 0.9427073627769277, 1e-10},
      {"jLvALQQadfgfihhiijaqjvuxxec", 45, 9388, 0.9813688288922320, 1e-10},
      {"kLLLALQkcegfegjiijjhqhaxrlmhlf", 14, 5355, 1.5294773294, 1e-9},
  };
  constexpr THyperbolicAttempt kFirstTriangulationOnly{0, 0};
  constexpr THyperbolicAttempt kAttempts[] = {kFirstTriangulationOnly, {1, 0}};
  for (const auto& c : cases) {
    const std::string text = ScrambledSpineText(c.signature, c.tetrahedra, c.seed);
    ASSERT_FALSE(text.empty()) << c.signature;
    THyperbolicVolumeEngine first;
    double volume = -1;
    bool retriable = false;
    ASSERT_FALSE(first.Attempt(text.c_str(), volume, kFirstTriangulationOnly, retriable)) << c.signature;
    EXPECT_TRUE(retriable) << c.signature;
    EXPECT_EQ(first.LastOutcome(), kSolverGaveUp) << c.signature;
    EXPECT_EQ(volume, -1) << c.signature;

    THyperbolicVolumeEngine engine;
    ASSERT_TRUE(engine.HyperbolicVolume(text.c_str(), volume, kAttempts)) << c.signature;
    EXPECT_EQ(engine.AttemptsMade(), 2) << c.signature;
    EXPECT_NEAR(volume, c.volume, c.tolerance) << c.signature;
  }
  // An attempt that shows there is no structure ends the list: the 3-sphere
  // (the solver's spherical answer), L(3,1) (its lens summand is found);
  // nor is a text that does not read tried again. No attempt at all answers
  // nothing.
  const THyperbolicAttempt three[] = {{0, 0}, {1, 0}, {2, 0}};
  for (const std::string& text : {CurvesTextOf("bkaagb"), CurvesTextOf("cPcbbbaai"), std::string("((")}) {
    THyperbolicVolumeEngine engine;
    double volume = -1;
    EXPECT_FALSE(engine.HyperbolicVolume(text.c_str(), volume, three)) << text;
    EXPECT_EQ(engine.AttemptsMade(), 1) << text;
    EXPECT_EQ(volume, -1) << text;
  }
  THyperbolicVolumeEngine none;
  double volume = -1;
  EXPECT_FALSE(none.HyperbolicVolume(CurvesTextOf("jLvAMPQadfgghhiiijaqgjqxims").c_str(), volume, {}));
  EXPECT_EQ(none.AttemptsMade(), 0);
  EXPECT_EQ(volume, -1);
}

}  // namespace
