#include "recognition/peripheral_curves.h"

#include <gmpxx.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/work_heap_scope.h"
#include "recognition/first_two_unknowns.h"

namespace {

// The face of the first-end tetrahedron of passage i's edge through which
// the cell passes next to that passage; -1 when it cannot be read. Along the
// edge's direction the passage leaves the first end, so the passage before
// it arrives there; against it, the one after it leaves.
int PassageOtherFace(const TSpine& spine, const TObjectHeader* cell, int i, const TObjectHeader* detail) {
  int d = 0;
  const THandle edge = TCell::PassageAt(cell, i, &d);
  if (!edge.IsValid()) return -1;
  const bool forward = d == 1;
  int dn = 0;
  const THandle neighbour = TCell::PassageAt(cell, TCell::NeighbourIndex(cell, i, forward ? 1 : 0), &dn);
  if (!neighbour.IsValid()) return -1;
  return TDetail::FaceOfEdge(detail, spine, neighbour.Object(), dn, forward ? 1 : 0);
}

}  // namespace

bool PeripheralGluingOfSpine(TSpine& spine, TTetGluing& gluing) {
  if (!spine.IsThickened() || spine.Next() != nullptr) return false;
  TWorkHeapScope heap;
  TDetailsDescription details;
  std::vector<TObjectHeader*> list;
  if (details.FromSpine(spine) == 0 || !gluing.FromDetails(details, &list)) return false;
  std::unordered_map<const TObjectHeader*, int> tetOfVertex;
  for (std::size_t t = 0; t < list.size(); ++t) tetOfVertex.emplace(TDetail::Vertex(list[t]).Object(), static_cast<int>(t));
  std::unordered_map<const TObjectHeader*, int> surfaceOfSide;
  for (int s = 0; s < spine.BoundaryCount(); ++s) {
    const TObjectManager& objects = spine.BoundarySurfaceAt(s)->Objects();
    for (int i = 0; i < objects.Count(); ++i)
      if (ObjectKind(objects.At(i)) == kEdgeKind) surfaceOfSide.emplace(objects.At(i), s);
  }
  // Each side as the first-end tetrahedron and face of its spine edge and
  // the corners it may stand at: the two copies along it each belong to a
  // cell, dual to a tetrahedron edge of that face, and the side stands at
  // the one corner the two edges share.
  struct TSidePlace {
    int tet = -1;
    int face = -1;
    int corners = 0xF;
  };
  std::unordered_map<const TObjectHeader*, TSidePlace> place;
  const TObjectManager& objects = spine.Objects();
  TStopPoll poll;
  for (int k = 0; k < objects.Count(); ++k) {
    const TObjectHeader* thick = objects.At(k);
    if (ObjectKind(thick) != kThickCellKind) continue;
    const TObjectHeader* cell = TThickCell::Part(thick, 1).Object();
    const TObjectHeader* copies[2] = {TThickCell::Part(thick, 2).Object(), TThickCell::Part(thick, 3).Object()};
    const int n = TCell::BoundaryLength(cell);
    poll.Steps(static_cast<unsigned>(n) + 1);
    for (const TObjectHeader* copy : copies)
      if (copy == nullptr || TCell::BoundaryLength(copy) != n) return false;
    for (int i = 0; i < n; ++i) {
      const TObjectHeader* edge = TCell::EdgeAt(cell, i).Object();
      const auto first = tetOfVertex.find(TEdge::End(edge, 1).Object());
      if (first == tetOfVertex.end()) return false;
      const TObjectHeader* detail = list[static_cast<std::size_t>(first->second)];
      const int face = TDetail::FaceOfEdge(detail, spine, edge, 1, 0);
      const int other = PassageOtherFace(spine, cell, i, detail);
      if (face < 0 || other < 0 || other == face) return false;
      const int corners = 0xF & ~(1 << face) & ~(1 << other);
      for (const TObjectHeader* copy : copies) {
        TSidePlace& at = place[TCell::EdgeAt(copy, i).Object()];
        if (at.tet >= 0 && (at.tet != first->second || at.face != face)) return false;
        at.tet = first->second;
        at.face = face;
        at.corners &= corners;
      }
    }
  }
  std::vector<TTetPeripheral> peripheral(list.size());
  for (const auto& [side, at] : place) {
    const auto surface = surfaceOfSide.find(side);
    if (surface == surfaceOfSide.end() || at.corners == 0 || (at.corners & (at.corners - 1)) != 0) return false;
    const int corner = at.corners == 1 ? 0 : at.corners == 2 ? 1 : at.corners == 4 ? 2 : 3;
    const int u = gluing.At(at.tet).partner[static_cast<std::size_t>(at.face)];
    const TCornerMap& m = gluing.At(at.tet).map[static_cast<std::size_t>(at.face)];
    for (int c = 0; c < 2; ++c) {
      const std::int64_t label = TEdge::Label(side, c);
      peripheral[static_cast<std::size_t>(at.tet)].flow[c][corner][at.face] = label;
      peripheral[static_cast<std::size_t>(u)].flow[c][m[corner]][m[at.face]] = -label;
    }
    peripheral[static_cast<std::size_t>(at.tet)].link[corner] = surface->second;
    peripheral[static_cast<std::size_t>(u)].link[m[corner]] = surface->second;
  }
  // Every link triangle has its three sides, each met once.
  if (place.size() != 6 * list.size()) return false;
  for (const TTetPeripheral& p : peripheral)
    for (int link : p.link)
      if (link < 0) return false;
  if (!gluing.AttachPeripheral(std::move(peripheral))) return false;
  return gluing.PeripheralIsClosed();
}

std::vector<TGluingIsomorphism> GluingIsomorphisms(const TTetGluing& from, const TTetGluing& to) {
  std::vector<TGluingIsomorphism> found;
  const int n = from.Count();
  if (n == 0 || n != to.Count()) return found;
  TCornerMap p{0, 1, 2, 3};
  std::vector<TCornerMap> permutations;
  do {
    permutations.push_back(p);
  } while (std::next_permutation(p.begin(), p.end()));
  TStopPoll poll;
  for (int start = 0; start < n; ++start) {
    for (const TCornerMap& first : permutations) {
      poll.Steps(static_cast<unsigned>(n));
      TGluingIsomorphism iso;
      iso.tet.assign(static_cast<std::size_t>(n), -1);
      iso.corners.assign(static_cast<std::size_t>(n), TCornerMap{});
      std::vector<bool> used(static_cast<std::size_t>(n), false);
      iso.tet[0] = start;
      iso.corners[0] = first;
      used[static_cast<std::size_t>(start)] = true;
      std::vector<int> order{0};
      bool good = true;
      for (std::size_t q = 0; q < order.size() && good; ++q) {
        const int t = order[q];
        const TTetGluing::TTet& a = from.At(t);
        const TTetGluing::TTet& b = to.At(iso.tet[static_cast<std::size_t>(t)]);
        for (int f = 0; f < 4 && good; ++f) {
          const int g = iso.corners[static_cast<std::size_t>(t)][static_cast<std::size_t>(f)];
          const int pa = a.partner[static_cast<std::size_t>(f)];
          const int pb = b.partner[static_cast<std::size_t>(g)];
          // The partner's corners: back across the face, through the map
          // of t, across the image face.
          const TCornerMap wanted = ComposeMaps(b.map[static_cast<std::size_t>(g)],
                                                ComposeMaps(iso.corners[static_cast<std::size_t>(t)],
                                                            InvertMap(a.map[static_cast<std::size_t>(f)])));
          if (iso.tet[static_cast<std::size_t>(pa)] < 0) {
            if (used[static_cast<std::size_t>(pb)]) {
              good = false;
              break;
            }
            used[static_cast<std::size_t>(pb)] = true;
            iso.tet[static_cast<std::size_t>(pa)] = pb;
            iso.corners[static_cast<std::size_t>(pa)] = wanted;
            order.push_back(pa);
          } else if (iso.tet[static_cast<std::size_t>(pa)] != pb || iso.corners[static_cast<std::size_t>(pa)] != wanted) {
            good = false;
          }
        }
      }
      if (good && static_cast<int>(order.size()) == n) found.push_back(std::move(iso));
    }
  }
  return found;
}

std::vector<TTetPeripheral> MapPeripheral(const TTetGluing& from, const TGluingIsomorphism& iso) {
  std::vector<TTetPeripheral> mapped(iso.tet.size());
  for (int t = 0; t < from.Count(); ++t) {
    const TTetPeripheral& p = from.Peripheral(t);
    TTetPeripheral& q = mapped[static_cast<std::size_t>(iso.tet[static_cast<std::size_t>(t)])];
    const TCornerMap& m = iso.corners[static_cast<std::size_t>(t)];
    for (int c = 0; c < 4; ++c) {
      q.link[m[c]] = p.link[c];
      for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 2; ++k) q.flow[k][m[c]][m[f]] = p.flow[k][c][f];
    }
  }
  return mapped;
}

namespace {

// A side of a link triangle, as 16 t + 4 corner + face.
int SideIndex(int t, int c, int f) { return 16 * t + 4 * c + f; }

// The loops around the link vertices of one link: each the flow of a small
// circle around an end of a triangulation edge, walked through the
// tetrahedra around that edge. Empty when a walk does not close.
std::vector<std::unordered_map<int, int>> VertexLoops(const TTetGluing& gluing, int link, bool& closed) {
  const int n = gluing.Count();
  std::vector<std::unordered_map<int, int>> loops;
  std::vector<bool> seen(static_cast<std::size_t>(16 * n), false);
  closed = true;
  for (int t0 = 0; t0 < n; ++t0) {
    for (int c0 = 0; c0 < 4; ++c0) {
      if (gluing.Peripheral(t0).link[c0] != link) continue;
      for (int e0 = 0; e0 < 4; ++e0) {
        if (e0 == c0 || seen[static_cast<std::size_t>(SideIndex(t0, c0, e0))]) continue;
        // The corner c at the link, the edge's far end e; the walk comes
        // in through face q and goes out through face r.
        int q0 = -1;
        for (int x = 0; x < 4 && q0 < 0; ++x)
          if (x != c0 && x != e0) q0 = x;
        std::unordered_map<int, int> loop;
        int t = t0, c = c0, e = e0, q = q0;
        for (int steps = 0;; ++steps) {
          if (steps > 12 * n) {
            closed = false;
            return loops;
          }
          seen[static_cast<std::size_t>(SideIndex(t, c, e))] = true;
          const int r = 6 - c - e - q;
          loop[SideIndex(t, c, r)] += 1;
          loop[SideIndex(t, c, q)] -= 1;
          const TCornerMap& m = gluing.At(t).map[static_cast<std::size_t>(r)];
          const int u = gluing.At(t).partner[static_cast<std::size_t>(r)];
          t = u;
          c = m[c];
          e = m[e];
          q = m[r];
          if (t == t0 && c == c0 && e == e0) {
            if (q != q0) closed = false;
            break;
          }
          if (seen[static_cast<std::size_t>(SideIndex(t, c, e))]) {
            closed = false;
            return loops;
          }
        }
        loops.push_back(std::move(loop));
      }
    }
  }
  return loops;
}

bool FitsInt32(const mpq_class& q, std::int32_t& out) {
  if (q.get_den() != 1 || !q.get_num().fits_sint_p()) return false;
  const long v = q.get_num().get_si();
  if (v > INT32_MAX || v < INT32_MIN) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// The image of one record link: the piece surface on it and, when the piece
// curves there are a basis, their matrix in the record's basis.
bool LinkImage(const TTetGluing& record, const std::vector<TTetPeripheral>& mapped, int link, int& pieceSurface,
               TTorusImage& image) {
  bool closed = true;
  const std::vector<std::unordered_map<int, int>> loops = VertexLoops(record, link, closed);
  if (!closed) return false;
  pieceSurface = -1;
  std::vector<int> sides;
  for (int t = 0; t < record.Count(); ++t) {
    for (int c = 0; c < 4; ++c) {
      if (record.Peripheral(t).link[c] != link) continue;
      const int piece = mapped[static_cast<std::size_t>(t)].link[c];
      if (pieceSurface >= 0 && piece != pieceSurface) return false;
      pieceSurface = piece;
      for (int f = 0; f < 4; ++f)
        if (f != c) sides.push_back(SideIndex(t, c, f));
    }
  }
  if (pieceSurface < 0) return false;
  const std::size_t columns = 2 + loops.size();
  // Each side's equation in integers first. The partner of a side (the same
  // side seen from the triangle across the face) carries the negated
  // equation whenever both flows are closed, and is then left out: the
  // elimination below costs the square of the number of rows.
  std::vector<std::vector<std::int64_t>> whole(sides.size(), std::vector<std::int64_t>(columns + 2, 0));
  std::unordered_map<int, std::size_t> rowOfSide;
  bool drawn = false;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const int s = sides[i];
    rowOfSide.emplace(s, i);
    const int t = s / 16, c = (s / 4) % 4, f = s % 4;
    for (int k = 0; k < 2; ++k) {
      whole[i][static_cast<std::size_t>(k)] = record.Peripheral(t).flow[k][c][f];
      const std::int64_t piece = mapped[static_cast<std::size_t>(t)].flow[k][c][f];
      drawn = drawn || piece != 0;
      whole[i][columns + static_cast<std::size_t>(k)] = piece;
    }
    for (std::size_t w = 0; w < loops.size(); ++w) {
      const auto found = loops[w].find(s);
      if (found != loops[w].end()) whole[i][2 + w] = found->second;
    }
  }
  if (!drawn) return true;
  std::vector<std::vector<std::int64_t>> system;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const int s = sides[i];
    const int t = s / 16, c = (s / 4) % 4, f = s % 4;
    const TCornerMap& m = record.At(t).map[static_cast<std::size_t>(f)];
    const int partner = SideIndex(record.At(t).partner[static_cast<std::size_t>(f)], m[static_cast<std::size_t>(c)],
                                  m[static_cast<std::size_t>(f)]);
    const auto other = rowOfSide.find(partner);
    if (partner < s && other != rowOfSide.end()) {
      bool negated = true;
      for (std::size_t j = 0; j < columns + 2 && negated; ++j) negated = whole[other->second][j] == -whole[i][j];
      if (negated) continue;
    }
    system.push_back(whole[i]);
  }
  // The first two unknowns of each right-hand side; none when a system has
  // no solution or leaves them free.
  mpq_class solution[2][2];
  if (!SolveFirstTwoUnknowns(system, solution)) return true;
  // Piece curve k = solution[k][0] r1 + solution[k][1] r2: the columns of B.
  std::int32_t entries[4];
  if (!FitsInt32(solution[0][0], entries[0]) || !FitsInt32(solution[1][0], entries[1]) ||
      !FitsInt32(solution[0][1], entries[2]) || !FitsInt32(solution[1][1], entries[3]))
    return true;
  const std::int64_t det = std::int64_t{entries[0]} * entries[3] - std::int64_t{entries[1]} * entries[2];
  if (det != 1 && det != -1) return true;
  image.toRecord = TIntQuad{entries[0], entries[1], entries[2], entries[3]};
  image.hasMatrix = true;
  return true;
}

}  // namespace

int TorusImagesThroughGluings(const TTetGluing& piece, int pieceSurfaces, const TTetGluing& record,
                              const std::vector<int>& recordTorusOfSurface,
                              std::vector<std::vector<TTorusImage>>& maps) {
  maps.clear();
  if (!piece.HasPeripheral() || !record.HasPeripheral() || pieceSurfaces < 1) return 0;
  std::vector<std::vector<TTorusImage>> preserving, reversing;
  for (const TGluingIsomorphism& iso : GluingIsomorphisms(piece, record)) {
    ThrowIfStopRequested();
    const std::vector<TTetPeripheral> mapped = MapPeripheral(piece, iso);
    std::vector<TTorusImage> row(static_cast<std::size_t>(pieceSurfaces));
    bool good = true;
    for (std::size_t s = 0; s < recordTorusOfSurface.size() && good; ++s) {
      if (recordTorusOfSurface[s] < 0) continue;
      TTorusImage image;
      int surface = -1;
      good = LinkImage(record, mapped, static_cast<int>(s), surface, image);
      if (!good) break;
      if (surface >= pieceSurfaces || row[static_cast<std::size_t>(surface)].recordTorus >= 0) {
        good = false;
        break;
      }
      image.recordTorus = recordTorusOfSurface[s];
      row[static_cast<std::size_t>(surface)] = image;
    }
    if (!good) continue;
    bool keeps = true;
    for (const TTorusImage& image : row) keeps = keeps && (!image.hasMatrix || QuadDet(image.toRecord) == 1);
    (keeps ? preserving : reversing).push_back(std::move(row));
  }
  if (preserving.empty() && reversing.empty()) return 0;
  maps = std::move(preserving);
  for (std::vector<TTorusImage>& row : reversing) maps.push_back(std::move(row));
  return 1;
}
