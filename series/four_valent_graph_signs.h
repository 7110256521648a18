// The inequivalent sign vectors of a 4-valent graph.
//
// A sign on each vertex of a 4-valent graph records one of the two
// orientations of the order of its four half-edges. An automorphism of the
// graph carries half-edges to half-edges, and the sign at its image vertex
// changes when the four half-edges are carried by an odd permutation; the
// mirror image changes every sign at once. The sign table lists one sign
// vector per class under these two operations.
//
// Two kinds of symmetry are not visible in the vertex permutation alone:
// exchanging two parallel edges flips the signs at both ends (a tied pair),
// and turning a loop round flips the sign at its vertex alone. The second
// makes a loop vertex's sign irrelevant, and then, through the parallel
// edges next to it, the signs along the chain of double edges that leaves
// it; those vertices are fixed at +1 and only the others (the free
// vertices) carry signs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stop_poll.h"
#include "series/four_valent_graphs.h"

// The kinds of vertex the sign search tells apart, by what its four
// half-edges meet.
enum class TFourValentVertexClass : int {
  kFourNeighbours = 0,     // no loop, four different neighbours
  kLoopTwoNeighbours = 1,  // a loop and two different neighbours
  kLoopDoubleEdge = 2,     // a loop and a double edge (or two loops)
  kOneRepeated = 3,        // no loop, one neighbour met two to four times
  kTwoRepeated = 4,        // no loop, two double edges
};

// A vertex permutation that is an automorphism, with the parity of the
// permutation it induces on the half-edges at each vertex (parallel edges
// and the two ends of a loop carried in their order).
struct TSignedGraphAutomorphism {
  std::vector<int> image;  // image[v] = the vertex v goes to
  std::vector<bool> odd;   // odd[v]: the half-edges at v are carried oddly
};

struct TFourValentSignTable {
  std::vector<TFourValentVertexClass> classes;
  std::vector<bool> fixed;                      // per vertex: sign fixed at +1
  std::vector<int> freeVertices;                // the others, increasing
  std::vector<std::pair<int, int>> tiedPairs;   // (v, w), v < w, joined by parallel edges
  std::vector<TSignedGraphAutomorphism> automorphisms;
  // The inequivalent sign vectors other than the all-plus one, each over all
  // vertices (+1 or -1, fixed vertices +1), in increasing order of their
  // free entries read as a binary number (first free vertex highest, + as 1).
  // Empty when fewer than two vertices are free.
  std::vector<std::vector<int>> rows;
};

std::vector<TFourValentVertexClass> FourValentVertexClasses(const TFourValentGraph& graph);

// The parities of the automorphism (a vertex permutation that preserves the
// multiplicity matrix). Throws std::invalid_argument when it does not.
TSignedGraphAutomorphism SignGraphAutomorphism(const TFourValentGraph& graph, const std::vector<int>& image);

// The sign table of a connected 4-valent graph, given all its automorphisms
// (CanonicalGraphAutomorphisms or the enumerator's). A vector is kept when
// it is the greatest of its class; the test runs over every automorphism
// against the span of the tied-pair flips and the mirror, so the cost is
// 2^(f-1) * |Aut| * f steps for f free vertices; it polls `poll` when given.
// Throws std::invalid_argument for a graph of more than 14 vertices or a
// matrix of the wrong size, and as SignGraphAutomorphism.
TFourValentSignTable FourValentSignTable(const TFourValentGraph& graph,
                                         const std::vector<std::vector<int>>& automorphisms,
                                         TStopPoll* poll = nullptr);

// The sign rows as the graph file writes them under a graph: one line per
// row with " 1" or "-1" per vertex, then the all-plus line, CR LF line ends.
std::string SignRowsText(const TFourValentSignTable& table, int vertices);
