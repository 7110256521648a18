#include "support/connected_sum_triangulation.h"

#include <array>
#include <numeric>
#include <optional>
#include <utility>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"
#include "presentations/triangulations/vertex_map.h"

namespace {

struct TFaceGlue {
  int tet = -1;
  TVertexMap map = kIdentityVertexMap;  // this tetrahedron's corners -> the neighbour's
};

struct TFaceRef {
  int tet;
  int face;
};

// A closed triangulation as plain face gluings.
class TGluings {
 public:
  bool Load(const std::string& signature) {
    TTetrahedronList list;
    std::size_t position = 0;
    if (DecodeIsoSignature(signature, list, position) != TIsoSigError::kNone) return false;
    faces_.assign(static_cast<std::size_t>(list.Count()), {});
    for (int t = 0; t < list.Count(); ++t) {
      for (int f = 0; f < 4; ++f) faces_[Index(t)][Index(f)] = {list.At(t).neighbour[f], list.At(t).gluing[f]};
    }
    return true;
  }

  std::string Signature() const {
    TTetrahedronList list;
    list.Reset(Count());
    for (int t = 0; t < Count(); ++t) {
      for (int f = 0; f < 4; ++f) {
        const TFaceGlue& g = faces_[Index(t)][Index(f)];
        const int back = g.map[Index(f)];
        if (g.tet < t || (g.tet == t && back < f)) continue;  // glued from the other side
        if (!list.Glue(t, f, g.tet, g.map)) return {};
      }
    }
    return CanonicalIsoSignature(list);
  }

  int Count() const { return static_cast<int>(faces_.size()); }

  // Appends the tetrahedra of another triangulation; answers the shift of its places.
  int Append(const TGluings& other) {
    const int shift = Count();
    for (std::array<TFaceGlue, 4> tet : other.faces_) {
      for (TFaceGlue& g : tet) g.tet += shift;
      faces_.push_back(tet);
    }
    return shift;
  }

  // The 1-4 move on tetrahedron t: piece i is t with corner i moved to a new
  // inner vertex; it keeps face i of t, and its face j is glued to face i of
  // piece j (the two share every corner but i and j). Piece 0 keeps t's place.
  std::array<int, 4> OneFour(int t) {
    const std::array<TFaceGlue, 4> old = faces_[Index(t)];
    std::array<int, 4> piece = {t, Add(), Add(), Add()};
    for (int i = 0; i < 4; ++i) {
      const TFaceGlue& outer = old[Index(i)];
      const int j = outer.map[Index(i)];
      if (outer.tet == t) {
        faces_[Index(piece[Index(i)])][Index(i)] = {piece[Index(j)], outer.map};
      } else {
        faces_[Index(piece[Index(i)])][Index(i)] = outer;
        faces_[Index(outer.tet)][Index(j)].tet = piece[Index(i)];
      }
      for (int k = 0; k < 4; ++k) {
        if (k == i) continue;
        TVertexMap swap = kIdentityVertexMap;
        std::swap(swap[Index(i)], swap[Index(k)]);
        faces_[Index(piece[Index(i)])][Index(k)] = {piece[Index(k)], swap};
      }
    }
    return piece;
  }

  // A face whose three corners lie in three different vertex classes.
  std::optional<TFaceRef> EmbeddedFace() const {
    std::vector<int> parent(static_cast<std::size_t>(4 * Count()));
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&parent](int x) {
      while (parent[Index(x)] != x) x = parent[Index(x)] = parent[Index(parent[Index(x)])];
      return x;
    };
    for (int t = 0; t < Count(); ++t) {
      for (int f = 0; f < 4; ++f) {
        const TFaceGlue& g = faces_[Index(t)][Index(f)];
        for (int k = 0; k < 4; ++k) {
          if (k != f) parent[Index(find(4 * t + k))] = find(4 * g.tet + g.map[Index(k)]);
        }
      }
    }
    for (int t = 0; t < Count(); ++t) {
      for (int f = 0; f < 4; ++f) {
        std::vector<int> classes;
        for (int k = 0; k < 4; ++k) {
          if (k != f) classes.push_back(find(4 * t + k));
        }
        if (classes[0] != classes[1] && classes[0] != classes[2] && classes[1] != classes[2]) {
          return TFaceRef{t, f};
        }
      }
    }
    return std::nullopt;
  }

  TFaceRef MakeEmbeddedFace() {
    if (auto face = EmbeddedFace()) return *face;
    const std::array<int, 4> first = OneFour(0);
    const std::array<int, 4> second = OneFour(first[0]);
    // Piece 1 of the second move has the second new vertex in slot 1, the
    // first in slot 0 and an old corner in slot 3: its face 2.
    return {second[1], 2};
  }

  // Cut open along face a of this triangulation and face b (shifted into
  // this one's places), and glued crosswise.
  void CrossGlue(TFaceRef a, TFaceRef b) {
    const TFaceGlue ga = faces_[Index(a.tet)][Index(a.face)];
    const TFaceGlue gb = faces_[Index(b.tet)][Index(b.face)];
    // phi: the corners of face a onto those of face b in increasing order.
    TVertexMap phi{};
    phi[Index(a.face)] = static_cast<std::uint8_t>(b.face);
    for (int k = 0, m = 0; k < 4; ++k) {
      if (k == a.face) continue;
      while (m == b.face) ++m;
      phi[Index(k)] = static_cast<std::uint8_t>(m++);
    }
    const TVertexMap other = ComposeVertexMaps(gb.map, ComposeVertexMaps(phi, InverseVertexMap(ga.map)));
    const TFaceRef ua{ga.tet, ga.map[Index(a.face)]};
    const TFaceRef ub{gb.tet, gb.map[Index(b.face)]};
    Set(a, {b.tet, phi});
    Set(b, {a.tet, InverseVertexMap(phi)});
    Set(ua, {ub.tet, other});
    Set(ub, {ua.tet, InverseVertexMap(other)});
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  int Add() {
    faces_.emplace_back();
    return Count() - 1;
  }
  void Set(TFaceRef at, TFaceGlue glue) { faces_[Index(at.tet)][Index(at.face)] = glue; }

  std::vector<std::array<TFaceGlue, 4>> faces_;
};

}  // namespace

std::string ConnectedSumSignature(const std::vector<std::string>& summands) {
  if (summands.empty()) return {};
  TGluings sum;
  if (!sum.Load(summands[0])) return {};
  for (std::size_t s = 1; s < summands.size(); ++s) {
    TGluings next;
    if (!next.Load(summands[s])) return {};
    const TFaceRef a = sum.MakeEmbeddedFace();
    TFaceRef b = next.MakeEmbeddedFace();
    b.tet += sum.Append(next);
    sum.CrossGlue(a, b);
  }
  return sum.Signature();
}
