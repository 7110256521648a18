// A special spine as the surface searches and the epsilon invariant see it:
// a renumbered copy (its 2-cells numbered 1..n in list order, so that cell i
// of a counter is the cell numbered i+1), the boundary words of its cells and
// the wing tables of its edges and vertices.
//
// The caller's spine is never changed; the copy is owned here and may be
// thickened by the caller (the surface report asks for its boundary). The
// tables name cells, edges and vertices by their positions in list order,
// which the copy keeps, so they do not depend on the copy.
#pragma once

#include <vector>

#include "invariants/spine_cell_table.h"
#include "invariants/surface_wing_tables.h"
#include "model/stopped_spine_bin.h"

class TSpine;

class TSurfaceSpineSnapshot {
 public:
  TSurfaceSpineSnapshot();
  ~TSurfaceSpineSnapshot();
  TSurfaceSpineSnapshot(const TSurfaceSpineSnapshot&) = delete;
  TSurfaceSpineSnapshot& operator=(const TSurfaceSpineSnapshot&) = delete;

  // Copies and renumbers the spine (its component only is looked at) and
  // builds the tables. The copy polls the stop flag (a stopped copy goes to
  // the stopped-spine bin with the snapshot). Throws std::invalid_argument when the spine is not
  // special (see TVertexWingTable::Build); the snapshot is then empty.
  void Load(const TSpine& spine);
  // The tables alone, read off the spine itself: the same tables as Load
  // gives, for a search that never looks at the copy (a copy of a thickened
  // spine and its teardown cost more than the tables). Copy() then throws
  // std::logic_error.
  void LoadTables(const TSpine& spine);
  // The same with the joining cells of the spine's vertices in list order,
  // from a test of its specialness (TVertexWingTable::Build).
  void LoadTables(const TSpine& spine, const std::vector<TVertexJoins>& joins);

  TSpine& Copy();
  const TSpineCellTable& Cells() const { return cells_; }
  const TEdgeWingTable& Edges() const { return edges_; }
  const TVertexWingTable& Vertices() const { return vertices_; }
  TVertexWingTable& Vertices() { return vertices_; }
  int CellCount() const { return cells_.Count(); }
  int EdgeCount() const { return edges_.Count(); }
  int VertexCount() const { return vertices_.Count(); }
  // A search that caught a stop and returns what it found: the copy goes to
  // the stopped-spine bin at the end instead of a teardown as long as the copy.
  void EndedByStop() { copy_.EndedByStop(); }

 private:
  void ClearTables();
  void BuildTables(const TSpine& spine, const std::vector<TVertexJoins>* joins = nullptr);

  // A work spine: a stop unwinding the search leaves it to the bin, not to
  // a teardown as long as the copy.
  TWorkSpine copy_;
  bool copied_ = false;
  TSpineCellTable cells_;
  TEdgeWingTable edges_;
  TVertexWingTable vertices_;
};
