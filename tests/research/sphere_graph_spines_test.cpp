// Spines over sphere graphs, and the four-sheeted lifts of a crystallization.
#include "research/sphere_graph_spines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "research/crystallization_lifts.h"
#include "research/experiment.h"
#include "shell/document_spine.h"
#include "model/spine.h"
#include "support/file_contents.h"
#include "support/spine_checker.h"
#include "support/test_folder.h"

namespace {

using TPairs = std::vector<std::pair<int, int>>;

TEST(SphereGraphSpines, PairingsAreNumberedAndCountedByTheDoubleFactorial) {
  EXPECT_EQ(NthPairing(4, 0), (TPairs{{0, 1}, {2, 3}}));
  EXPECT_EQ(NthPairing(4, 1), (TPairs{{0, 2}, {1, 3}}));
  EXPECT_EQ(NthPairing(4, 2), (TPairs{{0, 3}, {1, 2}}));
  EXPECT_FALSE(NthPairing(4, 3));
  // No points: exactly one pairing, the empty one.
  EXPECT_EQ(NthPairing(0, 0), TPairs{});
  EXPECT_FALSE(NthPairing(0, 1));
  EXPECT_FALSE(NthPairing(3, 0));
  // 5!! = 15 different perfect matchings of six points, then none.
  std::set<TPairs> seen;
  for (std::uint64_t i = 0; i < 15; ++i) {
    const auto pairs = NthPairing(6, i);
    ASSERT_TRUE(pairs) << i;
    std::set<int> points;
    for (const auto& [a, b] : *pairs) {
      EXPECT_LT(a, b);
      points.insert({a, b});
    }
    EXPECT_EQ(points.size(), 6u);
    seen.insert(*pairs);
  }
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_FALSE(NthPairing(6, 15));
}

// The blocks of an enumeration, joined as the file holds them.
TSphereGraphBlockSink AppendTo(std::string& file) {
  return [&file](std::string_view block) { file.append(block); };
}

// Every spine written in the file: it reads back, and where it thickens the
// spine checker passes.
int CheckWrittenSpines(const std::string& file) {
  int thickened = 0;
  std::size_t at = 0;
  while ((at = file.find("% Spine ", at)) != std::string::npos) {
    const std::size_t start = file.find('\n', at) + 1;
    const std::size_t end = file.find("\n\n", start);
    const std::string cells = file.substr(start, end - start);
    at = end;
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    EXPECT_NE(document.ParseDocumentText(cells.c_str(), TOptionValues{}), 0) << cells;
    TSpine& spine = document.Spine();
    if (spine.Thicken(1) != 1) continue;
    ++thickened;
    TSpineChecker checker(spine);
    EXPECT_TRUE(checker.Check(spine)) << cells;
  }
  return thickened;
}

TEST(SphereGraphSpines, EachGraphGivesDoubleFactorialTimesThreeToTheHalfSpines) {
  struct Case {
    const char* name;
    const char* cells;
    int vertices;
    std::uint64_t involutions;
    std::uint64_t spines;
  };
  const Case cases[] = {
      {"theta", "{1 -2}\n{2 -3}\n{3 -1}\n", 2, 1, 3},
      {"dumbbell (two loops)", "{1}\n{3}\n{1 2 3 -2}\n", 2, 1, 3},
      {"tetrahedron", "{1 4 -2}\n{1 5 -3}\n{2 6 -3}\n{4 6 -5}\n", 4, 3, 27},
      {"prism", "{1 2 3}\n{4 5 6}\n{1 8 -4 -7}\n{2 9 -5 -8}\n{3 7 -6 -9}\n", 6, 15, 405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<TSphereGraph> graph = ReadSphereGraph(c.cells, &error);
    ASSERT_TRUE(graph) << error;
    EXPECT_EQ(graph->vertices, c.vertices);
    for (const auto& positions : graph->positions) {
      EXPECT_GE(positions[0], 0);
      EXPECT_LE(positions[1], 2);
    }
    std::string file;
    TSphereGraphCounts counts;
    EnumerateInvolutions(*graph, AppendTo(file), counts);
    EXPECT_EQ(counts.involutions, c.involutions);
    EXPECT_EQ(counts.gluings, c.spines);
    EXPECT_EQ(counts.spines, c.spines);
    EXPECT_EQ(file.rfind("% Sphere:\n", 0), 0u);
    EXPECT_NE(file.find("%% Involution " + std::to_string(c.involutions) + "\n"), std::string::npos);
    EXPECT_NE(file.find("% Spine " + std::to_string(c.spines) + "\n"), std::string::npos);
    if (c.vertices <= 4) {
      EXPECT_GT(CheckWrittenSpines(file), 0);
    }
  }
}

// The file writes cell lists one cell a line without names or numbers of
// cells: the sphere with its cells oriented coherently (the tetrahedron's
// second and fourth cells run backward, so that every edge is passed once
// each way), and each spine's cells followed by three line breaks.
TEST(SphereGraphSpines, TheFileWritesOrientedCellLists) {
  std::string error;
  const auto theta = ReadSphereGraph("{1 -2}\n{2 -3}\n{3 -1}\n", &error);
  ASSERT_TRUE(theta) << error;
  std::string file;
  TSphereGraphCounts counts;
  EnumerateInvolutions(*theta, AppendTo(file), counts);
  EXPECT_EQ(file.rfind("% Sphere:\n 1 -2\n 2 -3\n 3 -1\n\n\n%% Involution 1\n\t0 1\n%%\n\n\n% Spine 1\n [", 0), 0u)
      << file;
  EXPECT_NE(file.find("\n\n\n\n% Spine 2\n [v1_1;v2_1] -[v1_4;v2_4] "), std::string::npos) << file;
  EXPECT_EQ(file.find("Cell #"), std::string::npos) << file;
  const auto tetrahedron = ReadSphereGraph("{1 4 -2}\n{1 5 -3}\n{2 6 -3}\n{4 6 -5}\n", &error);
  ASSERT_TRUE(tetrahedron) << error;
  EXPECT_EQ(tetrahedron->cellsText, " 1 4 -2\n 3 -5 -1\n 2 6 -3\n 5 -6 -4\n");
  // The pairs as NthPairing gives them, points from 0.
  file.clear();
  EnumerateInvolutions(*tetrahedron, AppendTo(file), counts);
  EXPECT_NE(file.find("%% Involution 1\n\t0 1\n\t2 3\n%%\n"), std::string::npos) << file;
  EXPECT_NE(file.find("%% Involution 2\n\t0 2\n\t1 3\n%%\n"), std::string::npos) << file;
  EXPECT_NE(file.find("%% Involution 3\n\t0 3\n\t1 2\n%%\n"), std::string::npos) << file;
}

// Each block goes out as soon as it is complete: a stop after k gluings
// leaves the sphere, the pairings begun and exactly k spines, each whole.
TEST(SphereGraphSpines, AStopLeavesExactlyTheBlocksCompletedBeforeIt) {
  std::string error;
  const auto graph = ReadSphereGraph("{1 4 -2}\n{1 5 -3}\n{2 6 -3}\n{4 6 -5}\n", &error);
  ASSERT_TRUE(graph) << error;
  // 9 gluings a pairing: 10 stops inside the second.
  for (const std::uint64_t k : {1u, 4u, 10u}) {
    SCOPED_TRACE(k);
    std::atomic<int> stop{0};
    TStopFlagScope scope(&stop);
    std::vector<std::string> blocks;
    std::uint64_t spines = 0;
    TSphereGraphCounts counts;
    EXPECT_THROW(EnumerateInvolutions(
                     *graph,
                     [&](std::string_view block) {
                       blocks.emplace_back(block);
                       if (block.starts_with("% Spine ") && ++spines == k) stop.store(1);
                     },
                     counts),
                 TComputationStopped);
    EXPECT_EQ(counts.gluings, k);
    EXPECT_EQ(counts.spines, k);
    EXPECT_EQ(counts.involutions, k <= 9 ? 1u : 2u);
    ASSERT_EQ(blocks.size(), 1 + counts.involutions + k);
    EXPECT_EQ(blocks.front().rfind("% Sphere:\n", 0), 0u);
    EXPECT_EQ(blocks.back().rfind("% Spine " + std::to_string(k) + "\n [", 0), 0u) << blocks.back();
    for (const std::string& block : blocks) EXPECT_EQ(block.substr(block.size() - 2), "\n\n") << block;
  }
}

TEST(SphereGraphSpines, ALimitEndsTheFileWithAWholeSpine) {
  std::string error;
  const auto graph = ReadSphereGraph("{1 4 -2}\n{1 5 -3}\n{2 6 -3}\n{4 6 -5}\n", &error);
  ASSERT_TRUE(graph) << error;
  std::string file;
  TSphereGraphCounts counts;
  EnumerateInvolutions(*graph, AppendTo(file), counts, 11);
  EXPECT_EQ(counts.gluings, 11u);
  EXPECT_EQ(counts.involutions, 2u);
  EXPECT_NE(file.find("% Spine 11\n"), std::string::npos);
  EXPECT_EQ(file.find("% Spine 12\n"), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 2), "\n\n");
  // A limit at the end of a pairing begins no other.
  file.clear();
  counts = TSphereGraphCounts{};
  EnumerateInvolutions(*graph, AppendTo(file), counts, 9);
  EXPECT_EQ(counts.involutions, 1u);
  EXPECT_EQ(file.find("%% Involution 2"), std::string::npos);
}

// The prism over an n-gon: the two n-gons and n squares.
std::string PrismCells(int n) {
  std::string cells = "{";
  for (int i = 1; i <= n; ++i) cells += (i > 1 ? " " : "") + std::to_string(i);
  cells += "}\n{";
  for (int i = 1; i <= n; ++i) cells += (i > 1 ? " " : "") + std::to_string(n + i);
  cells += "}\n";
  for (int i = 1; i <= n; ++i) {
    cells += "{" + std::to_string(i) + " " + std::to_string(2 * n + i % n + 1) + " -" + std::to_string(n + i) + " -" +
             std::to_string(2 * n + i) + "}\n";
  }
  return cells;
}

// A graph of any even number of vertices is taken; a limit bounds the run.
// The prism over a 16-gon has 32 vertices: 31!! pairings, more than a
// 32-bit count holds.
TEST(SphereGraphSpines, ALargeGraphRunsUpToItsLimit) {
  std::string error;
  ASSERT_EQ(ReadSphereGraph(PrismCells(3), &error)->cellsText,
            ReadSphereGraph("{1 2 3}\n{4 5 6}\n{1 8 -4 -7}\n{2 9 -5 -8}\n{3 7 -6 -9}\n", &error)->cellsText);
  const std::optional<TSphereGraph> graph = ReadSphereGraph(PrismCells(16), &error);
  ASSERT_TRUE(graph) << error;
  EXPECT_EQ(graph->vertices, 32);
  std::string file;
  TSphereGraphCounts counts;
  EnumerateInvolutions(*graph, AppendTo(file), counts, 4);
  EXPECT_EQ(counts.involutions, 1u);
  EXPECT_EQ(counts.gluings, 4u);
  EXPECT_EQ(counts.spines, 4u);
  // The first pairing, as NthPairing numbers them, and the last pair's
  // gluing turning fastest.
  const std::optional<TPairs> firstPairing = NthPairing(32, 0);
  ASSERT_TRUE(firstPairing);
  std::string pairs;
  for (const auto& [first, second] : *firstPairing)
    pairs += "\t" + std::to_string(first) + " " + std::to_string(second) + "\n";
  EXPECT_NE(file.find("%% Involution 1\n" + pairs + "%%\n"), std::string::npos) << file.substr(0, 2000);
  EXPECT_NE(file.find("% Spine 4\n"), std::string::npos);
  EXPECT_EQ(file.find("% the gluing gives no spine"), std::string::npos);
}

TEST(SphereGraphSpines, TextsThatAreNoTrivalentSphereGraphAreRefused) {
  struct Case {
    const char* cells;
    const char* reason;
  };
  const Case cases[] = {
      {"", "no 2-cells"},
      {"{1 2 -1 -2}\n", "sphere"},                 // a torus
      {"{1 2 3}\n{-3 -2 -1}\n", "not 3"},          // a triangle: vertices of valency 2
      {"{1 2}\n", "not 2"},                        // a disc: free edges
      {"{1 -2}\n{2 -3}\n{3 -1}\n{4 -5}\n{5 -6}\n{6 -4}\n", "connected"},  // two spheres
  };
  for (const Case& c : cases) {
    std::string error;
    const auto graph = ReadSphereGraph(c.cells, &error);
    EXPECT_FALSE(graph) << c.cells;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.cells << ": " << error;
  }
}

TEST(CrystallizationLifts, TheIdentityLiftIsFourCopiesAndTheExperimentCountsItsLifts) {
  std::string error;
  const auto code = CrystallizationCodeTable("badc*cdab*dcba", &error);
  ASSERT_TRUE(code) << error;
  ASSERT_EQ(code->size(), 4u);
  EXPECT_EQ((*code)[1], (std::array<int, 4>{1, 0, 3, 2}));
  EXPECT_EQ(LiftCrystallization(*code, std::vector<int>(16, 0)),
            "badcfehgjilknmpo*cdabghefklijopmn*dcbahgfelkjiponm");
  EXPECT_EQ(SheetPermutations()[0], (std::array<int, 4>{0, 1, 2, 3}));
  EXPECT_EQ(SheetPermutations()[23], (std::array<int, 4>{3, 2, 1, 0}));
  // Seven letters: 28 letters run past the alphabet.
  std::vector<std::array<int, 4>> seven(7);
  for (int j = 0; j < 7; ++j) seven[static_cast<std::size_t>(j)] = {j, j, j, j};
  EXPECT_FALSE(LiftCrystallization(seven, std::vector<int>(28, 0)));

  TLiftCounts counts;
  int progress = 0;
  ASSERT_TRUE(VariantSuccessExperiment("ecbafd*edbcaf*bcadfe", 40, counts, [&](const TLiftCounts&) { ++progress; }, &error))
      << error;
  EXPECT_EQ(counts.variants, 40u);
  EXPECT_LE(counts.successes, counts.variants);
  EXPECT_FALSE(VariantSuccessExperiment("badc*cdab*dcba", 40, counts, nullptr, &error));
  EXPECT_NE(error.find("6"), std::string::npos) << error;
  EXPECT_FALSE(VariantSuccessExperiment("no code", 40, counts, nullptr, &error));
}

TEST(SphereGraphSpines, TheExperimentWritesItsFileAndTakesALimit) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_sphere_graphs_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const TExperimentDriver* driver = FindExperiment("sphere-graph-spines");
  ASSERT_NE(driver, nullptr);
  {
    TExperimentRun run(folder, {}, "{1 -2}\n{2 -3}\n{3 -1}\n");
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    EXPECT_EQ(run.ReportText(), "2 vertices: 1 involutions, 3 gluings, 3 spines\n");
    // The file keeps the system's CR LF line ends.
    std::ifstream file(folder / "OutputFile.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string written = bytes.str();
    EXPECT_EQ(written.rfind("% Sphere:\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("\r\n%% Involution 1\r\n\t0 1\r\n%%\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\r\n% Spine 3\r\n"), std::string::npos) << written;
    for (std::size_t k = 0; k < written.size(); ++k) {
      if (written[k] == '\n') {
        EXPECT_TRUE(k > 0 && written[k - 1] == '\r') << "a bare LF at byte " << k;
      }
    }
  }
  {
    TExperimentRun run(folder, {"lift", "7"}, "ecbafd*edbcaf*bcadfe\n");
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    EXPECT_EQ(run.ReportText().rfind("Variant 7 Success ", 0), 0u) << run.ReportText();
  }
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"0"}, {"x"}, {"1", "2"}, {"lift", "-3"}}) {
    TExperimentRun run(folder, bad, "{1 -2}\n{2 -3}\n{3 -1}\n");
    EXPECT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kUsage) << bad[0];
  }
  {
    // 32 vertices, bounded by the limit.
    TExperimentRun run(folder, {"3"}, PrismCells(16));
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    EXPECT_EQ(run.ReportText(), "32 vertices: 1 involutions, 3 gluings, 3 spines\n");
  }
  {
    TExperimentRun run(folder, {}, "{1 2 -1 -2}\n");
    const TExperimentResult result = RunExperiment(*driver, run);
    EXPECT_EQ(result.status, TExperimentStatus::kRefused);
    EXPECT_NE(result.message.find("sphere"), std::string::npos) << result.message;
  }
  std::filesystem::remove_all(folder);
}

// While the run goes on, the file holds every block completed so far (the
// prism over a 16-gon has 31!! pairings: the run only ends by its stop); the
// stopped run keeps its report line, whose counts match the whole blocks in
// the file.
TEST(SphereGraphSpines, TheRunWritesEachBlockAsItGoesAndAStopKeepsItsReport) {
  using namespace std::chrono_literals;
  const std::filesystem::path folder = FreshTestFolder("sphere_graph_stop");
  const TExperimentDriver* driver = FindExperiment("sphere-graph-spines");
  ASSERT_NE(driver, nullptr);
  std::atomic<int> stop{0};
  std::atomic<bool> sawBlocks{false};
  std::thread watcher([&] {
    // Gives up (and stops the run) after a while, so that a run that keeps
    // its blocks to itself fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string written = ReadFile(folder / "OutputFile.txt");
      if (written.find("\r\n% Spine 2\r\n") != std::string::npos) {
        sawBlocks.store(true);
        break;
      }
      std::this_thread::sleep_for(5ms);
    }
    stop.store(1);
  });
  TExperimentRun run(folder, {}, PrismCells(16));
  const TExperimentResult result = RunExperiment(*driver, run, &stop);
  watcher.join();
  EXPECT_TRUE(sawBlocks.load());
  EXPECT_EQ(result.status, TExperimentStatus::kStopped);
  unsigned long long involutions = 0, gluings = 0, spines = 0;
  ASSERT_EQ(std::sscanf(run.ReportText().c_str(), "32 vertices: %llu involutions, %llu gluings, %llu spines\n",
                        &involutions, &gluings, &spines),
            3)
      << run.ReportText();
  EXPECT_EQ(involutions, 1u);
  EXPECT_GE(gluings, 2u);
  EXPECT_EQ(spines, gluings);
  // The file ends with the last whole spine, and holds as many as were counted.
  const std::string written = ReadFile(folder / "OutputFile.txt");
  EXPECT_EQ(written.substr(written.size() - 6), "\r\n\r\n\r\n");
  EXPECT_NE(written.find("\r\n% Spine " + std::to_string(gluings) + "\r\n"), std::string::npos);
  EXPECT_EQ(written.find("\r\n% Spine " + std::to_string(gluings + 1) + "\r\n"), std::string::npos);
  // The report is kept in the folder too.
  EXPECT_EQ(ReadFile(folder / "sphere-graph-spines.txt"), run.ReportText());
  std::filesystem::remove_all(folder);
}

}  // namespace
