// A closed triangulation from two gluing tables, and the count of the
// boundary spheres of the spine dual to a triangulation.
//
// The tables describe a triangulation in which every tetrahedron i has two
// faces glued "outwards" and two glued "inwards": its face w (or u, when its
// sign is 1 or more) is glued to the face u (or w) of tetrahedron first[i],
// and its face v to the face x of tetrahedron second[i]. When first and
// second are permutations every face is glued exactly once, and the
// gluing maps are those of darts wu/uw and vx/xv. A dual special spine of
// the triangulation has one boundary sphere per vertex, and a closed
// triangulation has edges - tetrahedra vertices (its Euler characteristic
// is 0).
#include <vector>

#include "invariants/hyperbolic/triangulation_store.h"

namespace {

constexpr int kFaceU = 0, kFaceV = 1, kFaceW = 2, kFaceX = 3;

}  // namespace

int TTriangulationStore::BuildFromGluingTables(const std::vector<int>& first,
                                               const std::vector<int>& second,
                                               const std::vector<int>& signs) {
  const int n = static_cast<int>(first.size());
  if (second.size() != first.size() || signs.size() != first.size()) return 0;
  // Each face of each tetrahedron is glued once, or the tables are refused
  // before anything changes.
  std::vector<int> used(static_cast<std::size_t>(4 * n), 0);
  auto use = [&](int tetrahedron, int face) {
    if (tetrahedron < 0 || tetrahedron >= n) return false;
    return ++used[static_cast<std::size_t>(4 * tetrahedron + face)] == 1;
  };
  auto outward = [&](int i) { return signs[static_cast<std::size_t>(i)] < 1 ? kFaceW : kFaceU; };
  for (int i = 0; i < n; ++i) {
    const int b = first[static_cast<std::size_t>(i)];
    const int c = second[static_cast<std::size_t>(i)];
    if (!use(i, outward(i)) || b < 0 || b >= n || !use(b, outward(b) == kFaceW ? kFaceU : kFaceW) ||
        !use(i, kFaceV) || !use(c, kFaceX))
      return 0;
  }
  TTriangulationStore built(*messages_);
  for (int i = 0; i < n; ++i) built.NewTetrahedron();
  for (int i = 0; i < n; ++i) {
    const int b = first[static_cast<std::size_t>(i)];
    const int c = second[static_cast<std::size_t>(i)];
    const int from = outward(i) == kFaceW ? DartFromLetters(kFaceW, kFaceU) : DartFromLetters(kFaceU, kFaceW);
    const int to = outward(b) == kFaceW ? DartFromLetters(kFaceU, kFaceW) : DartFromLetters(kFaceW, kFaceU);
    built.Glue(12 * i + from, 12 * b + to);
    built.Glue(12 * i + DartFromLetters(kFaceV, kFaceX), 12 * c + DartFromLetters(kFaceX, kFaceV));
  }
  built.RebuildAllEdges();
  if (built.CheckGluingConsistency() == 0) return 0;
  while (built.ContractOneEdge() != 0) {
  }
  built.SimplifyTriangulation();
  *this = std::move(built);
  return 1;
}

void TTriangulationStore::BoundarySphereReport() {
  if (TetrahedronCount() == 0) return;
  const int spheres = EdgeCount() - TetrahedronCount();
  messages_->Message("The thickened spine has %d boundary sphere%s\n", spheres, spheres == 1 ? "" : "s");
}
