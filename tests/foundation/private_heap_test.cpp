/*
 * Tests the private heap, which has a per-thread current heap that PrivateHeapAlloc creates on
 * first use, and explicit heaps reached through the ...In calls. The tests follow block counts and
 * bytes in use through allocation, resizing across size classes, freeing and reuse, including with
 * several threads sharing one heap. A stack of THeapContext objects, four deep at most, swaps in a
 * context's object heap, registry heap and manager registry on push and saves them back on pop.
 * The fixture requires an empty context stack before and after each test and destroys any current
 * heap at the end.
 */
#include "foundation/private_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Every test starts and ends with no current heap and nothing saved, so a
// fault in one test cannot leak into the next.
class PrivateHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT stops the test at once if an earlier test left a context pushed, since every push and
    // pop below assumes depth 0.
    ASSERT_EQ(HeapContextDepth(), 0);
    PrivateHeapDestroyCurrent();
    SetCurrentManagerRegistry(nullptr);
    SetCurrentRegistryHeap(nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(HeapContextDepth(), 0);
    PrivateHeapDestroyCurrent();
  }
};

TEST_F(PrivateHeapTest, AllocWithoutCurrentHeapCreatesOneAndMakesItCurrent) {
  ASSERT_EQ(CurrentHeap(), nullptr);
  // With no current heap, the first allocation creates one and installs it for this thread.
  void* block = PrivateHeapAlloc(24, kHeapGenerateExceptions);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(CurrentHeap(), nullptr);
  EXPECT_EQ(PrivateHeapSize(block), 24u);
  EXPECT_EQ(PrivateHeapBlockCount(CurrentHeap()), 1u);
  PrivateHeapFree(block);
  EXPECT_EQ(PrivateHeapBlockCount(CurrentHeap()), 0u);
}

TEST_F(PrivateHeapTest, CreateWithZeroLeavesTheCurrentHeapAlone) {
  // A nonzero argument installs the new heap as current. Zero makes a heap that is reached only
  // through its handle.
  THeapHandle current = PrivateHeapCreate(1);
  THeapHandle other = PrivateHeapCreate(0);
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(CurrentHeap(), current);
  PrivateHeapDestroy(other);
  // Destroying the current heap through the explicit call forgets it too.
  PrivateHeapDestroy(current);
  EXPECT_EQ(CurrentHeap(), nullptr);
  PrivateHeapDestroyCurrent();  // nothing current: does nothing
  EXPECT_EQ(CurrentHeap(), nullptr);
}

TEST_F(PrivateHeapTest, ZeroFlagAndReallocKeepContents) {
  // kHeapZeroMemory gives zeroed bytes. Growing to 100000 keeps the first 64 bytes, and shrinking
  // to 10 keeps the first 10.
  auto* zeroed = static_cast<unsigned char*>(PrivateHeapAlloc(64, kHeapZeroMemory));
  for (int i = 0; i < 64; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  for (int i = 0; i < 64; ++i) zeroed[i] = static_cast<unsigned char>(i);
  auto* grown = static_cast<unsigned char*>(PrivateHeapReAlloc(zeroed, 100000));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(PrivateHeapSize(grown), 100000u);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(grown[i], i);
  auto* shrunk = static_cast<unsigned char*>(PrivateHeapReAlloc(grown, 10));
  for (int i = 0; i < 10; ++i) ASSERT_EQ(shrunk[i], i);
  // Bytes in use count the requested size, 10, not the size of the slot behind it.
  EXPECT_EQ(PrivateHeapBytesInUse(CurrentHeap()), 10u);
  // Reallocating null returns null; it does not allocate a new block.
  EXPECT_EQ(PrivateHeapReAlloc(nullptr, 8), nullptr);
  PrivateHeapFree(shrunk);
}

// Blocks of every size around the small/large boundary, resized within their
// slot, across slots and across the boundary, freed and reused: no two live
// blocks may overlap, contents survive every resize, and the counts follow.
TEST_F(PrivateHeapTest, MixedSizesResizeFreeAndReuseWithoutOverlap) {
  THeapHandle heap = PrivateHeapCreate(0);
  struct TBlock {
    unsigned char* bytes;
    std::size_t size;
  };
  std::vector<TBlock> blocks;
  // Each block gets a pattern from its id: byte i of block id is (id * 31 + i) mod 256. For
  // example, byte 0 of block 2 is 62, so a block written over by another block shows a wrong byte.
  auto fill = [](const TBlock& block, std::size_t id) {
    for (std::size_t i = 0; i < block.size; ++i)
      block.bytes[i] = static_cast<unsigned char>(id * 31 + i);
  };
  auto check = [](const TBlock& block, std::size_t id, std::size_t upTo) {
    for (std::size_t i = 0; i < upTo; ++i)
      if (block.bytes[i] != static_cast<unsigned char>(id * 31 + i)) return false;
    return true;
  };
  // The sizes sit around 16 and 512. Forty rounds of 12 sizes give 480 live blocks.
  const std::size_t sizes[] = {0, 1, 15, 16, 17, 48, 200, 511, 512, 513, 600, 5000};
  for (std::size_t round = 0; round < 40; ++round)
    for (std::size_t size : sizes) {
      TBlock block{static_cast<unsigned char*>(PrivateHeapAllocIn(heap, size)), size};
      ASSERT_NE(block.bytes, nullptr);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block.bytes) % alignof(std::max_align_t), 0u);
      fill(block, blocks.size());
      blocks.push_back(block);
    }
  const std::size_t resized[] = {3, 31, 520, 16, 100, 2000, 0, 512, 513, 40, 7, 4096};
  for (std::size_t id = 0; id < blocks.size(); ++id) {
    TBlock& block = blocks[id];
    // The new size is picked by id modulo 12, so one block can grow, shrink, or cross 512 either
    // way.
    std::size_t size = resized[id % std::size(resized)];
    block.bytes = static_cast<unsigned char*>(PrivateHeapReAllocIn(heap, block.bytes, size));
    ASSERT_NE(block.bytes, nullptr);
    // Only the bytes covered by both the old and the new size must survive the resize.
    ASSERT_TRUE(check(block, id, std::min(size, block.size))) << "block " << id;
    block.size = size;
    EXPECT_EQ(PrivateHeapSizeIn(heap, block.bytes), size);
    fill(block, id);
  }
  // Every even block is freed and then requested again at the same size, so the freed slots can be
  // reused while the odd blocks are still live.
  for (std::size_t id = 0; id < blocks.size(); id += 2) PrivateHeapFreeIn(heap, blocks[id].bytes);
  for (std::size_t id = 0; id < blocks.size(); id += 2) {
    blocks[id].bytes = static_cast<unsigned char*>(PrivateHeapAllocIn(heap, blocks[id].size));
    fill(blocks[id], id);
  }
  std::size_t bytes = 0;
  for (std::size_t id = 0; id < blocks.size(); ++id) {
    ASSERT_TRUE(check(blocks[id], id, blocks[id].size)) << "block " << id << " was overwritten";
    bytes += blocks[id].size;
  }
  // The count is 480, and bytes in use are the sum of the sizes last requested.
  EXPECT_EQ(PrivateHeapBlockCount(heap), blocks.size());
  EXPECT_EQ(PrivateHeapBytesInUse(heap), bytes);
  PrivateHeapDestroy(heap);
}

// Freed blocks of the current heap come back for the next request of their
// size: written over while they were in use, a block asked for zeroed is
// all zero again, and the counts follow every step, on both sides of the
// small/large boundary.
TEST_F(PrivateHeapTest, RecycledBlocksOfTheCurrentHeapAreCountedAndZeroedOnRequest) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17},
                                 std::size_t{96}, std::size_t{512}, std::size_t{513}}) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 8; ++i) {
      auto* block = static_cast<unsigned char*>(PrivateHeapAlloc(size, kHeapGenerateExceptions));
      ASSERT_NE(block, nullptr) << size;
      // 0xA5 leaves non-zero bytes behind, so the zeroed request after the free must clear reused
      // memory, not just return fresh memory.
      std::memset(block, 0xA5, size);
      blocks.push_back(block);
    }
    // Read after the first allocation, which created the current heap.
    THeapHandle heap = CurrentHeap();
    EXPECT_EQ(PrivateHeapBlockCount(heap), 8u) << size;
    EXPECT_EQ(PrivateHeapBytesInUse(heap), 8 * size) << size;
    for (unsigned char* block : blocks) PrivateHeapFree(block);
    EXPECT_EQ(PrivateHeapBlockCount(heap), 0u) << size;
    EXPECT_EQ(PrivateHeapBytesInUse(heap), 0u) << size;
    for (unsigned char*& block : blocks) {
      block = static_cast<unsigned char*>(PrivateHeapAlloc(size, kHeapGenerateExceptions | kHeapZeroMemory));
      for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size << ", byte " << i;
      EXPECT_EQ(PrivateHeapSize(block), size);
    }
    // Distinct blocks, every one of them live.
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, adjacent_find finds any pointer that appears twice. Finding none means the
    // eight blocks are distinct.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << size;
    EXPECT_EQ(PrivateHeapBlockCount(heap), 8u) << size;
    for (unsigned char* block : blocks) PrivateHeapFree(block);
    // Each size starts from a fresh current heap, created again by its first allocation.
    PrivateHeapDestroyCurrent();
  }
}

// One heap shared by several threads (each makes it its current heap):
// blocks made and freed at the same time never overlap, nothing is lost
// from the free lists, and the counts come back to zero.
TEST_F(PrivateHeapTest, ThreadsSharingAHeapNeverShareABlock) {
  THeapHandle shared = PrivateHeapCreate(0);
  constexpr int kThreads = 4;
  constexpr int kRounds = 4000;
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([shared, t, &faults] {
      // Every thread installs the same heap as its current heap. Each keeps up to 16 blocks filled
      // with t + 1 and frees the oldest once it has 17.
      SetCurrentHeap(shared);
      std::vector<unsigned char*> held;
      for (int round = 0; round < kRounds; ++round) {
        // Sizes run from 8 to 127. For example, thread 1 in round 3 asks for 8 + 22 = 30 bytes.
        const std::size_t size = 8 + static_cast<std::size_t>((round * 7 + t) % 120);
        auto* block = static_cast<unsigned char*>(PrivateHeapAlloc(size, kHeapGenerateExceptions));
        std::memset(block, t + 1, size);
        held.push_back(block);
        if (held.size() > 16) {
          unsigned char* oldest = held.front();
          held.erase(held.begin());
          // The check uses the size the heap reports, so a wrong size or a byte changed by another
          // thread both add to faults.
          for (std::size_t i = 0; i < PrivateHeapSize(oldest); ++i)
            if (oldest[i] != t + 1) ++faults[static_cast<std::size_t>(t)];
          PrivateHeapFree(oldest);
        }
      }
      for (unsigned char* block : held) PrivateHeapFree(block);
      // The thread drops the shared heap as its current heap. The main thread destroys the heap
      // once, after every join.
      SetCurrentHeap(nullptr);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_EQ(PrivateHeapBlockCount(shared), 0u);
  EXPECT_EQ(PrivateHeapBytesInUse(shared), 0u);
  PrivateHeapDestroy(shared);
}

// A long random walk of allocations, resizes and frees on the current heap,
// held against plain vectors: sizes around every class edge (0 and 1, 16
// and 17, the small/large boundary) so that resizes stay in their slot,
// change class and cross to large blocks and back. After every step each
// live block holds exactly its vector's bytes; the counts follow, and no
// two live blocks overlap.
TEST_F(PrivateHeapTest, RandomResizesMatchPlainVectors) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    // A linear congruential step with a fixed seed, so every run walks the same sequence. The
    // shift drops the low bits before the modulo.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  const std::size_t sizes[] = {0, 1, 8, 15, 16, 17, 31, 32, 33, 64, 72, 100, 255, 256, 257, 500, 511, 512, 513, 700, 3000};
  struct TLive {
    unsigned char* bytes;
    std::vector<unsigned char> expected;
  };
  std::vector<TLive> live;
  // memcmp may not be given an empty vector's null data, even for no bytes.
  auto holds = [](const unsigned char* bytes, const std::vector<unsigned char>& expected, std::size_t count) {
    return count == 0 || std::memcmp(bytes, expected.data(), count) == 0;
  };
  auto fillFresh = [&](TLive& block, std::size_t from) {
    for (std::size_t i = from; i < block.expected.size(); ++i) {
      block.expected[i] = static_cast<unsigned char>(next(256));
      block.bytes[i] = block.expected[i];
    }
  };
  for (int step = 0; step < 20000; ++step) {
    // op 0 to 2 allocates, 3 to 7 resizes, and 8 to 9 frees. With nothing live, op is 0; with
    // fewer than 8 live blocks, the step always allocates.
    const std::uint32_t op = live.empty() ? 0 : next(10);
    if (op < 3 || live.size() < 8) {
      const std::size_t size = sizes[next(std::size(sizes))];
      TLive block{static_cast<unsigned char*>(PrivateHeapAlloc(size, kHeapGenerateExceptions)),
                  std::vector<unsigned char>(size)};
      ASSERT_NE(block.bytes, nullptr);
      fillFresh(block, 0);
      live.push_back(std::move(block));
    } else if (op < 8) {
      TLive& block = live[next(static_cast<std::uint32_t>(live.size()))];
      const std::size_t size = sizes[next(std::size(sizes))];
      // kept is the number of leading bytes that must survive a resize, for example min(3000, 17)
      // = 17.
      const std::size_t kept = std::min(size, block.expected.size());
      block.bytes = static_cast<unsigned char*>(PrivateHeapReAlloc(block.bytes, size));
      ASSERT_NE(block.bytes, nullptr) << "step " << step;
      ASSERT_EQ(PrivateHeapSize(block.bytes), size);
      ASSERT_TRUE(holds(block.bytes, block.expected, kept)) << "step " << step;
      block.expected.resize(size);
      // Only the grown tail past kept gets new random bytes. The bytes that survived keep their
      // expected values.
      fillFresh(block, kept);
    } else {
      const std::size_t at = next(static_cast<std::uint32_t>(live.size()));
      PrivateHeapFree(live[at].bytes);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // A full check of every block's contents and of the counts runs every 997 steps and on the
    // last step.
    if (step % 997 == 0 || step == 19999) {
      std::size_t bytes = 0;
      for (const TLive& block : live) {
        ASSERT_TRUE(holds(block.bytes, block.expected, block.expected.size())) << "step " << step;
        bytes += block.expected.size();
      }
      EXPECT_EQ(PrivateHeapBlockCount(CurrentHeap()), live.size()) << "step " << step;
      EXPECT_EQ(PrivateHeapBytesInUse(CurrentHeap()), bytes) << "step " << step;
    }
  }
  std::vector<std::pair<std::uintptr_t, std::size_t>> spans;
  for (const TLive& block : live)
    spans.emplace_back(reinterpret_cast<std::uintptr_t>(block.bytes), std::max<std::size_t>(block.expected.size(), 1));
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i)
    EXPECT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first) << "blocks overlap";
  for (const TLive& block : live) PrivateHeapFree(block.bytes);
  EXPECT_EQ(PrivateHeapBlockCount(CurrentHeap()), 0u);
}

// Threads resizing blocks of one shared heap at the same time: a block that
// moves to another class never lands on a block another thread holds.
TEST_F(PrivateHeapTest, ThreadsResizingInASharedHeapKeepTheirContents) {
  THeapHandle shared = PrivateHeapCreate(0);
  constexpr int kThreads = 4;
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([shared, t, &faults] {
      SetCurrentHeap(shared);
      const auto mark = static_cast<unsigned char>(t + 1);
      // Eight slots per thread, with slot k = round % 8. A null slot is allocated, and a live one
      // is resized.
      unsigned char* held[8] = {};
      std::size_t sizes[8] = {};
      for (int round = 0; round < 3000; ++round) {
        const int k = round % 8;
        // Sizes run from 0 to 299. For example, thread 0 in round 1 asks for 37 bytes.
        const std::size_t size = static_cast<std::size_t>((round * 37 + t * 11) % 300);
        held[k] = static_cast<unsigned char*>(held[k] == nullptr ? PrivateHeapAlloc(size, kHeapGenerateExceptions)
                                                                   : PrivateHeapReAlloc(held[k], size));
        // Only the bytes covered by both the previous and the new size must still hold this
        // thread's mark.
        for (std::size_t i = 0; i < std::min(size, sizes[k]); ++i)
          if (held[k][i] != mark) ++faults[static_cast<std::size_t>(t)];
        std::memset(held[k], mark, size);
        sizes[k] = size;
      }
      for (unsigned char* block : held) PrivateHeapFree(block);
      SetCurrentHeap(nullptr);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_EQ(PrivateHeapBlockCount(shared), 0u);
  EXPECT_EQ(PrivateHeapBytesInUse(shared), 0u);
  PrivateHeapDestroy(shared);
}

TEST_F(PrivateHeapTest, FailureRaisesOnlyWithTheRaiseFlag) {
  // Half the address space cannot be allocated. With no flags the call returns null, with
  // kHeapGenerateExceptions it throws std::bad_alloc, and a null heap handle gives null.
  std::size_t huge = static_cast<std::size_t>(-1) / 2;
  EXPECT_EQ(PrivateHeapAlloc(huge, 0), nullptr);
  EXPECT_THROW(PrivateHeapAlloc(huge, kHeapGenerateExceptions), std::bad_alloc);
  EXPECT_EQ(PrivateHeapAllocIn(nullptr, 8), nullptr);
}

TEST_F(PrivateHeapTest, DestroyingAHeapFreesEveryBlockAtOnce) {
  THeapHandle heap = PrivateHeapCreate(0);
  // A thousand blocks of 1 to 50 bytes are never freed one by one; destroying the heap releases
  // them all.
  for (int i = 0; i < 1000; ++i) ASSERT_NE(PrivateHeapAllocIn(heap, 1 + i % 50), nullptr);
  EXPECT_EQ(PrivateHeapBlockCount(heap), 1000u);
  PrivateHeapDestroy(heap);  // the sanitizer build reports any block left behind
}

TEST_F(PrivateHeapTest, PushLazyAllocPopThenDestroy) {
  // callers is created as current. Pushing an empty context installs no heap, so the next
  // allocation creates one inside the context, and the pop saves it into objectHeap and brings
  // back callers.
  THeapHandle callers = PrivateHeapCreate(1);
  THeapContext context;
  PushHeapContext(context);
  EXPECT_EQ(CurrentHeap(), nullptr);
  void* block = PrivateHeapAlloc(32, kHeapGenerateExceptions);
  THeapHandle created = CurrentHeap();
  PopHeapContext(context);
  EXPECT_EQ(context.objectHeap, created);
  EXPECT_EQ(CurrentHeap(), callers);
  EXPECT_EQ(PrivateHeapBlockCount(context.objectHeap), 1u);
  (void)block;
  // Destroy releases the context's heap and sets objectHeap to null. The second call finds nothing
  // to release, and the current heap stays callers.
  context.Destroy();
  EXPECT_EQ(context.objectHeap, nullptr);
  context.Destroy();  // twice is harmless
  EXPECT_EQ(CurrentHeap(), callers);
}

TEST_F(PrivateHeapTest, RepushedContextFindsItsEarlierContents) {
  THeapContext context;
  PushHeapContext(context);
  // The heap created while the context was pushed outlives the pop. Pushing the context again
  // installs that heap, and text is still readable.
  auto* text = static_cast<char*>(PrivateHeapAlloc(6, kHeapGenerateExceptions));
  std::memcpy(text, "spine", 6);
  PopHeapContext(context);
  EXPECT_EQ(CurrentHeap(), nullptr);
  PushHeapContext(context);
  EXPECT_EQ(CurrentHeap(), context.objectHeap);
  EXPECT_STREQ(text, "spine");
  PopHeapContext(context);
}

TEST_F(PrivateHeapTest, FourNestedPushesAndPopsRestoreEveryLevel) {
  THeapContext contexts[4];
  int owners[4];
  for (int i = 0; i < 4; ++i) {
    // Create gives each context its own heap before it is pushed, and owner marks which level is
    // installed.
    contexts[i].Create();
    contexts[i].owner = &owners[i];
    PushHeapContext(contexts[i]);
  }
  EXPECT_EQ(HeapContextDepth(), 4);
  EXPECT_EQ(CurrentHeapContextOwner(), &owners[3]);
  // Pops run in reverse order. Before each pop, the installed heap and owner are those of level i.
  for (int i = 3; i >= 0; --i) {
    EXPECT_EQ(CurrentHeap(), contexts[i].objectHeap) << i;
    EXPECT_EQ(CurrentHeapContextOwner(), &owners[i]) << i;
    PopHeapContext(contexts[i]);
  }
  EXPECT_EQ(CurrentHeapContextOwner(), nullptr);
}

TEST_F(PrivateHeapTest, StackFaultsAreReportedAndChangeNothing) {
  THeapContext context;
  // Popping an empty stack throws and leaves the depth at 0.
  EXPECT_THROW(PopHeapContext(context), THeapContextStackError);
  EXPECT_EQ(HeapContextDepth(), 0);

  THeapContext levels[4];
  // Four pushes fill the stack, so a fifth push throws and leaves the depth and the current heap
  // as they were.
  for (auto& level : levels) PushHeapContext(level);
  THeapContext fifth;
  fifth.Create();
  THeapHandle installed = CurrentHeap();
  EXPECT_THROW(PushHeapContext(fifth), THeapContextStackError);
  EXPECT_EQ(HeapContextDepth(), 4);
  EXPECT_EQ(CurrentHeap(), installed);
  for (int i = 3; i >= 0; --i) PopHeapContext(levels[i]);
}

TEST_F(PrivateHeapTest, DestroyingAnInstalledContextForgetsItsHeaps) {
  THeapContext context;
  PushHeapContext(context);
  PrivateHeapAlloc(8, kHeapGenerateExceptions);
  // The registry heap and manager registry set while the context is pushed are saved into the
  // context by the pop.
  THeapHandle registryHeap = PrivateHeapCreate(0);
  SetCurrentRegistryHeap(registryHeap);
  SetCurrentManagerRegistry(PrivateHeapAllocIn(registryHeap, 16));
  PopHeapContext(context);
  EXPECT_EQ(context.registryHeap, registryHeap);
  EXPECT_NE(context.managerRegistry, nullptr);

  PushHeapContext(context);
  context.Destroy();  // while installed: the installed words must not dangle
  EXPECT_EQ(CurrentHeap(), nullptr);
  EXPECT_EQ(CurrentRegistryHeap(), nullptr);
  EXPECT_EQ(CurrentManagerRegistry(), nullptr);
  // The pop is still needed to bring the depth back to 0, which TearDown checks.
  PopHeapContext(context);
}

TEST_F(PrivateHeapTest, GuardPopsOnException) {
  THeapContext context;
  try {
    // The guard pushes the context when it is made and pops it when the exception unwinds the
    // scope.
    THeapContextGuard guard(context);
    PrivateHeapAlloc(8, kHeapGenerateExceptions);
    throw std::runtime_error("computation failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(HeapContextDepth(), 0);
  // The pop keeps the heap made inside the guard in the context; it is not destroyed.
  EXPECT_NE(context.objectHeap, nullptr);
}

TEST_F(PrivateHeapTest, EachThreadHasItsOwnInstalledContext) {
  // The main thread's current heap is mine. The worker starts with no current heap, since current
  // heaps are per thread, and its push and pop leave the main thread's heap in place.
  THeapHandle mine = PrivateHeapCreate(1);
  THeapHandle seenByWorker = mine;
  std::thread worker([&] {
    seenByWorker = CurrentHeap();
    THeapContext context;
    PushHeapContext(context);
    PrivateHeapAlloc(16, kHeapGenerateExceptions);
    PopHeapContext(context);
  });
  worker.join();
  EXPECT_EQ(seenByWorker, nullptr);
  EXPECT_EQ(CurrentHeap(), mine);
}

}  // namespace
