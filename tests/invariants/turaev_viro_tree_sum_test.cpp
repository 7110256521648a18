// The Turaev-Viro state sum by tree decomposition against the sum over the
// colourings, the reduction of spines before the sums, and the values on
// scrambled triangulations of census manifolds.
#include "invariants/turaev_viro_tree_sum.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "invariants/state_sum_spine.h"
#include "invariants/turaev_viro_calculator.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "presentations/triangulations/iso_signature.h"
#include "shell/command_table.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/census_table_support.h"
#include "invariants/turaev_viro_values_support.h"
#include "support/model_heap.h"
#include "support/scrambled_spine.h"
#include "support/thick_spine_support.h"

namespace {

// Spines from document texts: census signatures and a Heegaard diagram whose
// spine is no triangulation's minimal one. The colouring sum sets how far
// each can be compared in a default test run.
struct TComparedSpine {
  const char* text;
  int lastOrder;
};
const TComparedSpine kCompared[] = {
    {"bkaagb", 12},          {"bkaajn", 12},          {"cPcbbbahh", 10},
    {"cMcabbjxr", 10},       {"cPcbbbqxh", 10},       {"cMcabbjaj", 10},
    {"dLQbcbchhjs", 9},      {"dLQbcbchxjj", 9},      {"eLAkbcbddhhjhk", 8},
    {"fLAMcbcbdeehhwhxj", 7}, {"heegaard 0 5 1 0 2 0", 7},
};

TEST(TuraevViroTreeSum, EqualsTheSumOverTheColourings) {
  for (const TComparedSpine& compared : kCompared) {
    SCOPED_TRACE(compared.text);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(compared.text, TOptionValues{}), 0);
    const TTuraevViroValues tree = TuraevViroValuesOf(
        document.Spine(), TTuraevViroMethod::kTreeDecomposition, 3, compared.lastOrder, true);
    const TTuraevViroValues colourings = TuraevViroValuesOf(
        document.Spine(), TTuraevViroMethod::kColourings, 3, compared.lastOrder, true);
    EXPECT_EQ(tree, colourings) << Joined(tree) << "---\n" << Joined(colourings);
  }
}

// Every order 3..16 of census manifolds of two to four tetrahedra, on the
// census triangulation and on one grown by 4..8 random 2-3 moves: of each
// size the first and the last in the sample (a lens space and a Seifert
// fibred space), which keeps the default run short in the sanitizer build;
// the whole sample, both parts, is the slow test. One tetrahedron glued to
// itself takes no 2-3 move.
TEST(TuraevViroTreeSum, GrownTriangulationsKeepTheirValues) {
  const std::vector<TClosedCensusEntry> sample = ReadClosedCensusSample();
  ASSERT_FALSE(sample.empty()) << "cannot read tests/data/census/closed-census-sample.tsv";
  std::vector<const TClosedCensusEntry*> chosen;
  for (int tetrahedra = 2; tetrahedra <= 4; ++tetrahedra) {
    const TClosedCensusEntry* first = nullptr;
    const TClosedCensusEntry* last = nullptr;
    for (const TClosedCensusEntry& manifold : sample) {
      if (manifold.tetrahedra != tetrahedra) continue;
      if (first == nullptr) first = &manifold;
      last = &manifold;
    }
    ASSERT_NE(first, nullptr) << "no census manifold of " << tetrahedra << " tetrahedra";
    chosen.push_back(first);
    if (last != first) chosen.push_back(last);
  }
  unsigned seed = 1;
  for (const TClosedCensusEntry* manifold : chosen) {
    SCOPED_TRACE(manifold->name + " " + manifold->signature);
    ExpectGrownTriangulationKeepsItsValues(manifold->signature, 4 + static_cast<int>(seed % 5),
                                           seed, 16, false, 1);
    ++seed;
  }
}

// The sum on a grown spine itself, without the reduction: the tree sum and
// the modular sweep on spines of up to twelve vertices.
TEST(TuraevViroTreeSum, GrownSpinesAsGivenKeepTheirValues) {
  for (const char* signature : {"cPcbbbqxh", "dLQbcbchhjs", "eLAkbcbddhhjhk"}) {
    SCOPED_TRACE(signature);
    TScopedModelHeap heap;
    TSpine census;
    ASSERT_EQ(LoadIsoSignature(census, signature), 1);
    TSpine grown;
    ASSERT_TRUE(LoadScrambledSpine(grown, signature, 8, 3));
    const TTuraevViroValues expected =
        TuraevViroValuesOf(census, TTuraevViroMethod::kTreeDecomposition, 3, 8, true);
    for (const TTuraevViroMethod method :
         {TTuraevViroMethod::kTreeDecomposition, TTuraevViroMethod::kModularSweep}) {
      EXPECT_EQ(TuraevViroValuesOf(grown, method, 3, 8, true), expected);
    }
  }
}

TEST(TuraevViroTreeSum, ReductionLeavesMinimalAndUnreadableSpinesAlone) {
  TScopedModelHeap heap;
  TSpine oneVertex;
  ASSERT_EQ(LoadIsoSignature(oneVertex, "bkaajn"), 1);
  const TStateSumSpine kept = ReduceSpineForStateSum(oneVertex);
  EXPECT_EQ(kept.reduced, nullptr);
  EXPECT_EQ(kept.vertices, 1);
  EXPECT_EQ(kept.movesMade, 0);

  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  ASSERT_NE(document.ParseDocumentText("1 -1\n1\n", TOptionValues{}), 0);  // not special
  EXPECT_EQ(ReduceSpineForStateSum(document.Spine()).reduced, nullptr);
}

// The progress of a sum names its order and grows from 0 to 1; a stop seen
// by the next poll ends the sum with no value.
TEST(TuraevViroTreeSum, ProgressAndStop) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  ASSERT_NE(document.ParseDocumentText("heegaard 0 5 1 0 2 0", TOptionValues{}), 0);
  TTuraevViroCalculator calculator;
  calculator.Setup(document.Spine());
  calculator.SetMethod(TTuraevViroMethod::kTreeDecomposition);
  ExpectProgressAndStop(calculator, 9);
}

// A note says which spine was summed when it was not the given one, and the
// report runs to the maximal order of the options; a stopped run keeps the orders it
// finished.
TEST(TuraevViroTreeSum, ReportNotesTheSpineAndStopsAtTheMaximalOrder) {
  TOptionValues options;
  TCommandResult given = RunCommandOnText(kTuraevViroCommand, "bkaajn", options);
  ASSERT_EQ(given.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(given.shown.rfind("Turaev-Viro Invariants :\r\n\r\norder\tvalue\r\n", 0), 0u) << given.shown;

  // A census manifold of two tetrahedra given by six tetrahedra.
  std::string grown;
  {
    TScopedModelHeap heap;
    TSpine scrambled;
    ASSERT_TRUE(LoadScrambledSpine(scrambled, "cPcbbbqxh", 4, 7));
    grown = SpineSignature(scrambled);
  }
  ASSERT_FALSE(grown.empty());
  const TCommandResult census = RunCommandOnText(kTuraevViroCommand, "cPcbbbqxh", options);
  const TCommandResult reduced = RunCommandOnText(kTuraevViroCommand, grown, options);
  ASSERT_EQ(reduced.outcome, TCommandOutcome::kDone);
  // Which spine was summed is a note beside the report, not a line of it.
  EXPECT_EQ(reduced.note.rfind("Summed on a spine of 2 vertices, 4 edges, 3 2-cells, reduced from "
                               "the given spine of 6 vertices by ",
                               0),
            0u)
      << reduced.note;
  EXPECT_EQ(reduced.shown, census.shown);
  EXPECT_EQ(reduced.shown.rfind("Turaev-Viro Invariants :\r\n\r\norder\tvalue\r\n", 0), 0u) << reduced.shown;
  EXPECT_EQ(census.note, "");
  const auto list = [](const std::string& report) { return report.substr(report.find("order")); };

  // The maximal order of the options is the series' duplicate control's:
  // the command lists the orders 3 to 16 whatever it is.
  options.EnumerationOfManifoldsDuplicateControlMaxOrder = 6;
  TCommandResult uncapped = RunCommandOnText(kTuraevViroCommand, "cPcbbbqxh", options);
  ASSERT_EQ(uncapped.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(list(uncapped.shown), list(census.shown));
  EXPECT_NE(uncapped.shown.find(" T_16\t"), std::string::npos) << uncapped.shown;

  std::atomic<int> stop{1};
  TCommandResult stopped =
      RunCommandOnText(kTrivialTuraevViroCommand, "heegaard 0 5 1 0 2 0", TOptionValues{}, &stop);
  EXPECT_EQ(stopped.outcome, TCommandOutcome::kStopped);
  EXPECT_EQ(stopped.shown, stopped.finishedPart);
  EXPECT_NE(stopped.finishedPart.find("order\tvalue\r\n"), std::string::npos)
      << stopped.finishedPart;
  EXPECT_NE(stopped.finishedPart.find("\tCancelled by user\r\n"), std::string::npos)
      << stopped.finishedPart;
}

}  // namespace
