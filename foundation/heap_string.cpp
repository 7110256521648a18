// TString storage: every heap step of a string runs under the string lock.
#include "foundation/heap_string.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/status_reporter.h"

namespace {

// A function-local static, so the mutex is constructed on its first call, whatever order the
// program's static objects are built in.
std::mutex& StringLock() {
  static std::mutex lock;
  return lock;
}

// Guarded by the string lock.
THeapHandle sharedHeap = nullptr;

// The heap a string allocates from; creates the shared heap on first use.
// The string lock is held.
THeapHandle ResolveLocked(THeapHandle heap) {
  if (heap != nullptr) return heap;
  // Creation happens under the string lock, so two threads asking at once get one shared heap;
  // every later null heap resolves to it until DestroyStringHeap forgets it.
  if (sharedHeap == nullptr) sharedHeap = PrivateHeapCreate(0);
  return sharedHeap;
}

char* AllocateLocked(THeapHandle heap, std::size_t bytes) {
  // A null block becomes std::bad_alloc, so a string never stores a null characters pointer from a
  // failed allocation.
  void* block = PrivateHeapAllocIn(ResolveLocked(heap), bytes);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}

const char kEmpty[] = "";

}  // namespace

TString& TString::operator=(TString&& other) {
  if (this == &other) return *this;
  // The block is stolen only when both strings name the same heap word, so it is later freed where
  // it was allocated; otherwise the text is copied into this string's heap and other keeps its
  // block.
  if (other.heap_ == heap_) {
    Destroy();
    characters_ = other.characters_;
    length_ = other.length_;
    other.characters_ = nullptr;
    other.length_ = 0;
  } else {
    AssignString(other);
  }
  return *this;
}

void TString::Init() {
  Destroy();
  heap_ = nullptr;
}

void TString::ConstructCapacity(std::size_t n) {
  Init();
  std::lock_guard<std::mutex> hold(StringLock());
  // Init cleared the heap choice, so the n + 1 bytes come from the shared heap.
  characters_ = AllocateLocked(nullptr, n + 1);
  characters_[0] = '\0';
  length_ = 0;
}

void TString::ConstructFromText(const char* text) {
  if (text == nullptr) {
    Init();
    return;
  }
  ConstructFromBuffer(text, std::strlen(text));
}

void TString::ConstructFromBuffer(const char* buffer, std::size_t n) {
  // Copy first: the buffer may be this string's own characters.
  std::string copy;
  if (buffer != nullptr) {
    // Text stops at the first NUL within n bytes: for "ab\0cd" with n = 5 the string is "ab",
    // length 2, in a block of 6 bytes.
    const void* nul = std::memchr(buffer, 0, n);
    copy.assign(buffer, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : n);
  }
  Init();
  std::lock_guard<std::mutex> hold(StringLock());
  characters_ = AllocateLocked(nullptr, n + 1);
  std::memcpy(characters_, copy.data(), copy.size());
  characters_[copy.size()] = '\0';
  length_ = copy.size();
}

void TString::CopyConstruct(const TString& other) {
  if (this == &other) {
    SetHeap(nullptr);
    return;
  }
  // Init frees any old block and clears the heap choice, so the copy lands in the shared heap.
  Init();
  AssignString(other);
}

void TString::Destroy() {
  if (characters_ == nullptr) return;
  std::lock_guard<std::mutex> hold(StringLock());
  // A null heap word resolves to the shared heap here, matching where the block was allocated; the
  // heap choice itself is kept.
  PrivateHeapFreeIn(ResolveLocked(heap_), characters_);
  characters_ = nullptr;
  length_ = 0;
}

const char* TString::CStr() const { return characters_ != nullptr ? characters_ : kEmpty; }

std::size_t TString::Length() const {
  if (characters_ == nullptr) return 0;
  // After Buffer() handed the block out, the first call counts the characters with strlen and
  // caches them in the mutable length.
  if (length_ == kUnknownLength) length_ = std::strlen(characters_);
  return length_;
}

THeapHandle TString::HeapOrShared() const {
  if (heap_ != nullptr) return heap_;
  std::lock_guard<std::mutex> hold(StringLock());
  return ResolveLocked(nullptr);
}

TString& TString::SetHeap(THeapHandle heap) {
  if (heap == heap_) return *this;
  if (characters_ == nullptr) {
    heap_ = heap;
    return *this;
  }
  // The text is saved before Destroy frees the block, then stored again under the new heap word;
  // an empty text leaves no block.
  std::string copy(CStr(), Length());
  Destroy();
  heap_ = heap;
  if (!copy.empty()) Store(copy.data(), copy.size());
  return *this;
}

void TString::Store(const char* bytes, std::size_t n) {
  std::lock_guard<std::mutex> hold(StringLock());
  // If AllocateLocked throws, characters_ and length_ are still the old ones.
  char* block = AllocateLocked(heap_, n + 1);
  std::memcpy(block, bytes, n);
  block[n] = '\0';
  if (characters_ != nullptr) PrivateHeapFreeIn(ResolveLocked(heap_), characters_);
  characters_ = block;
  length_ = n;
}

void TString::Assign(const char* text) {
  if (text == nullptr || *text == '\0') {
    Clear();
    return;
  }
  AssignBuffer(text, std::strlen(text));
}

void TString::AssignString(const TString& other) {
  if (this == &other) return;
  AssignBuffer(other.characters_, other.Length());
}

void TString::AssignBuffer(const char* bytes, std::size_t n) {
  if (bytes == nullptr || n == 0) {
    Clear();
    return;
  }
  // A fresh block is filled before the old one is freed, so the source may
  // lie inside this string's own characters.
  Store(bytes, n);
}

void TString::Append(const char* text) {
  if (text == nullptr || *text == '\0') return;
  std::size_t added = std::strlen(text);
  std::size_t oldLength = Length();
  std::size_t wanted = oldLength + added + 1;
  // Room is the block's size as the heap reports it, which after geometric growth exceeds length +
  // 1, so most appends take the in-place branch.
  std::size_t room = characters_ != nullptr ? PrivateHeapSize(characters_) : 0;
  if (wanted > room) {
    // The text may lie inside this string's own block, which the growth moves.
    std::string copy;
    if (characters_ != nullptr && text >= characters_ && text < characters_ + room) {
      copy.assign(text, added);
      text = copy.data();
    }
    // Geometric growth: n appends copy O(total length) characters in all.
    std::size_t grown = std::max(wanted, room + room / 2 + 16);
    std::lock_guard<std::mutex> hold(StringLock());
    THeapHandle heap = ResolveLocked(heap_);
    if (characters_ == nullptr) {
      characters_ = AllocateLocked(heap_, grown);
    } else {
      void* moved = PrivateHeapReAllocIn(heap, characters_, grown);
      if (moved == nullptr) throw std::bad_alloc();
      characters_ = static_cast<char*>(moved);
    }
    std::memcpy(characters_ + oldLength, text, added);
  } else {
    // memmove, because the text may lie inside this block and overlap the tail being written.
    std::memmove(characters_ + oldLength, text, added);
  }
  characters_[oldLength + added] = '\0';
  length_ = oldLength + added;
}

void TString::AppendString(const TString& other) {
  // Appending itself takes the text from a separate copy made before Append touches the block.
  if (&other == this) {
    std::string copy(CStr(), Length());
    Append(copy.c_str());
    return;
  }
  Append(other.CStr());
}

void TString::Reserve(std::size_t n) {
  if (n == 0) {
    Clear();
    return;
  }
  std::lock_guard<std::mutex> hold(StringLock());
  THeapHandle heap = ResolveLocked(heap_);
  if (characters_ == nullptr) {
    characters_ = AllocateLocked(heap_, n + 1);
    characters_[0] = '\0';
    length_ = 0;
    return;
  }
  void* grown = PrivateHeapReAllocIn(heap, characters_, n + 1);
  if (grown == nullptr) throw std::bad_alloc();
  characters_ = static_cast<char*>(grown);
  characters_[n] = '\0';
  // A 10-character string reserved to 4 gets its NUL at index 4, so its length is cut to 4 to
  // match.
  if (length_ != kUnknownLength && length_ > n) length_ = n;
}

void TString::Clear() { Destroy(); }

int TString::Equals(const TString& other) const {
  if (characters_ == nullptr || other.characters_ == nullptr) return 0;
  return std::strcmp(characters_, other.characters_) == 0 ? 1 : 0;
}

int TString::LoadResource(int id) {
  std::optional<std::string_view> text = StringTableText(id);
  if (!text) {
    ReportMissingText(id);
    return 0;
  }
  AssignBuffer(text->data(), text->size());
  return 1;
}

void TString::ReportMissingText(int id) {
  ReportInternalError("strings", static_cast<unsigned>(id));
}

TString TStringConcat(const TString& first, const TString& second) {
  // The copy constructor puts the result in the shared heap, whatever heap first names.
  TString result(first);
  result.AppendString(second);
  return result;
}

void CompactStringHeap() {
  std::lock_guard<std::mutex> hold(StringLock());
  if (sharedHeap != nullptr) PrivateHeapCompactIn(sharedHeap);
}

void DestroyStringHeap() {
  std::lock_guard<std::mutex> hold(StringLock());
  PrivateHeapDestroy(sharedHeap);
  sharedHeap = nullptr;
}

THeapHandle SharedStringHeap() {
  std::lock_guard<std::mutex> hold(StringLock());
  return ResolveLocked(nullptr);
}

void* GuardedHeapAlloc(std::size_t n) {
  // These take the string lock too, so they never run at the same time as any string's heap step.
  std::lock_guard<std::mutex> hold(StringLock());
  return PrivateHeapAlloc(n, kHeapGenerateExceptions);
}

void GuardedHeapFree(void* block) {
  std::lock_guard<std::mutex> hold(StringLock());
  PrivateHeapFree(block);
}
