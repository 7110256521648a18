// Comparison and simplification by T-moves: known minimal vertex counts of
// lens spaces and small Seifert manifolds, equivalence of two spines of one
// manifold, "not found" between different ones, and the ends of the search.
#include "moves/t_move_search.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/details_description.h"
#include "model/object_header.h"
#include "model/edge.h"
#include "model/spine.h"
#include "model/stopped_spine_bin.h"
#include "moves/polyhedron_cloud.h"
#include "moves/t_move.h"
#include "presentations/triangulations/iso_signature.h"
#include "support/model_heap.h"
#include "support/random_triangulation.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

bool LoadMarked(TSpine& spine, const char* signature) {
  if (LoadIsoSignature(spine, signature) != 1) return false;
  TPolyhedronCloud marker;
  marker.MarkTMoveCandidates(spine, false);
  return true;
}

int Vertices(const TSpine& spine) { return spine.Objects().CountOfKind(kVertexKind); }

// T-moves on `moves` edges, each away from the triangles made before, so that
// inverse moves can take them back one by one.
bool Enlarge(TSpine& spine, int moves) {
  std::vector<THandle> triangles;
  for (int m = 0; m < moves; ++m) {
    int chosen = -1;
    for (int e = FindTMoveEdge(spine, -1); e != -1 && chosen == -1; e = FindTMoveEdge(spine, e)) {
      TObjectHeader* edge = TMoveObjectAt(spine, kEdgeKind, e);
      bool away = true;
      for (const THandle& t : triangles) away = away && !EdgeBoundsCell(t, edge);
      if (away) chosen = e;
    }
    THandle triangle = PerformTMove(spine, chosen);
    if (!triangle.IsValid()) return false;
    triangles.push_back(triangle);
  }
  return true;
}

// Kind 2 heeds no limit and runs until it is stopped. These tests stop it
// from its progress hook once the cloud's layer passes `radius` or it holds
// `count` spines (the hooks given are called too); it must then return,
// stopped, with its report. A hook that sees the stop ignored gives up with
// an exception of its own, so that no test can hang.
struct TStopIgnored {};
int SimplifyUntil(const TSpine& spine, int radius, int count, std::string* report,
                  TPolyhedronCloud* cloud = nullptr, int* best = nullptr,
                  TTMoveSimplificationHooks hooks = {}) {
  std::atomic<int> stop{0};
  TStopFlagScope scope(&stop);
  const auto added = hooks.spineAdded;
  int stoppedAt = -1;
  hooks.spineAdded = [&](int n, int layer) {
    if (added) added(n, layer);
    if (stoppedAt >= 0 && n > stoppedAt) throw TStopIgnored{};
    if (layer > radius || n >= count) {
      stop.store(1);
      stoppedAt = n;
    }
  };
  bool stopped = false;
  const int result = SimplifyPolyhedronByTMoves(spine, 2, TTMoveLimits{}, report, cloud, best, hooks, &stopped);
  EXPECT_TRUE(stopped);
  return result;
}

constexpr int kAnyCount = 1 << 30;

struct TMinimalCase {
  const char* name;
  const char* signature;  // a minimal census triangulation
  int vertices;
};

// Published minimal complexities: the simplification from a spine two T-moves
// larger comes back down to the minimum and never below it.
TEST(TMoveSearchTest, SimplificationReachesTheMinimalVertexCountAndNoLower) {
  const TMinimalCase cases[] = {
      {"L(5,1)", "cMcabbjxr", 2},   {"L(7,2)", "cMcabbjqw", 2},
      {"L(8,3)", "cMcabbjqs", 2},   {"S^3/Q_8", "cPcbbbqxh", 2},
      {"L(6,1)", "dLQbcbchhjs", 3}, {"L(10,3)", "dLQbcbchxjj", 3},
      {"L(13,5)", "dLQbcbchxwn", 3},
  };
  for (const TMinimalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadMarked(spine, c.signature));
    ASSERT_EQ(Vertices(spine), c.vertices);
    ASSERT_TRUE(Enlarge(spine, 2));
    ASSERT_EQ(Vertices(spine), c.vertices + 2);
    TPolyhedronCloud cloud;
    std::string report;
    int best = -1;
    EXPECT_EQ(SimplifyUntil(spine, 2, kAnyCount, &report, &cloud, &best), 0);
    ASSERT_NE(cloud.At(best), nullptr);
    EXPECT_EQ(cloud.At(best)->marks.complexity, static_cast<unsigned>(c.vertices));
    for (int i = 0; i < cloud.Count(); ++i)
      EXPECT_GE(cloud.At(i)->marks.complexity, static_cast<unsigned>(c.vertices));
    EXPECT_EQ(report.rfind("Given polyhedron can be simplified!\r\n\r\nStep 0: Source\r\n1: ", 0), 0u)
        << report;
    EXPECT_NE(report.find("Step 2: T^{-1}("), std::string::npos);
  }
}

// The chain of a report rebuilds, step by step, spines of the right sizes.
TEST(TMoveSearchTest, TheReportedChainIsAChainOfTheCloud) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "dLQbcbchhjw"));
  ASSERT_TRUE(Enlarge(spine, 1));
  TPolyhedronCloud cloud;
  int best = -1;
  EXPECT_EQ(SimplifyPolyhedronByTMoves(spine, 1, TTMoveLimits{1000, 2}, nullptr, &cloud, &best), 0);
  const TPolyhedronCloud::TPolyhedron* p = cloud.At(best);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->parent, 0);
  EXPECT_EQ(p->moveText.rfind("T^{-1}(", 0), 0u);
  TSpine rebuilt;
  ASSERT_TRUE(TPolyhedronCloud::LoadPolyhedron(*p, rebuilt));
  EXPECT_EQ(Vertices(rebuilt), 3);
  TSpine census;
  ASSERT_EQ(LoadIsoSignature(census, "dLQbcbchhjw"), 1);
  EXPECT_EQ(SpineSignature(rebuilt), SpineSignature(census));
}

TEST(TMoveSearchTest, SpinesOfOneManifoldCompareAsEquivalent) {
  TScopedModelHeap heap;
  TSpine small;
  TSpine large;
  ASSERT_TRUE(LoadMarked(small, "cMcabbjqw"));
  ASSERT_TRUE(LoadMarked(large, "cMcabbjqw"));
  std::string same;
  EXPECT_EQ(ComparePolyhedraByTMoves(small, large, 3, false, TTMoveLimits{0, 2}, &same),
            kTMoveEquivalent);
  EXPECT_EQ(same.rfind("Given polyhedra are homeomorphic\r\n", 0), 0u) << same;
  ASSERT_TRUE(Enlarge(large, 2));
  std::string report;
  EXPECT_EQ(ComparePolyhedraByTMoves(small, large, 3, false, TTMoveLimits{0, 2}, &report),
            kTMoveEquivalent);
  EXPECT_EQ(report.rfind("Given polyhedra are equivalent\r\nvia not more than ", 0), 0u) << report;
  // The spines given are not changed.
  EXPECT_EQ(Vertices(small), 2);
  EXPECT_EQ(Vertices(large), 4);
}

// The number reported is that of the path found. A spine made k T-moves
// larger has k more vertices, and a T-move changes the number of vertices by
// one, so the two are exactly k moves apart, whichever is given first.
TEST(TMoveSearchTest, TheReportCountsTheMovesOfThePathFound) {
  struct TDistanceCase {
    const char* signature;
    int moves;
  };
  const TDistanceCase cases[] = {
      {"cMcabbjqw", 1}, {"cMcabbjqw", 2}, {"dLQbcbchhjs", 2}, {"cMcabbjxr", 3},
  };
  for (const TDistanceCase& c : cases) {
    for (const bool largerFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.signature) + " + " + std::to_string(c.moves) +
                   (largerFirst ? ", larger first" : ", smaller first"));
      TScopedModelHeap heap;
      TSpine small;
      TSpine large;
      ASSERT_TRUE(LoadMarked(small, c.signature));
      ASSERT_TRUE(LoadMarked(large, c.signature));
      ASSERT_EQ(large.Thicken(2), 1);
      TPolyhedronCloud().MarkTMoveCandidates(large, false);
      const TSpineChecker checker(large);
      for (int m = 0; m < c.moves; ++m) {
        ASSERT_TRUE(Enlarge(large, 1));
        ASSERT_TRUE(checker.Check(large));
      }
      ASSERT_EQ(Vertices(large), Vertices(small) + c.moves);
      std::string report;
      const TSpine& first = largerFirst ? large : small;
      const TSpine& second = largerFirst ? small : large;
      EXPECT_EQ(ComparePolyhedraByTMoves(first, second, 3, false, TTMoveLimits{0, 4}, &report),
                kTMoveEquivalent);
      EXPECT_EQ(report.rfind("Given polyhedra are equivalent\r\nvia not more than " +
                                 std::to_string(c.moves) + " moves.\r\n",
                             0),
                0u)
          << report;
    }
  }
}

TEST(TMoveSearchTest, DifferentManifoldsAreNotFoundEquivalentAndTheSearchEnds) {
  TScopedModelHeap heap;
  TSpine first;
  TSpine second;
  ASSERT_TRUE(LoadMarked(first, "cMcabbjxr"));   // L(5,1)
  ASSERT_TRUE(LoadMarked(second, "cMcabbjqw"));  // L(7,2)
  std::string report;
  TPolyhedronCloud a;
  TPolyhedronCloud b;
  EXPECT_EQ(ComparePolyhedraByTMoves(first, second, 3, false, TTMoveLimits{0, 2}, &report, &a, &b),
            kTMoveNotFound);
  EXPECT_EQ(report.rfind("Sequence of moves is not found,all sequences length <=", 0), 0u) << report;
  EXPECT_NE(report.find("Builded " + std::to_string(a.Count()) + " polyhedra"), std::string::npos);
  EXPECT_GT(a.Radius(), 2);
  EXPECT_GT(b.Radius(), 2);
}

// A cloud that cannot grow (one vertex: only loops, no triangle of three
// corners) ends the searches at once instead of waiting for a stop.
TEST(TMoveSearchTest, ACloudThatCannotGrowEndsTheSearch) {
  TScopedModelHeap heap;
  TSpine lens;
  ASSERT_TRUE(LoadMarked(lens, "bkaajn"));
  TPolyhedronCloud cloud;
  EXPECT_EQ(SimplifyPolyhedronByTMoves(lens, 2, TTMoveLimits{0, 1000}, nullptr, &cloud), 1);
  EXPECT_TRUE(cloud.IsComplete());
  EXPECT_EQ(cloud.Count(), 1);
  EXPECT_EQ(cloud.ExpandNext(nullptr), -1);
  TSpine other;
  ASSERT_TRUE(LoadMarked(other, "bkaajj"));
  EXPECT_EQ(ComparePolyhedraByTMoves(lens, other, 3, false, TTMoveLimits{0, 1000}, nullptr),
            kTMoveNotFound);
}

// The limits as the options give them: kind 1 expands while a cloud holds at
// most L spines and its layer is at most R, kind 2 of the comparison with 2L,
// and a count limit of 0 expands nothing (the searches then end at once).
TEST(TMoveSearchTest, TheCountAndRadiusLimits) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "dLQbcbchhjs"));  // minimal: nothing simpler
  struct TCase {
    int kind;
    TTMoveLimits limits;
    int count;
  };
  for (const TCase& c : {TCase{1, {5, 100}, 5}, TCase{1, {0, 100}, 1}, TCase{1, {100000, 1}, 3},
                         TCase{0, {5, 100}, 1}}) {
    SCOPED_TRACE(std::to_string(c.kind) + ": " + std::to_string(c.limits.count) + ", " +
                 std::to_string(c.limits.radius));
    TPolyhedronCloud cloud;
    EXPECT_EQ(SimplifyPolyhedronByTMoves(spine, c.kind, c.limits, nullptr, &cloud), 1);
    EXPECT_EQ(cloud.Count(), c.count);
  }
  TSpine other;
  ASSERT_TRUE(LoadMarked(other, "cMcabbjxr"));  // L(5,1)
  struct TCompareCase {
    int kind;
    TTMoveLimits limits;
    int count;  // of each cloud at the end
  };
  for (const TCompareCase& c : {TCompareCase{1, {5, 100}, 6}, TCompareCase{2, {5, 100}, 11},
                                TCompareCase{1, {0, 100}, 1}, TCompareCase{2, {0, 100}, 1}}) {
    SCOPED_TRACE(std::to_string(c.kind) + ": " + std::to_string(c.limits.count));
    TPolyhedronCloud a;
    TPolyhedronCloud b;
    std::string report;
    EXPECT_EQ(ComparePolyhedraByTMoves(spine, other, c.kind, false, c.limits, &report, &a, &b),
              kTMoveNotFound);
    EXPECT_EQ(a.Count(), c.count);
    EXPECT_EQ(b.Count(), c.count);
    EXPECT_EQ(report.rfind("Sequence of moves is not found", 0), 0u) << report;
  }
  // Kind 3 has no count limit: the radius limit ends it, once both sides
  // are past it.
  TPolyhedronCloud a;
  TPolyhedronCloud b;
  EXPECT_EQ(ComparePolyhedraByTMoves(spine, other, 3, false, TTMoveLimits{1, 1}, nullptr, &a, &b),
            kTMoveNotFound);
  EXPECT_EQ(a.Radius(), 2);
  EXPECT_EQ(b.Radius(), 2);
  EXPECT_GT(a.Count() + b.Count(), 4);
}

TEST(TMoveSearchTest, StopOnSimpler) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "dLQbcbchhjs"));
  TSpine larger;
  spine.CopyTo(larger);
  ASSERT_TRUE(Enlarge(larger, 1));
  EXPECT_EQ(ComparePolyhedraByTMoves(larger, larger, 1, true, TTMoveLimits{0, 2}, nullptr),
            kTMoveEquivalent);
  TSpine different;
  ASSERT_TRUE(LoadMarked(different, "cMcabbjxr"));
  EXPECT_EQ(ComparePolyhedraByTMoves(larger, different, 1, true, TTMoveLimits{1000, 2}, nullptr),
            kTMoveSimplerFromFirst);
}

TEST(TMoveSearchTest, ChainEntriesNumberTheCells) {
  EXPECT_EQ(FormatMoveChainEntry("{1 -2 3 }{-1 2 }"), "1: 1 -2 3 \r\n2: -1 2 \r\n");
  EXPECT_EQ(FormatMoveChainEntry(""), "");
}

}  // namespace

namespace {

// The swap files hold every field of every spine and go away afterwards;
// they live in a fresh folder, so nothing beside it is touched.
TEST(TMoveSearchTest, ASwappedCloudReadsBackAndGrowsOn) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "dLQbcbchhjs"));
  TPolyhedronCloud cloud;
  SimplifyPolyhedronByTMoves(spine, 1, TTMoveLimits{12, 100}, nullptr, &cloud);
  const int count = cloud.Count();
  ASSERT_EQ(count, 12);
  std::vector<TPolyhedronCloud::TPolyhedron> before;
  for (int i = 0; i < count; ++i) before.push_back(*cloud.At(i));
  const std::filesystem::path parent =
      std::filesystem::temp_directory_path() / ("sorvelin-cloud-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(parent);
  const std::filesystem::path bystander = parent / "keep.txt";
  std::ofstream(bystander) << "not the cloud's";
  ASSERT_TRUE(cloud.SwapOut(parent));
  const std::filesystem::path folder = cloud.SwapFolder();
  EXPECT_EQ(folder.parent_path(), parent);
  EXPECT_TRUE(std::filesystem::exists(folder));
  EXPECT_EQ(cloud.Count(), 0);
  EXPECT_EQ(cloud.ExpandNext(nullptr), -1);
  ASSERT_TRUE(cloud.SwapIn());
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(bystander));
  ASSERT_EQ(cloud.Count(), count);
  for (int i = 0; i < count; ++i) {
    const TPolyhedronCloud::TPolyhedron* p = cloud.At(i);
    EXPECT_EQ(p->signature, before[i].signature);
    EXPECT_EQ(p->cells, before[i].cells);
    EXPECT_EQ(p->marks.complexity, before[i].marks.complexity);
    EXPECT_EQ(p->marks.edgeMarks, before[i].marks.edgeMarks);
    EXPECT_EQ(p->marks.cellMarks, before[i].marks.cellMarks);
    EXPECT_EQ(p->parent, before[i].parent);
    EXPECT_EQ(p->moveText, before[i].moveText);
    EXPECT_EQ(cloud.IndexOf(p->signature), i);
  }
  EXPECT_GT(cloud.ExpandNext(nullptr), count - 1);
  std::filesystem::remove_all(parent);
}

// The complexity is a count, not a byte: a spine of 260 vertices keeps 260,
// and its T-move 261, through the cloud and its swap file.
TEST(TMoveSearchTest, SpinesOfMoreThan255VerticesKeepTheirComplexity) {
  TScopedModelHeap heap;
  TSpine spine;
  {
    TDetailsDescription details;
    GlueTetrahedraAtRandom(details, 260, 11);
    ASSERT_EQ(details.BuildSpine(spine, 1), 1);
  }
  ASSERT_EQ(spine.Next(), nullptr);  // connected
  ASSERT_EQ(Vertices(spine), 260);
  TPolyhedronCloud cloud;
  ASSERT_TRUE(cloud.Build(spine, 16));
  EXPECT_EQ(cloud.StartComplexity(), 260);
  int complexity = -1;
  const int index = cloud.ExpandNext(&complexity);
  ASSERT_EQ(index, 1);
  EXPECT_EQ(complexity, 261);
  ASSERT_TRUE(cloud.SwapOut());
  ASSERT_TRUE(cloud.SwapIn());
  EXPECT_EQ(cloud.At(0)->marks.complexity, 260u);
  EXPECT_EQ(cloud.At(1)->marks.complexity, 261u);
}

// A cloud kept on disk between two searches is read back by the next one
// and goes on from where it stood; its folder is gone afterwards.
TEST(TMoveSearchTest, TheSearchesReadASwappedCloudBack) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "cMcabbjqw"));  // L(7,2)
  ASSERT_TRUE(Enlarge(spine, 2));
  TPolyhedronCloud cloud;
  SimplifyUntil(spine, kAnyCount, 5, nullptr, &cloud);
  const int count = cloud.Count();
  ASSERT_EQ(count, 5);
  ASSERT_TRUE(cloud.SwapOut());
  const std::filesystem::path folder = cloud.SwapFolder();
  int best = -1;
  EXPECT_EQ(SimplifyUntil(spine, 2, kAnyCount, nullptr, &cloud, &best), 0);
  EXPECT_FALSE(cloud.IsSwappedOut());
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_GT(cloud.Count(), count);
  EXPECT_EQ(cloud.At(best)->marks.complexity, 2u);

  // The same cloud, on disk again, meets a spine of the same manifold.
  ASSERT_TRUE(cloud.SwapOut());
  TSpine other;
  ASSERT_TRUE(LoadMarked(other, "cMcabbjqw"));
  EXPECT_EQ(ComparePolyhedraByTMoves(spine, other, 1, false, TTMoveLimits{1000, 2}, nullptr, &cloud),
            kTMoveEquivalent);
}

// A swap file that does not read back leaves the cloud on disk and the
// search without it: "not found", never a cloud made of half a file.
TEST(TMoveSearchTest, ADamagedSwapFileIsRefused) {
  const char* damages[] = {"", "3\n", "1\nsig\tcells\t2\tzz\t00\t-1\tSource\n",
                           "1\nsig\tcells\ttwo\t00\t00\t-1\tSource\n", "x\n"};
  for (const char* damage : damages) {
    SCOPED_TRACE(damage);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadMarked(spine, "cMcabbjqw"));
    TPolyhedronCloud cloud;
    ASSERT_TRUE(cloud.Build(spine, 16));
    ASSERT_TRUE(cloud.SwapOut());
    std::ofstream(cloud.SwapFolder() / "polyhedra.txt", std::ios::trunc) << damage;
    EXPECT_FALSE(cloud.SwapIn());
    EXPECT_TRUE(cloud.IsSwappedOut());
    EXPECT_EQ(cloud.Count(), 0);
    std::string report;
    EXPECT_EQ(ComparePolyhedraByTMoves(spine, spine, 1, false, TTMoveLimits{0, 2}, &report, &cloud),
              kTMoveNotFound);
    const std::filesystem::path folder = cloud.SwapFolder();
    { TPolyhedronCloud gone; }
    EXPECT_TRUE(std::filesystem::exists(folder));  // removed by its own cloud only
  }
}

// The spine being expanded is rebuilt from the file too: when its cells do
// not read, the cloud stays on disk with its folder, nothing of it lost.
TEST(TMoveSearchTest, ASwapFileWhoseCurrentSpineDoesNotLoadIsRefused) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "cMcabbjqw"));
  TPolyhedronCloud cloud;
  ASSERT_TRUE(cloud.Build(spine, 16));
  ASSERT_GE(cloud.ExpandNext(nullptr), 0);  // spine 0 is being expanded
  ASSERT_TRUE(cloud.SwapOut());
  const std::filesystem::path file = cloud.SwapFolder() / "polyhedra.txt";
  std::vector<std::string> lines;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 2u);
  const std::size_t cellsStart = lines[1].find('\t') + 1;
  const std::size_t cellsEnd = lines[1].find('\t', cellsStart);
  ASSERT_NE(cellsEnd, std::string::npos);
  lines[1].replace(cellsStart, cellsEnd - cellsStart, "no cells");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
  }
  EXPECT_FALSE(cloud.SwapIn());
  EXPECT_TRUE(cloud.IsSwappedOut());
  EXPECT_EQ(cloud.Count(), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace

namespace {

// A stop ends the searches by TComputationStopped, the spines given untouched;
// the simplification that goes on to the simplest (kind 2) returns instead,
// with what it had (here only the source: the stop came before any move).
TEST(TMoveSearchTest, AStopEndsTheSearchesAndLeavesTheSpines) {
  TScopedModelHeap heap;
  TSpine first;
  TSpine second;
  ASSERT_TRUE(LoadMarked(first, "dLQbcbchhjs"));
  ASSERT_TRUE(LoadMarked(second, "dLQbcbchhjw"));
  const std::string signature = SpineSignature(first);
  RequestStop();
  EXPECT_THROW(SimplifyPolyhedronByTMoves(first, 1, TTMoveLimits{1000, 1000}, nullptr),
               TComputationStopped);
  bool stopped = false;
  int best = -1;
  std::string report;
  EXPECT_EQ(SimplifyPolyhedronByTMoves(first, 2, TTMoveLimits{0, 1000}, &report, nullptr, &best, {},
                                       &stopped),
            1);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(best, 0);
  EXPECT_NE(report.find("Builded polyhedra: 1,"), std::string::npos) << report;
  EXPECT_THROW(ComparePolyhedraByTMoves(first, second, 3, false, TTMoveLimits{0, 1000}, nullptr),
               TComputationStopped);
  StopFlags().stop.store(0);
  EXPECT_EQ(SpineSignature(first), signature);
}

// A stopped simplification that owns its cloud sets the spine it was
// expanding aside in the installed bin instead of tearing it down before its
// report (on a large spine that teardown delayed the stop by seconds); a
// cloud the caller keeps keeps it. Without a bin the spine is torn down.
TEST(TMoveSearchTest, AStoppedSimplificationSetsItsWorkSpineAside) {
  struct TCase {
    bool installed;
    bool ownCloud;
    bool setAside;
  };
  for (const TCase c : {TCase{true, true, true}, TCase{false, true, false}, TCase{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "bin " << c.installed << ", own cloud " << c.ownCloud);
    TScopedModelHeap heap;
    TStoppedSpineBin bin;
    bin.SetHeap(heap.Heap());
    {
      TSpine spine;
      ASSERT_TRUE(LoadMarked(spine, "dLQbcbchhjs"));
      ASSERT_TRUE(Enlarge(spine, 1));
      const std::string signature = SpineSignature(spine);
      TPolyhedronCloud cloud;
      std::string report;
      {
        TStoppedSpineBinScope scope(c.installed ? &bin : nullptr);
        SimplifyUntil(spine, kAnyCount, 3, &report, c.ownCloud ? nullptr : &cloud);
      }
      EXPECT_NE(report.find("Builded polyhedra: 3,"), std::string::npos) << report;
      EXPECT_EQ(!bin.IsEmpty(), c.setAside);
      EXPECT_EQ(SpineSignature(spine), signature);
    }
    bin.Free();
  }
}

// A stop while a long swap file is read back ends the reading by
// TComputationStopped (not as a damaged file), the cloud still on disk.
TEST(TMoveSearchTest, AStopEndsTheReadingOfASwapFile) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "cMcabbjqw"));
  TPolyhedronCloud cloud;
  ASSERT_TRUE(cloud.Build(spine, 16));
  ASSERT_TRUE(cloud.SwapOut());
  const int count = 20000;
  {
    std::ofstream out(cloud.SwapFolder() / "polyhedra.txt", std::ios::binary | std::ios::trunc);
    out << count << '\n';
    for (int i = 0; i < count; ++i) out << "sig" << i << "\tcells\t2\t00\t00\t-1\tSource\n";
  }
  RequestStop();
  EXPECT_THROW(cloud.SwapIn(), TComputationStopped);
  StopFlags().stop.store(0);
  EXPECT_TRUE(cloud.IsSwappedOut());
  EXPECT_EQ(cloud.Count(), 0);
  EXPECT_TRUE(std::filesystem::exists(cloud.SwapFolder() / "polyhedra.txt"));
}

}  // namespace

namespace {

// Kind 2 shows each simpler spine at once: the reports handed over name
// fewer vertices each time, and the last one's chain is the final report's.
TEST(TMoveSearchTest, EverySimplerSpineIsReportedAtOnce) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "cMcabbjqw"));
  ASSERT_TRUE(Enlarge(spine, 2));
  std::vector<std::string> shown;
  std::string report;
  TTMoveSimplificationHooks hooks;
  hooks.showReport = [&](const std::string& text) { shown.push_back(text); };
  EXPECT_EQ(SimplifyUntil(spine, 2, kAnyCount, &report, nullptr, nullptr, hooks), 0);
  ASSERT_FALSE(shown.empty());
  for (const std::string& text : shown)
    EXPECT_EQ(text.rfind("Given polyhedron can be simplified!", 0), 0u) << text;
  const std::string chain = shown.back().substr(0, shown.back().find("\tBuilded"));
  EXPECT_EQ(report.rfind(chain, 0), 0u) << report;
  // Without a simpler spine nothing is shown before the end.
  shown.clear();
  TSpine minimal;
  ASSERT_TRUE(LoadMarked(minimal, "cMcabbjqw"));
  SimplifyUntil(minimal, 1, kAnyCount, nullptr, nullptr, nullptr, hooks);
  EXPECT_TRUE(shown.empty());
}

}  // namespace

namespace {

// Replays one step of a chain: the move named by the child's move text on its
// parent, thickened so that the spine checker can look at the result.
::testing::AssertionResult ReplayStep(const TPolyhedronCloud& cloud, int index) {
  const TPolyhedronCloud::TPolyhedron* child = cloud.At(index);
  const TPolyhedronCloud::TPolyhedron* parent = cloud.At(child->parent);
  if (parent == nullptr) return ::testing::AssertionFailure() << "no parent of " << index;
  TSpine spine;
  if (!TPolyhedronCloud::LoadPolyhedron(*parent, spine) || spine.Thicken(2) != 1)
    return ::testing::AssertionFailure() << "parent of " << index << " does not load";
  TSpineChecker checker(spine);
  const bool inverse = child->moveText.rfind("T^{-1}(", 0) == 0;
  const int kind = inverse ? kCellKind : kEdgeKind;
  const int number = std::stoi(child->moveText.substr(child->moveText.find('(') + 1));
  int at = 0;
  while (TMoveObjectAt(spine, kind, at) != nullptr && ObjectNumber(TMoveObjectAt(spine, kind, at)) != number)
    ++at;
  if (TMoveObjectAt(spine, kind, at) == nullptr)
    return ::testing::AssertionFailure() << child->moveText << " names nothing";
  THandle made = inverse ? PerformInverseTMove(spine, at) : PerformTMove(spine, at);
  if (!made.IsValid()) return ::testing::AssertionFailure() << child->moveText << " refused";
  made.Release();
  if (::testing::AssertionResult checked = checker.Check(spine); !checked) return checked;
  TIsoSignature signature;
  if (signature.Compute(spine, 1) != child->signature)
    return ::testing::AssertionFailure() << child->moveText << " gives another spine";
  return ::testing::AssertionSuccess();
}

// The simplification of the 7-vertex spine of L(5,2) goes past
// the two layers that find nothing smaller, and a stop asked for from its
// progress hook ends it with the chain to the simplest spine found until
// then, each step of which replays as a sound move. The hook gives up with an
// exception of its own if the stop were ignored, so the test cannot hang.
TEST(TMoveSearchTest, AStopEndsTheSimplificationWithItsBestChain) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadMarked(spine, "hLvPQkccefgfggavxaxvvc"));
  ASSERT_EQ(Vertices(spine), 7);
  std::atomic<int> stop{0};
  TStopFlagScope scope(&stop);
  std::vector<std::string> shown;
  int stoppedAt = -1;
  TTMoveSimplificationHooks hooks;
  hooks.showReport = [&](const std::string& text) { shown.push_back(text); };
  hooks.spineAdded = [&](int count, int) {
    // A few spines after the first simpler one, so that the stop falls
    // inside a layer.
    if (stoppedAt < 0 && !shown.empty()) stoppedAt = count + 20;
    if (count == stoppedAt) stop.store(1);
    if (count > 20000) throw TStopIgnored{};
  };
  TPolyhedronCloud cloud;
  std::string report;
  int best = -1;
  bool stopped = false;
  // Limits that would end kinds 0 and 1 at once: kind 2 heeds none.
  ASSERT_NO_THROW(
      SimplifyPolyhedronByTMoves(spine, 2, TTMoveLimits{0, 0}, &report, &cloud, &best, hooks, &stopped));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(cloud.Count(), stoppedAt);
  // Two layers hold no smaller spine (90 spines), so the one found lies
  // further out.
  EXPECT_GT(cloud.Radius(), 2);
  ASSERT_GT(best, 0);
  EXPECT_LT(static_cast<int>(cloud.At(best)->marks.complexity), 7);
  EXPECT_EQ(report.rfind("Given polyhedron can be simplified!", 0), 0u) << report;
  const std::string chain = shown.back().substr(0, shown.back().find("\tBuilded"));
  EXPECT_EQ(report.rfind(chain, 0), 0u);
  int steps = 0;
  for (int i = best; i > 0; i = cloud.At(i)->parent, ++steps) {
    SCOPED_TRACE(cloud.At(i)->moveText);
    EXPECT_TRUE(ReplayStep(cloud, i));
  }
  EXPECT_GE(steps, 3);
}

}  // namespace
