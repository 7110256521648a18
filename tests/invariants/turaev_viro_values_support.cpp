/*
 * Test helpers that run a TTuraevViroCalculator over a range of orders and keep each value as
 * text, so spines and methods compare by plain equality of TTuraevViroValues.
 * ExpectProgressAndStop drives one calculator through a finished order and then a stopped one.
 * ExpectGrownTriangulationKeepsItsValues builds a census spine and a scrambled one inside one
 * scoped model heap, reduces the scrambled one, and compares values, thickening checks and
 * boundary counts. Failures are reported through gtest expectations, not returned.
 */
#include "invariants/turaev_viro_values_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "invariants/state_sum_spine.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/model_heap.h"
#include "support/scrambled_spine.h"
#include "support/spine_checker.h"

// One calculator, set up once, serves every order from first to last; without bothParts only full
// values are asked for and trivial stays empty.
TTuraevViroValues TuraevViroValuesOf(const TSpine& spine, TTuraevViroMethod method, int first,
                                     int last, bool bothParts) {
  TTuraevViroCalculator calculator;
  calculator.Setup(spine);
  calculator.SetMethod(method);
  TTuraevViroValues values;
  for (int r = first; r <= last; ++r) {
    EXPECT_EQ(calculator.ComputeOrder(r, bothParts ? kTuraevViroBoth : kTuraevViroFull, -1, nullptr),
              kTuraevViroDone);
    values.full.push_back(calculator.FullResult(r)->ToText());
    if (bothParts) values.trivial.push_back(calculator.TrivialPartResult(r)->ToText());
  }
  return values;
}

void ExpectProgressAndStop(TTuraevViroCalculator& calculator, int r) {
  std::vector<double> shares;
  // Checks that each report names order r and records the shares for the bound and growth checks
  // below.
  calculator.SetProgress([&](int order, double share) {
    EXPECT_EQ(order, r);
    shares.push_back(share);
  });
  ASSERT_EQ(calculator.ComputeOrder(r, kTuraevViroBoth, -1, nullptr), kTuraevViroDone);
  ASSERT_GE(shares.size(), 3u);
  for (std::size_t k = 0; k < shares.size(); ++k) {
    EXPECT_GE(shares[k], 0.0);
    EXPECT_LE(shares[k], 1.0);
    if (k > 0) {
      EXPECT_GE(shares[k], shares[k - 1]);
    }
  }

  // Second pass: the callback raises stop at its second report, and ComputeOrder must return
  // kTuraevViroBreak, set broke, make no further progress call and leave order r + 1 without a
  // result.
  std::atomic<int> stop{0};
  int calls = 0;
  calculator.SetProgress([&](int, double) {
    if (++calls == 2) stop.store(1);
  });
  std::atomic<int> broke{0};
  EXPECT_EQ(calculator.ComputeOrder(r + 1, kTuraevViroFull, -1, &broke, &stop), kTuraevViroBreak);
  EXPECT_EQ(broke.load(), 1);
  EXPECT_EQ(calls, 2) << "the poll after the stop ends the sum";
  EXPECT_EQ(calculator.FullResult(r + 1), nullptr);
  EXPECT_EQ(calculator.FullStatus(r + 1), kTuraevViroBreak);
  // Clears the callback, whose lambda holds references to this function's locals, so the
  // calculator cannot call it once they are gone.
  calculator.SetProgress({});
}

std::string Joined(const TTuraevViroValues& values) {
  std::string text;
  for (std::size_t k = 0; k < values.full.size(); ++k) {
    text += values.full[k];
    // A trivial part is appended only where one exists, so full-only runs print just the full
    // texts.
    if (k < values.trivial.size()) text += " | " + values.trivial[k];
    text += "\n";
  }
  return text;
}

void ExpectGrownTriangulationKeepsItsValues(const std::string& signature, int extra,
                                            unsigned seed, int last, bool bothParts, int slack) {
  TScopedModelHeap heap;
  TSpine census;
  ASSERT_EQ(LoadIsoSignature(census, signature), 1);
  const TTuraevViroValues expected =
      TuraevViroValuesOf(census, TTuraevViroMethod::kTreeDecomposition, 3, last, bothParts);
  const int censusVertices = census.Objects().CountOfKind(kVertexKind);

  TSpine grown;
  ASSERT_TRUE(LoadScrambledSpine(grown, signature.c_str(), extra, seed));
  const int given = grown.Objects().CountOfKind(kVertexKind);
  // The check expects each of the extra 2-3 moves to add exactly one vertex.
  ASSERT_EQ(given, censusVertices + extra);
  const TStateSumSpine reduction = ReduceSpineForStateSum(grown);
  // The reduction must leave the grown spine's vertex count unchanged.
  EXPECT_EQ(grown.Objects().CountOfKind(kVertexKind), given) << "the given spine is kept";
  ASSERT_NE(reduction.reduced, nullptr);
  EXPECT_EQ(reduction.givenVertices, given);
  EXPECT_LE(reduction.vertices, censusVertices + slack);
  // The check expects at least one move for each vertex the reduction removed.
  EXPECT_GE(reduction.movesMade, given - reduction.vertices);
  const TTuraevViroValues reduced = TuraevViroValuesOf(
      *reduction.reduced, TTuraevViroMethod::kTreeDecomposition, 3, last, bothParts);
  EXPECT_EQ(reduced, expected) << Joined(reduced) << "---\n" << Joined(expected);

  // Both spines are thickened so that the checker built from the grown one can check the reduced
  // one and the boundary spheres can be counted.
  ASSERT_EQ(grown.Thicken(1), 1);
  TSpineChecker checker(grown);
  TSpine& spine = *reduction.reduced;
  ASSERT_EQ(spine.Thicken(1), 1);
  EXPECT_TRUE(checker.Check(spine));
  EXPECT_EQ(spine.CountBoundaries(1), grown.CountBoundaries(1));
}
