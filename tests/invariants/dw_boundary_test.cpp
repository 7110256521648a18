// The DW invariant of manifolds with boundary: the dual triangulation of a
// spine of a cusped manifold has a vertex for each cusp (a torus link); the
// raw state sum divided by 2^(b-1), b all vertices, is the sum over
// H^1(M^; Z/2) for M^ the manifold with its cusps coned off. It is the same on
// every triangulation of the manifold, equals the cohomology route's value,
// and the raw sum over all colourings (no cell held at 0) is exactly 2^(b-1)
// times it: a coboundary changes no weight, also at a cusp.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <memory>
#include <string>

#include "invariants/dw_calculator.h"
#include "invariants/dw_cohomology_sum.h"
#include "invariants/dw_pre_reductions.h"
#include "model/spine.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/dw_command_values.h"
#include "support/scoped_document.h"
#include "support/scrambled_triangulation.h"

namespace {

// The sum over the classes of H^1(M^; Z/2), by linear algebra.
std::string CohomologyValue(const std::string& text) {
  TScopedDocument parsed(text);
  if (!parsed.Ok()) return "no spine";
  TDWCohomologySum check;
  check.Setup(parsed.Spine());
  if (!check.Compute()) return "not computed";
  return check.NormalisedSum().get_str();
}

struct TKnownValue {
  const char* name;
  const char* signature;
  int tetrahedra;
  const char* value;
};

// m004 and m129 are exteriors of a knot and of a link in S^3: no class of
// H^1(M; Z/2) vanishes on every cusp torus, so H^1(M^; Z/2) = 0 and the
// value is 1. The others as an independent sum over the cusped census
// triangulations gave them (t07937) and the cohomology route does.
const TKnownValue kKnown[] = {
    {"m004", "cPcbbbiht", 2, "1"},
    {"m129", "eLMkbcddddedae", 4, "1"},
    {"m009", "dLQbccchhfo", 3, "0"},
    {"s147", "gLALQbcbfeffhhjhjxq", 6, "2"},
    {"t07937", "iLLLAQccdfgehghhqkhmqiwmu", 8, "4"},
};

TEST(DWBoundary, CuspedManifoldsHaveTheirValueOnEveryTriangulation) {
  unsigned seed = 3;
  for (const TKnownValue& c : kKnown) {
    SCOPED_TRACE(c.name);
    const TDWCommandValues given = DWCommandValues(c.signature);
    EXPECT_EQ(given.value, c.value);
    EXPECT_EQ(CohomologyValue(c.signature), c.value);
    for (int extra : {1, 3}) {
      const std::string other = ScrambledSignature(c.signature, c.tetrahedra + extra, seed++);
      ASSERT_FALSE(other.empty());
      EXPECT_EQ(DWCommandValues(other).value, c.value) << "on " << other;
    }
  }
  // Another minimal triangulation of t07937, with fewer vertex classes
  // after the splits than the census one.
  EXPECT_EQ(DWCommandValues("iLLLPQccdegghhhghftqgbvbf").value, "4");
}

// The raw sum over every colouring, without the gauge: 2^(b-1) times the
// value, b the vertex classes of the split spine (sphere and cusp alike).
TEST(DWBoundary, TheRawSumIsTheValueTimesTheCoboundaries) {
  for (const TKnownValue& c : kKnown) {
    SCOPED_TRACE(c.name);
    TScopedDocument parsed(c.signature);
    ASSERT_TRUE(parsed.Ok());
    std::unique_ptr<TSpine> built;
    TSpine& reduced = ReduceForDW(parsed.Spine(), built);
    TDWCalculator calculator;
    calculator.Setup(reduced);
    ASSERT_EQ(calculator.Compute(), TDWCalculator::kDone);
    EXPECT_FALSE(calculator.IsClosed());
    EXPECT_LT(calculator.SphereClassCount(), calculator.CornerClassCount());
    mpz_class expected(c.value);
    expected <<= calculator.CornerClassCount() - 1;
    EXPECT_EQ(calculator.Sum(), expected);
  }
}

// The report says what was summed: the closed report's lines, with the
// boundary surfaces told apart from the spheres.
TEST(DWBoundary, TheReportOfACuspedManifold) {
  const TCommandResult r = RunCommandOnText(26, "cPcbbbiht\n", TOptionValues{});
  ASSERT_EQ(r.outcome, TCommandOutcome::kDone) << r.shown;
  EXPECT_EQ(r.shown.rfind(" T_\r\n\r\n1\r\n% state sum ", 0), 0u) << r.shown;
  EXPECT_NE(r.shown.find(" boundary surfaces (1 of them the manifold's own, coned off), divided by 2^"),
            std::string::npos)
      << r.shown;
}

}  // namespace
