// One component of a chain of spines read on its own.
//
// A spine cut along spheres falls apart into a chain of components, one per
// summand of the connected sum (and per ball cut off). Each piece of the
// labeled molecule refers to the component it lies in; but the operations
// that take a spine (its signature, its details and dual triangulation, a
// copy, the test whether it is special) read it together with the rest of
// the chain from it on, and refuse a spine that another one follows. A piece
// in any component but the last would so never be looked at alone.
//
// While a TLoneComponent lives, the component is the last of its chain (its
// molecule table too); the chain is joined again when it ends, also when it
// ends by an exception. Nothing else changes: the component keeps its
// objects, numbers, thickening and owner. The caller must not change the
// chain meanwhile, and no other thread may read it.
#pragma once

#include "model/object_table.h"
#include "model/spine.h"

class TLoneComponent {
 public:
  explicit TLoneComponent(TSpine& component)
      : component_(component),
        next_(component.Next()),
        nextTable_(component.MoleculeTable() != nullptr ? component.MoleculeTable()->Next() : nullptr) {
    if (next_ != nullptr) component_.SetNext(nullptr);
  }
  ~TLoneComponent() {
    if (next_ == nullptr) return;
    component_.SetNext(next_);
    // The tables are chained like the spines, but restore the table's own
    // link as it was, whatever SetNext linked.
    if (component_.MoleculeTable() != nullptr) component_.MoleculeTable()->SetNext(nextTable_);
  }
  TLoneComponent(const TLoneComponent&) = delete;
  TLoneComponent& operator=(const TLoneComponent&) = delete;

 private:
  TSpine& component_;
  TSpine* next_;
  TObjectTable* nextTable_;
};
