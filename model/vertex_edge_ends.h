// The ends of a spine vertex's edges as the faces of its detail: both the
// details description and the quick orientability reading number a vertex's
// faces this way, and must agree face for face.
#pragma once

#include <utility>

#include "model/edge.h"
#include "model/handle.h"
#include "model/object_positions.h"
#include "model/vertex.h"

struct TVertexEdgeEnd {
  int slot = -1;         // position in the vertex's edge list
  int index = -1;        // position in the spine's object list
  int end = 0;           // 1 or 2; 0 for a missing edge
  int otherNumber = -1;  // number of the vertex at the edge's other end
  const TObjectHeader* edge = nullptr;
};

// The vertex's (at most four) edge ends, sorted by the number of the vertex
// at the other end (a selection sort: the first least stays in place); a loop
// occupies two faces, the earlier holding its end 1, the later its end 2.
// positions holds each object's place in the spine's object list.
inline void ReadVertexEdgeEnds(const TObjectHeader* vertex, const TObjectPositions& positions,
                               TVertexEdgeEnd (&records)[4]) {
  for (int i = 0; i < 4; ++i) {
    THandle edge = TVertex::EdgeAt(vertex, i);
    if (!edge.IsValid()) continue;
    TVertexEdgeEnd& r = records[i];
    r.slot = i;
    r.edge = edge.Object();
    r.index = PositionIn(positions, edge.Object());
    const bool first = TEdge::End(edge, 1).Object() == vertex;
    r.end = first ? 1 : 2;
    r.otherNumber = TEdge::End(edge, first ? 2 : 1).Number();
  }
  for (int i = 0; i < 3; ++i) {
    int least = i;
    for (int j = i + 1; j < 4; ++j)
      if (records[j].otherNumber < records[least].otherNumber) least = j;
    if (least != i) std::swap(records[i], records[least]);
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (records[i].edge != nullptr && records[i].edge == records[j].edge) {
        records[i].end = 1;
        records[j].end = 2;
      }
}
