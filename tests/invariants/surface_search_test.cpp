// Surfaces of plate degree 1 in special spines: the wing tables, the
// equations, the counts 2^m - 1 of closed manifolds, the cross-check with the
// order-3 Turaev-Viro invariant, and the report.
#include "invariants/surface_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/packed_record_list.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "invariants/surface_spine_snapshot.h"
#include "invariants/turaev_viro_calculator.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/vertex.h"
#include "shell/document_commands.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/parsed_document.h"
#include "support/surface_command_numbers.h"

namespace {

TEST(SurfaceWingTables, VertexRecordsKeepOppositeWingsOpposite) {
  struct Row {
    std::array<std::int32_t, 6> wings;  // neighbourhood order
    std::array<std::int32_t, 6> arranged;
  };
  const Row rows[] = {
      {{5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
      // The largest at position 4: it and the pair (5, 2) change places,
      // then positions 0..2 are sorted with their partners.
      {{0, 1, 2, 3, 9, 5}, {9, 5, 0, 1, 2, 3}},
      {{0, 1, 2, 3, 4, 7}, {7, 3, 1, 2, 0, 4}},
  };
  for (const Row& row : rows) {
    const TVertexWingRecord record = TVertexWingTable::Arrange(row.wings);
    EXPECT_EQ(record.cells, row.arranged);
    // Opposite pairs are the same unordered pairs as before.
    std::multiset<std::pair<int, int>> before;
    std::multiset<std::pair<int, int>> after;
    for (std::size_t i = 0; i < 3; ++i) {
      before.insert(std::minmax(row.wings[i], row.wings[i + 3]));
      after.insert(std::minmax(record.cells[i], record.cells[i + 3]));
    }
    EXPECT_EQ(before, after);
  }
}

TEST(SurfaceWingTables, EdgeRecordsAreDescendingAndCountRepeatedWings) {
  TParsed parsed("bkaajj");  // cell 1 = {1 1 2 2}, cell 2 = {1 -2}
  TSurfaceSpineSnapshot snapshot;
  snapshot.Load(parsed.Spine());
  EXPECT_EQ(snapshot.Edges().Dump(), "Edges: 2\n1 0 0\n1 0 0\n");
  EXPECT_EQ(snapshot.VertexCount(), 1);
}

// The tables name cells by their place in list order: read off the spine
// itself (whose cells here carry numbers in the opposite order) they equal
// the tables of the renumbered copy, and the spine keeps its numbers.
TEST(SurfaceWingTables, TablesReadOffTheSpineEqualThoseOfTheRenumberedCopy) {
  TParsed parsed("cPcbbbahh");
  TSpine& spine = parsed.Spine();
  const TObjectManager& objects = spine.Objects();
  const int cellCount = objects.CountOfKind(kCellKind);
  ASSERT_GE(cellCount, 2);
  std::vector<int> numbers;
  int next = cellCount + 5;
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* object = objects.At(i);
    if (object == nullptr || ObjectKind(object) != kCellKind) continue;
    ObjectSetNumber(object, next);
    numbers.push_back(next--);
  }
  TSurfaceSpineSnapshot copied;
  copied.Load(spine);
  TSurfaceSpineSnapshot read;
  read.LoadTables(spine);
  EXPECT_EQ(read.Edges().Dump(), copied.Edges().Dump());
  EXPECT_EQ(read.Vertices().Dump(), copied.Vertices().Dump());
  ASSERT_EQ(read.CellCount(), copied.CellCount());
  for (unsigned c = 0; c < static_cast<unsigned>(read.CellCount()); ++c)
    EXPECT_EQ(read.Cells().Cell(c)->edges, copied.Cells().Cell(c)->edges) << c;
  EXPECT_NO_THROW(copied.Copy());
  EXPECT_THROW(read.Copy(), std::logic_error);
  std::vector<int> after;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    if (object != nullptr && ObjectKind(object) == kCellKind) after.push_back(ObjectNumber(object));
  }
  EXPECT_EQ(after, numbers);
}

// The search hands the wing table the joining cells its test of specialness
// found; the table they give must be the one the table's own walk gives,
// and joins that do not fit the spine are not taken.
TEST(SurfaceWingTables, JoinsFromTheSpecialnessTestGiveTheWalkedTable) {
  for (const char* signature : {"cPcbbbahh", "dLQbcccdigv", "eLAkbccdddmgdk", "fLLQcacddeenkamnk", "gLLPQccdfeffhggaagb"}) {
    SCOPED_TRACE(signature);
    TParsed parsed(signature);
    TSpine& spine = parsed.Spine();
    std::vector<TVertexJoins> joins;
    const TObjectManager& objects = spine.Objects();
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* vertex = objects.At(i);
      if (vertex == nullptr || ObjectKind(vertex) != kVertexKind) continue;
      TVertexJoins cells{};
      ASSERT_TRUE(TVertex::HasSpecialNeighbourhood(vertex, nullptr, cells.data()));
      joins.push_back(cells);
    }
    ASSERT_GT(joins.size(), 1u);
    TVertexWingTable walked;
    walked.Build(spine);
    TVertexWingTable given;
    given.Build(spine, &joins);
    EXPECT_EQ(given.Dump(), walked.Dump());
    // One vertex short: the joins are another spine's, and the table walks.
    std::vector<TVertexJoins> shorter(joins.begin() + 1, joins.end());
    TVertexWingTable refused;
    refused.Build(spine, &shorter);
    EXPECT_EQ(refused.Dump(), walked.Dump());
    TSurfaceSpineSnapshot snapshot;
    snapshot.LoadTables(spine, joins);
    EXPECT_EQ(snapshot.Vertices().Dump(), walked.Dump());
  }
}

TEST(SurfaceEquations, EdgeAndVertexEquationsWithSkip) {
  TEdgeWingTable empty;
  int skip = 5;
  EXPECT_TRUE(CheckEdgeEquations(empty, {}, skip));
  TParsed parsed("bkaajj");
  TSurfaceSpineSnapshot snapshot;
  snapshot.Load(parsed.Spine());
  struct Row {
    std::vector<std::uint8_t> plates;
    bool edges;
    int skip;
  };
  const Row rows[] = {
      {{1, 0}, true, 1},   // cell 1 alone: each edge meets it twice
      {{0, 1}, false, 1},  // one wing at each edge: odd
      {{1, 1}, false, 1},  // three wings: odd
      {{2, 2}, true, 1},   // 4 + 2: even, 2 <= 4 + 2 - 2
      {{0, 2}, false, 1},  // 2 > 0 + 0: more sheets than the others can take
  };
  for (const Row& row : rows) {
    int at = 1;
    EXPECT_EQ(CheckEdgeEquations(snapshot.Edges(), row.plates, at), row.edges);
    EXPECT_EQ(at, row.skip);
  }
  // Cell 1 alone is a quadrilateral at the one vertex.
  int at = 1;
  const std::vector<std::uint8_t> quad{1, 0};
  EXPECT_TRUE(CheckVertexEquations(snapshot.Vertices(), quad, at));
  EXPECT_EQ(snapshot.Vertices().At(0).quads, 1u);
}

struct Known {
  const char* name;
  const char* signature;
  long long expected;  // -1: a spine with two boundary spheres
  std::size_t found;
  int orientable;
  int nonorientable;
  int disconnected;
};

const Known kKnown[] = {
    {"L(4,1)", "bkaajj", 1, 1, 0, 1, 0},
    {"L(8,3)", "cMcabbjqs", 1, 1, 0, 1, 0},
    {"S^3/Q_8", "cPcbbbqxh", 3, 3, 0, 3, 0},
    {"S^2xS^1", "cMcabbjaj", 1, 1, 0, 1, 0},
    {"L(5,2)", "bkaajn", 0, 0, 0, 0, 0},
    {"L(3,1)", "cPcbbbaai", -1, 1, 1, 0, 0},
    {"RP^3", "cPcbbbahh", -1, 3, 1, 2, 0},
    {"Z_2+Z_6", "eLAkbccddemken", 3, 3, 0, 3, 0},
    {"Z+Z+Z_2", "hvLPQkcedgffggnnkumeiw", 7, 7, 3, 4, 0},
    {"Z_2+Z_2+Z_22", "kLALAMzkbcceffghijjemkbemsqhhw", 7, 7, 0, 6, 1},
    {"Z+Z_6", "kLLLAPPkcdgfehijijjhsxaqpixknn", 3, 3, 1, 2, 0},
};

TEST(SurfaceSearch, KnownCountsAndClasses) {
  for (const Known& row : kKnown) {
    TParsed parsed(row.signature);
    const TSurfaceSearchResult result = SearchSpineSurfaces(parsed.Spine());
    EXPECT_EQ(result.expected, row.expected) << row.name;
    EXPECT_EQ(result.surfaces.size(), row.found) << row.name;
    int orientable = 0;
    int nonorientable = 0;
    int disconnected = 0;
    for (const TFoundSurface& surface : result.surfaces) {
      ASSERT_FALSE(surface.components.empty()) << row.name;
      if (surface.components.size() > 1) {
        ++disconnected;
      } else {
        (surface.components[0].orientable != 0 ? orientable : nonorientable) += 1;
      }
    }
    EXPECT_EQ(orientable, row.orientable) << row.name;
    EXPECT_EQ(nonorientable, row.nonorientable) << row.name;
    EXPECT_EQ(disconnected, row.disconnected) << row.name;
  }
}

// 1 + the sum of (-1)^chi over the surfaces of plate degree 1 is the order-3
// Turaev-Viro invariant (a state sum over the 2-cycles mod 2).
TEST(SurfaceSearch, EulerCharacteristicsMatchOrderThreeTuraevViro) {
  for (const Known& row : kKnown) {
    TParsed parsed(row.signature);
    const TSurfaceSearchResult result = SearchSpineSurfaces(parsed.Spine());
    long long sum = 1;
    for (const TFoundSurface& surface : result.surfaces) {
      int chi = 0;
      for (const TSurfaceComponent& part : surface.components) chi += part.euler;
      sum += chi % 2 == 0 ? 1 : -1;
    }
    TTuraevViroCalculator calculator;
    calculator.Setup(parsed.Spine());
    ASSERT_EQ(calculator.ComputeOrder(3, kTuraevViroFull, -1, nullptr), kTuraevViroDone);
    EXPECT_EQ(calculator.FullResult(3)->ToText(), std::to_string(sum)) << row.name;
  }
}

TEST(SurfaceSearch, ReportOfOneSurfaceAndOfNone) {
  const std::string one = RunCommandOnText(kSearchCommand, "bkaajj", TOptionValues{}).shown;
  EXPECT_EQ(one.rfind("1 surface is found:\r\n\t1 Nonorientable: S(N,0)\r\n\r\n\tS(N,0) {Cell #1} !!!\r\n"
                      "\r\nSource spine: H_1=Z_4\r\n",
                      0),
            0u)
      << one;
  const TCommandResult none = RunCommandOnText(kSearchCommand, "bkaajn", TOptionValues{});
  EXPECT_EQ(none.outcome, TCommandOutcome::kDone);
  EXPECT_EQ(none.shown.rfind("No surface was found\r\n\r\nSource spine: H_1=Z_5\r\n", 0), 0u)
      << none.shown;
}

TEST(SurfaceSearch, ReportOfSeveralSurfacesNumbersThemAcrossClasses) {
  const std::string shown = RunCommandOnText(kSearchCommand, "cPcbbbahh", TOptionValues{}).shown;
  EXPECT_EQ(shown.rfind("3 surfaces are found:\r\n\t1 Orientable: S(O,0)\r\n"
                        "\t2 Nonorientable: 2S(N,1)\r\n\r\nOrientable:\r\n\t1. S(O,0) {Cell #1,Cell #2}",
                        0),
            0u)
      << shown;
  EXPECT_NE(shown.find("Nonorientable:\r\n\t2. S(N,1) {"), std::string::npos);
  EXPECT_NE(shown.find("\t3. S(N,1) {"), std::string::npos);
}

TEST(SurfaceSearch, SeriesListCountsSurfaceTypes) {
  struct Row {
    const char* signature;
    unsigned found;
    std::vector<std::tuple<int, int, int>> keyed;  // orientable, chi, multiplicity
  };
  const Row rows[] = {
      {"cPcbbbqxh", 3, {{0, 0, 3}}},
      {"cPcbbbahh", 3, {{1, 0, 1}, {0, 1, 2}}},
      {"bkaajn", 0, {}},
  };
  for (const Row& row : rows) {
    TParsed parsed(row.signature);
    TPackedRecordList list;
    EXPECT_EQ(SearchSurfacesIntoPackedList(parsed.Spine(), list), row.found) << row.signature;
    std::vector<std::tuple<int, int, int>> keyed;
    for (int i = 0; i < list.Count(); ++i) {
      const TPackedRecordEntry& entry = list.Entry(i);
      EXPECT_TRUE(entry.IsKeyed()) << row.signature;
      keyed.emplace_back(entry.key1, entry.key2, entry.multiplicity);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::tuple<int, int, int>> expected = row.keyed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keyed, expected) << row.signature;
  }
}

// The series asks whether the search can reach a count before it searches:
// never when the homology allows fewer surfaces, and the search then indeed
// finds fewer; a spine that may reach it is searched as before.
TEST(SurfaceSearch, CountMayReachOnlyWhatTheHomologyAllows) {
  struct Row {
    const char* signature;
    unsigned long long count;
    bool mayReach;
  };
  const Row rows[] = {
      {"bkaajn", 1, false},       // L(5,2): H_1 = Z_5, no surface
      {"bkaajn", 0, true},
      {"cPcbbbqxh", 3, true},     // Z_2 + Z_2: 3 surfaces
      {"cPcbbbqxh", 4, false},
      {"cMcabbjaj", 1, true},     // S^2 x S^1: one surface
      {"cMcabbjaj", 3, false},
      {"iLLAMMcacddfgghhjkaitpwas", 255, false},  // Z_32: one surface at most
  };
  for (const Row& row : rows) {
    TParsed parsed(row.signature);
    EXPECT_EQ(SurfaceCountMayReach(parsed.Spine(), row.count), row.mayReach) << row.signature << " " << row.count;
    if (row.mayReach) continue;
    TPackedRecordList list;
    EXPECT_LT(SearchSurfacesIntoPackedList(parsed.Spine(), list), row.count) << row.signature;
  }
}

// The reporting search ends at a stop with what it found (here nothing); the
// series' search passes the stop on, its caller undoing the item.
TEST(SurfaceSearch, StopsWhenAsked) {
  TParsed parsed("iLLAMMcacddfgghhjkaitpwas");
  RequestStop();
  const TSurfaceSearchResult result = SearchSpineSurfaces(parsed.Spine());
  TPackedRecordList list;
  EXPECT_THROW(SearchSurfacesIntoPackedList(parsed.Spine(), list), TComputationStopped);
  const TCommandResult command = RunCommandOnText(kSearchCommand, "iLLAMMcacddfgghhjkaitpwas", TOptionValues{});
  StopFlags().stop.store(0);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.surfaces.empty());
  EXPECT_EQ(command.outcome, TCommandOutcome::kDone);
  EXPECT_TRUE(command.stopped);
  EXPECT_EQ(command.shown.rfind("No surface was found\r\nSearch stopped after 0 vectors", 0), 0u) << command.shown;
}

TEST(SurfaceSearch, DisconnectedSurfacesAreNamedByTheirComponents) {
  const std::string shown =
      RunCommandOnText(kSearchCommand, "kLALAMzkbcceffghijjemkbemsqhhw", TOptionValues{}).shown;
  EXPECT_NE(shown.find("\t1 Disconnected(S(N,0))#(S(N,-1))\r\n\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Disconnected:\r\n\t7. (S(N,0))#(S(N,-1)) {"), std::string::npos) << shown;
}

TEST(SurfaceSearch, SurfaceNames) {
  EXPECT_EQ(FormatSurfaceName(1, 0), "S(O,2)");
  EXPECT_EQ(FormatSurfaceName(1, 1), "S(O,0)");
  EXPECT_EQ(FormatSurfaceName(0, 1), "S(N,1)");
  EXPECT_EQ(FormatSurfaceName(0, 2), "S(N,0)");
}

TEST(SurfaceSearch, RefusesAnUnreadableDocument) {
  for (const char* text : {"(((", ""}) {
    const TCommandResult result = RunCommandOnText(kSearchCommand, text, TOptionValues{});
    EXPECT_EQ(result.outcome, TCommandOutcome::kRefused) << text;
    EXPECT_TRUE(result.shown == "Is realized for special polyhedra only!" ||
                result.shown.rfind("Unable to build special polyhedron!", 0) == 0)
        << result.shown;
  }
}

}  // namespace

namespace {

// The searches look at one connected spine: a spine of two components (here
// L(5,2), without surfaces, and L(4,1), with a Klein bottle) is refused in
// either order, not answered for its first component as for the whole.
TEST(SurfaceSearchRefusals, ASpineOfSeveralComponentsIsRefused) {
  for (const char* text : {"{1 1 2}\n{1 -2 -2}\n{3 3 4 4}\n{3 -4}\n", "{3 3 4 4}\n{3 -4}\n{1 1 2}\n{1 -2 -2}\n"}) {
    for (int command : {kSearchCommand, kNormalSearchCommand}) {
      SCOPED_TRACE(std::to_string(command) + " " + text);
      const TCommandResult result = RunCommandOnText(command, text, TOptionValues{});
      EXPECT_EQ(result.outcome, TCommandOutcome::kRefused);
      EXPECT_TRUE(result.message);
      EXPECT_EQ(result.shown,
                "%\tSpine is not connected : 2 connected components\r\n\r\n\r\n"
                "Searching for surfaces is realized only for connected spines\r\n");
    }
  }
}

// The normal surfaces need a spine that thickens and is special.
TEST(SurfaceSearchRefusals, TheNormalSearchNeedsAThickenableSpecialSpine) {
  const TCommandResult notSpecial = RunCommandOnText(kNormalSearchCommand, "1 2 -1 -2\n", TOptionValues{});
  EXPECT_EQ(notSpecial.outcome, TCommandOutcome::kRefused);
  EXPECT_NE(notSpecial.shown.find("Searching for surfaces is realized only for "), std::string::npos)
      << notSpecial.shown;
  const TCommandResult notThick = RunCommandOnText(kNormalSearchCommand, "a a a a a\n", TOptionValues{});
  EXPECT_EQ(notThick.outcome, TCommandOutcome::kRefused);
  EXPECT_TRUE(notThick.message);
  EXPECT_NE(notThick.shown.find("Searching for surfaces is realized only for thickenable spines"),
            std::string::npos)
      << notThick.shown;
}

// From 20 cells on the user is asked first; Cancel searches nothing (here 20
// and 19 cells on two edges: no special spine, which the search refuses
// once it is asked to go on).
TEST(SurfaceSearchRefusals, ALargeSpineAsksFirst) {
  std::vector<std::string> asked;
  TMessageResult answer = TMessageResult::Cancel;
  SetMessageBoxHandler([&](std::string_view text, TMessageButtons, TMessageIcon) {
    asked.emplace_back(text);
    return answer;
  });
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "1 2\n";
  const TCommandResult cancelled = RunCommandOnText(kSearchCommand, twenty, TOptionValues{});
  EXPECT_EQ(cancelled.outcome, TCommandOutcome::kStopped);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The spine contains 20 2-components\r\nso computation may take very long time.\r\nContinue?");
  answer = TMessageResult::Ok;
  const TCommandResult confirmed = RunCommandOnText(kSearchCommand, twenty, TOptionValues{});
  EXPECT_EQ(confirmed.shown, "Is realized for special polyhedra only!");
  EXPECT_EQ(asked.size(), 2u);
  asked.clear();
  RunCommandOnText(kSearchCommand, twenty.substr(4), TOptionValues{});
  EXPECT_TRUE(asked.empty());
  SetMessageBoxHandler({});
}

}  // namespace
