#include "foundation/huge_page_allocator.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void* AllocateHugePageBlock(std::size_t bytes) {
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* block = std::aligned_alloc(kHugePageBytes, rounded);
  if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: a kernel without huge pages leaves the block as it is.
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeHugePageBlock(void* block) { std::free(block); }
