// The bridges of the 1-skeleton of a boundary surface: the edges that lie on
// no closed curve of edges, so that cutting one disconnects the graph.
//
// The move finders ask of many edges of one surface whether they are
// bridges (a separating curve through the middle of a bridge bounds a disc on
// a torus). A path search per question costs the whole surface each time, and
// the finders ask once per candidate cell: quadratic on the large tori of a
// link exterior. Here one depth-first search per connected component finds
// every bridge at once (Tarjan: a tree edge v-w is a bridge exactly when no
// edge from the subtree of w climbs back to v or above it), and the answers
// are kept until the surface changes, which the owner must see to: an object
// is asked about only while the complex it was explored in stands unchanged.
//
// The graph is that of FindBoundaryPath (boundary_path.h): the vertices and
// their edge lists, without loops and without edges that lack an end.
// Parallel edges are two edges, so neither is a bridge. Cost: linear in the
// component's vertices and edges, once; each question then costs a table
// look-up. Polls the stop flag.
#pragma once

#include "foundation/flat_pointer_map.h"
#include "foundation/pointer_set.h"

struct TObjectHeader;

class TSurfaceBridges {
 public:
  // Whether the edge is a bridge of its component. A loop lies on a cycle
  // (itself): false. An edge without both ends closes up to no curve: true.
  bool IsBridge(const TObjectHeader* edge);

 private:
  void Explore(TObjectHeader* root);

  TFlatPointerMap<int> order_;  // vertex -> depth-first number, for the explored components
  TPointerSet bridges_;
};
