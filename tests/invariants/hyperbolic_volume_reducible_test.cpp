// Reducible manifolds have no hyperbolic structure, and the engine says why:
// connected sums of closed hyperbolic census manifolds with one another and
// with lens spaces, S^2xS^1 and Seifert manifolds, made from their census
// triangulations (support/connected_sum_signature.h) in both orientations.
// The simplification cuts such a sum along its sphere; the pieces, or a
// summand lost on the way, show in the first homology. A sum with S^3 is the
// manifold itself and keeps its volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "invariants/hyperbolic/spine_text_parser.h"
#include "invariants/hyperbolic/triangulation_homology.h"
#include "invariants/hyperbolic/triangulation_store.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/connected_sum_signature.h"
#include "support/curves_text.h"

namespace {

constexpr const char* kWeeks = "jLvAMPQadfgghhiiijaqgjqxims";
constexpr const char* kMeyerhoff = "jLvALQQadfgfihhiijaqjvuxxec";
constexpr const char* kThird = "jLLvQMQcdfeghiihihsqaggqtni";     // 1.2637
constexpr const char* kFourth = "kLLLALQkcegfegjiijjhqhaxrlmhlf";  // 1.5295
// m257(-4,3), 15 tetrahedra, 3.9507 (tests/data/census/closed-hyperbolic-fillings.tsv).
constexpr const char* kFilling = "pLLLLLAAQzQcdfgkhijkjmlnonotcegqondqarrqhws";
// A triangulation of Weeks # Weeks that the simplification takes apart into
// two triangulations of the Weeks manifold.
constexpr const char* kWeeksSumWeeks = "yLLLwvAMLQQLvMAPQccggkimmploplonptuuvwxxwxakaaaxaaqkdhfesfqabjuhxen";

// The engine on the sum; the sum's text must exist.
void ExpectReducible(const std::string& first, const std::string& second, bool reversed) {
  const std::string signature = ConnectedSumSignature(first, second, reversed);
  ASSERT_FALSE(signature.empty()) << first << " # " << second;
  const std::string text = CurvesTextOf(signature.c_str());
  ASSERT_FALSE(text.empty()) << signature;
  THyperbolicVolumeEngine engine;
  double volume = -7;
  EXPECT_FALSE(engine.HyperbolicVolume(text.c_str(), volume)) << first << " # " << second << " " << volume;
  EXPECT_EQ(volume, -7) << first << " # " << second;
  EXPECT_TRUE(engine.FoundReducible()) << first << " # " << second << " " << signature;
  // Shown at once: no further attempt is made.
  EXPECT_EQ(engine.AttemptsMade(), 1) << first << " # " << second;
}

TEST(HyperbolicVolumeReducible, SumsOfTwoHyperbolicManifoldsAreRefusedAsReducible) {
  const std::pair<const char*, const char*> pairs[] = {
      {kWeeks, kWeeks}, {kWeeks, kMeyerhoff}, {kThird, kFourth}, {kMeyerhoff, kFilling}, {kFilling, kFilling}};
  for (const auto& [first, second] : pairs) {
    for (bool reversed : {false, true}) ExpectReducible(first, second, reversed);
  }
}

TEST(HyperbolicVolumeReducible, SumsWithLensSpacesAndSeifertManifoldsAreRefusedAsReducible) {
  const char* others[] = {
      "bkaajj",       // L(4,1)
      "bkaajn",       // L(5,2)
      "cPcbbbahh",    // RP^3
      "cPcbbbaai",    // L(3,1)
      "cMcabbjxr",    // L(5,1)
      "cMcabbjaj",    // S^2xS^1
      "cPcbbbqxh",    // SFS [S2: (2,1) (2,1) (2,-1)]
      "dLQbccchhrw",  // a Seifert manifold of three tetrahedra
  };
  for (const char* hyperbolic : {kWeeks, kFourth}) {
    for (const char* other : others) {
      for (bool reversed : {false, true}) ExpectReducible(hyperbolic, other, reversed);
    }
  }
}

TEST(HyperbolicVolumeReducible, SumsWithTheThreeSphereKeepTheVolume) {
  const struct {
    const char* signature;
    double volume;
  } manifolds[] = {{kWeeks, 0.9427073627769277}, {kMeyerhoff, 0.9813688288922320}, {kThird, 1.2637092386},
                   {kFourth, 1.5294773294}, {kFilling, 3.950661469}};
  // The two one-tetrahedron triangulations of S^3 (one and two vertices).
  for (const auto& m : manifolds) {
    for (const char* sphere : {"bkaagb", "bkaagj"}) {
      for (bool reversed : {false, true}) {
        const std::string signature = ConnectedSumSignature(m.signature, sphere, reversed);
        ASSERT_FALSE(signature.empty()) << m.signature << " # " << sphere;
        THyperbolicVolumeEngine engine;
        double volume = -1;
        ASSERT_TRUE(engine.HyperbolicVolume(CurvesTextOf(signature.c_str()).c_str(), volume)) << signature;
        EXPECT_NEAR(volume, m.volume, 1e-9) << signature;
        EXPECT_FALSE(engine.FoundReducible()) << signature;
      }
    }
  }
}

// The triangulation falls apart into two pieces, each the Weeks manifold: a
// structure on both is one on neither the whole manifold nor a piece of it
// that has its homology.
TEST(HyperbolicVolumeReducible, ATriangulationThatFallsApartIntoTwoHyperbolicPieces) {
  const std::string text = CurvesTextOf(kWeeksSumWeeks);
  ASSERT_FALSE(text.empty());
  TEngineMessages messages;
  std::vector<int> cycles;
  int count = 0;
  ASSERT_TRUE(ParseSpineTextToDartCycles(text.c_str(), messages, cycles, count));
  TTriangulationStore store(messages);
  ASSERT_TRUE(store.BuildFromDartCycles(cycles));
  std::vector<TEngineHomology> pieces;
  const TEngineHomology whole = TriangulationHomology(store, &pieces);
  EXPECT_EQ(whole.freeRank, 0);
  EXPECT_EQ(whole.torsion, (std::vector<mpz_class>{5, 5, 5, 5}));
  ASSERT_EQ(pieces.size(), 1u);
  store.SimplifyTriangulation();
  std::vector<int> component;
  ASSERT_EQ(store.Components(component), 2);
  EXPECT_EQ(TriangulationHomology(store, &pieces), whole);
  ASSERT_EQ(pieces.size(), 2u);
  for (const TEngineHomology& piece : pieces) EXPECT_EQ(piece.torsion, (std::vector<mpz_class>{5, 5}));

  THyperbolicVolumeEngine engine;
  double volume = -7;
  EXPECT_FALSE(engine.HyperbolicVolume(text.c_str(), volume)) << volume;
  EXPECT_EQ(volume, -7);
  EXPECT_TRUE(engine.FoundReducible());
}

TEST(HyperbolicVolumeReducible, TheCommandSaysWhy) {
  TOptionValues options;
  const TCommandResult sum = RunCommandOnText(31, kWeeksSumWeeks, options);
  EXPECT_EQ(sum.outcome, TCommandOutcome::kRefused);
  EXPECT_EQ(sum.shown.find("Hyperbolic volume is"), std::string::npos) << sum.shown;
  EXPECT_EQ(sum.shown.rfind("Calculation of hyperbolic volume failed", 0), 0u) << sum.shown;
  EXPECT_NE(sum.shown.find("The manifold is reducible (a connected sum of two manifolds other than S^3, or one with a "
                           "summand S^2xS^1), so it has no hyperbolic structure"),
            std::string::npos)
      << sum.shown;
  // A lens space is prime: it fails without the reason.
  const TCommandResult lens = RunCommandOnText(31, "bkaajn", options);
  EXPECT_EQ(lens.outcome, TCommandOutcome::kRefused);
  EXPECT_NE(lens.shown.find("Calculation of hyperbolic volume failed"), std::string::npos) << lens.shown;
  EXPECT_EQ(lens.shown.find("reducible"), std::string::npos) << lens.shown;
}

}  // namespace
