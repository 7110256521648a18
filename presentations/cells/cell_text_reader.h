// Reader of the cell presentation: turns a text into numeric cell words.
//
// Every cell becomes a word of signed edge numbers (+n along edge n, -n
// against it) and keeps its name. Edge numbers come from the tokens:
//   - the same token always denotes the same edge;
//   - a plain number keeps its value, unless that value is already held by
//     an edge of another token;
//   - a name (any other token, and the token "0") takes the least number that
//     no edge has yet, in order of first appearance.
// So "x = {e, -f}" and "y = {f, -e}" give e the number 1 and f the number 2,
// and "5 7" with "-7 -5" keep 5 and 7.
//
// With names suppressed (batch runs that want no names), every token must be
// a plain number; a name fails the text without a message, because such runs
// read texts that the program wrote itself.
//
// Memory. The words are kept flat: all passages in one array and the end of
// each word in another, so that a cell costs the four bytes of each of its
// passages and four more, not a heap object of its own (a text of a million
// cells is read next to the spine built from it). Only named cells keep a
// name, and an edge whose token is its number written plainly keeps no text.
//
// Cost: linear in the length of the text (hashing of the tokens).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "presentations/cells/cell_text_scanner.h"

// Edge tokens and the numbers they were given, in both directions.
class TEdgeNameTable {
 public:
  // The number of the edge with this token, or 0 when there is none.
  int NumberOf(std::string_view token) const;
  // The token of the edge with this number, or nothing when there is none.
  std::optional<std::string> NameOf(int number) const;
  // 1 when an edge has this number.
  bool Holds(int number) const;
  // The least number from 1 up that no edge has.
  int FirstFreeNumber() const;
  // Enters an edge; the token and the number must both be new.
  void Add(std::string_view token, int number);
  void Clear();
  std::size_t Size() const { return byNumber_.size(); }

  TEdgeNameTable() = default;
  TEdgeNameTable(const TEdgeNameTable& other);
  TEdgeNameTable& operator=(const TEdgeNameTable& other);
  TEdgeNameTable(TEdgeNameTable&&) noexcept = default;
  TEdgeNameTable& operator=(TEdgeNameTable&&) noexcept = default;

 private:
  struct TTokenHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view token) const { return std::hash<std::string_view>{}(token); }
  };
  // Tokens that are not their own number written plainly ("x", "#3", "007",
  // "0", and a number whose value another token took first).
  std::unordered_map<std::string, int, TTokenHash, std::equal_to<>> byName_;
  // Every edge by number: the key of its token in byName_ (node keys never
  // move), or null when the token is the number itself written plainly.
  std::unordered_map<int, const std::string*> byNumber_;
  mutable int firstFree_ = 1;  // no number below it is free
};

class TCellTextReader {
 public:
  // Reads a text whose comments are blanked. suppressNames: tokens must be
  // plain numbers and cell names are dropped; keepCellNames 0 drops cell names
  // too (quiet runs) without failing on them.
  // Returns the number of cells read; 0 on a failure, after which there are
  // no words and Failure() tells what failed (message id 0: a silent
  // failure).
  // Throws TComputationStopped when the stop flag is seen, std::bad_alloc
  // when memory runs out (or the text has more passages than a word list can
  // count).
  int Read(std::string_view blankedText, bool suppressNames, bool keepCellNames);
  // Forgets the words, the names and the edges.
  void Clear();

  int CellCount() const { return static_cast<int>(wordEnds_.size()); }
  // The signed edge numbers of cell i (0 <= i < CellCount()).
  std::span<const int> Passages(int i) const;
  // The name of cell i; empty for an unnamed cell.
  std::string_view CellName(int i) const;
  // 1 when an edge token was not a plain number or a cell had a name.
  int NamesUsed() const { return namesUsed_; }
  const TEdgeNameTable& Edges() const { return edges_; }
  const TCellTextFailure& Failure() const { return failure_; }

 private:
  int Fail(const TCellTextFailure& failure);

  std::vector<int> passages_;
  std::vector<std::uint32_t> wordEnds_;  // word i ends before passages_[wordEnds_[i]]
  // The named cells only, by ascending cell index.
  std::vector<std::pair<std::uint32_t, std::string>> names_;
  TEdgeNameTable edges_;
  int namesUsed_ = 0;
  TCellTextFailure failure_;
};
