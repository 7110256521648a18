#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/private_heap.h"
#include "foundation/status_reporter.h"
#include "model/detail.h"
#include "model/object_header.h"
#include "model/object_list.h"
#include "model/spine.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "model/details_description.h"
#include "presentations/details/details_reader.h"
#include "presentations/heegaard/heegaard_diagram.h"
#include "presentations/links/link.h"
#include "presentations/triangulations/facets.h"
#include "presentations/triangulations/triangulation_description.h"
#include "support/bench_heap.h"

// Reading a document's text into a spine, for every notation that used to
// cost quadratic time on ordinary input. Each benchmark runs sizes x1, x2, x4
// and x8 and reports the fitted growth (BigO): the goal is near-linear growth.
// Only the readers and builders run here; the thickening and the homology
// that the document parse adds have benchmarks of their own.

namespace {

// One line of 20 edges from +-1..9, repeated to the size: every cell meets
// every other along the few edges, so each edge lies on thousands of cells.
std::string SharedEdgesCellText(std::size_t bytes) {
  const std::string line = "2 -2 -8 -7 2 -1 -7 8 -4 6 1 9 7 7 9 8 -9 6 4 -5\n";
  std::string text;
  while (text.size() < bytes) text += line;
  return text;
}

// n cells, each alone in its component (a torus spine of its own).
std::string SeparateCellsText(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    const std::string a = std::to_string(2 * i + 1);
    const std::string b = std::to_string(2 * i + 2);
    text += a + " " + b + " -" + a + " -" + b + "\n";
  }
  return text;
}

void ReadCells(benchmark::State& state, const std::string& text) {
  TBenchHeap heap;
  TSuppressObjectNamesScope names(0);
  for (auto _ : state) {
    TBoundaryCurvesPresentation presentation;
    if (presentation.Parse(text.c_str()) == 0) state.SkipWithError("the text was not read");
    TSpine spine;
    presentation.BuildSpine(spine);
    spine.SplitIntoComponents();
    benchmark::DoNotOptimize(spine.Objects().Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

// Cell presentations whose edges lie on many cells, 128 KB to 1 MB.
static void BM_CellTextWithSharedEdges(benchmark::State& state) {
  const std::string text = SharedEdgesCellText(static_cast<std::size_t>(state.range(0)) * 1024);
  ReadCells(state, text);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CellTextWithSharedEdges)
    ->Arg(128)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Cell presentations of many components: the grouping and the split.
static void BM_CellTextOfSeparateComponents(benchmark::State& state) {
  const std::string text = SeparateCellsText(static_cast<int>(state.range(0)));
  ReadCells(state, text);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CellTextOfSeparateComponents)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Surgery on the trefoil with a large integral framing: the
// filling twists the meridian disc once per unit of the framing.
static void BM_LinkFramingFill(benchmark::State& state) {
  TBenchHeap heap;
  TSuppressObjectNamesScope names(1);
  const std::string text =
      "link code 1 -2 3 -1 2 -3 framing " + std::to_string(state.range(0)) + " end";
  for (auto _ : state) {
    TLink link;
    if (link.Parse(text.c_str(), kLinkParseOrdinary) == 0) state.SkipWithError("not read");
    TSpine spine;
    link.BuildExteriorSpine(spine);
    benchmark::DoNotOptimize(spine.Objects().Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinkFramingFill)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same with a rational framing p/2: a chain of about p/2 Euclidean steps.
static void BM_LinkRationalFramingFill(benchmark::State& state) {
  TBenchHeap heap;
  TSuppressObjectNamesScope names(1);
  const std::string text =
      "link code 1 -2 3 -1 2 -3 framing " + std::to_string(state.range(0) + 1) + "/2 end";
  for (auto _ : state) {
    TLink link;
    if (link.Parse(text.c_str(), kLinkParseOrdinary) == 0) state.SkipWithError("not read");
    TSpine spine;
    link.BuildExteriorSpine(spine);
    benchmark::DoNotOptimize(spine.Objects().Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinkRationalFramingFill)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Genus-2 Heegaard diagrams "heegaard 0 a 1 0 2 0" (a odd), whose arcs close
// into two curves: the lens space L(a, .) of H_1 = Z_a. With a larger second
// number the arcs of this family close into more than two curves, and such a
// diagram is refused.
static void LoadDiagramRepeatedly(benchmark::State& state, const std::string& text) {
  TBenchHeap heap;
  TSuppressObjectNamesScope names(1);
  for (auto _ : state) {
    TSpine spine;
    if (LoadHeegaardDiagram(spine, text.c_str()) == 0) state.SkipWithError("not built");
    benchmark::DoNotOptimize(spine.Objects().Count());
  }
  state.SetComplexityN(state.range(0));
}

static void BM_HeegaardSpine(benchmark::State& state) {
  LoadDiagramRepeatedly(state, "heegaard 0 " + std::to_string(state.range(0)) + " 1 0 2 0");
}
BENCHMARK(BM_HeegaardSpine)
    ->Arg(251)
    ->Arg(501)
    ->Arg(1001)
    ->Arg(2001)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Star-form diagrams "heegaard * a 0 0 1 2 2": the details glued, the spine
// copied, opened, reduced, thickened and numbered around its ring of
// 2 (a + 1) vertices.
static void BM_HeegaardStarSpine(benchmark::State& state) {
  LoadDiagramRepeatedly(state, "heegaard * " + std::to_string(state.range(0)) + " 0 0 1 2 2");
}
BENCHMARK(BM_HeegaardStarSpine)
    ->Arg(1001)
    ->Arg(2001)
    ->Arg(4001)
    ->Arg(8001)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Appending n plain values to one list.
static void BM_ObjectListAppend(benchmark::State& state) {
  TBenchHeap heap;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TObjectList list;
    list.SetWeak(2);
    for (int i = 0; i < n; ++i) list.AppendValue(i + 1);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ObjectListAppend)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(400000)
    ->Arg(800000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A facets list of n simplices, each sharing a face with the next.
static void BM_FacetsList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 1; i <= n; ++i) {
    text += "[" + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2) +
            "," + std::to_string(i + 3) + "] ";
  }
  SuppressStatus();
  for (auto _ : state) {
    TFacetsDescription facets;
    if (facets.Parse(text, nullptr, 2) == 0) state.SkipWithError("not read");
    benchmark::DoNotOptimize(facets.SimplexCount());
  }
  UnsuppressStatus();
  state.SetComplexityN(n);
}
BENCHMARK(BM_FacetsList)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A triangulation text of n lines: pairs of named tetrahedra glued face to
// face (each pair a 3-sphere).
static void BM_TriangulationText(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "triangulation\n";
  const char* faces[] = {"(1,2,3)", "(1,2,4)", "(1,3,4)", "(2,3,4)"};
  for (int pair = 0; pair < n / 4; ++pair) {
    const std::string a = "a" + std::to_string(pair);
    const std::string b = "b" + std::to_string(pair);
    for (const char* face : faces) text += a + face + " - " + b + face + "\n";
  }
  text += "end\n";
  SuppressStatus();
  for (auto _ : state) {
    TTriangulationDescription triangulation;
    if (triangulation.Parse(text) == 0) state.SkipWithError("not read");
    benchmark::DoNotOptimize(triangulation.TetrahedronCount());
  }
  UnsuppressStatus();
  state.SetComplexityN(n);
}
BENCHMARK(BM_TriangulationText)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The details of a special spine of n vertices (the spine-to-details pass
// that signatures, orientability and the triangulation writer start with).
static void BM_DetailsOfSpine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TBenchHeap heap;
  TSuppressObjectNamesScope names(1);
  {
    // n tetrahedra glued at random in pairs of faces: the dual spine.
    TDetailsDescription glued;
    std::vector<TObjectHeader*> tetrahedra;
    for (int i = 0; i < n; ++i) tetrahedra.push_back(glued.NewDetail());
    std::vector<int> faces(static_cast<std::size_t>(4 * n));
    for (int i = 0; i < 4 * n; ++i) faces[static_cast<std::size_t>(i)] = i;
    std::mt19937 random(11);
    std::shuffle(faces.begin(), faces.end(), random);
    for (std::size_t k = 0; k + 1 < faces.size(); k += 2) {
      const int a = faces[k];
      const int b = faces[k + 1];
      TDetail::GlueFaces(tetrahedra[static_cast<std::size_t>(a / 4)], a % 4,
                         tetrahedra[static_cast<std::size_t>(b / 4)], b % 4, 0, 2, 1, 1);
    }
    TSpine spine;
    glued.BuildComplex(spine, 1);
    for (auto _ : state) {
      TDetailsDescription details;
      if (details.FromSpine(spine) == 0) state.SkipWithError("no details");
      benchmark::DoNotOptimize(details.DetailCount());
    }
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DetailsOfSpine)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

namespace {

// n details in a ring, each glued to the next by two pairs of faces (so every
// face is glued): "D7 = 1: D8_2 {1 2 3} 3: D8_4 {1 2 3}". Every name is met
// twice, once as a partner before its own item.
std::string DetailsRingText(int n) {
  std::string text = "Details:\n";
  for (int i = 1; i <= n; ++i) {
    const std::string next = std::to_string(i < n ? i + 1 : 1);
    text += "D" + std::to_string(i) + " = 1: D" + next + "_2 {1 2 3} 3: D" + next + "_4 {1 2 3}\n";
  }
  return text;
}

// n details in a chain, each glued to the next along one face only:
// "D7 = 1: D8_2 {1 2 3}". Every name is met first as a partner, and the text
// is refused at its end: faces are left unglued, and the last detail, named
// only as a partner, is named in the message with the line that names it.
std::string DetailsChainText(int n) {
  std::string text = "Details:\n";
  for (int i = 1; i <= n; ++i)
    text += "D" + std::to_string(i) + " = 1: D" + std::to_string(i + 1) + "_2 {1 2 3}\n";
  return text;
}

// A link code of n entries 1 -2 3 -4 ...: read to its end, then refused as
// too large (a diagram holds at most 16383 crossings).
std::string LongLinkCodeText(int n) {
  std::string text = "link code";
  for (int i = 1; i <= n; ++i) text += " " + std::to_string(i % 2 == 1 ? i : -i);
  return text + " end";
}

}  // namespace

// Reads the details text of the benchmark's size, made by makeText, again
// and again; ParseDetails must give `expected` (1 read and complete, 0
// refused).
static void ReadDetailsText(benchmark::State& state, std::string (*makeText)(int), int expected) {
  TBenchHeap heap;
  TSuppressObjectNamesScope names(0);
  const std::string text = makeText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TDetailsDescription details;
    if (ParseDetails(details, text.c_str(), 1) != expected) state.SkipWithError("the details were not read as expected");
    benchmark::DoNotOptimize(details.DetailCount());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The details reader on rings of 10,000 to 80,000 details: every name is
// looked up among all the details read so far.
static void BM_DetailsText(benchmark::State& state) { ReadDetailsText(state, DetailsRingText, 1); }
BENCHMARK(BM_DetailsText)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The details reader on chains of 10,000 to 80,000 details that it refuses
// as incomplete: each partner named before its item is noted with its line.
static void BM_DetailsChainRefused(benchmark::State& state) { ReadDetailsText(state, DetailsChainText, 0); }
BENCHMARK(BM_DetailsChainRefused)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The link reader on codes of 125,000 to 1,000,000 entries, which it reads
// whole before it refuses them as too large: every keyword search of the
// reader looks at each place of the code once.
static void BM_LongLinkCodeText(benchmark::State& state) {
  TBenchHeap heap;
  const std::string text = LongLinkCodeText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TLink link;
    if (link.Parse(text.c_str(), kLinkParseOrdinary) != 0) state.SkipWithError("a diagram too large was read");
    benchmark::DoNotOptimize(link.CrossingCount());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LongLinkCodeText)
    ->Arg(125000)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
