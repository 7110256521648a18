// The DW invariant and the group presentations over the whole closed census
// sample (up to ten tetrahedra): DW against the order-3 Turaev-Viro sum, and
// the abelianised simplest presentation against the published homology.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <memory>

#include "invariants/dw_calculator.h"
#include "invariants/dw_cohomology_sum.h"
#include "invariants/dw_pre_reductions.h"
#include "invariants/group_presentation_search.h"
#include "invariants/turaev_viro_calculator.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "tests/support/abelianised_homology.h"
#include "support/census_table_support.h"

namespace {

// Rescales the normalised cohomology value by 2^(s-1), with s taken from SpineSphereCount(), and
// compares it with the constant coefficient of the order-3 Turaev-Viro result for every census
// spine.
TEST(DWCensus, EqualsTheOrderThreeTuraevViroSumOnEverySpine) {
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  if (census.empty()) GTEST_SKIP() << "cannot read tests/data/census/closed-census-sample.tsv";
  for (const TClosedCensusEntry& entry : census) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(entry.signature.c_str(), TOptionValues{}), 0)
        << entry.name;
    TTuraevViroCalculator turaevViro;
    turaevViro.Setup(document.Spine());
    // FullResult(3) is only read after this run reports kTuraevViroDone.
    ASSERT_EQ(turaevViro.ComputeOrder(3, kTuraevViroFull, -1, nullptr), kTuraevViroDone);
    TDWCohomologySum dw;
    dw.Setup(document.Spine());
    ASSERT_TRUE(dw.Compute()) << entry.name;
    mpq_class expected = dw.NormalisedSum();
    // Undoes the normalisation: with SpineSphereCount() = 3, the factor is 1 << 2 = 4, so a
    // normalised value of 1 is compared with a coefficient of 4.
    expected *= mpz_class(1) << (dw.Complex().SpineSphereCount() - 1);
    EXPECT_EQ(expected, turaevViro.FullResult(3)->Coefficient(0)) << entry.name;
  }
}

TEST(DWCensus, TheStateSumEqualsTheLinearAlgebraOnTheWholeSample) {
  // The state sum on the split spine, taken over its tree decomposition with
  // the gauge fixed, against the sum over H^1 found by linear algebra.
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  if (census.empty()) GTEST_SKIP() << "cannot read tests/data/census/closed-census-sample.tsv";
  for (const TClosedCensusEntry& entry : census) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(entry.signature.c_str(), TOptionValues{}), 0)
        << entry.name;
    TDWCohomologySum check;
    check.Setup(document.Spine());
    ASSERT_TRUE(check.Compute()) << entry.name;
    // ReduceForDW may return a spine held in built rather than the given one, so built has to
    // outlive every use of dw in this iteration.
    std::unique_ptr<TSpine> built;
    TDWCalculator dw;
    dw.Setup(ReduceForDW(document.Spine(), built));
    ASSERT_EQ(dw.Compute(), TDWCalculator::kDone) << entry.name;
    mpq_class value(dw.Sum());
    // The raw sum carries a factor of 2^(c-1), where c is the corner class count; for example, a
    // raw 4 with c = 3 becomes 4 / 4 = 1.
    value /= mpz_class(1) << (dw.CornerClassCount() - 1);
    EXPECT_EQ(value, check.NormalisedSum()) << entry.name << " " << entry.signature;
  }
}

// The homology comes from the searched presentation, not the built one, so any search step that
// changed the group would show up here.
TEST(GroupPresentationCensus, AbelianisationIsTheHomologyOfEverySpine) {
  const std::vector<TClosedCensusEntry> census = ReadClosedCensusSample();
  if (census.empty()) GTEST_SKIP() << "cannot read tests/data/census/closed-census-sample.tsv";
  for (const TClosedCensusEntry& entry : census) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(entry.signature.c_str(), TOptionValues{}), 0)
        << entry.name;
    TGroupPresentation p;
    p.Build(document.Spine());
    // best starts as a copy of p, so even a search that finds nothing shorter leaves a full
    // presentation to abelianise.
    TGroupPresentation best = p;
    SearchGroupPresentation(p, best, 20000);
    EXPECT_EQ(AbelianisedHomology(best), entry.homology) << entry.name;
    // The search may keep the generator count or lower it, but must never raise it above the built
    // presentation's.
    EXPECT_LE(best.GeneratorCount(), p.GeneratorCount()) << entry.name;
  }
}

}  // namespace
