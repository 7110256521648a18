// The DW command on connected sums: the splitting of loop edges comes to an
// end on every spine, and the value is multiplicative over the summands
// (H^1 of a sum is the sum of the summands' H^1, and x^3 evaluates summand by
// summand), agrees with the order-3 Turaev-Viro sum of the same spine and
// does not depend on the triangulation.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "invariants/dw_cohomology_sum.h"
#include "invariants/turaev_viro_calculator.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/connected_sum_triangulation.h"
#include "support/dw_command_values.h"
#include "support/scoped_document.h"
#include "support/scrambled_triangulation.h"

namespace {

struct TLensSummand {
  const char* name;
  const char* signature;
  int order;  // of H_1
  int dw;     // 2 for L(4k,q), 0 for L(4k+2,q), 1 for odd order
};

const TLensSummand kLensSpaces[] = {{"RP3", "cPcbbbahh", 2, 0},
                                    {"L(3,1)", "cPcbbbaai", 3, 1},
                                    {"L(4,1)", "bkaajj", 4, 2},
                                    {"L(5,2)", "bkaajn", 5, 1},
                                    {"L(8,3)", "cMcabbjqs", 8, 2}};

// The homology command's line for Z_a + Z_b + Z_c: the invariant factors.
std::string HomologyLine(std::vector<int> orders) {
  for (std::size_t i = 0; i < orders.size(); ++i) {
    for (std::size_t j = i + 1; j < orders.size(); ++j) {
      const int g = std::gcd(orders[i], orders[j]);
      orders[j] = orders[i] / g * orders[j];
      orders[i] = g;
    }
  }
  std::string line;
  for (int order : orders) {
    if (order > 1) line += (line.empty() ? "" : "+") + std::string("Z_") + std::to_string(order);
  }
  return "H_1=" + (line.empty() ? std::string("0") : line);
}

std::string HomologyOf(const std::string& text) {
  constexpr int kHomologyGroup = 23;
  const std::string shown = RunCommandOnText(kHomologyGroup, text, TOptionValues{}).shown;
  return shown.substr(0, shown.find("\r\n"));
}

// The order-3 Turaev-Viro sum of the document's spine divided by the factor
// 2 of each boundary sphere after the first: DW's value on a closed manifold.
mpq_class TuraevViroOrderThreeValue(const std::string& text) {
  TScopedDocument parsed(text);
  EXPECT_TRUE(parsed.Ok()) << text;
  TTuraevViroCalculator turaevViro;
  turaevViro.Setup(parsed.Spine());
  EXPECT_EQ(turaevViro.ComputeOrder(3, kTuraevViroFull, -1, nullptr), kTuraevViroDone) << text;
  TDWCohomologySum spheres;
  spheres.Setup(parsed.Spine());
  mpq_class value = turaevViro.FullResult(3)->Coefficient(0);
  value /= mpz_class(1) << (spheres.Complex().SpineSphereCount() - 1);
  return value;
}

TEST(DWConnectedSum, SpinesWhoseLoopEdgesOnceSplitWithoutEnd) {
  // Sums of three lens spaces whose pre-reductions were refused as endless:
  // a tetrahedron holding a loop edge twice on a face whose other detail is
  // glued to itself.
  const struct {
    const char* name;
    const char* signature;
    const char* value;
  } cases[] = {{"L(3,1)#L(4,1)#L(4,1)", "iLLLPQcaegdehfghbiibjabjn", "4"},
               {"RP3#RP3#RP3", "kLAwvAQkabcdfigjhijjfjmgqbabwj", "0"},
               {"RP3#RP3#RP3", "jLAPzLQabceefghiinckvvebgaw", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.signature);
    EXPECT_EQ(DWCommandValues(c.signature).value, c.value);
    EXPECT_EQ(TuraevViroOrderThreeValue(c.signature).get_str(), c.value);
  }
}

TEST(DWConnectedSum, EverySumOfThreeLensSpacesHasTheProductOfTheirValues) {
  // The 35 sums of three of five lens spaces (with repetition), each on the
  // triangulation glued from the summands' census ones and on another.
  constexpr int kLens = static_cast<int>(std::size(kLensSpaces));
  unsigned seed = 3;
  int sums = 0;
  for (int a = 0; a < kLens; ++a) {
    for (int b = a; b < kLens; ++b) {
      for (int c = b; c < kLens; ++c) {
        const TLensSummand* s[] = {&kLensSpaces[a], &kLensSpaces[b], &kLensSpaces[c]};
        const std::string name = std::string(s[0]->name) + "#" + s[1]->name + "#" + s[2]->name;
        const std::string glued = ConnectedSumSignature({s[0]->signature, s[1]->signature, s[2]->signature});
        ASSERT_FALSE(glued.empty()) << name;
        SCOPED_TRACE(name + " " + glued);
        EXPECT_EQ(HomologyOf(glued), HomologyLine({s[0]->order, s[1]->order, s[2]->order}));
        const std::string value = std::to_string(s[0]->dw * s[1]->dw * s[2]->dw);
        EXPECT_EQ(DWCommandValues(glued).value, value);
        EXPECT_EQ(TuraevViroOrderThreeValue(glued).get_str(), value);
        const std::string other = ScrambledSignature(glued, 24, seed++);
        ASSERT_FALSE(other.empty());
        EXPECT_EQ(DWCommandValues(other).value, value) << "on " << other;
        ++sums;
      }
    }
  }
  EXPECT_EQ(sums, 35);
}

constexpr const char* kWeeksManifold = "jLvAMPQadfgghhiiijaqgjqxims";

TEST(DWConnectedSum, SumsOfWeeksManifoldsWithMoreThanSixtyThreeVertexClasses) {
  // H^1(Weeks; Z_2) = 0, so every sum of Weeks manifolds has the value 1 and
  // the raw sum 2^(b-1). The split spines of these triangulations of the sum
  // of four have up to 68 vertex classes, past a 64-bit raw sum.
  const std::string glued = ConnectedSumSignature({kWeeksManifold, kWeeksManifold, kWeeksManifold, kWeeksManifold});
  ASSERT_FALSE(glued.empty());
  int wide = 0;
  for (const std::string& text :
       {glued, ScrambledSignature(glued, 60, 2), ScrambledSignature(glued, 60, 5)}) {
    SCOPED_TRACE(text);
    const TDWCommandValues values = DWCommandValues(text);
    EXPECT_EQ(values.value, "1");
    const mpz_class raw(values.rawSum);
    const std::size_t bits = mpz_sizeinbase(raw.get_mpz_t(), 2);
    EXPECT_EQ(raw, mpz_class(1) << (bits - 1)) << "2^(b-1)";
    wide += raw >= mpz_class(1) << 63 ? 1 : 0;
  }
  EXPECT_GE(wide, 1);
}

}  // namespace
