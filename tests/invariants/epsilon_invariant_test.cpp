// The epsilon invariant against known values (the order-5 trivial
// Turaev-Viro part with eps for s_1), its extended table text, and the
// command's refusals and stop.
#include "invariants/epsilon_invariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/output.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "invariants/turaev_viro_calculator.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickening_report.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/model_heap.h"
#include "support/parsed_document.h"
#include "support/scrambled_spine.h"
#include "support/thick_spine_support.h"

namespace {

TEpsilonNumber EpsilonValue(TSpine& spine) {
  TEpsilonCalculator calculator;
  calculator.LoadSpine(spine);
  calculator.Compute(nullptr);
  return calculator.Result();
}

std::string Epsilon(TSpine& spine) { return EpsilonValue(spine).ToText(); }

std::string CommandText(int id, const std::string& text) {
  return RunCommandOnText(id, text, TOptionValues{}).shown;
}

constexpr int kEpsilonCommand = 27;

TEST(EpsilonInvariant, KnownValuesOfOneVertexSpines) {
  struct Row {
    const char* name;
    const char* signature;
    const char* value;
  };
  const Row rows[] = {
      {"L(4,1)", "bkaajj", "1"},          {"L(5,2)", "bkaajn", "0"},
      {"L(8,3)", "cMcabbjqs", "eps+1"},   {"L(5,1)", "cMcabbjxr", "eps+2"},
      {"S^2xS^1", "cMcabbjaj", "eps+2"},  {"S^3/Q_8", "cPcbbbqxh", "eps+3"},
  };
  for (const Row& row : rows) {
    TParsed parsed(row.signature);
    EXPECT_EQ(Epsilon(parsed.Spine()), row.value) << row.name;
  }
}

// Two-vertex census spines are spines of M with two balls removed: the sum
// carries a factor eps+2. The command prints the sum of the spine as it is,
// and the cells follow the line of the invariant; the factor divides out
// exactly (as the duplicate control divides it).
TEST(EpsilonInvariant, PuncturedSpinesPrintTheirOwnSum) {
  struct Row {
    const char* signature;
    const char* raw;
    const char* closed;
  };
  const Row rows[] = {{"bkaagb", "eps+2", "1"}, {"cPcbbbahh", "4eps+3", "eps+1"},
                      {"cPcbbbaai", "4eps+3", "eps+1"}};
  for (const Row& row : rows) {
    TParsed parsed(row.signature);
    EXPECT_EQ(Epsilon(parsed.Spine()), row.raw) << row.signature;
    const std::string shown = CommandText(kEpsilonCommand, row.signature);
    EXPECT_EQ(shown.rfind(std::string("Epsilon-invariant = ") + row.raw + "\r\n\r\n1: ", 0), 0u) << shown;
    EXPECT_EQ(shown.find("closed manifold"), std::string::npos) << shown;
    EXPECT_EQ(BoundarySpheres(parsed.Spine()), 2) << row.signature;
    TEpsilonNumber value = EpsilonValue(parsed.Spine());
    ASSERT_TRUE(DivideByPuncture(value)) << row.signature;
    EXPECT_EQ(value.ToText(), row.closed) << row.signature;
  }
}

// The invariant is the order-5 trivial Turaev-Viro part with eps for s_1:
// compare on spines of up to 10 tetrahedra, boundary spheres included.
TEST(EpsilonInvariant, AgreesWithTheTrivialPartOfOrderFive) {
  for (const char* signature :
       {"bkaagb", "cPcbbbahh", "dLQbccchhrw", "eLAkbccddemken", "hvLPQkcedgffggnnkumeiw",
        "iLLAMMcacddfgghhjkaitpwas", "kLALAMzkbcceffghijjemkbemsqhhw"}) {
    TParsed parsed(signature);
    TTuraevViroCalculator calculator;
    calculator.Setup(parsed.Spine());
    ASSERT_EQ(calculator.ComputeOrder(5, kTuraevViroTrivialPart, -1, nullptr), kTuraevViroDone);
    std::string expected = calculator.TrivialPartResult(5)->ToText();
    for (std::size_t at = expected.find("s_1"); at != std::string::npos; at = expected.find("s_1")) {
      expected.replace(at, 3, "eps");
    }
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    EXPECT_EQ(Epsilon(parsed.Spine()), expected) << signature;
  }
}

// The command sums a spine of more cells than it lists on the spine reduced
// by T-moves: a census manifold given by a triangulation grown by 2-3 moves
// gets the census value, and the note names the spine summed; the cells
// listed and the whole polyhedron's line are still the given spine's.
TEST(EpsilonInvariant, GrownTriangulationsAreReducedFirst) {
  struct Row {
    const char* signature;
    int extra;
    const char* value;
  };
  const Row rows[] = {{"cPcbbbqxh", 10, "eps+3"}, {"cPcbbbahh", 9, "4eps+3"},
                      {"cMcabbjqs", 11, "eps+1"}};
  unsigned seed = 11;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.signature);
    std::string grown;
    int vertices = 0;
    int edges = 0;
    int cells = 0;
    {
      TScopedModelHeap heap;
      TSpine spine;
      ASSERT_TRUE(LoadScrambledSpine(spine, row.signature, row.extra, seed++));
      grown = SpineSignature(spine);
      vertices = spine.Objects().CountOfKind(kVertexKind);
      edges = spine.Objects().CountOfKind(kEdgeKind);
      cells = spine.Objects().CountOfKind(kCellKind);
    }
    ASSERT_GT(cells, kEpsilonListedCells);
    const std::string census = CommandText(kEpsilonCommand, row.signature);
    const TCommandResult result = RunCommandOnText(kEpsilonCommand, grown, TOptionValues{});
    const std::string& shown = result.shown;
    // The invariant's line, then the cells: the spine summed is named in the
    // note beside the report.
    EXPECT_EQ(shown.rfind(std::string("Epsilon-invariant = ") + row.value + "\r\n\r\n1: ", 0), 0u)
        << shown;
    EXPECT_EQ(shown.find("Summed on"), std::string::npos) << shown;
    EXPECT_NE(result.note.find("reduced from the given spine of " + std::to_string(vertices) + " vertices"),
              std::string::npos)
        << result.note;
    EXPECT_NE(shown.find("\r\n" + std::to_string(cells) + ": "), std::string::npos) << "cells listed: " << shown;
    EXPECT_NE(shown.find("Given polyhedron:chi=" + std::to_string(vertices + cells - edges) +
                         ", discs=" + std::to_string(cells) + ", edges=" + std::to_string(edges) +
                         ", vertices=" + std::to_string(vertices) + ", Weight="),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("Subpolyhedron 1:"), std::string::npos) << shown;
    // The census spine is summed as given: no note, and no line but the
    // invariant's before the cells.
    EXPECT_EQ(census.rfind(std::string("Epsilon-invariant = ") + row.value + "\r\n\r\n1: ", 0), 0u) << census;
  }
}

TEST(EpsilonInvariant, DivisionByThePunctureFactorIsExactOrRefused) {
  TEpsilonNumber value(3, 4);  // (eps+1)(eps+2)
  EXPECT_TRUE(DivideByPuncture(value));
  EXPECT_EQ(value.ToText(), "eps+1");
  TEpsilonNumber notMultiple(1, 0);
  EXPECT_FALSE(DivideByPuncture(notMultiple));
  EXPECT_EQ(notMultiple.ToText(), "1");
}

TEST(EpsilonInvariant, ListingOfSmallPolyhedra) {
  const std::string shown = CommandText(kEpsilonCommand, "bkaajj");
  EXPECT_EQ(shown.rfind("Epsilon-invariant = 1\r\n\r\n1: ", 0), 0u) << shown;
  // The empty and the whole polyhedron always contribute; the one simple
  // proper subpolyhedron (cell 1) is listed with its counts.
  EXPECT_NE(shown.find("Subpolyhedron 1: chi=0, discs=1, edges=2, vertices=1 (v3=0, v4=1, "
                       "v5=0, v6=0), Weight=1\r\n\tDiscs: {1 }\r\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Given polyhedron:chi=1, discs=2, edges=2, vertices=1, Weight=-1"),
            std::string::npos);
  EXPECT_EQ(shown.find("Subpolyhedron 2"), std::string::npos);

  // A spine that T-moves would reduce (three vertices to two) is listed as
  // given: its own four cells and three subpolyhedra of them.
  const std::string three = CommandText(kEpsilonCommand, "dLQbcccdugn");
  EXPECT_EQ(three.rfind("Epsilon-invariant = eps+3\r\n\r\n1: ", 0), 0u) << three;
  EXPECT_NE(three.find("\r\n4: "), std::string::npos) << three;
  EXPECT_NE(three.find("Subpolyhedron 4: chi=0, discs=3, edges=6, vertices=3"), std::string::npos) << three;
  EXPECT_NE(three.find("Given polyhedron:chi=1, discs=4, edges=6, vertices=3, Weight=eps-2"), std::string::npos)
      << three;
}

TEST(EpsilonInvariant, RefusesWhatIsNotASpecialPolyhedron) {
  for (const char* text : {"garbage ((", ""}) {
    TCommandResult result = RunCommandOnText(kEpsilonCommand, text, TOptionValues{});
    EXPECT_EQ(result.outcome, TCommandOutcome::kRefused) << text;
    EXPECT_TRUE(result.shown == "Is realized for special polyhedra only!" ||
                result.shown.rfind("Unable to build special polyhedron!", 0) == 0)
        << result.shown;
  }
}

TEST(EpsilonInvariant, StopsWhenAsked) {
  TParsed parsed("kLLLAPPkcdgfehijijjhsxaqpixknn");
  RequestStop();
  TEpsilonCalculator calculator;
  calculator.LoadSpine(parsed.Spine());
  EXPECT_THROW(calculator.Compute(nullptr), TComputationStopped);
  EXPECT_FALSE(calculator.IsComputed());
  // The command shows nothing half-done.
  const TCommandResult result = RunCommandOnText(kEpsilonCommand, "cPcbbbqxh", TOptionValues{});
  EXPECT_EQ(result.outcome, TCommandOutcome::kStopped);
  EXPECT_TRUE(result.shown.empty());
  StopFlags().stop.store(0);
}

TEST(ExtendedEpsilon, ThickenablePolyhedronKeepsTheInvariantInItsTableText) {
  TParsed parsed("cPcbbbqxh");
  TEpsilonCalculator calculator;
  calculator.SetMode(kEpsilonExtended).LoadSpine(parsed.Spine());
  TOutput listing;
  calculator.Compute(&listing);
  EXPECT_EQ(std::string(listing.Text()).rfind("Polyhedron is thickenable\r\n\r\n", 0), 0u);
  EXPECT_EQ(calculator.FormatResult(1),
            "Epsilon-invariant = eps+3\r\n\r\nExtended Epsilon-invariant = (eps+3){} \r\n\r\n");
  EXPECT_EQ(ExtendedEpsilonTableText(parsed.Spine()), "non-thickenable 0, (eps+3){} ");
}

// A thickening that stopped before examining any cell says nothing about the
// discs: the extended form is undecided, not that of a thickenable polyhedron.
TEST(ExtendedEpsilon, ThickeningReportsAreReadIntoDiscs) {
  TThickeningReport report;
  const TThickenabilityReading thickened = ReadThickenability(1, report, 3);
  EXPECT_TRUE(thickened.discVector.empty());
  EXPECT_FALSE(thickened.undecided);
  const TThickenabilityReading stopped = ReadThickenability(0, report, 3);
  EXPECT_TRUE(stopped.undecided);
  EXPECT_TRUE(stopped.discVector.empty());
  report.failedCount = 2;
  report.cells.resize(4);
  report.cells[1].failed = 1;
  report.cells[3].failed = 1;
  const TThickenabilityReading failed = ReadThickenability(0, report, 4);
  EXPECT_FALSE(failed.undecided);
  EXPECT_EQ(failed.nonThickenable, 2);
  EXPECT_EQ(failed.discVector, (std::vector<std::int64_t>{0, 2, 0, 4}));
}

TEST(ExtendedEpsilon, BookedWeightsOfOneKeyCancel) {
  TEpsilonCalculator calculator;
  calculator.SetMode(kEpsilonExtended);
  const std::vector<std::uint8_t> subset{1, 0};
  calculator.BookWeight(TEpsilonNumber(2, 1), subset);
  EXPECT_EQ(calculator.FormatLines(), "(eps+2){} ");
  calculator.BookWeight(TEpsilonNumber(-2, -1), subset);
  EXPECT_EQ(calculator.FormatLines(), "0{ }");
}

// Records of two numberings of one set of lines: the canonical forms agree,
// a single line included.
TEST(ExtendedEpsilon, CanonicalRecordDoesNotDependOnTheDiscNumbers) {
  // k = 3; lines {1}: eps, {2 3}: 2, and the same with discs 1 and 3 swapped.
  std::vector<std::int64_t> first{0, 3, 2, 2, 1, 1, 0, 1, 0, 1, 2, 2, 3, 2, 0, 2, 0};
  std::vector<std::int64_t> second{0, 3, 2, 2, 1, 3, 0, 1, 0, 1, 2, 1, 2, 2, 0, 2, 0};
  EXPECT_GE(TEpsilonCalculator::CanonicalizeEncoded(first), 0);
  EXPECT_GE(TEpsilonCalculator::CanonicalizeEncoded(second), 0);
  EXPECT_EQ(first, second);
  std::vector<std::int64_t> single{0, 2, 1, 1, 1, 2, 3, 1, 3, 1};
  EXPECT_EQ(TEpsilonCalculator::CanonicalizeEncoded(single), 1);
  EXPECT_EQ(single[5], 1);
  std::vector<std::int64_t> broken{0, 2, 1, 3, 1, 2};
  EXPECT_THROW(TEpsilonCalculator::CanonicalizeEncoded(broken), std::invalid_argument);
}

TEST(ExtendedEpsilon, RecordsOfManyDiscsAreRenumberedToo) {
  // k = 12: lines {1}, {1 2}, ..., {1 .. 12}, each of weight 1, numbered
  // from the other end: {12}, {11 12}, ...
  std::vector<std::int64_t> record{0, 12, 12, 12};
  for (std::int64_t m = 1; m <= 12; ++m) {
    record.push_back(m);
    for (std::int64_t d = 13 - m; d <= 12; ++d) record.push_back(d);
    record.insert(record.end(), {1, 0, 1, 0});
  }
  std::vector<std::int64_t> expected(record.begin(), record.begin() + 4);
  for (std::int64_t m = 1; m <= 12; ++m) {
    expected.push_back(m);
    for (std::int64_t d = 1; d <= m; ++d) expected.push_back(d);
    expected.insert(expected.end(), {1, 0, 1, 0});
  }
  EXPECT_EQ(TEpsilonCalculator::CanonicalizeEncoded(record), 1);
  EXPECT_EQ(record, expected);
  EXPECT_EQ(TEpsilonCalculator::CanonicalizeEncoded(record), 0);
}

TEST(ExtendedEpsilon, RenumberedSpineGivesTheSameTableText) {
  // The last two: chains of twelve and fourteen one-tetrahedron polyhedra
  // that do not thicken, each glued to the next across a face; their
  // thickenings fail at 10 and 12 discs.
  const struct {
    const char* signature;
    const char* discs;
  } cases[] = {{"cPcbbbqxh", "0"},
               {"cMcabbjqs", "0"},
               {"dLQbccchhrw", "0"},
               {"mLzMzMzMQabcdefghijlkldddppddppdadp", "10"},
               {"oLzMzMzMzQcabcdefghijklnmndddppddppddpapd", "12"}};
  std::mt19937 random(5);
  for (const auto& c : cases) {
    TParsed parsed(c.signature);
    const std::string text = ExtendedEpsilonTableText(parsed.Spine());
    EXPECT_EQ(text.rfind(std::string("non-thickenable ") + c.discs + ", ", 0), 0u) << text;
    // Other numberings: the cells in the reverse list order, and shuffled.
    for (const bool shuffled : {false, true}) {
      TSpine copy;
      parsed.Spine().CopyTo(copy);
      TObjectManager& objects = copy.Objects();
      std::vector<int> cells;
      for (int i = 0; i < objects.Count(); ++i) {
        if (ObjectKind(objects.At(i)) == kCellKind) cells.push_back(i);
      }
      std::vector<int> order = cells;
      if (shuffled) {
        std::shuffle(order.begin(), order.end(), random);
      } else {
        std::reverse(order.begin(), order.end());
      }
      // Cell cells[i] goes to place order[i]: a walk of exchanges.
      std::vector<int> at = cells;  // at[j]: the place of the j-th cell now
      std::vector<std::size_t> which(static_cast<std::size_t>(objects.Count()));
      for (std::size_t j = 0; j < cells.size(); ++j) which[static_cast<std::size_t>(cells[j])] = j;
      for (std::size_t j = 0; j < cells.size(); ++j) {
        const int from = at[j];
        const int to = order[j];
        if (from == to) continue;
        const std::size_t other = which[static_cast<std::size_t>(to)];
        objects.SwapAt(from, to);
        std::swap(at[j], at[other]);
        which[static_cast<std::size_t>(from)] = other;
        which[static_cast<std::size_t>(to)] = j;
      }
      EXPECT_EQ(ExtendedEpsilonTableText(copy), text) << c.signature << (shuffled ? " shuffled" : " reversed");
    }
  }
}

}  // namespace
