#include "model/object_tally.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model/object_header.h"
#include "model/objman.h"
#include "support/model_heap.h"

namespace {

// Makes n edges in a manager of this thread and lets them all go.
void MakeAndDropEdges(int n) {
  TScopedModelHeap heap;
  TObjectManager objects;
  for (int k = 0; k < n; ++k) objects.CreateObject(kEdgeKind);
  objects.Reset();
}

}  // namespace

// The counts of every thread are summed: those of a thread still running (read
// after it has said so), and those of threads that have ended, whose tallies
// are folded into the totals. Threads counting at once lose no count.
TEST(ObjectTally, SumsTheCountsOfEveryThread) {
  const long created = ObjectsCreated(kEdgeKind);
  const long destroyed = ObjectsDestroyed(kEdgeKind);
  const long allCreated = ObjectsCreated();
  std::atomic<int> stage{0};
  std::thread running([&stage] {
    {
      TScopedModelHeap heap;
      TObjectManager objects;
      for (int k = 0; k < 7; ++k) objects.CreateObject(kEdgeKind);
      stage.store(1);
      while (stage.load() != 2) std::this_thread::yield();
      objects.Reset();
    }
  });
  while (stage.load() != 1) std::this_thread::yield();
  EXPECT_EQ(ObjectsCreated(kEdgeKind) - created, 7);
  EXPECT_GE(ObjectsCreated() - allCreated, 7);
  stage.store(2);
  running.join();
  std::vector<std::thread> many;
  for (int t = 0; t < 4; ++t) many.emplace_back([] { MakeAndDropEdges(1000); });
  MakeAndDropEdges(5);
  for (std::thread& t : many) t.join();
  EXPECT_EQ(ObjectsCreated(kEdgeKind) - created, 7 + 4000 + 5);
  EXPECT_EQ(ObjectsDestroyed(kEdgeKind) - destroyed, 7 + 4000 + 5);
}
