// TFlatPointerMap: a map from non-null pointers to small values, in one flat
// table.
//
// Open addressing with linear probing, deletion by backward shift (so no
// tombstones); the table doubles when it would be more than half full and
// never shrinks until Clear. It stands in for a node-based map on paths that
// add an entry per object built (object counts, the correspondence between a
// complex and its copy): one probe into one array instead of a node
// allocation per key.
//
// Pointers to heap blocks share their low bits and often lie at equal
// distances; a multiplicative hash that keeps the top bits of the product
// (Fibonacci hashing) spreads them evenly over the table.
//
// Cost: Find, operator[] and Erase are constant time on average. Memory comes
// from the standard allocator (it is scratch of its owner, not model data).
// A table larger than the caches (the objects of a spine of hundreds of
// thousands) costs a cache miss a probe and allocates nothing for it: such
// probes count on the limit clock (foundation/limit_clock.h).
// A reference returned by operator[] or Find is valid until the next insert,
// Erase, Reserve or Clear.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/limit_clock.h"

template <class TValue>
class TFlatPointerMap {
 public:
  TFlatPointerMap() = default;
  TFlatPointerMap(const TFlatPointerMap&) = default;
  TFlatPointerMap& operator=(const TFlatPointerMap&) = default;
  // A map moved from is left empty: the look-ups trust the key count.
  TFlatPointerMap(TFlatPointerMap&& other) noexcept
      : entries_(std::move(other.entries_)), size_(other.size_), shift_(other.shift_), mask_(other.mask_) {
    other.LeaveEmpty();
  }
  TFlatPointerMap& operator=(TFlatPointerMap&& other) noexcept {
    if (this == &other) return *this;
    entries_ = std::move(other.entries_);
    size_ = other.size_;
    shift_ = other.shift_;
    mask_ = other.mask_;
    other.LeaveEmpty();
    return *this;
  }

  // The value of the key; null when absent (and for a null key). The probe
  // reads the table in place: every membership test of the model runs it.
  const TValue* Find(const void* key) const {
    if (key == nullptr || size_ == 0) return nullptr;
    CountProbe();
    const TEntry* table = entries_.data();
    for (std::size_t slot = Home(key);; slot = (slot + 1) & mask_) {
      const void* held = table[slot].key;
      if (held == key) return &table[slot].value;
      if (held == nullptr) return nullptr;
    }
  }
  TValue* Find(const void* key) {
    return const_cast<TValue*>(static_cast<const TFlatPointerMap&>(*this).Find(key));
  }
  // The value of the key, inserted value-initialised when absent. The key
  // must not be null.
  TValue& operator[](const void* key) {
    if ((size_ + 1) * 2 > entries_.size()) Rehash(entries_.empty() ? 16 : entries_.size() * 2);
    CountProbe();
    TEntry& entry = entries_[SlotOf(key)];
    if (entry.key == nullptr) {
      entry.key = key;
      entry.value = TValue();
      ++size_;
    }
    return entry.value;
  }
  // Removes the key's entry; absent keys are ignored.
  void Erase(const void* key) {
    if (key == nullptr || size_ == 0) return;
    CountProbe();
    const std::size_t hole = SlotOf(key);
    if (entries_[hole].key != nullptr) EraseSlot(hole);
  }
  // Erase for the entry whose value a Find or operator[] just gave (still
  // valid): the key is not looked up again.
  void EraseFound(const TValue* value) {
    const auto* entry = reinterpret_cast<const TEntry*>(reinterpret_cast<const char*>(value) - offsetof(TEntry, value));
    EraseSlot(static_cast<std::size_t>(entry - entries_.data()));
  }
  // Number of keys.
  std::size_t Size() const { return size_; }
  void Clear() {
    entries_.clear();
    size_ = 0;
  }
  // Sizes the table for n keys at once, so that a caller who knows how many
  // are coming saves the rehashes of growing step by step. Never shrinks.
  void Reserve(std::size_t n) {
    std::size_t slotCount = 16;
    while (slotCount < n * 2) slotCount *= 2;
    if (slotCount > entries_.size()) Rehash(slotCount);
  }

 private:
  struct TEntry {
    const void* key = nullptr;
    TValue value = TValue();
  };

  void LeaveEmpty() {
    entries_.clear();
    size_ = 0;
    shift_ = 64;
    mask_ = 0;
  }

  // A probe into a table of this many slots or more (2 MB of entries and up)
  // misses the caches.
  static constexpr std::size_t kLargeTableSlots = std::size_t{1} << 17;
  void CountProbe() const {
    if (entries_.size() >= kLargeTableSlots) CountLimitWork(kLimitWorkPerLargeTableProbe);
  }

  void EraseSlot(std::size_t hole) {
    const std::size_t mask = mask_;
    // Backward shift: move later entries of the probe run into the hole when
    // their home slot does not lie cyclically in (hole, current].
    --size_;
    std::size_t current = hole;
    for (;;) {
      current = (current + 1) & mask;
      if (entries_[current].key == nullptr) break;
      const std::size_t home = Home(entries_[current].key);
      const bool stays = hole <= current ? (hole < home && home <= current)
                                         : (hole < home || home <= current);
      if (stays) continue;
      entries_[hole] = entries_[current];
      hole = current;
    }
    entries_[hole] = TEntry();
  }

  std::size_t Home(const void* key) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  // The key's slot, or the empty slot where it would go.
  std::size_t SlotOf(const void* key) const {
    const TEntry* table = entries_.data();
    std::size_t slot = Home(key);
    while (table[slot].key != nullptr && table[slot].key != key) slot = (slot + 1) & mask_;
    return slot;
  }
  // The new table is made before the old one is let go: a failed
  // allocation leaves the map as it was, which the look-ups rely on.
  void Rehash(std::size_t slotCount) {
    std::vector<TEntry> fresh(slotCount);
    std::vector<TEntry> old;
    old.swap(entries_);
    entries_.swap(fresh);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(slotCount));
    mask_ = slotCount - 1;
    if (slotCount >= kLargeTableSlots) CountLimitWork(size_ * kLimitWorkPerLargeTableProbe);
    for (const TEntry& entry : old)
      if (entry.key != nullptr) entries_[SlotOf(entry.key)] = entry;
  }

  std::vector<TEntry> entries_;  // size is zero or a power of two
  std::size_t size_ = 0;
  unsigned shift_ = 64;  // 64 - log2 of the table size
  std::size_t mask_ = 0;  // the table size - 1, once there is a table
};
