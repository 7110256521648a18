// The slots of thick objects, and the thick object that holds an edge or a
// cell found without a walk over the spine.
//
// A thick edge holds its spine edge and its three sides, a thick cell its
// cell and the cell's two copies (thickedge.h, thickcell.h). The moves ask
// again and again for the thick edge of an edge and the thick cell of a cell,
// defined as the first thick object of the spine's manager, in list order,
// that holds it. Found by walking the manager, that made every collapsing of
// a cell a walk over the whole spine for each edge of the cell, and a run of
// collapsings on a spine of n objects quadratic in n (minutes on a layered
// lens space of twenty thousand tetrahedra).
//
// Instead every edge and cell keeps a link (thick_link.h): how many slots of
// thick objects hold it and, while exactly one does, which thick object that
// is. Each slot is a TThickSlot, which keeps the links of what it takes and
// lets go of, so the answer is read off the object: none while no slot holds
// it; the one holder, when it is of the kind asked for and registered in the
// manager asked about; otherwise (several slots at once, as in the middle of
// a move that hands a side on, or a holder not known since) the walk, whose
// answer then names the holder again when it is the only one. The answer is
// always the walk's: a look-up only skips the walk when the walk could find
// nothing else.
#pragma once

#include "model/handle.h"
#include "model/thick_link.h"

class TObjectManager;

// The link of an edge (kind 4 or 15) or a cell (kind 5); null for any other
// object and for null.
TThickLink* ThickLinkOf(const TObjectHeader* object);

// A counted reference from a thick object (its owner) to an edge or a cell,
// which keeps the object's link. Not copyable: a slot belongs to its owner.
class TThickSlot {
 public:
  TThickSlot() = default;
  ~TThickSlot() {
    if (handle_.IsValid()) Unlink();
  }
  TThickSlot(const TThickSlot&) = delete;
  TThickSlot& operator=(const TThickSlot&) = delete;

  // Holds the object (null allowed) for the owner instead of what it held.
  void Assign(const TObjectHeader* owner, TObjectHeader* object);
  // Lets go of the object; the slot is null afterwards.
  void Release() noexcept;
  // Takes over the object of another slot of the same owner, which becomes
  // null; the object's holder stays the same, so its link is unchanged.
  void TakeFrom(TThickSlot& other) noexcept;

  TObjectHeader* Object() const noexcept { return handle_.Object(); }
  bool IsValid() const noexcept { return handle_.IsValid(); }
  const THandle& Handle() const noexcept { return handle_; }
  operator const THandle&() const noexcept { return handle_; }  // NOLINT: read as a handle
  operator TObjectHeader*() const noexcept { return handle_.Object(); }  // NOLINT: raw view

 private:
  void Unlink() noexcept;

  THandle handle_;
};

// The first object of the kind (8, thick edges, or 9, thick cells)
// registered in the manager that holds the object in one of its slots, as a
// walk over the manager in list order finds it; null when none does. `holds`
// is the kind's test of whether a thick object holds an object.
TObjectHeader* ThickHolderIn(const TObjectManager& manager, int kind, const TObjectHeader* object,
                             bool (*holds)(const TObjectHeader* thick, const TObjectHeader* object));
