/*
 * Checks the rules that classify and refine a manifold description: ClassifyEntry appends derived
 * presentations to a description's chain, RefineEntry rewrites a summand in place into a simpler
 * type, and smaller helpers decide triviality, cutting and naming. Descriptions come from lens
 * codes, from single Seifert atoms, or from an annulus atom glued to itself and read by
 * BuildFromSpine as a torus bundle. Results are read back through GetNextPresentation, the summand
 * chain, the molecule's vertices and pairs, and CountsOf. Each test opens a TScopedModelHeap
 * before it makes any molecule.
 */
#include "recognition/entry_classification.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "molecule_fixture.h"
#include "recognition/description_building.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_recognition.h"
#include "recognition/result_table.h"
#include "recognition/seifert_geometry.h"
#include "support/model_heap.h"
#include "support/description_counts.h"

namespace {

// A type 3 summand on a single Seifert atom over the base with the fibres.
void MakeSeifertSummand(TManifoldDescription& d, int base, std::initializer_list<std::pair<int, int>> fibres) {
  // The molecule stays in the unique_ptr until its piece code is built; after release the
  // unique_ptr no longer deletes it, and the description holds the only pointer.
  auto table = std::make_unique<TObjectTable>();
  THandle v = SeifertAtom(*table, base, fibres);
  d.SetPieceCode(BuildPieceCode(v, 1));
  d.SetMolecule(table.release());
  // An ASSERT inside a void helper returns only from the helper, so the calling test still runs
  // on; the failure is recorded all the same.
  ASSERT_EQ(d.GetTypeCode(), kSeifertCode);
}

// The derived cases are L(4a, 2a-1): L(8,3) with a = 2, L(12,5) with a = 3, L(16,7) with a = 4.
// L(8,1) has the wrong q, and L(7,2) has a p that 4 does not divide.
TEST(EntryClassification, LensSpacesOfTheFormL4a2aMinus1GainTheirFibrationOverRP2) {
  TScopedModelHeap heap;
  struct TCase {
    int p, q;
    bool derived;
  };
  for (const TCase& c : {TCase{8, 3, true}, TCase{8, 1, false}, TCase{12, 5, true}, TCase{7, 2, false},
                         TCase{16, 7, true}}) {
    SCOPED_TRACE(testing::Message() << "L(" << c.p << "," << c.q << ")");
    TManifoldDescription d;
    d.SetLensCode(c.p, c.q);
    // A source and a complexity are set so that the checks below can see them carried over to the
    // derived presentation: complexity 5 and one source.
    d.AddSource(1, 7, 0);
    d.SetComplexity(5);
    // The call returns 1 whether or not a presentation is derived; only the chain after d shows
    // the difference.
    EXPECT_EQ(ClassifyEntry(d, TOptionValues()), 1);
    TManifoldDescription* next = d.GetNextPresentation();
    ASSERT_EQ(next != nullptr, c.derived);
    if (!c.derived) continue;
    EXPECT_EQ(next->GetTypeCode(), kSeifertCode);
    ASSERT_NE(next->GetMolecule(), nullptr);
    const auto vertices = MoleculeVertices(*next->GetMolecule());
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(TMoleculeVertex::Classify(vertices[0]), kBaseProjectivePlane);
    int a = 0, b = 0;
    ASSERT_EQ(TMoleculeVertex::PairAt(vertices[0], 0, a, b), 1);
    // The single pair of the fibration over RP^2 starts with a = p / 4, for example 3 for L(12,5).
    EXPECT_EQ(a, c.p / 4);
    EXPECT_EQ(next->GetComplexity(), 5);
    EXPECT_EQ(next->CountSources(), 1);
    // Classifying again finds the presentation in the chain and adds none.
    EXPECT_EQ(ClassifyEntry(d, TOptionValues()), 1);
    EXPECT_EQ(next->GetNextPresentation(), nullptr);
  }
}

TEST(EntryClassification, TrivialSummandsBecomeS3OrS2xS1AndKeepTheirCounts) {
  TScopedModelHeap heap;
  {
    SCOPED_TRACE("Seifert over S^2 with the fibre (1,0)");
    TManifoldDescription d;
    MakeSeifertSummand(d, kBaseSphere, {{1, 0}});
    // The counts are read back in the same order. The middle count rises by one for the fibre
    // (1,0) over S^2, so (2,1,1) becomes (2,2,1).
    d.SetBoundaryCounts(2, 1, 1);
    EXPECT_EQ(RefineEntry(d), 1);
    EXPECT_EQ(d.GetTypeCode(), kTrivialCode);
    // Once the summand is trivial, its molecule is dropped.
    EXPECT_EQ(d.GetMolecule(), nullptr);
    EXPECT_EQ(CountsOf(d), (TCounts{2, 2, 1}));
  }
  struct TLens {
    int p, q, s2xs1;
  };
  // L(0,1) adds one to the middle count and L(1,0) adds nothing, so (1,0,0) becomes (1,1,0) and
  // (1,0,0) respectively.
  for (const TLens& c : {TLens{0, 1, 1}, TLens{1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "L(" << c.p << "," << c.q << ")");
    TManifoldDescription d;
    d.SetLensCode(c.p, c.q);
    d.SetBoundaryCounts(1, 0, 0);
    EXPECT_EQ(RefineEntry(d), 1);
    EXPECT_EQ(d.GetTypeCode(), kTrivialCode);
    EXPECT_EQ(CountsOf(d), (TCounts{1, c.s2xs1, 0}));
  }
}

TEST(EntryClassification, PiecesWithExceptionalFibresAreNotRefined) {
  TScopedModelHeap heap;
  TManifoldDescription fibred;
  MakeSeifertSummand(fibred, kBaseSphere, {{2, 1}, {3, 1}, {5, -4}});
  TManifoldDescription overDisk;
  MakeSeifertSummand(overDisk, kBaseDisk, {{1, 0}});
  TManifoldDescription lens;
  lens.SetLensCode(5, 2);
  // Each type is recorded before the counts are set, so the checks show that RefineEntry returned
  // 0 and changed neither the type nor the counts (0,1,0).
  for (TManifoldDescription* d : {&fibred, &overDisk, &lens}) {
    const int type = d->GetTypeCode();
    d->SetBoundaryCounts(0, 1, 0);
    EXPECT_EQ(RefineEntry(*d), 0);
    EXPECT_EQ(d->GetTypeCode(), type);
    EXPECT_EQ(CountsOf(*d), (TCounts{0, 1, 0}));
  }
}

TEST(EntryClassification, TrivialManifolds) {
  TScopedModelHeap heap;
  struct TCase {
    int p, q, trivial;
  };
  // Among lens spaces, only L(1,0), L(2,1) and L(3,1) count as trivial here; L(4,1) and L(5,2) do
  // not.
  for (const TCase& c : {TCase{1, 0, 1}, TCase{2, 1, 1}, TCase{3, 1, 1}, TCase{4, 1, 0}, TCase{5, 2, 0}}) {
    TManifoldDescription d;
    d.SetLensCode(c.p, c.q);
    EXPECT_EQ(IsTrivialManifold(d), c.trivial) << "L(" << c.p << "," << c.q << ")";
  }
  TManifoldDescription sphere;
  sphere.SetTrivialCode();
  EXPECT_EQ(IsTrivialManifold(sphere), 1);
  TManifoldDescription withHandle;
  withHandle.SetTrivialCode();
  // A trivial code alone is trivial, but once the counts (0,1,0) are set it no longer is.
  withHandle.SetBoundaryCounts(0, 1, 0);
  EXPECT_EQ(IsTrivialManifold(withHandle), 0);
}

TEST(EntryClassification, OnlyAFirstZeroPairMarksAPieceToCut) {
  TScopedModelHeap heap;
  TObjectTable table;
  // A virtual atom stands first in the table and is later joined by a virtual edge, so the search
  // has to pass over a non-Seifert atom.
  THandle open(table.NewAtom(kVirtualAtom));
  // Here the pair (0,1) stands second, after (2,1), and the search finds nothing while this is the
  // only Seifert atom.
  THandle late = SeifertAtom(table, kBaseAnnulus, {{2, 1}, {0, 1}});
  EXPECT_EQ(FindZeroPairPiece(table), nullptr);
  THandle first = SeifertAtom(table, kBaseAnnulus, {{0, 1}, {3, 1}});
  THandle second = SeifertAtom(table, kBaseAnnulus, {{0, 1}});
  Glue(table, open, late, 1, 0, 0, 1, kVirtualMoleculeEdge);
  Glue(table, late, first, 0, 1, 1, 0);
  Glue(table, first, second, 0, 1, 1, 0);
  // Both first and second start with (0,1), yet first is expected, the one made earlier in the
  // table.
  EXPECT_EQ(FindZeroPairPiece(table), static_cast<TObjectHeader*>(first));
}

}  // namespace

namespace {

TEST(EntryClassification, PiecesOverRP2WithoutObstructionBecomeLensSpaces) {
  TScopedModelHeap heap;
  {
    SCOPED_TRACE("fibre (2,1) over RP^2 is L(8,3)");
    TManifoldDescription d;
    // This is the inverse of the first test, where L(8,3) gained a fibration over RP^2 with a
    // first pair a = 2.
    MakeSeifertSummand(d, kBaseProjectivePlane, {{2, 1}});
    d.SetBoundaryCounts(0, 1, 0);
    EXPECT_EQ(RefineEntry(d), 1);
    int p = 0, q = 0;
    ASSERT_EQ(d.GetLensParameters(p, q), 1);
    EXPECT_EQ(p, 8);
    EXPECT_EQ(q, 3);
    EXPECT_EQ(d.GetMolecule(), nullptr);
    EXPECT_EQ(CountsOf(d), (TCounts{0, 1, 0}));
  }
  {
    SCOPED_TRACE("no fibre over RP^2 is RP^3 # RP^3; later summands stay behind");
    TManifoldDescription d;
    // With no fibre, the summand splits into two L(2,·) summands. The lens summand L(5,2) that was
    // chained behind it ends up third, so the count is 3.
    MakeSeifertSummand(d, kBaseProjectivePlane, {});
    auto rest = std::make_unique<TManifoldDescription>();
    rest->SetLensCode(5, 2);
    d.SetNextSummand(std::move(rest));
    EXPECT_EQ(RefineEntry(d), 1);
    ASSERT_EQ(d.CountSummands(), 3);
    int p = 0, q = 0;
    ASSERT_EQ(d.GetLensParameters(p, q), 1);
    EXPECT_EQ(p, 2);
    ASSERT_EQ(d.GetNextSummand()->GetLensParameters(p, q), 1);
    EXPECT_EQ(p, 2);
    ASSERT_EQ(d.GetNextSummand()->GetNextSummand()->GetLensParameters(p, q), 1);
    EXPECT_EQ(p, 5);
  }
  {
    SCOPED_TRACE("fibre (3,2) over RP^2 is a prism manifold: it takes its fibration over S^2");
    TManifoldDescription d;
    MakeSeifertSummand(d, kBaseProjectivePlane, {{3, 2}});
    d.SetBoundaryCounts(0, 1, 0);
    // A summand is chained behind to show that a prism refinement keeps it rather than dropping
    // it.
    d.SetNextSummand(std::make_unique<TManifoldDescription>());
    d.GetNextSummand()->SetLensCode(5, 2);
    EXPECT_EQ(RefineEntry(d), 1);
    EXPECT_EQ(d.GetTypeCode(), kSeifertCode);
    ASSERT_NE(d.GetMolecule(), nullptr);
    EXPECT_EQ(TMoleculeVertex::Classify(MoleculeVertices(*d.GetMolecule())[0]), kBaseSphere);
    EXPECT_EQ(CountsOf(d), (TCounts{0, 1, 0}));
    ASSERT_NE(d.GetNextSummand(), nullptr);
    // The same as the fibration over S^2 that the classification derives.
    TManifoldDescription prism;
    MakeSeifertSummand(prism, kBaseProjectivePlane, {{3, 2}});
    // Only the chain is used here; the return value is not checked.
    ClassifyEntry(prism, TOptionValues());
    ASSERT_NE(prism.GetNextPresentation(), nullptr);
    TManifoldDescription refined;
    MakeSeifertSummand(refined, kBaseProjectivePlane, {{3, 2}});
    ASSERT_EQ(RefineEntry(refined), 1);
    // Refining in place and classifying must reach the same fibration over S^2, compared by
    // molecule code.
    EXPECT_EQ(TManifoldDescription::CompareMoleculeNodes(refined, *prism.GetNextPresentation()), kCodeEqual);
  }
  {
    SCOPED_TRACE("the flat manifold over the Klein bottle and a torus bundle of trace 0");
    TManifoldDescription klein;
    MakeSeifertSummand(klein, kBaseKleinBottle, {});
    EXPECT_EQ(RefineEntry(klein), 1);
    EXPECT_EQ(TMoleculeVertex::Classify(MoleculeVertices(*klein.GetMolecule())[0]), kBaseSphere);
    auto molecule = std::make_unique<TObjectTable>();
    THandle v(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(v, kBaseAnnulus);
    // Glued to itself as (0,-1,-1,0), which is the monodromy (0,-1,1,0) of trace 0 under the sign
    // rule used in the bundle tests below. RefineEntry turns it into a Seifert piece.
    Glue(*molecule, v, v, 0, -1, -1, 0);
    TManifoldDescription bundle;
    BuildFromSpine(bundle, *molecule, -1, TOptionValues());
    ASSERT_EQ(bundle.GetTypeCode(), kBundleCode);
    EXPECT_EQ(RefineEntry(bundle), 1);
    EXPECT_EQ(bundle.GetTypeCode(), kSeifertCode);
    // An Anosov bundle stays.
    auto anosov = std::make_unique<TObjectTable>();
    THandle w(anosov->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(w, kBaseAnnulus);
    // The gluing (-2,1,-1,1) is the monodromy (2,1,1,1) of trace 3, so RefineEntry returns 0 and
    // the bundle stays.
    Glue(*anosov, w, w, -2, 1, -1, 1);
    TManifoldDescription hyperbolicMonodromy;
    BuildFromSpine(hyperbolicMonodromy, *anosov, -1, TOptionValues());
    ASSERT_EQ(hyperbolicMonodromy.GetTypeCode(), kBundleCode);
    EXPECT_EQ(RefineEntry(hyperbolicMonodromy), 0);
  }
}

// The flat manifold over the Klein bottle gains both of its other
// presentations: the torus bundle and the fibration over the sphere that
// RefineEntry rewrites it to; with an obstruction only the bundle.
TEST(EntryClassification, TheKleinBottleWithoutFibresGainsItsFibrationOverTheSphere) {
  TScopedModelHeap heap;
  // An obstruction of 1 is given as the pair (1,1) on the same base.
  for (const int obstruction : {0, 1}) {
    SCOPED_TRACE(obstruction);
    TManifoldDescription klein;
    if (obstruction == 0)
      MakeSeifertSummand(klein, kBaseKleinBottle, {});
    else
      MakeSeifertSummand(klein, kBaseKleinBottle, {{1, 1}});
    EXPECT_EQ(ClassifyEntry(klein, TOptionValues()), 1);
    TManifoldDescription refined;
    // The reference is built without the obstruction each time, so with obstruction 1 no
    // presentation can equal it.
    MakeSeifertSummand(refined, kBaseKleinBottle, {});
    ASSERT_EQ(RefineEntry(refined), 1);
    int bundles = 0;
    int overSphere = 0;
    // The whole chain is walked because the presentations can come in either order. The counts,
    // not their places, are checked.
    for (const TManifoldDescription* p = klein.GetNextPresentation(); p != nullptr; p = p->GetNextPresentation()) {
      bundles += p->GetTypeCode() == kBundleCode ? 1 : 0;
      overSphere += TManifoldDescription::CompareMoleculeNodes(*p, refined) == kCodeEqual ? 1 : 0;
    }
    EXPECT_EQ(bundles, 1);
    EXPECT_EQ(overSphere, obstruction == 0 ? 1 : 0);
  }
}

}  // namespace

// Torus bundles by the trace of their monodromy: the elliptic and parabolic
// ones gain a Seifert presentation, an Anosov one (trace 3) none.
TEST(EntryClassification, TorusBundlesOfSmallTraceGainTheirSeifertFibration) {
  TScopedModelHeap heap;
  struct TCase {
    int m11, m12, m21, m22;
    // A base of 0 marks the case that must gain no presentation; the number of fibres is then
    // unused.
    int base;  // of the derived presentation; 0: none
    int fibres;
  };
  // Traces run 0, 1, -1, 2, -2 and 3. Only the last one, whose trace exceeds 2 in absolute value,
  // gains nothing.
  const TCase cases[] = {
      {0, -1, 1, 0, kBaseSphere, 3},        // order 4
      {1, -1, 1, 0, kBaseSphere, 3},        // order 6
      {-1, -1, 1, 0, kBaseSphere, 3},       // order 3
      {1, 1, 0, 1, kBaseTorus, 1},          // parabolic
      {-1, 1, 0, -1, kBaseKleinBottle, 1},  // minus parabolic
      {2, 1, 1, 1, 0, 0},                   // Anosov
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m11 << " " << c.m12 << " " << c.m21 << " " << c.m22);
    auto molecule = std::make_unique<TObjectTable>();
    THandle v(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(v, kBaseAnnulus);
    // The first and third entries are negated on gluing, so the table lists the monodromy itself.
    // For example, (0,-1,1,0) is glued as (0,-1,-1,0).
    Glue(*molecule, v, v, -c.m11, c.m12, -c.m21, c.m22);
    TManifoldDescription d;
    BuildFromSpine(d, *molecule, -1, TOptionValues());
    ASSERT_EQ(d.GetTypeCode(), kBundleCode);
    EXPECT_EQ(ClassifyEntry(d, TOptionValues()), 1);
    const TManifoldDescription* derived = d.GetNextPresentation();
    ASSERT_EQ(derived != nullptr, c.base != 0);
    if (derived == nullptr) continue;
    EXPECT_EQ(derived->GetTypeCode(), kSeifertCode);
    const auto vertices = MoleculeVertices(*derived->GetMolecule());
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(TMoleculeVertex::Classify(vertices[0]), c.base);
    int exceptional = 0;
    // A pair counts as exceptional when its first component exceeds 1. Over the sphere, the three
    // finite-order cases each carry three such pairs; over the torus or Klein bottle there are
    // none.
    for (int i = 0; i < TMoleculeVertex::PairCount(vertices[0]); ++i)
      exceptional += TMoleculeVertex::PairComponent(vertices[0], i, 0) > 1 ? 1 : 0;
    EXPECT_EQ(exceptional, c.base == kBaseSphere ? 3 : 0);
  }
}

// Each derived presentation, classified in turn, leads back to the manifold
// it came from: the rules for bundles, Seifert manifolds and lens spaces are
// inverse to each other.
TEST(EntryClassification, DerivedPresentationsLeadBack) {
  TScopedModelHeap heap;
  auto bundle = [](int m11, int m12, int m21, int m22) {
    auto molecule = std::make_unique<TObjectTable>();
    THandle v(molecule->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(v, kBaseAnnulus);
    Glue(*molecule, v, v, -m11, m12, -m21, m22);
    return molecule;
  };
  // SeifertAtom may add a pair or normalise the given ones, so each case is compared by code after
  // BuildFromSpine, not by its pairs.
  auto seifert = [](int base, std::initializer_list<std::pair<int, int>> fibres) {
    auto molecule = std::make_unique<TObjectTable>();
    SeifertAtom(*molecule, base, fibres);
    return molecule;
  };
  struct TCase {
    const char* what;
    std::unique_ptr<TObjectTable> molecule;
  };
  std::vector<TCase> cases;
  cases.push_back({"bundle of order 4", bundle(0, -1, 1, 0)});
  cases.push_back({"bundle of order 6", bundle(1, -1, 1, 0)});
  cases.push_back({"bundle of order 3", bundle(-1, -1, 1, 0)});
  cases.push_back({"parabolic bundle", bundle(1, 3, 0, 1)});
  cases.push_back({"minus parabolic bundle", bundle(-1, 2, 0, -1)});
  cases.push_back({"prism manifold over RP^2", seifert(kBaseProjectivePlane, {{5, 2}})});
  cases.push_back({"L(12,5) over RP^2", seifert(kBaseProjectivePlane, {{3, 1}})});
  cases.push_back({"prism manifold over S^2", seifert(kBaseSphere, {{2, 1}, {2, 1}, {5, 2}})});
  cases.push_back({"flat manifold over S^2(2,2,2,2)", seifert(kBaseSphere, {{2, 1}, {2, 1}, {2, 1}, {2, -3}})});
  for (TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldDescription original;
    BuildFromSpine(original, *c.molecule, -1, TOptionValues());
    ClassifyEntry(original, TOptionValues());
    const TManifoldDescription* derived = original.GetNextPresentation();
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(derived->GetMolecule(), nullptr);
    // A derived presentation equal to its source would make the round trip meaningless, so it must
    // differ.
    EXPECT_NE(TManifoldDescription::CompareMoleculeNodes(original, *derived), kCodeEqual);
    TManifoldDescription again;
    BuildFromSpine(again, *derived->GetMolecule(), -1, TOptionValues());
    ClassifyEntry(again, TOptionValues());
    bool back = false;
    // The whole chain of the second classification is searched, since one manifold can gain
    // several presentations, as the flat case below gains two.
    for (const TManifoldDescription* p = again.GetNextPresentation(); p != nullptr; p = p->GetNextPresentation())
      back = back || TManifoldDescription::CompareMoleculeNodes(*p, original) == kCodeEqual;
    EXPECT_TRUE(back) << "types " << original.GetTypeCode() << " -> " << derived->GetTypeCode();
  }
}

// The flat manifold with monodromy -1 reached through its fibration over
// the sphere, (2,1)^4 with the obstruction (1,-2), gains the other two: over
// the Klein bottle without fibres, and the torus bundle of -1. Neither keeps
// an exceptional fibre.
TEST(EntryClassification, TheFlatManifoldOverTheSphereWithFourFibresOfOrderTwoGainsItsOtherPresentations) {
  TScopedModelHeap heap;
  auto build = [](TManifoldDescription& d, std::unique_ptr<TObjectTable> molecule) {
    BuildFromSpine(d, *molecule, -1, TOptionValues());
  };
  auto seifert = [](int base, std::initializer_list<std::pair<int, int>> fibres) {
    auto molecule = std::make_unique<TObjectTable>();
    SeifertAtom(*molecule, base, fibres);
    return molecule;
  };
  TManifoldDescription overSphere;
  build(overSphere, seifert(kBaseSphere, {{2, 1}, {2, 1}, {2, 1}, {2, -3}}));
  ASSERT_EQ(overSphere.GetTypeCode(), kSeifertCode);
  const THandle vertex = MoleculeVertices(*overSphere.GetMolecule()).front();
  // Four pairs are given, and a fifth pair (1,-2) holds the obstruction. The (2,-3) pair is stored
  // as (2,1), and the sum of b/a stays 0: 3·1/2 - 3/2 before, 4·1/2 - 2 after.
  ASSERT_EQ(TMoleculeVertex::PairCount(vertex), 5);
  EXPECT_EQ(TMoleculeVertex::PairComponent(vertex, 4, 0), 1);
  EXPECT_EQ(TMoleculeVertex::PairComponent(vertex, 4, 1), -2);

  TManifoldDescription klein;
  build(klein, seifert(kBaseKleinBottle, {}));
  TManifoldDescription bundle;
  auto loop = std::make_unique<TObjectTable>();
  THandle v(loop->NewAtom(kSeifertAtom));
  TMoleculeVertex::ResetByType(v, kBaseAnnulus);
  // Under the sign rule, (1,0,0,-1) is the monodromy (-1,0,0,-1).
  Glue(*loop, v, v, 1, 0, 0, -1);  // monodromy -1
  build(bundle, std::move(loop));
  ASSERT_EQ(bundle.GetTypeCode(), kBundleCode);

  EXPECT_EQ(ClassifyEntry(overSphere, TOptionValues()), 1);
  int presentations = 0;
  bool toKlein = false;
  bool toBundle = false;
  for (const TManifoldDescription* p = overSphere.GetNextPresentation(); p != nullptr; p = p->GetNextPresentation()) {
    ++presentations;
    toKlein = toKlein || TManifoldDescription::CompareMoleculeNodes(*p, klein) == kCodeEqual;
    toBundle = toBundle || TManifoldDescription::CompareMoleculeNodes(*p, bundle) == kCodeEqual;
  }
  // There must be exactly two presentations, one equal to each reference; a duplicate would raise
  // the count.
  EXPECT_EQ(presentations, 2);
  EXPECT_TRUE(toKlein);
  EXPECT_TRUE(toBundle);
  // Four fibres of order 2 with another obstruction are not flat: nothing.
  TManifoldDescription twisted;
  // The sum of b/a is 4·1/2 - 3 = -1, not 0, so the classification returns 1 but adds no
  // presentation.
  build(twisted, seifert(kBaseSphere, {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {1, -3}}));
  EXPECT_EQ(ClassifyEntry(twisted, TOptionValues()), 1);
  EXPECT_EQ(twisted.GetNextPresentation(), nullptr);
}

// Without a pattern the homology decides: a piece over the sphere with
// three pairs, infinite homology and flat or Nil geometry is left open
// unless the entry also has a torus-bundle presentation; finite or unknown
// homology, another geometry or another number of pairs names it. The
// pieces are made by hand (three pairs without the unit pair last), as the
// rule reads the pairs as they stand.
TEST(EntryClassification, HomologyDecidesASeifertPieceWithoutPattern) {
  TScopedModelHeap heap;
  struct TCase {
    const char* what;
    std::vector<std::pair<int, int>> fibres;
    int geometry;
    std::vector<std::int32_t> homology;
    bool bundle;
    int named;
  };
  // The homology vectors stand as the case names read them: {3,0} and {0} are infinite, {3,3} is
  // finite, and an empty vector is unknown.
  const std::vector<TCase> cases = {
      {"flat, infinite homology", {{3, 1}, {3, 1}, {3, -2}}, kGeometryFlat, {3, 0}, false, 0},
      {"flat, free homology", {{3, 1}, {3, 1}, {3, -2}}, kGeometryFlat, {0}, false, 0},
      {"flat, with a bundle presentation", {{3, 1}, {3, 1}, {3, -2}}, kGeometryFlat, {3, 0}, true, 1},
      {"flat, finite homology", {{3, 1}, {3, 1}, {3, -2}}, kGeometryFlat, {3, 3}, false, 1},
      {"flat, homology unknown", {{3, 1}, {3, 1}, {3, -2}}, kGeometryFlat, {}, false, 1},
      {"Nil, infinite homology", {{3, 1}, {3, 1}, {3, -1}}, kGeometryNil, {0}, false, 0},
      {"elliptic", {{2, 1}, {3, 1}, {5, -4}}, kGeometryElliptic, {0}, false, 1},
      {"four pairs", {{2, 1}, {3, 1}, {7, 1}, {1, -1}}, kGeometrySL2R, {0}, false, 1},
      {"a pattern", {{3, 1}, {3, 1}, {3, 1}, {1, -1}}, kGeometryFlat, {3, 0}, false, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TManifoldDescription d;
    auto table = std::make_unique<TObjectTable>();
    THandle v(table->NewAtom(kSeifertAtom));
    TMoleculeVertex::ResetByType(v, kBaseSphere);
    for (const auto& [a, b] : c.fibres) TMoleculeVertex::AddPair(v, a, b);
    d.SetPieceCode(BuildPieceCode(v, 1));
    d.SetMolecule(table.release());
    // The geometry is set here because IsNamedSeifertEntry reads it. The assert confirms that each
    // hand-made piece has the geometry its case expects.
    ClassifyGeometry(d);
    ASSERT_EQ(d.GetGeometry(), c.geometry);
    EXPECT_EQ(IsNamedSeifertEntry(d, c.homology, c.bundle), c.named);
    // The bundle flag exists only as an argument. The description itself has no bundle
    // presentation, so ClassifyEntry would not see it.
    if (c.bundle) continue;
    // The same through the classification, the homology in the code.
    if (!c.homology.empty()) d.AppendInvariants(c.homology);
    EXPECT_EQ(ClassifyEntry(d, TOptionValues()), c.named);
  }
}

// The result table takes such a piece as not yet named: a Till Main search
// goes on; a piece of the same shape with finite homology is named.
TEST(EntryClassification, TheResultTableLeavesAnOpenSeifertPieceUnrecognised) {
  TScopedModelHeap heap;
  for (const bool infinite : {true, false}) {
    SCOPED_TRACE(infinite);
    TManifoldTable table;
    auto d = std::make_unique<TManifoldDescription>();
    MakeSeifertSummand(*d, kBaseSphere, {{3, 1}, {3, 1}, {3, -2}});
    ClassifyGeometry(*d);
    d->AppendInvariants(infinite ? std::vector<std::int32_t>{3, 0} : std::vector<std::int32_t>{3, 3});
    d->SetComplexity(4);
    int index = -1;
    // LookUp takes ownership of the description and gives back its index in both cases. Only
    // finite homology yields kLookupRecognised and an entry marked as recognised.
    const int code = table.LookUp(index, std::move(d));
    EXPECT_EQ(code == kLookupRecognised, !infinite) << code;
    ASSERT_GE(index, 0);
    EXPECT_EQ(table.IsEntryRecognised(index), infinite ? 0 : 1);
  }
}
