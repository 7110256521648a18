// The slots of thick objects and the look-up of a holder. See thick_slot.h.
#include "model/thick_slot.h"

#include "model/cell.h"
#include "model/edge.h"
#include "model/object_kinds.h"
#include "model/objman.h"

TThickLink* ThickLinkOf(const TObjectHeader* object) {
  if (TEdge* edge = TEdge::Of(object)) return &edge->thickLink;
  if (TCell* cell = TCell::Of(object)) return &cell->thickLink;
  return nullptr;
}

void TThickSlot::Assign(const TObjectHeader* owner, TObjectHeader* object) {
  if (object == handle_.Object()) return;
  // The new object is linked before the old one is let go of: letting go
  // may run the old object's release, which must find its link up to date.
  if (TThickLink* link = ThickLinkOf(object)) {
    ++link->count;
    link->holder = link->count == 1 ? const_cast<TObjectHeader*>(owner) : nullptr;
  }
  Unlink();
  handle_.AssignObject(object);
}

void TThickSlot::Release() noexcept {
  Unlink();
  handle_.Release();
}

void TThickSlot::TakeFrom(TThickSlot& other) noexcept {
  if (&other == this) return;
  Unlink();
  handle_ = std::move(other.handle_);
}

void TThickSlot::Unlink() noexcept {
  TThickLink* link = ThickLinkOf(handle_.Object());
  if (link == nullptr) return;
  --link->count;
  // Of several holders, the one left is not known here: the next look-up
  // walks and names it.
  link->holder = nullptr;
}

TObjectHeader* ThickHolderIn(const TObjectManager& manager, int kind, const TObjectHeader* object,
                             bool (*holds)(const TObjectHeader* thick, const TObjectHeader* object)) {
  if (object == nullptr) return nullptr;
  TThickLink* link = ThickLinkOf(object);
  if (link != nullptr) {
    if (link->count <= 0) return nullptr;
    // The one slot that holds the object is the holder's: the walk could
    // find no other.
    if (link->count == 1 && link->holder != nullptr) {
      TObjectHeader* holder = link->holder;
      return holder->kind == kind && manager.Contains(holder) && holds(holder, object) ? holder : nullptr;
    }
  }
  TObjectHeader* found = FirstObjectOfKindWhere(
      manager, kind, [object, holds](const TObjectHeader* candidate) { return holds(candidate, object); });
  if (link != nullptr && link->count == 1 && found != nullptr) link->holder = found;
  return found;
}
