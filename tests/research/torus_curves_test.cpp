// The coordinate arcs on the boundary tori of cusped manifolds.
#include "research/torus_curves.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "research/experiment.h"
#include "shell/document_spine.h"
#include "support/spine_checker.h"

namespace {

// Returns the boundary surface whose component's object number equals number, scanning every
// boundary in order, or nullptr when no boundary has that number, so callers must check before
// dereferencing.
TComplex* SurfaceNumbered(TSpine& spine, int number) {
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    if (ObjectNumber(spine.BoundarySurfaceAt(i)->Component().Object()) == number) return spine.BoundarySurfaceAt(i);
  }
  return nullptr;
}

// The arc as a walk on the torus: each edge shares the current vertex, the
// walk starts at P, and it ends at Q. Returns the vertex numbers passed.
std::vector<int> Walk(TComplex& torus, const TTorusCurves& curves, const std::vector<int>& arc) {
  // Maps each torus edge's object number to its header, so arcs, which name edges by number, can
  // be looked up; at() then throws if an arc names an edge that is not on this torus.
  std::map<int, TObjectHeader*> edges;
  for (int i = 0;; ++i) {
    TObjectHeader* edge = torus.Objects().NthOfKind(kEdgeKind, i);
    if (edge == nullptr) break;
    edges[ObjectNumber(edge)] = edge;
  }
  // The walk starts at P, so the first edge of every arc must touch P.
  std::vector<int> vertices{curves.p};
  for (int number : arc) {
    const TObjectHeader* edge = edges.at(number);
    const int a = ObjectNumber(TEdge::End(edge, 1).Object());
    const int b = ObjectNumber(TEdge::End(edge, 2).Object());
    // Each step must leave from the vertex reached so far; otherwise the arc is not a connected
    // walk.
    EXPECT_TRUE(a == vertices.back() || b == vertices.back()) << "edge " << number;
    // Steps to the other end of the edge; for an edge whose two ends are both the current vertex,
    // a equals it and b, the same vertex, is pushed.
    vertices.push_back(a == vertices.back() ? b : a);
  }
  return vertices;
}

// For each signature and torus index, traces the curves, checks the spine, then checks that every
// arc walks from P to Q and carries the labels its role needs.
TEST(TorusCurves, TheThreeArcsRunFromPToQAndCloseUpInPairs) {
  struct Case {
    const char* name;
    const char* signature;
    int torus;
  };
  const Case cases[] = {
      {"m003", "cPcbbbdxm", 0},
      {"m004 (figure-eight knot)", "cPcbbbiht", 0},
      {"m125, first cusp", "eLMkbbddddhapu", 0},
      {"m125, second cusp", "eLMkbbddddhapu", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(c.signature, TOptionValues{}), 0);
    TSpine& spine = document.Spine();
    TTorusCurves curves;
    std::string error;
    // The torus is chosen by its index among the boundaries, while curves.torusNumber, used below,
    // is an object number.
    ASSERT_TRUE(TraceTorusCoordinateCurves(spine, c.torus, curves, &error)) << error;
    // The spine must still pass the checker once the curves are traced.
    TSpineChecker checker(spine);
    EXPECT_TRUE(checker.Check(spine));
    TComplex* torus = SurfaceNumbered(spine, curves.torusNumber);
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(torus->SurfaceClass(), 2);
    EXPECT_NE(curves.p, curves.q);
    // All three arcs must be non-empty walks ending at Q, distinct from P.
    for (const std::vector<int>* arc : {&curves.first, &curves.second, &curves.diagonal}) {
      ASSERT_FALSE(arc->empty());
      const std::vector<int> passed = Walk(*torus, curves, *arc);
      EXPECT_EQ(passed.back(), curves.q);
    }
    // The first and the second curve: an arc out to Q and the diagonal back,
    // a closed walk; each arc keeps its labels.
    auto labels = [&](int number, int i) {
      for (int k = 0;; ++k) {
        TObjectHeader* edge = torus->Objects().NthOfKind(kEdgeKind, k);
        if (edge == nullptr) return 0;
        if (ObjectNumber(edge) == number) return TEdge::Label(edge, i);
      }
    };
    // The first arc carries only label 0, the second only label 1, the diagonal both.
    for (int number : curves.first) EXPECT_TRUE(labels(number, 0) != 0 && labels(number, 1) == 0) << number;
    for (int number : curves.second) EXPECT_TRUE(labels(number, 0) == 0 && labels(number, 1) != 0) << number;
    for (int number : curves.diagonal) EXPECT_TRUE(labels(number, 0) != 0 && labels(number, 1) != 0) << number;
  }
}

TEST(TorusCurves, ASpineWithoutThatTorusIsRefused) {
  struct Case {
    const char* text;
    int torus;
    const char* reason;
  };
  // The error text must name how many boundary tori the spine has.
  const Case cases[] = {
      {"cMcabbjxr", 0, "0 boundary tori"},  // L(5,1): closed
      {"cPcbbbiht", 1, "1 boundary torus, not 2"},
  };
  for (const Case& c : cases) {
    TDocumentSpine document;
    TDocumentSpine::TScope scope(document);
    ASSERT_NE(document.ParseDocumentText(c.text, TOptionValues{}), 0);
    TTorusCurves curves;
    std::string error;
    EXPECT_FALSE(TraceTorusCoordinateCurves(document.Spine(), c.torus, curves, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

TEST(TorusCurves, TheExperimentReportsTheArcs) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sorvelin_torus_curves_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const TExperimentDriver* driver = FindExperiment("torus-curves");
  ASSERT_NE(driver, nullptr);
  {
    // With no argument the experiment traces torus 1 and reports the first and diagonal arcs.
    TExperimentRun run(folder, {}, "cPcbbbiht\n");
    ASSERT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kDone);
    EXPECT_EQ(run.ReportText().rfind("Torus 1 (surface ", 0), 0u) << run.ReportText();
    EXPECT_NE(run.ReportText().find("\nfirst: "), std::string::npos);
    EXPECT_NE(run.ReportText().find("\ndiagonal: "), std::string::npos);
  }
  {
    // Torus 2 of a spine with one boundary torus is refused, while 0, a non-number and a negative
    // index are usage errors.
    TExperimentRun run(folder, {"2"}, "cPcbbbiht\n");
    EXPECT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kRefused);
  }
  for (const char* bad : {"0", "x", "-1"}) {
    TExperimentRun run(folder, {bad}, "cPcbbbiht\n");
    EXPECT_EQ(RunExperiment(*driver, run).status, TExperimentStatus::kUsage) << bad;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
