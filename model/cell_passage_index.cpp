// The passage index of a long cell. See cell_passage_index.h.
#include "model/cell_passage_index.h"

#include <algorithm>

#include "model/cell.h"

// heads_ holds one more than the index of the edge's newest entry, so 0 means none; each entry
// links to the edge's previous one, so a chain runs from its highest key down.
TCellPassageIndex::TCellPassageIndex(const TCell& cell) {
  const int length = cell.boundaryEdges.Count();
  ring_ = length;
  alive_ = length;
  startKey_ = 0;
  while (topBit_ * 2 <= ring_) topBit_ *= 2;
  entries_.reserve(static_cast<std::size_t>(length));
  heads_.Reserve(static_cast<std::size_t>(length));
  // All keys live: node i of the tree covers the (i & -i) keys ending at i.
  tree_.assign(static_cast<std::size_t>(length) + 1, 0);
  // Node 6, for instance, covers keys 4 and 5 and starts at 2.
  for (int i = 1; i <= length; ++i) tree_[static_cast<std::size_t>(i)] = i & -i;
  live_.assign(static_cast<std::size_t>(length), 1);
  for (int key = 0; key < length; ++key) {
    const TObjectHeader* edge = cell.boundaryEdges.At(key);
    if (edge == nullptr) continue;
    std::int32_t& head = heads_[edge];
    entries_.push_back(TEntry{key, head - 1});
    head = static_cast<std::int32_t>(entries_.size());
  }
}

int TCellPassageIndex::Rank(int key) const {
  int sum = 0;
  // Key k sits at node k + 1, so nodes 1 to key count the live keys below key.
  for (int i = key; i > 0; i -= i & -i) sum += tree_[static_cast<std::size_t>(i)];
  return sum;
}

int TCellPassageIndex::Select(int r) const {
  int position = 0;
  // Takes each step whose node still fits in r, ending at the longest node prefix with at most r
  // live keys: live keys 0, 2, 3 and r = 1 give 2.
  for (int bit = topBit_; bit > 0; bit >>= 1) {
    const int next = position + bit;
    if (next <= ring_ && tree_[static_cast<std::size_t>(next)] <= r) {
      position = next;
      r -= tree_[static_cast<std::size_t>(next)];
    }
  }
  return position;  // tree node position + 1 is the key's node
}

void TCellPassageIndex::Add(int key, int delta) {
  for (int i = key + 1; i <= ring_; i += i & -i) tree_[static_cast<std::size_t>(i)] += delta;
}

int TCellPassageIndex::Find(const TCell& cell, const TObjectHeader* edge, int expected, int* positions,
                            int max) const {
  // A count that differs from the word's means a change the index did not follow.
  if (expected > max || alive_ != cell.boundaryEdges.Count()) return -1;
  if (expected <= 0) return expected == 0 ? 0 : -1;
  const std::int32_t* head = heads_.Find(edge);
  if (head == nullptr) return -1;
  const int startRank = Rank(startKey_);
  int found = 0;
  for (std::int32_t e = *head - 1; e >= 0; e = entries_[static_cast<std::size_t>(e)].next) {
    const int key = entries_[static_cast<std::size_t>(e)].key;
    if (live_[static_cast<std::size_t>(key)] == 0) continue;
    // Rank counted from the first passage, wrapped: alive_ 5, start rank 3 and key rank 1 give
    // position 3.
    const int position = (Rank(key) - startRank + alive_) % alive_;
    if (cell.boundaryEdges.At(position) != edge || found == max) return -1;
    positions[found++] = position;
  }
  if (found != expected) return -1;
  // Chains run by descending key and the wrap reorders them, hence the sort.
  std::sort(positions, positions + found);
  return found;
}

bool TCellPassageIndex::NoteCut(int i, int length) {
  if (length != alive_ || i < 0 || i >= alive_) return false;
  // Passage i is the live key i ranks after the start's, cyclically.
  const int key = Select((Rank(startKey_) + i) % alive_);
  live_[static_cast<std::size_t>(key)] = 0;
  Add(key, -1);
  --alive_;
  // The word continues from the live key after the cut one, cyclically.
  if (alive_ > 0) {
    // The cut key is dead now, so its rank is that of the next live key; when none lies above, the
    // word wraps to rank 0.
    const int r = Rank(key);
    startKey_ = Select(r < alive_ ? r : 0);
  }
  return true;
}
