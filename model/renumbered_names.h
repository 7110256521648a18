// The names that the objects of a manager would have in a renumbered copy
// (TComplex::CopyTo, then TObjectManager::Renumber), found without making the
// copy.
//
// A report that lists a spine's cells by their places in the list used to
// copy the spine and renumber the copy; on a large thickened spine the copy
// took seconds, while only the numbers were wanted. This reads them off the
// list in one pass: the copy holds an object of every creatable kind at its
// place (null elsewhere), and Renumber numbers the held objects 1, 2, ...
// within each kind, in list order, with creation tag 1 and no name. An object
// listed twice is copied twice, and references to it go to the later copy: it
// takes the later number here too.
#pragma once

#include <string>

#include "foundation/flat_pointer_map.h"
#include "model/object_header.h"

class TObjectManager;

class TRenumberedNames {
 public:
  // Cost: one pass over the manager's list and a table entry per object.
  explicit TRenumberedNames(const TObjectManager& objects);

  // Appends the object's name in the renumbered copy: its kind's display
  // prefix for tag 1 and its number. An object that the copy would not hold
  // (null, unlisted, or of a kind that is not copied) appends "EmptyObject",
  // as the printers write a missing object.
  void Append(std::string& text, const TObjectHeader* object) const;
  // The name of the object of the kind with that number in the copy.
  static void AppendNumbered(std::string& text, int kind, int number);

 private:
  TFlatPointerMap<int> numbers_;
};
