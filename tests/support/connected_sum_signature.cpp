#include "support/connected_sum_signature.h"

#include <array>
#include <map>
#include <vector>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/tetrahedra.h"

namespace {

// A corner of the layer: vertex v of the removed tetrahedron on the side
// of the first triangulation (level 0) or of the second (level 1).
constexpr int Corner(int v, int level) { return 2 * v + level; }

// The three tetrahedra of the prism over the face opposite vertex k, with
// a < b < c its other vertices: the staircase [a0 b0 c0 c1], [a0 b0 b1 c1],
// [a0 a1 b1 c1]. The top face (level 0) is face 3 of the first, the bottom
// face (level 1) face 0 of the third.
std::array<std::array<int, 4>, 3> PrismCorners(int k) {
  int v[3], n = 0;
  for (int j = 0; j < 4; ++j) {
    if (j != k) v[n++] = j;
  }
  const int a = v[0], b = v[1], c = v[2];
  return {{{Corner(a, 0), Corner(b, 0), Corner(c, 0), Corner(c, 1)},
           {Corner(a, 0), Corner(b, 0), Corner(b, 1), Corner(c, 1)},
           {Corner(a, 0), Corner(a, 1), Corner(b, 1), Corner(c, 1)}}};
}

int LocalIndex(const std::array<int, 4>& corners, int corner) {
  for (int i = 0; i < 4; ++i) {
    if (corners[static_cast<std::size_t>(i)] == corner) return i;
  }
  return -1;
}

// One side of the sum: the triangulation without its removed tetrahedron,
// copied into the sum from place `offset` on.
struct TSide {
  TTetrahedronList list;
  int removed = 0;
  int offset = 0;
  int Place(int t) const { return offset + (t < removed ? t : t - 1); }
};

}  // namespace

std::string ConnectedSumSignature(const std::string& first, const std::string& second, bool reversed) {
  TSide sides[2];
  for (int s = 0; s < 2; ++s) {
    std::size_t position = 0;
    if (DecodeIsoSignature(s == 0 ? first : second, sides[s].list, position) != TIsoSigError::kNone) return {};
  }
  sides[1].offset = sides[0].list.Count() - 1;
  const int layer = sides[1].offset + sides[1].list.Count() - 1;
  TTetrahedronList sum;
  sum.Reset(layer + 12);
  // Vertex j of the layer is vertex sigma(j) of the second removed
  // tetrahedron: an odd sigma gives the other sum.
  const std::array<int, 4> sigma = reversed ? std::array<int, 4>{1, 0, 2, 3} : std::array<int, 4>{0, 1, 2, 3};
  std::array<int, 4> sigmaInverse{};
  for (int j = 0; j < 4; ++j) sigmaInverse[static_cast<std::size_t>(sigma[static_cast<std::size_t>(j)])] = j;

  // Both triangulations' own gluings, without the removed tetrahedra.
  for (const TSide& side : sides) {
    for (int t = 0; t < side.list.Count(); ++t) {
      if (t == side.removed) continue;
      for (int f = 0; f < 4; ++f) {
        const int n = side.list.At(t).neighbour[f];
        if (n == side.removed || sum.IsGlued(side.Place(t), f)) continue;
        if (!sum.Glue(side.Place(t), f, side.Place(n), side.list.At(t).gluing[f])) return {};
      }
    }
  }
  // The layer's own faces: two faces with the same corners are glued.
  std::map<std::array<int, 3>, std::array<int, 2>> faces;  // corners -> (tetrahedron, face)
  for (int k = 0; k < 4; ++k) {
    const auto prism = PrismCorners(k);
    for (int p = 0; p < 3; ++p) {
      const auto& corners = prism[static_cast<std::size_t>(p)];
      const int place = layer + 3 * k + p;
      for (int f = 0; f < 4; ++f) {
        std::array<int, 3> key{};
        for (int i = 0, m = 0; i < 4; ++i) {
          if (i != f) key[static_cast<std::size_t>(m++)] = corners[static_cast<std::size_t>(i)];
        }
        const auto found = faces.find(key);
        if (found == faces.end()) {
          faces[key] = {place, f};
          continue;
        }
        const int other = found->second[0];
        const std::array<int, 4> otherCorners = PrismCorners((other - layer) / 3)[static_cast<std::size_t>((other - layer) % 3)];
        TVertexMap map{};
        for (int i = 0; i < 4; ++i) {
          map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
              i == f ? found->second[1] : LocalIndex(otherCorners, corners[static_cast<std::size_t>(i)]));
        }
        if (!sum.Glue(place, f, other, map)) return {};
      }
    }
  }
  // The top and bottom faces go where the removed tetrahedra's faces went.
  for (int s = 0; s < 2; ++s) {
    const TSide& side = sides[s];
    const TTetrahedron& removed = side.list.At(side.removed);
    // The face over face k of the layer: its tetrahedron, its face, and the
    // face of the removed tetrahedron it stands for.
    auto layerFace = [&](int k, int& place, int& face, std::array<int, 4>& corners) {
      const int p = s == 0 ? 0 : 2;
      place = layer + 3 * k + p;
      face = s == 0 ? 3 : 0;
      corners = PrismCorners(k)[static_cast<std::size_t>(p)];
    };
    // The removed tetrahedron's vertex of the layer's vertex j, and back.
    auto toRemoved = [&](int j) { return s == 0 ? j : sigma[static_cast<std::size_t>(j)]; };
    auto fromRemoved = [&](int v) { return s == 0 ? v : sigmaInverse[static_cast<std::size_t>(v)]; };
    for (int k = 0; k < 4; ++k) {
      int place = 0, face = 0;
      std::array<int, 4> corners{};
      layerFace(k, place, face, corners);
      if (sum.IsGlued(place, face)) continue;
      const int f = toRemoved(k);
      const int n = removed.neighbour[f];
      const TVertexMap& h = removed.gluing[f];
      TVertexMap map{};
      if (n != side.removed) {
        // Corner j of the layer is vertex toRemoved(j) of the removed
        // tetrahedron, which h sends to the neighbour.
        for (int i = 0; i < 4; ++i) {
          const int j = i == face ? k : corners[static_cast<std::size_t>(i)] / 2;
          map[static_cast<std::size_t>(i)] = h[static_cast<std::size_t>(toRemoved(j))];
        }
        if (!sum.Glue(place, face, side.Place(n), map)) return {};
        continue;
      }
      // Glued to itself: the layer face over the partner face.
      const int partner = fromRemoved(h[static_cast<std::size_t>(f)]);
      int otherPlace = 0, otherFace = 0;
      std::array<int, 4> otherCorners{};
      layerFace(partner, otherPlace, otherFace, otherCorners);
      for (int i = 0; i < 4; ++i) {
        if (i == face) {
          map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(otherFace);
          continue;
        }
        const int j = corners[static_cast<std::size_t>(i)] / 2;
        const int image = fromRemoved(h[static_cast<std::size_t>(toRemoved(j))]);
        map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(LocalIndex(otherCorners, Corner(image, s)));
      }
      if (!sum.Glue(place, face, otherPlace, map)) return {};
    }
  }
  if (!sum.IsClosed() || !sum.IsConsistent() || !sum.IsConnected()) return {};
  return CanonicalIsoSignature(sum);
}
