// The gluing matrix of a boundary torus. See boundary_gluing_matrix.h.
#include "moves/boundary_gluing_matrix.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/int_matrix.h"
#include "foundation/status_reporter.h"
#include "model/complex.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/objman.h"

namespace {

constexpr const char* kBoundaryGluingMatrixSource = "boundary_gluing_matrix";

// The coordinates of the four curves in a basis of H_1 of the torus, read
// without changing it (tree-cotree): a spanning tree T of its graph, a
// spanning tree C of the dual graph among the edges outside T, and the two
// edges g1, g2 left over (E - (V - 1) - (F - 1) = 2 on a torus), whose
// cycles closed in T are a basis of H_1. A curve z (a 1-cycle: its labels
// are the coefficients of the edges) is homologous to exactly one cycle
// z - sum x_f (boundary of f) with no coefficient on an edge of C; x is found
// down the dual tree from its root (x = 0 there), one cell per edge of C,
// each edge of C lying once in each of its two cells. That cycle's
// coefficients on g1 and g2 are the curve's coordinates: on the tree edges a
// cycle is determined by the others. false when the surface is not shaped
// so (a cell attached at a vertex, an edge without two ends), or the count of
// edges left over is not 2.
bool TorusCurveCoordinates(const TComplex& surface, long long coordinates[2][4]) {
  const TObjectManager& objects = surface.Objects();
  std::unordered_map<const TObjectHeader*, int> vertexIndex;
  std::unordered_map<const TObjectHeader*, int> edgeIndex;
  std::vector<const TObjectHeader*> edges;
  std::vector<const TObjectHeader*> cells;
  // Sized ahead: the boundary tori of every thickened spine pass through here.
  vertexIndex.reserve(static_cast<std::size_t>(objects.CountOfKind(kVertexKind)));
  edgeIndex.reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  edges.reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  cells.reserve(static_cast<std::size_t>(objects.CountOfKind(kCellKind)));
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    switch (ObjectKind(object)) {
      case kVertexKind:
        vertexIndex.emplace(object, static_cast<int>(vertexIndex.size()));
        break;
      case kEdgeKind:
        edgeIndex.emplace(object, static_cast<int>(edges.size()));
        edges.push_back(object);
        break;
      case kCellKind:
        cells.push_back(object);
        break;
      default:
        break;
    }
  }
  const std::size_t e = edges.size();
  if (vertexIndex.empty() || cells.empty()) return false;
  // The spanning tree, by union of the ends of the edges in order.
  std::vector<int> root(vertexIndex.size());
  for (std::size_t i = 0; i < root.size(); ++i) root[i] = static_cast<int>(i);
  auto find = [&](int v) {
    while (root[static_cast<std::size_t>(v)] != v) v = root[static_cast<std::size_t>(v)];
    return v;
  };
  std::vector<char> inTree(e, 0);
  for (std::size_t k = 0; k < e; ++k) {
    auto a = vertexIndex.find(TEdge::End(edges[k], 1).Object());
    auto b = vertexIndex.find(TEdge::End(edges[k], 2).Object());
    if (a == vertexIndex.end() || b == vertexIndex.end()) return false;
    const int ra = find(a->second);
    const int rb = find(b->second);
    if (ra == rb) continue;
    root[static_cast<std::size_t>(ra)] = rb;
    inTree[k] = 1;
  }
  // The boundary of every cell as coefficients, and the cells at each edge.
  const std::size_t f = cells.size();
  std::vector<std::vector<std::pair<int, int>>> boundary(f);  // (edge, coefficient)
  std::vector<std::vector<int>> cellsAt(e);
  for (std::size_t c = 0; c < f; ++c) {
    if (TCell::Type(cells[c]) != 1) return false;
    for (int p = 0; p < TCell::BoundaryLength(cells[c]); ++p) {
      int direction = 0;
      const THandle edge = TCell::PassageAt(cells[c], p, &direction);
      auto found = edgeIndex.find(edge.Object());
      if (found == edgeIndex.end()) return false;
      const int sign = direction == 2 ? -1 : 1;
      auto& word = boundary[c];
      auto same = std::find_if(word.begin(), word.end(), [&](const auto& t) { return t.first == found->second; });
      if (same == word.end())
        word.emplace_back(found->second, sign);
      else
        same->second += sign;
      cellsAt[static_cast<std::size_t>(found->second)].push_back(static_cast<int>(c));
    }
  }
  // The dual tree, breadth first from cell 0 across edges outside T: each
  // cell reached records the edge and the cell it was reached from.
  std::vector<int> parentEdge(f, -1);
  std::vector<int> parentCell(f, -1);
  std::vector<char> reached(f, 0);
  std::vector<char> inCotree(e, 0);
  std::vector<int> order{0};
  reached[0] = 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int c = order[k];
    for (const auto& [edge, coefficient] : boundary[static_cast<std::size_t>(c)]) {
      if (inTree[static_cast<std::size_t>(edge)] != 0) continue;
      const std::vector<int>& both = cellsAt[static_cast<std::size_t>(edge)];
      if (both.size() != 2) continue;
      const int other = both[0] == c ? both[1] : both[0];
      if (other == c || reached[static_cast<std::size_t>(other)] != 0) continue;
      reached[static_cast<std::size_t>(other)] = 1;
      parentEdge[static_cast<std::size_t>(other)] = edge;
      parentCell[static_cast<std::size_t>(other)] = c;
      inCotree[static_cast<std::size_t>(edge)] = 1;
      order.push_back(other);
    }
  }
  if (order.size() != f) return false;
  std::vector<int> left;
  for (std::size_t k = 0; k < e; ++k) {
    if (inTree[k] == 0 && inCotree[k] == 0) left.push_back(static_cast<int>(k));
  }
  if (left.size() != 2) return false;
  auto coefficientIn = [&](int c, int edge) {
    for (const auto& [g, coefficient] : boundary[static_cast<std::size_t>(c)])
      if (g == edge) return coefficient;
    return 0;
  };
  std::vector<long long> x(f, 0);
  for (int curve = 0; curve < 4; ++curve) {
    std::fill(x.begin(), x.end(), 0);
    for (std::size_t k = 1; k < order.size(); ++k) {
      const int c = order[k];
      const int edge = parentEdge[static_cast<std::size_t>(c)];
      const int p = parentCell[static_cast<std::size_t>(c)];
      const int own = coefficientIn(c, edge);
      if (own != 1 && own != -1) return false;
      // z[edge] - x_c own - x_p (coefficient in p) = 0.
      x[static_cast<std::size_t>(c)] =
          (TEdge::Label(edges[static_cast<std::size_t>(edge)], curve) - x[static_cast<std::size_t>(p)] * coefficientIn(p, edge)) *
          own;
    }
    for (int j = 0; j < 2; ++j) {
      const int g = left[static_cast<std::size_t>(j)];
      long long value = TEdge::Label(edges[static_cast<std::size_t>(g)], curve);
      std::vector<int> at = cellsAt[static_cast<std::size_t>(g)];
      std::sort(at.begin(), at.end());
      at.erase(std::unique(at.begin(), at.end()), at.end());
      for (int c : at) value -= x[static_cast<std::size_t>(c)] * coefficientIn(c, g);
      coordinates[j][curve] = value;
    }
  }
  return true;
}

}  // namespace

int SpineBoundaryGluingMatrix(const TComplex& surface, int out[4]) {
  if (surface.SurfaceClass() != 2) return 0;
  long long coordinates[2][4];
  if (!TorusCurveCoordinates(surface, coordinates)) {
    ReportInternalError(kBoundaryGluingMatrixSource, __LINE__);
    return 0;
  }
  // Rows: the two basis cycles; columns: the curves.
  long long a[4] = {coordinates[0][0], coordinates[0][1], coordinates[1][0], coordinates[1][1]};
  long long b[4] = {coordinates[0][2], coordinates[0][3], coordinates[1][2], coordinates[1][3]};
  long long det = a[0] * a[3] - a[1] * a[2];
  if (det != 1 && det != -1) return 0;
  // A^-1 = det * adj(A) for a unimodular A.
  long long inv[4] = {det * a[3], -det * a[1], -det * a[2], det * a[0]};
  long long m[4] = {inv[0] * b[0] + inv[1] * b[2], inv[0] * b[1] + inv[1] * b[3],
                    inv[2] * b[0] + inv[3] * b[2], inv[2] * b[1] + inv[3] * b[3]};
  for (int k = 0; k < 4; ++k) out[k] = static_cast<int>(m[k]);
  return 1;
}


int SetBoundaryGluingMatrix(const TComplex& surface, TIntMatrix& matrix) {
  int m[4];
  if (SpineBoundaryGluingMatrix(surface, m) == 0) return 0;
  TIntMatrix sized;
  if (!sized.Resize(2, 2)) return 0;
  for (std::uint32_t i = 0; i < 2; ++i) {
    sized.Row(i)[0] = m[2 * i];
    sized.Row(i)[1] = m[2 * i + 1];
  }
  matrix = std::move(sized);
  return 1;
}
