#include "support/layered_lens_space.h"

#include <algorithm>
#include <array>
#include <utility>

#include "presentations/triangulations/iso_signature_code.h"
#include "presentations/triangulations/vertex_map.h"

namespace {

// A boundary triangle of the layered solid torus: face `face` of tetrahedron
// `tet`, its corners (vertices of that tetrahedron), and for the edge
// opposite corner k (from corner k+1 to corner k+2) the boundary edge class
// and +1 when the class runs that way, -1 when it runs the other way. The
// boundary torus has one vertex, so an edge's ends alone do not tell its
// direction: the classes carry one.
struct TLayerFace {
  int tet = 0;
  int face = 0;
  std::array<int, 3> corner{};
  std::array<int, 3> edgeClass{};
  std::array<int, 3> direction{};
};

struct TClassAndDirection {
  int edgeClass;
  int direction;  // +1 the class runs from the first corner named to the second
};

TClassAndDirection LayerFaceEdge(const TLayerFace& f, int a, int b) {
  for (int k = 0; k < 3; ++k) {
    const int from = f.corner[static_cast<std::size_t>((k + 1) % 3)];
    const int to = f.corner[static_cast<std::size_t>((k + 2) % 3)];
    if (from == a && to == b) return {f.edgeClass[static_cast<std::size_t>(k)], f.direction[static_cast<std::size_t>(k)]};
    if (from == b && to == a) return {f.edgeClass[static_cast<std::size_t>(k)], -f.direction[static_cast<std::size_t>(k)]};
  }
  return {-1, 0};
}

// The ends of the class `edgeClass` in the face, tail first, and the corner
// opposite it.
std::array<int, 3> LayerFaceEnds(const TLayerFace& f, int edgeClass) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (f.edgeClass[k] != edgeClass) continue;
    int tail = f.corner[(k + 1) % 3];
    int head = f.corner[(k + 2) % 3];
    if (f.direction[k] < 0) std::swap(tail, head);
    return {tail, head, f.corner[k]};
  }
  return {-1, -1, -1};
}

// A face of tetrahedron `tet` with the given corners, its edges' classes and
// directions read from `edge` (class and direction of the tetrahedron's
// edge from a to b).
template <typename TEdge>
TLayerFace MakeLayerFace(int tet, int face, std::array<int, 3> corner, TEdge edge) {
  TLayerFace f;
  f.tet = tet;
  f.face = face;
  f.corner = corner;
  for (std::size_t k = 0; k < 3; ++k) {
    const TClassAndDirection e = edge(corner[(k + 1) % 3], corner[(k + 2) % 3]);
    f.edgeClass[k] = e.edgeClass;
    f.direction[k] = e.direction;
  }
  return f;
}

}  // namespace

TTetrahedronList LayeredLensSpaceL(int p) {
  TTetrahedronList list;
  if (p < 4) return list;
  list.Reset(1);
  // LST(1,2,3): face 3 (corners 0 1 2) glued to face 0 (corners 1 2 3) by
  // 0->1, 1->2, 2->3. Edge classes: 01 = 12 = 23, 02 = 13, and 03 alone,
  // each directed from its lower corner; their weights (crossings with the
  // meridian disc) are 1, 2 and 3.
  list.Glue(0, 3, 0, {1, 2, 3, 0});
  std::array<int, 3> weight = {1, 2, 3};
  auto firstEdge = [](int a, int b) -> TClassAndDirection {
    const int lo = std::min(a, b), hi = std::max(a, b);
    const int edgeClass = hi - lo == 1 ? 0 : hi - lo == 2 ? 1 : 2;
    return {edgeClass, a < b ? 1 : -1};
  };
  std::array<TLayerFace, 2> boundary = {MakeLayerFace(0, 1, {0, 2, 3}, firstEdge),
                                        MakeLayerFace(0, 2, {0, 1, 3}, firstEdge)};
  auto middleClass = [&] {
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return weight[static_cast<std::size_t>(a)] < weight[static_cast<std::size_t>(b)]; });
    return order[1];
  };
  // Layering on the middle edge E (weights a < e < b, e = b - a) flips it to
  // the edge of weight a + b.
  while (*std::max_element(weight.begin(), weight.end()) < p - 1) {
    const int e = middleClass();
    const std::array<int, 3> one = LayerFaceEnds(boundary[0], e);
    const std::array<int, 3> two = LayerFaceEnds(boundary[1], e);
    const int t = list.Add();
    // New corners: 0 the tail of E, 1 its head, 2 and 3 the corners opposite
    // it in the two boundary faces; faces 3 and 2 go onto them.
    list.Glue(t, 3, boundary[0].tet,
              {static_cast<std::uint8_t>(one[0]), static_cast<std::uint8_t>(one[1]), static_cast<std::uint8_t>(one[2]),
               static_cast<std::uint8_t>(boundary[0].face)});
    list.Glue(t, 2, boundary[1].tet,
              {static_cast<std::uint8_t>(two[0]), static_cast<std::uint8_t>(two[1]), static_cast<std::uint8_t>(boundary[1].face),
               static_cast<std::uint8_t>(two[2])});
    const TLayerFace below0 = boundary[0];
    const TLayerFace below1 = boundary[1];
    auto edge = [&](int a, int b) -> TClassAndDirection {
      const int lo = std::min(a, b), hi = std::max(a, b);
      TClassAndDirection r{-1, 0};
      if (lo == 2 && hi == 3) r = {e, 1};
      else if (lo == 0 && hi == 2) r = LayerFaceEdge(below0, one[0], one[2]);
      else if (lo == 1 && hi == 2) r = LayerFaceEdge(below0, one[1], one[2]);
      else if (lo == 0 && hi == 3) r = LayerFaceEdge(below1, two[0], two[2]);
      else if (lo == 1 && hi == 3) r = LayerFaceEdge(below1, two[1], two[2]);
      if (a > b) r.direction = -r.direction;
      return r;
    };
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += c == e ? 0 : weight[static_cast<std::size_t>(c)];
    weight[static_cast<std::size_t>(e)] = sum;
    boundary = {MakeLayerFace(t, 0, {1, 2, 3}, edge), MakeLayerFace(t, 1, {0, 2, 3}, edge)};
  }
  // The fold along the middle edge: the two faces glued across it, tail to
  // tail and head to head.
  const int e = middleClass();
  const std::array<int, 3> one = LayerFaceEnds(boundary[0], e);
  const std::array<int, 3> two = LayerFaceEnds(boundary[1], e);
  TVertexMap fold{};
  fold[static_cast<std::size_t>(one[0])] = static_cast<std::uint8_t>(two[0]);
  fold[static_cast<std::size_t>(one[1])] = static_cast<std::uint8_t>(two[1]);
  fold[static_cast<std::size_t>(one[2])] = static_cast<std::uint8_t>(two[2]);
  fold[static_cast<std::size_t>(boundary[0].face)] = static_cast<std::uint8_t>(boundary[1].face);
  list.Glue(boundary[0].tet, boundary[0].face, boundary[1].tet, fold);
  return list;
}

std::string LayeredLensSpaceSignature(int p) {
  return IsoSignatureOfLabelling(LayeredLensSpaceL(p), 0, kIdentityVertexMap);
}
