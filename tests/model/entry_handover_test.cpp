#include "model/entry_handover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/last_entry_removal.h"
#include "model/objman.h"
#include "support/model_heap.h"
#include "support/twin_lists.h"

// Handing an entry over leaves the list, the answer and the references as
// taking the last entry out and then appending leave them: the entry at the
// end, in the middle, at the front, twice in the list, absent, null; short
// lists, lists longer than the ones closed up inline, lists in two
// stretches, and plain lists.
TEST(EntryHandover, LeavesWhatRemovingAndAppendingLeave) {
  TScopedModelHeap heap;
  TObjectManager objects;
  std::vector<TObjectHeader*> elements;
  for (int k = 0; k < 4; ++k) elements.push_back(objects.CreateObject(kCellKind));
  TObjectHeader* absent = objects.CreateObject(kCellKind);
  TObjectHeader* to = objects.CreateObject(kCellKind);
  TSmallDraws draw(2713);
  for (int length : {0, 1, 2, 5, 12, 16, 17, 40}) {
    for (bool cut : {false, true}) {
      for (bool plainValues : {false, true}) {
        for (int round = 0; round < 6; ++round) {
          SCOPED_TRACE(testing::Message() << length << (cut ? " cut" : "") << (plainValues ? " plain" : "")
                                          << " round " << round);
          TObjectList fast;
          TObjectList plain;
          if (plainValues) {
            fast.SetWeak(2);
            plain.SetWeak(2);
          }
          // A cut in the middle of a long list leaves it in two stretches.
          FillTwinLists(fast, plain, length, cut ? length / 2 : 0, elements, draw);
          TObjectHeader* from = round == 4 ? absent : round == 5 ? nullptr : elements[draw(4)];
          const int removed = RemoveLastEntry(plain, from);
          plain.Append(to);
          EXPECT_EQ(HandOverLastEntry(fast, from, to), removed);
          ASSERT_EQ(EntriesOfList(fast), EntriesOfList(plain));
          // The list stays usable: it grows and loses entries as before.
          fast.Append(from == nullptr ? to : from);
          plain.Append(from == nullptr ? to : from);
          EXPECT_EQ(RemoveLastEntry(fast, to), RemoveLastEntry(plain, to));
          EXPECT_EQ(EntriesOfList(fast), EntriesOfList(plain));
        }
      }
    }
  }
  for (TObjectHeader* e : elements) EXPECT_EQ(ObjectRefCount(e), 1);
  EXPECT_EQ(ObjectRefCount(to), 1);
  EXPECT_EQ(ObjectRefCount(absent), 1);
}
