// Enumerations of special spines over the small 4-valent graphs.
//
// A special spine with V vertices is dual to a singular triangulation with V
// tetrahedra; its 4-valent singular graph is the dual graph of the
// triangulation. Fixing that graph leaves only the face maps: each gluing of
// two faces is one of the six bijections of their three remaining slots. For
// four vertices (eight edges) that is 6^8 = 1,679,616 gluings per graph; for
// two vertices the faces of each detail are renumbered by a permutation of
// four (24 x 24 = 576 states) and the slot map follows from the two faces.
//
// The graphs are the connected 4-regular multigraphs (loops and multiple
// edges allowed): ten on four vertices, two on two vertices. Spines are kept
// one per isomorphism class within a graph; the isomorphism test runs against
// every spine kept so far, which is cheap beside the building of the spines.
#include "research/small_graph_spines.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "recognition/spine_symmetries.h"
#include "research/experiment_support.h"
#include "foundation/output.h"
#include "shell/triangulation_reports.h"

const std::vector<TGraphTable>& FourVertexGraphs() {
  static const std::vector<TGraphTable> graphs{
      {{{1, 1, 5, 6}, {2, 2, 5, 7}, {3, 3, 6, 8}, {4, 4, 7, 8}}},
      {{{1, 1, 4, 5}, {2, 2, 4, 6}, {3, 3, 7, 8}, {5, 6, 7, 8}}},
      {{{1, 1, 3, 4}, {2, 2, 3, 5}, {4, 6, 7, 8}, {5, 6, 7, 8}}},
      {{{1, 1, 3, 4}, {2, 2, 5, 6}, {3, 5, 7, 8}, {4, 6, 7, 8}}},
      {{{1, 1, 3, 4}, {2, 2, 5, 6}, {3, 4, 7, 8}, {5, 6, 7, 8}}},
      {{{1, 1, 2, 3}, {2, 3, 4, 5}, {4, 6, 7, 8}, {5, 6, 7, 8}}},
      {{{1, 1, 2, 3}, {2, 4, 5, 6}, {3, 4, 7, 8}, {5, 6, 7, 8}}},
      {{{1, 2, 3, 4}, {1, 2, 3, 5}, {4, 6, 7, 8}, {5, 6, 7, 8}}},
      {{{1, 2, 3, 4}, {1, 2, 5, 6}, {3, 5, 7, 8}, {4, 6, 7, 8}}},
      {{{1, 2, 3, 4}, {1, 2, 5, 6}, {3, 4, 7, 8}, {5, 6, 7, 8}}},
  };
  return graphs;
}

const std::vector<TGraphTable>& TwoVertexGraphs() {
  static const std::vector<TGraphTable> graphs{
      {{{1, 1, 3, 4}, {2, 2, 3, 4}}},
      {{{1, 2, 3, 4}, {1, 2, 3, 4}}},
  };
  return graphs;
}

const std::array<std::array<int, 3>, 6>& GraphSlotTriples() {
  static const std::array<std::array<int, 3>, 6> triples{
      {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}}};
  return triples;
}

namespace {

// The slot maps of the two-vertex enumeration, in lexicographic order, and
// the map used for a gluing of face u to face w.
constexpr int kLexicographicTriples[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
constexpr int kFaceTripleIndex[4][4] = {{0, 2, 4, 5}, {2, 0, 1, 3}, {3, 1, 0, 2}, {5, 4, 2, 0}};

// The slot map (index into kLexicographicTriples) of a gluing of face u to
// face w.
int FaceTripleIndex(int u, int w) { return kFaceTripleIndex[u][w]; }

struct TEnd {
  int detail;
  int face;
};

// The two ends of every edge label 1..E.
std::vector<std::array<TEnd, 2>> EdgeEnds(const TGraphTable& graph) {
  int largest = 0;
  for (const auto& row : graph) largest = std::max(largest, *std::max_element(row.begin(), row.end()));
  std::vector<std::array<TEnd, 2>> ends(static_cast<std::size_t>(largest), {TEnd{-1, -1}, TEnd{-1, -1}});
  for (std::size_t d = 0; d < graph.size(); ++d) {
    for (int f = 0; f < 4; ++f) {
      auto& edge = ends[static_cast<std::size_t>(graph[d][static_cast<std::size_t>(f)] - 1)];
      (edge[0].detail < 0 ? edge[0] : edge[1]) = TEnd{static_cast<int>(d), f};
    }
  }
  return ends;
}

// Glues the described faces and builds the spine; false when a gluing fails.
bool BuildFromGluings(int details, const std::vector<std::array<TEnd, 2>>& gluings,
                      const std::vector<std::array<int, 3>>& triples, TSpine& spine) {
  TDetailsDescription description;
  std::vector<TObjectHeader*> made;
  for (int d = 0; d < details; ++d) {
    made.push_back(description.NewDetail());
    ObjectSetNumber(made.back(), d + 1);
  }
  for (std::size_t k = 0; k < gluings.size(); ++k) {
    const std::array<TEnd, 2>& g = gluings[k];
    if (GlueDetailsSymmetric(made[static_cast<std::size_t>(g[0].detail)], g[0].face,
                             made[static_cast<std::size_t>(g[1].detail)], g[1].face, triples[k][0], triples[k][1],
                             triples[k][2], 1) != 1) {
      return false;
    }
  }
  // The spines of a scan are known by the numbers of their objects alone,
  // so every list they are written in reads the same way.
  TSuppressObjectNamesScope numbersOnly(1);
  return description.BuildSpine(spine, 1) == 1;
}

bool AllCellsHexagons(TSpine& spine) {
  for (int n = 0;; ++n) {
    const THandle cell = spine.NthCell(n);
    if (cell.Object() == nullptr) return true;
    if (TCell::BoundaryLength(cell.Object()) != 6) return false;
  }
}

// The singular triangulation dual to the spine, as a triangulation text.
std::string TriangulationText(TSpine& spine) {
  TOutput output;
  PrintTriangulationOf(spine, "", output, 0);
  return "\t\ttriangulation\r\n" + std::string(output.Text() != nullptr ? output.Text() : "") + "\r\n\t\tend\r\n";
}

// Keeps the spine when no kept spine is isomorphic to it; then writes it, its
// cells in the given list style (and, when asked, its triangulation under the
// same number).
void KeepIfNew(TSpine& spine, std::vector<std::unique_ptr<TSpine>>& kept, std::string* report,
               TGraphSpineCounts& counts, int style, std::string* triangulations = nullptr) {
  for (const std::unique_ptr<TSpine>& other : kept) {
    if (AreSpinesIsomorphic(*other, spine) != 0) return;
  }
  auto copy = std::make_unique<TSpine>();
  spine.CopyTo(*copy);
  kept.push_back(std::move(copy));
  ++counts.written;
  *report += "% " + std::to_string(counts.written) + "\r\n" + CellListText(spine, style) + "\r\n";
  if (triangulations != nullptr) {
    *triangulations += "% " + std::to_string(counts.written) + "\r\n" + TriangulationText(spine) + "\r\n";
  }
}

}  // namespace

bool BuildGraphSpine(const TGraphTable& graph, const std::vector<std::array<int, 3>>& triples, TSpine& spine) {
  return BuildFromGluings(static_cast<int>(graph.size()), EdgeEnds(graph), triples, spine);
}

void WriteGraphSpines(int graphIndex, std::string* report, TGraphSpineCounts& counts,
                                    std::uint64_t maxVariants) {
  const TGraphTable& graph = FourVertexGraphs().at(static_cast<std::size_t>(graphIndex));
  const std::vector<std::array<TEnd, 2>> ends = EdgeEnds(graph);
  *report += "%Graph " + std::to_string(graphIndex + 1) + "\r\n\r\n";
  std::vector<std::unique_ptr<TSpine>> kept;
  std::vector<int> colours(ends.size(), 0);
  std::vector<std::array<int, 3>> triples(ends.size());
  std::uint64_t run = 0;
  TStatusSuppressionScope quiet;
  while (maxVariants == 0 || run < maxVariants) {
    ThrowIfStopRequested();
    for (std::size_t k = 0; k < ends.size(); ++k) {
      triples[k] = GraphSlotTriples()[static_cast<std::size_t>(colours[k])];
    }
    ++run;
    ++counts.variants;
    TSpine spine;
    if (BuildFromGluings(4, ends, triples, spine) && AllCellsHexagons(spine) && spine.Thicken(1) == 1 &&
        spine.Orientability(1) == 0) {
      ++counts.passed;
      KeepIfNew(spine, kept, report, counts, 2);
    }
    // The odometer: the last edge's colour turns fastest.
    std::size_t i = ends.size();
    while (i > 0 && ++colours[i - 1] == 6) colours[--i] = 0;
    if (i == 0) break;
  }
}

bool NextPermutationList(std::span<std::array<int, 4>> list) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (std::is_sorted(list[i].begin(), list[i].end(), std::greater<>())) continue;
    std::next_permutation(list[i].begin(), list[i].end());
    for (std::size_t j = i + 1; j < list.size(); ++j) list[j] = {0, 1, 2, 3};
    return true;
  }
  return false;
}

void WriteKashaevSpines(int graphIndex, std::string* report, TGraphSpineCounts& counts,
                                   std::string* triangulations) {
  const TGraphTable& graph = TwoVertexGraphs().at(static_cast<std::size_t>(graphIndex));
  const std::vector<std::array<TEnd, 2>> ends = EdgeEnds(graph);
  *report += "% Graph " + std::to_string(graphIndex + 1) + "\r\n\r\n";
  if (triangulations != nullptr) *triangulations += "% Graph " + std::to_string(graphIndex + 1) + "\r\n\r\n";
  std::vector<std::unique_ptr<TSpine>> kept;
  std::array<std::array<int, 4>, 2> renumbering{{{0, 1, 2, 3}, {0, 1, 2, 3}}};
  TStatusSuppressionScope quiet;
  while (true) {
    ThrowIfStopRequested();
    std::vector<std::array<TEnd, 2>> gluings;
    std::vector<std::array<int, 3>> triples;
    for (const std::array<TEnd, 2>& edge : ends) {
      const int u = renumbering[static_cast<std::size_t>(edge[0].detail)][static_cast<std::size_t>(edge[0].face)];
      const int w = renumbering[static_cast<std::size_t>(edge[1].detail)][static_cast<std::size_t>(edge[1].face)];
      gluings.push_back({TEnd{edge[0].detail, u}, TEnd{edge[1].detail, w}});
      const int* t = kLexicographicTriples[FaceTripleIndex(u, w)];
      triples.push_back({t[0], t[1], t[2]});
    }
    ++counts.variants;
    TSpine spine;
    if (BuildFromGluings(2, gluings, triples, spine) && spine.Thicken(1) == 1) {
      ++counts.passed;
      KeepIfNew(spine, kept, report, counts, 3, triangulations);
    }
    // The last detail's renumbering turns fastest.
    if (!NextPermutationList(renumbering)) break;
  }
}
