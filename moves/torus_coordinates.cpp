// Coordinates on torus boundaries. See torus_coordinates.h.
#include "moves/torus_coordinates.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/flat_pointer_map.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/vertex.h"
#include "moves/reduction.h"

namespace {

// The k-th surface of the whole chain that is a torus, with its spine.
struct TTorus {
  TSpine* spine;
  TComplex* surface;
};

std::vector<TTorus> TorusSurfaces(TSpine& spine) {
  std::vector<TTorus> tori;
  for (TSpine* s = &spine; s != nullptr; s = s->Next())
    for (int i = 0; i < s->BoundaryCount(); ++i)
      if (s->BoundarySurfaceClass(s->BoundarySurfaceAt(i)) == 2) tori.push_back({s, s->BoundarySurfaceAt(i)});
  return tori;
}

std::vector<TObjectHeader*> ObjectsOfKind(TComplex& complex, int kind) {
  std::vector<TObjectHeader*> objects;
  TObjectManager& manager = complex.Objects();
  for (TObjectHeader* o = manager.First(kind); o != nullptr; o = manager.Next(o)) objects.push_back(o);
  return objects;
}

}  // namespace

void SetTorusCoordinates(TSpine& /*spine*/, TComplex& surface) {
  if (!surface.AllEdgeLabelsZero()) return;
  // The scratch copy is an unthickened spine, so that the reductions resume
  // their scans after each removal (reduction.h): the same removals in the
  // same order as calls that scan from the first edge, in linear time.
  TSpine copy;
  surface.CopyTo(copy);
  TSuperfluousEdgeScan edges;
  while (RemoveSuperfluousEdge(copy, edges) != 0) {
  }
  TVertexReductionScan needles;
  while (RemoveNeedle(copy, needles) != 0) {
  }
  THandle start;
  THandle end;
  int ends = 0;
  for (TObjectHeader* v : ObjectsOfKind(copy, kVertexKind)) {
    if (TVertex::Valency(v) == 4) {
      start = THandle(v);
      end = start;
      ends = 4;
      break;
    }
  }
  if (!start.IsValid()) {
    for (TObjectHeader* v : ObjectsOfKind(copy, kVertexKind)) {
      if (TVertex::Valency(v) != 3) continue;
      if (!start.IsValid()) {
        start = THandle(v);
      } else {
        end = THandle(v);
        break;
      }
    }
    ends = 3;
  }
  if (!start.IsValid() || !end.IsValid()) return;
  // The reductions keep the vertices of valency 2, so a curve of the copy
  // runs along as many edges as the torus has in a row: the edges of the
  // surface are found by their numbers (the copy keeps them) through one
  // index, the first edge of each number as the manager's order gives it.
  std::unordered_map<int, TObjectHeader*> edgeOfNumber;
  for (TObjectHeader* e : ObjectsOfKind(surface, kEdgeKind)) edgeOfNumber.emplace(ObjectNumber(e), e);
  const int pairs[3][2] = {{1, 0}, {0, 1}, {-1, -1}};
  const int curves = ends == 4 ? 2 : 3;
  TStopPoll poll;
  for (int c = 0; c < curves; ++c) {
    THandle edge;
    for (int k = 0; k < ends && k < TVertex::Valency(start); ++k) {
      THandle e = TVertex::EdgeAt(start, k);
      if (TEdge::LabelsAreZero(e)) {
        edge = e;
        break;
      }
    }
    if (!edge.IsValid()) return;
    TEdge::SetLabel(edge, 0, -1);
    THandle at = start;
    // The walk ends at the end vertex; a curve is never longer than the copy.
    for (int steps = copy.Objects().CountOfKind(kEdgeKind); steps >= 0 && edge.IsValid(); --steps) {
      poll.Step();
      bool fromEnd1 = !TEdge::IsLoop(edge) && TEdge::End(edge, 1).Object() == at.Object();
      auto original = edgeOfNumber.find(ObjectNumber(edge));
      const int labels[4] = {pairs[c][0], pairs[c][1], 0, 0};
      TEdge::SetLabels(original != edgeOfNumber.end() ? original->second : nullptr, labels, fromEnd1 ? 1 : 0);
      at = fromEnd1 || TEdge::IsLoop(edge) ? TEdge::End(edge, 2) : TEdge::End(edge, 1);
      if (at.Object() == end.Object()) break;
      THandle next = TVertex::EdgeAt(at, 0);
      if (next.Object() == edge.Object()) next = TVertex::EdgeAt(at, 1);
      edge = next;
    }
  }
}

namespace {

// Orientations of the cells of one surface, by cell position; 0 unsigned.
using TSignRow = std::vector<int>;

// The cells of a surface in first/next order (the order of
// TComplex::CellOrdinal), each with its position found in constant time.
class TCellPositions {
 public:
  explicit TCellPositions(TComplex& surface) : cells_(ObjectsOfKind(surface, kCellKind)) {
    position_.Reserve(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i) position_[cells_[i]] = static_cast<int>(i);
  }
  const std::vector<TObjectHeader*>& Cells() const { return cells_; }
  // -1 for a cell of another complex (and for null).
  int Of(const TObjectHeader* cell) const {
    const int* p = position_.Find(cell);
    return p != nullptr ? *p : -1;
  }

 private:
  std::vector<TObjectHeader*> cells_;
  TFlatPointerMap<int> position_;
};

// Spreads the signs of a row over its surface: across an edge between two
// different cells, a cell that its neighbour reaches gets the neighbour's
// sign when the edge's first passages in the two cells run opposite ways,
// and the opposite sign when they run the same way. The boundary surfaces
// met here are orientable, so a cell gets one sign whichever way it is
// reached: the search is breadth first, each edge looked at once. The
// direction of an edge in a cell is that of its first passage in the word,
// read for all edges in one walk over the words.
void PropagateCellSigns(TComplex& surface, const TCellPositions& positions, TSignRow& row, TStopPoll& poll) {
  const std::vector<TObjectHeader*>& cells = positions.Cells();
  // For each edge, the direction of its first passage in its cells 0 and 1.
  TFlatPointerMap<int> firstDirection[2];
  for (TObjectHeader* cell : cells) {
    const int length = TCell::BoundaryLength(cell);
    poll.Steps(static_cast<unsigned>(length) + 1);
    for (int i = 0; i < length; ++i) {
      int direction = 0;
      THandle edge = TCell::PassageAt(cell, i, &direction);
      for (int side = 0; side < 2; ++side) {
        if (TEdge::CellAt(edge, side).Object() != cell) continue;
        if (firstDirection[side].Find(edge.Object()) == nullptr) firstDirection[side][edge.Object()] = direction;
        break;
      }
    }
  }
  // The neighbours of each cell across edges between two different cells,
  // with whether the sign turns there.
  struct TStep {
    int to;
    bool turns;
  };
  std::vector<std::vector<TStep>> steps(cells.size());
  for (TObjectHeader* edge : ObjectsOfKind(surface, kEdgeKind)) {
    poll.Step();
    THandle a = TEdge::CellAt(edge, 0);
    THandle b = TEdge::CellAt(edge, 1);
    if (!a.IsValid() || !b.IsValid() || a.Object() == b.Object()) continue;
    const int pa = positions.Of(a);
    const int pb = positions.Of(b);
    if (pa < 0 || pb < 0) continue;
    const int* da = firstDirection[0].Find(edge);
    const int* db = firstDirection[1].Find(edge);
    const bool same = (da != nullptr ? *da : 0) == (db != nullptr ? *db : 0);
    steps[static_cast<std::size_t>(pa)].push_back({pb, same});
    steps[static_cast<std::size_t>(pb)].push_back({pa, same});
  }
  std::vector<int> queue;
  queue.reserve(cells.size());
  for (std::size_t c = 0; c < row.size(); ++c)
    if (row[c] != 0) queue.push_back(static_cast<int>(c));
  for (std::size_t next = 0; next < queue.size(); ++next) {
    poll.Step();
    const int from = queue[next];
    const int sign = row[static_cast<std::size_t>(from)];
    for (const TStep& step : steps[static_cast<std::size_t>(from)]) {
      int& to = row[static_cast<std::size_t>(step.to)];
      if (to != 0) continue;
      to = step.turns ? -sign : sign;
      queue.push_back(step.to);
    }
  }
}

// The thick cell of a boundary cell, which copy it is (0 "+", 1 "-"), and the
// other copy.
struct TCopyOf {
  int index = -1;
  int row = 0;
  TObjectHeader* other = nullptr;
};

// The spine's sign table: rows 0 ("+" copies) and 1 ("-" copies) over the
// thick cells of the chain, with what is looked up of every boundary cell
// (its copy, its surface and the cell positions of the surfaces) indexed
// once: the thick cells and surfaces do not change while the tori are
// related, only the labels do.
class TSignTable {
 public:
  TSignTable(TSpine& spine, TStopPoll& poll) {
    int index = 0;
    for (TSpine* s = &spine; s != nullptr; s = s->Next()) {
      for (TObjectHeader* t : ObjectsOfKind(*s, kThickCellKind)) {
        poll.Step();
        // The first thick cell that has the cell as a copy, its "+" copy
        // before its "-" copy.
        TObjectHeader* plus = TThickCell::Part(t, 2).Object();
        TObjectHeader* minus = TThickCell::Part(t, 3).Object();
        if (plus != nullptr && copies_.Find(plus) == nullptr) copies_[plus] = {index, 0, minus};
        if (minus != nullptr && copies_.Find(minus) == nullptr) copies_[minus] = {index, 1, plus};
        ++index;
      }
      for (int i = 0; i < s->BoundaryCount(); ++i) {
        TComplex* surface = s->BoundarySurfaceAt(i);
        for (TObjectHeader* cell : ObjectsOfKind(*surface, kCellKind)) {
          poll.Step();
          if (surfaces_.Find(cell) == nullptr) surfaces_[cell] = surface;
        }
      }
    }
    rows[0].assign(static_cast<std::size_t>(index), 0);
    rows[1].assign(static_cast<std::size_t>(index), 0);
  }

  TCopyOf CopyOf(const TObjectHeader* cell) const {
    const TCopyOf* copy = copies_.Find(cell);
    return copy != nullptr ? *copy : TCopyOf{};
  }
  // The boundary surface of the chain that holds the cell; null for none.
  TComplex* SurfaceOf(const TObjectHeader* cell) const {
    TComplex* const* surface = surfaces_.Find(cell);
    return surface != nullptr ? *surface : nullptr;
  }
  const TCellPositions& PositionsOf(TComplex& surface) {
    std::unique_ptr<TCellPositions>& positions = positions_[&surface];
    if (positions == nullptr) positions = std::make_unique<TCellPositions>(surface);
    return *positions;
  }

  std::vector<int> rows[2];

 private:
  TFlatPointerMap<TCopyOf> copies_;
  TFlatPointerMap<TComplex*> surfaces_;
  std::unordered_map<const TComplex*, std::unique_ptr<TCellPositions>> positions_;
};

void TransferCellSigns(TComplex& surface, const TSignRow& row, TSignTable& table, int depth, TStopPoll& poll) {
  if (depth > 64) return;
  const std::vector<TObjectHeader*>& cells = table.PositionsOf(surface).Cells();
  for (std::size_t c = 0; c < cells.size(); ++c) {
    poll.Step();
    TCopyOf copy = table.CopyOf(cells[c]);
    if (copy.index < 0 || table.SurfaceOf(copy.other) == &surface) continue;
    table.rows[copy.row][static_cast<std::size_t>(copy.index)] = row[c];
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    poll.Step();
    TCopyOf copy = table.CopyOf(cells[c]);
    if (copy.index < 0) continue;
    TComplex* other = table.SurfaceOf(copy.other);
    if (other == nullptr || other == &surface) continue;
    int& entry = table.rows[1 - copy.row][static_cast<std::size_t>(copy.index)];
    if (entry != 0) {
      if (entry == row[c]) return;
      continue;
    }
    entry = -row[c];
    const TCellPositions& positions = table.PositionsOf(*other);
    TSignRow next(positions.Cells().size(), 0);
    next[static_cast<std::size_t>(positions.Of(copy.other))] = -row[c];
    PropagateCellSigns(*other, positions, next, poll);
    TransferCellSigns(*other, next, table, depth + 1, poll);
  }
}

// The sign of a torus at its coordinate vertex: the orientation of the cell
// that turns from the first curve's edge to the second's. 0 when there is no
// such vertex; the cell goes to cell.
int TorusSign(TComplex& surface, TObjectHeader*& cell) {
  for (TObjectHeader* v : ObjectsOfKind(surface, kVertexKind)) {
    if (TVertex::Valency(v) < 3) continue;
    THandle first[3] = {TVertex::EdgeAt(v, 0), TVertex::EdgeAt(v, 1), TVertex::EdgeAt(v, 2)};
    bool labelled = true;
    for (const THandle& e : first) labelled = labelled && !TEdge::LabelsAreZero(e);
    if (!labelled) continue;
    auto away = [&](const THandle& e, int slot) {
      int label = TEdge::Label(e, slot);
      return TEdge::End(e, 1).Object() == v ? label > 0 : label < 0;
    };
    THandle a;
    THandle b;
    for (const THandle& e : first)
      if (!a.IsValid() && away(e, 0)) a = e;
    for (const THandle& e : first)
      if (!b.IsValid() && e.Object() != a.Object() && away(e, 1)) b = e;
    if (!a.IsValid() || !b.IsValid()) return 0;
    THandle l = TEdge::CommonCell(a, b);
    if (!l.IsValid()) l = TEdge::CellAt(a, 1);
    int length = TCell::BoundaryLength(l);
    int at = TCell::FindPassage(l, a, -1, 0);
    for (int i = 0; i < length; ++i) {
      if (TCell::EdgeAt(l, i).Object() != a.Object()) continue;
      if (TCell::EdgeAt(l, (i + 1) % length).Object() == b.Object() ||
          TCell::EdgeAt(l, (i + length - 1) % length).Object() == b.Object()) {
        at = i;
        break;
      }
    }
    int sign = TCell::DirectionAt(l, at) == 1 ? 1 : -1;
    if (TEdge::End(a, 2).Object() == v && !TEdge::IsLoop(a)) sign = -sign;
    cell = l.Object();
    return sign;
  }
  return 0;
}

}  // namespace

void RelateTorusCoordinates(TSpine& spine) {
  TStopPoll poll;
  TSignTable table(spine, poll);
  // The second curves to reverse, reversed only once every torus is
  // related: a stop before that leaves the labels as they were. (Nothing
  // here reads a label that a reversal changes: the sign of a torus reads
  // its own curves only.)
  std::vector<TComplex*> reversed;
  bool first = true;
  for (const TTorus& torus : TorusSurfaces(spine)) {
    TComplex& surface = *torus.surface;
    TObjectHeader* cell = nullptr;
    int sign = TorusSign(surface, cell);
    if (sign == 0) continue;
    const TCellPositions& positions = table.PositionsOf(surface);
    TSignRow row(positions.Cells().size(), 0);
    if (first) {
      row[static_cast<std::size_t>(positions.Of(cell))] = sign;
      PropagateCellSigns(surface, positions, row, poll);
      TransferCellSigns(surface, row, table, 0, poll);
      first = false;
      continue;
    }
    TCopyOf copy = table.CopyOf(cell);
    int reached = copy.index < 0 ? 0 : table.rows[copy.row][static_cast<std::size_t>(copy.index)];
    int mine = sign;
    if (reached == 0) {
      row[static_cast<std::size_t>(positions.Of(cell))] = sign;
      PropagateCellSigns(surface, positions, row, poll);
      const std::vector<TObjectHeader*>& cells = positions.Cells();
      for (std::size_t c = 0; c < cells.size() && reached == 0; ++c) {
        TCopyOf other = table.CopyOf(cells[c]);
        if (other.index < 0) continue;
        reached = table.rows[other.row][static_cast<std::size_t>(other.index)];
        mine = row[c];
      }
    }
    if (reached != 0 && reached != mine) reversed.push_back(&surface);
  }
  for (TComplex* surface : reversed)
    for (TObjectHeader* e : ObjectsOfKind(*surface, kEdgeKind)) TEdge::SetLabel(e, 1, -TEdge::Label(e, 1));
}

void SetBoundaryCoordinates(TSpine& spine) {
  if (!spine.IsThickened() || spine.SourceKind() == kSourceLinkExterior || spine.Orientability(1) == 0) return;
  std::vector<TTorus> tori = TorusSurfaces(spine);
  if (tori.empty()) return;
  // A stop takes back the curves drawn here, so that the tori are left
  // without coordinates (and get them when asked again), never with half.
  std::vector<TComplex*> drawn;
  try {
    for (const TTorus& torus : tori) {
      if (!torus.surface->AllEdgeLabelsZero()) continue;
      drawn.push_back(torus.surface);
      SetTorusCoordinates(*torus.spine, *torus.surface);
    }
    if (tori.size() > 1 && spine.SourceKind() != kSourceLinkExteriorOnSurface) RelateTorusCoordinates(spine);
  } catch (const TComputationStopped&) {
    for (TComplex* surface : drawn) surface->ResetEdgeLabels(-1);
    throw;
  }
}
