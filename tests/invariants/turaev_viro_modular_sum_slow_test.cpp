// The sweep modulo primes on hyperbolic census manifolds: the highest orders
// against the values found before in the field (which agree with an
// independent program), and both parts against the exact tree sum up to
// order 11.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invariants/turaev_viro_calculator.h"
#include "invariants/turaev_viro_values_support.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/model_heap.h"

namespace {

// Pairs a census isomorphism signature with its expected full values, written as the text ToText
// gives.
struct THyperbolic {
  const char* signature;
  std::vector<std::string> full;  // orders 13..16
};
// Each row holds exactly four strings, for orders 13, 14, 15 and 16 in that order, since the test
// compares the whole vector at once.
const THyperbolic kHyperbolic[] = {
    {"jLvAMPQadfgghhiiijaqgjqxims",
     {"-3s_5 +13s_4 -14s_3 +34s_2 -24s_1 +46", "-11s_4 +11s_2 +17",
      "-75s_3 +70s_2 -30s_1 +105", "-4s_6 +4s_4 +8s_2 +23"}},
    {"jLvALQQadfgfihhiijaqjvuxxec",
     {"-s_5 +3s_4 -2s_3 +13s_2 -2s_1 +22", "8s_4 +8s_2 +15", "-30s_3 +30s_2 -10s_1 +45",
      "-2s_6 +7s_4 +20s_2 +35"}},
    {"jLLvQMQcdfeghiihihsqaggqtni",
     {"2s_5 +4s_4 -11s_3 +15s_2 -16s_1 +30", "-4s_4 +2s_2 +6", "-80s_3 +75s_2 -30s_1 +110",
      "-2s_6 +10s_4 +6s_2 +23"}},
    {"kLLLALQkcegfegjiijjhqhaxrlmhlf",
     {"-8s_5 +24s_4 -38s_3 +61s_2 -62s_1 +81", "-4s_4 +10s_2 +22",
      "-150s_3 +150s_2 -50s_1 +215", "-14s_6 -3s_4 +4s_2 +31"}},
};

TEST(TuraevViroModularSumSlow, HighestOrdersOfHyperbolicManifolds) {
  for (const THyperbolic& manifold : kHyperbolic) {
    SCOPED_TRACE(manifold.signature);
    // The heap is declared before the spine, so the spine is destroyed while the heap still
    // exists.
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_EQ(LoadIsoSignature(spine, manifold.signature), 1);
    // The last argument false asks for the full values only, and only they are compared.
    EXPECT_EQ(TuraevViroValuesOf(spine, TTuraevViroMethod::kModularSweep, 13, 16, false).full,
              manifold.full);
  }
}

// The third signature is not in kHyperbolic, so only the two methods' agreement is checked for it.
TEST(TuraevViroModularSumSlow, BothPartsEqualTheExactSum) {
  for (const char* signature : {"jLvAMPQadfgghhiiijaqgjqxims", "kLLLALQkcegfegjiijjhqhaxrlmhlf",
                                "iLMzMPcbcdefghhhhxqqxhhti"}) {
    SCOPED_TRACE(signature);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_EQ(LoadIsoSignature(spine, signature), 1);
    // The whole values structure is compared, trivial parts included, because the last argument is
    // true on both sides.
    EXPECT_EQ(TuraevViroValuesOf(spine, TTuraevViroMethod::kModularSweep, 3, 11, true),
              TuraevViroValuesOf(spine, TTuraevViroMethod::kTreeDecomposition, 3, 11, true));
  }
}

}  // namespace
