// An allocator for large arrays written once at start-up (the records of the
// table of atoms): blocks of 2 MB and more are aligned to 2 MB and offered to
// the kernel for transparent huge pages, so that the first writes fault in a
// few large pages instead of one fault per 4 KB page. Each such fault costs
// microseconds under a hypervisor; the table's records alone took some 1,200
// of them, a fifth of a short command's time. Smaller blocks, and systems
// without the advice, take the ordinary allocation. The memory is the same
// either way; only the number of page faults differs.
#pragma once

#include <cstddef>
#include <new>

// A block of at least `bytes` bytes, aligned to 2 MB and advised for huge
// pages; throws std::bad_alloc. Freed by FreeHugePageBlock.
void* AllocateHugePageBlock(std::size_t bytes);
void FreeHugePageBlock(void* block);

// The size from which a block goes to huge pages.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

template <typename T>
class THugePageAllocator {
 public:
  using value_type = T;

  THugePageAllocator() = default;
  template <typename U>
  THugePageAllocator(const THugePageAllocator<U>&) {}  // NOLINT: rebinding, as std::allocator

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePageBytes) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(AllocateHugePageBlock(bytes));
  }

  void deallocate(T* block, std::size_t n) {
    if (n * sizeof(T) < kHugePageBytes) {
      ::operator delete(block);
    } else {
      FreeHugePageBlock(block);
    }
  }

  template <typename U>
  bool operator==(const THugePageAllocator<U>&) const {
    return true;
  }
};
