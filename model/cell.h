// 2-cells of the cell complex (kind 5).
//
// A cell of type 1 has a boundary word: a cyclic sequence of passages, each an
// edge with a direction (1 along the edge, from end 1 to end 2; 2 against it).
// A cell of type 2 is attached at a vertex and has no boundary (the sphere of a
// complex with one vertex, no edge and one cell). Type 0 is unset.
//
// A cell occurs in an edge's cell list once per passage of that edge in its
// word; the operations here keep both sides in step, and an edge that loses
// its last cell leaves its manager together with the vertices it orphans.
// Consecutive passages of a type-1 cell meet in one vertex once the corners are
// joined (JoinCorners).
//
// Every operation takes the cell as a raw object pointer (a THandle converts)
// and accepts null, another kind, or positions out of range, returning 0, -1 or
// a null handle and changing nothing. Positions are indices into the word.
#pragma once

#include <memory>

#include "model/handle.h"
#include "model/object_list.h"
#include "model/thick_link.h"

class TObjectManager;
class TObjectCorrespondence;
class TCellPassageIndex;

struct TCell : TObjectHeader {
  std::int32_t type = 0;       // 0 unset, 1 boundary word, 2 attached at a vertex
  TObjectList boundaryEdges;   // counted; the edge of each passage
  TObjectList directions;      // plain; 1 along, 2 against, per passage
  THandle vertex;              // the vertex of a type-2 cell
  TThickLink thickLink;        // the thick cell that holds it (thick_slot.h); not copied
  // Where each edge passes along a long word (cell_passage_index.h): a cache
  // that the operations here keep through cuts and drop at other changes.
  // Not copied with the cell.
  mutable std::unique_ptr<TCellPassageIndex> passageIndex;
  mutable std::int32_t unindexedLookups = 0;  // look-ups since it was dropped
  // Words at least this long are indexed; shorter ones are read.
  static constexpr int kIndexedWordLength = 64;
  // How far from an end of a long word a look-up reads before it asks the
  // index: the passages a cut has just brought to the ends are found there.
  static constexpr int kNearEndReach = 16;

  TCell();
  // Word lists of the given capacity (TObjectList(0, c)), for a copy.
  explicit TCell(int passageCapacity);
  ~TCell();
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;

  // The cell data of a kind-5 object; null otherwise.
  static TCell* Of(const TObjectHeader* object);

  static int Type(const TObjectHeader* cell);
  // Number of passages of a type-1 cell; 0 otherwise.
  static int BoundaryLength(const TObjectHeader* cell);
  // Edge of passage i (type 1 only); a null handle out of range.
  static THandle EdgeAt(const TObjectHeader* cell, int i);
  // The same with its direction (0 out of range).
  static THandle PassageAt(const TObjectHeader* cell, int i, int* direction);
  static int DirectionAt(const TObjectHeader* cell, int i);
  // The next passage (flag 0; after the last comes 0) or the previous one
  // (flag 1); -1 when not type 1, empty, or i out of range.
  static int NeighbourIndex(const TObjectHeader* cell, int i, int backward);
  // With start -1: the first passage of the edge scanning forward from 0
  // (flag 0) or backward from the last (flag 1). Otherwise (start below the
  // length, length at least 2): the first passage of the edge met stepping
  // from start in that direction, start itself excluded. -1 when none.
  static int FindPassage(const TObjectHeader* cell, const TObjectHeader* edge, int start,
                         int backward);
  // The positions of all passages of the edge, ascending, into positions
  // (room for max); their number, or -1 when there are more than max. A long
  // word answers from its passage index (built at its second look-up), a
  // short one is read. The word and the edge's cell list must agree, as they
  // do between two operations.
  static int PassagePositions(const TObjectHeader* cell, const TObjectHeader* edge, int* positions,
                              int max);
  // FindPassage(cell, edge, -1, 0) under the same condition: the first
  // passage of the edge, through the index on a long word.
  static int FirstPassageOf(const TObjectHeader* cell, const TObjectHeader* edge);
  // Some passage of the edge, searched from both ends of the word at once
  // (the passage nearest an end; at equal distance the one nearer the
  // start): the edges a builder has just worked on stand near an end of a
  // long word, where a search from one end only may walk the whole word.
  // -1 when none.
  static int FindPassageNearAnEnd(const TObjectHeader* cell, const TObjectHeader* edge);

  // Appends a passage; a cell attached at a vertex first gives the passage
  // that vertex as its start (when the edge has none there) and leaves it.
  static void AppendPassage(TObjectHeader* cell, TObjectHeader* edge, int direction);
  // Room for n passages in the word's lists; never shrinks them.
  static void ReserveBoundary(TObjectHeader* cell, int n);
  // For a type-0 cell: attaches it at the vertex (type 2); 1, else 0.
  static int AttachToVertex(TObjectHeader* cell, TObjectHeader* vertex);
  static THandle AttachedVertex(const TObjectHeader* cell);
  // For a type-2 cell: the vertex drops it, and a vertex left with no edge and
  // no attached cell is released and unregistered (from the manager given, or
  // the one that holds it); the cell becomes type 0 without vertex; 1. A type-2
  // cell without vertex is reported as an internal error and gives 0.
  static int DetachFromVertex(TObjectHeader* cell, TObjectManager* manager);

  // Rewrites the word to begin at passage i, forward, or (reverse 1) backward
  // with every direction exchanged. 0 when i is not below the length.
  static int RotateBoundary(TObjectHeader* cell, int i, int reverse);
  // Removes passage i; the word continues from the passage after it (reverse
  // 0) or runs backward from the one before it with directions exchanged
  // (reverse 1). The edge of passage i loses the cell and, left without cells,
  // leaves the complex. An emptied cell becomes type 0. 1, or 0 out of range.
  static int CutAtPassage(TObjectHeader* cell, int i, int reverse);
  // The same for a caller that knows the manager holding the cell's edges
  // (null: found by search): an edge left without cells leaves that manager
  // without a search among all the managers there are.
  static int CutAtPassage(TObjectHeader* cell, int i, int reverse, TObjectManager* holder);
  // CutAtPassage at the last passage (reverse 0) until the word is empty, in
  // one call: the same passages leave in the same order, each edge left
  // without cells leaving the complex as it goes, without the bookkeeping a
  // single cut needs to keep the rest of the word usable. The cell becomes
  // type 0. Linear in the length; nothing for a cell of another type.
  static void CutWholeWord(TObjectHeader* cell);
  // Empties the word of a cell that is about to go with its whole complex:
  // passages leave from the end and the edges stay registered (the teardown
  // releases them next), so a long word goes in linear time.
  static void ReleaseWordForTeardown(TObjectHeader* cell);
  // CutAtPassage at the last passage of the edge; 0 when absent.
  static int CutAtEdge(TObjectHeader* cell, TObjectHeader* edge, int reverse);
  // Passage i becomes the new edge with the new direction; the old edge loses
  // the cell (leaving the complex when it has none left), the new one gains it.
  static int ReplacePassage(TObjectHeader* cell, int i, TObjectHeader* newEdge, int newDirection);
  // Every passage of the old edge becomes one of the new edge (direction
  // exchanged when orientation is 2); at the first replaced passage the corners
  // are joined by merging vertices. Returns the number of passages replaced.
  static int ReplaceEdge(TObjectHeader* cell, TObjectHeader* oldEdge, TObjectHeader* newEdge,
                         int orientation);
  // Appends the passages of the other cell's word to this cell's word, in
  // order or (reverse 1) from the last backwards with every direction
  // exchanged, and empties the other's word (it becomes type 0): the lists
  // of the edges and vertices end as AppendPassage for each passage and then
  // CutWholeWord of the other leave them (each loses its last occurrences of
  // the other cell and gains this one at its end), and no edge leaves the
  // complex. Returns the number of passages moved; 0, changing nothing, when
  // the other has no word, when either is no cell, both are one cell, or
  // this one is attached at a vertex (type 2). Linear in the other's length.
  static int TakeOverWord(TObjectHeader* cell, TObjectHeader* other, int reverse);
  // Replaces every passage of the edge e of passage p by two passages: f1 then
  // f2 along e, f2 then f1 (both against) against it. Requires f1 to start where
  // e starts, f2 to start where f1 ends and end where e ends, and the trackers
  // (when given) below the length; the trackers keep pointing at the same
  // passages (see cell.cpp). Returns the number of passages replaced, 0 when
  // the requirements fail.
  static int SubdivideEdge(TObjectHeader* cell, int p, TObjectHeader* f1, TObjectHeader* f2,
                           int* s = nullptr, int* t = nullptr);
  // The same with the manager that holds the cell's edges (see CutAtPassage).
  static int SubdivideEdge(TObjectHeader* cell, int p, TObjectHeader* f1, TObjectHeader* f2, int* s, int* t,
                           TObjectManager* holder);
  // The same at passage i alone: the other passages of its edge stay (the
  // edge leaves the complex only when i was its last passage). For a split
  // that reaches the cells around an edge one wing at a time, as the thick
  // cells' parts are rebuilt. 1, or 0 when the requirements fail.
  static int BuildFromEdges(TObjectHeader* cell, int i, TObjectHeader* f1, TObjectHeader* f2,
                            int* s = nullptr, int* t = nullptr);
  // Makes consecutive passages meet: for each corner, the vertex where a passage
  // ends and the vertex where the next starts become one (a new vertex in the
  // cell's manager when neither exists).
  static void JoinCorners(TObjectHeader* cell);
  // The same with the new vertices made in the given manager, the one that
  // holds the cell (spares the search for it among all managers).
  static void JoinCorners(TObjectHeader* cell, TObjectManager& manager);
  // Whether every passage ends at a vertex where the next one starts, so that
  // JoinCorners would change nothing (true for an empty word).
  static bool CornersJoined(const TObjectHeader* cell);

  // Some boundary edge of this cell is a boundary edge of the other.
  static bool SharesEdgeWith(const TObjectHeader* cell, const TObjectHeader* other);
  // Number of distinct start vertices of the passages (1 for fewer than two).
  static int CornerVertexCount(const TObjectHeader* cell);
  // The number of distinct vertices (by primary number) at which the passages
  // of the stretch i..j end and that pass the special vertex test. The stretch
  // runs from i to j when i < j, else from i to the end and on from 0 to j (so
  // i = j covers the whole word and i once more); -1 means 0 for i and the last
  // position for j.
  static int CountSpecialVertices(const TObjectHeader* cell, int i, int j);
  // 1 as soon as more than n such vertices are found in the stretch, else 0.
  static int HasMoreSpecialVertices(const TObjectHeader* cell, int n, int i, int j);

  // Fills the target's type, word and vertex from the source's, each object
  // replaced by its counterpart under the correspondence.
  static void CopyFrom(TObjectHeader* target, const TObjectHeader* source,
                       const TObjectCorrespondence& map);
};

// Inline: every walk over the complex asks it for each object it passes.
inline TCell* TCell::Of(const TObjectHeader* object) {
  if (object == nullptr || object->kind != kCellKind) return nullptr;
  return static_cast<TCell*>(const_cast<TObjectHeader*>(object));
}

// Inline: the tests of the moves ask it of every cell they pass.
inline int TCell::Type(const TObjectHeader* cell) {
  const TCell* c = Of(cell);
  return c == nullptr ? 0 : c->type;
}

// The word's readers, inline for the same reason: the moves read a word
// passage by passage.
inline int TCell::BoundaryLength(const TObjectHeader* cell) {
  const TCell* c = Of(cell);
  return c == nullptr || c->type != 1 ? 0 : c->boundaryEdges.Count();
}

inline THandle TCell::EdgeAt(const TObjectHeader* cell, int i) {
  if (BoundaryLength(cell) == 0) return THandle();
  return THandle(Of(cell)->boundaryEdges.At(i));
}

inline int TCell::DirectionAt(const TObjectHeader* cell, int i) {
  if (BoundaryLength(cell) == 0) return 0;
  return static_cast<int>(Of(cell)->directions.ValueAt(i));
}

inline THandle TCell::PassageAt(const TObjectHeader* cell, int i, int* direction) {
  if (direction != nullptr) *direction = DirectionAt(cell, i);
  return EdgeAt(cell, i);
}

// Kind routines (object_kinds.cpp dispatches to them).
void TCellRelease(TObjectHeader* cell);
void TCellDestroy(TObjectHeader* cell);

// Some boundary edge of the cell has the vertex as an end.
bool CellHasEndVertex(const TObjectHeader* cell, const TObjectHeader* vertex);
// f1 and f2 are the two halves of the edge, in its direction: f1 starts
// where the edge starts, f2 starts where f1 ends and ends where the edge ends.
bool SplitsEdge(const TObjectHeader* edge, const TObjectHeader* f1, const TObjectHeader* f2);
// +1 per passage along the edge, -1 per passage against it.
int CellAlgebraicPassages(const TObjectHeader* cell, const TObjectHeader* edge);
