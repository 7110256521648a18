// The thickening of a spine and its boundary surfaces.
//
// A special spine P is the spine of the 3-manifold M obtained by thickening
// it: every edge becomes a thick edge with three sides, every 2-cell a thick
// cell with a "+" and a "-" copy (thickedge.h, thickcell.h). The copies, glued
// along the sides, are the cells of the boundary of M, and the classes of
// copies that meet along sides are its boundary surfaces. Each true vertex
// contributes four boundary vertices, each edge three boundary edges and each
// cell two boundary cells, so the boundary's Euler characteristic is
// 4V - 3E + 2F = 2(V - E + F) = 2 chi(P) for a special spine (E = 2V).
//
// The construction succeeds exactly when P thickens to a 3-manifold: every
// vertex of valency 4, every edge of valency 3, every cell with a boundary
// word, the corners at each vertex forming the complete graph on its four
// edge ends, and every cell two-sided. A failed thickening leaves nothing
// behind (except in the mode that keeps the surfaces for a report).
//
// Orientability is decided on the details of the spine (the tetrahedra dual
// to its vertices), whose orientation marks must spread without conflict.
//
// Removing a thick cell (the moves remove cells from a thickened spine) keeps
// the boundary surfaces right: removing a 2-cell drills an arc through M that
// crosses it, so the boundary surfaces on its two sides are joined (or one
// surface gets a handle). Every condition the removal relies on is checked
// before anything is changed, so it either completes or leaves the spine as it
// was.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/flat_pointer_map.h"
#include "foundation/heap_string.h"
#include "foundation/pointer_set.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/edge.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "model/stopped_spine_bin.h"
#include "model/thickening_orientation.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"

namespace {

constexpr const char* kSpineThickeningSource = "spine_thickening";
constexpr int kMessageVertexValency = 443;
constexpr int kMessageThickenable = 444;
constexpr int kMessageEmptySpine = 157;

// Classes of the cells of a complex that meet along edges, each listed
// breadth-first from its first cell, the classes in the order of their first
// cells in the complex. claim(object) records that a cell (or null, a missing
// wing, which joins the first class that meets one) is in a class, and says
// whether it was in none before.
template <typename TClaim>
void WalkCellGroups(const TComplex& complex, TStopPoll& poll, std::vector<std::vector<TObjectHeader*>>& groups,
                    TClaim claim) {
  const TObjectManager& objects = complex.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    TObjectHeader* start = objects.At(k);
    if (start == nullptr || start->kind != kCellKind || !claim(start)) continue;
    // The walk fills the thread's scratch; the group is then one block of
    // its own size instead of a vector grown cell by cell.
    thread_local std::vector<TObjectHeader*> walk;
    std::vector<TObjectHeader*>& group = walk;
    group.assign(1, start);
    // The words and the edges' cell lists are read in place: a boundary
    // surface is walked whole after every removal that may split it.
    for (std::size_t i = 0; i < group.size(); ++i) {
      const TCell* cell = TCell::Of(group[i]);
      const TObjectListBody* word = cell != nullptr && cell->type == 1 ? cell->boundaryEdges.Body() : nullptr;
      const std::uint32_t length = word == nullptr ? 0 : word->count;
      poll.Steps(length + 1);
      for (std::uint32_t p = 0; p < length; ++p) {
        const TEdge* edge = TEdge::Of(reinterpret_cast<TObjectHeader*>(word->At(p)));
        const TObjectListBody* wings = edge == nullptr ? nullptr : edge->cellList.Body();
        const std::uint32_t valency = wings == nullptr ? 0 : wings->count;
        // Half the entries are the cell itself, claimed already: no look-up.
        for (std::uint32_t w = 0; w < valency; ++w) {
          TObjectHeader* neighbour = reinterpret_cast<TObjectHeader*>(wings->At(w));
          if (neighbour != cell && claim(neighbour)) group.push_back(neighbour);
        }
      }
    }
    groups.emplace_back(group.begin(), group.end());
  }
}

// WalkCellGroups with a set of the cells in a class.
std::vector<std::vector<TObjectHeader*>> CellGroups(const TComplex& complex, TStopPoll& poll) {
  std::vector<std::vector<TObjectHeader*>> groups;
  TPointerSet seen(static_cast<std::size_t>(complex.Objects().CountOfKind(kCellKind)));
  WalkCellGroups(complex, poll, groups, [&seen](TObjectHeader* object) { return seen.Insert(object); });
  return groups;
}

// The surfaces are collected from a scratch complex made by the thickening
// just now: its copies, sides and corner vertices are new, with clear scratch
// marks. One bit of a mark then answers "seen already?" where a hash set
// costs a look-up per object: the cells' bit is "in a group", the members'
// bit is "listed for the surface being built". Both are cleared again before
// the collection ends, so the objects leave it as they came.
constexpr int kSurfaceMarkSlot = 3;
constexpr std::uint8_t kSurfaceGroupedBit = 1;
constexpr std::uint8_t kSurfaceListedBit = 2;

// True when no object of the complex carries a bit of the surface mark (else
// the hash sets are used and the marks left alone).
bool SurfaceMarksClear(const TComplex& complex, TStopPoll& poll) {
  const TObjectManager& objects = complex.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    poll.Step();
    const TObjectHeader* object = objects.At(k);
    if (object != nullptr && object->marks[kSurfaceMarkSlot] != 0) return false;
  }
  return true;
}

// Sets the bit; true when it was clear.
bool TakeSurfaceMark(TObjectHeader* object, std::uint8_t bit) {
  std::uint8_t& mark = object->marks[kSurfaceMarkSlot];
  if ((mark & bit) != 0) return false;
  mark = static_cast<std::uint8_t>(mark | bit);
  return true;
}

void DropSurfaceMarks(const std::vector<TObjectHeader*>& objects, std::uint8_t bit) {
  for (TObjectHeader* object : objects) {
    if (object == nullptr) continue;
    std::uint8_t& mark = object->marks[kSurfaceMarkSlot];
    mark = static_cast<std::uint8_t>(mark & ~bit);
  }
}

// The groups' cells lose their "in a group" bit however the collection ends
// (a stop during the grouping included).
class TSurfaceGroupMarks {
 public:
  // Inactive: the marks were not taken, and are not touched.
  TSurfaceGroupMarks(const std::vector<std::vector<TObjectHeader*>>& groups, bool active)
      : groups_(active ? &groups : nullptr) {}
  ~TSurfaceGroupMarks() { Drop(); }
  TSurfaceGroupMarks(const TSurfaceGroupMarks&) = delete;
  TSurfaceGroupMarks& operator=(const TSurfaceGroupMarks&) = delete;
  // While the cells are certainly alive (before the scratch complex lets go).
  void Drop() {
    if (groups_ == nullptr) return;
    for (const std::vector<TObjectHeader*>& group : *groups_) DropSurfaceMarks(group, kSurfaceGroupedBit);
    groups_ = nullptr;
  }

 private:
  const std::vector<std::vector<TObjectHeader*>>* groups_;
};

// CellGroups with the "in a group" bit for the set (the complex's marks are
// clear): the same groups in the same order.
void CellGroupsByMarks(const TComplex& complex, TStopPoll& poll, std::vector<std::vector<TObjectHeader*>>& groups) {
  bool nullSeen = false;
  WalkCellGroups(complex, poll, groups, [&nullSeen](TObjectHeader* object) {
    return object == nullptr ? !std::exchange(nullSeen, true) : TakeSurfaceMark(object, kSurfaceGroupedBit);
  });
}

// CellGroups of a boundary surface, which is walked whole after every
// removal that may split it: by the "in a group" bit where the surface's
// marks are clear (the same groups in the same order), the set otherwise.
// Every bit taken is dropped again however the grouping ends.
std::vector<std::vector<TObjectHeader*>> SurfaceCellGroups(const TComplex& surface, TStopPoll& poll) {
  if (!SurfaceMarksClear(surface, poll)) return CellGroups(surface, poll);
  std::vector<std::vector<TObjectHeader*>> groups;
  std::vector<TObjectHeader*> claimed;
  claimed.reserve(static_cast<std::size_t>(std::max(0, surface.Objects().CountOfKind(kCellKind))));
  struct TDropClaimed {
    std::vector<TObjectHeader*>& cells;
    ~TDropClaimed() { DropSurfaceMarks(cells, kSurfaceGroupedBit); }
  } drop{claimed};
  bool nullSeen = false;
  WalkCellGroups(surface, poll, groups, [&nullSeen, &claimed](TObjectHeader* object) {
    if (object == nullptr) return !std::exchange(nullSeen, true);
    if (!TakeSurfaceMark(object, kSurfaceGroupedBit)) return false;
    claimed.push_back(object);
    return true;
  });
  return groups;
}

// ListSurfaceCellMembers with the "listed" bit for the set.
void ListSurfaceCellMembersByMarks(TObjectHeader* cell, std::vector<TObjectHeader*>& order) {
  const TCell* c = TCell::Of(cell);
  if (c == nullptr) return;
  if (TakeSurfaceMark(cell, kSurfaceListedBit)) order.push_back(cell);
  const int length = TCell::BoundaryLength(cell);
  for (int i = 0; i < length; ++i) {
    TObjectHeader* edge = c->boundaryEdges.At(i);
    if (edge == nullptr) continue;
    if (TakeSurfaceMark(edge, kSurfaceListedBit)) order.push_back(edge);
    const TEdge* e = TEdge::Of(edge);
    if (e == nullptr) continue;
    for (TObjectHeader* vertex : {e->end1.Object(), e->end2.Object()})
      if (vertex != nullptr && TakeSurfaceMark(vertex, kSurfaceListedBit)) order.push_back(vertex);
  }
}

// The objects of a kind, in the manager's order (a snapshot that stays valid
// while new objects are appended).
std::vector<TObjectHeader*> ObjectsOfKind(const TComplex& complex, int kind) {
  std::vector<TObjectHeader*> objects;
  const TObjectManager& manager = complex.Objects();
  objects.reserve(static_cast<std::size_t>(std::max(0, manager.CountOfKind(kind))));
  for (int k = 0; k < manager.Count(); ++k) {
    TObjectHeader* object = manager.At(k);
    if (object != nullptr && object->kind == kind) objects.push_back(object);
  }
  return objects;
}

void AddLabelsOf(TObjectHeader* target, const TObjectHeader* source) {
  int labels[4];
  if (!TEdge::LabelsAreZero(source, labels)) TEdge::AddLabels(target, labels, 1);
}

// TComplex::AddCellWithBoundary with the surface's members kept in a hash set
// instead of searched for in its list, which made collecting a surface
// quadratic in its size: the cell, the edges of its passages and their ends
// join the surface, each once.
// The cell, the edges of its passages and their ends that are not members
// yet, appended to order in the order they join the surface. The word and the
// ends are read in place: the word holds its edges and the edges their ends,
// and registering changes neither.
void ListSurfaceCellMembers(TObjectHeader* cell, TPointerSet& members, std::vector<TObjectHeader*>& order) {
  const TCell* c = TCell::Of(cell);
  if (c == nullptr) return;
  if (members.Insert(cell)) order.push_back(cell);
  const int length = TCell::BoundaryLength(cell);
  for (int i = 0; i < length; ++i) {
    TObjectHeader* edge = c->boundaryEdges.At(i);
    const TEdge* e = TEdge::Of(edge);
    if (edge == nullptr) continue;
    if (members.Insert(edge)) order.push_back(edge);
    if (e == nullptr) continue;
    for (TObjectHeader* vertex : {e->end1.Object(), e->end2.Object()})
      if (vertex != nullptr && members.Insert(vertex)) order.push_back(vertex);
  }
}

// The loose edges and their ends that are not members yet, appended to order.
void ListLooseEdgeMembers(const std::vector<TObjectHeader*>& edges, TPointerSet& members,
                          std::vector<TObjectHeader*>& order) {
  for (TObjectHeader* edge : edges) {
    if (!members.Insert(edge)) continue;
    order.push_back(edge);
    const TEdge* e = TEdge::Of(edge);
    if (e == nullptr) continue;
    for (TObjectHeader* end : {e->end1.Object(), e->end2.Object()})
      if (end != nullptr && members.Insert(end)) order.push_back(end);
  }
}

void AddCellToSurface(TComplex& surface, TObjectHeader* cell, TPointerSet& members) {
  if (TCell::Of(cell) == nullptr) return;
  THandle keep(cell);
  // The copies that the thickening built had their corners joined then.
  if (!TCell::CornersJoined(cell)) TCell::JoinCorners(cell);
  std::vector<TObjectHeader*> order;
  ListSurfaceCellMembers(cell, members, order);
  for (TObjectHeader* object : order) surface.Objects().Register(object);
}

// Takes an edge out of whichever complex holds it.
void RemoveEdgeWhereHeld(TObjectHeader* edge) {
  if (edge == nullptr) return;
  THandle keep(edge);
  TObjectManager* holder = ManagerOfObject(edge);
  RemoveEdgeFromManager(holder, edge);
  if (holder != nullptr) holder->Unregister(edge);
}

}  // namespace

// ---- Vertex check and construction ---------------------------------------------------------

int ThickeningVertexCheck(const TObjectHeader* vertex) {
  int valency = TVertex::Valency(vertex);
  if (valency == 4) return 1;
  TString message;
  message.FormatResource(kMessageVertexValency, ObjectDisplayName(vertex),
                         static_cast<unsigned>(valency));
  ReportStatus(message, kHeadingThickeningError);
  return 0;
}

int TSpine::CheckVerticesForThickening(TComplex& scratch, const TWingPassages* wings) {
  return CheckVerticesForThickening(scratch, wings, nullptr, nullptr);
}

int TSpine::CheckVerticesForThickening(TComplex& scratch, const TWingPassages* wings,
                                       std::vector<TObjectHeader*>* cellsOut,
                                       std::vector<TObjectHeader*>* thickCellsOut) {
  TStopPoll poll;
  for (TObjectHeader* vertex : ObjectsOfKind(*this, kVertexKind)) {
    poll.Step();
    if (ThickeningVertexCheck(vertex) == 0) return 0;
  }
  std::vector<TObjectHeader*> edges = ObjectsOfKind(*this, kEdgeKind);
  std::vector<TObjectHeader*> cells = ObjectsOfKind(*this, kCellKind);
  // Sized ahead: a thick edge per edge and a thick cell per cell here; in the
  // scratch complex three sides per edge, about two corners per edge and two
  // copies per cell.
  Objects().Reserve(Objects().Count() + static_cast<int>(edges.size() + cells.size()));
  scratch.Objects().Reserve(scratch.Objects().Count() +
                            static_cast<int>(5 * edges.size() + 2 * cells.size()));
  TThickEdgeIndex thickEdgeOf;
  thickEdgeOf.Reserve(edges.size());
  for (TObjectHeader* edge : edges) {
    poll.Step();
    TObjectHeader* thickEdge = Objects().CreateObject(kThickEdgeKind);
    if (TThickEdge::Build(thickEdge, edge, scratch, wings) == 0) return 0;
    if (edge != nullptr && thickEdgeOf.Find(edge) == nullptr) thickEdgeOf[edge] = thickEdge;
  }
  std::vector<TObjectHeader*> thickCells;
  if (thickCellsOut != nullptr) thickCells.reserve(cells.size());
  for (TObjectHeader* cell : cells) {
    poll.Steps(static_cast<unsigned>(TCell::BoundaryLength(cell)) + 1);
    TObjectHeader* thickCell = Objects().CreateObject(kThickCellKind);
    if (TThickCell::Build(thickCell, cell, *this, scratch, &thickEdgeOf) == 0) return 0;
    if (thickCellsOut != nullptr) thickCells.push_back(thickCell);
  }
  // The spine's cells are as they were, and the thick cells (the thickening
  // starts without any) stand in the manager in the order they were made.
  if (cellsOut != nullptr) *cellsOut = std::move(cells);
  if (thickCellsOut != nullptr) *thickCellsOut = std::move(thickCells);
  return 1;
}

void TSpine::CollectBoundarySurfaces(TComplex& scratch) { CollectBoundarySurfaces(scratch, false); }

void TSpine::CollectBoundarySurfaces(TComplex& scratch, bool cornersJoined) {
  TStopPoll poll;
  const bool byMarks = SurfaceMarksClear(scratch, poll);
  std::vector<std::vector<TObjectHeader*>> groups;
  TSurfaceGroupMarks groupMarks(groups, byMarks);
  if (byMarks)
    CellGroupsByMarks(scratch, poll, groups);
  else
    groups = CellGroups(scratch, poll);
  // A null member (a missing wing) belongs to a group too.
  const std::size_t* nullGroup = nullptr;
  std::size_t nullGroupValue = 0;
  for (std::size_t g = 0; g < groups.size() && nullGroup == nullptr; ++g) {
    if (std::find(groups[g].begin(), groups[g].end(), nullptr) != groups[g].end()) {
      nullGroupValue = g;
      nullGroup = &nullGroupValue;
    }
  }

  // Edges that lie on a group's cells but on none of their passages join the
  // surface of each group they touch, in the order of the scratch complex.
  // An edge's wings pass it in their words, so an edge with a wing in a group
  // is listed with that wing's passages already; only a missing wing (and
  // with it every edge of fewer than two wings) brings an edge of its own,
  // and without a null member there is none to look for.
  std::vector<std::vector<TObjectHeader*>> loose(groups.size());
  if (nullGroup != nullptr) {
    // The group of each cell, the first one that holds it.
    TFlatPointerMap<std::size_t> groupOf;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (const TObjectHeader* cell : groups[g])
        if (cell != nullptr && groupOf.Find(cell) == nullptr) groupOf[cell] = g;
    }
    for (TObjectHeader* edge : ObjectsOfKind(scratch, kEdgeKind)) {
      poll.Step();
      std::size_t touched[2];
      int count = 0;
      for (int w = 0; w < 2; ++w) {
        const TObjectHeader* wing = TEdge::CellAt(edge, w).Object();
        const std::size_t* found = wing == nullptr ? nullGroup : groupOf.Find(wing);
        if (found == nullptr) continue;
        if (count == 1 && touched[0] == *found) continue;
        touched[count++] = *found;
      }
      for (int k = 0; k < count; ++k) loose[touched[k]].push_back(edge);
    }
  }

  // Nothing is changed until here; the surfaces are built without polling so
  // that a stop never leaves a half-built boundary.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    TComplex* surface = NewBoundarySurface();
    ObjectSetNumber(surface->Component(), ++lastBoundaryNumber_);
    if (byMarks && cornersJoined && nullGroup == nullptr) {
      // As the joined case below, with the "listed" bit for the set: no
      // loose edges (there is no null member), and each surface's bits are
      // cleared before the next one is listed.
      std::vector<TObjectHeader*> order;
      order.reserve(4 * groups[g].size());
      for (TObjectHeader* cell : groups[g]) ListSurfaceCellMembersByMarks(cell, order);
      DropSurfaceMarks(order, kSurfaceListedBit);
      surface->Objects().Reserve(static_cast<int>(order.size()));
      for (TObjectHeader* object : order) surface->Objects().Register(object);
      continue;
    }
    // Sized ahead for a cell, its edges and their ends: the set is filled
    // once per surface and would otherwise rehash several times.
    std::size_t passages = 0;
    for (const TObjectHeader* cell : groups[g]) passages += static_cast<std::size_t>(TCell::BoundaryLength(cell));
    TPointerSet members(4 * groups[g].size() + 3 * std::max(loose[g].size(), passages / 2));
    const bool joined = std::all_of(groups[g].begin(), groups[g].end(), [](const TObjectHeader* cell) {
      return TCell::Of(cell) == nullptr || TCell::CornersJoined(cell);
    });
    if (joined) {
      // No corner needs joining (the build joined them): the members are
      // listed first, in the order they join, and the surface is sized for
      // them once instead of growing as they come.
      std::vector<TObjectHeader*> order;
      order.reserve(4 * groups[g].size());
      for (TObjectHeader* cell : groups[g]) ListSurfaceCellMembers(cell, members, order);
      ListLooseEdgeMembers(loose[g], members, order);
      surface->Objects().Reserve(static_cast<int>(order.size()));
      for (TObjectHeader* object : order) surface->Objects().Register(object);
      continue;
    }
    for (TObjectHeader* cell : groups[g]) AddCellToSurface(*surface, cell, members);
    std::vector<TObjectHeader*> order;
    ListLooseEdgeMembers(loose[g], members, order);
    for (TObjectHeader* object : order) surface->Objects().Register(object);
  }
  groupMarks.Drop();
  // The cells leave the scratch complex with everything else.
  scratch.Objects().Reset();
}

int TSpine::Thicken(int mode, TThickeningReport* report) {
  try {
    return ThickenSteps(mode, report);
  } catch (const TComputationStopped&) {
    // A stopped thickening leaves nothing behind, as a failed one does.
    RemoveThickObjects();
    throw;
  }
}

int TSpine::ThickenSteps(int mode, TThickeningReport* report) {
  Objects().SetCreationTag(1);
  if (IsThickened()) return 1;
  // What a failed thickening kept for its report goes before a new one starts.
  RemoveThickObjects();
  if (IsEmpty()) {
    ReportStatusIdId(kHeadingThickeningError, kMessageEmptySpine);
    return 0;
  }
  if (report != nullptr) {
    report->failedCount = -1;
    report->cells.clear();
  }
  // A stop during the thickening sets the half-filled scratch complex aside
  // (see stopped_spine_bin.h) instead of tearing it down while the user waits.
  TWorkComplex scratchHolder;
  TComplex& scratch = *scratchHolder;
  scratch.Objects().SetCreationTag(1);
  const TWingPassages wings = IndexWingPassages(*this);
  TThickeningOrientation orientation;
  std::vector<TObjectHeader*> cells;
  std::vector<TObjectHeader*> thickCells;
  int result = CheckVerticesForThickening(scratch, &wings, &cells, &thickCells);
  if (result == 1) {
    if (report != nullptr) report->failedCount = 0;
    TStopPoll poll;
    std::vector<signed char> forward;
    std::vector<signed char>* const turns = mode != 2 ? &forward : nullptr;
    if (turns != nullptr) orientation.Reserve(static_cast<std::size_t>(std::max(0, Objects().CountOfKind(kEdgeKind))));
    for (std::size_t i = 0; i < cells.size() && i < thickCells.size(); ++i) {
      poll.Steps(static_cast<unsigned>(TCell::BoundaryLength(cells[i])) + 1);
      if (report != nullptr)
        report->cells.push_back({0, ObjectNumber(cells[i]), TCell::BoundaryLength(cells[i])});
      if (TThickCell::BuildAll(thickCells[i], scratch, &wings, turns) == 1) {
        if (turns != nullptr) orientation.AddCell(TThickCell::Of(thickCells[i])->cell.Object(), forward, poll);
        continue;
      }
      result = 0;
      if (report != nullptr) {
        ++report->failedCount;
        report->cells.back().failed = 1;
      } else if (mode != 3) {
        break;
      }
    }
    if (cells.size() != thickCells.size()) orientation.Decline();
  }
  if (result == 1) {
    // Every copy had its corners joined by BuildAll.
    CollectBoundarySurfaces(scratch, true);
    // A later component that fails fails the chain; its cells are counted
    // with this one's, or a chain whose head thickens would report none.
    TThickeningReport rest;
    if (next_ != nullptr && next_->Thicken(1, report != nullptr ? &rest : nullptr) == 0) {
      if (report != nullptr) {
        report->failedCount = rest.failedCount < 0 ? -1 : report->failedCount + rest.failedCount;
        for (TThickeningCellEntry entry : rest.cells) {
          ++entry.component;
          report->cells.push_back(entry);
        }
      }
      RemoveThickObjects();
      return 0;
    }
    ReportStatusId(kMessageThickenable);
    if (mode != 2) {
      orientable_ = orientation.Orientability(*this);
      if (orientable_ < 0) {
        // The details are only a means here; their messages would bury the
        // thickening's own.
        SuppressStatus();
        orientable_ = ComputeOrientability();
        UnsuppressStatus();
      }
      // The labeled molecule: the spine as one exceptional atom, an atom for
      // each torus of its boundary.
      molecule_->BuildBoundaryAtoms();
      molecule_->SetVertexCount(Objects().CountOfKind(kVertexKind));
      if (molecule_->HasVirtualAtom() != 0) {
        int k = 0;
        for (int i = 0; i < BoundaryCount(); ++i)
          if (BoundarySurfaceClass(BoundarySurfaceAt(i)) == 2) FirstMoleculeEdgeObject(BoundarySurfaceAt(i), ++k);
      }
    }
  } else if (mode == 3) {
    CollectBoundarySurfaces(scratch);
  } else {
    RemoveThickObjects();
  }
  if (result == 0 && report != nullptr && report->failedCount >= 0) CountLaterThickeningFailures(*report);
  return result;
}

void TSpine::CountLaterThickeningFailures(TThickeningReport& report) {
  // Each later component is thickened on its own, cut from the rest of the
  // chain for the time, and left as unthickened as the chain is.
  int component = 0;
  for (TSpine* spine = next_; spine != nullptr && report.failedCount >= 0; spine = spine->next_) {
    ++component;
    TSpine* const rest = spine->next_;
    spine->next_ = nullptr;
    TThickeningReport alone;
    int thickened = 0;
    try {
      thickened = spine->Thicken(1, &alone);
    } catch (...) {
      spine->next_ = rest;
      throw;
    }
    spine->next_ = rest;
    if (thickened == 1) {
      spine->RemoveThickObjects();
      continue;
    }
    if (alone.failedCount < 0) {
      report.failedCount = -1;
      break;
    }
    report.failedCount += alone.failedCount;
    for (TThickeningCellEntry entry : alone.cells) {
      entry.component = component;
      report.cells.push_back(entry);
    }
  }
}

bool TSpine::IsThickened() const {
  for (const TSpine* spine = this; spine != nullptr; spine = spine->next_)
    if (spine->BoundaryCount() == 0) return false;
  return true;
}

// ---- Removal --------------------------------------------------------------------------------

int RemoveThickEdge(TSpine& spine, TObjectHeader* thickEdge, int keepEdge) {
  if (TThickEdge::Of(thickEdge) == nullptr || !spine.Objects().Contains(thickEdge)) return 0;
  THandle keep(thickEdge);
  for (int k = 2; k >= 0; --k) {
    THandle side = TThickEdge::Side(thickEdge, k);
    if (!side.IsValid()) continue;
    TThickEdge::Detach(thickEdge, side);
    // As DetachObjectFromBoundary and then ReleaseEdgeObject, but an edge that
    // its surface has released is not released twice more (each a no-op).
    TComplex* surface = TEdge::Of(side) != nullptr ? spine.BoundarySurfaceOf(side) : nullptr;
    if (surface != nullptr) {
      ReleaseEdgeObject(&surface->Objects(), side);
      surface->Objects().Unregister(side);
    } else {
      spine.DetachObjectFromBoundary(side);
      ReleaseEdgeObject(nullptr, side);
    }
  }
  if (keepEdge == 0) {
    THandle edge = TThickEdge::Edge(thickEdge);
    if (edge.IsValid()) {
      RemoveEdgeFromManager(&spine.Objects(), edge);
      spine.Objects().Unregister(edge);
    }
  }
  ObjectReleaseByKind(thickEdge);
  return 1;
}

int RemoveThickCellParts(TSpine& spine, TObjectHeader* thickCell, int keepCell) {
  if (TThickCell::Of(thickCell) == nullptr || !spine.Objects().Contains(thickCell)) return 0;
  THandle keep(thickCell);
  for (int part = 2; part <= 3; ++part) {
    THandle copy = TThickCell::Part(thickCell, part);
    if (TComplex* surface = spine.BoundarySurfaceOf(copy)) surface->RemoveCell(copy);
  }
  if (keepCell == 0) spine.RemoveCell(TThickCell::Part(thickCell, 1));
  ObjectReleaseByKind(thickCell);
  return 1;
}

void TSpine::RemoveThickObjects() {
  // Thick objects hold the sides and copies; letting go of them first leaves
  // the surfaces to be emptied whole.
  for (int k = Objects().Count() - 1; k >= 0; --k) {
    TObjectHeader* object = Objects().At(k);
    int kind = ObjectKind(object);
    if (kind != kThickReservedKind && kind != kThickEdgeKind && kind != kThickCellKind) continue;
    THandle keep(object);
    ObjectReleaseByKind(object);
    Objects().UnregisterAt(k);
  }
  ClearBoundaries();
}

namespace {

// The thick edges that a removal has looked up, and the sides it found the
// cell's copies to run along. A found thick edge stays the first one that
// holds its object until the removal takes it away or detaches the object
// from it, and the removal forgets it then. The memo is searched linearly,
// so it stops growing past a few entries; a look-up past them reads the
// object's own link (thick_slot.h).
class TThickEdgeMemo {
 public:
  explicit TThickEdgeMemo(const TComplex& spine) : spine_(spine) {}

  THandle ThickEdge(const TObjectHeader* object) {
    for (const TEntry* entry = begin(); entry != end(); ++entry)
      if (entry->object == object) return THandle(entry->thickEdge);
    THandle found = ThickEdgeOfObject(spine_, object);
    if (found.IsValid() && count_ < kLimit) Append(object, found.Object());
    return found;
  }
  // The sides that the cell's copies run along at the thick edge of an edge
  // the cell passes once, as the check found them (ThickCellSidesAt). They
  // hold until the removal glues along that edge: until then it changes
  // neither that thick edge's sides (each step detaches sides of its own
  // edge's thick edge only) nor which copies run along them (it cuts the
  // copies at other sides and rewrites other cells' words).
  void NoteSides(const TObjectHeader* object, TObjectHeader* plusSide, TObjectHeader* minusSide) {
    for (TEntry* entry = begin(); entry != end(); ++entry) {
      if (entry->object != object) continue;
      entry->plusSide = plusSide;
      entry->minusSide = minusSide;
      entry->sidesNoted = true;
      return;
    }
  }
  bool NotedSides(const TObjectHeader* object, TObjectHeader*& plusSide, TObjectHeader*& minusSide) const {
    for (const TEntry* entry = begin(); entry != end(); ++entry) {
      if (entry->object != object || !entry->sidesNoted) continue;
      plusSide = entry->plusSide;
      minusSide = entry->minusSide;
      return true;
    }
    return false;
  }
  // Before the thick edge loses the object (a side) or goes altogether.
  void Forget(const TObjectHeader* object) {
    EraseIf([object](const TEntry& entry) { return entry.object == object; });
  }
  void ForgetThickEdge(const TObjectHeader* thickEdge) {
    EraseIf([thickEdge](const TEntry& entry) { return entry.thickEdge == thickEdge; });
  }

 private:
  static constexpr std::size_t kLimit = 16;
  struct TEntry {
    const TObjectHeader* object;
    TObjectHeader* thickEdge;
    TObjectHeader* plusSide;
    TObjectHeader* minusSide;
    bool sidesNoted;
  };
  // The entries in place (a removal made and freed a vector of them as it
  // grew), in the order they were added.
  TEntry* begin() { return entries_; }
  TEntry* end() { return entries_ + count_; }
  const TEntry* begin() const { return entries_; }
  const TEntry* end() const { return entries_ + count_; }
  void Append(const TObjectHeader* object, TObjectHeader* thickEdge) {
    entries_[count_++] = TEntry{object, thickEdge, nullptr, nullptr, false};
  }
  template <typename TTest>
  void EraseIf(TTest test) {
    count_ = static_cast<std::size_t>(std::remove_if(begin(), end(), test) - begin());
  }

  const TComplex& spine_;
  TEntry entries_[kLimit];
  std::size_t count_ = 0;
};

}  // namespace

// TThickEdge::SideOfCell for the "+" and the "-" copy of one cell at once
// (each side's cell list read once, in place, and no handle taken: the
// removal asks this twice of every edge the cell shares): the side that one
// copy runs along, or null when none or more than one does.
static void ThickCellSidesAt(const TObjectHeader* thickEdge, const TObjectHeader* plus,
                             const TObjectHeader* minus, TObjectHeader*& plusSide,
                             TObjectHeader*& minusSide) {
  TObjectHeader* found[2] = {nullptr, nullptr};
  int count[2] = {0, 0};
  const TListSlot plusValue = reinterpret_cast<TListSlot>(plus);
  const TListSlot minusValue = reinterpret_cast<TListSlot>(minus);
  if (const TThickEdge* t = TThickEdge::Of(thickEdge)) {
    for (const THandle& side : t->side) {
      const TEdge* e = TEdge::Of(side);
      const TObjectListBody* body = e == nullptr ? nullptr : e->cellList.Body();
      if (body == nullptr) continue;
      bool alongPlus = false;
      bool alongMinus = false;
      for (std::uint32_t w = 0; w < body->count; ++w) {
        const TListSlot wing = body->At(w);
        alongPlus = alongPlus || wing == plusValue;
        alongMinus = alongMinus || wing == minusValue;
      }
      if (alongPlus && plus != nullptr) {
        found[0] = side.Object();
        ++count[0];
      }
      if (alongMinus && minus != nullptr) {
        found[1] = side.Object();
        ++count[1];
      }
    }
  }
  plusSide = count[0] == 1 ? found[0] : nullptr;
  minusSide = count[1] == 1 ? found[1] : nullptr;
}

// Whether removing the thick cell can run to its end: every edge of the cell
// has its thick edge, and the sides that the removal glues exist.
static bool CanRemoveThickCell(const TSpine& spine, TThickEdgeMemo& lookup,
                               const TObjectHeader* thickCell, const TComplex* plusSurface,
                               const TComplex* minusSurface) {
  THandle cell = TThickCell::Part(thickCell, 1);
  THandle plus = TThickCell::Part(thickCell, 2);
  THandle minus = TThickCell::Part(thickCell, 3);
  if (plusSurface == nullptr || minusSurface == nullptr) return false;
  // The word and the cell lists are read in place: nothing changes here.
  const TCell* c = TCell::Of(cell);
  const int length = TCell::BoundaryLength(cell);
  std::vector<const TObjectHeader*> checked;
  for (int i = 0; i < length; ++i) {
    TObjectHeader* edge = c->boundaryEdges.At(i);
    THandle thickEdge = lookup.ThickEdge(edge);
    if (!thickEdge.IsValid()) return false;
    const TEdge* e = TEdge::Of(edge);
    int valency = e == nullptr ? 0 : e->cellList.Count();
    int passages = EdgePassageCount(cell, edge);
    if (valency == passages) continue;
    if (passages == 1) {
      TObjectHeader* h = nullptr;
      TObjectHeader* g = nullptr;
      ThickCellSidesAt(thickEdge, plus, minus, h, g);
      if (h == nullptr || g == nullptr) return false;
      lookup.NoteSides(edge, h, g);
      continue;
    }
    // An edge the cell passes more than once is checked at its first passage:
    // nothing here changes, so a second check would find what the first did.
    if (std::find(checked.begin(), checked.end(), edge) != checked.end()) continue;
    checked.push_back(edge);
    THandle other;
    for (int w = 0; w < 3 && !other.IsValid(); ++w) {
      THandle wing = TEdge::CellAt(edge, w);
      if (wing.IsValid() && wing.Object() != cell.Object()) other = wing;
    }
    THandle otherThick = ThickCellOfCell(spine, other);
    THandle otherPlus = TThickCell::Part(otherThick, 2);
    THandle otherMinus = TThickCell::Part(otherThick, 3);
    if (spine.BoundarySurfaceOf(otherPlus) == nullptr) return false;
    // TThickEdge::SideOfCell of both copies, in one reading of the sides.
    TObjectHeader* h = nullptr;
    TObjectHeader* g = nullptr;
    ThickCellSidesAt(thickEdge, otherPlus, otherMinus, h, g);
    if (h == nullptr || g == nullptr || h == g) return false;
    // After h goes, the side left beside g must exist.
    int sides = 0;
    for (int k = 0; k < 3; ++k) sides += TThickEdge::Side(thickEdge, k).IsValid() ? 1 : 0;
    if (sides < 3) return false;
  }
  return true;
}

int TSpine::RemoveThickCell(TObjectHeader* thickCell) {
  if (TThickCell::Of(thickCell) == nullptr || !Objects().Contains(thickCell)) return 0;
  THandle keep(thickCell);
  if (!IsThickened()) {
    RemoveThickCellParts(*this, thickCell, 0);
    Objects().Unregister(thickCell);
    return 1;
  }
  THandle cell = TThickCell::Part(thickCell, 1);
  THandle plus = TThickCell::Part(thickCell, 2);
  THandle minus = TThickCell::Part(thickCell, 3);
  TComplex* plusSurface = BoundarySurfaceOf(plus);
  TComplex* minusSurface = BoundarySurfaceOf(minus);
  TThickEdgeMemo lookup(*this);
  if (!CanRemoveThickCell(*this, lookup, thickCell, plusSurface, minusSurface)) return 0;

  const TCell* c = TCell::Of(cell);
  // A long cell takes as many edges and surface vertices with it as it has
  // passages, each unregistered from a list of the whole spine or surface:
  // closing each gap at once moved every entry behind it, which made the
  // removal of one cell quadratic in its length. Deferred, the gaps are
  // closed in one pass at the end (which costs a pass to begin, so a short
  // cell goes without).
  constexpr int kDeferredFromLength = 256;
  std::optional<TDeferredRemovalScope> deferSpine;
  std::optional<TDeferredRemovalScope> deferPlus;
  std::optional<TDeferredRemovalScope> deferMinus;
  if (TCell::BoundaryLength(cell) >= kDeferredFromLength) {
    deferSpine.emplace(Objects());
    deferPlus.emplace(plusSurface->Objects());
    if (minusSurface != plusSurface) deferMinus.emplace(minusSurface->Objects());
  }
  while (TCell::BoundaryLength(cell) > 0) {
    THandle edge(c->boundaryEdges.At(0));
    THandle thickEdge = lookup.ThickEdge(edge);
    int valency = TEdge::Valency(edge);
    int passages = EdgePassageCount(cell, edge);
    if (valency == passages) {
      // No other cell passes the edge: it goes with its thick edge.
      lookup.ForgetThickEdge(thickEdge);
      RemoveThickEdge(*this, thickEdge, 0);
      Objects().Unregister(thickEdge);
    } else if (passages == 1) {
      // Glue the surfaces along the edge: the neighbour's copy that ran along
      // the "+" copy's side h now runs along the "-" copy's side g.
      TObjectHeader* plusSide = nullptr;
      TObjectHeader* minusSide = nullptr;
      if (!lookup.NotedSides(edge, plusSide, minusSide)) ThickCellSidesAt(thickEdge, plus, minus, plusSide, minusSide);
      THandle h(plusSide);
      THandle g(minusSide);
      if (!h.IsValid() || !g.IsValid()) {
        ReportInternalError(kSpineThickeningSource, __LINE__);
        return 0;
      }
      int labels[4];
      bool carry = !TEdge::LabelsAreZero(h, labels);
      TCell::CutAtEdge(plus, h, 0);
      THandle neighbour = TEdge::CellAt(h, 0);
      TCell::ReplaceEdge(neighbour, h, g, 1);
      if (carry) TEdge::AddLabels(g, labels, 1);
      TCell::CutAtEdge(minus, g, 0);
      lookup.Forget(h);
      TThickEdge::Detach(thickEdge, h);
      // Without cells h has already left its surface: the cut or the
      // replacement that took its last cell took it out, with the vertices it
      // left bare, and a second removal would only search every manager.
      if (TEdge::Valency(h) != 0 || TEdge::End(h, 1).IsValid() || TEdge::End(h, 2).IsValid())
        RemoveEdgeWhereHeld(h);
      // The one passage of the edge is still the first: nothing above
      // touched the cell's word. Cut there, and no passage of it is left.
      TCell::CutAtPassage(cell, 0, 0);
      continue;
    } else {
      // The cell passes the edge twice beside one other cell D: both copies
      // of D come to run along one side.
      THandle other;
      for (int w = 0; w < 3 && !other.IsValid(); ++w) {
        THandle wing = TEdge::CellAt(edge, w);
        if (wing.IsValid() && wing.Object() != cell.Object()) other = wing;
      }
      THandle otherThick = ThickCellOfCell(*this, other);
      THandle otherPlus = TThickCell::Part(otherThick, 2);
      THandle otherMinus = TThickCell::Part(otherThick, 3);
      TObjectHeader* hSide = nullptr;
      TObjectHeader* gSide = nullptr;
      ThickCellSidesAt(thickEdge, otherPlus, otherMinus, hSide, gSide);
      THandle h(hSide);
      THandle g(gSide);
      if (!h.IsValid() || !g.IsValid()) {
        ReportInternalError(kSpineThickeningSource, __LINE__);
        return 0;
      }
      TCell::ReplaceEdge(otherPlus, h, g, 1);
      AddLabelsOf(g, h);
      lookup.Forget(h);
      TThickEdge::Detach(thickEdge, h);
      THandle beside = TThickEdge::Side(thickEdge, TThickEdge::SideIndex(thickEdge, g) == 0 ? 1 : 0);
      AddLabelsOf(g, beside);
      RemoveEdgeWhereHeld(h);
      lookup.Forget(beside);
      TThickEdge::Detach(thickEdge, beside);
      RemoveEdgeWhereHeld(beside);
      TCell::CutAtEdge(cell, edge, 0);
      TCell::CutAtEdge(cell, edge, 0);
    }
    // The edge's cell list tells when no passage is left, where a cut would
    // first search the whole word for one.
    while (EdgePassageCount(cell, edge) > 0 && TCell::CutAtEdge(cell, edge, 0) == 1) {
    }
  }
  deferMinus.reset();
  deferPlus.reset();
  deferSpine.reset();
  RemoveThickCellParts(*this, thickCell, 0);
  if (plusSurface != minusSurface) {
    MergeBoundarySurfaces(plusSurface, minusSurface);
  } else {
    int tag = Objects().CreationTag();
    if (tag == 8 || tag == 9 || tag == 10) SplitBoundarySurface(plusSurface);
  }
  Objects().Unregister(thickCell);
  return 1;
}

// ---- The list of boundary surfaces ------------------------------------------------------------

TComplex* TSpine::NewBoundarySurface() {
  TComplex* surface = new TComplex();
  AppendBoundary(surface);
  return surface;
}

int TSpine::BoundarySurfaceIndex(const TComplex* surface) const {
  for (int i = 0; i < BoundaryCount(); ++i)
    if (BoundarySurfaceAt(i) == surface) return i;
  return -1;
}

bool TSpine::HasBoundarySurface(const TComplex* surface) const {
  return surface != nullptr && BoundarySurfaceIndex(surface) >= 0;
}

TComplex* TSpine::BoundarySurfaceOf(const TObjectHeader* object) const {
  if (object == nullptr) return nullptr;
  // The list is read in place: the moves on a thickened spine ask this of
  // every copy and side they touch.
  const int count = boundaries_.Count();
  for (int i = 0; i < count; ++i) {
    auto* surface = reinterpret_cast<TComplex*>(boundaries_.ValueAt(i));
    if (surface->Objects().Contains(object)) return surface;
  }
  return nullptr;
}

void TSpine::DetachObjectFromBoundary(TObjectHeader* object) {
  TComplex* surface = BoundarySurfaceOf(object);
  if (surface == nullptr) return;
  THandle keep(object);
  if (TEdge::Of(object) != nullptr)
    ReleaseEdgeObject(&surface->Objects(), object);
  else if (ObjectKind(object) == kCellKind)
    surface->RemoveCell(object);
  ObjectReleaseByKind(object);
  surface->Objects().Unregister(object);
}

int TSpine::MergeBoundarySurfaces(TComplex* a, TComplex* b) {
  if (a == nullptr || b == nullptr || a == b || !HasBoundarySurface(a) || !HasBoundarySurface(b))
    return 0;
  b->Objects().MoveAllTo(a->Objects());
  ObjectSetNumber(a->Component(), ++lastBoundaryNumber_);
  boundaries_.RemoveAt(BoundarySurfaceIndex(b));
  delete b;
  return 1;
}

int TSpine::SplitBoundarySurface(TComplex* surface) {
  if (!HasBoundarySurface(surface)) return 0;
  TStopPoll poll;
  std::vector<std::vector<TObjectHeader*>> groups = SurfaceCellGroups(*surface, poll);
  if (groups.size() < 2) return 0;
  TComplex* last = nullptr;
  // The classes are computed once each: labels (all that a reset changes)
  // play no part in them.
  int lastClass = 0;
  for (std::size_t g = 1; g < groups.size(); ++g) {
    TComplex* part = NewBoundarySurface();
    ObjectSetNumber(part->Component(), ++lastBoundaryNumber_);
    // Room for every object the class can move (its cells, their passages'
    // edges and ends) at once, so that the set never grows on the way.
    std::size_t members = 0;
    for (TObjectHeader* cell : groups[g]) members += 1 + 3 * static_cast<std::size_t>(TCell::BoundaryLength(cell));
    // The objects are listed first, so that the part's tables are made at
    // their size at once; each is registered in the part before it leaves
    // the surface.
    TPointerSet moved(members);
    std::vector<TObjectHeader*> leaving;
    leaving.reserve(members);
    auto move = [&](TObjectHeader* object) {
      if (object == nullptr || !moved.Insert(object)) return;
      leaving.push_back(object);
    };
    // The words and the ends are read in place: moving objects between
    // managers changes neither.
    for (TObjectHeader* cell : groups[g]) {
      move(cell);
      const TCell* c = TCell::Of(cell);
      const int length = TCell::BoundaryLength(cell);
      for (int p = 0; p < length; ++p) {
        TObjectHeader* edge = c->boundaryEdges.At(p);
        move(edge);
        if (const TEdge* e = TEdge::Of(edge)) {
          move(e->end1.Object());
          move(e->end2.Object());
        }
      }
    }
    part->Objects().Reserve(static_cast<int>(leaving.size()));
    for (TObjectHeader* object : leaving) {
      poll.Steps(UnregisterPollSteps(surface->Objects()));
      part->Objects().Register(object);
      surface->Objects().Unregister(object);
    }
    lastClass = BoundarySurfaceClass(part);
    if (lastClass == 1) part->ResetEdgeLabels(-1);
    last = part;
  }
  const int surfaceClass = BoundarySurfaceClass(surface);
  if (surfaceClass == 1) surface->ResetEdgeLabels(-1);
  // A torus split off a sphere carries the sphere's gluing in the molecule.
  if (molecule_->IsEmpty() == 0 && lastClass == 2 && surfaceClass == 1) molecule_->FirstEdgeOfObject(surface, last);
  return 1;
}

// ---- Counting and classifying -----------------------------------------------------------------

int TSpine::BoundarySurfaceClass(const TComplex* surface, int* euler) const {
  if (surface == nullptr) return 0;
  const TObjectManager& objects = surface->Objects();
  int characteristic = objects.CountOfKind(kCellKind) + objects.CountOfKind(kVertexKind) -
                       objects.CountOfKind(kEdgeKind);
  if (euler != nullptr) *euler = characteristic;
  if (characteristic == 2) return 1;
  // A boundary surface of an orientable manifold is orientable; otherwise the
  // surface itself decides.
  if (characteristic == 0 && (orientable_ != 0 || surface->IsOrientableSurface())) return 2;
  return 0;
}

int TSpine::CountBoundaries(int kind) const {
  int count = 0;
  for (int i = 0; i < BoundaryCount(); ++i) {
    int surfaceClass = BoundarySurfaceClass(BoundarySurfaceAt(i));
    bool counted = false;
    switch (kind) {
      case 0:
        counted = true;
        break;
      case 3:
        counted = surfaceClass == 0;
        break;
      default:
        counted = surfaceClass == kind;
        break;
    }
    if (counted) ++count;
  }
  return count;
}

int TSpine::CountBoundariesByEuler(int orientable, int euler) const {
  if (orientable == 0 && orientable_ != 0) return 0;
  int count = 0;
  for (int i = 0; i < BoundaryCount(); ++i) {
    const TComplex* surface = BoundarySurfaceAt(i);
    int characteristic = 0;
    BoundarySurfaceClass(surface, &characteristic);
    if (characteristic != euler) continue;
    bool surfaceOrientable = orientable_ != 0 || surface->IsOrientableSurface();
    if (surfaceOrientable == (orientable != 0)) ++count;
  }
  return count;
}

void TSpine::NameThickObjects() {
  if (!IsThickened()) return;
  TSuppressObjectNamesScope names(0);
  for (TObjectHeader* thickCell : ObjectsOfKind(*this, kThickCellKind)) {
    std::string name = ObjectDisplayName(thickCell);
    ObjectSetNameText(TThickCell::Part(thickCell, 1), nullptr, name.c_str());
    ObjectSetNameText(TThickCell::Part(thickCell, 2), nullptr, (name + "+").c_str());
    ObjectSetNameText(TThickCell::Part(thickCell, 3), nullptr, (name + "-").c_str());
  }
  for (TObjectHeader* thickEdge : ObjectsOfKind(*this, kThickEdgeKind)) {
    std::string edgeName = ObjectDisplayName(TThickEdge::Edge(thickEdge));
    for (int k = 0; k < 3; ++k) {
      THandle side = TThickEdge::Side(thickEdge, k);
      if (!side.IsValid()) continue;
      std::string name = edgeName + "_" + std::to_string(k + 1);
      ObjectSetNameText(side, nullptr, name.c_str());
    }
  }
}

// ---- Copy -------------------------------------------------------------------------------------

void TSpine::CopyThickObjectsTo(TSpine& target, TStopPoll* poll) const {
  // The spine's objects and those of every boundary surface in one table,
  // sized once: a thickened spine's surfaces hold more objects than the spine.
  const int surfaces = std::min(BoundaryCount(), target.BoundaryCount());
  std::size_t pairs = static_cast<std::size_t>(Objects().Count());
  for (int i = 0; i < surfaces; ++i) pairs += static_cast<std::size_t>(BoundarySurfaceAt(i)->Objects().Count());
  TObjectCorrespondence map;
  map.Reserve(pairs);
  map.AddManagers(Objects(), target.Objects(), poll);
  for (int i = 0; i < surfaces; ++i) {
    const TComplex* surface = BoundarySurfaceAt(i);
    TComplex* copy = target.BoundarySurfaceAt(i);
    ObjectSetNumber(copy->Component(), ObjectNumber(surface->Component()));
    map.AddManagers(surface->Objects(), copy->Objects(), poll);
  }
  for (int i = 0; i < Objects().Count(); ++i) {
    if (poll != nullptr) poll->Step();
    const TObjectHeader* source = Objects().At(i);
    TObjectHeader* copy = target.Objects().At(i);
    if (TThickEdge::Of(source) != nullptr && TThickEdge::Edge(source).IsValid())
      TThickEdge::CopyFrom(copy, source, map);
    else if (TThickCell::Of(source) != nullptr && TThickCell::Part(source, 1).IsValid())
      TThickCell::CopyFrom(copy, source, map);
  }
}
