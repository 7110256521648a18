// Spines over the small 4-valent graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include <chrono>

#include "model/object_header.h"
#include "model/spine.h"
#include "research/experiment.h"
#include "research/small_graph_spines.h"
#include "research/written_spines.h"
#include "shell/document_spine.h"
#include "support/spine_checker.h"

namespace {

// The adjacency matrix (loops counted once per loop) of a graph table.
std::vector<std::vector<int>> Adjacency(const TGraphTable& graph) {
  // Each row lists the edge labels at one vertex. Every label must appear exactly twice in the
  // table, once per edge end; the graph test checks this before calling.
  const std::size_t n = graph.size();
  std::vector<std::vector<int>> adjacency(n, std::vector<int>(n, 0));
  // Indexed directly by label. Slot 0 and any label never seen keep {-1, -1}, and 4n slots cover
  // the labels 1..2n of a 4-regular table on n vertices.
  std::vector<std::pair<int, int>> ends(4 * n, {-1, -1});
  for (std::size_t d = 0; d < n; ++d) {
    for (int label : graph[d]) {
      // A label's first occurrence fills first and its second fills second. A label listed twice
      // in one row gets the same vertex at both ends: a loop.
      auto& end = ends[static_cast<std::size_t>(label)];
      (end.first < 0 ? end.first : end.second) = static_cast<int>(d);
    }
  }
  // Unused slots are skipped. A loop adds one on the diagonal only, while an edge between two
  // vertices adds one on each side, so a double edge between 0 and 1 puts 2 at [0][1] and at
  // [1][0].
  for (const auto& [a, b] : ends) {
    if (a < 0) continue;
    ++adjacency[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    if (a != b) ++adjacency[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)];
  }
  return adjacency;
}

// Depth-first search from vertex 0 over entries greater than zero. Diagonal loop counts push
// nothing, because a vertex is marked before its neighbours are scanned.
bool Connected(const std::vector<std::vector<int>>& adjacency) {
  std::vector<bool> seen(adjacency.size(), false);
  std::vector<std::size_t> stack{0};
  seen[0] = true;
  while (!stack.empty()) {
    const std::size_t v = stack.back();
    stack.pop_back();
    for (std::size_t w = 0; w < adjacency.size(); ++w) {
      if (adjacency[v][w] > 0 && !seen[w]) {
        seen[w] = true;
        stack.push_back(w);
      }
    }
  }
  return std::all_of(seen.begin(), seen.end(), [](bool b) { return b; });
}

// The smallest relabelling of the adjacency matrix: equal for isomorphic graphs.
std::vector<std::vector<int>> CanonicalForm(const std::vector<std::vector<int>>& adjacency) {
  // The identity order is the smallest permutation, so next_permutation walks all n! orders before
  // returning false: 24 for four vertices, 2 for two.
  std::vector<std::size_t> order(adjacency.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<int>> best;
  do {
    std::vector<std::vector<int>> relabelled(adjacency.size(), std::vector<int>(adjacency.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (std::size_t j = 0; j < order.size(); ++j) relabelled[i][j] = adjacency[order[i]][order[j]];
    }
    // Vectors compare lexicographically row by row, so best ends as the smallest relabelled
    // matrix. Isomorphic graphs share the same set of relabellings, and so the same minimum.
    if (best.empty() || relabelled < best) best = relabelled;
  } while (std::next_permutation(order.begin(), order.end()));
  return best;
}

TEST(SmallGraphSpines, TheGraphsAreTheConnected4RegularMultigraphsEachOnce) {
  struct Family {
    const std::vector<TGraphTable>& graphs;
    std::size_t vertices;
    std::size_t count;
  } families[] = {{FourVertexGraphs(), 4, 10}, {TwoVertexGraphs(), 2, 2}};
  for (const Family& family : families) {
    ASSERT_EQ(family.graphs.size(), family.count);
    std::vector<std::vector<std::vector<int>>> forms;
    for (const TGraphTable& graph : family.graphs) {
      ASSERT_EQ(graph.size(), family.vertices);
      // A 4-regular graph on n vertices has 4n edge ends and so 2n edges. The vector has 2n + 1
      // entries so that labels 1..2n index it directly.
      std::vector<int> occurrences(2 * family.vertices + 1, 0);
      for (const auto& row : graph) {
        for (int label : row) {
          ASSERT_GE(label, 1);
          ASSERT_LE(label, static_cast<int>(2 * family.vertices));
          ++occurrences[static_cast<std::size_t>(label)];
        }
      }
      for (std::size_t label = 1; label < occurrences.size(); ++label) EXPECT_EQ(occurrences[label], 2);
      const auto adjacency = Adjacency(graph);
      EXPECT_TRUE(Connected(adjacency));
      forms.push_back(CanonicalForm(adjacency));
    }
    // After sorting, equal forms sit side by side, so unique returns end only when every form
    // differs.
    std::sort(forms.begin(), forms.end());
    EXPECT_EQ(std::unique(forms.begin(), forms.end()), forms.end()) << "two graphs are isomorphic";
  }
  // Every connected 4-regular multigraph on two vertices: a loop at each end
  // and a double edge, or a quadruple edge. Four vertices: ten, as listed.
}

// The counts accumulate across calls instead of resetting, so the second graph is judged against
// the copy taken after the first.
TEST(SmallGraphSpines, TheTwoVertexGraphsGive576GluingsEachAndSoundDistinctSpines) {
  std::string report;
  std::string triangulations;
  TGraphSpineCounts counts;
  WriteKashaevSpines(0, &report, counts, &triangulations);
  const TGraphSpineCounts first = counts;
  // 576 is 24 x 24, the number of states of the two-permutation odometer tested below.
  EXPECT_EQ(first.variants, 576u);
  EXPECT_EQ(report.rfind("% Graph 1\r\n\r\n% 1\r\n", 0), 0u);
  WriteKashaevSpines(1, &report, counts, &triangulations);
  EXPECT_EQ(counts.variants, 1152u);
  EXPECT_GT(first.written, 0u);
  EXPECT_GT(counts.written, first.written);
  // A spine isomorphic to one already written counts as passed but is not written again.
  EXPECT_LT(counts.written, counts.passed);  // isomorphic spines are written once
  // The numbers run on across the graphs; every spine written is sound.
  EXPECT_NE(report.find("% Graph 2\r\n\r\n% " + std::to_string(first.written + 1) + "\r\n"), std::string::npos);
  CheckWrittenSpines(report, counts.written, false);
  ExpectCellListStyle(WrittenCellLists(report), 3);
  // Each spine's triangulation under the same number and graph heading: two
  // tetrahedra, which read back as a spine with two vertices.
  EXPECT_EQ(triangulations.rfind("% Graph 1\r\n\r\n% 1\r\n", 0), 0u) << triangulations.substr(0, 200);
  EXPECT_NE(triangulations.find("% Graph 2\r\n\r\n% " + std::to_string(first.written + 1) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(triangulations.find("%%"), std::string::npos);
  std::size_t at = 0;
  for (std::uint64_t n = 1; n <= counts.written; ++n) {
    const std::string heading = "% " + std::to_string(n) + "\r\n";
    // Each search starts where the previous triangulation ended, so the headings are found in
    // order.
    at = triangulations.find(heading, at);
    ASSERT_NE(at, std::string::npos) << heading;
    const std::size_t start = at + heading.size();
    // The text runs from just after the heading through the word end, hence the + 3 for its
    // length.
    const std::size_t end = triangulations.find("end", start) + 3;
    const std::string text = triangulations.substr(start, end - start);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(text.c_str(), TOptionValues{}), 0) << text;
    EXPECT_EQ(document.Spine().Objects().CountOfKind(kVertexKind), 2) << text;
    at = end;
  }
}

// The second permutation turns fastest. When it wraps from 3 2 1 0 back to 0 1 2 3, the first
// permutation advances, as the second case shows.
TEST(SmallGraphSpines, PermutationListsTurnLikeAnOdometer) {
  struct Case {
    std::array<std::array<int, 4>, 2> before;
    bool advanced;
    std::array<std::array<int, 4>, 2> after;
  };
  const Case cases[] = {
      {{{{0, 1, 2, 3}, {0, 1, 2, 3}}}, true, {{{0, 1, 2, 3}, {0, 1, 3, 2}}}},
      {{{{0, 1, 2, 3}, {3, 2, 1, 0}}}, true, {{{0, 1, 3, 2}, {0, 1, 2, 3}}}},
      {{{{2, 3, 1, 0}, {3, 2, 1, 0}}}, true, {{{3, 0, 1, 2}, {0, 1, 2, 3}}}},
      // The last state: nothing changes.
      {{{{3, 2, 1, 0}, {3, 2, 1, 0}}}, false, {{{3, 2, 1, 0}, {3, 2, 1, 0}}}},
  };
  for (const Case& c : cases) {
    std::array<std::array<int, 4>, 2> list = c.before;
    // In the last state the call returns false and leaves the list unchanged, which is what ends
    // the counting loop below.
    EXPECT_EQ(NextPermutationList(list), c.advanced);
    EXPECT_EQ(list, c.after);
  }
  // Every state once: 24 x 24.
  std::array<std::array<int, 4>, 2> list{{{0, 1, 2, 3}, {0, 1, 2, 3}}};
  int states = 1;
  while (NextPermutationList(list)) ++states;
  EXPECT_EQ(states, 576);
}

TEST(SmallGraphSpines, AFourVertexGluingWithHexagonalCellsGivesASoundSpine) {
  // Graph 10 with the slot maps of colours 0 1 0 3 4 0 0 2: the first gluing
  // of that graph whose four cells are hexagons.
  const int colours[8] = {0, 1, 0, 3, 4, 0, 0, 2};
  // Each colour picks one slot triple, one per edge of the graph. Reading the colours as base-6
  // digits gives 6^8 gluings for a four-vertex graph.
  std::vector<std::array<int, 3>> triples;
  for (int c : colours) triples.push_back(GraphSlotTriples()[static_cast<std::size_t>(c)]);
  TSpine spine;
  // Index 9 is graph 10: the tables count from 0, the headings from 1.
  ASSERT_TRUE(BuildGraphSpine(FourVertexGraphs()[9], triples, spine));
  EXPECT_EQ(spine.IsSpecial(1), 1);
  // Orientability and the checker run only after a successful thicken; the assertion stops the
  // test otherwise.
  ASSERT_EQ(spine.Thicken(1), 1);
  EXPECT_EQ(spine.Orientability(1), 0);
  TSpineChecker checker(spine);
  EXPECT_TRUE(checker.Check(spine));
  // Written by the enumeration of graph 10, where it comes at gluing 51411
  // (the colours read as a number in base 6, plus one): numbered cells,
  // the edges by their numbers.
  std::string written;
  TGraphSpineCounts upTo;
  // The last argument bounds the gluings tried. 0 1 0 3 4 0 0 2 in base 6 is 6^6 + 3 x 6^4 + 4 x
  // 6^3 + 2 = 51410, so gluing 51411 is this one, and it is the first written.
  WriteGraphSpines(9, &written, upTo, 51411);
  EXPECT_EQ(upTo.written, 1u);
  EXPECT_EQ(written.rfind("%Graph 10\r\n\r\n% 1\r\n1: ", 0), 0u) << written;
  ExpectCellListStyle(WrittenCellLists(written), 2);
  CheckWrittenSpines(written, 1, true);
  // The first 1296 gluings of graph 1 (four loops) give none: only the heading.
  std::string report;
  TGraphSpineCounts counts;
  // 1296 is 6^4, the gluings in which only the last four colours have turned; none of them is
  // written.
  WriteGraphSpines(0, &report, counts, 1296);
  EXPECT_EQ(counts.variants, 1296u);
  EXPECT_EQ(report, "%Graph 1\r\n\r\n");
}

TEST(SmallGraphSpines, TheExperimentWritesItsFileAndRefusesBadArguments) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_graphs_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // "two" runs both two-vertex graphs and writes their spines to KashaevSpinesAll2.txt in the
    // run's folder.
    TExperimentRun run(folder, {"two"}, "");
    ASSERT_EQ(RunExperiment(*FindExperiment("small-graph-spines"), run).status, TExperimentStatus::kDone);
    EXPECT_NE(run.ReportText().find("Graph 1: 576 gluings"), std::string::npos) << run.ReportText();
    EXPECT_TRUE(std::filesystem::exists(folder / "KashaevSpinesAll2.txt"));
  }
  // Each list is a usage error: no mode, an unknown mode, a graph number outside 1..10 or not a
  // number, a number after two, or two numbers after four.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"three"}, {"four", "0"}, {"four", "11"}, {"four", "x"},
                                             {"two", "1"}, {"four", "1", "2"}}) {
    TExperimentRun run(folder, arguments, "");
    EXPECT_EQ(RunExperiment(*FindExperiment("small-graph-spines"), run).status, TExperimentStatus::kUsage);
  }
  std::filesystem::remove_all(folder);
}

TEST(SmallGraphSpines, AStoppedRunKeepsItsFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_graphs_stop_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::atomic<int> stop{0};
  // The flag is raised after 100 ms, long before all 6^8 gluings of graph 1 could finish.
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = 1;
  });
  TExperimentRun run(folder, {"four", "1"}, "");
  const auto started = std::chrono::steady_clock::now();
  // The run polls the flag. kStopped together with the five-second bound shows the stop was
  // noticed promptly rather than at the end.
  const TExperimentStatus status = RunExperiment(*FindExperiment("small-graph-spines"), run, &stop).status;
  stopper.join();
  EXPECT_EQ(status, TExperimentStatus::kStopped);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  std::ifstream file(folder / "zzz.txt");
  std::stringstream text;
  text << file.rdbuf();
  // zzz.txt is kept after the stop and still begins with the heading of graph 1.
  EXPECT_EQ(text.str().rfind("%Graph 1\r\n", 0), 0u);
  std::filesystem::remove_all(folder);
}

}  // namespace
