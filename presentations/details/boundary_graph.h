// TBoundaryGraph: the boundary graph of a details description.
//
// A details description whose faces are not all glued describes a complex
// with boundary: its free faces (faces without a partner) are the triangles
// of the boundary surface. The boundary graph is the dual graph of that
// triangulated surface: one vertex per free face, joined to the three free
// faces that meet it along its three sides. It is trivalent (loops and
// double edges allowed) whenever every glued face is glued completely.
#pragma once

#include <array>
#include <vector>

#include "model/details_description.h"

struct TBoundaryGraphVertex {
  int index = 0;   // the record's own index
  int detail = 0;  // the number (from 1, in the description's order) of the detail that carries the face
  int face = 0;    // the face 0..3 of that detail
  // The records across the sides at positions 0, 1, 2 of the face (the side
  // opposite the corner at that position); -1 when a side leads nowhere (a
  // face glued incompletely).
  std::array<int, 3> neighbour{-1, -1, -1};
  // For each side, the position under which this record stands in that
  // neighbour's list.
  std::array<int, 3> backPosition{-1, -1, -1};
};

class TBoundaryGraph {
 public:
  TBoundaryGraph() = default;
  TBoundaryGraph(const TBoundaryGraph&) = delete;
  TBoundaryGraph& operator=(const TBoundaryGraph&) = delete;

  TDetailsDescription& Details() { return details_; }
  const TDetailsDescription& Details() const { return details_; }

  // Reads a details text (free faces allowed) into the description and
  // builds the graph: 1 on success; 0 when the text is not a details text or
  // cannot be read (the reader has reported why), the graph then empty.
  int BuildFromText(const char* text);
  // The number of free faces: computed once from the description and cached
  // (until the next Build).
  int VertexCount();
  // Fills a record for every free face (details in order, faces in order),
  // then links every record to its three neighbours both ways and numbers the
  // graph's edges (Sides). Polls the stop flag.
  void Build();
  const std::vector<TBoundaryGraphVertex>& Vertices() const { return vertices_; }
  // For each record, the number of the graph edge across each of its sides
  // (edges numbered from 0 in the order the records meet them; -1 for a side
  // that leads nowhere).
  const std::vector<std::array<int, 3>>& Sides() const { return sides_; }
  int EdgeCount() const { return edges_; }
  // Whether every record has three neighbours.
  bool IsTrivalent() const;
  // Whether Build has run since the graph was made or last read from a text.
  bool IsBuilt() const { return built_; }
  // Copies the count and both tables of another graph (not its details).
  void CopyFrom(const TBoundaryGraph& source);

 private:
  TDetailsDescription details_;
  int count_ = -1;
  int edges_ = 0;
  bool built_ = false;
  std::vector<TBoundaryGraphVertex> vertices_;
  std::vector<std::array<int, 3>> sides_;
};
