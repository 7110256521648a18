// Cyclic coverings of a special spine from colourings of its edges, branched
// over chosen 2-cells.
//
// A d-sheeted cyclic covering of a connected polyhedron P is given by a
// homomorphism pi_1(P) -> Z_d. Fix a maximal tree of the 1-skeleton: pi_1
// of the 1-skeleton is free on the edges outside the tree, so such a map is
// a colouring of those edges by 0..d-1 (tree edges coloured 0), and it
// extends over the 2-cells exactly when the signed sum of the colours along
// every cell boundary vanishes mod d (an edge passed against its direction
// counts with a minus sign). Unbranched, the admissible colourings are
// therefore the homomorphisms H_1(P) -> Z_d.
//
// The covering polyhedron has d copies (sheet s, object) of every vertex
// and edge: the copy of an edge from a to b with colour c runs from (s, a)
// to (s + c, b), and a cell is lifted by walking its boundary and changing
// sheet as the colours say. A branching cell is asked to have the colour
// sum 1 instead of 0: its boundary, walked d times, closes after passing
// every sheet, and it lifts to one 2-cell of d times its length whose centre
// is a branch point of order d (dually: the covering of the manifold is
// branched along the edge of the triangulation that crosses the cell).
// Unbranched the cover is again special, a spine of the covering manifold
// with d balls removed; its Euler characteristic is d times that of the base
// (each branching cell gives d - 1 cells fewer).
//
// Which cells branch: a spine that thickens branches over its first 2-cell;
// a spine that does not thicken branches over the cells whose thickening
// fails, so that its covers can be manifold spines although the base is
// none. Every admissible colouring is built, in the
// order of the colouring counter (the last edge outside the tree turns
// fastest), disconnected covers included; a cover with the isomorphism
// signature of an earlier one of the same run is dropped.
//
// Cost: d^(V+1) colourings for a spine with V vertices, each checked in time
// linear in the spine: beyond about 10^9 a run takes long, and the stop
// flag is polled throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TSpine;

// The combinatorics of a special spine: vertices 0..V-1, each edge's two end
// vertices, each cell's boundary as (edge index, direction 1 along / 2 against).
struct TSpineCombinatorics {
  int vertices = 0;
  std::vector<std::pair<int, int>> edgeEnds;
  std::vector<std::vector<std::pair<int, int>>> cells;
};

// The combinatorics of the spine, in the order of its object manager; false
// when an edge lacks an end or a cell has a passage without an edge.
bool ReadSpineCombinatorics(TSpine& spine, TSpineCombinatorics& out);

// The edges of the first maximal tree met as an ordered selection
// (maximal_tree_selections.h), in the tree's order: the first edge that is
// no loop, then each time the first edge that leads from the vertices
// reached to a new one. Empty for one vertex, for a 1-skeleton that is not
// connected, and for one of more than 255 edges.
std::vector<int> FindCoveringTree(const TSpineCombinatorics& spine);

// Whether the colouring (one colour per edge, tree edges 0) is admissible:
// the signed sum of colours along every cell boundary is, mod d, 1 for a
// branching cell (branching[cell] != 0) and 0 for any other; without
// branching every sum is 0.
bool IsValidColoring(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d,
                           const std::vector<int>* branching = nullptr);

// The cell presentation ("{1 -2 3 }" per cell, edge (k, s) numbered k*d + s + 1)
// of the d-sheeted covering given by an admissible colouring; a branching
// cell lifts to one cell that runs through all sheets.
std::string BuildCovering(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d,
                             const std::vector<int>* branching = nullptr);

struct TCovering {
  std::vector<int> colours;  // per edge of the source, -1 for tree edges
  bool orientable = false;
  bool connected = false;
  std::string signature;  // isomorphism signature of the covering spine
  std::string cells;      // its cell presentation
  std::string cellList;   // its cells renumbered, "n: 1 -2 3" per line (CR LF)
  int eulerCharacteristic = 0;
};

struct TCoveringCounts {
  std::uint64_t colourings = 0;  // colourings tried
  std::uint64_t admissible = 0;  // admissible ones (unbranched: homomorphisms H_1 -> Z_d)
  std::uint64_t connected = 0;   // those with a connected cover, one per class under units of Z_d
};

class TCoveringBuilder {
 public:
  // 1 when the spine is connected and special; its branching cells are
  // chosen as said above. Else 0 with *error saying why, and nothing
  // changed.
  int SetSource(TSpine& spine, std::string* error);
  // Runs the colourings of d sheets: every admissible one gives a cover,
  // those with the signature of an earlier cover of this call dropped. A
  // second call with the same d has no colouring left and does nothing; a
  // call with another d starts over (the coverings and counts of the
  // earlier degree are dropped). 0 with *error set when a covering spine
  // cannot be built. Throws TComputationStopped on a stop; what was found
  // so far is kept.
  int Build(int d, std::string* error);
  // Frees the source and everything built.
  void Clear();

  const TSpineCombinatorics& Source() const { return source_; }
  const std::vector<int>& Tree() const { return tree_; }
  // One flag per 2-cell of the source: 1 for a branching cell.
  const std::vector<int>& Branching() const { return branching_; }
  bool SourceThickens() const { return thickens_; }
  int SourceEulerCharacteristic() const;
  const std::vector<TCovering>& Coverings() const { return coverings_; }
  const TCoveringCounts& Counts() const { return counts_; }
  // The report (CR LF line ends): "Degree=d", the source's cells, the
  // numbers of the branching cells and of the tree edges, then "No
  // coverings!" or "Builded N coverings" and each covering: its colouring
  // (-1 for tree edges), its orientability and its cells.
  std::string ReportText() const;

 private:
  TSpineCombinatorics source_;
  std::string sourceCells_;
  std::vector<int> tree_;
  std::vector<int> branching_;
  bool thickens_ = false;
  int degree_ = 0;
  bool exhausted_ = false;
  std::vector<TCovering> coverings_;
  TCoveringCounts counts_;
};
