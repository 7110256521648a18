// The star road of the genus-2 spine builder, up to the spine: the details
// of a diagram in star form, the spine they glue to, its two reference cells
// and the four cells whose removal opens the two handles.
//
// The star form is a diagram of one curve, without inner arcs, whose a and d
// families are odd and whose b1, c1 and shifts are even. Its spine is made of
// vertex neighbourhoods directly (details: the tetrahedra dual to the true
// vertices of a special spine):
// - a ring of n = 2 (a + d) details, each glued by its face 0 to face 3 of
//   the one before, stands for the arc ends between the two handles;
// - each handle is two rows U and V of m details (m = the arcs that meet the
//   handle's discs, plus one), each row closed into a cycle through faces 2
//   and 1 (face 3 where the cycle closes: at U0, and at V(s) for the
//   handle's shift s); U0 and V(s) are glued to each other by faces 0 and 1;
//   the other U(j + 1) meets V(j + s + 1, mod m) by faces 0 and 3, and by
//   faces 3 and 0 either the V row's j-th detail besides V(s) (for the arcs
//   that stay on the handle, b1 or c1 of them) or, both of them, the ring
//   (for the a and d arcs): on the ring's face 1 for the first handle and
//   face 2 for the second.
// Every gluing pairs positions (0 1 2) with (0 2 1) or (1 0 2), an odd face
// map, so the details are coherently oriented.
//
// The details glue into a closed singular triangulation, not all of whose
// vertices have spheres as links: the spine dual to it is a spine of the
// triangulation with its vertices cut out, a manifold bounded by the links.
// In every small diagram these are four tori and two spheres, and H_1 is
// Z^4 (* 1 0 0 1 0 0: sixteen tetrahedra); the tests compare the spine with
// the triangulation itself. The two reference cells are the cells around
// the ring's first detail that pass the edges of its faces 0 and 3 (the
// cell that runs round the ring), and of its faces 1 and 2; the numbering
// of the spine starts from them.
//
// Cost: linear in the arc counts.
#include <cstddef>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "presentations/heegaard/heegaard_complex.h"

namespace {

// (X f, Y g; p q r; 1): face f of X onto face g of Y, position i of X's
// face going to position (p q r)[i] of Y's.
void Glue(const THandle& x, int f, const THandle& y, int g, int p, int q, int r) {
  TDetail::GlueFaces(x, f, y, g, p, q, r, 1);
}

struct THandleRows {
  std::vector<THandle> u;
  std::vector<THandle> v;
};

// One handle: two rows of m details made in pairs (U(i) before V(i)), s its
// shift, `arcs` the arcs that stay on it (b1 or c1). Rows U without U0 and V
// without V(s) are paired by j = 0 .. m - 2; the pairs from `arcs` on are
// glued to the ring's face `ringFace`, U's at ring index uRing(j) and V's at
// vRing(j).
template <typename TUring, typename TVring>
THandleRows GlueHandle(TDetailsDescription& description, const std::vector<THandle>& ring, int m,
                       int s, int arcs, int ringFace, TUring uRing, TVring vRing) {
  THandleRows rows;
  TStopPoll poll;
  rows.u.reserve(static_cast<std::size_t>(m));
  rows.v.reserve(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    poll.Step();
    rows.u.emplace_back(description.NewDetail());
    rows.v.emplace_back(description.NewDetail());
  }
  auto u = [&](int i) -> const THandle& { return rows.u[static_cast<std::size_t>(i)]; };
  auto v = [&](int i) -> const THandle& { return rows.v[static_cast<std::size_t>(i)]; };
  for (int i = 0; i < m; ++i) {
    poll.Step();
    const int next = (i + 1) % m;
    if (i == 0) {
      Glue(u(i), 2, u(next), 1, 0, 2, 1);
    } else if (next == 0) {
      Glue(u(i), 2, u(next), 3, 1, 0, 2);
    } else {
      Glue(u(i), 2, u(next), 1, 0, 2, 1);
    }
    if (i == s) {
      Glue(v(i), 2, v(next), 1, 1, 0, 2);
    } else if (next == s) {
      Glue(v(i), 2, v(next), 3, 0, 2, 1);
    } else {
      Glue(v(i), 2, v(next), 1, 0, 2, 1);
    }
  }
  Glue(u(0), 0, v(s), 1, 1, 0, 2);
  Glue(u(0), 1, v(s), 0, 1, 0, 2);
  for (int j = 0; j <= m - 2; ++j) {
    poll.Step();
    const int uj = j + 1;
    const int vj = j >= s ? j + 1 : j;
    if (j < arcs) {
      Glue(u(uj), 3, v(vj), 0, 0, 2, 1);
    } else {
      Glue(u(uj), 3, ring[static_cast<std::size_t>(uRing(j))], ringFace, 0, 2, 1);
      Glue(v(vj), 0, ring[static_cast<std::size_t>(vRing(j))], ringFace, 0, 2, 1);
    }
    int w = j + s + 1;
    if (w >= m) w -= m;
    Glue(u(uj), 0, v(w), 3, 0, 2, 1);
  }
  return rows;
}

}  // namespace

bool StarFormAllowed(const THeegaardDiagram& diagram) {
  THeegaardDiagram copy(diagram);
  if (copy.CurveCount() != 1) return false;
  if (diagram.B2() != 0 || diagram.C2() != 0) return false;
  if (diagram.A() % 2 == 0 || diagram.D() % 2 == 0) return false;
  return diagram.B1() % 2 == 0 && diagram.C1() % 2 == 0 && diagram.Shift1() % 2 == 0 &&
         diagram.Shift2() % 2 == 0;
}

void GlueHeegaardStarDetails(const THeegaardDiagram& diagram, TDetailsDescription& description,
                             THeegaardStarBuild& build) {
  const int a = diagram.A(), b1 = diagram.B1(), c1 = diagram.C1(), d = diagram.D();
  const int n = 2 * (a + d);
  build.ring.clear();
  build.ring.reserve(static_cast<std::size_t>(n));
  TStopPoll poll;
  for (int i = 0; i < n; ++i) {
    poll.Step();
    build.ring.emplace_back(description.NewDetail());
  }
  for (int i = 1; i < n; ++i) {
    Glue(build.ring[static_cast<std::size_t>(i)], 0, build.ring[static_cast<std::size_t>(i - 1)], 3, 0, 2, 1);
  }
  Glue(build.ring[0], 0, build.ring[static_cast<std::size_t>(n - 1)], 3, 0, 2, 1);

  // The first handle's a and d pairs meet the ring on face 1: U's from R(d)
  // onward, V's from R(d - 1) backward, round the ring's end.
  const THandleRows first = GlueHandle(
      description, build.ring, a + b1 + d + 1, diagram.Shift1(), b1, 1, [&](int j) { return d + j - b1; },
      [&](int j) {
        int t = d + b1 - j - 1;
        if (j >= d + b1) t += n;
        return t;
      });
  // The second handle's meet it on face 2: U's from R(d + a - 1) backward,
  // V's from R(a + d) onward.
  const THandleRows second = GlueHandle(
      description, build.ring, a + c1 + d + 1, diagram.Shift2(), c1, 2,
      [&](int j) { return d + a + c1 - j - 1; }, [&](int j) { return j + a + d - c1; });
  build.firstU = first.u[0];
  build.secondU = second.u[0];
}

void FindStarReferenceCells(THeegaardStarBuild& build) {
  if (build.ring.empty()) return;
  THandle edges[4];
  for (int f = 0; f < 4; ++f) edges[f] = TDetail::FaceEdge(build.ring[0], f);
  build.reference[0] = TEdge::CommonCell(edges[0], edges[3]);
  build.reference[1] = TEdge::CommonCell(edges[1], edges[2]);
}

void RemoveStarHandleCells(TComplex& complex, const THeegaardStarBuild& build) {
  for (const THandle& detail : {build.firstU, build.secondU}) {
    const THandle edge = TDetail::FaceEdge(detail, 1);
    const THandle second = TEdge::CellAt(edge, 1);
    if (second.IsValid()) complex.RemoveCell(second);
    const THandle first = TEdge::CellAt(edge, 0);
    if (first.IsValid()) complex.RemoveCell(first);
  }
}
