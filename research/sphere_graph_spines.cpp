// Spines over sphere graphs: reading the graph, its rotations, the pairings
// and the enumeration.
#include "research/sphere_graph_spines.h"

#include <map>
#include <unordered_map>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/cell_components.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/vertex.h"
#include "presentations/cells/boundary_curves_presentation.h"
#include "research/experiment_support.h"

namespace {

struct TPassage {
  int edge;
  bool along;  // from end 1 to end 2
};

// Orients the cells coherently: across every edge the two passages run in
// opposite directions. False when that cannot be done (no orientable surface).
// reversed receives, per cell, whether its word was reversed.
bool OrientCells(std::vector<std::vector<TPassage>>& cells, int edgeCount, std::vector<bool>& reversed) {
  std::vector<std::vector<int>> cellsAt(static_cast<std::size_t>(edgeCount));
  for (std::size_t c = 0; c < cells.size(); ++c) {
    for (const TPassage& p : cells[c]) cellsAt[static_cast<std::size_t>(p.edge)].push_back(static_cast<int>(c));
  }
  std::vector<int> state(cells.size(), 0);  // 0 not reached, 1 reached
  auto reverse = [](std::vector<TPassage>& word) {
    std::vector<TPassage> reversed(word.rbegin(), word.rend());
    for (TPassage& p : reversed) p.along = !p.along;
    word = reversed;
  };
  std::vector<std::size_t> queue{0};
  state[0] = 1;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const std::size_t c = queue[next];
    for (const TPassage& p : cells[c]) {
      for (int other : cellsAt[static_cast<std::size_t>(p.edge)]) {
        const auto o = static_cast<std::size_t>(other);
        if (o == c) continue;
        if (state[o] == 0) {
          for (const TPassage& q : cells[o]) {
            if (q.edge == p.edge && q.along == p.along) {
              reverse(cells[o]);
              reversed[o] = true;
              break;
            }
          }
          state[o] = 1;
          queue.push_back(o);
        }
        for (const TPassage& q : cells[o]) {
          if (q.edge == p.edge && q.along == p.along) return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

std::optional<TSphereGraph> ReadSphereGraph(const std::string& text, std::string* error) {
  TStatusSuppressionScope quiet;
  TBoundaryCurvesPresentation presentation;
  if (presentation.Parse(text.c_str()) == 0) {
    *error = "the text gives no 2-cells of a sphere";
    return std::nullopt;
  }
  TSpine sphere;
  presentation.BuildSpine(sphere);
  if (sphere.Next() != nullptr) {
    *error = "the cells are not connected: they form more than one surface";
    return std::nullopt;
  }
  TObjectManager& objects = sphere.Objects();
  std::unordered_map<const TObjectHeader*, int> vertexIndex;
  std::unordered_map<const TObjectHeader*, int> edgeIndex;
  std::vector<TObjectHeader*> edges;
  for (int i = 0;; ++i) {
    TObjectHeader* vertex = objects.NthOfKind(kVertexKind, i);
    if (vertex == nullptr) break;
    vertexIndex[vertex] = i;
  }
  for (int i = 0;; ++i) {
    TObjectHeader* edge = objects.NthOfKind(kEdgeKind, i);
    if (edge == nullptr) break;
    edgeIndex[edge] = i;
    edges.push_back(edge);
  }
  const int v = static_cast<int>(vertexIndex.size());
  const int e = static_cast<int>(edges.size());
  std::vector<std::vector<TPassage>> cells;
  std::vector<int> passagesOf(static_cast<std::size_t>(e), 0);
  for (int n = 0;; ++n) {
    const THandle cell = sphere.NthCell(n);
    if (cell.Object() == nullptr) break;
    std::vector<TPassage> word;
    for (int i = 0; i < TCell::BoundaryLength(cell.Object()); ++i) {
      int direction = 0;
      const THandle edge = TCell::PassageAt(cell.Object(), i, &direction);
      const int index = edgeIndex.at(edge.Object());
      ++passagesOf[static_cast<std::size_t>(index)];
      word.push_back({index, direction == 1});
    }
    cells.push_back(word);
  }
  const int f = static_cast<int>(cells.size());
  for (int i = 0; i < e; ++i) {
    if (passagesOf[static_cast<std::size_t>(i)] != 2) {
      *error = "edge " + std::to_string(ObjectNumber(edges[static_cast<std::size_t>(i)])) + " lies on " +
               std::to_string(passagesOf[static_cast<std::size_t>(i)]) + " sides of cells, not 2: no closed surface";
      return std::nullopt;
    }
  }
  if (CellComponents(sphere, nullptr) != 1) {
    *error = "the cells are not connected: they form more than one surface";
    return std::nullopt;
  }
  std::vector<bool> reversed(cells.size(), false);
  if (v - e + f != 2 || !OrientCells(cells, e, reversed)) {
    *error = "the cells do not form a sphere (V - E + F = " + std::to_string(v - e + f) + ")";
    return std::nullopt;
  }
  for (const auto& [vertex, index] : vertexIndex) {
    if (TVertex::Valency(vertex) != 3) {
      *error = "vertex " + std::to_string(index + 1) + " has " + std::to_string(TVertex::Valency(vertex)) +
               " edge ends, not 3";
      return std::nullopt;
    }
  }
  if (v % 2 != 0) {
    *error = "the graph has " + std::to_string(v) + " vertices; pairings need an even number";
    return std::nullopt;
  }

  TSphereGraph graph;
  graph.vertices = v;
  // The sphere is written as oriented: a reversed word runs backward from
  // its last passage, every direction exchanged.
  for (std::size_t c = 0; c < reversed.size(); ++c) {
    if (!reversed[c]) continue;
    TObjectHeader* cell = sphere.NthCell(static_cast<int>(c)).Object();
    TCell::RotateBoundary(cell, TCell::BoundaryLength(cell) - 1, 1);
  }
  graph.cellsText = CellListText(sphere, 3);
  graph.ends.resize(static_cast<std::size_t>(e));
  graph.positions.assign(static_cast<std::size_t>(e), {-1, -1});
  for (int i = 0; i < e; ++i) {
    for (int end = 0; end < 2; ++end) {
      graph.ends[static_cast<std::size_t>(i)][static_cast<std::size_t>(end)] =
          vertexIndex.at(TEdge::End(edges[static_cast<std::size_t>(i)], end + 1).Object());
    }
  }
  // The rotation at each vertex: an oriented cell arriving along one edge end
  // leaves along the next end of the rotation. Edge end 2i + k is end k + 1 of
  // edge i.
  std::vector<int> successor(static_cast<std::size_t>(2 * e), -1);
  for (const std::vector<TPassage>& word : cells) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      const TPassage& in = word[i];
      const TPassage& out = word[(i + 1) % word.size()];
      successor[static_cast<std::size_t>(2 * in.edge + (in.along ? 1 : 0))] = 2 * out.edge + (out.along ? 0 : 1);
    }
  }
  std::vector<bool> placed(static_cast<std::size_t>(2 * e), false);
  for (int start = 0; start < 2 * e; ++start) {
    if (placed[static_cast<std::size_t>(start)]) continue;
    int end = start;
    for (int position = 0; position < 3; ++position) {
      if (end < 0 || placed[static_cast<std::size_t>(end)]) {
        *error = "the edges around vertex " + std::to_string(graph.ends[static_cast<std::size_t>(start / 2)]
                                                                       [static_cast<std::size_t>(start % 2)] + 1) +
                 " do not form one rotation";
        return std::nullopt;
      }
      placed[static_cast<std::size_t>(end)] = true;
      graph.positions[static_cast<std::size_t>(end / 2)][static_cast<std::size_t>(end % 2)] = position;
      end = successor[static_cast<std::size_t>(end)];
    }
    if (end != start) {
      *error = "the edges around a vertex do not close up after three";
      return std::nullopt;
    }
  }
  return graph;
}

namespace {

// A pairing of 2h points as a mixed-radix number: pair m's digit (radix
// 2(h - m) - 1; the last pair's is 0) says how many free points greater than
// the pair's first point its second one passes over. The last pair's digit
// is the least significant, so that the pairings come in the order of
// NthPairing's index.
int PairDigitRadix(int pairs, int m) { return 2 * (pairs - m) - 1; }

std::vector<std::pair<int, int>> PairingOfDigits(int points, const std::vector<int>& digits) {
  std::vector<bool> free(static_cast<std::size_t>(points), true);
  std::vector<std::pair<int, int>> pairs;
  for (std::size_t m = 0; m < digits.size(); ++m) {
    int first = 0;
    while (!free[static_cast<std::size_t>(first)]) ++first;
    free[static_cast<std::size_t>(first)] = false;
    int skip = digits[m];
    int second = first + 1;
    while (!free[static_cast<std::size_t>(second)] || skip-- > 0) ++second;
    free[static_cast<std::size_t>(second)] = false;
    pairs.emplace_back(first, second);
  }
  return pairs;
}

// The digits of the next pairing; false (the digits all 0 again) after the
// last one.
bool NextPairingDigits(std::vector<int>& digits) {
  const int h = static_cast<int>(digits.size());
  for (int m = h - 1; m >= 0; --m) {
    if (++digits[static_cast<std::size_t>(m)] < PairDigitRadix(h, m)) return true;
    digits[static_cast<std::size_t>(m)] = 0;
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::pair<int, int>>> NthPairing(int points, std::uint64_t index) {
  if (points < 0 || points % 2 != 0) return std::nullopt;
  const int h = points / 2;
  std::vector<int> digits(static_cast<std::size_t>(h), 0);
  for (int m = h - 1; m >= 0; --m) {
    const auto radix = static_cast<std::uint64_t>(PairDigitRadix(h, m));
    digits[static_cast<std::size_t>(m)] = static_cast<int>(index % radix);
    index /= radix;
  }
  if (index != 0) return std::nullopt;
  return PairingOfDigits(points, digits);
}

namespace {

// The row t of the transposition table with row[f] == g.
int RowSending(int f, int g) {
  for (int t = 0; t < 3; ++t) {
    if (kTranspositionRows[t][f] == g) return t;
  }
  return 0;
}

bool BuildGluing(const TSphereGraph& graph, const std::vector<std::pair<int, int>>& pairs,
                 const std::vector<int>& rows, TSpine& spine) {
  TDetailsDescription description;
  std::vector<TObjectHeader*> details;
  for (int d = 0; d < graph.vertices; ++d) {
    details.push_back(description.NewDetail());
    ObjectSetNumber(details.back(), d + 1);
  }
  for (std::size_t i = 0; i < graph.ends.size(); ++i) {
    const int f = graph.positions[i][0];
    const int g = graph.positions[i][1];
    const int* row = kTranspositionRows[RowSending(f, g)];
    if (GlueDetailsSymmetric(details[static_cast<std::size_t>(graph.ends[i][0])], f,
                             details[static_cast<std::size_t>(graph.ends[i][1])], g, row[0], row[1], row[2],
                             1) != 1) {
      return false;
    }
  }
  for (std::size_t m = 0; m < pairs.size(); ++m) {
    const int* row = kTranspositionRows[rows[m]];
    if (GlueDetailsSymmetric(details[static_cast<std::size_t>(pairs[m].first)], 3,
                             details[static_cast<std::size_t>(pairs[m].second)], 3, row[0], row[1], row[2], 1) != 1) {
      return false;
    }
  }
  return description.BuildSpine(spine, 1) == 1;
}

}  // namespace

void EnumerateInvolutions(const TSphereGraph& graph, const TSphereGraphBlockSink& appendBlock,
                          TSphereGraphCounts& counts, std::uint64_t maxGluings) {
  appendBlock("% Sphere:\n" + graph.cellsText + "\n\n");
  TStatusSuppressionScope quiet;
  // The pairings are walked by their digits, not by NthPairing's index: from
  // 36 vertices on there are more of them than a 64-bit index counts. The
  // running numbers are 64-bit: a run would take centuries to pass them.
  std::uint64_t tried = 0;
  std::uint64_t involution = 0;
  std::vector<int> digits(static_cast<std::size_t>(graph.vertices / 2), 0);
  for (bool more = true; more; more = NextPairingDigits(digits)) {
    // A limit reached with the last pairing begins no other.
    if (maxGluings != 0 && tried == maxGluings) return;
    const std::vector<std::pair<int, int>> pairs = PairingOfDigits(graph.vertices, digits);
    ++counts.involutions;
    std::string heading = "%% Involution " + std::to_string(++involution) + "\n";
    for (const auto& [first, second] : pairs) {
      heading += "\t" + std::to_string(first) + " " + std::to_string(second) + "\n";
    }
    appendBlock(heading + "%%\n\n\n");
    // A counter of one radix-3 digit per pair, the last turning fastest; with
    // no pairs (an empty graph) it has exactly one state.
    std::vector<int> rows(pairs.size(), 0);
    while (true) {
      if (maxGluings != 0 && tried == maxGluings) return;
      ThrowIfStopRequested();
      ++tried;
      // Counted once its block is handed over: a stop inside the builder
      // leaves the counts matching the file.
      TSpine spine;
      std::string text = "% Spine " + std::to_string(counts.gluings + 1) + "\n";
      const bool built = BuildGluing(graph, pairs, rows, spine);
      text += built ? CellListText(spine, 3) : "% the gluing gives no spine\n";
      appendBlock(text + "\n\n\n");
      ++counts.gluings;
      if (built) ++counts.spines;
      std::size_t i = rows.size();
      while (i > 0 && ++rows[i - 1] == 3) rows[--i] = 0;
      if (i == 0) break;
    }
  }
}
