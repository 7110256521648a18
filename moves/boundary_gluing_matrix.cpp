// The gluing matrix of a boundary torus. See boundary_gluing_matrix.h.
#include "moves/boundary_gluing_matrix.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/flat_pointer_map.h"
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

// The working arrays of TTorusFrame::ReadShape, kept per thread: a ring cut
// reads three frames, and a reading is short enough that its allocations
// would cost as much as the walk.
struct TTorusFrameReadScratch {
  std::vector<const TObjectHeader*> cells;
  std::vector<int> root;
  std::vector<char> inTree;
  std::vector<int> passageEdges;
  std::vector<int> passageCells;
  std::vector<std::size_t> atStart;
  std::vector<int> cellsAt;
  std::vector<std::size_t> fill;
  std::vector<char> reached;
  std::vector<char> inCotree;
};

}  // namespace

// The coordinates of a curve in a basis of H_1 of the torus, read without
// changing it (tree-cotree): a spanning tree T of its graph, a spanning tree C
// of the dual graph among the edges outside T, and the two edges g1, g2 left
// over (E - (V - 1) - (F - 1) = 2 on a torus), whose cycles closed in T are a
// basis of H_1. A curve z (a 1-cycle: its labels are the coefficients of the
// edges) is homologous to exactly one cycle z - sum x_f (boundary of f) with
// no coefficient on an edge of C; x is found down the dual tree from its root
// (x = 0 there), one cell per edge of C, each edge of C lying once in each of
// its two cells. That cycle's coefficients on g1 and g2 are the curve's
// coordinates: on the tree edges a cycle is determined by the others. The
// frame depends on the cells alone, so one reading serves every set of
// labels the torus carries until its cells change.
bool TTorusFrame::ReadShape(const TComplex& surface) {
  // Every ring cut and every new boundary torus passes through here several
  // times, so the scratch is flat: object indices in open-addressed tables,
  // the cell words and the cells at each edge in one array each.
  const TObjectManager& objects = surface.Objects();
  thread_local TTorusFrameReadScratch scratch;
  TFlatPointerMap<int> vertexIndex;
  TFlatPointerMap<int> edgeIndex;
  std::vector<const TObjectHeader*>& cells = scratch.cells;
  cells.clear();
  edges_.clear();
  vertexIndex.Reserve(static_cast<std::size_t>(objects.CountOfKind(kVertexKind)));
  edgeIndex.Reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  edges_.reserve(static_cast<std::size_t>(objects.CountOfKind(kEdgeKind)));
  cells.reserve(static_cast<std::size_t>(objects.CountOfKind(kCellKind)));
  int vertexCount = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    switch (ObjectKind(object)) {
      case kVertexKind: {
        // One probe: a key the insertion adds raises the count.
        const std::size_t known = vertexIndex.Size();
        int& index = vertexIndex[object];
        if (vertexIndex.Size() != known) index = vertexCount++;
        break;
      }
      case kEdgeKind: {
        const std::size_t known = edgeIndex.Size();
        int& index = edgeIndex[object];
        if (edgeIndex.Size() != known) index = static_cast<int>(edges_.size());
        edges_.push_back(object);
        break;
      }
      case kCellKind:
        cells.push_back(object);
        break;
      default:
        break;
    }
  }
  const std::size_t e = edges_.size();
  if (vertexCount == 0 || cells.empty()) return false;
  // The spanning tree, by union of the ends of the edges in order.
  std::vector<int>& root = scratch.root;
  root.resize(static_cast<std::size_t>(vertexCount));
  for (std::size_t i = 0; i < root.size(); ++i) root[i] = static_cast<int>(i);
  auto find = [&](int v) {
    while (root[static_cast<std::size_t>(v)] != v) v = root[static_cast<std::size_t>(v)];
    return v;
  };
  std::vector<char>& inTree = scratch.inTree;
  inTree.assign(e, 0);
  for (std::size_t k = 0; k < e; ++k) {
    const TEdge* ends = TEdge::Of(edges_[k]);
    const int* a = vertexIndex.Find(ends->end1.Object());
    const int* b = vertexIndex.Find(ends->end2.Object());
    if (a == nullptr || b == nullptr) return false;
    const int ra = find(*a);
    const int rb = find(*b);
    if (ra == rb) continue;
    root[static_cast<std::size_t>(ra)] = rb;
    inTree[k] = 1;
  }
  // The boundary of every cell as coefficients (edge, coefficient), cell c's
  // terms at wordStart_[c] .. wordStart_[c + 1]; and the cells at each edge,
  // one per passage, edge g's at atStart[g] .. atStart[g + 1], in the order
  // of the cells and their words.
  const std::size_t f = cells.size();
  // On a closed surface every edge is passed twice.
  words_.clear();
  words_.reserve(2 * e);
  wordStart_.assign(f + 1, 0);
  std::vector<int>& passageEdges = scratch.passageEdges;
  std::vector<int>& passageCells = scratch.passageCells;
  passageEdges.clear();
  passageCells.clear();
  for (std::size_t c = 0; c < f; ++c) {
    if (TCell::Type(cells[c]) != 1) return false;
    wordStart_[c] = words_.size();
    const int length = TCell::BoundaryLength(cells[c]);
    const TCell* word = TCell::Of(cells[c]);
    // The word's slots read in place when the directions match it in length
    // (as they always should); else through the checked accessors.
    const TObjectListBody* edgeSlots = word->boundaryEdges.Body();
    const TObjectListBody* directionSlots =
        word->directions.Count() == length ? word->directions.Body() : nullptr;
    for (int p = 0; p < length; ++p) {
      const auto at = static_cast<std::uint32_t>(p);
      const int* found = edgeIndex.Find(reinterpret_cast<const TObjectHeader*>(edgeSlots->At(at)));
      if (found == nullptr) return false;
      const TListSlot direction = directionSlots != nullptr ? directionSlots->At(at) : word->directions.ValueAt(p);
      const int sign = direction == 2 ? -1 : 1;
      auto same = std::find_if(words_.begin() + static_cast<std::ptrdiff_t>(wordStart_[c]), words_.end(),
                               [&](const auto& t) { return t.first == *found; });
      if (same == words_.end())
        words_.emplace_back(*found, sign);
      else
        same->second += sign;
      passageEdges.push_back(*found);
      passageCells.push_back(static_cast<int>(c));
    }
  }
  wordStart_[f] = words_.size();
  std::vector<std::size_t>& atStart = scratch.atStart;
  atStart.assign(e + 1, 0);
  for (int g : passageEdges) ++atStart[static_cast<std::size_t>(g) + 1];
  for (std::size_t k = 0; k < e; ++k) atStart[k + 1] += atStart[k];
  std::vector<int>& cellsAt = scratch.cellsAt;
  cellsAt.resize(passageEdges.size());
  {
    std::vector<std::size_t>& fill = scratch.fill;
    fill.assign(atStart.begin(), atStart.end() - 1);
    for (std::size_t k = 0; k < passageEdges.size(); ++k)
      cellsAt[fill[static_cast<std::size_t>(passageEdges[k])]++] = passageCells[k];
  }
  auto atCount = [&](int edge) { return atStart[static_cast<std::size_t>(edge) + 1] - atStart[static_cast<std::size_t>(edge)]; };
  auto atCell = [&](int edge, std::size_t k) { return cellsAt[atStart[static_cast<std::size_t>(edge)] + k]; };
  // The dual tree, breadth first from cell 0 across edges outside T: each
  // cell reached records the edge and the cell it was reached from.
  parentEdge_.assign(f, -1);
  parentCell_.assign(f, -1);
  std::vector<char>& reached = scratch.reached;
  reached.assign(f, 0);
  std::vector<char>& inCotree = scratch.inCotree;
  inCotree.assign(e, 0);
  order_.assign(1, 0);
  order_.reserve(f);
  reached[0] = 1;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const int c = order_[k];
    for (std::size_t w = wordStart_[static_cast<std::size_t>(c)]; w < wordStart_[static_cast<std::size_t>(c) + 1]; ++w) {
      const int edge = words_[w].first;
      if (inTree[static_cast<std::size_t>(edge)] != 0) continue;
      if (atCount(edge) != 2) continue;
      const int other = atCell(edge, 0) == c ? atCell(edge, 1) : atCell(edge, 0);
      if (other == c || reached[static_cast<std::size_t>(other)] != 0) continue;
      reached[static_cast<std::size_t>(other)] = 1;
      parentEdge_[static_cast<std::size_t>(other)] = edge;
      parentCell_[static_cast<std::size_t>(other)] = c;
      inCotree[static_cast<std::size_t>(edge)] = 1;
      order_.push_back(other);
    }
  }
  if (order_.size() != f) return false;
  int leftCount = 0;
  for (std::size_t k = 0; k < e; ++k) {
    if (inTree[k] == 0 && inCotree[k] == 0) {
      if (leftCount < 2) left_[leftCount] = static_cast<int>(k);
      ++leftCount;
    }
  }
  if (leftCount != 2) return false;
  // Each cell is solved for through the edge it was reached by, which it
  // must pass once (in all).
  for (std::size_t k = 1; k < order_.size(); ++k) {
    const int c = order_[k];
    const int own = CoefficientIn(c, parentEdge_[static_cast<std::size_t>(c)]);
    if (own != 1 && own != -1) return false;
  }
  // The distinct cells at each leftover edge.
  for (int j = 0; j < 2; ++j) {
    leftCells_[j].clear();
    for (std::size_t k = 0; k < atCount(left_[j]); ++k) leftCells_[j].push_back(atCell(left_[j], k));
    std::sort(leftCells_[j].begin(), leftCells_[j].end());
    leftCells_[j].erase(std::unique(leftCells_[j].begin(), leftCells_[j].end()), leftCells_[j].end());
  }
  x_.assign(f, 0);
  return true;
}

int TTorusFrame::CoefficientIn(int cell, int edge) const {
  for (std::size_t w = wordStart_[static_cast<std::size_t>(cell)]; w < wordStart_[static_cast<std::size_t>(cell) + 1]; ++w)
    if (words_[w].first == edge) return words_[w].second;
  return 0;
}

bool TTorusFrame::Read(const TComplex& surface) { return Read(surface, surface.SurfaceClass()); }

bool TTorusFrame::Read(const TComplex& surface, int surfaceClass) {
  valid_ = false;
  if (surfaceClass != 2) return false;
  if (!ReadShape(surface)) {
    ReportInternalError(kBoundaryGluingMatrixSource, __LINE__);
    return false;
  }
  valid_ = true;
  return true;
}

void TTorusFrame::Coordinates(int curve, long long out[2]) const {
  out[0] = 0;
  out[1] = 0;
  if (!valid_) return;
  std::fill(x_.begin(), x_.end(), 0);
  for (std::size_t k = 1; k < order_.size(); ++k) {
    const int c = order_[k];
    const int edge = parentEdge_[static_cast<std::size_t>(c)];
    const int p = parentCell_[static_cast<std::size_t>(c)];
    // z[edge] - x_c own - x_p (coefficient in p) = 0, own being +-1.
    x_[static_cast<std::size_t>(c)] =
        (TEdge::Label(edges_[static_cast<std::size_t>(edge)], curve) - x_[static_cast<std::size_t>(p)] * CoefficientIn(p, edge)) *
        CoefficientIn(c, edge);
  }
  for (int j = 0; j < 2; ++j) {
    const int g = left_[j];
    long long value = TEdge::Label(edges_[static_cast<std::size_t>(g)], curve);
    for (int c : leftCells_[j]) value -= x_[static_cast<std::size_t>(c)] * CoefficientIn(c, g);
    out[j] = value;
  }
}

int TorusGluingMatrix(const long long first[2], const long long second[2], const long long third[2],
                      const long long fourth[2], int out[4]) {
  // Rows: the two basis cycles; columns: the curves.
  long long a[4] = {first[0], second[0], first[1], second[1]};
  long long b[4] = {third[0], fourth[0], third[1], fourth[1]};
  long long det = a[0] * a[3] - a[1] * a[2];
  if (det != 1 && det != -1) return 0;
  // A^-1 = det * adj(A) for a unimodular A.
  long long inv[4] = {det * a[3], -det * a[1], -det * a[2], det * a[0]};
  long long m[4] = {inv[0] * b[0] + inv[1] * b[2], inv[0] * b[1] + inv[1] * b[3],
                    inv[2] * b[0] + inv[3] * b[2], inv[2] * b[1] + inv[3] * b[3]};
  for (int k = 0; k < 4; ++k) out[k] = static_cast<int>(m[k]);
  return 1;
}

int TTorusFrame::GluingMatrix(int out[4]) const {
  if (!valid_) return 0;
  long long coordinates[4][2];
  for (int curve = 0; curve < 4; ++curve) Coordinates(curve, coordinates[curve]);
  return TorusGluingMatrix(coordinates[0], coordinates[1], coordinates[2], coordinates[3], out);
}

int SpineBoundaryGluingMatrix(const TComplex& surface, int out[4]) {
  // The thread's frame, read afresh each time: its arrays keep their storage.
  thread_local TTorusFrame frame;
  if (!frame.Read(surface)) return 0;
  return frame.GluingMatrix(out);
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
