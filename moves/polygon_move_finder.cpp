// The polygon move finder. See polygon_move_finder.h.
//
// Path values. Every test "the path value of e with x1, x2, x3" asks whether
// the curve made of e and a path on the surface back to e's start, avoiding
// the edges x, exists: whether e is not separated from itself once the x are
// cut. On a sphere a polygon's sides always separate; on a torus the sides of
// a polygon must not leave an essential curve around, so a torus asks for the
// path avoiding all the sides to be missing. The values are computed lazily,
// at most once per candidate.
#include "moves/polygon_move_finder.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"
#include "moves/boundary_path.h"
#include "moves/polygon_quadruples.h"

namespace {

// Any result of FindBoundaryPath other than 1 counts as 0, so the value is strictly 0 or 1. The
// search starts and ends at the edge's end 1, and unused x slots are passed as null.
int PathValue(TObjectHeader* edge, const TObjectHeader* x1 = nullptr, const TObjectHeader* x2 = nullptr,
              const TObjectHeader* x3 = nullptr) {
  TObjectHeader* start = TEdge::End(edge, 1).Object();
  return FindBoundaryPath(start, start, edge, 1, x1, x2, x3) == 1 ? 1 : 0;
}

// How many of the end slots of b hold an end of a.
int SharedEnds(const TObjectHeader* a, const TObjectHeader* b) {
  // A loop b with both slots at one end of a counts twice, so 2 also arises when b is a loop at an
  // end of a.
  int k = 0;
  for (int n = 1; n <= 2; ++n) {
    TObjectHeader* v = TEdge::End(b, n).Object();
    if (v != nullptr && TEdge::HasEnd(a, v)) ++k;
  }
  return k;
}

// The spine objects behind one surface, looked up once per search.
class TSurfaceIndex {
 public:
  // Both copies of a thick cell map to it, and every valid side of a thick edge maps to its spine
  // edge. When a key appears again, the later object in spine order wins.
  explicit TSurfaceIndex(TSpine& spine) {
    TObjectManager& objects = spine.Objects();
    for (int i = 0; i < objects.Count(); ++i) {
      TObjectHeader* object = objects.At(i);
      if (TThickCell* thick = TThickCell::Of(object)) {
        thickCell_[thick->plusCopy.Object()] = object;
        thickCell_[thick->minusCopy.Object()] = object;
      } else if (TThickEdge* thick = TThickEdge::Of(object)) {
        for (const THandle& side : thick->side)
          if (side.IsValid()) spineEdge_[side.Object()] = thick->edge.Object();
      }
    }
  }
  // nullptr for a cell that no thick cell lists as a copy; SpineEdge below does the same for
  // sides.
  TObjectHeader* ThickCell(const TObjectHeader* cell) const {
    auto it = thickCell_.find(cell);
    return it == thickCell_.end() ? nullptr : it->second;
  }
  TObjectHeader* SpineEdge(const TObjectHeader* side) const {
    auto it = spineEdge_.find(side);
    return it == spineEdge_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const TObjectHeader*, TObjectHeader*> thickCell_;
  std::unordered_map<const TObjectHeader*, TObjectHeader*> spineEdge_;
};

// 1 rejects. The sides are compared through their spine edges. The triangle is rejected when e1
// has none, when two of the three share a spine edge (two missing spine edges for e2 and e3 also
// count as equal), or when one end of e1's spine edge is an end of both others. Example: spine
// edges v-w, v-x and v-y are rejected through v.
int RejectPolygon(const TSurfaceIndex& index, TObjectHeader* e1, TObjectHeader* e2, TObjectHeader* e3) {
  TObjectHeader* a = index.SpineEdge(e1);
  TObjectHeader* b = index.SpineEdge(e2);
  TObjectHeader* c = index.SpineEdge(e3);
  if (a == nullptr || a == b || b == c || a == c) return 1;
  for (int n = 1; n <= 2; ++n) {
    TObjectHeader* v = TEdge::End(a, n).Object();
    if (v != nullptr && TEdge::HasEnd(b, v) && TEdge::HasEnd(c, v)) return 1;
  }
  return 0;
}

// Looks at each end v of e1 of valency 3 and the two other edges there. When an end of e2 is an
// end of both, the pair is rejected unless the spine edge of the first of them is a loop. When e1
// fills two of v's three slots, only one other edge is collected and that end is passed over.
int RejectBiangle(const TSurfaceIndex& index, TObjectHeader* e1, TObjectHeader* e2) {
  for (int n = 1; n <= 2; ++n) {
    TObjectHeader* v = TEdge::End(e1, n).Object();
    if (v == nullptr || TVertex::Valency(v) != 3) continue;
    TObjectHeader* others[2] = {nullptr, nullptr};
    int k = 0;
    for (int i = 0; i < 3 && k < 2; ++i) {
      TObjectHeader* edge = TVertex::EdgeAt(v, i).Object();
      if (edge != e1) others[k++] = edge;
    }
    if (k < 2) continue;
    for (int m = 1; m <= 2; ++m) {
      TObjectHeader* w = TEdge::End(e2, m).Object();
      if (w == nullptr || !TEdge::HasEnd(others[0], w) || !TEdge::HasEnd(others[1], w)) continue;
      if (!TEdge::IsLoop(index.SpineEdge(others[0]))) return 1;
    }
  }
  return 0;
}

// Reduces any integer, negative ones too, into 0..length-1: Wrap(-1, 5) is 4 and Wrap(7, 5) is 2.
// length must be positive.
int Wrap(int i, int length) { return ((i % length) + length) % length; }

// Walks from e1 two steps along each of its cells c1 and c2, in matching directions. When the
// edges reached differ and are e2 and e3 in either order, it examines the cell across the edge one
// step along c1. The triangle is rejected when that cell is a third triangle whose spine cell
// (part 1 of its thick cell) has a loop among its first three edges. 0 when e1 is not found on a
// cell.
int RejectTriangle(const TSurfaceIndex& index, TObjectHeader* c1, TObjectHeader* c2, TObjectHeader* e1,
                   TObjectHeader* e2, TObjectHeader* e3) {
  int n1 = TCell::BoundaryLength(c1);
  int n2 = TCell::BoundaryLength(c2);
  int i1 = TCell::FindPassage(c1, e1, -1, 0);
  int i2 = TCell::FindPassage(c2, e1, -1, 0);
  if (c2 == c1 && i1 != -1) i2 = TCell::FindPassage(c2, e1, i1, 0);
  if (i1 == -1 || i2 == -1) return 0;
  // sense is -1 when e1 runs in opposite directions along the two cells, so the step in c2 is
  // reversed to stay on the same side of e1. Example: with n1 = 5, i1 = 4 and step 1, c1 is read
  // at Wrap(6, 5) = 1.
  int sense = TCell::DirectionAt(c1, i1) == TCell::DirectionAt(c2, i2) ? 1 : -1;
  for (int step : {1, -1}) {
    TObjectHeader* r1 = TCell::EdgeAt(c1, Wrap(i1 + 2 * step, n1)).Object();
    TObjectHeader* r2 = TCell::EdgeAt(c2, Wrap(i2 + 2 * step * sense, n2)).Object();
    if (r1 == r2 || !((r1 == e2 && r2 == e3) || (r1 == e3 && r2 == e2))) continue;
    TObjectHeader* next = TCell::EdgeAt(c1, Wrap(i1 + step, n1)).Object();
    TObjectHeader* across = TEdge::CellAt(next, 0).Object();
    if (across == c1) across = TEdge::CellAt(next, 1).Object();
    if (across == nullptr || across == c1 || across == c2 || TCell::BoundaryLength(across) != 3) continue;
    THandle spineCell = TThickCell::Part(index.ThickCell(across), 1);
    for (int i = 0; i < 3 && i < TCell::BoundaryLength(spineCell); ++i)
      if (TEdge::IsLoop(TCell::EdgeAt(spineCell, i))) return 1;
  }
  return 0;
}

// Tries the two neighbours of sides[0] along l0 and the cell across each. That cell must be a
// quadrangle whose four edges each pass once and whose corners all have valency 3. Its third edges
// at the four corners must be the four sides, each met once. It is rejected when, in addition, its
// spine cell is a quadrangle with four different start vertices.
int RejectQuadrangle(const TSurfaceIndex& index, TObjectHeader* l0, TObjectHeader* const sides[4]) {
  int length = TCell::BoundaryLength(l0);
  int p = TCell::FindPassage(l0, sides[0], -1, 0);
  if (p == -1) return 0;
  for (int step : {-1, 1}) {
    TObjectHeader* edge = TCell::EdgeAt(l0, Wrap(p + step, length)).Object();
    TObjectHeader* across = TEdge::CellAt(edge, 0).Object();
    if (across == l0) across = TEdge::CellAt(edge, 1).Object();
    if (across == nullptr || across == l0 || TCell::BoundaryLength(across) != 4) continue;
    bool fits = true;
    int met[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && fits; ++i) {
      int direction = 1;
      TObjectHeader* here = TCell::PassageAt(across, i, &direction).Object();
      TObjectHeader* after = TCell::EdgeAt(across, (i + 1) % 4).Object();
      if (EdgePassageCount(across, here) != 1) fits = false;
      TObjectHeader* corner = TEdge::End(here, 2, direction).Object();
      if (!fits || corner == nullptr || TVertex::Valency(corner) != 3) {
        fits = false;
        break;
      }
      TObjectHeader* third = nullptr;
      // At a valency 3 corner this is the edge that is neither of the two quadrangle edges meeting
      // there.
      for (int k = 0; k < 3; ++k) {
        TObjectHeader* candidate = TVertex::EdgeAt(corner, k).Object();
        if (candidate != here && candidate != after) third = candidate;
      }
      auto at = std::find(sides, sides + 4, third);
      if (third == nullptr || at == sides + 4) fits = false;
      else ++met[at - sides];
    }
    // met counts each side once per corner, so four ones mean the four corners lead to four
    // different sides.
    if (!fits || met[0] != 1 || met[1] != 1 || met[2] != 1 || met[3] != 1) continue;
    THandle spineCell = TThickCell::Part(index.ThickCell(across), 1);
    if (TCell::BoundaryLength(spineCell) != 4) continue;
    std::array<TObjectHeader*, 4> starts{};
    for (int i = 0; i < 4; ++i) {
      int direction = 1;
      THandle edge = TCell::PassageAt(spineCell, i, &direction);
      starts[static_cast<std::size_t>(i)] = TEdge::End(edge, 1, direction).Object();
    }
    std::sort(starts.begin(), starts.end());
    // After the sort, equal starts are adjacent, so finding no adjacent pair means all four starts
    // differ.
    if (std::adjacent_find(starts.begin(), starts.end()) == starts.end()) return 1;
  }
  return 0;
}

// The subtype of a quadrangle after its canonical turn; 0 for none.
int QuadrangleSubtype(const TQuadrangleArrangement& q) {
  auto pos = [&](int cell, int edge) {
    return TCell::FindPassage(q.lateral[cell], q.edges[edge], -1, 0);
  };
  // Chords: (g, f) in L0, (f, e) in L1, (e, d) in L2, (d, g) in L3.
  auto apart = [&](int first, int second) {
    // apart(i, j) holds when ChordsDoNotCross returns 1 for chord i (the positions of sides i and
    // i + 1 on lateral cell i) and chord j, formed the same way.
    return ChordsDoNotCross(pos(first, first), pos(first, (first + 1) % 4), pos(second, second),
                            pos(second, (second + 1) % 4)) == 1;
  };
  // n distinct thick cells and m distinct lateral cells pick the case. (4, 4) is 6 and (3, 3) is 9
  // or 10. (3, 4) is 7 or 8, (2, 4) is 11 or 12 and (2, 3) is 13 or 14, depending on which thick
  // cells coincide and on chords being apart. Example: n 3, m 4 with T0 = T1 gives 7 only when the
  // chords of L0 and L1 are apart.
  const THandle* t = q.thick;
  int n = q.thickCount;
  int m = q.lateralCount;
  bool t01 = t[0].Object() == t[1].Object();
  if (n == 4 && m == 4) return 6;
  if (n == 3 && m == 4) {
    if (t01) return apart(0, 1) ? 7 : 0;
    return apart(0, 2) ? 8 : 0;
  }
  if (n == 3 && m == 3) return t01 ? 9 : 10;
  if (n == 2 && m == 4) {
    if (t01) return apart(0, 1) && apart(2, 3) ? 11 : 0;
    return apart(0, 2) && apart(1, 3) ? 12 : 0;
  }
  if (n == 2 && m == 3) {
    bool t23 = t[2].Object() == t[3].Object();
    if (t01 && t23 && apart(2, 3)) return 13;
    if (t[0].Object() == t[2].Object() && t[1].Object() == t[3].Object() && apart(0, 2) && apart(1, 3)) return 14;
    return 0;
  }
  // n 2, m 2 (subtype 15) has no move: never offered.
  return 0;
}

// The search on one surface, resumable at a level: 0 a new pair (biangle
// test first), 1 the pair's next third edge, 2 the triple's next fourth edge.
class TSurfaceSearch {
 public:
  // Edges are numbered in the surface's object order, and these numbers are the positions the
  // cursor holds. Every edge starts untested in kept_. The side cells and thick cells of each
  // position are cached here so the inner loops avoid map lookups.
  TSurfaceSearch(TSpine& spine, TComplex& surface, int mode)
      : index_(spine), mode_(mode), torus_(spine.BoundarySurfaceClass(&surface) == 2) {
    for (int i = 0; i < surface.Objects().Count(); ++i) {
      TObjectHeader* object = surface.Objects().At(i);
      if (object != nullptr && object->kind == kEdgeKind) edges_.push_back(object);
    }
    kept_.assign(edges_.size(), 1);
    // The side cells of every edge and their thick cells, looked up once.
    sideAt_.resize(edges_.size());
    thickAt_.resize(edges_.size());
    for (std::size_t i = 0; i < edges_.size(); ++i) position_[edges_[i]] = static_cast<int>(i);
    for (std::size_t i = 0; i < edges_.size(); ++i) {
      TObjectHeader* e = edges_[i];
      for (int k = 0; k < 2; ++k) {
        TObjectHeader* cell = TEdge::CellAt(e, k).Object();
        side_[e][static_cast<std::size_t>(k)] = cell;
        sideAt_[i][static_cast<std::size_t>(k)] = cell;
        if (thick_.count(cell) == 0) thick_[cell] = index_.ThickCell(cell);
        thickAt_[i][static_cast<std::size_t>(k)] = thick_[cell];
      }
    }
  }

  // Finds the first candidate at or after the positions; 0 when none.
  int Find(int level, int start[4], int& subtype, int out[4]) {
    // Scans pairs a < b from the start. Only the exact resumed pair (start[0], start[1]) enters at
    // the given level with start[2] and start[3]. Every other pair starts afresh, with third edges
    // from b + 1. Example: start {3, 5, 9, 12} at level 2 continues pair (3, 5) with third edge 9
    // and fourth edges from 12, then tries (3, 6) from its biangle test.
    int n = static_cast<int>(edges_.size());
    for (int a = start[0]; a < n; ++a) {
      if (!Kept(a)) continue;
      for (int b = a == start[0] ? start[1] : a + 1; b < n; ++b) {
        if (!Kept(b)) continue;
        bool resumed = a == start[0] && b == start[1];
        int entry = resumed ? level : 0;
        int found = Pair(a, b, entry, resumed ? start[2] : b + 1, resumed ? start[3] : b + 2, subtype, out);
        if (found != 0) return 1;
      }
    }
    return 0;
  }

 private:
  // Each call also steps the stop poll. An untested edge is classified once: a non-loop is kept,
  // and a loop only when its own path value is 1. The answer stays in kept_.
  bool Kept(int i) {
    poll_.Step();
    if (kept_[static_cast<std::size_t>(i)] == 1) {
      TObjectHeader* e = edges_[static_cast<std::size_t>(i)];
      kept_[static_cast<std::size_t>(i)] = !TEdge::IsLoop(e) || PathValue(e) == 1 ? 2 : 0;
    }
    return kept_[static_cast<std::size_t>(i)] == 2;
  }
  // Expects e to be one of edges_, whose side cells the constructor stored.
  TObjectHeader* Side(TObjectHeader* e, int k) const { return side_.find(e)->second[static_cast<std::size_t>(k)]; }
  // Cells not seen by the constructor fall back to the spine-wide index.
  TObjectHeader* Thick(TObjectHeader* cell) const {
    auto it = thick_.find(cell);
    return it == thick_.end() ? index_.ThickCell(cell) : it->second;
  }
  // The positions from `from` on of the edges on the boundaries of the
  // cells, ascending: the only edges that can lie next to the polygon.
  std::vector<int> NearPositions(std::initializer_list<TObjectHeader*> cells, int from) const {
    std::vector<int> out;
    for (TObjectHeader* cell : cells) {
      // Each cell's list is already ascending, so lower_bound keeps its positions from `from` on.
      // The merged list is then sorted and de-duplicated. Example: lists {2, 5, 9} and {5, 7} from
      // 5 give {5, 7, 9}.
      const std::vector<int>& positions = CellPositions(cell);
      out.insert(out.end(), std::lower_bound(positions.begin(), positions.end(), from), positions.end());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
  // The positions of the edges on the cell's boundary, ascending; cached.
  const std::vector<int>& CellPositions(TObjectHeader* cell) const {
    // The cache is filled on first request. A non-cell object, or edges outside this surface, add
    // no positions. The returned reference stays valid when later cells are added, since
    // unordered_map does not move its elements on insertion.
    auto found = cellPositions_.find(cell);
    if (found != cellPositions_.end()) return found->second;
    std::vector<int>& positions = cellPositions_[cell];
    if (const TCell* c = TCell::Of(cell)) {
      for (int i = 0; i < c->boundaryEdges.Count(); ++i) {
        auto it = position_.find(c->boundaryEdges.At(i));
        if (it != position_.end()) positions.push_back(it->second);
      }
    }
    std::sort(positions.begin(), positions.end());
    return positions;
  }
  // Whether the edge at the position lies on one of the cells.
  bool Near(int position, std::initializer_list<TObjectHeader*> cells) const {
    // Checks the edge's cached side cells directly rather than the cells' boundary lists.
    const std::array<TObjectHeader*, 2>& sides = sideAt_[static_cast<std::size_t>(position)];
    for (TObjectHeader* cell : cells)
      if (sides[0] == cell || sides[1] == cell) return true;
    return false;
  }

  // Tests one pair of positions and its extensions. k counts shared ends, and two or more stop the
  // pair. If the two edges touch four different cells, those cells must pair up by shared edges,
  // else the pair is dropped. pathE1E2 stays -1 until pv12 first computes it, then serves the
  // pair's biangle, triangles and quadrangles.
  int Pair(int a, int b, int entry, int cStart, int dStart, int& subtype, int out[4]) {
    TObjectHeader* e1 = edges_[static_cast<std::size_t>(a)];
    TObjectHeader* e2 = edges_[static_cast<std::size_t>(b)];
    int k = SharedEnds(e1, e2);
    if (k >= 2) return 0;
    TObjectHeader* c1 = Side(e1, 0);
    TObjectHeader* c2 = Side(e1, 1);
    TObjectHeader* d1 = Side(e2, 0);
    TObjectHeader* d2 = Side(e2, 1);
    std::array<TObjectHeader*, 4> four{c1, c2, d1, d2};
    std::sort(four.begin(), four.end());
    if (std::adjacent_find(four.begin(), four.end()) == four.end()) {
      bool shares = (TCell::SharesEdgeWith(c1, d1) && TCell::SharesEdgeWith(c2, d2)) ||
                    (TCell::SharesEdgeWith(c1, d2) && TCell::SharesEdgeWith(c2, d1));
      if (!shares) return 0;
    }
    int pathE1E2 = -1;
    auto pv12 = [&] {
      if (pathE1E2 == -1) pathE1E2 = PathValue(e1, e2);
      return pathE1E2;
    };
    // A biangle is offered only on a fresh entry, with these conditions: disjoint ends, e1 between
    // two different cells with different thick cells, e2 between the same two cells, no rejection,
    // and on a torus no path of e1 avoiding e2.
    if (entry == 0 && k == 0 && c1 != c2 && Thick(c1) != Thick(c2) &&
        ((d1 == c1 && d2 == c2) || (d1 == c2 && d2 == c1)) && RejectBiangle(index_, e1, e2) == 0 &&
        (!torus_ || pv12() == 0)) {
      subtype = 1;
      out[0] = a;
      // Unused slots repeat b. FindPolygonMove sorts the cursor {a, b, b, b} and resumes at {a, b
      // + 1, b + 2, b + 3}, the next pair.
      out[1] = out[2] = out[3] = b;
      return 1;
    }
    // The path value of e1 with e2 gates the triangles and quadrangles of
    // the pair; it is computed when a third edge first needs it.
    int n = static_cast<int>(edges_.size());
    for (int c : NearPositions({c1, c2, d1, d2}, std::max(cStart, 0))) {
      if (!Kept(c)) continue;
      TObjectHeader* e3 = edges_[static_cast<std::size_t>(c)];
      if (!Near(c, {c1, c2, d1, d2})) continue;
      // On a level 2 resume this third edge's triangle was already tested, so only its fourth
      // edges from dStart are tried.
      bool resumedQuadrangles = entry == 2 && c == cStart;
      if (!resumedQuadrangles) {
        int t = Triangle(e1, e2, e3, k, pv12);
        if (t != 0) {
          subtype = t;
          out[0] = a;
          out[1] = b;
          out[2] = out[3] = c;
          return 1;
        }
      }
      // Only mode 0 searches quadrangles, and none are tried when no position follows c.
      if (mode_ != 0 || c + 1 >= n) continue;
      int found = Quadrangles(a, b, c, resumedQuadrangles ? dStart : c + 1, k, pv12, subtype, out);
      if (found != 0) return 1;
    }
    return 0;
  }

  // The triangle subtype of three edges, or 0.
  template <class PathOfPair>
  int Triangle(TObjectHeader* e1, TObjectHeader* e2, TObjectHeader* e3, int k, PathOfPair& pv12) {
    // Triangle sides must have pairwise disjoint ends. The cycle test tries all eight choices of
    // which side cell of each edge is its forward one. It asks that each edge's forward cell be
    // the next edge's backward cell, around all three.
    if (k != 0 || SharedEnds(e1, e3) != 0 || SharedEnds(e2, e3) != 0) return 0;
    TObjectHeader* e[3] = {e1, e2, e3};
    bool cycle = false;
    for (int bits = 0; bits < 8 && !cycle; ++bits) {
      auto forward = [&](int i) { return Side(e[i], (bits >> i) & 1); };
      auto backward = [&](int i) { return Side(e[i], 1 - ((bits >> i) & 1)); };
      cycle = forward(0) == backward(1) && forward(1) == backward(2) && forward(2) == backward(0);
    }
    if (!cycle || pv12() != 1) return 0;
    TObjectHeader* c1 = Side(e1, 0);
    TObjectHeader* c2 = Side(e1, 1);
    if (RejectPolygon(index_, e1, e2, e3) != 0 || RejectTriangle(index_, c1, c2, e1, e2, e3) != 0) return 0;
    if (PathValue(e2, e3) != 1 || PathValue(e1, e3) != 1) return 0;
    if (torus_ && PathValue(e1, e2, e3) != 0) return 0;
    auto twoThick = [&](TObjectHeader* edge) { return Thick(Side(edge, 0)) != Thick(Side(edge, 1)); };
    if (!twoThick(e1) && !twoThick(e2)) return 0;
    // s counts sides between two different cells, and t counts sides between two different thick
    // cells. (3, 3) is subtype 2 and (2, 2) is 3. (2, 3) goes on to tell 4 from 5, and anything
    // else is 0.
    int s = 0;
    int t = 0;
    for (TObjectHeader* edge : e) {
      if (Side(edge, 0) != Side(edge, 1)) ++s;
      if (twoThick(edge)) ++t;
    }
    if (t == 3 && s == 3) return 2;
    if (t == 2 && s == 2) return 3;
    if (t != 2 || s != 3) return 0;
    // x is the one side whose two cells share a thick cell, and a and b are those cells. y is the
    // first other side on a, and z is the remaining side.
    TObjectHeader* x = nullptr;
    for (TObjectHeader* edge : e)
      if (!twoThick(edge)) x = edge;
    TObjectHeader* a = Side(x, 0);
    TObjectHeader* b = Side(x, 1);
    TObjectHeader* y = nullptr;
    TObjectHeader* z = nullptr;
    for (TObjectHeader* edge : e) {
      if (edge == x) continue;
      if (y == nullptr && EdgeBoundsCell(a, edge)) y = edge;
      else z = edge;
    }
    if (y == nullptr || z == nullptr) return 0;
    int pay = TCell::FindPassage(a, y, -1, 0);
    int pax = TCell::FindPassage(a, x, -1, 0);
    int pbx = TCell::FindPassage(b, x, -1, 0);
    int pbz = TCell::FindPassage(b, z, -1, 0);
    // The positions of y and x on a make one chord, and those of x and z on b another. They count
    // as apart when disjoint, nested, or meeting at a position. Example: chords 1..4 and 2..6
    // cross, so the triangle is 5, offered only in mode 0.
    int x1 = std::min(pay, pax), x2 = std::max(pay, pax);
    int y1 = std::min(pbx, pbz), y2 = std::max(pbx, pbz);
    bool apart = x2 < y1 || y2 < x1 || (x1 < y1 && y2 < x2) || (y1 < x1 && x2 < y2) || pay == pbx || pay == pbz ||
                 pax == pbz;
    if (apart) return 4;
    return mode_ == 0 ? 5 : 0;
  }

  template <class PathOfPair>
  int Quadrangles(int a, int b, int c, int dStart, int k, PathOfPair& pv12, int& subtype, int out[4]) {
    TObjectHeader* e1 = edges_[static_cast<std::size_t>(a)];
    TObjectHeader* e2 = edges_[static_cast<std::size_t>(b)];
    TObjectHeader* e3 = edges_[static_cast<std::size_t>(c)];
    // The path values of the first three edges hold for every fourth edge;
    // they are computed when a fourth edge first passes the cheaper tests.
    int triple = -1;
    auto tripleHolds = [&] {
      if (triple == -1)
        triple = pv12() == 1 && PathValue(e2, e3) == 1 && PathValue(e1, e3) == 1 && PathValue(e1, e2, e3) == 1 ? 1 : 0;
      return triple == 1;
    };
    // shared3 counts e3's ends on e1 or e2, and shared4 counts e4's ends on the first three.
    // Together with k, a total of three or more drops the fourth edge. Example: k 0, shared3 1 and
    // shared4 2 give 3.
    int shared3 = 0;
    for (int m = 1; m <= 2; ++m) {
      TObjectHeader* v = TEdge::End(e3, m).Object();
      if (v != nullptr && (TEdge::HasEnd(e1, v) || TEdge::HasEnd(e2, v))) ++shared3;
    }
    TObjectHeader* cells[6] = {Side(e1, 0), Side(e1, 1), Side(e2, 0), Side(e2, 1), Side(e3, 0), Side(e3, 1)};
    for (int d : NearPositions({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]}, std::max(dStart, 0))) {
      if (!Kept(d)) continue;
      TObjectHeader* e4 = edges_[static_cast<std::size_t>(d)];
      // Each side cell of e4 faces a neighbour in the cycle, so it is a side
      // cell of one of the other three.
      const std::array<TObjectHeader*, 2>& fourth = sideAt_[static_cast<std::size_t>(d)];
      if (std::find(cells, cells + 6, fourth[0]) == cells + 6 || std::find(cells, cells + 6, fourth[1]) == cells + 6)
        continue;
      int shared4 = 0;
      for (int m = 1; m <= 2; ++m) {
        TObjectHeader* v = TEdge::End(e4, m).Object();
        if (v != nullptr && (TEdge::HasEnd(e1, v) || TEdge::HasEnd(e2, v) || TEdge::HasEnd(e3, v))) ++shared4;
      }
      if (k + shared3 + shared4 >= 3) continue;
      TObjectHeader* const sides4[4] = {e1, e2, e3, e4};
      const int at[4] = {a, b, c, d};
      TObjectHeader* sideCells[8];
      TObjectHeader* thick[8];
      // sideCells[2j] and sideCells[2j + 1] are the two side cells of edge j of sides4, the layout
      // ClassifyQuadrangle and FirstFittingCycle read. thick follows the same layout.
      for (int i = 0; i < 8; ++i) {
        sideCells[i] = sideAt_[static_cast<std::size_t>(at[i / 2])][static_cast<std::size_t>(i % 2)];
        thick[i] = thickAt_[static_cast<std::size_t>(at[i / 2])][static_cast<std::size_t>(i % 2)];
      }
      TQuadrangleArrangement q;
      if (ClassifyQuadrangle(sides4, sideCells, thick, q) != 1) continue;
      TObjectHeader* const cyclic[4] = {q.edges[0], q.edges[1], q.edges[2], q.edges[3]};
      // Uses lateral[0] after the canonical turn, with the sides in cycle order.
      if (RejectQuadrangle(index_, q.lateral[0], cyclic) != 0) continue;
      // tripleHolds depends on e1, e2 and e3 only, so once it fails no fourth edge can succeed and
      // the loop ends.
      if (!tripleHolds()) return 0;
      // Every pair and triple with e4 must leave a path; on a torus all four together must leave
      // none.
      if (PathValue(e4, e1) != 1 || PathValue(e4, e2) != 1 || PathValue(e4, e3) != 1) continue;
      if (PathValue(e4, e1, e2) != 1 || PathValue(e4, e2, e3) != 1 || PathValue(e4, e3, e1) != 1) continue;
      if (torus_ && PathValue(e4, e1, e2, e3) != 0) continue;
      int t = QuadrangleSubtype(q);
      if (t == 0) continue;
      // The positions go out ascending as searched, not in cycle order.
      subtype = t;
      out[0] = a;
      out[1] = b;
      out[2] = c;
      out[3] = d;
      return 1;
    }
    return 0;
  }

  TSurfaceIndex index_;
  int mode_;
  bool torus_;
  std::vector<TObjectHeader*> edges_;
  std::vector<char> kept_;  // 1 untested, 2 kept, 0 dropped
  // side_ and sideAt_ hold the same cells, keyed by edge object and by position.
  std::unordered_map<const TObjectHeader*, std::array<TObjectHeader*, 2>> side_;
  std::vector<std::array<TObjectHeader*, 2>> sideAt_;
  std::vector<std::array<TObjectHeader*, 2>> thickAt_;
  std::unordered_map<const TObjectHeader*, int> position_;
  mutable std::unordered_map<const TObjectHeader*, std::vector<int>> cellPositions_;
  // Maps a cell to its thick cell; filled by the constructor.
  std::unordered_map<const TObjectHeader*, TObjectHeader*> thick_;
  TStopPoll poll_;
};

}  // namespace

int RejectPolygonConfiguration(TSpine& spine, TObjectHeader* e1, TObjectHeader* e2, TObjectHeader* e3) {
  // Builds a full index of the spine for this one call, a scan over all spine objects.
  return RejectPolygon(TSurfaceIndex(spine), e1, e2, e3);
}

int RejectBiangleConfiguration(TSpine& spine, TObjectHeader* e1, TObjectHeader* e2) {
  return RejectBiangle(TSurfaceIndex(spine), e1, e2);
}

int RejectTriangleConfiguration(TSpine& spine, TObjectHeader* c1, TObjectHeader* c2, TObjectHeader* e1,
                                TObjectHeader* e2, TObjectHeader* e3) {
  return RejectTriangle(TSurfaceIndex(spine), c1, c2, e1, e2, e3);
}

int RejectQuadrangleConfiguration(TSpine& spine, TObjectHeader* l0, TObjectHeader* g, TObjectHeader* f,
                                  TObjectHeader* e, TObjectHeader* d) {
  // g becomes sides[0], the side looked up on l0.
  TObjectHeader* const sides[4] = {g, f, e, d};
  return RejectQuadrangle(TSurfaceIndex(spine), l0, sides);
}

// Needs at most four distinct side cells among the eight, then finds a cycle through the four
// edges. It records each edge's lateral cell (the cell shared with the next edge) and that cell's
// thick cell, and counts the distinct ones. It then turns all three arrays by one k chosen from
// which thick cells coincide. 0 only when the cells are too many or no cycle exists.
int ClassifyQuadrangle(TObjectHeader* const edges[4], TObjectHeader* const sides[8],
                       TObjectHeader* const thick[8], TQuadrangleArrangement& out) {
  // The two halves' distinct counts add up to at least the distinct count of all eight. A sum of
  // at most four, such as 2 + 2, makes the exact count unneeded.
  if (CountDistinctOfFour(sides) + CountDistinctOfFour(sides + 4) > 4) {
    // A quick bound failed; count exactly.
    std::array<TObjectHeader*, 8> all{};
    std::copy(sides, sides + 8, all.begin());
    std::sort(all.begin(), all.end());
    if (std::unique(all.begin(), all.end()) - all.begin() > 4) return 0;
  }
  int order[4] = {0, 1, 2, 3};
  int bits = 0;
  if (!FirstFittingCycle(sides, order, bits)) return 0;
  // The highest bit belongs to the first edge of the ordering.
  auto flip = [&](int i) { return (bits >> (3 - i)) & 1; };
  // A link from a to b holds when sides[2a + fa] equals sides[2b + 1 - fb]. So side 2 * order[i] +
  // flip(i) is the cell that edge order[i] shares with the next edge.
  auto facingNext = [&](int i) { return sides[2 * order[i] + flip(i)]; };
  TObjectHeader* lateral[4];
  TObjectHeader* lateralThick[4];
  for (int i = 0; i < 4; ++i) {
    out.edges[i] = THandle(edges[order[i]]);
    lateral[i] = facingNext(i);
    lateralThick[i] = thick[2 * order[i] + flip(i)];
    out.lateral[i] = THandle(lateral[i]);
    out.thick[i] = THandle(lateralThick[i]);
  }
  out.lateralCount = CountDistinctOfFour(lateral);
  out.thickCount = CountDistinctOfFour(lateralThick);
  const THandle* t = out.thick;
  const THandle* l = out.lateral;
  auto eq = [](const THandle& x, const THandle& y) { return x.Object() == y.Object(); };
  int k = 0;
  int n = out.thickCount;
  int m = out.lateralCount;
  // With three thick cells, k depends on which pair coincides. With n 2 and m 3, k is set only
  // when the thick cells pair up, and the first equal pair whose lateral cells differ decides it.
  if (n == 3) {
    if (eq(t[0], t[1]) || eq(t[0], t[2])) k = 0;
    else if (eq(t[1], t[2]) || eq(t[1], t[3])) k = 3;
    else if (eq(t[2], t[3])) k = 2;
    else if (eq(t[3], t[0])) k = 1;
  } else if (n == 2 && m == 4) {
    k = eq(t[1], t[2]) ? 1 : 0;
  } else if (n == 2 && m == 3) {
    bool pairs = (eq(t[0], t[1]) && eq(t[2], t[3])) || (eq(t[0], t[2]) && eq(t[1], t[3])) ||
                 (eq(t[0], t[3]) && eq(t[1], t[2]));
    if (pairs) {
      if (eq(t[3], t[0]) && !eq(l[3], l[0])) k = 3;
      else if (eq(t[0], t[1]) && !eq(l[0], l[1])) k = 2;
      else if (eq(t[1], t[2]) && !eq(l[1], l[2])) k = 1;
      else if (eq(t[0], t[2]) && !eq(l[0], l[2])) k = 1;
    }
  } else if (n == 2 && m == 2) {
    k = eq(t[0], t[3]) && eq(t[1], t[2]) && !eq(t[0], t[1]) ? 1 : 0;
  }
  // One k for all three arrays keeps edge i, lateral cell i and thick cell i together.
  RotateFour(out.edges, k);
  RotateFour(out.lateral, k);
  RotateFour(out.thick, k);
  return 1;
}

// Fills the 64 link tests once, then walks orderings and turns, dropping a branch as soon as a
// link fails. A cycle can be rotated to start at edge 0 with the same links, so a found cycle
// always has order[0] equal to 0. false when no ordering closes.
bool FirstFittingCycle(TObjectHeader* const sides[8], int order[4], int& bits) {
  // fits[a][fa][b][fb]: edge a, turned by fa, faces edge b, turned by fb,
  // across one cell (a's side 2a + fa is b's side 2b + 1 - fb).
  bool fits[4][2][4][2];
  for (int a = 0; a < 4; ++a)
    for (int fa = 0; fa < 2; ++fa)
      for (int b = 0; b < 4; ++b)
        for (int fb = 0; fb < 2; ++fb) fits[a][fa][b][fb] = sides[2 * a + fa] == sides[2 * b + 1 - fb];
  // The orderings in lexicographic order and, within one, the turns in the
  // order of the 4-bit number they make (the first edge's the highest bit):
  // the first cycle found is the first of the plain enumeration, since a
  // branch is left only where a link already fails.
  int o[4] = {0, 1, 2, 3};
  do {
    for (int f0 = 0; f0 < 2; ++f0)
      for (int f1 = 0; f1 < 2; ++f1) {
        if (!fits[o[0]][f0][o[1]][f1]) continue;
        for (int f2 = 0; f2 < 2; ++f2) {
          if (!fits[o[1]][f1][o[2]][f2]) continue;
          for (int f3 = 0; f3 < 2; ++f3) {
            if (!fits[o[2]][f2][o[3]][f3] || !fits[o[3]][f3][o[0]][f0]) continue;
            std::copy(o, o + 4, order);
            // Example: turns 1, 0, 1, 1 give bits 11.
            bits = (f0 << 3) | (f1 << 2) | (f2 << 1) | f3;
            return true;
          }
        }
      }
  } while (std::next_permutation(o, o + 4));
  return false;
}

// cursor holds the subtype in 0, the surface in 1, positions in 2 to 5, and a limit and a counter
// in 6 and 7. Nothing is found on a non-orientable spine.
int FindPolygonMove(int mode, TSpine& spine, int cursor[8]) {
  if (CurrentSpineOrientable.load() == 0) return 0;
  int& subtype = cursor[0];
  int& limit = cursor[6];
  int& counter = cursor[7];
  // A quadrangle with a limit other than -1 is offered again, advancing only the counter, until
  // counter + 1 reaches the limit. Only then does the search move on. Example: limit 3 and counter
  // 0 return counters 1 and then 2 before searching.
  if (subtype >= 6 && subtype <= 14 && limit != -1 && counter != -1 && counter + 1 < limit) {
    ++counter;
    return 1;
  }
  limit = -1;
  counter = -1;
  // -1 in cursor[1] means the first surface.
  int surface = cursor[1] == -1 ? 0 : cursor[1];
  // Ends with the cursor as it was, apart from slots 6 and 7.
  if (spine.BoundaryCount() == 0 || surface < 0 || surface >= spine.BoundaryCount()) return 0;
  int p[4];
  // Negative positions count as 0. After sorting, each subtype moves to just past its last find.
  // Example: a triangle at {4, 7, 9, 9} resumes at {4, 7, 10, 11} on level 1, and a new cursor of
  // -1s starts at {0, 1, 2, 3}.
  for (int i = 0; i < 4; ++i) p[i] = std::max(cursor[2 + i], 0);
  std::sort(p, p + 4);
  int level = 0;
  if (subtype == 0) {
    p[1] = p[0] + 1;
    p[2] = p[0] + 2;
    p[3] = p[0] + 3;
  } else if (subtype == 1) {
    p[1] += 1;
    p[2] = p[1] + 1;
    p[3] = p[1] + 2;
  } else if (subtype >= 2 && subtype <= 5) {
    p[2] += 1;
    p[3] = p[2] + 1;
    level = 1;
  } else {
    p[3] += 1;
    level = 2;
  }
  for (; surface < spine.BoundaryCount(); ++surface) {
    TComplex* boundary = spine.BoundarySurfaceAt(surface);
    // Class 0 surfaces are skipped. Each surface gets a fresh search, so its caches are rebuilt on
    // every call.
    if (boundary != nullptr && spine.BoundarySurfaceClass(boundary) != 0) {
      TSurfaceSearch search(spine, *boundary, mode);
      int found = 0;
      int out[4] = {0, 0, 0, 0};
      if (search.Find(level, p, found, out) == 1) {
        subtype = found;
        cursor[1] = surface;
        for (int i = 0; i < 4; ++i) cursor[2 + i] = out[i];
        return 1;
      }
    }
    // A new surface restarts at the first edges.
    level = 0;
    p[0] = 0;
    p[1] = 1;
    p[2] = 2;
    p[3] = 3;
  }
  // Nothing found gives subtype 0; slots 1 to 5 keep their values.
  subtype = 0;
  return 0;
}
