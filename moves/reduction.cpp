// The cell reductions on a complex that is not thickened. See reduction.h.
#include "moves/reduction.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/edge_labels.h"
#include "model/handle.h"
#include "model/object_header.h"
#include "model/object_kinds.h"
#include "model/objman.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"

namespace {

constexpr int kSuperfluousVertexMove = 2;
constexpr int kSuperfluousEdgeMove = 3;
constexpr int kNeedleMove = 4;

void AttachToNewVertex(TComplex& complex, TObjectHeader* cell) {
  if (TCell::Type(cell) != 0) return;
  THandle vertex(complex.Objects().CreateObject(kVertexKind));
  TCell::AttachToVertex(cell, vertex);
}

void RemoveEdge(TComplex& complex, TObjectHeader* edge) {
  if (!complex.Objects().Contains(edge)) return;
  THandle keep(edge);
  RemoveEdgeFromManager(&complex.Objects(), edge);
  complex.Objects().Unregister(edge);
}

// The thick edge of a spine edge and the thick cells of a few cells, looked
// up once for a move that cuts many passages: every answer is the first
// match in object order, as ThickEdgeOfObject and ThickCellOfCell give it
// (each read off the object's link in constant time, thick_slot.h). A cell
// beyond the table's room is looked up alone.
struct TThickLookup {
  // A spine edge of a thickened spine has three cells at most; room for one more.
  static constexpr int kRoom = 4;
  TObjectHeader* thickEdge = nullptr;
  int count = 0;
  TObjectHeader* cells[kRoom];
  // Raw: the spine holds its thick cells, and nothing here removes one.
  TObjectHeader* thickCells[kRoom];
  // The boundary surfaces of each thick cell's copies (parts 2 and 3), asked
  // once per cell rather than once per passage cut; null until asked.
  TComplex* copySurfaces[kRoom][2];
  bool surfacesKnown[kRoom];

  // Adds a cell to look for; false when the table is full.
  bool Add(TObjectHeader* cell) {
    for (int i = 0; i < count; ++i)
      if (cells[i] == cell) return true;
    if (count == kRoom) return false;
    cells[count] = cell;
    thickCells[count] = nullptr;
    surfacesKnown[count] = false;
    ++count;
    return true;
  }
  int IndexOf(const TObjectHeader* cell) const {
    for (int i = 0; i < count; ++i)
      if (cells[i] == cell) return i;
    return -1;
  }
  // Edge may be null (no thick edge wanted).
  void Find(const TComplex& spine, const TObjectHeader* edge) {
    if (edge != nullptr) thickEdge = ThickEdgeOfObject(spine, edge).Object();
    for (int i = 0; i < count; ++i) thickCells[i] = ThickCellOfCell(spine, cells[i]).Object();
  }
};

// Releases a thick edge whose spine edge and sides are gone or going: the
// sides still held by a boundary surface leave it. surfaces, when given,
// holds the surface each side was in before (a side only ever leaves it).
void DropThickEdge(TSpine& spine, TObjectHeader* thickEdge, TComplex* const* surfaces = nullptr) {
  if (thickEdge == nullptr || !spine.Objects().Contains(thickEdge)) return;
  THandle keep(thickEdge);
  for (int k = 2; k >= 0; --k) {
    THandle side = TThickEdge::Side(thickEdge, k);
    if (!side.IsValid()) continue;
    TThickEdge::Detach(thickEdge, side);
    TComplex* surface = surfaces != nullptr ? surfaces[k] : spine.BoundarySurfaceOf(side);
    if (surface != nullptr) RemoveEdge(*surface, side);
  }
  ObjectReleaseByKind(thickEdge);
  spine.Objects().Unregister(thickEdge);
}

// Cuts passage p out of the cell and, on a thickened spine, out of its two
// copies at the same position, so that the three words stay aligned. The
// thick cell and its copies' surfaces come from the lookup when it holds
// the cell.
void CutPassageEverywhere(TComplex& complex, TSpine* thick, TThickLookup* lookup, TObjectHeader* cell, int p) {
  const int at = lookup != nullptr ? lookup->IndexOf(cell) : -1;
  THandle thickCell;
  if (at >= 0)
    thickCell = THandle(lookup->thickCells[at]);
  else if (thick != nullptr)
    thickCell = ThickCellOfCell(*thick, cell);
  TCell::CutAtPassage(cell, p, 0, &complex.Objects());
  AttachToNewVertex(complex, cell);
  if (!thickCell.IsValid()) return;
  for (int part = 2; part <= 3; ++part) {
    THandle copy = TThickCell::Part(thickCell, part);
    TComplex* surface = nullptr;
    if (at >= 0) {
      if (!lookup->surfacesKnown[at]) {
        lookup->copySurfaces[at][0] = thick->BoundarySurfaceOf(TThickCell::Part(thickCell, 2));
        lookup->copySurfaces[at][1] = thick->BoundarySurfaceOf(TThickCell::Part(thickCell, 3));
        lookup->surfacesKnown[at] = true;
      }
      surface = lookup->copySurfaces[at][part - 2];
    } else {
      surface = thick->BoundarySurfaceOf(copy);
    }
    if (surface == nullptr) continue;
    TCell::CutAtPassage(copy, p, 0, &surface->Objects());
    AttachToNewVertex(*surface, copy);
  }
}

// ContractEdge on a complex, or on a thickened spine (thick not null), where
// the sides of the edge's thick edge are contracted with it.
void ContractEdgeIn(TComplex& complex, TSpine* thick, TObjectHeader* edge, TObjectHeader* vertex) {
  THandle keepEdge(edge);
  THandle keepVertex(vertex);
  // The cuts below only take cells out of the edge's list, so the cells to
  // be cut are those listed now; nothing here adds or changes a thick cell.
  TThickLookup lookup;
  if (thick != nullptr) {
    if (const TEdge* e = TEdge::Of(edge))
      for (int i = 0; i < e->cellList.Count(); ++i)
        if (!lookup.Add(e->cellList.At(i))) break;
    lookup.Find(*thick, edge);
  }
  THandle thickEdge(lookup.thickEdge);
  TComplex* sideSurfaces[3] = {nullptr, nullptr, nullptr};
  if (thickEdge.IsValid()) {
    for (int k = 0; k < 3; ++k) {
      THandle side = TThickEdge::Side(thickEdge, k);
      TComplex* surface = thick->BoundarySurfaceOf(side);
      sideSurfaces[k] = surface;
      if (surface == nullptr || TEdge::IsLoop(side)) continue;
      THandle a = TEdge::End(side, 1);
      THandle b = TEdge::End(side, 2);
      if (a.IsValid() && b.IsValid()) TVertex::MergeVertex(a, b, &surface->Objects());
    }
  }
  int end = TEdge::EndNumber(edge, vertex);
  if (end != 0) {
    THandle other = TEdge::End(edge, end == 1 ? 2 : 1);
    if (other.IsValid()) TVertex::MergeVertex(other, vertex, &complex.Objects());
  }
  while (TEdge::Valency(edge) > 0) {
    THandle cell = TEdge::CellAt(edge, 0);
    int p = TCell::FirstPassageOf(cell, edge);
    if (p < 0) break;
    CutPassageEverywhere(complex, thick, thick != nullptr ? &lookup : nullptr, cell, p);
  }
  RemoveEdge(complex, edge);
  if (thickEdge.IsValid()) DropThickEdge(*thick, thickEdge, sideSurfaces);
}

// The superfluous edge of a thickened spine between two different cells: on
// each side of its thick edge the copy of a that runs along the side absorbs
// the copy of b beside it; then a absorbs b, and b's thick cell goes.
int UniteAcrossThickEdge(TSpine& spine, TObjectHeader* a, TObjectHeader* b, TObjectHeader* edge) {
  TThickLookup lookup;
  lookup.Add(a);
  lookup.Add(b);
  lookup.Find(spine, edge);
  THandle thickEdge(lookup.thickEdge);
  THandle thickA(lookup.thickCells[0]);
  THandle thickB(lookup.thickCells[lookup.IndexOf(b)]);
  if (!thickEdge.IsValid() || !thickA.IsValid() || !thickB.IsValid()) return 0;
  auto isPartOf = [](const THandle& thickCell, const TObjectHeader* copy) {
    return TThickCell::Part(thickCell, 2).Object() == copy || TThickCell::Part(thickCell, 3).Object() == copy;
  };
  // Check every side before changing anything. Uniting along one side
  // leaves the others in their surfaces, so each surface is asked once.
  TComplex* surfaces[3] = {nullptr, nullptr, nullptr};
  for (int k = 0; k < 3; ++k) {
    THandle side = TThickEdge::Side(thickEdge, k);
    if (!side.IsValid()) continue;
    THandle x = TEdge::CellAt(side, 0);
    THandle y = TEdge::CellAt(side, 1);
    if (TEdge::Valency(side) != 2) return 0;
    surfaces[k] = spine.BoundarySurfaceOf(side);
    if (surfaces[k] == nullptr) return 0;
    bool fits = (isPartOf(thickA, x) && isPartOf(thickB, y)) || (isPartOf(thickA, y) && isPartOf(thickB, x));
    if (!fits) return 0;
  }
  THandle keepB(thickB);
  for (int k = 2; k >= 0; --k) {
    THandle side = TThickEdge::Side(thickEdge, k);
    if (!side.IsValid()) continue;
    TComplex* surface = surfaces[k];
    THandle x = TEdge::CellAt(side, 0);
    THandle y = TEdge::CellAt(side, 1);
    if (!isPartOf(thickA, x)) std::swap(x, y);
    TThickEdge::Detach(thickEdge, side);
    // A curve drawn along the side is pushed across x first (an isotopy on
    // the surface), so that it survives the side's removal.
    EdgeAddLabelsAroundCell(x, side, -1);
    UniteCellsAlongEdge(*surface, x, y, side);
  }
  UniteCellsAlongEdge(spine, a, b, edge);
  DropThickEdge(spine, thickEdge);
  ObjectReleaseByKind(thickB);
  spine.Objects().Unregister(thickB);
  return 1;
}

}  // namespace

int CellPassageKindAtVertex(const TObjectHeader* cell, const TObjectHeader* vertex) {
  // The distinct edges at the vertex that bound the cell: two at most
  // matter, a third settles the answer. Read in place, without a list per
  // call, as this runs for every vertex the reductions look at.
  TObjectHeader* edges[2] = {nullptr, nullptr};
  int count = 0;
  if (const TVertex* ends = TVertex::Of(vertex)) {
    for (int i = 0; i < ends->edgeList.Count(); ++i) {
      TObjectHeader* e = ends->edgeList.At(i);
      if (e == nullptr || e == edges[0] || e == edges[1] || !EdgeBoundsCell(cell, e)) continue;
      if (count == 2) return 3;
      edges[count++] = e;
    }
  }
  int length = TCell::BoundaryLength(cell);
  if (count == 2) {
    // Read in place: this runs for every candidate vertex along every cell
    // through it, and on long cells handle copies per passage dominated the
    // reductions of a large diagram's spine.
    const TCell* data = TCell::Of(cell);
    // Whether passage k, one of the two edges', turns straight into the
    // other edge when it ends at the vertex.
    auto passesStraight = [&](int k) {
      TObjectHeader* e = data->boundaryEdges.At(k);
      const TEdge* edge = TEdge::Of(e);
      // End 2 under the passage's direction (direction 2 exchanges the ends).
      const int direction = static_cast<int>(data->directions.ValueAt(k));
      if ((direction == 2 ? edge->end1.Object() : edge->end2.Object()) != vertex) return true;
      TObjectHeader* next = data->boundaryEdges.At((k + 1) % length);
      return next == (e == edges[0] ? edges[1] : edges[0]);
    };
    // Only the passages of the two edges matter, and the edges' cell lists
    // (one entry per passage) say how many there are. They are looked for
    // from both ends of the word at once and the reading stops when all are
    // seen (a cell with a removal just made starts right behind it).
    int unseen = EdgePassageCount(cell, edges[0]) + EdgePassageCount(cell, edges[1]);
    auto straightAt = [&](int k) {
      TObjectHeader* e = data->boundaryEdges.At(k);
      if (e != edges[0] && e != edges[1]) return true;
      --unseen;
      return passesStraight(k);
    };
    // A long word is read only near its ends; passages further in come from
    // its passage index: reading it for every vertex on it made the
    // reductions of a large diagram's spine quadratic.
    const int reach = length >= TCell::kIndexedWordLength ? TCell::kNearEndReach : length;
    int low = 0;
    for (int high = length - 1; unseen > 0 && low <= high && low < reach; ++low, --high) {
      if (!straightAt(low)) return 3;
      if (high != low && !straightAt(high)) return 3;
    }
    if (unseen == 0) return 1;
    int first[8];
    int second[8];
    const int n0 = TCell::PassagePositions(cell, edges[0], first, 8);
    const int n1 = TCell::PassagePositions(cell, edges[1], second, 8);
    if (n0 >= 0 && n1 >= 0) {
      for (int k = 0; k < n0; ++k)
        if (!passesStraight(first[k])) return 3;
      for (int k = 0; k < n1; ++k)
        if (!passesStraight(second[k])) return 3;
      return 1;
    }
    // Edges of many passages: the rest of the word is read.
    for (int high = length - 1 - low; unseen > 0 && low <= high; ++low, --high) {
      if (!straightAt(low)) return 3;
      if (high != low && !straightAt(high)) return 3;
    }
    return 1;
  }
  if (count == 1) {
    TObjectHeader* e = edges[0];
    if (!TEdge::IsLoop(e) && EdgePassageCount(cell, e) == 2 && CellAlgebraicPassages(cell, e) == 0) return 2;
  }
  return 3;
}

int EdgePassageKindAtVertex(const TObjectHeader* edge, const TObjectHeader* vertex) {
  int valency = TEdge::Valency(edge);
  if (valency == 0) return 0;
  int combined = 0;
  for (int i = 0; i < valency; ++i) {
    int kind = CellPassageKindAtVertex(TEdge::CellAt(edge, i), vertex);
    if (kind == 3 || combined == 2 || (i > 0 && kind == 2)) return 3;
    combined = kind;
  }
  return combined;
}

void ContractEdge(TComplex& complex, TObjectHeader* edge, TObjectHeader* vertex) {
  ContractEdgeIn(complex, nullptr, edge, vertex);
}

void ContractEdge(TSpine& spine, TObjectHeader* edge, TObjectHeader* vertex) {
  ContractEdgeIn(spine, spine.IsThickened() ? &spine : nullptr, edge, vertex);
}

int UniteCellsAlongEdge(TComplex& complex, TObjectHeader* a, TObjectHeader* b, TObjectHeader* edge) {
  if (a == b) return 0;
  THandle keepA(a);
  THandle keepB(b);
  THandle keepEdge(edge);
  int pa = TCell::FirstPassageOf(a, edge);
  int pb = TCell::FirstPassageOf(b, edge);
  if (pa < 0 || pb < 0) return 0;
  // The curves leave the edge across a: the sign of each pushed label
  // depends on the direction of a's passage along the edge as well as on
  // the passage it lands on.
  EdgeAddLabelsAroundCell(a, edge, pa);
  bool same = TCell::DirectionAt(a, pa) == TCell::DirectionAt(b, pb);
  TCell::CutAtPassage(a, pa, 0, &complex.Objects());
  // a takes over the rest of b's word, read backwards with each passage
  // turned round where both passed the edge the same way (rather than b's
  // word reversed in place first): b goes next, and the edges and vertices
  // lose b's entries the same way whatever order its word is in (each loses
  // its last occurrences of b).
  TCell::CutAtPassage(b, pb, 0, &complex.Objects());
  TCell::TakeOverWord(a, b, same ? 1 : 0);
  AttachToNewVertex(complex, a);
  complex.RemoveCell(b);
  RemoveEdge(complex, edge);
  return 1;
}

int CollapseFoldedLoopCell(TComplex& complex, TObjectHeader* edge) {
  THandle cell = TEdge::CellAt(edge, 0);
  if (TEdge::Valency(edge) != 2 || TEdge::CellAt(edge, 1).Object() != cell.Object()) {
    ReportInternalError("Reduction", 437);
    return 0;
  }
  if (TCell::BoundaryLength(cell) != 2 || !TEdge::IsLoop(edge) ||
      TCell::DirectionAt(cell, 0) == TCell::DirectionAt(cell, 1)) {
    return 0;
  }
  // The disc folded along e (word e e^-1) closes up to a sphere whose seam
  // is e, and e being a loop pinches the seam's two ends together: the
  // closure is S^2 with two points identified, homotopy equivalent to
  // S^2 v S^1 (chi 1 = V - E + F, H_1 = Z). A sphere attached at the vertex
  // alone (chi 2, H_1 = 0) would lose the circle, and the complex keeps no
  // edge without cells to hold it, so the edge is no superfluous edge: the
  // fold stays.
  static_cast<void>(complex);
  return 0;
}

namespace {

// Whether the vertex is superfluous; its two edges when it is.
bool IsSuperfluousVertex(TObjectHeader* v, THandle& e0, THandle& e1) {
  if (TVertex::Valency(v) != 2 || TVertex::HasAttachedCell(v)) return false;
  e0 = TVertex::EdgeAt(v, 0);
  e1 = TVertex::EdgeAt(v, 1);
  if (!e0.IsValid() || !e1.IsValid() || e0.Object() == e1.Object()) return false;
  // EdgePassageKindAtVertex is 1 for both exactly when both have cells and
  // every cell around either passes straight through v. A cell around both
  // (every one, when v is superfluous) is read once, not once per passage of
  // each edge: on a long cell that reading is the cost of the test.
  if (TEdge::Valency(e0) == 0 || TEdge::Valency(e1) == 0) return false;
  std::array<const TObjectHeader*, 8> read{};
  std::size_t readCount = 0;
  for (const THandle* edge : {&e0, &e1}) {
    const TObjectList& cells = TEdge::Of(edge->Object())->cellList;
    for (int i = 0; i < cells.Count(); ++i) {
      const TObjectHeader* cell = cells.At(i);
      if (std::find(read.begin(), read.begin() + readCount, cell) != read.begin() + readCount) continue;
      if (CellPassageKindAtVertex(cell, v) != 1) return false;
      if (readCount < read.size()) read[readCount++] = cell;
    }
  }
  return true;
}

// Whether the vertex is a needle; its edge when it is.
bool IsNeedle(TObjectHeader* v, THandle& e) {
  if (TVertex::Valency(v) != 1 || TVertex::HasAttachedCell(v)) return false;
  e = TVertex::EdgeAt(v, 0);
  const int valency = TEdge::Valency(e);
  return valency == 0 || valency == 2;
}

// Contracts the edge at v into its other end and returns that end (the
// survivor, which may have been released with the edge).
TObjectHeader* ContractIntoOtherEnd(TComplex& complex, TSpine* thick, TObjectHeader* v, const THandle& e, int move) {
  const int end = TEdge::EndNumber(e, v);
  TObjectHeader* survivor = end != 0 ? TEdge::End(e, end == 1 ? 2 : 1).Object() : nullptr;
  complex.Objects().SetCreationTag(move);
  ContractEdgeIn(complex, thick, e, v);
  return survivor;
}

// The first vertex in object order that `removable` accepts (with the edge to
// contract) is contracted into the edge's other end: a superfluous vertex or
// a needle. With a scan, resumed from the last call (TVertexReductionScan).
template <typename Removable>
int RemoveAtFirstVertexIn(TComplex& complex, TSpine* thick, TVertexReductionScan* scan, int move,
                          Removable removable) {
  TObjectManager& objects = complex.Objects();
  TStopPoll poll;  // as in RemoveSuperfluousEdgeIn
  THandle e;
  TObjectHeader* v = nullptr;
  if (scan != nullptr && scan->started) {
    // Only the survivor of the last contraction can have changed among the
    // vertices already scanned; the first removable one is it, or lies ahead.
    TObjectHeader* w = scan->recheck;
    scan->recheck = nullptr;
    if (w != nullptr && scan->WasScanned(w) && objects.Contains(w) && removable(w, e)) {
      scan->ForgetScanned(w);
      scan->recheck = ContractIntoOtherEnd(complex, thick, w, e, move);
      return 1;
    }
    // The resume point is held, so it cannot have been freed; gone from the
    // list, the scan starts again from the first vertex. (No First call
    // otherwise: the first vertex may lie far behind the resume point.)
    if (!scan->resume.IsValid()) return 0;
    v = objects.Contains(scan->resume.Object()) ? scan->resume.Object() : objects.First(kVertexKind);
  } else {
    v = objects.First(kVertexKind);
  }
  if (scan != nullptr) scan->started = true;
  for (; v != nullptr; v = objects.Next(v)) {
    poll.Step();
    if (!removable(v, e)) {
      if (scan != nullptr) scan->NoteScanned(v);
      continue;
    }
    if (scan != nullptr) scan->resume = THandle(objects.Next(v));
    TObjectHeader* survivor = ContractIntoOtherEnd(complex, thick, v, e, move);
    if (scan != nullptr) scan->recheck = survivor;
    return 1;
  }
  if (scan != nullptr) scan->resume = THandle();
  return 0;
}

int RemoveSuperfluousVertexIn(TComplex& complex, TSpine* thick, TVertexReductionScan* scan = nullptr) {
  return RemoveAtFirstVertexIn(complex, thick, scan, kSuperfluousVertexMove, [](TObjectHeader* v, THandle& e0) {
    THandle e1;
    return IsSuperfluousVertex(v, e0, e1);
  });
}

int RemoveSuperfluousEdgeIn(TComplex& complex, TSpine* thick, TSuperfluousEdgeScan* scan = nullptr) {
  TObjectManager& objects = complex.Objects();
  // The scan starts again from the first edge after every removal (unless
  // it resumes, TSuperfluousEdgeScan), and on a large spine it passes many
  // edges that cannot go, so it polls as it runs (between two removals
  // alone would be too seldom).
  TStopPoll poll;
  TObjectHeader* e = nullptr;
  if (scan != nullptr && scan->started) {
    // No First call unless needed: the first edge may lie far behind.
    if (!scan->resume.IsValid()) return 0;
    e = objects.Contains(scan->resume.Object()) ? scan->resume.Object() : objects.First(kEdgeKind);
  } else {
    e = objects.First(kEdgeKind);
    if (scan != nullptr) scan->refused = false;
  }
  if (scan != nullptr) scan->started = true;
  for (; e != nullptr; e = objects.Next(e)) {
    poll.Step();
    if (TEdge::Valency(e) != 2) continue;
    THandle c0 = TEdge::CellAt(e, 0);
    THandle c1 = TEdge::CellAt(e, 1);
    objects.SetCreationTag(kSuperfluousEdgeMove);
    int done = 0;
    if (c0.Object() == c1.Object()) {
      // A cell folded over a loop: not reducible (CollapseFoldedLoopCell
      // says why), thickened or not.
      done = CollapseFoldedLoopCell(complex, e);
    } else {
      if (scan != nullptr) scan->resume = THandle(objects.Next(e));
      done = thick != nullptr ? UniteAcrossThickEdge(*thick, c0, c1, e) : UniteCellsAlongEdge(complex, c0, c1, e);
      if (done == 0 && scan != nullptr) scan->refused = true;
    }
    if (done != 0) {
      // An edge refused behind the resume point may be accepted now.
      if (scan != nullptr && scan->refused) scan->started = false;
      return 1;
    }
  }
  if (scan != nullptr) scan->resume = THandle();
  return 0;
}

int RemoveNeedleIn(TComplex& complex, TSpine* thick, TVertexReductionScan* scan = nullptr) {
  return RemoveAtFirstVertexIn(complex, thick, scan, kNeedleMove, IsNeedle);
}

TSpine* ThickOrNull(TSpine& spine) { return spine.IsThickened() ? &spine : nullptr; }

}  // namespace

int RemoveSuperfluousVertex(TComplex& complex) { return RemoveSuperfluousVertexIn(complex, nullptr); }
int RemoveSuperfluousEdge(TComplex& complex) { return RemoveSuperfluousEdgeIn(complex, nullptr); }
int RemoveNeedle(TComplex& complex) { return RemoveNeedleIn(complex, nullptr); }

int RemoveSuperfluousVertex(TSpine& spine) { return RemoveSuperfluousVertexIn(spine, ThickOrNull(spine)); }
int RemoveSuperfluousVertex(TSpine& spine, TVertexReductionScan& scan) {
  return RemoveSuperfluousVertexIn(spine, ThickOrNull(spine), &scan);
}
int RemoveSuperfluousEdge(TSpine& spine) { return RemoveSuperfluousEdgeIn(spine, ThickOrNull(spine)); }
int RemoveSuperfluousEdge(TSpine& spine, TSuperfluousEdgeScan& scan) {
  return RemoveSuperfluousEdgeIn(spine, ThickOrNull(spine), &scan);
}
int RemoveNeedle(TSpine& spine) { return RemoveNeedleIn(spine, ThickOrNull(spine)); }
int RemoveNeedle(TSpine& spine, TVertexReductionScan& scan) { return RemoveNeedleIn(spine, ThickOrNull(spine), &scan); }

int UniteThickCells(TSpine& spine, TObjectHeader* a, TObjectHeader* b, int position, TObjectHeader** united) {
  if (!spine.IsThickened() || TThickCell::Of(a) == nullptr || TThickCell::Of(b) == nullptr || a == b) return 0;
  THandle cellA = TThickCell::Part(a, 1);
  THandle cellB = TThickCell::Part(b, 1);
  THandle edge = TCell::EdgeAt(cellA, position);
  if (!edge.IsValid() || !EdgeBoundsCell(cellB, edge) || TEdge::Valency(edge) != 2) return 0;
  THandle keep(a);
  if (UniteAcrossThickEdge(spine, cellA, cellB, edge) == 0) return 0;
  if (united != nullptr) *united = a;
  return 1;
}
