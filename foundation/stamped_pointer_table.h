// A table from object addresses to small values that a search fills anew in
// each of many short rounds (one cell's passages, one path search's marks).
// Every entry carries the stamp of the round that wrote it, and a round
// begins by taking a new stamp: emptying the table costs nothing, and once
// it has grown to the rounds' size a round allocates nothing. Open
// addressing with linear probing on a power-of-two number of slots, never
// more than half full.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename TValue>
class TStampedPointerTable {
 public:
  // Starts a round: the entries of earlier rounds count as absent. The table
  // then has room for keys keys without growing.
  void Begin(std::size_t keys) {
    if (++stamp_ == 0) {
      // The stamps wrapped: old entries could pass for new ones.
      for (TEntry& entry : entries_) entry.stamp = 0;
      stamp_ = 1;
    }
    size_ = 0;
    std::size_t slots = 16;
    while (slots < 2 * keys) slots *= 2;
    if (slots > entries_.size()) Resize(slots);
  }
  // The key's value in this round; null when the round has not inserted it.
  const TValue* Find(const void* key) const {
    if (entries_.empty()) return nullptr;
    const TEntry& entry = entries_[SlotOf(key)];
    return entry.stamp == stamp_ ? &entry.value : nullptr;
  }
  // The key's value in this round, value-initialised when the round had
  // none (inserted then says so).
  TValue& Insert(const void* key, bool& inserted) {
    if ((size_ + 1) * 2 > entries_.size()) Resize(entries_.empty() ? 16 : 2 * entries_.size());
    TEntry& entry = entries_[SlotOf(key)];
    inserted = entry.stamp != stamp_;
    if (inserted) {
      entry = TEntry{key, stamp_, TValue{}};
      ++size_;
    }
    return entry.value;
  }

 private:
  struct TEntry {
    const void* key = nullptr;
    unsigned stamp = 0;
    TValue value{};
  };

  std::size_t SlotOf(const void* key) const {
    const std::size_t mask = entries_.size() - 1;
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    std::size_t slot = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    while (entries_[slot].stamp == stamp_ && entries_[slot].key != key) slot = (slot + 1) & mask;
    return slot;
  }
  // Slots: a power of two. The entries of this round move to their new slots.
  void Resize(std::size_t slots) {
    std::vector<TEntry> old;
    old.swap(entries_);
    entries_.assign(slots, TEntry());
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
    for (const TEntry& entry : old)
      if (entry.stamp == stamp_) entries_[SlotOf(entry.key)] = entry;
  }

  std::vector<TEntry> entries_;
  std::size_t size_ = 0;
  unsigned stamp_ = 0;
  unsigned shift_ = 64;
};
