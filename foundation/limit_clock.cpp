#include "foundation/limit_clock.h"

#include <cstdlib>
#include <new>

namespace limit_clock_detail {
thread_local constinit std::uint64_t tWork = 0;
}  // namespace limit_clock_detail

using limit_clock_detail::tWork;

namespace {
using TWorkDuration = std::chrono::duration<std::uint64_t, std::ratio<1, kLimitWorkPerSecond>>;
}  // namespace

std::chrono::steady_clock::time_point LimitClockNow() {
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(TWorkDuration(tWork)));
}

TLimitWorkPause::TLimitWorkPause() : saved_(tWork) {}

TLimitWorkPause::~TLimitWorkPause() { tWork = saved_; }

// The allocations of the standard library count as work: the global
// allocation functions are replaced by the standard allocator's own (malloc
// and free, as libstdc++'s are) with the count added. Every form that is not
// over-aligned is replaced here, not only the plain one: a runtime that
// brings forms of its own (a sanitizer's does) would otherwise pair its
// allocation with this free. The over-aligned forms stay the library's, new
// and delete alike.
namespace {
void* CountedAllocation(std::size_t bytes) noexcept {
  tWork += bytes;
  if (bytes == 0) bytes = 1;
  for (;;) {
    if (void* block = std::malloc(bytes)) return block;
    // As the library's own: the new-handler may free memory and try again.
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) return nullptr;
    try {
      handler();
    } catch (...) {
      return nullptr;
    }
  }
}

void* CountedAllocationOrThrow(std::size_t bytes) {
  if (void* block = CountedAllocation(bytes)) return block;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t bytes) { return CountedAllocationOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return CountedAllocationOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return CountedAllocation(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return CountedAllocation(bytes); }

// GCC pairs a pointer given to operator delete with operator new and warns
// that free() does not match it; here free() is the match of the malloc()
// above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
