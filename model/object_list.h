// TObjectList: the model's one general container.
//
// An ordered, growable sequence of slots that either holds counted references
// to managed objects (mode 0) or plain values that it does not own (any other
// mode; 2 is used): integers such as the directions of a boundary word, or
// pointers to things that are not managed objects. The body of a list is
// itself a managed object of kind 2, so a list can be an element of another
// list (tag 1: a list of lists).
//
// The body is one block of the current private heap: header, tag, mode, count,
// capacity, front, split, second, then the slots (the first element front
// slots in; a long list cut in the middle may lie in two stretches, see
// TObjectListBody::split, until its next other change). The capacity is
// every slot the block holds: the heap gives blocks in 16-byte steps and the
// fields take a whole number of them, so a body asked for n slots holds n
// rounded up to even. An empty list holds four slots (three asked for) and
// a full one grows by half (at least three slots): the small incidence
// lists (a vertex's four edges, an edge's three cells) are made once and
// stay tight, a long one moves O(log n) times, n appends cost O(n) in all.
// Growth may move the body, so a body held by two lists at once
// (an element of a list of lists, seen through OfBody) never moves: shrinking
// it keeps its block and growing it throws std::logic_error.
//
// Removal and clearing take each element out of the list before dropping its
// reference, so a destroy that the drop sets off may itself change the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "model/handle.h"

using TListSlot = std::intptr_t;

struct TObjectListBody : TObjectHeader {
  std::int16_t tag = 0;   // 0 flat; 1 a list of lists
  std::int16_t mode = 0;  // 0 counted references; non-zero plain values
  std::uint32_t count = 0;
  std::uint32_t capacity = 0;  // slots from the first element on
  // Slots of the block before the first element, left by removals at the
  // front of a long list (RemoveAt); always 0 (null) and given back when the
  // list next grows or is emptied.
  std::uint32_t front = 0;
  // A long list cut in the middle (RemoveAndContinue) may lie in two
  // stretches of its block, read as a ring of front + capacity slots: the
  // first `split` elements from slot `front` on, the others from slot
  // `second` on. 0 when the list lies in one stretch (Slots()). Every other
  // change first joins the stretches again (ListBodyJoin).
  std::uint32_t split = 0;
  std::uint32_t second = 0;

  // The elements in one stretch; only while split is 0.
  TListSlot* Slots() { return reinterpret_cast<TListSlot*>(this + 1) + front; }
  const TListSlot* Slots() const { return reinterpret_cast<const TListSlot*>(this + 1) + front; }
  // Element i (below count) in either layout.
  [[gnu::always_inline]] TListSlot At(std::uint32_t i) const {
    if (split == 0) return Slots()[i];
    std::uint32_t slot = i < split ? front + i : second + (i - split);
    if (slot >= front + capacity) slot -= front + capacity;
    return reinterpret_cast<const TListSlot*>(this + 1)[slot];
  }
};
static_assert(sizeof(TObjectListBody) % alignof(TListSlot) == 0);

// The kind-2 release and destroy routine: in counted mode every non-null
// element loses its reference; all slots 0; count 0.
void ObjectListReleaseAll(TObjectListBody* body);
// Puts a list that lies in two stretches back into one, in place, in the
// order of its elements (linear in the block's size; allocates nothing).
void ListBodyJoin(TObjectListBody* body);

class TObjectList {
 public:
  // Creates the body with n null elements and capacity c; c = -1 or c <= n
  // gives capacity n (3 when n is 0). Throws std::bad_alloc.
  explicit TObjectList(int n = 0, int c = -1);
  // A list that shares an existing body (an element of a list of lists): it
  // adds a reference to the body. Such a view must not be grown.
  static TObjectList OfBody(TObjectHeader* body);
  // A counted list without a body yet, for an owner that fills it only at
  // times (Count 0; the first Append or Reserve makes the body).
  static TObjectList WithoutBody() noexcept { return TObjectList(TNoBody{}); }

  TObjectList(TObjectList&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
  TObjectList& operator=(TObjectList&& other) noexcept;
  // Exchanges the bodies of two lists (their elements and their modes).
  void SwapBodies(TObjectList& other) noexcept { std::swap(body_, other.body_); }
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  // Lets go of the body (the last reference destroys it with its elements' references).
  // Inline: most lists are emptied and without a body by the time their
  // owner is destroyed.
  ~TObjectList() {
    if (body_ != nullptr) LetGoOfOwnBody();
  }

  // The body part of the constructor.
  static void InitBody(TObjectList& list, int n, int c);

  TObjectListBody* Body() const { return body_; }
  bool HasBody() const { return body_ != nullptr; }

  // Creates or resizes the body to max(n, 1) slots (a shrink when n is below
  // the capacity drops the elements beyond it); new slots are 0. The
  // capacity is then that rounded up to even, all the block holds.
  void Reserve(int n);
  // The accessors are defined inline below: they sit in the innermost loops
  // of every algorithm on the model.
  int Count() const { return body_ == nullptr ? 0 : static_cast<int>(body_->count); }
  int Capacity() const { return body_ == nullptr ? 0 : static_cast<int>(body_->capacity); }
  int Tag() const { return body_ == nullptr ? 0 : body_->tag; }
  int Mode() const { return body_ == nullptr ? 0 : body_->mode; }
  bool IsCounted() const { return Mode() == 0; }
  void SetTag(int tag);
  // Sets the mode word of an existing body (0 counted, else plain). Only for a
  // list without elements: the elements are not converted.
  void SetWeak(int mode);

  // The element at index; null without body or when the index is not below the
  // count (negative indices included). For counted lists.
  [[gnu::always_inline]] TObjectHeader* At(int index) const {
    return reinterpret_cast<TObjectHeader*>(ValueAt(index));
  }
  // The plain value at index; 0 out of range.
  [[gnu::always_inline]] TListSlot ValueAt(int index) const {
    if (body_ == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= body_->count) return 0;
    return body_->At(static_cast<std::uint32_t>(index));
  }
  // Position of the last occurrence (searched from the end); -1 when absent.
  int IndexOf(const TObjectHeader* element) const;
  int IndexOfValue(TListSlot value) const;
  bool Contains(const TObjectHeader* element) const { return IndexOf(element) != -1; }

  // Append, insert and set store an object (counted mode: with a reference) or,
  // in plain mode, the pointer as a value. The Value forms store a plain value
  // and are refused (0) on a counted list: a plain list is made with SetWeak
  // before its first element.
  // Inline: the common append, to a list in one stretch with a free slot,
  // is a store and a reference; the rest goes out of line.
  [[gnu::always_inline]] int Append(TObjectHeader* element) {
    TObjectListBody* body = body_;
    if (body == nullptr || body->split != 0 || body->count >= body->capacity) return AppendGrowing(element);
    body->Slots()[body->count++] = reinterpret_cast<TListSlot>(element);
    if (body->mode == 0) ObjectAddRef(element);
    return 1;
  }
  // Inline as Append: the plain lists (a cell's directions, a thick edge's
  // passages) take a value for every passage a move makes.
  int AppendValue(TListSlot value) {
    TObjectListBody* body = body_;
    if (body == nullptr || body->mode == 0) return 0;  // plain lists are made weak first
    if (body->split != 0 || body->count >= body->capacity) return AppendValueGrowing(value);
    body->Slots()[body->count++] = value;
    return 1;
  }
  // position 0..count; position = count appends. 0 for other positions.
  int InsertAt(int position, TObjectHeader* element);
  // 0 without body or for a negative position; a position at or beyond the
  // count extends the list to position + 1 with null elements between.
  int SetAt(int position, TObjectHeader* element);
  int SetValueAt(int position, TListSlot value);
  // 0 without body or when the position is not below the count; otherwise the
  // later elements move down and the removed one loses its reference. On a
  // long list position 0 moves nothing: the list starts one slot later in its
  // block, so taking a long list apart from the front is linear.
  int RemoveAt(int position);
  // RemoveAt(position) followed by RotateLeft(position): the list then runs
  // from the element after the removed one round to the one before it (a
  // cell's word cut at a passage). On a long list nothing moves when the
  // cut is at an end or when the list may lie in two stretches of its block
  // (see TObjectListBody::split); a list already in two stretches moves the
  // shortest piece that puts it in two again. So a long word cut again and
  // again near two places (a cell losing the vertices on two sides of it)
  // moves O(1) elements per cut instead of half the word.
  int RemoveAndContinue(int position);
  // Removes the slots at the given positions (strictly increasing, each below
  // the count) in one pass: the remaining elements close up in order and the
  // removed ones lose their references. Linear in the count.
  void RemoveSlots(const int* positions, int n);
  // RemoveAt(IndexOf(element)); 1 when removed, 0 for null or absent.
  int Remove(const TObjectHeader* element);
  int RemoveValue(TListSlot value);
  // Exchanges two elements; counts unchanged. 0 when a position is out of range.
  int Swap(int i, int j);
  // Rearranges the elements without touching their counts: rotation to the
  // left by k places (element k comes first), and reversal.
  void RotateLeft(int k);
  void Reverse();
  // Drops every element and shrinks the body to one slot (a block of two: a
  // body of at most four slots, the size of a new list, keeps its block).
  void Clear();
  // Empties the list without dropping its elements' references, for a bulk
  // teardown that has let go of them itself; the body stays, as after a
  // release.
  void ForgetElements();
  // Discard() for a counted list whose elements' references such a teardown
  // has counted off: they are not dropped again. A body of its own goes at
  // once, without its slots being cleared first.
  void DiscardForgetting();
  // Clear() for a list whose owner is being released: a counted, untagged
  // body that no other list holds is given back instead of being shrunk to
  // one slot (a reallocation the owner's destructor would only undo). Other
  // lists keep their body: a small one (at most 16 slots) keeps its block,
  // a larger one shrinks to one slot as in Clear().
  void Discard();

  // Clears the target and copies this list into it: the tag and the mode, then
  // each element (tag 0: the same reference or value; tag 1: a new list holding
  // a copy of the element list, by the same rule; other tags: not copied).
  void CopyTo(TObjectList& target) const;
  TObjectList& CopyFrom(const TObjectList& source);

 private:
  struct TNoBody {};
  explicit TObjectList(TNoBody) noexcept {}
  // Makes room for one more element: a new list's block without body, else, when
  // full, the slots before the first element when they are many, or
  // count + max(3, count / 2).
  void GrowForOneMore();
  // Append when the list has no body, lies in two stretches or is full.
  int AppendGrowing(TObjectHeader* element);
  // AppendValue to a plain list that lies in two stretches or is full.
  int AppendValueGrowing(TListSlot value);
  // Moves the elements to the start of the block (front 0), in place.
  void CloseFront();
  // The destructor's work for a list that has a body.
  void LetGoOfOwnBody();
  // Destroys the body at once when it is counted and untagged, only this
  // list holds it, and it is neither named nor in a release or destroy
  // (true): its elements' references are not dropped, so the caller has none
  // left or has counted them off. False, changing nothing, otherwise.
  bool GiveBackOwnPlainBody();

  // The list holds one counted reference to its body. The body is managed here
  // rather than through a THandle because growth moves it.
  TObjectListBody* body_ = nullptr;
};

// Room for n elements in a list a copy is about to fill: a list that holds
// them already keeps its block (a fresh list has four slots; shrinking it
// to fewer would move it for nothing).
inline void ReserveForCopy(TObjectList& list, int n) {
  if (n > list.Capacity()) list.Reserve(n);
}
