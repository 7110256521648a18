// Cyclic coverings of a special spine from colourings of its edges.
//
// A d-sheeted cyclic covering of a connected polyhedron P is given by a
// homomorphism pi_1(P) -> Z_d. Fix a maximal tree of the 1-skeleton: pi_1
// of the 1-skeleton is free on the edges outside the tree, so such a map is
// a colouring of those edges by 0..d-1 (tree edges coloured 0), and it
// extends over the 2-cells exactly when the signed sum of the colours along
// every cell boundary vanishes mod d (an edge passed against its direction
// counts with a minus sign). Admissible colourings are therefore the
// homomorphisms H_1(P) -> Z_d.
//
// The covering polyhedron has d copies (sheet s, object) of every vertex,
// edge and cell: the copy of an edge from a to b with colour c runs from
// (s, a) to (s + c, b), and a cell is lifted by walking its boundary and
// changing sheet as the colours say. It is again special, and is a spine of
// the covering manifold with d balls removed (the boundary sphere of the
// base lifts to d spheres), so its Euler characteristic is d times that of
// the base. Only covers that are connected are kept (the colours generate
// Z_d); a colouring multiplied by a unit of Z_d only renames the sheets, so
// one per class is built; covers whose isomorphism signature has already
// been met are dropped.
//
// Cost: d^(V+1) colourings for a spine with V vertices, each checked in time
// linear in the spine. The count is refused beyond kMaxColourings; the stop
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

// The edges of the lexicographically first maximal tree (in edge order, an
// edge is taken when it joins two vertices not yet joined). Empty for one vertex.
std::vector<int> FirstMaximalTree(const TSpineCombinatorics& spine);

// Whether the colouring (one colour per edge, tree edges 0) is admissible:
// the signed sum of colours along every cell boundary is 0 mod d.
bool IsAdmissibleColouring(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d);

// The cell presentation ("{1 -2 3 }" per cell, edge (k, s) numbered k*d + s + 1)
// of the d-sheeted covering given by an admissible colouring.
std::string CoveringCellText(const TSpineCombinatorics& spine, const std::vector<int>& colours, int d);

inline constexpr std::uint64_t kMaxColourings = 1000000000;

struct TCovering {
  std::vector<int> colours;  // per edge of the source, -1 for tree edges
  bool orientable = false;
  std::string homology;   // "H_1=..."
  std::string signature;  // isomorphism signature of the covering spine
  std::string cells;      // its cell presentation
  int eulerCharacteristic = 0;
};

struct TCoveringCounts {
  std::uint64_t colourings = 0;  // colourings tried
  std::uint64_t admissible = 0;  // admissible ones (homomorphisms H_1 -> Z_d)
  std::uint64_t connected = 0;   // connected covers, one per class under units of Z_d
};

class TCoveringBuilder {
 public:
  // 1 when the spine is connected, special and thickens (it has a manifold);
  // else 0 with *error saying why, and nothing changed.
  int SetSource(TSpine& spine, std::string* error);
  // Every connected d-sheeted covering, duplicates (by signature) dropped;
  // the coverings and counts of an earlier call are replaced.
  // 0 with *error set when d^(V+1) exceeds kMaxColourings. Throws
  // TComputationStopped on a stop; what was found so far is kept.
  int Build(int d, std::string* error);

  const TSpineCombinatorics& Source() const { return source_; }
  const std::vector<int>& Tree() const { return tree_; }
  int SourceEulerCharacteristic() const;
  const std::vector<TCovering>& Coverings() const { return coverings_; }
  const TCoveringCounts& Counts() const { return counts_; }
  // The report: degree, tree, counts, one line per covering, "C coverings".
  std::string ReportText(int d) const;

 private:
  TSpineCombinatorics source_;
  std::vector<int> tree_;
  std::vector<TCovering> coverings_;
  TCoveringCounts counts_;
};
