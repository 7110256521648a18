// The first homology of a closed graph manifold from its molecule. See
// molecule_homology.h for the presentation used.
#include "recognition/molecule_homology.h"

#include <climits>
#include <cstddef>
#include <unordered_map>

#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "recognition/molecule_tools.h"

namespace {

// A relation matrix under construction: columns are handed out as the
// generators are met.
struct TRelations {
  std::vector<TSparseRow> rows;
  std::uint32_t columns = 0;

  std::uint32_t NewColumn() { return columns++; }
  void Add(TSparseRow row) {
    SortSparseRow(row);
    if (!row.empty()) rows.push_back(std::move(row));
  }
};

// The columns of one piece: its fibre and the section circle of each of its
// boundary tori, in the order the edges reach them.
struct TPieceColumns {
  std::uint32_t fibre = 0;
  std::vector<std::uint32_t> circles;
  std::size_t used = 0;
};

}  // namespace

int GroupHomologyList(const std::vector<TSparseRow>& rows, std::uint32_t columns, std::vector<std::int32_t>& list) {
  list.clear();
  const TSmithForm form = SparseSmithForm(rows, columns);
  for (const mpz_class& d : form.torsion) {
    if (!d.fits_sint_p() || d > INT32_MAX) {
      list.clear();
      return 0;
    }
    list.push_back(static_cast<std::int32_t>(d.get_si()));
  }
  list.insert(list.end(), columns - form.rank, 0);
  if (list.empty()) list.push_back(1);
  return 1;
}

int MoleculeHomology(const TObjectTable& molecule, std::vector<std::int32_t>& list) {
  list.clear();
  const std::vector<THandle> vertices = MoleculeVertices(molecule);
  const std::vector<THandle> edges = MoleculeEdges(molecule);
  if (vertices.empty()) return 0;
  std::unordered_map<const TObjectHeader*, TPieceColumns> pieces;
  std::unordered_map<const TObjectHeader*, int> ends;
  for (const THandle& e : edges) {
    if (TMoleculeEdge::EdgeType(e) != kTrueMoleculeEdge) return 0;
    for (int k = 1; k <= 2; ++k) {
      const THandle v = TEdge::End(e, k);
      if (v.Object() == nullptr) return 0;
      ++ends[v.Object()];
    }
  }
  TRelations relations;
  for (const THandle& v : vertices) {
    const int type = TMoleculeVertex::AtomType(v);
    const bool solidTorus = type == kSolidTorusAtom;
    if (!solidTorus && type != kSeifertAtom) return 0;
    const int circles = solidTorus ? 1 : TMoleculeVertex::FlagC(v);
    const auto found = ends.find(v.Object());
    if (circles != (found == ends.end() ? 0 : found->second)) return 0;
    const bool orientable = solidTorus || TMoleculeVertex::FlagB(v) == 1;
    // The handles of the base: 2 - chi - r of them; an orientable base has
    // an even number, in pairs whose commutators vanish in H_1.
    const int euler = solidTorus ? 1 : TMoleculeVertex::FlagA(v);
    const int handles = 2 - euler - circles;
    if (handles < 0 || (orientable && handles % 2 != 0)) return 0;
    TPieceColumns& piece = pieces[v.Object()];
    piece.fibre = relations.NewColumn();
    TSparseRow section;
    for (int j = 0; j < circles; ++j) {
      piece.circles.push_back(relations.NewColumn());
      section.push_back({piece.circles.back(), 1});
    }
    for (int k = 0; k < handles; ++k) {
      const std::uint32_t handle = relations.NewColumn();
      if (!orientable) section.push_back({handle, 2});
    }
    if (!orientable) relations.Add({{piece.fibre, 2}});
    const int pairs = TMoleculeVertex::PairCount(v);
    for (int i = 0; i < pairs; ++i) {
      int a = 0;
      int b = 0;
      TMoleculeVertex::PairAt(v, i, a, b);
      const std::uint32_t c = relations.NewColumn();
      section.push_back({c, 1});
      relations.Add({{c, a}, {piece.fibre, b}});
    }
    relations.Add(std::move(section));
  }
  // The gluings; each edge end takes the next section circle of its piece,
  // and each edge beyond a spanning forest is one more free generator.
  std::size_t components = vertices.size();
  std::unordered_map<const TObjectHeader*, const TObjectHeader*> parent;
  auto root = [&](const TObjectHeader* x) {
    while (parent.count(x) != 0 && parent[x] != x) x = parent[x];
    return x;
  };
  for (const THandle& e : edges) {
    const TObjectHeader* v1 = TEdge::End(e, 1).Object();
    const TObjectHeader* v2 = TEdge::End(e, 2).Object();
    TPieceColumns& p1 = pieces[v1];
    TPieceColumns& p2 = pieces[v2];
    if (p1.used >= p1.circles.size()) return 0;
    const std::uint32_t d1 = p1.circles[p1.used++];
    if (p2.used >= p2.circles.size()) return 0;
    const std::uint32_t d2 = p2.circles[p2.used++];
    const TIntQuad m = TMoleculeEdge::GluingQuad(e);
    relations.Add({{d1, 1}, {d2, -std::int64_t{m.a}}, {p2.fibre, -std::int64_t{m.c}}});
    relations.Add({{p1.fibre, 1}, {d2, -std::int64_t{m.b}}, {p2.fibre, -std::int64_t{m.d}}});
    const TObjectHeader* r1 = root(v1);
    const TObjectHeader* r2 = root(v2);
    if (r1 == r2) {
      relations.NewColumn();
    } else {
      parent[r1] = r2;
      parent.emplace(r2, r2);
      --components;
    }
  }
  if (components != 1) return 0;
  return GroupHomologyList(relations.rows, relations.columns, list);
}

int TorusBundleHomology(const std::int32_t m[4], std::vector<std::int32_t>& list) {
  TRelations relations;
  const std::uint32_t x = relations.NewColumn();
  const std::uint32_t y = relations.NewColumn();
  relations.NewColumn();  // the circle the torus is carried round
  relations.Add({{x, std::int64_t{m[0]} - 1}, {y, std::int64_t{m[2]}}});
  relations.Add({{x, std::int64_t{m[1]}}, {y, std::int64_t{m[3]} - 1}});
  return GroupHomologyList(relations.rows, relations.columns, list);
}
