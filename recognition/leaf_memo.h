// The leaves one series item's passes have reached, by the moves that led
// to them.
//
// Every pass of a series item starts from a copy of one spine, and a move is
// a function of the spine it is made on: the same moves (each the component,
// the cell or polygon and the move chosen there) made from that spine, then
// the default moves, end on the same leaf. The pass that offers every move
// after the pass that offers only the piercings often chooses the very same
// piercings, so it meets the leaves of the pass before it again; it takes
// the description of such a leaf from here instead of making the moves and
// describing the leaf once more (a leaf with a table atom costs a few
// million instructions, most of a short item).
//
// The leaf spine stays with its description: the description's molecule
// refers to the leaf's pieces and boundary tori, as a fresh one would.
// Only a description that TManifoldDescription::CopyTo copies whole is kept.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "model/stopped_spine_bin.h"
#include "moves/step_loop.h"
#include "recognition/manifold_description.h"

class TSpine;

class TLeafMemo {
 public:
  struct TEntry {
    // The last move of the path applied (else the path has no leaf).
    bool applied = false;
    // The leaf was described (and its description is kept).
    bool described = false;
    // The description's name contradicts the homology of the input.
    bool contradicts = false;
    // Declared before the description, so that it outlives it.
    std::unique_ptr<TWorkSpine> leaf;
    std::unique_ptr<TManifoldDescription> description;
  };

  // The moves from the pass spine to the node being searched.
  void PushMove(int component, const TMoveChoice& choice);
  void PopMove();
  // Whether a move can be a step of a path (the moves of the search are).
  static bool Recordable(const TMoveChoice& choice) { return choice.plates == nullptr; }

  // The entry of the current path; null when none.
  const TEntry* Find() const;
  // Whether one more leaf of `vertices` vertices may be kept.
  bool HasRoomFor(int vertices) const;
  // Keeps the entry for the current path (a path met again keeps its first).
  void Add(TEntry entry, int vertices);
  // Records the description of a leaf in the entry, unless CopyTo would
  // leave a part of it out (then the entry keeps no description).
  static void Describe(TEntry& entry, const TManifoldDescription& description, bool contradicts);
  // A copy of the kept description for a look-up.
  static std::unique_ptr<TManifoldDescription> CopyOf(const TEntry& entry);

  // Drops every entry and the path; the entries' spines are torn down in
  // the current heap, the heap they were made in.
  void Clear();

 private:
  // A census leaf has a few dozen vertices; the bounds keep a search of a
  // huge spine from holding on to many copies of it.
  static constexpr int kMaxEntries = 256;
  static constexpr long kMaxKeptVertices = 20000;

  std::vector<int> path_;
  std::map<std::vector<int>, TEntry> entries_;
  long keptVertices_ = 0;
};
