// What the hyperbolic volume engine accepts as a hyperbolic structure, and
// what lets it find one: the first homology of its triangulations against
// the census, the geometric test of a solution, and closed census fillings
// whose triangulations the simplification leaves large.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "invariants/hyperbolic/geometric_structure.h"
#include "invariants/hyperbolic/hyperbolic_volume_engine.h"
#include "invariants/hyperbolic/spine_text_parser.h"
#include "invariants/hyperbolic/structure_solver.h"
#include "invariants/hyperbolic/triangulation_homology.h"
#include "invariants/hyperbolic/triangulation_store.h"
#include "model/homology_normal_form.h"
#include "support/census_rows.h"
#include "support/census_table_support.h"
#include "support/curves_text.h"
#include "support/scrambled_triangulation.h"

namespace {

// The engine's triangulation of a signature, as the text gives it.
bool LoadStore(const std::string& signature, TTriangulationStore& store) {
  TEngineMessages messages;
  std::vector<int> cycles;
  int count = 0;
  const std::string text = CurvesTextOf(signature.c_str());
  return !text.empty() && ParseSpineTextToDartCycles(text.c_str(), messages, cycles, count) &&
         store.BuildFromDartCycles(cycles);
}

// A homology list (0 for Z, n for Z_n, {1} for the trivial group) of a census
// text ("Z+Z_2", "0") and of a computed group.
std::vector<std::int32_t> CensusHomologyList(const std::string& text) {
  std::vector<std::int32_t> list;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('+', at);
    if (end == std::string::npos) end = text.size();
    const std::string term = text.substr(at, end - at);
    list.push_back(term == "0" ? 1 : term == "Z" ? 0 : std::stoi(term.substr(2)));
    at = end + 1;
  }
  return list;
}

std::vector<std::int32_t> HomologyList(const TEngineHomology& h) {
  std::vector<std::int32_t> list(static_cast<std::size_t>(h.freeRank), 0);
  for (const mpz_class& n : h.torsion) list.push_back(static_cast<std::int32_t>(n.get_si()));
  if (list.empty()) list.push_back(1);
  return list;
}

// H_1 of the triangulation the engine reads is the manifold's, on every
// manifold of the closed census sample (one-vertex and multi-vertex
// triangulations alike), and it does not change as the simplification,
// which keeps these prime manifolds whole, shrinks them.
TEST(HyperbolicTriangulationHomology, TheCensusHomologyBeforeAndAfterTheSimplification) {
  const std::vector<TClosedCensusEntry> entries = ReadClosedCensusSample();
  ASSERT_GT(entries.size(), 200u);
  for (const TClosedCensusEntry& entry : entries) {
    TEngineMessages messages;
    TTriangulationStore store(messages);
    ASSERT_TRUE(LoadStore(entry.signature, store)) << entry.name;
    const std::vector<std::int32_t> expected = CensusHomologyList(entry.homology);
    const TEngineHomology before = TriangulationHomology(store);
    EXPECT_TRUE(HomologyGroupsEqual(HomologyList(before), expected)) << entry.name << " " << entry.homology;
    store.SimplifyTriangulation();
    // A lens summand, or the sphere of S^2xS^1, may leave the triangulation.
    if (store.LensSummandFound() || entry.name == "S2 x S1") continue;
    EXPECT_TRUE(TriangulationHomology(store) == before) << entry.name;
  }
}

// Only a solution whose tetrahedra all lie the right way round, not folded
// flat, with the angle sums at 2 pi, is a structure.
TEST(HyperbolicGeometricStructure, OnlyAGeometricSolutionIsAStructure) {
  THyperbolicVolumeEngine engine;
  double volume = -1;
  ASSERT_TRUE(engine.HyperbolicVolume(CurvesTextOf("jLvAMPQadfgghhiiijaqgjqxims").c_str(), volume));
  EXPECT_TRUE(IsGeometricHyperbolicStructure(engine.Store()));
  // Angle sums off by a little.
  TTriangulationStore moved = engine.Store();
  moved.Edge(0).parameter *= 1 + 1e-7;
  EXPECT_FALSE(IsGeometricHyperbolicStructure(moved));
  // A tetrahedron turned inside out: its angles no longer close the sums.
  TTriangulationStore turned = engine.Store();
  turned.SetOrientation(turned.TetrahedronDart(0), -1);
  EXPECT_FALSE(IsGeometricHyperbolicStructure(turned));
  // No tetrahedra.
  TEngineMessages messages;
  EXPECT_FALSE(IsGeometricHyperbolicStructure(TTriangulationStore(messages)));
}

// Fillings of cusped census manifolds given by triangulations that the
// simplification leaves at 26 to 36 tetrahedra, with no edge of low order
// left: there the solver finds nothing (it needs tetrahedra turned inside
// out), and the structure is found on a smaller triangulation that random
// moves followed by the simplification reach. The triangulations of the
// fillings from the census of fillings (tests/data/census), and scrambled
// ones on which the engine found nothing before.
TEST(HyperbolicVolumeFillings, LargeTriangulationsOnWhichTheSolverFindsNothing) {
  const struct {
    const char* name;
    const char* signature;
    int tetrahedra;  // of the scrambled triangulation; 0 for the signature itself
    unsigned seed;
    double volume;
  } cases[] = {
      {"s741(1,3)", "CLAwvvvwAvzQwMMQQMQkcbbdknpnmpvrptyyAvAAwxxzBBzzBqhkqsiiiixffkgptagitoliiptqbg", 0, 0, 4.624247646},
      {"s841(-5,1)", "BLAMLLvvPvzAzzPQQQQcbbdeghkoprqtxusxAuywzAxzwzAqqnqqjpuavlpapsvwmbrwoqjjrku", 0, 0, 4.703259913},
      {"s841(-5,1)", "BLAMLLvvPvzAzzPQQQQcbbdeghkoprqtxusxAuywzAxzwzAqqnqqjpuavlpapsvwmbrwoqjjrku", 29, 3, 4.703259913},
      {"v2577(-4,1)", "ALAwvLAvLLwwPPAQQQcbcbdhhjlortrxsyvrztuxyvyxzzxhjhqbftaououwqagxaqrnsjkrg", 0, 0, 5.217140965},
      {"v2577(-4,1)", "ALAwvLAvLLwwPPAQQQcbcbdhhjlortrxsyvrztuxyvyxzzxhjhqbftaououwqagxaqrnsjkrg", 28, 1, 5.217140965},
      {"v2577(-4,1)", "ALAwvLAvLLwwPPAQQQcbcbdhhjlortrxsyvrztuxyvyxzzxhjhqbftaououwqagxaqrnsjkrg", 30, 3, 5.217140965},
  };
  for (const auto& c : cases) {
    const std::string signature = c.tetrahedra > 0 ? ScrambledSignature(c.signature, c.tetrahedra, c.seed) : c.signature;
    ASSERT_FALSE(signature.empty()) << c.name;
    THyperbolicVolumeEngine engine;
    double volume = -1;
    ASSERT_TRUE(engine.HyperbolicVolume(CurvesTextOf(signature.c_str()).c_str(), volume)) << c.name << " " << signature;
    // The census gives 9 decimals.
    EXPECT_NEAR(volume, c.volume, 1e-9) << c.name << " " << signature;
    EXPECT_TRUE(IsGeometricHyperbolicStructure(engine.Store())) << c.name;
  }
}

// s357(-7,2): the first solve on its triangulation finds a structure with a
// tetrahedron turned inside out. That is no hyperbolic structure; the moves
// of the next round start from it and reach one, which every other
// triangulation tried confirms to 2e-12.
TEST(HyperbolicVolumeFillings, AStructureWithATurnedTetrahedronIsNotTheAnswer) {
  const std::string signature = "rLALvLLPLAQQccbbeiiknlonmoqqqppqqjnfbdevovwfmleej";
  THyperbolicVolumeEngine engine;
  double volume = -1;
  ASSERT_TRUE(engine.HyperbolicVolume(CurvesTextOf(signature.c_str()).c_str(), volume));
  int turned = 0;
  for (int p = 0; p < engine.Store().TetrahedronCount(); ++p)
    turned += engine.Store().Orientation(engine.Store().TetrahedronDart(p)) < 0 ? 1 : 0;
  EXPECT_EQ(turned, 0);
  EXPECT_TRUE(IsGeometricHyperbolicStructure(engine.Store()));
  for (unsigned seed : {1u, 2u}) {
    const std::string other = ScrambledSignature(signature, 21, seed);
    ASSERT_FALSE(other.empty());
    THyperbolicVolumeEngine again;
    double value = -1;
    ASSERT_TRUE(again.HyperbolicVolume(CurvesTextOf(other.c_str()).c_str(), value)) << other;
    EXPECT_NEAR(volume, value, 2e-12) << other;
  }
}

}  // namespace
