// Edge pairs that bound tori in the thickening of a spine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "research/experiment.h"
#include "research/tori_in_spine.h"
#include "research/triangle_completions.h"

namespace {

struct Searched {
  TExperimentStatus status;
  std::string report;
  unsigned finds;
};

Searched Search(const std::string& text) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_tori_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {}, text);
  const TExperimentResult result = RunExperiment(*FindExperiment("tori-in-spine"), run);
  std::filesystem::remove_all(folder);
  return {result.status, run.ReportText(), run.State<TToriSearchCounts>().finds};
}

TEST(ToriInSpine, FindsThePairsThatBoundToriAndNoneWhereThereAreNone) {
  struct Case {
    const char* signature;
    const char* manifold;
    unsigned finds;
  } cases[] = {
      // The minimal spine of L(5,2): a single vertex, no two edges share three cells.
      {"bkaajn", "L(5,2)", 0},
      // L(3,1): three edges run along three different cells each, but no two
      // along the same three.
      {"cPcbbbaai", "L(3,1)", 0},
      // Layered triangulations of lens spaces: each two neighbouring layers
      // meet in a torus, which bounds the solid torus of the layers below
      // it. Such a torus is compressible (a Heegaard torus): the search finds
      // the tori that edge pairs bound, whether or not they are
      // incompressible, so a layered lens space of n layers shows n - 1.
      {"cMcabbjqw", "L(7,2)", 1},
      {"cMcabbjqs", "L(8,3)", 1},
      {"dLQbcbchhjw", "L(9,2)", 2},
      {"eLAkbcbddhhjhr", "L(11,2)", 3},
      // Two Seifert pieces over the disc glued along a torus, which is
      // incompressible (the gluing does not match the fibres).
      {"iLLAMMcacddfgghhjkaitpwas", "SFS [D: (2,1) (2,1)] U/m SFS [D: (2,1) (3,2)]", 3},
  };
  for (const Case& c : cases) {
    const Searched searched = Search(c.signature);
    ASSERT_EQ(searched.status, TExperimentStatus::kDone) << c.manifold;
    EXPECT_EQ(searched.finds, c.finds) << c.manifold << "\n" << searched.report;
    EXPECT_EQ(searched.report.find("Not found!") != std::string::npos, c.finds == 0) << c.manifold;
    EXPECT_EQ(searched.report.rfind("Source spine:\n\n", 0), 0u);
  }
  const Searched graph = Search("iLLAMMcacddfgghhjkaitpwas");
  // The source's cells numbered, one a line.
  EXPECT_EQ(graph.report.rfind("Source spine:\n\n1: 1 6 -2 3 3\n2: 1 5 10 -9 -8 -2 -3\n3: 1 4 -7 -2\n", 0), 0u)
      << graph.report;
  EXPECT_NE(graph.report.find("\n9: 13 15 -16 -16 -14\n\n\n1\n"), std::string::npos) << graph.report;
  EXPECT_NE(graph.report.find("\n1\nFirst edge 1 Second edge 2 Cells 1 2 3\n1 torus:     #1 three times\n"),
            std::string::npos)
      << graph.report;
}

TEST(ToriInSpine, RefusesWhatItCannotSearch) {
  EXPECT_EQ(Search("").status, TExperimentStatus::kRefused);
  EXPECT_EQ(Search("this is no spine }{").status, TExperimentStatus::kRefused);
}

}  // namespace

namespace {

TEST(TriangleCompletions, ABaseWithoutTheOpenTrianglesIsRefused) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_completions_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {"completions"}, "hello world\n% 201 203 205 202 204 206\n201 203 205\n");
  const TExperimentResult result = RunExperiment(*FindExperiment("tori-in-spine"), run);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(result.status, TExperimentStatus::kRefused);
  EXPECT_NE(result.message.find("uses no edge 202, 204, 206"), std::string::npos) << result.message;
}

TEST(TriangleCompletions, EveryOneOfThe288CompletionsIsReportedInOrder) {
  unsigned distinct = 99;
  const std::string report = PrintTriangulationSymmetries("201 203 205\n202 204 206\n", &distinct);
  // 2 passes x 6 x 6 permutations x 4 signs, numbered in order.
  EXPECT_NE(report.find("1\t(1 2 3) ->  (1 2 3)\t(4 5 6) ->  (4 5 6)\r\n"), std::string::npos);
  EXPECT_NE(report.find("4\t(1 2 3) -> -(1 2 3)\t(4 5 6) -> -(4 5 6)\r\n"), std::string::npos);
  EXPECT_NE(report.find("145\t(1 2 3) ->  (4 5 6)\t(4 5 6) ->  (1 2 3)\r\n"), std::string::npos);
  EXPECT_NE(report.find("288\t(1 2 3) -> -(6 5 4)\t(4 5 6) -> -(3 2 1)\r\n"), std::string::npos);
  EXPECT_EQ(report.find("289\t"), std::string::npos);
  // Two open triangles glued to nothing are no spine of a 3-manifold: each
  // completion says why, and none is counted as a manifold.
  EXPECT_EQ(distinct, 0u);
  EXPECT_EQ(report.find("Manifold #"), std::string::npos);
}

// Bases cut from a spine: each edge k of a three-vertex spine of L(10,3) and
// of the cusped m006 is named 2xx at its first passage and 3xx at the
// others (edges 1, 3, 5 as 201/301, 203/303, 205/305, edges 2, 4, 6 as
// 202/302, ...). The completion that glues every 2xx back to its 3xx by
// the identity, with the sign that undoes the length-two cell, rebuilds
// the spine: the fourth, the only one that gives a manifold.
TEST(TriangleCompletions, TheCompletionThatRegluesACutSpineGivesItsManifold) {
  struct Case {
    const char* base;
    const char* described;  // orientability, H_1, torus boundaries
    const char* signature;
  } cases[] = {
      {"201 -203 202 206 306 -204\n301 -205 -303\n301 305 305 -303 304 -302\n302 -306 -304\n",
       "Orientable H_1=Z_10 0T^2\r\n", "dLQbcbchxjj"},
      {"201 206 -205 204 -305 306 -202 203 303\n301 305 -302 -303\n301 304 -306 304 -302\n",
       "Orientable H_1=Z_5+Z 1T^2\r\n", "dLQacccjnjs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    unsigned distinct = 0;
    const std::string report = PrintTriangulationSymmetries(c.base, &distinct);
    EXPECT_EQ(distinct, 1u);
    const std::string expected = std::string("4\t(1 2 3) -> -(1 2 3)\t(4 5 6) -> -(4 5 6)\r\n") + c.described +
                                 "Signature: " + c.signature + "\r\nManifold #1\r\n\r\n";
    EXPECT_NE(report.find(expected), std::string::npos) << report.substr(0, 2000);
    EXPECT_EQ(report.find("Manifold #2"), std::string::npos);
  }
}

}  // namespace
