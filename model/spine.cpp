#include "model/spine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/checked_int64.h"
#include "foundation/pointer_set.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/cell_components.h"
#include "model/cell_word_list.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/homology.h"
#include "model/molecule_chain.h"
#include "model/molecule_edge.h"
#include "model/object_table.h"
#include "model/spine_consistency.h"
#include "model/thick_slot.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"
#include "model/vertex_link_orientation.h"

namespace {

constexpr int kPlainMode = 2;
// Texts of logged moves are copied up to this length.
constexpr std::size_t kLogTextLimit = 1023;

}  // namespace

TSpine::TSpine() {
  boundaries_.SetWeak(kPlainMode);
  logCodes_.SetWeak(kPlainMode);
  molecule_ = new TObjectTable;
  molecule_->SetOwnerSpine(this);
}

TSpine::~TSpine() {
  Clear();
  delete homology_;
  delete molecule_;
}

void TSpine::SetSourceKind(int kind) {
  sourceKind_ = kind;
  molecule_->SetSourceKind(kind);
}

void TSpine::SetNext(TSpine* next) {
  next_ = next;
  molecule_->SetNext(next != nullptr ? next->molecule_ : nullptr);
}

bool TSpine::IsChainHead() const {
  const TComplex* owner = Objects().Owner();
  return owner == nullptr || owner == this;
}

TSpine* TSpine::Head() {
  if (IsChainHead()) return this;
  return static_cast<TSpine*>(Objects().Owner());
}

void TSpine::Clear() {
  delete homology_;
  homology_ = nullptr;
  orientable_ = 0;
  lastBoundaryNumber_ = 0;
  RemoveThickObjects();
  molecule_->Clear();
  logCodes_.Clear();
  logTexts_.Clear();
  ReleaseAllObjects();
  // The rest of the chain, one spine at a time: each is cut off from its
  // successor before it is deleted, so a chain of many components never
  // recurses as deep as it is long.
  TSpine* rest = next_;
  next_ = nullptr;
  while (rest != nullptr) {
    TSpine* following = rest->next_;
    rest->next_ = nullptr;
    delete rest;
    rest = following;
  }
}

TComplex* TSpine::BoundarySurfaceAt(int i) const {
  return reinterpret_cast<TComplex*>(boundaries_.ValueAt(i));
}

void TSpine::AppendBoundary(TComplex* surface) {
  if (surface == nullptr) return;
  surface->Objects().SetOwner(IsChainHead() ? this : Head());
  boundaries_.AppendValue(reinterpret_cast<TListSlot>(surface));
}

void TSpine::ClearBoundaries() {
  while (boundaries_.Count() > 0) {
    TComplex* surface = BoundarySurfaceAt(boundaries_.Count() - 1);
    boundaries_.RemoveAt(boundaries_.Count() - 1);
    delete surface;
  }
}

void TSpine::SetHomologyList(const THomologyList* list) {
  delete homology_;
  homology_ = nullptr;
  if (list == nullptr) return;
  homology_ = new THomologyList;
  list->CopyTo(*homology_);
}

// ---- Copy -----------------------------------------------------------------

void TSpine::CopyOwnDataTo(TSpine& target, TStopPoll* poll) const {
  target.sourceKind_ = sourceKind_;
  TComplex::CopyTo(target, poll);
  target.ClearBoundaries();
  for (int i = 0; i < BoundaryCount(); ++i) {
    // Listed before it is filled, so that a stop during its copy leaves it to
    // the target, which a cut copy only clears or destroys.
    auto* surface = new TComplex;
    target.boundaries_.AppendValue(reinterpret_cast<TListSlot>(surface));
    BoundarySurfaceAt(i)->CopyTo(*surface, poll);
  }
  CopyThickObjectsTo(target, poll);
  target.orientable_ = orientable_;
  target.SetHomologyList(homology_);
  target.lastBoundaryNumber_ = lastBoundaryNumber_;
  logCodes_.CopyTo(target.logCodes_);
  target.logTexts_.Clear();
  for (int i = 0; i < logTexts_.Count(); ++i) {
    const TObjectHeader* nameObject = logTexts_.At(i);
    if (nameObject == nullptr) {
      target.logTexts_.Append(nullptr);
      continue;
    }
    const char* text = static_cast<const TNameObject*>(nameObject)->Text();
    std::string copy(text, std::min(std::strlen(text), kLogTextLimit));
    target.logTexts_.Append(NewNameObject(copy.c_str(), 1));
  }
  target.reduced_ = reduced_;
}

void TSpine::CopyTo(TSpine& target, TStopPoll* poll) const {
  if (&target == this) return;
  bool head = IsChainHead();
  if (head) target.Clear();
  if (next_ != nullptr) {
    // Owned here until it is linked, so that a stop in its copy frees it.
    std::unique_ptr<TSpine> copy(new TSpine);
    next_->CopyTo(*copy, poll);
    TSpine* old = target.next_;
    target.next_ = copy.release();
    delete old;
  }
  CopyOwnDataTo(target, poll);
  if (!head) return;

  // The molecule tables, paired in chain order: each source table is copied
  // into its target with the boundary surfaces mapped to their copies, the
  // tables are chained like the spines, and the links between the tables'
  // atoms are restored.
  // A gluing may refer to a torus of another spine of the chain (the two
  // sides of a torus shared by two components), so the surfaces of the whole
  // chain are paired first.
  TSurfaceMap surfaces;
  const TSpine* s = this;
  for (TSpine* t = &target; t != nullptr && s != nullptr; t = t->next_, s = s->next_) {
    for (int i = 0; i < s->BoundaryCount() && i < t->BoundaryCount(); ++i) {
      surfaces.emplace(s->BoundarySurfaceAt(i), t->BoundarySurfaceAt(i));
    }
  }
  TObjectTableList sources;
  TObjectTableList copies;
  s = this;
  for (TSpine* t = &target; t != nullptr && s != nullptr; t = t->next_, s = s->next_) {
    s->molecule_->CopyTo(*t->molecule_, t, 1, &surfaces);
    sources.push_back(s->molecule_);
    copies.push_back(t->molecule_);
  }
  target.Objects().SetOwner(nullptr);
  for (TSpine* t = &target; t != nullptr; t = t->next_) {
    t->SetNext(t->next_);
    t->SetOwnerSpine(t == &target ? nullptr : &target);
  }
  RelinkCopiedChain(sources, copies, 1);
}

bool TSpine::SwapContentsWith(TSpine& other) {
  if (&other == this) return true;
  if (!IsChainHead() || !other.IsChainHead()) return false;
  Objects().SwapContentsWith(other.Objects());
  std::swap(sourceKind_, other.sourceKind_);
  std::swap(next_, other.next_);
  std::swap(orientable_, other.orientable_);
  std::swap(homology_, other.homology_);
  std::swap(lastBoundaryNumber_, other.lastBoundaryNumber_);
  boundaries_.SwapBodies(other.boundaries_);
  logCodes_.SwapBodies(other.logCodes_);
  logTexts_.SwapBodies(other.logTexts_);
  std::swap(reduced_, other.reduced_);
  std::swap(molecule_, other.molecule_);
  // What points back at a head: its molecule table, the owners of the
  // managers of its chain and of every boundary surface, the tables' chain.
  for (TSpine* head : {this, &other}) {
    head->molecule_->PassToSpine(head);
    for (TSpine* t = head; t != nullptr; t = t->next_) {
      t->SetNext(t->next_);
      t->SetOwnerSpine(t == head ? nullptr : head);
    }
  }
  return true;
}

// ---- The chain ----------------------------------------------------------

void TSpine::SetOwnerSpine(TSpine* head) {
  Objects().SetOwner(head);
  molecule_->SetChainHead(head != nullptr && head != this ? head->molecule_ : nullptr);
  TComplex* surfaceOwner = head != nullptr ? static_cast<TComplex*>(head) : this;
  for (int i = 0; i < BoundaryCount(); ++i) BoundarySurfaceAt(i)->Objects().SetOwner(surfaceOwner);
}

TSpine* TSpine::ComponentAt(int i) {
  TSpine* s = Head();
  for (; s != nullptr && i > 0; --i) s = s->next_;
  return i < 0 ? nullptr : s;
}

TSpine* TSpine::ComponentOfObject(const TObjectHeader* object) {
  for (TSpine* s = this; s != nullptr; s = s->next_) {
    if (s->Objects().Contains(object)) return s;
  }
  return nullptr;
}

TSpine::TThickOfObject TSpine::ThickObjectsByPart() const {
  TThickOfObject thickOf;
  const TObjectManager& here = Objects();
  // A thick object without its first part thickens nothing that moves.
  auto add = [&](const TObjectHeader* part, TObjectHeader* thick) {
    if (part != nullptr) thickOf[part] = thick;
  };
  for (int k = 0; k < here.Count(); ++k) {
    TObjectHeader* object = here.At(k);
    if (TThickCell::Of(object) != nullptr) add(TThickCell::Part(object, 1).Object(), object);
    if (TThickEdge::Of(object) != nullptr) add(TThickEdge::Edge(object).Object(), object);
  }
  return thickOf;
}

TObjectHeader* TSpine::ThickObjectOfPart(const TObjectHeader* part, std::optional<TThickOfObject>& table) const {
  if (part == nullptr) return nullptr;
  if (const TThickLink* link = ThickLinkOf(part)) {
    // No slot holds the part: no thick object has it first.
    if (link->count <= 0) return nullptr;
    // One slot alone: the table could hold its owner only.
    if (link->count == 1 && link->holder != nullptr) {
      TObjectHeader* holder = link->holder;
      if (!Objects().Contains(holder)) return nullptr;
      if (TThickCell::Of(holder) != nullptr) return TThickCell::Part(holder, 1).Object() == part ? holder : nullptr;
      if (TThickEdge::Of(holder) != nullptr) return TThickEdge::Edge(holder).Object() == part ? holder : nullptr;
      return nullptr;
    }
  }
  if (!table.has_value()) table.emplace(ThickObjectsByPart());
  TObjectHeader* const* found = table->Find(part);
  return found != nullptr ? *found : nullptr;
}

void TSpine::MoveComponentTo(const std::vector<TObjectHeader*>& cells, TSpine& target,
                             std::optional<TThickOfObject>& thickOf, TStopPoll& poll) {
  TObjectManager& here = Objects();
  TObjectManager& there = target.Objects();
  // The objects that go, each once, in the order they move.
  std::vector<TObjectHeader*> leaving;
  TPointerSet moved;
  auto move = [&](TObjectHeader* object) {
    poll.Step();
    if (object == nullptr || !moved.Insert(object) || !here.Contains(object)) return;
    leaving.push_back(object);
  };
  for (TObjectHeader* cell : cells) {
    move(cell);
    int length = TCell::BoundaryLength(cell);
    for (int p = 0; p < length; ++p) {
      THandle edge = TCell::EdgeAt(cell, p);
      move(edge);
      move(TEdge::End(edge, 1));
      move(TEdge::End(edge, 2));
    }
    move(TCell::AttachedVertex(cell));
  }
  // On a thickened spine the thick cells and edges of the component go
  // with it, and so do the boundary surfaces that hold their copies (a
  // surface lies around one component only).
  // Each is read off its cell or edge (a search per cell and edge, or a
  // pass per component, would cost the square of the spine's size).
  for (TObjectHeader* cell : cells) {
    if (TObjectHeader* thick = ThickObjectOfPart(cell, thickOf)) {
      move(thick);
      for (int part = 2; part <= 3; ++part) {
        TComplex* surface = BoundarySurfaceOf(TThickCell::Part(thick, part));
        if (surface == nullptr) continue;
        boundaries_.RemoveAt(BoundarySurfaceIndex(surface));
        target.AppendBoundary(surface);
      }
    }
    for (int p = 0; p < TCell::BoundaryLength(cell); ++p) move(ThickObjectOfPart(TCell::EdgeAt(cell, p).Object(), thickOf));
  }
  // Room for them all at once: the new manager's tables never grow on the way.
  there.Reserve(there.Count() + static_cast<int>(leaving.size()));
  // Each is registered in the target before it leaves this manager, so that
  // its reference count never falls to zero on the way. A stop between two
  // objects leaves each in one manager or the other.
  for (TObjectHeader* object : leaving) {
    poll.Steps(UnregisterPollSteps(here));
    there.Register(object);
    here.Unregister(object);
  }
}

int TSpine::SplitIntoComponents() {
  if (IsEmpty()) return 0;
  const std::vector<std::vector<TObjectHeader*>> components = CellComponentGroups(*this);
  const int n = static_cast<int>(components.size());
  if (n < 2) return 0;

  TSpine* head = Head();
  std::optional<TThickOfObject> thickOf;
  // A stop between components leaves a chain split part of the way, each
  // link a whole component: the same manifold, dropped with the command.
  TStopPoll poll;
  // The last component first: its objects stand last in the list, where a
  // removal finds them at once and moves nothing behind them; moving the
  // first ones first made a split into many components quadratic. Each
  // new component goes after the one made before, so the chain keeps its
  // order (this spine, then the components from the last to the second).
  TSpine* tail = this;
  for (int k = n - 1; k >= 1; --k) {
    auto* component = new TSpine;
    component->Component().SetNumber(k + 1);
    component->Objects().SetOwner(head);
    component->Objects().SetCreationTag(Objects().CreationTag());
    try {
      MoveComponentTo(components[static_cast<std::size_t>(k)], *component, thickOf, poll);
    } catch (...) {
      // The part moved so far goes with the chain, which the stop drops whole.
      component->SetNext(tail->next_);
      tail->SetNext(component);
      throw;
    }
    component->SetOwnerSpine(head);
    component->SetHomologyList(homology_);
    // Every piece of an orientable manifold is orientable; a piece of a
    // non-orientable one is left to its own test.
    if (orientable_ == 1) component->orientable_ = 1;
    component->molecule_->SetVertexCount(molecule_->VertexCount());
    // A component that took boundary surfaces with it (a thickened spine)
    // gets its piece and its boundary atoms, linked with the tori it shares
    // with the chain. An unthickened one gets none: the thickening builds
    // them later, and building them twice would leave a second piece.
    if (component->BoundaryCount() > 0) component->molecule_->BuildBoundaryAtoms();
    component->SetNext(tail->next_);
    tail->SetNext(component);
    tail = component;
    component->SetSourceKind(sourceKind_);
  }
  int number = 1;
  for (TSpine* s = this; s != nullptr; s = s->next_) s->Component().SetNumber(number++);
  return 1;
}

// ---- Tests --------------------------------------------------------------

int TSpine::IsSpecial(int wholeChain) {
  for (TSpine* s = this; s != nullptr; s = wholeChain == 1 ? s->next_ : nullptr) {
    const TObjectManager& objects = s->Objects();
    if (objects.CountOfKind(kEdgeKind) != 2 * objects.CountOfKind(kVertexKind)) return 0;
    // A vertex's test walks the boundaries of its cells, which in a large
    // layered spine run through thousands of edges: the flag is read every
    // few vertices, not every few thousand (never for a spine of a few
    // vertices, whose callers keep their own stop handling).
    TStopPoll poll(32);
    for (int i = 0; i < objects.Count(); ++i) {
      const TObjectHeader* object = objects.At(i);
      if (object == nullptr || object->kind != kVertexKind) continue;
      poll.Step();
      if (TVertex::Valency(object) != 4 || !TVertex::HasSpecialNeighbourhood(object)) return 0;
    }
  }
  return 1;
}

int TSpine::Orientability(int mode) const {
  if (mode == 2) return orientable_;
  if (mode != 1) return 1;
  for (const TSpine* s = this; s != nullptr; s = s->next_) {
    if (s->orientable_ == 0) return 0;
  }
  return 1;
}

int TSpine::ComputeOrientability() const {
  // The details description is built (as objects) only where the plain
  // reading of the vertex links cannot answer on its own.
  const int fromLinks = OrientabilityFromVertexLinks(*this);
  if (fromLinks >= 0) return fromLinks;
  TDetailsDescription details;
  details.FromSpine(*this);
  return details.Orient();
}

int TSpine::ComputeHomology() {
  // The new list replaces the old one only when it is complete, so that a
  // stopped computation leaves the spine as it was.
  auto* list = new THomologyList;
  try {
    list->Compute(*this, 1);
  } catch (const Out_of_Range&) {
    delete list;
    delete homology_;
    homology_ = nullptr;
    throw;
  } catch (...) {
    delete list;
    throw;
  }
  delete homology_;
  homology_ = list;
  return homology_->Count() > 0 ? 1 : 0;
}

int TSpine::SingleCellBoundaryLength() {
  if (Objects().CountOfKind(kCellKind) != 1) return 0;
  return TCell::BoundaryLength(Objects().First(kCellKind)) == 1 ? 1 : 0;
}

void TSpine::FirstMoleculeEdgeObject(const TComplex* surface, int k) {
  TObjectHeader* edge = molecule_->FirstEdgeOf(surface);
  if (edge == nullptr) return;
  THandle vertex = TEdge::End(edge, 1);
  for (TObjectHeader* object : {edge, vertex.Object()}) {
    ObjectSetNumberSlot(object, 0, k);
    ObjectSetNumberSlot(object, 1, k);
  }
  TMoleculeEdge::SetEndSlot(edge, 1, k - 1);
  TMoleculeEdge::SetEndSlot(edge, 2, k - 1);
}

// ---- Move log -----------------------------------------------------------

void TSpine::LogEvent(int code, const char* message) {
  if (QuietMode.load() != 0) return;
  TSpine* head = Head();
  if (head != this) {
    head->LogEvent(code, message);
    return;
  }
  logCodes_.AppendValue(code);
  logTexts_.Append(message == nullptr ? nullptr : NewNameObject(message, 1));
  if (SkipSpineValidation.load() == 0) ValidateSpineChecked(*this, message);
}

int TSpine::LogEntry(int i, char* buffer, std::size_t n) const {
  if (buffer != nullptr && n > 0) {
    buffer[0] = '\0';
    NameObjectText(logTexts_.At(i), buffer, n);
  }
  return static_cast<int>(logCodes_.ValueAt(i));
}
