// One-vertex spines: a special spine re-cut along its maximal trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/spine.h"
#include "model/spine_consistency.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "presentations/triangulations/iso_signature.h"
#include "research/experiment.h"
#include "research/one_vertex_spines.h"
#include "shell/document_commands.h"
#include "shell/options.h"
#include "support/census_table_support.h"
#include "support/recognize_report.h"
#include "support/shared_test_constants.h"

namespace {


// The answer's line recognition gives for the manifold of a text (name and
// summary line).
std::string RecognisedName(const std::string& text) {
  return RecognizedLine(RunCommandOnText(kTillMain, text, TOptionValues{}).shown);
}

// The closed manifold of a name: a spine with more than one ball removed is
// named "M #kD^3", the same closed manifold with k more punctures.
std::string ClosedName(std::string name) {
  std::string closed;
  std::size_t at = 0;
  while (at < name.size()) {
    if (name[at] == '#') {
      const std::size_t end = name.find("D^3", at);
      if (end != std::string::npos) {
        at = end + 3;
        continue;
      }
    }
    const bool blank = name[at] == ' ' || name[at] == '\t';
    if (!blank) closed += name[at];
    else if (!closed.empty() && closed.back() != ' ') closed += ' ';
    ++at;
  }
  while (!closed.empty() && closed.back() == ' ') closed.pop_back();
  return closed;
}

// The number of spanning trees of the graph of the glued faces (Kirchhoff:
// any cofactor of the Laplacian; loops do not count), by exact elimination.
long long SpanningTrees(const TOneVertexSpineSearch& search) {
  const int n = search.SourceVertices();
  std::vector<std::vector<long long>> m(static_cast<std::size_t>(n), std::vector<long long>(static_cast<std::size_t>(n), 0));
  for (const auto& e : search.Edges()) {
    if (e.detail1 == e.detail2) continue;
    const auto a = static_cast<std::size_t>(e.detail1), b = static_cast<std::size_t>(e.detail2);
    ++m[a][a];
    ++m[b][b];
    --m[a][b];
    --m[b][a];
  }
  // Bareiss elimination on the first n-1 rows and columns.
  const int k = n - 1;
  long long previous = 1;
  for (int p = 0; p < k; ++p) {
    const auto pp = static_cast<std::size_t>(p);
    if (m[pp][pp] == 0) {
      int swap = p + 1;
      while (swap < k && m[static_cast<std::size_t>(swap)][pp] == 0) ++swap;
      if (swap == k) return 0;
      std::swap(m[pp], m[static_cast<std::size_t>(swap)]);
      previous = -previous;  // a row exchange changes the sign
    }
    for (int i = p + 1; i < k; ++i) {
      for (int j = p + 1; j < k; ++j) {
        const auto ii = static_cast<std::size_t>(i), jj = static_cast<std::size_t>(j);
        m[ii][jj] = (m[ii][jj] * m[pp][pp] - m[ii][pp] * m[pp][jj]) / previous;
      }
    }
    previous = m[pp][pp];
  }
  return k == 0 ? 1 : std::llabs(m[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(k - 1)]);
}

// The ordered selections of V-1 edges that are maximal trees (each edge
// after the first leads from the vertices reached to a new one), counted
// tree by tree. Grown from its edge e, a tree is a forest of two trees
// rooted at the ends of e, and the other V-2 edges may follow in any order
// that puts each edge after the one that leads to it: (V-2)! / prod s(f)
// orders, s(f) the number of edges at and below f (the hook length formula
// of rooted forests). The trees themselves are the acyclic (V-1)-subsets.
struct TTreeCounts {
  long long trees = 0;
  long long selections = 0;
};
TTreeCounts CountTreeSelections(const TOneVertexSpineSearch& search) {
  const int v = search.SourceVertices();
  const int edges = static_cast<int>(search.Edges().size());
  TTreeCounts counts;
  if (v < 2) return counts;
  long long factorial = 1;
  for (int k = 2; k <= v - 2; ++k) factorial *= k;
  std::vector<int> pick;
  // The edges below f, f leading from vertex `from` (the side of the root).
  std::function<long long(const std::vector<int>&, int, int, long long&)> below =
      [&](const std::vector<int>& tree, int f, int from, long long& product) -> long long {
    const auto& ends = search.Edges()[static_cast<std::size_t>(f)];
    const int to = ends.detail1 == from ? ends.detail2 : ends.detail1;
    long long size = 1;
    for (int g : tree) {
      const auto& other = search.Edges()[static_cast<std::size_t>(g)];
      if (g != f && (other.detail1 == to || other.detail2 == to)) size += below(tree, g, to, product);
    }
    product *= size;
    return size;
  };
  std::function<void(int)> choose = [&](int from) {
    if (static_cast<int>(pick.size()) == v - 1) {
      std::vector<int> parent(static_cast<std::size_t>(v));
      std::iota(parent.begin(), parent.end(), 0);
      auto root = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
        return x;
      };
      for (int e : pick) {
        const auto& ends = search.Edges()[static_cast<std::size_t>(e)];
        const int a = root(ends.detail1), b = root(ends.detail2);
        if (a == b) return;  // a loop or a cycle
        parent[static_cast<std::size_t>(a)] = b;
      }
      ++counts.trees;
      for (int e : pick) {
        const auto& ends = search.Edges()[static_cast<std::size_t>(e)];
        long long product = 1;
        for (int g : pick) {
          if (g == e) continue;
          const auto& other = search.Edges()[static_cast<std::size_t>(g)];
          for (int end : {ends.detail1, ends.detail2})
            if (other.detail1 == end || other.detail2 == end) below(pick, g, end, product);
        }
        counts.selections += factorial / product;
      }
      return;
    }
    for (int e = from; e < edges; ++e) {
      pick.push_back(e);
      choose(e + 1);
      pick.pop_back();
    }
  };
  choose(0);
  return counts;
}

// The vertices of a triangulation given by details: classes of corners
// under the face gluings. Returns, per class, how many corners of each
// detail it holds.
std::vector<std::vector<int>> CornerClasses(const TDetailsDescription& details) {
  const int n = details.DetailCount();
  std::vector<int> parent(static_cast<std::size_t>(4 * n));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int v) {
    while (parent[static_cast<std::size_t>(v)] != v) v = parent[static_cast<std::size_t>(v)];
    return v;
  };
  std::vector<const TObjectHeader*> objects;
  for (int k = 0; k < n; ++k) objects.push_back(details.DetailAt(k).Object());
  auto indexOf = [&objects](const TObjectHeader* d) {
    return static_cast<int>(std::find(objects.begin(), objects.end(), d) - objects.begin());
  };
  for (int k = 0; k < n; ++k) {
    const TDetail* d = TDetail::Of(objects[static_cast<std::size_t>(k)]);
    for (int f = 0; f < 4; ++f) {
      const int other = indexOf(d->partner[f]);
      for (int p = 0; p < 3; ++p) {
        const int corner = TDetail::FaceCornerMap(f, p);
        const int image = TDetail::FaceCornerMap(d->partnerFace[f], d->correspondence[f][p]);
        parent[static_cast<std::size_t>(root(4 * k + corner))] = root(4 * other + image);
      }
    }
  }
  std::vector<std::vector<int>> classes;
  std::vector<int> classOf(static_cast<std::size_t>(4 * n), -1);
  for (int c = 0; c < 4 * n; ++c) {
    int& at = classOf[static_cast<std::size_t>(root(c))];
    if (at < 0) {
      at = static_cast<int>(classes.size());
      classes.emplace_back(static_cast<std::size_t>(n), 0);
    }
    ++classes[static_cast<std::size_t>(at)][static_cast<std::size_t>(c / 4)];
  }
  return classes;
}

// Every one-vertex spine of a spine with V vertices: 2V+2 vertices, special,
// passes the checker, the same H_1 and the same manifold; its triangulation
// has a vertex (the centre) met exactly once by every tetrahedron; every
// maximal tree is met once for each order in which it can be grown, and the
// different trees are the matrix-tree count.
TEST(OneVertexSpines, EveryCutGivesTheSameManifold) {
  struct Case {
    const char* signature;
    const char* manifold;
    const char* homology;
  } cases[] = {
      {"cPcbbbqxh", "S3/Q8", "H_1=Z_2+Z_2"},
      {"cPcbbbahh", "RP3", "H_1=Z_2"},
      {"cMcabbjaj", "S2 x S1", "H_1=Z"},
      {"dLQbcbchhjs", "L(6,1)", "H_1=Z_6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifold);
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, c.signature), 1);
    const std::string baseName = ClosedName(RecognisedName(c.signature));
    ASSERT_FALSE(baseName.empty());
    TOneVertexSpineSearch search;
    std::string error;
    ASSERT_EQ(search.SetSource(base, &error), 1) << error;
    const int v = search.SourceVertices();
    ASSERT_GE(v, 2);
    search.Run(0);
    const TTreeCounts counts = CountTreeSelections(search);
    EXPECT_EQ(counts.trees, SpanningTrees(search));
    EXPECT_EQ(static_cast<long long>(search.TreesBuilt()), counts.selections);
    // A tree of one edge grows in one order; from two edges on in several.
    EXPECT_EQ(counts.selections > counts.trees, v > 2);
    std::uint64_t trees = 0;
    for (const TOneVertexGroup& group : search.Groups()) {
      EXPECT_EQ(group.graph.neighbours.size(), static_cast<std::size_t>(2 * v + 2));
      for (const auto& around : group.graph.neighbours) EXPECT_EQ(around.size(), 3u);
      for (const TOneVertexSpineRecord& spine : group.spines) {
        trees += spine.trees;
        EXPECT_EQ(spine.vertices, 2 * v + 2);
        EXPECT_EQ(spine.homology, c.homology);
        TSpine cut;
        TBoundaryCurvesPresentation presentation;
        ASSERT_GT(presentation.Parse(spine.cells.c_str()), 0);
        ASSERT_GT(presentation.BuildSpine(cut), 0);
        EXPECT_EQ(cut.IsSpecial(1), 1);
        EXPECT_EQ(ValidateSpine(cut), 1);
        EXPECT_EQ(ClosedName(RecognisedName(spine.cells)), baseName) << spine.signature;
      }
    }
    EXPECT_EQ(trees, search.TreesBuilt());
    // The centre: for the first tree, one class of corners holds exactly one
    // corner of every tetrahedron.
    const std::vector<int>& first = search.Groups().at(0).spines.at(0).firstTree;
    std::vector<char> inTree(search.Edges().size(), 0);
    for (int e : first) inTree[static_cast<std::size_t>(e)] = 1;
    TDetailsDescription details;
    ASSERT_TRUE(search.BuildDetails(inTree, details));
    ASSERT_EQ(details.DetailCount(), 2 * v + 2);
    int centres = 0;
    for (const std::vector<int>& perDetail : CornerClasses(details)) {
      centres += std::all_of(perDetail.begin(), perDetail.end(), [](int k) { return k == 1; });
    }
    EXPECT_EQ(centres, 1);
    details.ResetBuildState();
    // Counts belong to the run: a second run finds the same.
    const std::uint64_t before = search.TreesBuilt();
    const int spines = search.SpineCount();
    search.Run(0);
    EXPECT_EQ(search.TreesBuilt(), before);
    EXPECT_EQ(search.SpineCount(), spines);
    // A bound on the spines stops the trees early.
    search.Run(1);
    EXPECT_EQ(search.SpineCount(), 1);
    EXPECT_EQ(search.TreesBuilt(), 1u);
    // Flags that are no maximal tree build nothing: none, or a cycle.
    std::vector<char> none(search.Edges().size(), 0);
    TDetailsDescription broken;
    EXPECT_FALSE(search.BuildDetails(none, broken));
    EXPECT_EQ(broken.DetailCount(), 0);
    std::vector<char> all(search.Edges().size(), 1);
    EXPECT_FALSE(search.IsMaximalTree(all));
    EXPECT_TRUE(search.IsMaximalTree(inTree));
  }
}

// Over the closed census sample to 6 tetrahedra: every tree is met once per
// order of growth, and every one-vertex spine has 2V+2 vertices and the
// census homology.
TEST(OneVertexSpines, CensusSpinesKeepTheirHomology) {
  int checked = 0;
  for (const TClosedCensusEntry& entry : ReadClosedCensusSample()) {
    if (entry.tetrahedra > 6) continue;
    SCOPED_TRACE(entry.name + " " + entry.signature);
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, entry.signature), 1);
    TOneVertexSpineSearch search;
    std::string error;
    ASSERT_EQ(search.SetSource(base, &error), 1) << error;
    search.Run(0);
    EXPECT_EQ(static_cast<long long>(search.TreesBuilt()), CountTreeSelections(search).selections);
    EXPECT_EQ(search.Groups().empty(), search.SourceVertices() < 2);
    for (const TOneVertexGroup& group : search.Groups()) {
      for (const TOneVertexSpineRecord& spine : group.spines) {
        EXPECT_EQ(spine.vertices, 2 * search.SourceVertices() + 2);
        EXPECT_EQ(spine.homology, "H_1=" + entry.homology);
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

// The groups and records follow the complete invariants: over every tree,
// the records are exactly the different pairs (sphere graph code, spine
// signature), grouped by the code. Every record keeps at most one
// permutation per tree, all different, each a permutation of the graph's
// vertices; the first find of a group has the identity. Permutations are
// kept as they are, not as the pairings they carry over: two of them that
// pair the group's vertices alike are both kept.
TEST(OneVertexSpines, GroupsFollowTheIsomorphismClassesWithTheirInvolutions) {
  bool kept = false;    // a repeated find with a new permutation keeps it
  bool merged = false;  // a repeated find with a known permutation adds none
  bool alike = false;   // two kept permutations carry the same pairing
  for (const char* signature : {"dLQbcbchhjs", "cPcbbbqxh", "eLAkbcbddhhjhk"}) {
    SCOPED_TRACE(signature);
    TSpine base;
    ASSERT_EQ(LoadIsoSignature(base, signature), 1);
    TOneVertexSpineSearch search;
    std::string error;
    ASSERT_EQ(search.SetSource(base, &error), 1) << error;
    search.Run(0);
    // The classes, from each tree's graph and signature.
    std::set<std::pair<std::string, std::string>> classes;
    std::set<std::string> codes;
    const int edges = static_cast<int>(search.Edges().size());
    const int v = search.SourceVertices();
    std::vector<int> pick(static_cast<std::size_t>(v - 1));
    std::function<void(int, int)> choose = [&](int at, int from) {
      if (at == v - 1) {
        std::vector<char> inTree(search.Edges().size(), 0);
        for (int e : pick) inTree[static_cast<std::size_t>(e)] = 1;
        if (!search.IsMaximalTree(inTree)) return;
        TCentreSphereGraph graph;
        TDetailsDescription details;
        ASSERT_TRUE(search.SphereGraph(inTree, graph));
        ASSERT_TRUE(search.BuildDetails(inTree, details));
        TSpine cut;
        ASSERT_EQ(details.BuildSpine(cut, 1), 1);
        TIsoSignature iso;
        classes.emplace(graph.code, iso.Compute(cut, 1));
        codes.insert(graph.code);
        return;
      }
      for (int e = from; e < edges; ++e) {
        pick[static_cast<std::size_t>(at)] = e;
        choose(at + 1, e + 1);
      }
    };
    choose(0, 0);
    EXPECT_EQ(search.Groups().size(), codes.size());
    EXPECT_EQ(static_cast<std::size_t>(search.SpineCount()), classes.size());
    bool repeated = false;
    for (const TOneVertexGroup& group : search.Groups()) {
      std::set<std::string> signatures;
      const std::size_t n = group.graph.neighbours.size();
      std::vector<int> identity(n);
      std::iota(identity.begin(), identity.end(), 0);
      for (const TOneVertexSpineRecord& spine : group.spines) {
        EXPECT_TRUE(signatures.insert(spine.signature).second);
        EXPECT_TRUE(classes.count({group.graph.code, spine.signature}));
        ASSERT_FALSE(spine.permutations.empty());
        EXPECT_LE(spine.permutations.size(), spine.trees);
        repeated = repeated || spine.trees > 1;
        kept = kept || spine.permutations.size() > 1;
        merged = merged || spine.permutations.size() < spine.trees;
        std::set<std::vector<int>> different(spine.permutations.begin(), spine.permutations.end());
        EXPECT_EQ(different.size(), spine.permutations.size());
        std::set<std::set<std::pair<int, int>>> pairings;
        for (const std::vector<int>& permutation : spine.permutations) {
          ASSERT_EQ(permutation.size(), n);
          EXPECT_TRUE(std::is_permutation(permutation.begin(), permutation.end(), identity.begin()));
          std::set<std::pair<int, int>> pairing;
          for (std::size_t k = 0; k + 1 < n; k += 2) {
            pairing.emplace(std::min(permutation[k], permutation[k + 1]), std::max(permutation[k], permutation[k + 1]));
          }
          pairings.insert(pairing);
        }
        alike = alike || pairings.size() < spine.permutations.size();
      }
      EXPECT_EQ(group.spines.front().permutations.front(), identity);
    }
    EXPECT_TRUE(repeated);  // some spine is found again through another tree
  }
  EXPECT_TRUE(kept);
  EXPECT_TRUE(merged);
  EXPECT_TRUE(alike);
}

struct Ran {
  TExperimentStatus status;
  std::string report;
  std::string message;
  bool cellsWritten = false;
};

Ran RunDriver(const std::string& input, std::vector<std::string> arguments) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_one_vertex_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, std::move(arguments), input);
  const TExperimentResult result = RunExperiment(*FindExperiment("one-vertex-spines"), run);
  const bool written = std::filesystem::exists(folder / "one-vertex-spines-cells.txt");
  std::filesystem::remove_all(folder);
  return {result.status, run.ReportText(), result.message, written};
}

TEST(OneVertexSpines, TheExperimentReportsAndRefuses) {
  // L(10,3), three vertices: its 4 trees (paths of two edges) are grown in
  // two orders each, and all give one one-vertex spine, so the search runs
  // through all 8 selections. The 8 trees of eLAkbcbddhhjhk (four vertices,
  // paths of three edges) are grown in 4 orders each. L(6,1): the second
  // selection already gives a second spine, where the search stops.
  const Ran ten = RunDriver("dLQbcbchxjj", {});
  ASSERT_EQ(ten.status, TExperimentStatus::kDone) << ten.message;
  EXPECT_EQ(ten.report.rfind("Builded maximal tree: 8\nNon-Homeomorphic one-vertex spines: 1\n", 0), 0u) << ten.report;
  const Ran three = RunDriver("eLAkbcbddhhjhk", {"0"});
  ASSERT_EQ(three.status, TExperimentStatus::kDone) << three.message;
  EXPECT_EQ(three.report.rfind("Builded maximal tree: 32\n", 0), 0u) << three.report;
  const Ran two = RunDriver("dLQbcbchhjs", {});
  ASSERT_EQ(two.status, TExperimentStatus::kDone) << two.message;
  EXPECT_EQ(two.report.rfind("Builded maximal tree: 2\nNon-Homeomorphic one-vertex spines: 2\n"
                             "Graphs on the sphere: 1\n\n\nGraph 1:\n\n1: ",
                             0),
            0u)
      << two.report;
  EXPECT_NE(two.report.find("\n\nEdges:\n1 [ "), std::string::npos) << two.report;
  // Each spine by its permutations: the first find the identity, the second
  // the pairs of the cut where the isomorphism of the graphs took them.
  const std::string spines = "\nSpine 1:\n{1 2} {3 4} {5 6} {7 8} \n\n\n\nSpine 2:\n{1 7} {3 5} {6 2} {4 8} \n\n\n\n";
  ASSERT_GE(two.report.size(), spines.size());
  EXPECT_EQ(two.report.substr(two.report.size() - spines.size()), spines) << two.report;
  EXPECT_TRUE(two.cellsWritten);
  // One vertex: no tree, nothing built.
  const Ran one = RunDriver("bkaajj", {});
  ASSERT_EQ(one.status, TExperimentStatus::kDone) << one.message;
  EXPECT_EQ(one.report, "Builded maximal tree: 0\n");
  EXPECT_FALSE(one.cellsWritten);

  EXPECT_EQ(RunDriver("bkaajj", {"x"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunDriver("bkaajj", {"1", "2"}).status, TExperimentStatus::kUsage);
  EXPECT_EQ(RunDriver("hello world", {}).status, TExperimentStatus::kRefused);
  EXPECT_EQ(RunDriver("", {}).status, TExperimentStatus::kRefused);
}

// A stopped search reports and writes what it found before the stop.
TEST(OneVertexSpines, AStoppedRunKeepsWhatItFound) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_one_vertex_stop_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TExperimentRun run(folder, {"0"}, "gvLQQedfedffrwawrhh");
  const std::atomic<int> stop{1};
  {
    TStopFlagScope scope(&stop);
    EXPECT_THROW(FindExperiment("one-vertex-spines")->run(run), TComputationStopped);
  }
  EXPECT_NE(run.ReportText().find("Stopped after "), std::string::npos) << run.ReportText();
  // The flag is looked at after every cut: the first tree's spine is kept.
  EXPECT_NE(run.ReportText().find("Builded maximal tree: 1\nNon-Homeomorphic one-vertex spines: 1\n"), std::string::npos)
      << run.ReportText();
  EXPECT_TRUE(std::filesystem::exists(folder / "one-vertex-spines-cells.txt"));
  std::filesystem::remove_all(folder);
}

}  // namespace
