#include "recognition/spine_symmetries.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/thickcell.h"
#include "model/thickedge.h"

namespace {

std::vector<THandle> ObjectsOfKind(TSpine& spine, int kind) {
  std::vector<THandle> out;
  const TObjectList& objects = spine.Objects().Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* o = objects.At(i);
    if (o != nullptr && o->kind == kind) out.emplace_back(o);
  }
  return out;
}

struct TSearchState {
  const TSymmetrySearch& a;
  const TSymmetrySearch& b;
  TSymmetryMapList& maps;
  int mode;
  TStopPoll poll{256};
};

// Passage k of reading j of a word of length L: reading r < L starts at
// passage r; reading L + r is reading r backwards with every edge reversed.
int SymmetryReadingAt(const std::vector<int>& word, std::size_t j, std::size_t k) {
  const std::size_t length = word.size();
  if (j < length) return word[(k + j) % length];
  return -word[(length - 1 - k + (j - length)) % length];
}

// Extends the map by reading j of word w onto the word t; false (map
// unchanged) at an inconsistency. `assigned` receives the edges it set.
bool MatchCellReading(TSymmetryMap& map, const std::vector<int>& w, std::size_t j, const std::vector<int>& t,
                      std::vector<int>& assigned) {
  assigned.clear();
  for (std::size_t k = 0; k < t.size(); ++k) {
    const int sk = SymmetryReadingAt(w, j, k);
    const int e = t[k] < 0 ? -t[k] : t[k];
    const int f = (t[k] < 0) != (sk < 0) ? -(sk < 0 ? -sk : sk) : (sk < 0 ? -sk : sk);
    int& image = map.edgeImage[static_cast<std::size_t>(e - 1)];
    if (image == 0) {
      image = f;
      assigned.push_back(e - 1);
    } else if (image != f) {
      for (int i : assigned) map.edgeImage[static_cast<std::size_t>(i)] = 0;
      return false;
    }
  }
  return true;
}

int ExtendSymmetry(TSearchState& st, TSymmetryMap& map, int depth) {
  if (depth == st.b.cells) {
    if (st.mode == 0) return 1;
    if (st.mode == 1 && map.IsIdentity()) return 1;
    for (const TSymmetryMap& m : st.maps)
      if (m.SameEdges(map)) return 1;
    st.maps.push_back(map);
    return 1;
  }
  // What this level sets is taken back by hand when a branch fails: the
  // deeper levels take back their own. (A copy of the whole map per level
  // cost the number of cells times the size of the map: gigabytes on a
  // large layered spine.)
  const int length = st.b.lengths[static_cast<std::size_t>(depth)];
  const std::vector<int>& base = st.b.words[static_cast<std::size_t>(depth)];
  std::vector<int> assigned;
  int result = 0;
  for (int i = 0; i < st.a.cells; ++i) {
    if (map.cellUse[static_cast<std::size_t>(i)] != -1 || st.a.lengths[static_cast<std::size_t>(i)] != length)
      continue;
    const std::vector<int>& word = st.a.words[static_cast<std::size_t>(i)];
    const auto cell = static_cast<std::size_t>(i);
    const auto ordinal = static_cast<std::size_t>(st.a.ordinal[cell]);
    const int imageBefore = map.cellImage[ordinal];
    const int readingBefore = map.cellReading[ordinal];
    for (std::size_t j = 0; j < 2 * word.size(); ++j) {
      st.poll.Step();
      if (!MatchCellReading(map, word, j, base, assigned)) continue;
      map.cellUse[cell] = depth;
      map.cellImage[ordinal] = st.b.ordinal[static_cast<std::size_t>(depth)];
      map.cellReading[ordinal] = static_cast<int>(j);
      result = ExtendSymmetry(st, map, depth + 1);
      if (result == 0 || st.mode == 1 || st.mode == 2) {
        for (int e : assigned) map.edgeImage[static_cast<std::size_t>(e)] = 0;
        map.cellUse[cell] = -1;
        map.cellImage[ordinal] = imageBefore;
        map.cellReading[ordinal] = readingBefore;
        continue;
      }
      break;
    }
    if (st.mode == 0 && result == 1) break;
  }
  return result;
}

// The thick edge of every spine edge, found by the edge it thickens (the
// numbers of thick edges need not follow those of the edges after a
// renumbering); the first in object order where an edge has several.
std::unordered_map<const TObjectHeader*, TObjectHeader*> ThickEdgesByEdge(TSpine& spine) {
  std::unordered_map<const TObjectHeader*, TObjectHeader*> out;
  const TObjectList& objects = spine.Objects().Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* o = objects.At(i);
    const TThickEdge* t = o != nullptr && o->kind == kThickEdgeKind ? TThickEdge::Of(o) : nullptr;
    if (t != nullptr) out.emplace(t->edge.Object(), o);
  }
  return out;
}

// The cell ordinals of a spine by cell.
int CellOrdinal(const std::vector<THandle>& cells, const TObjectHeader* cell) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].Object() == cell) return static_cast<int>(i);
  return -1;
}

// The passage of the image cell that passage pa of a cell of length L goes
// to under the reading j that matched it.
int ImagePassage(int pa, int j, int length) {
  if (j < length) return ((pa - j) % length + length) % length;
  const int r = j - length;
  return ((length - 1 + r - pa) % length + length) % length;
}

// The wings a side of a thick edge lies between, read off the boundary
// surface itself: the side is an edge of the boundary, and the two copies
// of cells that run along it there do so at passages of their cells along
// the spine edge; those two (cell, passage) wings name the side. The edge's
// cell list and the passages a thick edge recorded when it was built are not
// used: a piece cut out of a larger spine may carry them in another order.
using TWing = TSidePartners::TWing;
using TWingPair = TSidePartners::TWingPair;

TWingPair MakeWingPair(TWing u, TWing v) { return v < u ? TWingPair{v, u} : TWingPair{u, v}; }

// For every side of every thick edge, its two wings; a side whose copies do
// not come out as two passages of cells along its own spine edge is left out.
std::map<const TObjectHeader*, TWingPair> SideWings(TSpine& spine, const std::vector<THandle>& cells) {
  std::map<const TObjectHeader*, std::vector<TWing>> seen;
  std::map<const TObjectHeader*, const TObjectHeader*> edgeOfSide;
  for (const THandle& te : ObjectsOfKind(spine, kThickEdgeKind)) {
    for (int k = 0; k < 3; ++k) {
      const TObjectHeader* side = TThickEdge::Side(te, k).Object();
      if (side != nullptr) edgeOfSide[side] = TThickEdge::Edge(te).Object();
    }
  }
  std::map<const TObjectHeader*, TWingPair> out;
  std::set<const TObjectHeader*> bad;
  for (const THandle& tc : ObjectsOfKind(spine, kThickCellKind)) {
    const TThickCell* t = TThickCell::Of(tc);
    if (t == nullptr) continue;
    const TObjectHeader* cell = t->cell.Object();
    const int ordinal = CellOrdinal(cells, cell);
    const int length = TCell::BoundaryLength(cell);
    if (ordinal < 0 || length <= 0) continue;
    for (const TObjectHeader* copy : {t->plusCopy.Object(), t->minusCopy.Object()}) {
      if (copy == nullptr) continue;
      const int copyLength = TCell::BoundaryLength(copy);
      // A one-sided cell has one copy of twice its length.
      if (copyLength != length && copyLength != 2 * length) continue;
      for (int i = 0; i < copyLength; ++i) {
        const TObjectHeader* side = TCell::EdgeAt(copy, i).Object();
        const auto e = edgeOfSide.find(side);
        if (e == edgeOfSide.end() || TCell::EdgeAt(cell, i % length).Object() != e->second) {
          if (side != nullptr) bad.insert(side);
          continue;
        }
        seen[side].push_back(TWing{ordinal, i % length});
      }
    }
  }
  for (const auto& [side, wings] : seen) {
    if (bad.count(side) != 0 || wings.size() != 2 || wings[0] == wings[1]) continue;
    out[side] = MakeWingPair(wings[0], wings[1]);
  }
  return out;
}

template <typename TVisit>
void VisitSidePartners(const TSidePartners& sides, const TSymmetryMap& map, TVisit visit) {
  // The image of a wing of A: its cell's image, and the passage there that
  // the matched reading puts in its place.
  auto imageOf = [&](const TWing& w) {
    const std::size_t c = static_cast<std::size_t>(w.cell);
    if (c >= map.cellImage.size() || map.cellImage[c] < 0 || map.cellReading[c] < 0) return TWing{};
    const int length = sides.cellLengthsA[c];
    return TWing{map.cellImage[c], ImagePassage(w.passage, map.cellReading[c], length)};
  };
  auto thickEdge = [](const std::unordered_map<const TObjectHeader*, TObjectHeader*>& thick,
                      const TObjectHeader* edge) -> TThickEdge* {
    const auto found = thick.find(edge);
    return found != thick.end() ? TThickEdge::Of(found->second) : nullptr;
  };
  for (const THandle& y : sides.edgesB) {
    const int number = ObjectNumber(y);
    if (number < 1 || number > static_cast<int>(map.edgeImage.size())) continue;
    const int image = map.edgeImage[static_cast<std::size_t>(number - 1)];
    TObjectHeader* x = sides.a.Objects().FindByNumber(kEdgeKind, image < 0 ? -image : image);
    TThickEdge* tx = thickEdge(sides.thickEdgesA, x);
    TThickEdge* ty = thickEdge(sides.thickEdgesB, y.Object());
    if (x == nullptr || tx == nullptr || ty == nullptr) continue;
    for (int k = 0; k < 3; ++k) {
      const auto from = sides.wingsA.find(tx->side[k].Object());
      if (from == sides.wingsA.end()) continue;
      const TWingPair wanted = MakeWingPair(imageOf(from->second.first), imageOf(from->second.second));
      for (int j = 0; j < 3; ++j) {
        const auto to = sides.wingsB.find(ty->side[j].Object());
        if (to != sides.wingsB.end() && to->second == wanted) {
          visit(tx->side[k].Object(), ty->side[j].Object(), image < 0);
          break;
        }
      }
    }
  }
}

}  // namespace

TSymmetrySearch::TSymmetrySearch(TSpine& spine) {
  spine.Objects().Renumber();
  vertices = spine.Objects().CountOfKind(kVertexKind);
  edges = spine.Objects().CountOfKind(kEdgeKind);
  const std::vector<THandle> cellList = ObjectsOfKind(spine, kCellKind);
  cells = static_cast<int>(cellList.size());
  std::vector<int> remaining(cellList.size());
  for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
  // The longest cell first, the first in cell order among equals.
  std::stable_sort(remaining.begin(), remaining.end(), [&](int x, int y) {
    return TCell::BoundaryLength(cellList[static_cast<std::size_t>(x)]) >
           TCell::BoundaryLength(cellList[static_cast<std::size_t>(y)]);
  });
  for (int c : remaining) {
    const TObjectHeader* cell = cellList[static_cast<std::size_t>(c)];
    const int length = TCell::BoundaryLength(cell);
    std::vector<int> word(static_cast<std::size_t>(length));
    for (int k = 0; k < length; ++k) {
      const int n = ObjectNumber(TCell::EdgeAt(cell, k));
      word[static_cast<std::size_t>(k)] = TCell::DirectionAt(cell, k) == 1 ? n : -n;
    }
    lengths.push_back(length);
    ordinal.push_back(c);
    words.push_back(std::move(word));
  }
}

bool TSymmetryMap::IsIdentity() const {
  for (std::size_t i = 0; i < edgeImage.size(); ++i)
    if (edgeImage[i] != static_cast<int>(i) + 1) return false;
  return true;
}

int FindSpineSymmetriesOnRecords(TSymmetryMapList& maps, const TSymmetrySearch& a, const TSymmetrySearch& b,
                                 int mode) {
  TSymmetryMap map;
  map.edgeImage.assign(static_cast<std::size_t>(b.edges), 0);
  map.cellUse.assign(static_cast<std::size_t>(std::max(a.cells, b.cells)), -1);
  map.cellImage.assign(static_cast<std::size_t>(std::max(a.cells, b.cells)), -1);
  map.cellReading.assign(static_cast<std::size_t>(std::max(a.cells, b.cells)), -1);
  TSearchState state{a, b, maps, mode};
  const int found = a.cells == b.cells ? ExtendSymmetry(state, map, 0) : 0;
  if (mode == 0) {
    if (found == 1) maps.push_back(map);
    return found;
  }
  return static_cast<int>(maps.size());
}

int FindSpineSymmetries(TSymmetryMapList& maps, const TSymmetrySearch& a, TSpine& b, int mode) {
  const TSymmetrySearch recordB(b);
  return FindSpineSymmetriesOnRecords(maps, a, recordB, mode);
}

int AreSpinesIsomorphic(TSpine& a, TSpine& b) {
  if (a.Objects().CountOfKind(kVertexKind) != b.Objects().CountOfKind(kVertexKind) ||
      a.Objects().CountOfKind(kEdgeKind) != b.Objects().CountOfKind(kEdgeKind) ||
      a.Objects().CountOfKind(kCellKind) != b.Objects().CountOfKind(kCellKind))
    return 0;
  const TSymmetrySearch recordA(a);
  TSymmetryMapList maps;
  return FindSpineSymmetries(maps, recordA, b, 0);
}

TSidePartners::TSidePartners(TSpine& spineA, TSpine& spineB) : a(spineA), b(spineB) {
  const std::vector<THandle> cellsA = ObjectsOfKind(a, kCellKind);
  const std::vector<THandle> cellsB = ObjectsOfKind(b, kCellKind);
  cellLengthsA.reserve(cellsA.size());
  for (const THandle& cell : cellsA) cellLengthsA.push_back(TCell::BoundaryLength(cell));
  wingsA = SideWings(a, cellsA);
  wingsB = SideWings(b, cellsB);
  edgesB = ObjectsOfKind(b, kEdgeKind);
  thickEdgesA = ThickEdgesByEdge(a);
  thickEdgesB = ThickEdgesByEdge(b);
}

std::vector<int> CompareSpinesUnderSymmetry(const TSidePartners& sides, const TSymmetryMap& map) {
  TSpine& a = sides.a;
  TSpine& b = sides.b;
  std::vector<int> out(static_cast<std::size_t>(std::max(0, a.CountBoundaries(0))), -1);
  VisitSidePartners(sides, map, [&](TObjectHeader* sideA, TObjectHeader* sideB, bool) {
    const int i = a.BoundarySurfaceIndex(a.BoundarySurfaceOf(sideA));
    const int j = b.BoundarySurfaceIndex(b.BoundarySurfaceOf(sideB));
    if (i >= 0 && i < static_cast<int>(out.size()) && out[static_cast<std::size_t>(i)] == -1)
      out[static_cast<std::size_t>(i)] = j;
  });
  return out;
}

void MapBoundaryComponents(const TSidePartners& sides, const TSymmetryMap& map) {
  TSpine& a = sides.a;
  VisitSidePartners(sides, map, [&](TObjectHeader* sideA, TObjectHeader* sideB, bool reversed) {
    if (a.BoundarySurfaceClass(a.BoundarySurfaceOf(sideA)) != 2) return;
    const int sign = reversed ? -1 : 1;
    TEdge::SetLabel(sideA, 2, sign * TEdge::Label(sideB, 0));
    TEdge::SetLabel(sideA, 3, sign * TEdge::Label(sideB, 1));
  });
}

std::vector<int> CompareSpinesUnderSymmetry(TSpine& a, TSpine& b, const TSymmetryMap& map) {
  return CompareSpinesUnderSymmetry(TSidePartners(a, b), map);
}

void MapBoundaryComponents(TSpine& a, TSpine& b, const TSymmetryMap& map) {
  MapBoundaryComponents(TSidePartners(a, b), map);
}
