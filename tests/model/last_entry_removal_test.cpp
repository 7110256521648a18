#include "model/last_entry_removal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/objman.h"
#include "support/model_heap.h"
#include "support/twin_lists.h"

// The in-place removal takes out exactly what TObjectList::Remove takes out
// (the last occurrence; nothing for null or an absent object), on short
// lists, long ones, and long ones cut so that they lie in two stretches.
TEST(LastEntryRemoval, RemovesWhatRemoveRemoves) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<TObjectHeader*> elements;
  for (int k = 0; k < 5; ++k) elements.push_back(objects.CreateObject(kCellKind));
  TObjectHeader* absent = objects.CreateObject(kCellKind);
  TSmallDraws next(977);
  for (int length : {0, 1, 3, 12, 40, 200}) {
    for (bool cut : {false, true}) {
      SCOPED_TRACE(testing::Message() << length << (cut ? " cut" : ""));
      TObjectList fast;
      TObjectList plain;
      // A cut in the middle of a long list leaves it in two stretches.
      FillTwinLists(fast, plain, length, cut ? length / 2 : 0, elements, next);
      if (cut && length >= 40) {
        EXPECT_NE(fast.Body()->split, 0u);
      }
      ASSERT_EQ(EntriesOfList(fast), EntriesOfList(plain));
      EXPECT_EQ(RemoveLastEntry(fast, nullptr), 0);
      EXPECT_EQ(RemoveLastEntry(fast, absent), 0);
      while (plain.Count() > 0) {
        TObjectHeader* e = elements[next(5)];
        ASSERT_EQ(RemoveLastEntry(fast, e), plain.Remove(e));
        ASSERT_EQ(EntriesOfList(fast), EntriesOfList(plain));
        // The slot the list gave up reads null, as every slot past the count must.
        if (const TObjectListBody* body = fast.Body(); body->split == 0 && body->count < body->capacity) {
          EXPECT_EQ(body->Slots()[body->count], 0);
        }
        // Now and then the list grows at its end again.
        if (next(5) == 0) {
          fast.Append(e);
          plain.Append(e);
        }
      }
    }
  }
  for (TObjectHeader* e : elements) EXPECT_EQ(ObjectRefCount(e), 1);
}

// Taking the last n entries at once leaves the list, and the references,
// as n removals of the last entry one after another leave them: fewer
// occurrences than n, none, null, short and long lists, two stretches.
TEST(LastEntryRemoval, RemovingSeveralAtOnceEqualsRemovingTheLastAgainAndAgain) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<TObjectHeader*> elements;
  for (int k = 0; k < 4; ++k) elements.push_back(objects.CreateObject(kCellKind));
  TSmallDraws next(4211);
  for (int length : {0, 1, 2, 5, 17, 60}) {
    for (bool cut : {false, true}) {
      for (int n : {0, 1, 2, 3, 100}) {
        SCOPED_TRACE(testing::Message() << length << (cut ? " cut" : "") << " n " << n);
        TObjectList atOnce;
        TObjectList oneByOne;
        FillTwinLists(atOnce, oneByOne, length, cut ? length / 3 : 0, elements, next);
        EXPECT_EQ(RemoveLastEntries(atOnce, nullptr, n), 0);
        TObjectHeader* e = elements[next(4)];
        int removed = 0;
        for (int k = 0; k < n; ++k) removed += RemoveLastEntry(oneByOne, e);
        EXPECT_EQ(RemoveLastEntries(atOnce, e, n), removed);
        ASSERT_EQ(EntriesOfList(atOnce), EntriesOfList(oneByOne));
        // The list stays usable: it grows and loses entries as before.
        atOnce.Append(e);
        oneByOne.Append(e);
        EXPECT_EQ(RemoveLastEntries(atOnce, e, 1), RemoveLastEntry(oneByOne, e));
        EXPECT_EQ(EntriesOfList(atOnce), EntriesOfList(oneByOne));
        for (TObjectHeader* x : elements) {
          int entries = 0;
          for (TObjectHeader* y : EntriesOfList(atOnce)) entries += y == x ? 1 : 0;
          EXPECT_EQ(ObjectRefCount(x), 1 + 2 * entries);
        }
      }
    }
  }
}
