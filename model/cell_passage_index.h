// TCellPassageIndex: where the passages of one edge sit in a long cell's
// word, without reading the word.
//
// The reductions and the special vertex test ask, vertex after vertex, where
// a given edge passes along a cell. On a long cell (a Heegaard diagram's
// spine has cells of hundreds of thousands of passages) a scan of the word
// per question made them quadratic.
//
// Each passage gets a key when the index is built: its position then. The
// cell is afterwards cut at passages, the word continuing from the passage
// after the cut (TCell::CutAtPassage, reverse 0), which removes one key and
// keeps the cyclic order of the others however the list moves its slots. A
// Fenwick tree over the keys counts the live ones, so a key's position is
// the number of live keys between the word's first passage and it, found in
// O(log n); a cut is O(log n) too.
//
// The index is a cache: every answer is checked against the word (each
// position must hold the edge, and there must be as many as the edge's cell
// list says), so an index that a change of the word left behind answers
// "unknown" and is built afresh; it is never believed. The cell drops it at
// every change other than a cut (cell.cpp).
//
// Cost: building O(n); a look-up O(k log n) for an edge of k passages.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/flat_pointer_map.h"

struct TCell;
struct TObjectHeader;

class TCellPassageIndex {
 public:
  // Indexes the cell's word as it stands.
  explicit TCellPassageIndex(const TCell& cell);

  // The positions of the edge's passages, ascending, into positions (room
  // for max), when the index knows all `expected` of them and each is
  // confirmed by the word; expected itself, or -1 when the index cannot
  // answer (out of date, or expected above max).
  int Find(const TCell& cell, const TObjectHeader* edge, int expected, int* positions, int max) const;

  // The word of `length` passages is cut at passage i and continues from the
  // passage after it. A length other than the index's own count (an index
  // left behind) makes it useless until it is rebuilt: false then.
  bool NoteCut(int i, int length);

  // Number of passages the index believes the word has.
  int Count() const { return alive_; }

 private:
  struct TEntry {
    std::int32_t key;
    std::int32_t next;  // the edge's next entry, -1 at the end
  };

  // Live keys below key.
  int Rank(int key) const;
  // The live key of rank r (0 <= r < alive_).
  int Select(int r) const;
  void Add(int key, int delta);

  TFlatPointerMap<std::int32_t> heads_;  // edge -> its first entry + 1
  std::vector<TEntry> entries_;
  std::vector<std::int32_t> tree_;  // Fenwick tree over the keys, 1-based
  std::vector<std::uint8_t> live_;
  int ring_ = 0;    // number of keys
  int alive_ = 0;   // live keys: the word's length
  int startKey_ = 0;  // key of the word's first passage
  int topBit_ = 1;  // highest power of two not above ring_
};
