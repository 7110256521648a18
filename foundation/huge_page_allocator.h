// An allocator for large arrays written once at start-up (the records of the
// table of atoms): blocks of 2 MB and more are aligned to 2 MB and offered to
// the kernel for transparent huge pages, so that the first writes fault in a
// few large pages instead of one fault per 4 KB page. Each such fault costs
// microseconds under a hypervisor; the table's records alone took some 1,200
// of them, a fifth of a short command's time. Smaller blocks, and systems
// without madvise, take the ordinary allocation. The memory is the same
// either way; only the number of page faults differs.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
    if (!IsLarge(bytes)) return static_cast<T*>(::operator new(bytes));
    void* block = std::aligned_alloc(kHugePage, RoundedUp(bytes));
    if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: a kernel without huge pages leaves the block as it is.
    madvise(block, RoundedUp(bytes), MADV_HUGEPAGE);
#endif
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t n) {
    if (IsLarge(n * sizeof(T))) {
      std::free(block);
    } else {
      ::operator delete(block);
    }
  }

  template <typename U>
  bool operator==(const THugePageAllocator<U>&) const {
    return true;
  }

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static bool IsLarge(std::size_t bytes) { return bytes >= kHugePage; }
  static std::size_t RoundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};
