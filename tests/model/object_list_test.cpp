#include "model/object_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/private_heap.h"
#include "model/objman.h"
#include "support/model_heap.h"

// A body's capacity is every slot its block holds: the heap's blocks come in
// 16-byte steps, so that is the even number at or above what was asked.
// A new list holds four, the edges of a vertex of a special spine.
TEST(ObjectList, SmallListsStayTightAndLongOnesGrowGeometrically) {
  TScopedModelHeap heap;
  TObjectList list;
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(list.Count(), 0);
  TObjectManager objects;
  for (int i = 0; i < 4; ++i) list.Append(objects.CreateObject(kVertexKind));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Capacity(), 4);
  list.Append(objects.CreateObject(kVertexKind));
  EXPECT_EQ(list.Capacity(), 8);

  // A long list is moved only a logarithmic number of times, and keeps its
  // elements in order through every move.
  TObjectList values;
  values.SetWeak(2);
  int moves = 0;
  int capacity = values.Capacity();
  for (int i = 1; i <= 100000; ++i) {
    ASSERT_EQ(values.AppendValue(i), 1);
    if (values.Capacity() != capacity) {
      ++moves;
      EXPECT_GE(values.Capacity(), capacity + capacity / 2);
      capacity = values.Capacity();
    }
  }
  EXPECT_LT(moves, 40);
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 99999}) EXPECT_EQ(values.ValueAt(i), i + 1);

  TObjectList sized(2, 5);
  EXPECT_EQ(sized.Count(), 2);
  EXPECT_EQ(sized.Capacity(), 6);
  EXPECT_EQ(sized.At(1), nullptr);
}

// Every shape of the constructor's arguments gives a fresh body of its own:
// kind 2, one reference, flat and counted, the count asked for, the capacity
// asked for rounded up to the block (an even number of slots) and every slot
// null; InitBody gives an existing list such a body and lets go of the old
// one with its elements.
TEST(ObjectList, NewBodiesForEveryInitialCountAndCapacity) {
  TScopedModelHeap heap;
  struct TCase {
    int n, c, count, capacity;
  };
  const TCase cases[] = {{0, -1, 0, 4}, {0, 0, 0, 4},  {0, 2, 0, 2},  {0, 7, 0, 8}, {-4, -1, 0, 4},
                         {-4, 5, 0, 6}, {2, -1, 2, 2}, {2, 1, 2, 2},  {2, 2, 2, 2}, {2, 5, 2, 6},
                         {3, -1, 3, 4}, {1, 3, 1, 4},  {4, 20, 4, 20}, {1, -1, 1, 2}};
  for (const TCase& k : cases) {
    const std::string label = "n " + std::to_string(k.n) + ", c " + std::to_string(k.c);
    TObjectList list(k.n, k.c);
    ASSERT_TRUE(list.HasBody()) << label;
    const TObjectListBody* body = list.Body();
    EXPECT_EQ(body->kind, kObjectListKind) << label;
    EXPECT_EQ(body->refCount, 1) << label;
    EXPECT_EQ(body->name, nullptr) << label;
    EXPECT_EQ(body->number, -1) << label;
    EXPECT_EQ(list.Tag(), 0) << label;
    EXPECT_TRUE(list.IsCounted()) << label;
    EXPECT_EQ(list.Count(), k.count) << label;
    EXPECT_EQ(list.Capacity(), k.capacity) << label;
    EXPECT_EQ(body->front, 0u) << label;
    EXPECT_EQ(body->split, 0u) << label;
    for (int i = 0; i < k.capacity; ++i) EXPECT_EQ(body->Slots()[i], 0) << label << ", slot " << i;
  }

  TObjectManager objects;
  THandle vertex(objects.CreateObject(kVertexKind));
  for (const TCase& k : cases) {
    const std::string label = "n " + std::to_string(k.n) + ", c " + std::to_string(k.c);
    TObjectList list;
    list.Append(vertex);
    const int before = ObjectRefCount(vertex);
    TObjectList::InitBody(list, k.n, k.c);
    EXPECT_EQ(ObjectRefCount(vertex), before - 1) << label;
    EXPECT_EQ(list.Body()->refCount, 1) << label;
    EXPECT_EQ(list.Count(), k.count) << label;
    EXPECT_EQ(list.Capacity(), k.capacity) << label;
    for (int i = 0; i < k.count; ++i) EXPECT_EQ(list.At(i), nullptr) << label;
  }
}

// A list made without a body reads as empty and takes the body of a new
// list at its first append, or the size asked for at its first Reserve.
TEST(ObjectList, AListWithoutBodyTakesOneWhenFirstFilled) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle vertex(objects.CreateObject(kVertexKind));
  TObjectList appended = TObjectList::WithoutBody();
  EXPECT_FALSE(appended.HasBody());
  EXPECT_EQ(appended.Count(), 0);
  EXPECT_EQ(appended.At(0), nullptr);
  EXPECT_EQ(appended.IndexOf(vertex), -1);
  appended.Clear();
  appended.Discard();
  EXPECT_FALSE(appended.HasBody());
  const int before = ObjectRefCount(vertex);
  EXPECT_EQ(appended.Append(vertex), 1);
  EXPECT_TRUE(appended.IsCounted());
  EXPECT_EQ(appended.Capacity(), 4);
  EXPECT_EQ(ObjectRefCount(vertex), before + 1);

  TObjectList reserved = TObjectList::WithoutBody();
  ReserveForCopy(reserved, 7);
  EXPECT_EQ(reserved.Capacity(), 8);
  EXPECT_EQ(reserved.Count(), 0);
  // Discarding a counted list gives its body back with the references.
  reserved.Append(vertex);
  reserved.Discard();
  EXPECT_FALSE(reserved.HasBody());
  EXPECT_EQ(ObjectRefCount(vertex), before + 1);
}

// The last list to let go of a body frees it and counts it destroyed once,
// whether it was empty or held elements; a body that a list of lists still
// holds stays with its elements until that list goes.
TEST(ObjectList, TheLastReferenceFreesTheBodyOnce) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle vertex(objects.CreateObject(kVertexKind));
  const int references = ObjectRefCount(vertex);
  const std::size_t blocks = heap.LiveBlocks();
  const long destroyed = ObjectsDestroyed(kObjectListKind);
  { TObjectList empty; }
  EXPECT_EQ(ObjectsDestroyed(kObjectListKind), destroyed + 1);
  {
    TObjectList full;
    full.Append(vertex);
    full.Append(vertex);
  }
  EXPECT_EQ(ObjectsDestroyed(kObjectListKind), destroyed + 2);
  EXPECT_EQ(ObjectRefCount(vertex), references);
  EXPECT_EQ(heap.LiveBlocks(), blocks);
  {
    TObjectList outer;
    outer.SetTag(1);
    {
      TObjectList inner;
      inner.Append(vertex);
      outer.Append(inner.Body());
    }
    EXPECT_EQ(ObjectsDestroyed(kObjectListKind), destroyed + 2);
    EXPECT_EQ(ObjectRefCount(vertex), references + 1);
    EXPECT_EQ(TObjectList::OfBody(outer.At(0)).At(0), vertex.Object());
  }
  EXPECT_EQ(ObjectsDestroyed(kObjectListKind), destroyed + 4);
  EXPECT_EQ(ObjectRefCount(vertex), references);
  EXPECT_EQ(heap.LiveBlocks(), blocks);
}

// Growing a body by any number of slots leaves the new ones null, even
// where the heap hands back a block that held other data: a later SetAt
// beyond the count reads them as null elements, up to the last slot of the
// block, which may lie beyond the size asked for.
TEST(ObjectList, GrownSlotsAreNullWhateverTheBlockHeld) {
  TScopedModelHeap heap;
  TObjectManager objects;
  THandle vertex(objects.CreateObject(kVertexKind));
  for (int extra = 1; extra <= 6; ++extra) {
    TObjectList list;
    for (int i = 0; i < 4; ++i) list.Append(vertex);
    const int wanted = 4 + extra;
    const int held = wanted + wanted % 2;
    const std::size_t bytes = sizeof(TObjectListBody) + static_cast<std::size_t>(held) * sizeof(TListSlot);
    void* dirty = PrivateHeapAlloc(bytes, kHeapGenerateExceptions);
    std::fill_n(static_cast<unsigned char*>(dirty), bytes, static_cast<unsigned char>(0xA5));
    PrivateHeapFree(dirty);
    list.Reserve(wanted);
    ASSERT_EQ(list.Capacity(), held) << extra;
    ASSERT_EQ(list.SetAt(held - 1, vertex), 1) << extra;
    EXPECT_EQ(list.Count(), held) << extra;
    for (int i = 4; i < held - 1; ++i) EXPECT_EQ(list.At(i), nullptr) << extra << ", slot " << i;
    EXPECT_EQ(list.At(held - 1), vertex.Object()) << extra;
  }
}

TEST(ObjectList, LookupFindsTheLastOccurrence) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* a = objects.CreateObject(kEdgeKind);
  TObjectHeader* b = objects.CreateObject(kEdgeKind);
  TObjectList list;
  list.Append(a);
  list.Append(b);
  list.Append(a);
  EXPECT_EQ(list.IndexOf(a), 2);
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.At(3), nullptr);
  EXPECT_EQ(ObjectRefCount(a), 3);
  EXPECT_EQ(list.Remove(a), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0), a);
  EXPECT_EQ(list.At(1), b);
  EXPECT_EQ(ObjectRefCount(a), 2);
  EXPECT_EQ(list.Remove(nullptr), 0);
  EXPECT_EQ(list.RemoveAt(-1), 0);
  EXPECT_EQ(list.RemoveAt(2), 0);
}

TEST(ObjectList, SetInsertAndClearKeepCountsRight) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* a = objects.CreateObject(kVertexKind);
  TObjectHeader* b = objects.CreateObject(kVertexKind);
  TObjectList list;
  EXPECT_EQ(list.SetAt(4, a), 1);  // extends with nulls between
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.At(2), nullptr);
  EXPECT_EQ(list.SetAt(4, b), 1);
  EXPECT_EQ(ObjectRefCount(a), 1);
  EXPECT_EQ(ObjectRefCount(b), 2);
  EXPECT_EQ(list.InsertAt(0, a), 1);
  EXPECT_EQ(list.InsertAt(7, a), 0);
  EXPECT_EQ(list.At(5), b);
  EXPECT_EQ(list.Swap(0, 5), 1);
  EXPECT_EQ(list.At(0), b);
  EXPECT_EQ(ObjectRefCount(a), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 2);
  EXPECT_EQ(ObjectRefCount(a), 1);
  EXPECT_EQ(ObjectRefCount(b), 1);
}

TEST(ObjectList, RemovingTheLastReferenceDestroysTheElement) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* v = objects.CreateObject(kVertexKind);
  TObjectList list;
  list.Append(v);
  objects.Unregister(v);
  long destroyed = ObjectsDestroyed(kVertexKind);
  list.RemoveAt(0);
  EXPECT_EQ(ObjectsDestroyed(kVertexKind), destroyed + 1);
}

TEST(ObjectList, PlainListsHoldValuesWithoutReferences) {
  TScopedModelHeap heap;
  TObjectList values;
  EXPECT_EQ(values.AppendValue(5), 0);  // a counted list refuses plain values
  values.SetWeak(2);
  for (int v : {7, -3, 7}) values.AppendValue(v);
  EXPECT_EQ(values.IndexOfValue(7), 2);

  TObjectList copy;
  values.CopyTo(copy);
  EXPECT_EQ(copy.Mode(), 2);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.ValueAt(1), -3);
}

TEST(ObjectList, CopyingAListOfListsCopiesTheInnerLists) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* v = objects.CreateObject(kVertexKind);
  TObjectList outer;
  outer.SetTag(1);
  {
    TObjectList inner;
    inner.Append(v);
    inner.Append(v);
    outer.Append(inner.Body());
  }
  outer.Append(nullptr);

  TObjectList copy;
  outer.CopyTo(copy);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Tag(), 1);
  EXPECT_EQ(copy.At(1), nullptr);
  ASSERT_NE(copy.At(0), outer.At(0));  // a new body
  EXPECT_EQ(ObjectRefCount(copy.At(0)), 1);
  TObjectList copiedInner = TObjectList::OfBody(copy.At(0));
  EXPECT_EQ(copiedInner.Count(), 2);
  copiedInner.RemoveAt(0);
  EXPECT_EQ(TObjectList::OfBody(outer.At(0)).Count(), 2);  // the source is unchanged
  EXPECT_EQ(ObjectRefCount(v), 4);  // manager, two in the source, one in the copy

  // A body that the outer list also holds never moves under it.
  TObjectHeader* body = copy.At(0);
  copiedInner.Clear();
  EXPECT_EQ(copiedInner.Body(), body);
  copiedInner.Append(v);  // fits in the slot the clear kept
  EXPECT_THROW(
      {
        for (int i = 0; i < 4; ++i) copiedInner.Append(v);
      },
      std::logic_error);
  EXPECT_EQ(copy.At(0), body);
}

TEST(ObjectList, RotationAndReversalKeepTheElements) {
  TScopedModelHeap heap;
  TObjectList values;
  values.SetWeak(2);
  for (int v = 0; v < 5; ++v) values.AppendValue(v);
  values.RotateLeft(2);
  EXPECT_EQ(values.ValueAt(0), 2);
  EXPECT_EQ(values.ValueAt(4), 1);
  values.Reverse();
  EXPECT_EQ(values.ValueAt(0), 1);
  EXPECT_EQ(values.ValueAt(4), 2);
}

// Discard empties a list like Clear; a counted list's body is given back (the
// list works on afterwards), while a weak list keeps its mode and a body that
// another list holds stays where it is.
TEST(ObjectList, DiscardEmptiesTheListAndKeepsWhatOthersRelyOn) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* a = objects.CreateObject(kVertexKind);
  TObjectList counted;
  counted.Append(a);
  counted.Append(a);
  EXPECT_EQ(ObjectRefCount(a), 3);
  counted.Discard();
  EXPECT_EQ(counted.Count(), 0);
  EXPECT_EQ(ObjectRefCount(a), 1);
  EXPECT_EQ(counted.At(0), nullptr);
  EXPECT_EQ(counted.Append(a), 1);
  EXPECT_EQ(counted.At(0), a);
  EXPECT_EQ(ObjectRefCount(a), 2);

  TObjectList weak;
  weak.SetWeak(2);
  weak.AppendValue(7);
  weak.Discard();
  EXPECT_EQ(weak.Count(), 0);
  EXPECT_EQ(weak.Mode(), 2);
  EXPECT_EQ(weak.AppendValue(8), 1);
  EXPECT_EQ(weak.ValueAt(0), 8);

  TObjectList shared;
  shared.Append(a);
  TObjectList holder;
  holder.SetTag(1);
  holder.Append(shared.Body());
  TObjectListBody* body = shared.Body();
  shared.Discard();
  EXPECT_EQ(shared.Body(), body);
  EXPECT_EQ(shared.Count(), 0);
  EXPECT_EQ(ObjectRefCount(a), 2);
}

// A weak list of any length, with slots freed at its front or cut into two
// stretches, is emptied by Discard: its mode stays, its whole block is
// usable again (a block of more than 16 slots shrinks to the least), and it
// takes values afterwards as a new list would.
TEST(ObjectList, DiscardOfWeakListsOfEveryShape) {
  TScopedModelHeap heap;
  struct TCase {
    int length;
    int frontRemovals;
    int cutAt;  // RemoveAndContinue at this position; -1 for none
  };
  const TCase cases[] = {{0, 0, -1},  {3, 0, -1},  {16, 0, -1}, {17, 0, -1}, {40, 0, -1},
                         {40, 5, -1}, {20, 3, -1}, {60, 0, 30}, {60, 2, 25}};
  for (const TCase& c : cases) {
    TObjectList weak;
    weak.SetWeak(2);
    for (int i = 0; i < c.length; ++i) weak.AppendValue(100 + i);
    for (int i = 0; i < c.frontRemovals; ++i) weak.RemoveAt(0);
    if (c.cutAt >= 0) weak.RemoveAndContinue(c.cutAt);
    const int slots = static_cast<int>(weak.Body()->front) + weak.Capacity();
    weak.Discard();
    ASSERT_TRUE(weak.HasBody()) << c.length;
    EXPECT_EQ(weak.Count(), 0) << c.length;
    EXPECT_EQ(weak.Mode(), 2) << c.length;
    EXPECT_EQ(weak.Body()->front, 0u) << c.length;
    EXPECT_EQ(weak.Body()->split, 0u) << c.length;
    EXPECT_EQ(weak.Capacity(), slots > 16 ? 2 : slots) << c.length;
    for (int i = 0; i < weak.Capacity(); ++i)
      EXPECT_EQ(reinterpret_cast<const TListSlot*>(weak.Body() + 1)[i], 0) << c.length << ", slot " << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(weak.AppendValue(7 + i), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(weak.ValueAt(i), 7 + i) << c.length;
  }
}

// An empty list is discarded as one with elements is: a counted, untagged
// body of its own is freed and counted destroyed; a weak list keeps its body
// and mode, a list of lists its tag, and a body another list holds stays.
TEST(ObjectList, DiscardOfAnEmptyListKeepsWhatOthersRelyOn) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* a = objects.CreateObject(kVertexKind);
  const long before = ObjectsDestroyed(kObjectListKind);
  TObjectList counted;
  counted.Append(a);
  counted.RemoveAt(0);
  counted.Discard();
  EXPECT_FALSE(counted.HasBody());
  EXPECT_EQ(ObjectsDestroyed(kObjectListKind), before + 1);
  EXPECT_EQ(ObjectRefCount(a), 1);

  TObjectList weak;
  weak.SetWeak(2);
  weak.Discard();
  EXPECT_TRUE(weak.HasBody());
  EXPECT_EQ(weak.Mode(), 2);

  TObjectList lists;
  lists.SetTag(1);
  lists.Discard();
  EXPECT_TRUE(lists.HasBody());
  EXPECT_EQ(lists.Tag(), 1);

  TObjectList shared;
  TObjectList holder;
  holder.SetTag(1);
  holder.Append(shared.Body());
  TObjectListBody* body = shared.Body();
  shared.Discard();
  EXPECT_EQ(shared.Body(), body);
  EXPECT_EQ(ObjectsDestroyed(kObjectListKind), before + 1);
  EXPECT_EQ(shared.Append(a), 1);
  EXPECT_EQ(TObjectList::OfBody(holder.At(0)).At(0), a);
}

namespace {

std::vector<TListSlot> ValuesOf(const TObjectList& list) {
  std::vector<TListSlot> values;
  for (int i = 0; i < list.Count(); ++i) values.push_back(list.ValueAt(i));
  return values;
}

}  // namespace

// A long list that has lost elements at its front starts later in its block;
// every operation afterwards must see the same elements as on a list that
// moved them, and the slots beyond the count must still read as null.
TEST(ObjectList, ALongListCutAtTheFrontWorksOnLikeAnyOther) {
  struct TCase {
    std::string name;
    std::function<void(TObjectList&)> apply;
    std::function<void(std::vector<TListSlot>&)> model;
  };
  const std::vector<TCase> cases = {
      {"appends past the capacity",
       [](TObjectList& l) { for (int v = 1000; v < 1100; ++v) l.AppendValue(v); },
       [](std::vector<TListSlot>& m) { for (int v = 1000; v < 1100; ++v) m.push_back(v); }},
      {"insert at the front", [](TObjectList& l) { l.InsertAt(0, reinterpret_cast<TObjectHeader*>(7)); },
       [](std::vector<TListSlot>& m) { m.insert(m.begin(), 7); }},
      {"set beyond the count", [](TObjectList& l) { l.SetValueAt(l.Count() + 40, 9); },
       [](std::vector<TListSlot>& m) { m.resize(m.size() + 40, 0); m.push_back(9); }},
      {"reserve more", [](TObjectList& l) { l.Reserve(500); }, [](std::vector<TListSlot>&) {}},
      {"reserve fewer", [](TObjectList& l) { l.Reserve(10); }, [](std::vector<TListSlot>& m) { m.resize(10); }},
      {"rotate and reverse", [](TObjectList& l) { l.RotateLeft(5); l.Reverse(); },
       [](std::vector<TListSlot>& m) { std::rotate(m.begin(), m.begin() + 5, m.end()); std::reverse(m.begin(), m.end()); }},
      {"remove in the middle and at the end", [](TObjectList& l) { l.RemoveAt(3); l.RemoveAt(l.Count() - 1); },
       [](std::vector<TListSlot>& m) { m.erase(m.begin() + 3); m.pop_back(); }},
      {"remove slots", [](TObjectList& l) { const int at[] = {0, 2, 4}; l.RemoveSlots(at, 3); },
       [](std::vector<TListSlot>& m) { for (int i : {4, 2, 0}) m.erase(m.begin() + i); }},
      {"clear and refill", [](TObjectList& l) { l.Clear(); for (int v = 1; v <= 30; ++v) l.AppendValue(v); },
       [](std::vector<TListSlot>& m) { m.clear(); for (int v = 1; v <= 30; ++v) m.push_back(v); }},
      {"copy", [](TObjectList& l) { TObjectList copy; l.CopyTo(copy); l.Clear(); copy.CopyTo(l); },
       [](std::vector<TListSlot>&) {}},
      {"emptied from the front", [](TObjectList& l) { while (l.Count() > 0) l.RemoveAt(0); l.AppendValue(5); },
       [](std::vector<TListSlot>& m) { m.assign(1, 5); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TScopedModelHeap heap;
    TObjectList list;
    list.SetWeak(2);
    std::vector<TListSlot> model;
    for (int v = 1; v <= 60; ++v) {
      list.AppendValue(v);
      model.push_back(v);
    }
    for (int k = 0; k < 25; ++k) {
      ASSERT_EQ(list.RemoveAt(0), 1);
      model.erase(model.begin());
    }
    c.apply(list);
    c.model(model);
    EXPECT_EQ(ValuesOf(list), model);
    // Within the capacity, setting beyond the count leaves the slots between
    // as they are: they must be null.
    const int count = list.Count();
    list.SetValueAt(count + 5, 3);
    for (int i = count; i < count + 5; ++i) EXPECT_EQ(list.ValueAt(i), 0) << "gap " << i;
  }
}

// Removing at the front and appending at the back, as a cell's word is cut
// and joined, reuses the freed slots instead of growing the block, and the
// elements removed at the front lose their references.
TEST(ObjectList, FrontRemovalsAndAppendsReuseTheBlock) {
  TScopedModelHeap heap;
  TObjectManager objects;
  TObjectHeader* a = objects.CreateObject(kVertexKind);
  TObjectHeader* b = objects.CreateObject(kVertexKind);
  TObjectList list;
  for (int i = 0; i < 100; ++i) list.Append(i % 2 == 0 ? a : b);
  const TObjectListBody* body = list.Body();
  int moves = 0;
  for (int step = 0; step < 100000; ++step) {
    ASSERT_EQ(list.RemoveAt(0), 1);
    list.Append(step % 2 == 0 ? a : b);
    if (list.Body() != body) {
      ++moves;
      body = list.Body();
    }
  }
  EXPECT_LT(moves, 3);
  EXPECT_EQ(list.Count(), 100);
  EXPECT_EQ(list.At(0), a);
  EXPECT_EQ(list.At(99), b);
  EXPECT_EQ(ObjectRefCount(a), 51);
  EXPECT_EQ(ObjectRefCount(b), 51);
  while (list.Count() > 0) list.RemoveAt(0);
  EXPECT_EQ(ObjectRefCount(a), 1);
  EXPECT_EQ(ObjectRefCount(b), 1);
}

// A cut that continues after the removed element must leave the same list as
// a removal followed by a rotation, whichever side it moves and however full
// the block is at either end; the removed element loses its reference and the
// slots beyond the count stay null.
namespace {

// Every slot of the block that holds no element of the list is 0, in the
// list's one stretch or two (read as a ring of front + capacity slots).
::testing::AssertionResult FreeSlotsAreZero(const TObjectList& list) {
  const TObjectListBody* body = list.Body();
  const std::uint32_t ring = body->front + body->capacity;
  std::vector<bool> held(ring, false);
  const std::uint32_t first = body->split == 0 ? body->count : body->split;
  for (std::uint32_t i = 0; i < first; ++i) held[(body->front + i) % ring] = true;
  for (std::uint32_t i = first; i < body->count; ++i) held[(body->second + i - first) % ring] = true;
  const TListSlot* block = reinterpret_cast<const TListSlot*>(body + 1);
  for (std::uint32_t slot = 0; slot < ring; ++slot) {
    if (!held[slot] && block[slot] != 0) return ::testing::AssertionFailure() << "free slot " << slot << " not 0";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// Lookup reads two slots per round and removal moves the later elements of
// a short list by hand and those of a longer one in bulk: at every position
// of every length round those limits the element must be found where it is,
// and after its removal the list must equal the erased vector, the removed
// element lose its reference and the freed slot be 0.
TEST(ObjectList, RemovalAtEveryPositionOfShortLists) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<TObjectHeader*> elements;
  for (int k = 0; k < 20; ++k) elements.push_back(objects.CreateObject(kVertexKind));
  for (int length = 1; length <= 20; ++length) {
    for (int at = 0; at < length; ++at) {
      SCOPED_TRACE(std::to_string(length) + " elements, removed at " + std::to_string(at));
      TObjectList list;
      std::vector<TListSlot> model;
      for (int k = 0; k < length; ++k) {
        list.Append(elements[static_cast<std::size_t>(k)]);
        model.push_back(reinterpret_cast<TListSlot>(elements[static_cast<std::size_t>(k)]));
      }
      ASSERT_EQ(list.IndexOf(elements[static_cast<std::size_t>(at)]), at);
      if (length < 20) {
        EXPECT_EQ(list.IndexOf(elements[static_cast<std::size_t>(length)]), -1);
      }
      ASSERT_EQ(list.RemoveAt(at), 1);
      model.erase(model.begin() + at);
      EXPECT_EQ(ValuesOf(list), model);
      EXPECT_TRUE(FreeSlotsAreZero(list));
      EXPECT_EQ(ObjectRefCount(elements[static_cast<std::size_t>(at)]), 1);
      if (at + 1 < length) {
        EXPECT_EQ(ObjectRefCount(elements[static_cast<std::size_t>(at) + 1]), 2);
      }
    }
  }
}

TEST(ObjectList, RemoveAndContinueIsARemovalThenARotation) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<TObjectHeader*> elements;
  for (int k = 0; k < 7; ++k) elements.push_back(objects.CreateObject(kVertexKind));
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  for (int length : {1, 2, 5, 16, 17, 18, 40, 97, 300}) {
    SCOPED_TRACE(length);
    TObjectList list;
    TObjectList expected;
    for (int k = 0; k < length; ++k) {
      TObjectHeader* e = elements[next(7)];
      list.Append(e);
      expected.Append(e);
    }
    while (list.Count() > 0) {
      const int at = static_cast<int>(next(static_cast<std::uint32_t>(list.Count())));
      ASSERT_EQ(list.RemoveAndContinue(at), 1);
      ASSERT_EQ(expected.RemoveAt(at), 1);
      expected.RotateLeft(at);
      // Now and then the word grows again at its end, as when cells unite.
      if (next(4) == 0) {
        TObjectHeader* e = elements[next(7)];
        list.Append(e);
        expected.Append(e);
      }
      ASSERT_EQ(ValuesOf(list), ValuesOf(expected));
      ASSERT_TRUE(FreeSlotsAreZero(list));
    }
    EXPECT_EQ(list.RemoveAndContinue(0), 0);
    EXPECT_EQ(list.RemoveAndContinue(-1), 0);
    expected.Clear();
    for (TObjectHeader* e : elements) EXPECT_EQ(ObjectRefCount(e), 1);
  }
}

// A long list cut near two places in turn (a cell losing the vertices on two
// sides of it) comes to lie in two stretches of its block; every operation
// reads and changes it as the list it stands for, and the free slots stay 0.
TEST(ObjectList, ListsInTwoStretchesBehaveAsOne) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<TObjectHeader*> elements;
  for (int k = 0; k < 9; ++k) elements.push_back(objects.CreateObject(kVertexKind));
  std::mt19937 rng(5);
  auto pick = [&rng](int bound) { return static_cast<int>(rng() % static_cast<unsigned>(bound)); };
  using TChange = std::function<void(TObjectList&, std::vector<TObjectHeader*>&)>;
  const std::vector<std::pair<std::string, TChange>> changes = {
      {"append", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         TObjectHeader* e = elements[static_cast<std::size_t>(pick(9))];
         l.Append(e);
         v.push_back(e);
       }},
      {"insert", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         const int at = pick(static_cast<int>(v.size()) + 1);
         l.InsertAt(at, elements[0]);
         v.insert(v.begin() + at, elements[0]);
       }},
      {"set", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         const int at = pick(static_cast<int>(v.size()));
         l.SetAt(at, elements[1]);
         v[static_cast<std::size_t>(at)] = elements[1];
       }},
      {"remove", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         const int at = pick(static_cast<int>(v.size()));
         l.RemoveAt(at);
         v.erase(v.begin() + at);
       }},
      {"swap", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         const int i = pick(static_cast<int>(v.size()));
         const int j = pick(static_cast<int>(v.size()));
         l.Swap(i, j);
         std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
       }},
      {"rotate", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         const int k = pick(static_cast<int>(v.size()));
         l.RotateLeft(k);
         std::rotate(v.begin(), v.begin() + k, v.end());
       }},
      {"reverse", [](TObjectList& l, std::vector<TObjectHeader*>& v) {
         l.Reverse();
         std::reverse(v.begin(), v.end());
       }},
      {"reserve", [](TObjectList& l, std::vector<TObjectHeader*>& v) {
         l.Reserve(static_cast<int>(v.size()) * 2);
       }},
      {"copy", [](TObjectList& l, std::vector<TObjectHeader*>&) {
         TObjectList copy;
         l.CopyTo(copy);
         l = std::move(copy);
       }},
      {"search", [&](TObjectList& l, std::vector<TObjectHeader*>& v) {
         TObjectHeader* e = elements[static_cast<std::size_t>(pick(9))];
         const auto last = std::find(v.rbegin(), v.rend(), e);
         const int expected = last == v.rend() ? -1 : static_cast<int>(v.rend() - last) - 1;
         ASSERT_EQ(l.IndexOf(e), expected);
       }},
      {"clear", [](TObjectList& l, std::vector<TObjectHeader*>& v) {
         l.Clear();
         v.clear();
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    TObjectList list;
    std::vector<TObjectHeader*> expected;
    for (int k = 0; k < 400; ++k) {
      TObjectHeader* e = elements[static_cast<std::size_t>(pick(9))];
      list.Append(e);
      expected.push_back(e);
    }
    bool split = false;
    for (int step = 0; step < 120 && expected.size() > 20; ++step) {
      // Cuts near two places half the word apart, in turn, and now and then
      // anywhere; after some of them, the change under test.
      const int count = static_cast<int>(expected.size());
      const int at = step % 5 == 4 ? pick(count) : std::min(count - 1, count / 2 + pick(3));
      ASSERT_EQ(list.RemoveAndContinue(at), 1);
      expected.erase(expected.begin() + at);
      std::rotate(expected.begin(), expected.begin() + at % std::max<int>(1, count - 1), expected.end());
      split = split || list.Body()->split != 0;
      if (step % 7 == 6) change(list, expected);
      ASSERT_EQ(list.Count(), static_cast<int>(expected.size())) << "step " << step;
      for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list.At(i), expected[static_cast<std::size_t>(i)]) << "step " << step;
      ASSERT_TRUE(FreeSlotsAreZero(list)) << "step " << step;
    }
    EXPECT_TRUE(split);
    list.Clear();
    expected.clear();
    for (TObjectHeader* e : elements) EXPECT_EQ(ObjectRefCount(e), 1);
  }
}
