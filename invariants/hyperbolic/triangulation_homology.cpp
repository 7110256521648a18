// H_1 of a triangulation from its cells. The chain complex of the
// triangulation gives H_1 = ker d_1 / im d_2; contracting a spanning forest
// of the 1-skeleton leaves one vertex per piece, where d_1 vanishes, so H_1 is
// the free group on the edges divided by the boundaries of the faces and by
// the edges of the forest. Each face is taken once (from the tetrahedron of
// the lower position, or the lower letter), its boundary read around its
// three corners: the dart with tail face f and head face g is the edge joining
// the corners opposite the two other faces, running from the corner of
// tail(d xor 2) to that of head(d xor 2), along its edge's orientation when
// its oriented class is even.
#include "invariants/hyperbolic/triangulation_homology.h"

#include <cstdint>
#include <numeric>

#include "foundation/stop_poll.h"
#include "invariants/hyperbolic/triangulation_store.h"
#include "model/sparse_smith_form.h"

namespace {

int FindRoot(std::vector<int>& parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    int& p = parent[static_cast<std::size_t>(i)];
    p = parent[static_cast<std::size_t>(p)];
    i = p;
  }
  return i;
}

// The boundary of the face with tail letter f of the tetrahedron of base
// dart `base`, as signed edge positions.
TSparseRow FaceBoundary(const TTriangulationStore& store, int base, int f) {
  int corners[3], n = 0;
  for (int c = 0; c < 4; ++c) {
    if (c != f) corners[n++] = c;
  }
  TSparseRow row;
  for (int i = 0; i < 3; ++i) {
    const int to = corners[(i + 1) % 3];
    // The edge from corner i to the next lies in the face f and in the face
    // opposite the third corner.
    const int third = corners[(i + 2) % 3];
    const int dart = base + DartFromLetters(f, third);
    const int head = DartHead(dart ^ 2);
    std::int64_t sign = head == to ? 1 : -1;
    if (store.OrientedClass(dart) & 1) sign = -sign;
    row.push_back({static_cast<std::uint32_t>(store.EdgeOf(dart)), sign});
  }
  SortSparseRow(row);
  return row;
}

TEngineHomology FromSmithForm(const TSmithForm& form, int columns) {
  TEngineHomology h;
  h.freeRank = columns - static_cast<int>(form.rank);
  h.torsion = form.torsion;
  return h;
}

}  // namespace

TEngineHomology TriangulationHomology(const TTriangulationStore& store, std::vector<TEngineHomology>* perComponent) {
  const int count = store.TetrahedronCount();
  const int edges = store.EdgeCount();
  std::vector<int> component;
  const int pieces = store.Components(component);
  // Rows by piece, columns the edges (renumbered within each piece).
  std::vector<int> pieceOfEdge(static_cast<std::size_t>(edges)), column(static_cast<std::size_t>(edges));
  std::vector<int> pieceColumns(static_cast<std::size_t>(pieces), 0);
  for (int e = 0; e < edges; ++e) {
    const int piece = component[static_cast<std::size_t>(store.PositionOf(store.Edge(e).dart))];
    pieceOfEdge[static_cast<std::size_t>(e)] = piece;
    column[static_cast<std::size_t>(e)] = pieceColumns[static_cast<std::size_t>(piece)]++;
  }
  std::vector<std::vector<TSparseRow>> pieceRows(static_cast<std::size_t>(pieces));
  std::vector<TSparseRow> rows;
  auto add = [&](const TSparseRow& row, int piece) {
    if (row.empty()) return;
    rows.push_back(row);
    if (perComponent == nullptr) return;
    TSparseRow local = row;
    for (TSparseEntry& entry : local) entry.column = static_cast<std::uint32_t>(column[entry.column]);
    SortSparseRow(local);
    pieceRows[static_cast<std::size_t>(piece)].push_back(std::move(local));
  };
  TStopPoll poll(256);
  for (int p = 0; p < count; ++p) {
    poll.Step();
    const int base = store.TetrahedronDart(p);
    for (int f = 0; f < 4; ++f) {
      // The face seen from the other side: the next dart of a dart with tail
      // f has the face's letter there as its head.
      const int across = store.Next(base + DartFromLetters(f, (f + 1) % 4));
      const int q = store.PositionOf(across);
      if (q < p || (q == p && DartHead(across) < f)) continue;
      add(FaceBoundary(store, base, f), component[static_cast<std::size_t>(p)]);
    }
  }
  // A spanning forest of the 1-skeleton: each of its edges is killed.
  std::vector<int> ends;
  const int vertices = store.NumberVertices(ends);
  std::vector<int> parent(static_cast<std::size_t>(vertices));
  std::iota(parent.begin(), parent.end(), 0);
  for (int e = 0; e < edges; ++e) {
    const int a = FindRoot(parent, ends[static_cast<std::size_t>(2 * e)]);
    const int b = FindRoot(parent, ends[static_cast<std::size_t>(2 * e + 1)]);
    if (a == b) continue;
    parent[static_cast<std::size_t>(a)] = b;
    add(TSparseRow{{static_cast<std::uint32_t>(e), 1}}, pieceOfEdge[static_cast<std::size_t>(e)]);
  }
  if (perComponent != nullptr) {
    perComponent->clear();
    for (int piece = 0; piece < pieces; ++piece) {
      const int columns = pieceColumns[static_cast<std::size_t>(piece)];
      perComponent->push_back(
          FromSmithForm(SparseSmithForm(pieceRows[static_cast<std::size_t>(piece)], static_cast<std::uint32_t>(columns)), columns));
    }
  }
  return FromSmithForm(SparseSmithForm(rows, static_cast<std::uint32_t>(edges)), edges);
}
