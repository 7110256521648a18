// Private heaps as size-class arenas with separately allocated large blocks, and the per-thread
// stack of heap contexts. See private_heap.h for the contracts.
#include "foundation/private_heap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include "foundation/limit_clock.h"

// Every block starts with this header; the caller's bytes follow it. The
// header is padded to the strictest fundamental alignment so that the caller's
// bytes are aligned as malloc's would be.
struct alignas(std::max_align_t) TBlockHeader {
  TPrivateHeap* heap;
  std::size_t size;  // the size requested
};

// A large block is its own chunk of the standard allocator; this link sits in
// front of its header and keeps it in its heap's list for destruction.
struct alignas(std::max_align_t) TLargeLink {
  TLargeLink* previous;
  TLargeLink* next;
};

// Chunks of small blocks are kept in a singly linked list through this record
// at their start. The newest chunk's blocks end at the heap's bump pointer;
// an older one's at `carved`, where the last block carved from it ends.
struct alignas(std::max_align_t) TChunk {
  TChunk* next;
  std::size_t bytes;
  unsigned char* carved;
};

namespace {

// Small requests are served from size classes of 16-byte steps, carved from
// chunks and recycled through per-class free lists; only large requests reach
// the standard allocator one by one. A heap of many small model objects then
// costs one malloc per chunk, and destroying it one free per chunk.
//
// Under AddressSanitizer every block is a large block, so that overruns and
// use after destruction are still caught per block.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSmallLimit = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kSmallLimit = 0;
#else
constexpr std::size_t kSmallLimit = 512;
#endif
#else
constexpr std::size_t kSmallLimit = 512;
#endif

constexpr std::size_t kClassStep = 16;
constexpr std::size_t kClassCount = kSmallLimit / kClassStep + 1;
constexpr std::size_t kFirstChunkBytes = 16 * 1024;
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

// The class of a small request: its payload rounded up to the class step.
// An empty request has a class of its own, 0, so that the class is one
// addition and one shift on every allocation and free.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kClassStep - 1) / kClassStep; }

// The bytes of a slot of a class, header included. A class-0 slot still
// holds one step: a free block keeps its list link in the payload.
std::size_t SlotBytesOf(std::size_t sizeClass) {
  return sizeof(TBlockHeader) + (sizeClass == 0 ? 1 : sizeClass) * kClassStep;
}

// With no small classes (under AddressSanitizer) even an empty request is
// large: class 1, which an empty request would take, does not exist then.
bool IsSmall(std::size_t bytes) { return kSmallLimit != 0 && bytes <= kSmallLimit; }

// The lock of a heap. A heap is nearly always used by one thread at a time
// (the worker, or the user interface between tasks), and it is taken for a
// few dozen instructions per block; a system mutex's lock and unlock cost
// more than the allocation itself, so an uncontended lock here is one atomic
// exchange and a release store. A thread that finds it held yields until it
// is free.
class THeapLock {
 public:
  void lock() noexcept {
    if (held_.exchange(true, std::memory_order_acquire)) WaitAndLock();
  }
  // Takes the lock when it is free; false, without waiting, when it is held.
  bool TryLock() noexcept { return !held_.exchange(true, std::memory_order_acquire); }
  void unlock() noexcept { held_.store(false, std::memory_order_release); }

 private:
  // The wait, out of line: the free lock costs its callers no saved
  // registers for a call they nearly never make.
  [[gnu::noinline]] void WaitAndLock() noexcept {
    do {
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    } while (held_.exchange(true, std::memory_order_acquire));
  }

  std::atomic<bool> held_{false};
};

}  // namespace

class TPrivateHeap {
 public:
  THeapLock lock;
  TLargeLink* firstLarge = nullptr;
  TChunk* chunks = nullptr;
  unsigned char* bump = nullptr;      // free space of the newest chunk
  unsigned char* bumpEnd = nullptr;
  std::size_t nextChunkBytes = kFirstChunkBytes;
  // Freed small blocks by class, each linked through the first word of its
  // payload; the lists hold the payloads, which is what the fast paths take
  // and give.
  void* freeLists[kClassCount] = {};
  bool permanent = false;
};

namespace {

constexpr std::size_t kMaxRequest = std::numeric_limits<std::size_t>::max() / 2 -
                                    sizeof(TBlockHeader) - sizeof(TLargeLink);

TBlockHeader* HeaderOf(const void* block) {
  return reinterpret_cast<TBlockHeader*>(
      const_cast<unsigned char*>(static_cast<const unsigned char*>(block)) - sizeof(TBlockHeader));
}

void* PayloadOf(TBlockHeader* header) {
  return reinterpret_cast<unsigned char*>(header) + sizeof(TBlockHeader);
}

TLargeLink* LinkOf(TBlockHeader* header) {
  return reinterpret_cast<TLargeLink*>(reinterpret_cast<unsigned char*>(header) -
                                       sizeof(TLargeLink));
}

TBlockHeader* HeaderOfLink(TLargeLink* link) {
  return reinterpret_cast<TBlockHeader*>(reinterpret_cast<unsigned char*>(link) +
                                         sizeof(TLargeLink));
}

// Links a large block at the front of the heap's list; the heap lock is held.
void LinkLarge(TPrivateHeap* heap, TLargeLink* link) {
  link->previous = nullptr;
  link->next = heap->firstLarge;
  if (heap->firstLarge != nullptr) heap->firstLarge->previous = link;
  heap->firstLarge = link;
}

void UnlinkLarge(TPrivateHeap* heap, TLargeLink* link) {
  if (link->previous != nullptr)
    link->previous->next = link->next;
  else
    heap->firstLarge = link->next;
  if (link->next != nullptr) link->next->previous = link->previous;
}

// A fresh chunk for the small blocks, made the newest; false when the system
// refuses. The tail of the old chunk is left unused: at most one slot's worth.
// The heap lock is held. Out of line: it runs once per chunk.
[[gnu::noinline]] bool AddChunk(TPrivateHeap* heap) {
  const std::size_t bytes = heap->nextChunkBytes;
  auto* chunk = static_cast<TChunk*>(std::malloc(bytes));
  if (chunk == nullptr) return false;
  if (heap->chunks != nullptr) heap->chunks->carved = heap->bump;
  chunk->next = heap->chunks;
  chunk->bytes = bytes;
  chunk->carved = nullptr;  // the newest chunk's end is the bump pointer
  heap->chunks = chunk;
  heap->bump = reinterpret_cast<unsigned char*>(chunk) + sizeof(TChunk);
  heap->bumpEnd = reinterpret_cast<unsigned char*>(chunk) + bytes;
  if (heap->nextChunkBytes < kLargestChunkBytes) heap->nextChunkBytes *= 2;
  return true;
}

// A small block of the given class, from its free list or carved from the
// newest chunk (a new chunk when it is used up); null when the system refuses.
// Its header names the heap: a block on a heap's free list was that heap's,
// and a carved one is marked here, so the fast paths need not store it.
// The heap lock is held. Inline with the other small-block steps below: they
// run for nearly every model object and list body.
[[gnu::always_inline]] inline TBlockHeader* TakeSmall(TPrivateHeap* heap, std::size_t sizeClass) {
  if (void* recycled = heap->freeLists[sizeClass]) {
    heap->freeLists[sizeClass] = *static_cast<void**>(recycled);
    return HeaderOf(recycled);
  }
  const std::size_t slot = SlotBytesOf(sizeClass);
  if (static_cast<std::size_t>(heap->bumpEnd - heap->bump) < slot && !AddChunk(heap)) return nullptr;
  auto* header = reinterpret_cast<TBlockHeader*>(heap->bump);
  heap->bump += slot;
  header->heap = heap;
  return header;
}

[[gnu::always_inline]] inline void GiveBackSmall(TPrivateHeap* heap, TBlockHeader* header) {
  std::size_t sizeClass = ClassOf(header->size);
  void* payload = PayloadOf(header);
  *static_cast<void**>(payload) = heap->freeLists[sizeClass];
  heap->freeLists[sizeClass] = payload;
}

// A large block: its own chunk of the standard allocator, linked into the
// heap's list; null when the system refuses. The heap lock is held.
[[gnu::noinline]] TBlockHeader* NewLargeBlock(TPrivateHeap* heap, std::size_t bytes) {
  auto* link = static_cast<TLargeLink*>(std::malloc(sizeof(TLargeLink) + sizeof(TBlockHeader) + bytes));
  if (link == nullptr) return nullptr;
  LinkLarge(heap, link);
  return HeaderOfLink(link);
}

[[gnu::noinline]] void DeleteLargeBlock(TPrivateHeap* heap, TBlockHeader* header) {
  TLargeLink* link = LinkOf(header);
  UnlinkLarge(heap, link);
  std::free(link);
}

// A new block with its header filled in; null on failure. The heap lock is
// held.
[[gnu::always_inline]] inline TBlockHeader* NewBlock(TPrivateHeap* heap, std::size_t bytes) {
  TBlockHeader* header = IsSmall(bytes) ? TakeSmall(heap, ClassOf(bytes)) : NewLargeBlock(heap, bytes);
  if (header == nullptr) return nullptr;
  header->heap = heap;
  header->size = bytes;
  return header;
}

// Returns a block to its heap (small) or to the system (large); the heap lock
// is held.
[[gnu::always_inline]] inline void DeleteBlock(TPrivateHeap* heap, TBlockHeader* header) {
  if (IsSmall(header->size))
    GiveBackSmall(heap, header);
  else
    DeleteLargeBlock(heap, header);
}

// Inline into the public entry points: one call per block made or freed
// instead of two.
[[gnu::always_inline]] inline void* AllocateIn(TPrivateHeap* heap, std::size_t bytes, unsigned flags) {
  void* block = nullptr;
  if (heap != nullptr && bytes <= kMaxRequest) {
    TBlockHeader* header;
    {
      std::lock_guard<THeapLock> hold(heap->lock);
      header = NewBlock(heap, bytes);
    }
    if (header != nullptr) {
      block = PayloadOf(header);
      if ((flags & kHeapZeroMemory) != 0) std::memset(block, 0, bytes);
    }
  }
  if (block == nullptr && (flags & kHeapGenerateExceptions) != 0) throw std::bad_alloc();
  return block;
}

void* ReallocateBlock(void* block, std::size_t bytes) {
  if (block == nullptr || bytes > kMaxRequest) return nullptr;
  TBlockHeader* header = HeaderOf(block);
  TPrivateHeap* heap = header->heap;
  std::lock_guard<THeapLock> hold(heap->lock);
  const std::size_t oldSize = header->size;
  if (IsSmall(oldSize) && IsSmall(bytes) && ClassOf(oldSize) == ClassOf(bytes)) {
    // Same slot: the block stays where it is.
    header->size = bytes;
    return block;
  }
  if (!IsSmall(oldSize) && !IsSmall(bytes)) {
    // The large block stays unlinked only while the lock is held, so a
    // concurrent destruction of another block never sees a dangling neighbour.
    TLargeLink* link = LinkOf(header);
    UnlinkLarge(heap, link);
    auto* moved = static_cast<TLargeLink*>(
        std::realloc(link, sizeof(TLargeLink) + sizeof(TBlockHeader) + bytes));
    if (moved == nullptr) {
      LinkLarge(heap, link);
      return nullptr;
    }
    LinkLarge(heap, moved);
    TBlockHeader* movedHeader = HeaderOfLink(moved);
    movedHeader->size = bytes;
    return PayloadOf(movedHeader);
  }
  // Between a small and a large block: a new block, the contents, the old one back.
  TBlockHeader* fresh = NewBlock(heap, bytes);
  if (fresh == nullptr) return nullptr;
  std::memcpy(PayloadOf(fresh), block, oldSize < bytes ? oldSize : bytes);
  DeleteBlock(heap, header);
  return PayloadOf(fresh);
}

[[gnu::always_inline]] inline void FreeBlock(void* block) {
  if (block == nullptr) return;
  TBlockHeader* header = HeaderOf(block);
  TPrivateHeap* heap = header->heap;
  std::lock_guard<THeapLock> hold(heap->lock);
  DeleteBlock(heap, header);
}

struct TContextWords {
  THeapHandle objectHeap = nullptr;
  void* owner = nullptr;
  void* managerRegistry = nullptr;
  THeapHandle registryHeap = nullptr;
};

struct TContextStack {
  TContextWords installed;
  TContextWords saved[kHeapContextSavedLevels];  // saved[depth - 1] is the newest
  int depth = 0;
};

TContextStack& Contexts() {
  thread_local TContextStack stack;
  return stack;
}

TContextWords WordsOf(const THeapContext& context) {
  return {context.objectHeap, context.owner, context.managerRegistry, context.registryHeap};
}

void ForgetHeap(TContextWords& words, THeapHandle heap) {
  if (words.objectHeap == heap) words.objectHeap = nullptr;
  if (words.registryHeap == heap) {
    // The registry list lived in that heap; it is gone with it.
    words.registryHeap = nullptr;
    words.managerRegistry = nullptr;
  }
}

}  // namespace

THeapHandle PrivateHeapCreate(int makeCurrent) {
  THeapHandle heap = new TPrivateHeap;
  if (makeCurrent == 1) Contexts().installed.objectHeap = heap;
  return heap;
}

void PrivateHeapDestroy(THeapHandle heap) {
  if (heap == nullptr || heap->permanent) return;
  TContextStack& stack = Contexts();
  ForgetHeap(stack.installed, heap);
  for (TContextWords& level : stack.saved) ForgetHeap(level, heap);
  TLargeLink* link = heap->firstLarge;
  while (link != nullptr) {
    TLargeLink* next = link->next;
    std::free(link);
    link = next;
  }
  TChunk* chunk = heap->chunks;
  while (chunk != nullptr) {
    TChunk* next = chunk->next;
    std::free(chunk);
    chunk = next;
  }
  delete heap;
}

THeapHandle ProcessHeap() {
  static const THeapHandle heap = [] {
    THeapHandle created = new TPrivateHeap;
    created->permanent = true;
    return created;
  }();
  return heap;
}

void PrivateHeapDestroyCurrent() {
  THeapHandle heap = Contexts().installed.objectHeap;
  if (heap == nullptr) return;
  Contexts().installed.objectHeap = nullptr;
  PrivateHeapDestroy(heap);
}

THeapHandle CreateModelHeap() {
  PrivateHeapDestroyCurrent();
  return PrivateHeapCreate(1);
}

void SetCurrentHeap(THeapHandle heap) { Contexts().installed.objectHeap = heap; }

THeapHandle CurrentHeap() { return Contexts().installed.objectHeap; }

namespace {

// The general allocation from the current heap, for what the fast path
// below leaves: no heap yet, a large or zeroed block, an empty free list or
// a held lock. Out of line, so that the fast path makes no call but this
// tail call and saves no registers.
[[gnu::noinline]] void* AllocateFromCurrentHeap(std::size_t bytes, unsigned flags) {
  THeapHandle heap = CurrentHeap();
  if (heap == nullptr) heap = CreateModelHeap();
  return AllocateIn(heap, bytes, flags);
}

// The general free, for a large block or a held lock (see above).
[[gnu::noinline]] void FreeHeldBlock(void* block) { FreeBlock(block); }

}  // namespace

// Nearly every request of the model is a small block that its class's free
// list can give back at once (objects and list bodies die and are made
// again move after move): that case is served here, and all others by the
// general path with the same result.
void* PrivateHeapAlloc(std::size_t bytes, unsigned flags) {
  CountLimitWork(bytes);
  TPrivateHeap* heap = CurrentHeap();
  if (heap != nullptr && IsSmall(bytes) && (flags & kHeapZeroMemory) == 0 && heap->lock.TryLock()) {
    const std::size_t sizeClass = ClassOf(bytes);
    if (void* recycled = heap->freeLists[sizeClass]) {
      heap->freeLists[sizeClass] = *static_cast<void**>(recycled);
      HeaderOf(recycled)->size = bytes;  // the header names this heap already (TakeSmall)
      heap->lock.unlock();
      return recycled;
    }
    heap->lock.unlock();
  }
  return AllocateFromCurrentHeap(bytes, flags);
}

// A small block resized to another small size is served here: the model's
// lists grow a few slots at a time, so this is nearly every resize. The
// result is the general path's: the same block when the class stays, else a
// block of the new class with the contents, the old one on its free list.
void* PrivateHeapReAlloc(void* block, std::size_t bytes) {
  if (block != nullptr && IsSmall(bytes)) {
    TBlockHeader* header = HeaderOf(block);
    TPrivateHeap* heap = header->heap;
    const std::size_t oldSize = header->size;
    if (IsSmall(oldSize) && heap->lock.TryLock()) {
      TBlockHeader* target = header;
      if (ClassOf(bytes) != ClassOf(oldSize)) {
        target = TakeSmall(heap, ClassOf(bytes));
        if (target == nullptr) {
          heap->lock.unlock();
          return nullptr;  // the old block is untouched
        }
        std::memcpy(PayloadOf(target), block, oldSize < bytes ? oldSize : bytes);
        GiveBackSmall(heap, header);
      }
      target->size = bytes;
      heap->lock.unlock();
      return PayloadOf(target);
    }
  }
  return ReallocateBlock(block, bytes);
}

std::size_t PrivateHeapSize(const void* block) {
  return block == nullptr ? 0 : HeaderOf(block)->size;
}

// A small block goes back to its class's free list here; the rest by the
// general path.
void PrivateHeapFree(void* block) {
  if (block == nullptr) return;
  TBlockHeader* header = HeaderOf(block);
  TPrivateHeap* heap = header->heap;
  const std::size_t size = header->size;
  if (IsSmall(size) && heap->lock.TryLock()) {
    const std::size_t sizeClass = ClassOf(size);
    *static_cast<void**>(block) = heap->freeLists[sizeClass];
    heap->freeLists[sizeClass] = block;
    heap->lock.unlock();
    return;
  }
  FreeHeldBlock(block);
}

void* PrivateHeapAllocIn(THeapHandle heap, std::size_t bytes) {
  CountLimitWork(bytes);
  return AllocateIn(heap, bytes, 0);
}

void* PrivateHeapReAllocIn(THeapHandle heap, void* block, std::size_t bytes) {
  if (heap == nullptr) return nullptr;
  return ReallocateBlock(block, bytes);
}

std::size_t PrivateHeapSizeIn(THeapHandle heap, const void* block) {
  if (heap == nullptr) return 0;
  return PrivateHeapSize(block);
}

void PrivateHeapFreeIn(THeapHandle heap, void* block) {
  if (heap == nullptr) return;
  FreeBlock(block);
}

void PrivateHeapCompactIn(THeapHandle) {}

void PrivateHeapCompact() {
  PrivateHeapCompactIn(CurrentHeap());
  PrivateHeapCompactIn(CurrentRegistryHeap());
}

namespace {

struct THeapTally {
  std::size_t blocks = 0;
  std::size_t bytes = 0;
};

// The live blocks of a heap and their requested bytes, counted by a walk
// rather than kept up to date by every allocation and free (only tests and
// diagnostics ask). A chunk is a run of slots from its start to where the
// last one was carved, each slot's size read off its header's request (a
// freed block keeps it); the blocks on the free lists are taken off again;
// large blocks are on their list.
THeapTally TallyHeap(TPrivateHeap* heap) {
  THeapTally tally;
  std::lock_guard<THeapLock> hold(heap->lock);
  for (TChunk* chunk = heap->chunks; chunk != nullptr; chunk = chunk->next) {
    unsigned char* end = chunk == heap->chunks ? heap->bump : chunk->carved;
    for (unsigned char* at = reinterpret_cast<unsigned char*>(chunk) + sizeof(TChunk); at < end;) {
      const std::size_t size = reinterpret_cast<TBlockHeader*>(at)->size;
      ++tally.blocks;
      tally.bytes += size;
      at += SlotBytesOf(ClassOf(size));
    }
  }
  for (void* freed : heap->freeLists) {
    for (; freed != nullptr; freed = *static_cast<void**>(freed)) {
      --tally.blocks;
      tally.bytes -= HeaderOf(freed)->size;
    }
  }
  for (TLargeLink* link = heap->firstLarge; link != nullptr; link = link->next) {
    ++tally.blocks;
    tally.bytes += HeaderOfLink(link)->size;
  }
  return tally;
}

}  // namespace

std::size_t PrivateHeapBlockCount(THeapHandle heap) { return heap == nullptr ? 0 : TallyHeap(heap).blocks; }

std::size_t PrivateHeapBytesInUse(THeapHandle heap) { return heap == nullptr ? 0 : TallyHeap(heap).bytes; }

void THeapContext::Clear() {
  objectHeap = nullptr;
  owner = nullptr;
  managerRegistry = nullptr;
  registryHeap = nullptr;
}

void THeapContext::Create() { objectHeap = PrivateHeapCreate(0); }

void THeapContext::Destroy() {
  // Null the words first: PrivateHeapDestroy also clears the thread's context
  // words that name these heaps, and the record must not be read afterwards.
  THeapHandle object = objectHeap;
  THeapHandle registry = registryHeap;
  Clear();
  PrivateHeapDestroy(object);
  if (registry != object) PrivateHeapDestroy(registry);
}

void THeapContext::Compact() {
  PrivateHeapCompactIn(objectHeap);
  PrivateHeapCompactIn(registryHeap);
}

void PushHeapContext(THeapContext& context) {
  TContextStack& stack = Contexts();
  if (stack.depth == kHeapContextSavedLevels)
    throw THeapContextStackError("heap context pushed beyond the saved depth of four");
  stack.saved[stack.depth++] = stack.installed;
  stack.installed = WordsOf(context);
}

void PopHeapContext(THeapContext& context) {
  TContextStack& stack = Contexts();
  if (stack.depth == 0) throw THeapContextStackError("heap context popped without a push");
  context.objectHeap = stack.installed.objectHeap;
  context.owner = stack.installed.owner;
  context.managerRegistry = stack.installed.managerRegistry;
  context.registryHeap = stack.installed.registryHeap;
  stack.installed = stack.saved[--stack.depth];
  stack.saved[stack.depth] = TContextWords();
}

int HeapContextDepth() { return Contexts().depth; }

void* CurrentHeapContextOwner() { return Contexts().installed.owner; }

void* CurrentManagerRegistry() { return Contexts().installed.managerRegistry; }

void SetCurrentManagerRegistry(void* registry) { Contexts().installed.managerRegistry = registry; }

THeapHandle CurrentRegistryHeap() { return Contexts().installed.registryHeap; }

void SetCurrentRegistryHeap(THeapHandle heap) { Contexts().installed.registryHeap = heap; }
