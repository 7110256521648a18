// What a name promises is held against the input: the first homology of a
// Seifert, graph or Stallings name, computed from its own invariants, and
// the key of the manifold a lens space or a Seifert manifold over S^2 names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/homology_normal_form.h"
#include "model/object_table.h"
#include "recognition/graph_manifold_assembling.h"
#include "recognition/manifold_key.h"
#include "recognition/molecule_homology.h"
#include "molecule_fixture.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_name_comparison.h"
#include "support/recognize_report.h"
#include "support/seifert_invariants.h"
#include "support/shared_test_constants.h"

namespace {

struct TMoleculeHomologyCase {
  const char* what;
  std::vector<std::pair<int, int>> fibres;
  int base;
  std::vector<std::int32_t> homology;
};

std::vector<std::int32_t> HomologyOfOnePiece(const TMoleculeHomologyCase& c) {
  TObjectTable table;
  THandle v(table.NewAtom(kSeifertAtom));
  TMoleculeVertex::ResetByType(v, c.base);
  for (const auto& [a, b] : c.fibres) TMoleculeVertex::AddPair(v, a, b);
  std::vector<std::int32_t> list;
  EXPECT_EQ(MoleculeHomology(table, list), 1) << c.what;
  return list;
}

TEST(MoleculeHomology, ClosedSeifertManifoldsHaveTheirKnownGroups) {
  const TMoleculeHomologyCase cases[] = {
      {"Poincare sphere", {{2, 1}, {3, 1}, {5, -4}}, kBaseSphere, {1}},
      {"(31,-18)", {{2, 1}, {2, 1}, {31, -18}}, kBaseSphere, {52}},
      {"(31,13),(1,-1)", {{2, 1}, {2, 1}, {31, 13}, {1, -1}}, kBaseSphere, {52}},
      {"(19,7),(1,-1)", {{2, 1}, {2, 1}, {19, 7}, {1, -1}}, kBaseSphere, {28}},
      {"(14,-5)", {{3, 2}, {5, 2}, {14, -5}}, kBaseSphere, {149}},
      {"(14,5)", {{3, 2}, {5, 2}, {14, 5}}, kBaseSphere, {299}},
      {"prism (7,-3)", {{2, 1}, {2, 1}, {7, -3}}, kBaseSphere, {16}},
      {"L(5,1) as (S^2,(2,1),(3,1))", {{2, 1}, {3, 1}}, kBaseSphere, {5}},
      {"S^2xS^1 as (S^2,(1,0))", {{1, 0}}, kBaseSphere, {0}},
      {"RP^2 (2,1),(7,3)", {{2, 1}, {7, 3}}, 6, {56}},
      {"RP^2 (3,1),(7,2),(1,-1)", {{3, 1}, {7, 2}, {1, -1}}, 6, {2, 42}},
      {"T^2 (1,2)", {{1, 2}}, 3, {2, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HomologyGroupsEqual(HomologyOfOnePiece(c), c.homology), 1) << c.what;
}

// The graph manifolds of the census whose molecules recognition prints
// (census_seifert_names_test): two disc pieces glued by a matrix that
// matches no fibres; the group is the census's.
TEST(MoleculeHomology, GraphManifoldsOfTheCensusHaveTheirGroups) {
  const struct {
    std::pair<int, int> f1, f2;
    std::vector<std::int32_t> homology;
  } cases[] = {
      {{2, 1}, {7, 3}, {2, 26}},
      {{3, 1}, {5, 2}, {44}},
      {{3, 2}, {4, 1}, {2, 22}},
      {{3, 2}, {5, 3}, {76}},
  };
  for (const auto& c : cases) {
    TObjectTable table;
    THandle u = SeifertAtom(table, kBaseDisk, {{2, 1}, {2, 1}, {1, -2}});
    THandle w = SeifertAtom(table, kBaseDisk, {c.f1, c.f2});
    Glue(table, u, w, 1, -2, -1, 1);
    std::vector<std::int32_t> list;
    ASSERT_EQ(MoleculeHomology(table, list), 1);
    EXPECT_EQ(HomologyGroupsEqual(list, c.homology), 1) << c.f1.first << "," << c.f1.second;
  }
}

// A loop: the annulus piece (3,1) with its two boundary tori glued has one
// free generator more than its piece gives (the letter round the loop).
TEST(MoleculeHomology, ALoopAddsAFreeGeneratorAndOpenPiecesHaveNoGroup) {
  TObjectTable table;
  THandle v = SeifertAtom(table, 4, {{3, 1}});
  THandle loop = Glue(table, v, v, 0, 1, 1, -1);
  std::vector<std::int32_t> list;
  ASSERT_EQ(MoleculeHomology(table, list), 1);
  EXPECT_EQ(HomologyNormalForm(list).freeRank, 1) << list.size();

  // Without the loop the annulus piece has boundary: no closed manifold.
  table.RemoveMoleculeObject(loop);
  EXPECT_EQ(MoleculeHomology(table, list), 0);
}

// Assembling never changes the manifold. A disc piece folded into an
// annulus leaves a disc piece with one fibre, which becomes a solid torus
// and is then absorbed into the next piece: the fibre must keep its sign on
// the way (it once came out as (2,-1), another manifold with another H_1).
TEST(MoleculeHomology, AssemblingKeepsTheGroupAndTheManifold) {
  const struct {
    std::pair<int, int> single;
    int gluing[4];
  } cases[] = {
      {{2, 1}, {-1, 0, 0, 1}},
      {{2, -1}, {-1, 0, 0, 1}},
      {{3, 1}, {-1, 0, 0, 1}},
      {{3, 1}, {-1, 0, 2, 1}},
      {{5, 3}, {-1, 0, -1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.single.first) + "," + std::to_string(c.single.second) + " gluing m21 " +
                 std::to_string(c.gluing[2]));
    TObjectTable table;
    THandle disc = SeifertAtom(table, kBaseDisk, {c.single});
    THandle annulus = SeifertAtom(table, kBaseAnnulus, {});
    THandle other = SeifertAtom(table, kBaseDisk, {{3, 1}, {5, 2}});
    const int* m = c.gluing;
    Glue(table, disc, annulus, m[0], m[1], m[2], m[3]);
    Glue(table, annulus, other, -1, 0, 0, 1);
    std::vector<std::int32_t> before;
    ASSERT_EQ(MoleculeHomology(table, before), 1);
    AssembleItem(table, nullptr);
    ASSERT_EQ(table.CountOfKind(kMoleculeVertexKind), 1);
    std::vector<std::int32_t> after;
    ASSERT_EQ(MoleculeHomology(table, after), 1);
    EXPECT_EQ(HomologyGroupsEqual(before, after), 1);
    // The pieces glue section to minus section and fibre to fibre, with the
    // twist m21 of the first gluing: (S^2, single, (3,1), (5,2), (1, -m21)).
    const THandle v(table.First(kMoleculeVertexKind));
    std::vector<TSeifertFibre> fibres;
    for (int i = 0; i < TMoleculeVertex::PairCount(v); ++i) {
      int a = 0, b = 0;
      TMoleculeVertex::PairAt(v, i, a, b);
      fibres.push_back({a, b});
    }
    const std::vector<TSeifertFibre> expected = {
        {c.single.first, c.single.second}, {3, 1}, {5, 2}, {1, -m[2]}};
    EXPECT_EQ(SeifertOverSphereKey(fibres.data(), static_cast<int>(fibres.size())),
              SeifertOverSphereKey(expected.data(), 4));
  }
}

TEST(MoleculeHomology, TorusBundles) {
  const std::int32_t census[4] = {7, 3, 2, 1};  // T x I / [ 7,3 | 2,1 ]
  std::vector<std::int32_t> list;
  ASSERT_EQ(TorusBundleHomology(census, list), 1);
  EXPECT_EQ(HomologyGroupsEqual(list, std::vector<std::int32_t>{6, 0}), 1);
  const std::int32_t identity[4] = {1, 0, 0, 1};  // the 3-torus
  ASSERT_EQ(TorusBundleHomology(identity, list), 1);
  EXPECT_EQ(HomologyGroupsEqual(list, std::vector<std::int32_t>{0, 0, 0}), 1);
}

TEST(ManifoldKey, LensSpacesUpToOrientationAndCore) {
  EXPECT_EQ(LensKey(7, 2), LensKey(7, 3));  // 2 * 3 = -1 mod 7
  EXPECT_EQ(LensKey(7, 2), LensKey(7, 5));
  EXPECT_NE(LensKey(7, 1), LensKey(7, 2));
  EXPECT_EQ(LensKey(16, 7), LensKey(16, 9));
  EXPECT_NE(LensKey(5, 1), LensKey(5, 2));
  EXPECT_EQ(LensKey(6, 4), "");  // not coprime: no lens space
}

TEST(ManifoldKey, SeifertManifoldsOverTheSphere) {
  auto key = [](std::vector<TSeifertFibre> f) { return SeifertOverSphereKey(f.data(), static_cast<int>(f.size())); };
  // One manifold written two ways, and its mirror image.
  EXPECT_EQ(key({{2, 1}, {2, 1}, {31, -18}}), key({{2, 1}, {2, 1}, {31, 13}, {1, -1}}));
  EXPECT_EQ(key({{2, 1}, {2, 1}, {31, -18}}), key({{2, -1}, {2, -1}, {31, 18}}));
  // The wrong names recognition once gave them.
  EXPECT_NE(key({{2, 1}, {2, 1}, {31, -18}}), key({{2, 1}, {2, 1}, {19, 7}, {1, -1}}));
  EXPECT_NE(key({{3, 2}, {5, 2}, {14, -5}}), key({{3, 2}, {5, 2}, {14, 5}}));
  // Two exceptional fibres or fewer: a lens space. (S^2,(2,1),(2,2n-1)) is
  // L(4n,2n-1); (S^2,(p,q)) is L(q,p); no fibre and e = n is L(n,1).
  EXPECT_EQ(key({{2, 1}, {2, 7}}), LensKey(16, 7));
  EXPECT_EQ(key({{5, 2}}), LensKey(2, 1));
  EXPECT_EQ(key({{1, 3}}), LensKey(3, 1));
  // 5- and 7-surgery on the trefoil: fibres of order 2 and 3.
  EXPECT_EQ(key({{2, 1}, {3, 1}}), LensKey(5, 1));
  EXPECT_EQ(key({{2, 1}, {3, 2}}), LensKey(7, 2));
  EXPECT_EQ(key({{2, 1}, {3, -1}}), LensKey(1, 0));
  // The prism manifold is not the lens space with its homology.
  EXPECT_NE(key({{2, 1}, {2, 1}, {7, -3}}), LensKey(16, 7));
}

TEST(ManifoldKey, PrismManifoldsOverTheProjectivePlane) {
  auto sphere = [](std::vector<TSeifertFibre> f) { return SeifertOverSphereKey(f.data(), static_cast<int>(f.size())); };
  auto plane = [](std::vector<TSeifertFibre> f) {
    return SeifertOverProjectivePlaneKey(f.data(), static_cast<int>(f.size()));
  };
  // The second presentations recognition gives the census inputs.
  EXPECT_EQ(plane({{13, 5}, {1, 2}}), sphere({{2, 1}, {2, 1}, {31, -18}}));
  EXPECT_EQ(plane({{4, 3}, {1, 1}}), sphere({{2, 1}, {2, 1}, {7, -3}}));
  // L(4n, 2n-1) is fibred over RP^2 with the fibre (n, 1).
  EXPECT_EQ(plane({{4, 1}}), LensKey(16, 7));
  EXPECT_EQ(plane({{3, 1}}), LensKey(12, 5));
  EXPECT_EQ(plane({{2, 1}, {7, 3}}), "");  // two exceptional fibres: no key
}

// Census manifolds met on other triangulations (random 2-3 and 4-4 moves)
// that were once named as other Seifert manifolds with their H_1: a fibre
// of a disc piece turned solid torus was stored with the sign of one
// coordinate changed. Every presentation names the census manifold.
TEST(NamedManifoldCheck, ScrambledCensusSeifertSpacesAreNamedAsTheyAre) {
  const struct {
    const char* signature;
    std::vector<TSeifertFibre> census;
    const char* homology;
  } cases[] = {
      {"qLLALMLwALQkcdcdfgijikmopnoppqcckjewujnaiobkro", {{2, 1}, {2, 1}, {31, -18}}, "H_1=Z_52"},
      {"rLLLvQvAQzQPcccfgfillnkmmponqpqubakfsllhjnratkqrj", {{3, 2}, {5, 2}, {14, -5}}, "H_1=Z_149"},
      {"nLLwwLLQQkceddjikimklmlmapkkaekogvvoov", {{2, 1}, {2, 1}, {7, -3}}, "H_1=Z_16"},
      // Once named (S^2,(2,1),(4,1),(15,4),(1,-1)), with the same H_1.
      {"qLLALAvPMPPkbedegghljknnoopopxxrxcrjjcseahjhbs", {{2, 1}, {4, 3}, {15, -11}}, "H_1=Z_62"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    const TCommandResult r = RunCommandOnText(kRecognize, std::string(c.signature) + "\n", TOptionValues{});
    ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
    EXPECT_NE(r.shown.find(c.homology), std::string::npos) << r.shown;
    const std::vector<std::string> names = RecognizedNames(r.shown);
    ASSERT_FALSE(names.empty()) << r.shown;
    // The main name, by the census comparison of the naming sweep.
    std::vector<std::pair<long long, long long>> census;
    for (const TSeifertFibre& f : c.census) census.emplace_back(f.a, f.b);
    ASSERT_EQ(names[0].rfind("Seifert manifold (S^2,", 0), 0u) << names[0];
    EXPECT_EQ(SeifertKeyUpToOrientation(FibrePairs(names[0])), SeifertKeyUpToOrientation(census)) << names[0];
    // Every presentation of the entry names the same manifold.
    const std::string expected = SeifertOverSphereKey(c.census.data(), static_cast<int>(c.census.size()));
    for (const std::string& name : names) {
      const std::string key = PrintedManifoldKey(name);
      if (!key.empty()) {
        EXPECT_EQ(key, expected) << name;
      }
    }
  }
}

// make-assembling names a connected sum as Recognize does: its summands,
// the copies of S^2 x S^1 among them, and no geometry. Surgery on a split
// link of two unknots is the sum of the two lens spaces (framing 0 gives
// S^2 x S^1).
TEST(NamedManifoldCheck, MakeAssemblingNamesConnectedSumsWhole) {
  constexpr int kMakeAssemblingId = 41;
  const struct {
    const char* framings[2];
    const char* name;
    const char* homology;
  } cases[] = {
      {{"2", "0"}, "RP^3          #S^2XS^1", "H_1=Z_2+Z"},
      {{"5/2", "0"}, "L(5,2)          #S^2XS^1", "H_1=Z_5+Z"},
      {{"0", "0"}, "2S^2XS^1", "H_1=Z+Z"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("link\ncode 1 2 3 -3 framing ") + c.framings[0] +
                             "\ncode -1 -2 4 -4 framing " + c.framings[1] + "\nend\n";
    for (int command : {kMakeAssemblingId, kRecognize}) {
      SCOPED_TRACE(text + " command " + std::to_string(command));
      const TCommandResult r = RunCommandOnText(command, text, TOptionValues{});
      ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
      EXPECT_NE(r.shown.find(c.name), std::string::npos) << r.shown;
      EXPECT_NE(r.shown.find(c.homology), std::string::npos) << r.shown;
      EXPECT_EQ(r.shown.find("Nongeometric"), std::string::npos) << r.shown;
    }
  }
  // The signature of the report: RP^3 # S^2 x S^1, its spine thickened with
  // two boundary spheres (one ball more than the name stands for).
  const TCommandResult r = RunCommandOnText(kMakeAssemblingId, "kLLAMPLkcddcffhhijjasssssssgok\n", TOptionValues{});
  EXPECT_NE(r.shown.find("RP^3          #S^2XS^1#1D^3\tH_1=Z_2+Z"), std::string::npos) << r.shown;
}

}  // namespace
