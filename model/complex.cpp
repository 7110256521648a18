// TComplex: lifetime, copy, counts and the surface tests. See complex.h.
//
// Orientability of a closed surface. Every edge of a closed surface lies on
// exactly two passages of cell boundaries. The surface is orientable exactly
// when each cell can be given an orientation (its word read forward or
// backward) such that every edge is passed once along and once against. A
// breadth-first walk over the cells fixes the orientation of each cell from a
// neighbour across a shared edge and fails as soon as an edge is passed twice
// in the same sense; a cell that passes one edge twice must pass it in
// opposite directions. The cost is linear in the total length of the words.
#include "model/complex.h"

#include "foundation/flat_pointer_map.h"
#include "foundation/stop_poll.h"

#include <numeric>
#include <vector>

#include "model/cell.h"
#include "model/cell_passage_index.h"
#include "model/edge.h"
#include "model/vertex.h"

namespace {

// A passage seen from its edge: the cell (by index) and +1 along, -1 against.
struct TEdgePassage {
  int cell;
  int sign;
};

int Find(std::vector<int>& parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    i = parent[static_cast<std::size_t>(i)];
  }
  return i;
}

// The bulk teardown (ReleaseAllObjects). It applies when every object is a
// vertex, an edge or a cell with a word (not attached at a vertex), none is
// listed twice or is in the middle of its own release or destroy, and every
// reference they hold (ends, incidence lists, words, attached cells) is to
// one of them. Then nothing outside is woven into the complex: the
// incidences need no cutting, only letting go, and no reference they drop
// can set off a destroy while the manager still holds every object.

// The manager's objects by position, read in place when the list lies in
// one stretch (as it nearly always does): the teardown passes over them
// several times, and nothing changes the list until it is forgotten.
class TTeardownObjectSlots {
 public:
  explicit TTeardownObjectSlots(const TObjectManager& objects) : objects_(objects) {
    const TObjectListBody* body = objects.Objects().Body();
    if (body != nullptr && body->split == 0) inPlace_ = body->Slots();
  }
  TObjectHeader* operator[](int i) const {
    return inPlace_ != nullptr ? reinterpret_cast<TObjectHeader*>(inPlace_[i]) : objects_.At(i);
  }

 private:
  const TObjectManager& objects_;
  const TListSlot* inPlace_ = nullptr;
};

bool IsMarkedForTeardown(const TObjectHeader* object) {
  return object == nullptr || (object->dying & kObjectTeardownMark) != 0;
}

void UnmarkForTeardown(const TObjectManager& objects, int count) {
  const TTeardownObjectSlots at(objects);
  for (int i = 0; i < count; ++i) at[i]->dying &= static_cast<std::uint8_t>(~kObjectTeardownMark);
}

// Marks every object; false, with nothing marked, when one does not fit.
bool MarkForTeardown(const TObjectManager& objects) {
  const int count = objects.Count();
  const TTeardownObjectSlots at(objects);
  for (int i = 0; i < count; ++i) {
    TObjectHeader* object = at[i];
    // A second occurrence finds its object marked already.
    bool fits = object != nullptr && object->lock == 0 && object->dying == 0;
    if (fits) {
      switch (object->kind) {
        case kVertexKind:
        case kEdgeKind:
          break;
        case kCellKind: {
          const TCell* c = TCell::Of(object);
          fits = c->type != 2 && !c->vertex.IsValid();
          break;
        }
        default:
          fits = false;
          break;
      }
    }
    if (!fits) {
      UnmarkForTeardown(objects, i);
      return false;
    }
    object->dying |= kObjectTeardownMark;
  }
  return true;
}

// Counts the list's references off their targets (step -1), or back on
// (step +1); a reference to an object that is not marked is left alone and
// makes *inside false, as does a list that is not a plain counted one of its
// own (its references could not be told apart or would be counted twice).
void AccountTeardownList(const TObjectList& list, int step, bool* inside) {
  const TObjectListBody* body = list.Body();
  if (body == nullptr) return;
  if (body->mode != 0 || body->tag != 0 || body->refCount != 1) {
    *inside = false;
    return;
  }
  for (std::uint32_t k = 0; k < body->count; ++k) {
    auto* element = reinterpret_cast<TObjectHeader*>(body->At(k));
    if (element == nullptr) continue;
    if ((element->dying & kObjectTeardownMark) == 0) {
      *inside = false;
      continue;
    }
    element->refCount += step;
  }
}

// One pass over the marked objects that checks that every reference they
// hold is to a marked object and counts the references of their lists off
// their targets (step -1): the teardown then gives the lists back without
// dropping each element. The handles (ends, attached cells) are only
// checked; they are let go of as usual. A pass that finds a reference
// leading outside returns false, and the same pass with step +1 undoes it.
bool AccountTeardownReferences(const TObjectManager& objects, int step) {
  bool inside = true;
  const int count = objects.Count();
  const TTeardownObjectSlots at(objects);
  for (int i = 0; i < count; ++i) {
    const TObjectHeader* object = at[i];
    switch (object->kind) {
      case kVertexKind: {
        const TVertex* v = TVertex::Of(object);
        if (!IsMarkedForTeardown(v->attachedCell.Object())) inside = false;
        AccountTeardownList(v->edgeList, step, &inside);
        AccountTeardownList(v->cellList, step, &inside);
        break;
      }
      case kEdgeKind: {
        const TEdge* e = TEdge::Of(object);
        if (!IsMarkedForTeardown(e->end1.Object()) || !IsMarkedForTeardown(e->end2.Object())) inside = false;
        AccountTeardownList(e->cellList, step, &inside);
        break;
      }
      default:
        AccountTeardownList(TCell::Of(object)->boundaryEdges, step, &inside);
        break;
    }
  }
  return inside;
}

void DropNameForTeardown(TObjectHeader* object) {
  TObjectHeader* name = object->name;
  object->name = nullptr;
  ObjectDropRef(name);
}

// Destroys an object that the teardown has emptied and that nothing holds
// any more: its lists' remaining bodies go with its destructor.
void DestroyTornDownObject(TObjectHeader* object) {
  switch (object->kind) {
    case kVertexKind:
      TVertex::Of(object)->~TVertex();
      break;
    case kEdgeKind:
      TEdge::Of(object)->~TEdge();
      break;
    default:
      TCell::Of(object)->~TCell();
      break;
  }
  ObjectDestroyReleased(object);
}

}  // namespace

TComplex::TComplex() { component_.AssignObject(objects_.CreateObject(kComponentKind)); }

TComplex::~TComplex() { ReleaseAllObjects(); }

void* TComplex::operator new(std::size_t bytes) { return AllocateModelBlock(bytes); }

void TComplex::operator delete(void* block) { FreeModelBlock(block); }

void TComplex::ReleaseAllObjects() {
  if (MarkForTeardown(objects_)) {
    if (AccountTeardownReferences(objects_, -1)) {
      TearDownMarkedObjects();
      return;
    }
    AccountTeardownReferences(objects_, +1);
    UnmarkForTeardown(objects_, objects_.Count());
  }
  // The cells' words go first, each from its end. Releasing an edge first
  // would cut every cell through it in the middle of its word, shifting the
  // rest of the word each time: quadratic on the long cells of a framing.
  // The newest cell goes first: each cell then sits at the end of the cell
  // lists of its vertices and edges, where it is found and taken out at
  // once (oldest first, a vertex on a million cells was searched through
  // all of them for each: hours).
  for (int i = objects_.Count() - 1; i >= 0; --i) {
    TObjectHeader* object = objects_.At(i);
    if (object != nullptr && ObjectKind(object) == kCellKind) TCell::ReleaseWordForTeardown(object);
  }
  while (objects_.Count() > 0) {
    int before = objects_.Count();
    int last = before - 1;
    THandle object(objects_.At(last));
    switch (object.Kind()) {
      case kEdgeKind:
      case kMoleculeEdgeKind:
        // Its ends are only detached: a vertex it leaves without edges sits
        // before every later object, and taking it out at once searched the
        // list from its end past all of them (seconds on a large layered
        // spine). The loop reaches the vertex in its turn.
        if (TEdge::Of(object) != nullptr && !ObjectIsLocked(object)) {
          for (int n = 1; n <= 2; ++n) TEdge::DetachEnd(object, n);
        }
        ReleaseEdgeObject(&objects_, object);
        objects_.Unregister(object);
        break;
      case kCellKind:
        RemoveCell(object);
        break;
      case kComponentKind:
        objects_.Unregister(object);
        break;
      default:
        ObjectReleaseByKind(object);
        objects_.Unregister(object);
        break;
    }
    // Whatever could not be taken out the ordinary way (a null entry) goes now.
    if (objects_.Count() >= before && objects_.At(last) == object.Object())
      objects_.UnregisterAt(last);
  }
  ObjectHeaderRelease(component_);
  objects_.Reset();
}

void TComplex::TearDownMarkedObjects() {
  const int count = objects_.Count();
  const TTeardownObjectSlots at(objects_);
  // Released in the order the kinds' own releases would go (edges' cell
  // lists, vertices, edges, then cells from the newest), each object ending
  // as its release leaves it: no lists, ends, word or name. The lists'
  // references are counted off already; every handle let go of here is to
  // an object the manager still holds, so it only loses a count.
  for (int i = 0; i < count; ++i)
    if (TEdge* edge = TEdge::Of(at[i])) edge->cellList.DiscardForgetting();
  for (int i = 0; i < count; ++i) {
    TObjectHeader* object = at[i];
    if (object->kind != kVertexKind) continue;
    TVertex* v = TVertex::Of(object);
    v->edgeList.DiscardForgetting();
    v->cellList.DiscardForgetting();
    v->attachedCell.Release();
    DropNameForTeardown(object);
  }
  for (int i = 0; i < count; ++i) {
    TObjectHeader* object = at[i];
    if (object->kind != kEdgeKind) continue;
    TEdge* e = TEdge::Of(object);
    e->end1.Release();
    e->end2.Release();
    DropNameForTeardown(object);
  }
  for (int i = count - 1; i >= 0; --i) {
    TObjectHeader* object = at[i];
    if (object->kind != kCellKind) continue;
    TCell* c = TCell::Of(object);
    c->passageIndex.reset();
    c->unindexedLookups = 0;
    c->boundaryEdges.DiscardForgetting();
    c->directions.Discard();
    c->type = 0;
    DropNameForTeardown(object);
  }
  ObjectHeaderRelease(component_);
  // The manager's references, from the last as its reset would drop them:
  // an object that nothing else holds goes; one held elsewhere stays,
  // emptied, as a release leaves it.
  for (int i = count - 1; i >= 0; --i) {
    TObjectHeader* object = at[i];
    object->dying &= static_cast<std::uint8_t>(~kObjectTeardownMark);
    if (--object->refCount <= 0) DestroyTornDownObject(object);
  }
  objects_.ResetForgettingObjects();
}

void TComplex::CopyTo(TComplex& target, TStopPoll* poll) const {
  if (&target == this) return;
  target.ReleaseAllObjects();
  objects_.CopyObjectsTo(target.objects_, poll);
  TObjectCorrespondence map(objects_, target.objects_);
  const int count = objects_.Count();
  const TObjectListBody* from = objects_.Objects().Body();
  const TObjectListBody* to = target.objects_.Objects().Body();
  // Both lists read in place when each lies in one stretch (the target's
  // always does: it was just filled by appends).
  const bool inPlace = count > 0 && from->split == 0 && to != nullptr && to->split == 0 && to->count >= from->count;
  for (int i = 0; i < count; ++i) {
    if (poll != nullptr) poll->Step();
    const TObjectHeader* source = inPlace ? reinterpret_cast<const TObjectHeader*>(from->Slots()[i]) : objects_.At(i);
    TObjectHeader* copy = inPlace ? reinterpret_cast<TObjectHeader*>(to->Slots()[i]) : target.objects_.At(i);
    switch (ObjectKind(source)) {
      case kVertexKind:
      case kMoleculeVertexKind:
        TVertex::CopyFrom(copy, source, map);
        break;
      case kEdgeKind:
      case kMoleculeEdgeKind:
        TEdge::CopyFrom(copy, source, map);
        break;
      case kCellKind:
        TCell::CopyFrom(copy, source, map);
        break;
      default:
        break;  // identity only
    }
  }
}

bool TComplex::IsEmpty() const {
  return objects_.CountOfKind(kVertexKind) == 0 && objects_.CountOfKind(kEdgeKind) == 0 &&
         objects_.CountOfKind(kCellKind) == 0;
}

THandle TComplex::NthCell(int n) { return THandle(objects_.NthOfKind(kCellKind, n)); }

int TComplex::CellOrdinal(const TObjectHeader* cell) const {
  if (cell == nullptr) return -1;
  int ordinal = 0;
  for (int i = 0; i < objects_.Count(); ++i) {
    const TObjectHeader* object = objects_.At(i);
    if (object == nullptr || object->kind != kCellKind) continue;
    if (object == cell) return ordinal;
    ++ordinal;
  }
  return -1;
}

int TComplex::ComponentCount() const {
  // Union-find over the cells: two cells meet when some edge lies on both.
  TFlatPointerMap<int> index;
  index.Reserve(static_cast<std::size_t>(objects_.CountOfKind(kCellKind)));
  int cells = 0;
  for (int i = 0; i < objects_.Count(); ++i) {
    const TObjectHeader* object = objects_.At(i);
    if (object != nullptr && object->kind == kCellKind && index.Find(object) == nullptr) index[object] = cells++;
  }
  if (cells == 0) return 0;
  std::vector<int> parent(static_cast<std::size_t>(cells));
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i < objects_.Count(); ++i) {
    const TEdge* edge = TEdge::Of(objects_.At(i));
    if (edge == nullptr) continue;
    int root = -1;
    for (int k = 0; k < edge->cellList.Count(); ++k) {
      const int* found = index.Find(edge->cellList.At(k));
      if (found == nullptr) continue;
      int other = Find(parent, *found);
      if (root < 0)
        root = other;
      else if (other != root)
        parent[static_cast<std::size_t>(other)] = root;
    }
  }
  int components = 0;
  for (std::size_t i = 0; i < parent.size(); ++i)
    if (Find(parent, static_cast<int>(i)) == static_cast<int>(i)) ++components;
  return components;
}

int TComplex::CountFreeEdges() const {
  int count = 0;
  for (int i = 0; i < objects_.Count(); ++i) {
    const TObjectHeader* object = objects_.At(i);
    if (ObjectKind(object) == kEdgeKind && TEdge::Valency(object) == 0) ++count;
  }
  return count;
}

int TComplex::CountIsolatedVertices() const {
  int count = 0;
  for (int i = 0; i < objects_.Count(); ++i) {
    const TObjectHeader* object = objects_.At(i);
    if (ObjectKind(object) == kVertexKind && TVertex::Valency(object) == 0 &&
        !TVertex::HasAttachedCell(object))
      ++count;
  }
  return count;
}

void TComplex::AddCellWithBoundary(TObjectHeader* cell) {
  if (TCell::Of(cell) == nullptr) return;
  THandle keep(cell);
  TCell::JoinCorners(cell);
  if (!objects_.Contains(cell)) objects_.Register(cell);
  int length = TCell::BoundaryLength(cell);
  for (int i = 0; i < length; ++i) {
    THandle edge = TCell::EdgeAt(cell, i);
    if (!edge.IsValid()) continue;
    if (!objects_.Contains(edge)) objects_.Register(edge);
    for (int n = 1; n <= 2; ++n) {
      THandle vertex = TEdge::End(edge, n);
      if (vertex.IsValid() && !objects_.Contains(vertex)) objects_.Register(vertex);
    }
  }
}

int TComplex::RemoveCell(TObjectHeader* cell) {
  TCell* c = TCell::Of(cell);
  if (c == nullptr || !objects_.Contains(cell)) return 0;
  THandle keep(cell);
  if (c->type == 1) {
    // Cut from the end of the word: the last passage goes without moving the
    // others, where cutting the first one shifted the whole rest of a long
    // word each time. Every passage goes either way.
    TCell::CutWholeWord(cell);
  } else if (c->type == 2) {
    TCell::DetachFromVertex(cell, &objects_);
  }
  TCellRelease(cell);
  objects_.Unregister(cell);
  return 1;
}

int TComplex::SurfaceClass(int* euler) const {
  int characteristic = objects_.CountOfKind(kCellKind) + objects_.CountOfKind(kVertexKind) -
                       objects_.CountOfKind(kEdgeKind);
  if (euler != nullptr) *euler = characteristic;
  if (characteristic == 2) return 1;
  if (characteristic == 0 && IsOrientableSurface()) return 2;
  return 0;
}

int TComplex::CopyAsSpine() const {
  return ComponentCount() == 1 && IsOrientableSurface() ? 1 : 0;
}

bool TComplex::IsClosedSurface() const {
  if (objects_.CountOfKind(kEdgeKind) == 0)
    return objects_.CountOfKind(kVertexKind) == 1 && objects_.CountOfKind(kCellKind) == 1;
  for (int i = 0; i < objects_.Count(); ++i) {
    const TObjectHeader* object = objects_.At(i);
    if (ObjectKind(object) == kEdgeKind && TEdge::Valency(object) != 2) return false;
  }
  return true;
}

bool TComplex::IsOrientableSurface() const {
  if (!IsClosedSurface()) return false;
  // The thread's scratch, kept from call to call (see the table below).
  thread_local std::vector<const TCell*> cells;
  cells.clear();
  for (int i = 0; i < objects_.Count(); ++i)
    if (const TCell* cell = TCell::Of(objects_.At(i))) cells.push_back(cell);
  // The passages of each edge: a closed surface has two; more are only
  // counted (the surface is then refused), so no edge needs a list of its own.
  struct TEdgePassages {
    TEdgePassage first[2]{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    const TEdgePassage& operator[](std::size_t k) const { return first[k]; }
  };
  // Every boundary torus is tested after every move that touches it: a flat
  // table, not a node per edge.
  TFlatPointerMap<TEdgePassages> passages;
  passages.Reserve(static_cast<std::size_t>(objects_.CountOfKind(kEdgeKind)));
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const TCell* cell = cells[c];
    if (cell->type != 1) continue;
    for (int i = 0; i < cell->boundaryEdges.Count(); ++i) {
      int sign = cell->directions.ValueAt(i) == 1 ? 1 : -1;
      TEdgePassages& at = passages[cell->boundaryEdges.At(i)];
      if (at.count < 2) at.first[at.count] = {static_cast<int>(c), sign};
      ++at.count;
    }
  }
  // orientation[c]: 0 not yet fixed, else +1 (word as it stands) or -1.
  thread_local std::vector<int> orientation;
  thread_local std::vector<int> queue;
  orientation.assign(cells.size(), 0);
  for (std::size_t start = 0; start < cells.size(); ++start) {
    if (orientation[start] != 0) continue;
    orientation[start] = 1;
    queue.assign(1, static_cast<int>(start));
    while (!queue.empty()) {
      int c = queue.back();
      queue.pop_back();
      const TCell* cell = cells[static_cast<std::size_t>(c)];
      if (cell->type != 1) continue;
      for (int i = 0; i < cell->boundaryEdges.Count(); ++i) {
        const TEdgePassages* pair = passages.Find(cell->boundaryEdges.At(i));
        if (pair == nullptr || pair->size() != 2) return false;
        const TEdgePassage& a = (*pair)[0];
        const TEdgePassage& b = (*pair)[1];
        int& oa = orientation[static_cast<std::size_t>(a.cell)];
        int& ob = orientation[static_cast<std::size_t>(b.cell)];
        // The two passages, each in its cell's orientation, must be opposite.
        if (a.cell == b.cell) {
          if (a.sign == b.sign) return false;
          continue;
        }
        if (oa != 0 && ob != 0) {
          if (oa * a.sign != -ob * b.sign) return false;
        } else if (oa != 0) {
          ob = -oa * a.sign * b.sign;
          queue.push_back(b.cell);
        } else if (ob != 0) {
          oa = -ob * b.sign * a.sign;
          queue.push_back(a.cell);
        }
      }
    }
  }
  return true;
}

bool ComplexContains(const TComplex* complex, const TObjectHeader* object) {
  return complex != nullptr && object != nullptr && complex->Objects().Contains(object);
}
