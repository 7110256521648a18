// TObjectManager: the owner of the objects of one complex.
//
// A manager is the factory of managed objects, keeps the objects of a spine,
// a boundary surface or a molecule table in one ordered list (a counted
// reference each), numbers them per kind, counts them per kind and iterates
// over the objects of one kind with one cursor per kind.
//
// Every manager is entered in the registry of the heap context that was
// installed when it was made (the registry lives in that context's registry
// heap), through which the manager that holds a given object is found. A
// manager must be destroyed before its context's heaps are: destroying it takes
// it out of the registry it was entered in, whichever context is installed then.
//
// Iteration under removal. First/Next keep a cursor (position, object) per
// kind. Unregistering an object moves the cursors so that they keep naming the
// same place in the list: a loop that unregisters its current object and then
// asks for the next one continues with the entry that followed it, even when
// the object was destroyed by the removal (its pointer is compared, never
// followed). Swaps carry the cursor along with its object.
//
// Membership. Beside the list the manager keeps a count of each object's
// occurrences, so that Contains (and IndexOf of an absent object) costs a hash
// lookup instead of a walk over the list: builders ask it for every edge and
// vertex they add, and a walk there made building quadratic. With the count
// it keeps where the object was last put: removals only move an object down,
// so the walk that finds an object held once starts there rather than at the
// end of the list.
//
// Internal errors name the source "objman".
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/flat_pointer_map.h"
#include "model/handle.h"
#include "model/object_list.h"

class TComplex;
class TStopPoll;

class TObjectManager {
 public:
  // Empty list in the current heap, no owner, everything reset; enters the
  // manager in the installed context's registry.
  TObjectManager();
  // Removes the manager from its registry and releases the list (each object
  // loses the manager's reference).
  ~TObjectManager();
  TObjectManager(const TObjectManager&) = delete;
  TObjectManager& operator=(const TObjectManager&) = delete;

  // Clears the list (references dropped); counts and highest numbers 0,
  // cursors reset, creation tag 0.
  void Reset();

  // Reset for a bulk teardown that has already let go of the list's
  // references itself (and destroyed what they kept): the entries are
  // forgotten, not dropped. The list body shrinks as in Reset.
  void ResetForgettingObjects();

  // The complex (a spine) whose manager numbers this one's objects; null when
  // this manager numbers its own.
  void SetOwner(TComplex* owner) { owner_ = owner; }
  TComplex* Owner() const { return owner_; }

  // The number of the operation during which objects are made: 1 while a spine
  // is built, thickened or renumbered, else the move's number; 0 after reset.
  int CreationTag() const { return creationTag_; }
  void SetCreationTag(int tag) { creationTag_ = tag; }

  // The factory: a new object of kind k with this manager's creation tag,
  // registered (count 1) and numbered by NextSerial. Kinds 6 and 13 are numbered
  // but not registered (count 0: the caller takes the first reference). Null for
  // kinds below 3, above 15, and 10. Throws std::bad_alloc.
  TObjectHeader* CreateObject(int kind);

  // Appends the object (a counted reference), counts it and raises the highest
  // number of its kind to its primary number when that is larger.
  void Register(TObjectHeader* object);
  // Removes the object's last occurrence and lowers its kind's count; 1, or 0
  // for null or absent. The cursors keep their place (see above). Costs a walk
  // from where the object was last put down to it (see Membership), and the
  // move of the entries behind it.
  int Unregister(TObjectHeader* object);
  // Removes whatever stands at list position i (also a null entry), with the
  // same cursor and count bookkeeping; 1, or 0 out of range.
  int UnregisterAt(int i);

  // Deferred removal, for work that unregisters many objects of a long list
  // one at a time (the cell reductions): from BeginDeferredRemoval to the
  // matching EndDeferredRemoval an unregistered object leaves a null entry at
  // its position instead of closing the gap, and IndexOf reads a table of
  // positions, so that a removal costs constant time instead of a walk to
  // the object and a move of every entry behind it. EndDeferredRemoval closes
  // the gaps in one pass, the cursors keeping their places as if each removal
  // had closed its own. Calls nest (the outermost pair counts). Object order,
  // counts, membership and iteration are as without deferral; only Count()
  // and At() see the null entries until the end. Begin costs one pass over
  // the list; the manager must not be copied (CopyObjectsTo) in between.
  void BeginDeferredRemoval();
  void EndDeferredRemoval();

  // Room for n objects in all, in the list and in the membership counts, for
  // a builder that knows how many it will register. Never shrinks.
  void Reserve(int n);

  int Count() const { return objects_.Count(); }
  int CountOfKind(int kind) const;
  // Constant time on average. Inline: the moves and the search for an
  // object's manager ask it for nearly every object they touch.
  bool Contains(const TObjectHeader* object) const { return occurrences_.Find(object) != nullptr; }
  // The position of the last occurrence, -1 when absent: constant time for an
  // absent object, otherwise a walk from where an object held once was last
  // put (of one held more often, from the end of the list). A caller that
  // looks up many positions builds its own map once (PositionsOfObjects).
  int IndexOf(const TObjectHeader* object) const;
  // The object at list position i; null out of range.
  TObjectHeader* At(int i) const { return objects_.At(i); }
  const TObjectList& Objects() const { return objects_; }

  // Resets the kind's cursor and advances it: the first object of the kind in
  // list order, or null.
  TObjectHeader* First(int kind);
  // The next object of the same kind after the given one. When it is not the
  // cursor object of its kind it is looked up; an object that is neither is
  // reported (objman 369) and gives null.
  TObjectHeader* Next(const TObjectHeader* object);
  TObjectHeader* NextOfHandle(const THandle& object) { return Next(object.Object()); }
  // Moves the kind's cursor to the next entry of that kind and returns it; at
  // the end the cursor is reset and null returned.
  TObjectHeader* Advance(int kind);
  // The object n places after the first of its kind (n = 0: the first); null
  // past the end. Moves the cursor.
  TObjectHeader* NthOfKind(int kind, int n);

  // The object's position among the objects of the kind in list order (0 for
  // the first); -1 when it is null, of another kind or absent. Does not move
  // the cursor; costs a walk of the list.
  int OrdinalOfKind(int kind, const TObjectHeader* object) const;

  // The first object in list order of the kind whose display name matches the
  // text (THandle::IsNamed); null when none.
  TObjectHeader* FindByName(int kind, const char* text) const;
  // The first object in list order of the kind with primary (slot 0) or
  // secondary number n; null when none.
  TObjectHeader* FindByNumber(int kind, int n, int slot = 0) const;
  // The smallest n >= 1 that no object of the kind has as primary number.
  int FirstFreeNumber(int kind) const;
  // Raises highest[kind] by one, in the owner's manager when there is an owner,
  // else here, and returns the new value.
  int NextSerial(int kind);
  // Raises this manager's highest number of the object's kind by one and makes
  // it the object's primary number; 0 for null, else the number.
  int AssignNextNumber(TObjectHeader* object);
  int HighestNumber(int kind) const;
  // For a reader that rebuilds a saved manager; nothing for a bad kind.
  void SetHighestNumber(int kind, int n);

  // Creation tag 1 and highest numbers 0, then every object in list order loses
  // its name and is numbered 1, 2, ... within its kind, with tag 1. Counts,
  // cursors and secondary numbers stay; kinds 6 and 13 are not in the list.
  void Renumber();

  // Exchange two list positions (of two objects); the cursors follow.
  void SwapObjects(const TObjectHeader* a, const TObjectHeader* b);
  void SwapAt(int i, int j);
  // Sorts the objects of the kind by their primary (slot 0) or secondary number
  // within the positions they occupy; other kinds do not move.
  void SortKindByNumber(int kind, int slot = 0);

  // Every object is registered in the other manager, then this one is cleared
  // and reset; nothing when this one is empty.
  void MoveAllTo(TObjectManager& other);
  // Exchanges what the two managers hold (their objects, counts, numbers,
  // cursors and creation tags); each keeps its owner, its place in the
  // registry and its depth of deferred removal. Constant time.
  void SwapContentsWith(TObjectManager& other) noexcept;
  // Resets the target (which loses its owner) and gives it one new object of
  // the same kind and identity per object here, at the same list position;
  // then the target's highest numbers and counts are overwritten with these.
  // The kinds' data are not copied (the complex copy does that).
  // A poll counts one step per object (see TComplex::CopyTo): a stop leaves
  // the target holding the objects made so far, each counted.
  void CopyObjectsTo(TObjectManager& target, TStopPoll* poll = nullptr) const;
  // Clears the output list and fills it, for every element of the source list
  // in order, with the target's object at the element's position here.
  void MapObjects(TObjectList& output, const TObjectList& source,
                  const TObjectManager& target) const;

 private:
  // The number of occurrences of an object in objects_, and the position it
  // last took (at its latest registration or swap). Only removals before it
  // have moved it since, each one place down.
  struct TOccurrences {
    std::int32_t count = 0;
    std::int32_t position = 0;
  };

  void ResetCursors();
  void SetCursor(int kind, int position, const TObjectHeader* object);
  void NoteAdded(const TObjectHeader* object, int position);
  void NoteRemoved(const TObjectHeader* object);
  // Takes the entry at the index (the object, with its membership entry when
  // it has one) out of the list, keeping the cursors and counts; not deferred.
  void RemoveListed(int index, TObjectHeader* object, TOccurrences* held);
  // IndexOf for an object of the list that is not null.
  int PositionOfHeld(const TObjectHeader* object, const TOccurrences& held) const;

  TObjectList objects_;
  TFlatPointerMap<TOccurrences> occurrences_;
  // Deferred removal: its nesting depth, the position of each object (its
  // last occurrence; absent when unknown), and the gaps left so far.
  void CloseGaps();
  int deferDepth_ = 0;
  TFlatPointerMap<int> positions_;
  std::vector<int> gaps_;
  TComplex* owner_ = nullptr;
  std::int32_t counts_[kObjectKindCount] = {};
  std::int32_t highest_[kObjectKindCount] = {};
  std::int32_t cursorPositions_[kObjectKindCount] = {};
  const TObjectHeader* cursorObjects_[kObjectKindCount] = {};
  // Bit k set while kind k's cursor is not the reset one (position -1, no
  // object): an unregister, run for every object a move takes out, then
  // looks at the few cursors in use instead of all of them.
  std::uint32_t cursorsInUse_ = 0;
  // Every change of the list (an object added, removed or moved) counts
  // here. NthOfKind remembers its last answer under the count it was given
  // at: a walk over the cells by ordinal (NthCell 0, 1, 2, ...) then goes on
  // from the last one found, where a walk from the start each time made the
  // loops over a spine's cells quadratic.
  std::uint64_t changes_ = 0;
  struct TNthMemo {
    int kind = -1;
    int ordinal = 0;
    int position = 0;
    std::uint64_t changes = 0;
  } nth_;
  std::int32_t creationTag_ = 0;
  void* registry_ = nullptr;  // the registry this manager was entered in
};

// The steps of a stop poll (TStopPoll::Steps, one poll in 4,096 steps) that
// one Unregister from this manager stands for: it may walk and move the
// whole list, so a loop that moves the objects of a large spine out one by
// one polls every few objects, as its work demands, and a small spine's
// loop polls as any loop does.
inline unsigned UnregisterPollSteps(const TObjectManager& objects) {
  return 1 + static_cast<unsigned>(objects.Count()) / 256;
}

// Deferred removal (BeginDeferredRemoval) for a scope; the gaps are closed on
// every exit.
class TDeferredRemovalScope {
 public:
  explicit TDeferredRemovalScope(TObjectManager& objects) : objects_(objects) { objects_.BeginDeferredRemoval(); }
  ~TDeferredRemovalScope() { objects_.EndDeferredRemoval(); }
  TDeferredRemovalScope(const TDeferredRemovalScope&) = delete;
  TDeferredRemovalScope& operator=(const TDeferredRemovalScope&) = delete;

 private:
  TObjectManager& objects_;
};

// The first object of the kind, in list order, that the test accepts; null
// when none. For the look-ups that pass every object of a spine: the slots
// are read in place and the kind without a call.
template <typename TTest>
TObjectHeader* FirstObjectOfKindWhere(const TObjectManager& manager, int kind, TTest&& test) {
  const TObjectListBody* body = manager.Objects().Body();
  if (body == nullptr) return nullptr;
  const std::uint32_t count = body->count;
  if (body->split == 0) {
    // The list in one stretch (as it nearly always is) is walked in place,
    // without a test of its layout at every slot: the moves look up thick
    // cells and thick edges this way again and again.
    // (Not named `slots`: the desktop program's toolkit takes that word as a macro.)
    const TListSlot* inPlace = body->Slots();
    for (const TListSlot* end = inPlace + count; inPlace != end; ++inPlace) {
      auto* candidate = reinterpret_cast<TObjectHeader*>(*inPlace);
      if (candidate != nullptr && candidate->kind == kind && test(candidate)) return candidate;
    }
    return nullptr;
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    auto* candidate = reinterpret_cast<TObjectHeader*>(body->At(k));
    if (candidate != nullptr && candidate->kind == kind && test(candidate)) return candidate;
  }
  return nullptr;
}

// The i-th manager of the installed context's registry; null past the end.
TObjectManager* ManagerAt(int i);
// The first registered manager whose list holds the object; null when none. A
// null object is reported (objman 595) and gives null.
TObjectManager* ManagerOfObject(const TObjectHeader* object);
// CreateObject(kind) in the manager that holds the object; null when none does.
TObjectHeader* CreateObjectLike(int kind, const TObjectHeader* object);

// The list position of every object of the manager (its last occurrence, as
// IndexOf gives it), for a pass that looks up many positions while the list
// stays as it is. Linear in the number of objects.
std::unordered_map<const TObjectHeader*, int> PositionsOfObjects(const TObjectManager& objects);

// Pairs the objects of two managers by equal list position (the relation
// between a complex and its copy) and maps one to the other. Objects not in the
// source manager map to null. Built once per copy; lookups are constant time.
// The pairs sit in one flat table (TFlatPointerMap): a copy of a spine of a
// few hundred thousand objects builds and drops it with a few allocations,
// where a node-based map made and freed a node per object, a good part of the
// copy's time.
class TObjectCorrespondence {
 public:
  TObjectCorrespondence() = default;
  TObjectCorrespondence(const TObjectManager& source, const TObjectManager& target);
  // Adds the pairs of two more managers (a spine's boundary surfaces). A poll
  // counts one step per pair: a copy of a large spine can be stopped here too.
  void AddManagers(const TObjectManager& source, const TObjectManager& target,
                   TStopPoll* poll = nullptr);
  // Pairs source with target; a later pair of the same source replaces it.
  void Add(const TObjectHeader* source, TObjectHeader* target);
  // Inline: a copy looks up every reference of every object it fills.
  TObjectHeader* operator()(const TObjectHeader* source) const {
    TObjectHeader* const* target = map_.Find(source);
    return target == nullptr ? nullptr : *target;
  }
  // Appends the image of every element of the source list, in order, to the
  // target list (a counted list: each image gains a reference; absent
  // elements give null). The kinds' copy routines fill their lists with it.
  void AppendImages(TObjectList& target, const TObjectList& source) const;
  // Room for n pairs in all without growing, so that pairs added from several
  // managers are hashed once rather than again at every doubling.
  void Reserve(std::size_t n);

 private:
  TFlatPointerMap<TObjectHeader*> map_;
};
