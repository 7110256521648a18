// Enumeration of connected 4-valent multigraphs, one per isomorphism class.
//
// A graph here is connected, every vertex has degree 4, and loops and
// multiple edges are allowed (a loop counts 2 towards the degree). The
// enumeration runs for one number of loops at a time and hands out the
// graphs one by one, so that a run of days can be cut into pieces through a
// checkpoint (series/graph_enumeration_checkpoint.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/stop_poll.h"

// The largest number of vertices the enumerator accepts; the graph tables
// are sized per enumerator, the bound only keeps counts and files sane.
inline constexpr int kMaxFourValentGraphVertices = 14;

// A 4-valent multigraph on vertices 0..n-1 as its symmetric multiplicity
// matrix: entry (i, j) is the number of edges between i and j, entry (i, i)
// the number of loops at i.
struct TFourValentGraph {
  int vertices = 0;
  std::vector<std::uint8_t> multiplicity;  // vertices * vertices entries, row by row

  int At(int i, int j) const { return multiplicity[static_cast<std::size_t>(i * vertices + j)]; }
  int Loops() const;
  bool operator==(const TFourValentGraph&) const = default;
};

// One triple of a graph code: a loop at vertex i is (i, i, 2); m parallel
// edges from i to a larger j are (i, j, m). Vertices count from 1.
struct TGraphCodeTriple {
  int first = 0;
  int second = 0;
  int multiplicity = 0;
};

// The code triples by increasing first vertex; for one vertex its loops
// first, then its edge groups by increasing partner.
std::vector<TGraphCodeTriple> GraphCodeTriples(const TFourValentGraph& graph);

// The head of one graph's block in a graph file: "No K" then "Code i j m ..."
// with CR LF line ends; its sign rows (SignRowsText) follow it.
std::string WriteEnumeratedGraph(const TFourValentGraph& graph, std::uint64_t number);

// Whether the matrix is a connected 4-valent multigraph whose numbering is
// the enumerator's canonical one (the numbering the enumerator hands out).
// Checks the shape fully (size, symmetry, degrees), so it also serves to
// validate a graph read back from a file. With open half-edges, the degrees
// are at most 4 and fall short of 4 by that many in all.
bool IsCanonicalFourValentGraph(const TFourValentGraph& graph, int openHalfEdges = 0);

// The edges that repeat an earlier one between the same two vertices.
int RepeatedEdgeCount(const TFourValentGraph& graph);

// The partners (numbers from 1) of the edges that are not loops, by smaller
// end and then larger: for each vertex in order, each neighbour with a larger
// number, as often as they are joined.
std::vector<int> LargerPartnerList(const TFourValentGraph& graph);

// Every automorphism of a graph that IsCanonicalFourValentGraph accepts, as
// vertex images (entry i = the image of vertex i), the identity among them;
// empty for any other matrix. Costs one canonical test.
std::vector<std::vector<int>> CanonicalGraphAutomorphisms(const TFourValentGraph& graph);

// What besides the number of vertices and loops the enumerated graphs
// share.
//  - openHalfEdges: the vertices' degrees fall short of 4 by this many in
//    all (an even number, 0 for closed 4-valent graphs); the graphs are the
//    connected multigraphs of degree at most 4 with 2n - h/2 edges.
//  - repeatedEdges: with a value of 0 or more, exactly this many edges
//    repeat an earlier one between the same two vertices (a double edge
//    counts 1, a triple edge 2); -1 for any number.
//  - edgePrefix: the partners (vertex numbers from 0) of the first edges
//    that are not loops, listing the edges by their smaller end and then by
//    the larger: only graphs whose list begins so are enumerated, and the
//    search never leaves that branch (a census can be split this way).
struct TFourValentGraphShape {
  int openHalfEdges = 0;
  int repeatedEdges = -1;
  std::vector<int> edgePrefix;
};

// The enumerator of the connected 4-valent graphs with a given number of
// vertices and loops (and, with a shape, the graphs with open half-edges).
//
// Every graph is numbered by breadth-first search from vertex 0: the
// neighbours a vertex meets first get the next free numbers. The generator
// walks every such numbering (row by row, multiplicities tried from the
// largest down), and keeps a graph only when no other breadth-first
// numbering of it gives a greater matrix, read row by row. That maximum is
// an isomorphism invariant, so each class is handed out exactly once, and
// connectivity comes for free (every vertex after the first must be reached
// before its row is filled).
//
// Cost: the number of breadth-first numberings grows roughly like
// n * 24^(n/2) per class; n = 8 takes well under a second, n = 11 or more is
// census work for hours. Next() polls the stop flag and throws
// TComputationStopped; the enumerator then stays at its last graph, so a
// checkpoint taken after a stop is sound, and a later Next() carries on the
// search where it stopped.
class TFourValentGraphEnumerator {
 public:
  // Throws std::invalid_argument unless 1 <= vertices <= 14,
  // 0 <= loops <= 2 * vertices, the open half-edges are even and in
  // 0..4 * vertices, the repeated edges -1 or more, and the prefix's partners
  // vertex numbers.
  TFourValentGraphEnumerator(int vertices, int loops, TFourValentGraphShape shape = {});

  // Moves to the next graph; false (and no current graph) when there is none.
  bool Next();
  // Continues after the graph, which must be one this enumerator hands out
  // (canonical, with this many vertices, loops, and the shape): the next
  // Next() gives the graph after it. False, and nothing changed, otherwise.
  bool ResumeAfter(const TFourValentGraph& graph);

  // The current graph (valid after Next() returned true).
  const TFourValentGraph& Current() const { return graph_; }
  bool HasCurrent() const { return hasCurrent_; }
  // The automorphisms of the current graph, as CanonicalGraphAutomorphisms
  // gives them (found by the canonical test at no extra cost); empty after
  // ResumeAfter, whose graph was handed out before.
  const std::vector<std::vector<int>>& CurrentAutomorphisms() const { return automorphisms_; }
  int Vertices() const { return vertices_; }
  int LoopCount() const { return loops_; }
  const TFourValentGraphShape& Shape() const { return shape_; }

 private:
  struct TCell {
    int row = 0;
    int column = 0;
  };
  // The largest value the cell may take now, and whether value v fits.
  bool Fits(std::size_t position, int value) const;
  void Assign(std::size_t position, int value);
  void Unassign(std::size_t position);

  int vertices_ = 0;
  int loops_ = 0;
  TFourValentGraphShape shape_;
  std::vector<TCell> cells_;         // the upper triangle, row by row
  std::vector<int> values_;          // the value of each assigned cell
  std::vector<int> labelledAfter_;   // vertices reached once a cell is assigned
  std::vector<int> degree_;          // degree so far per vertex
  int loopsSoFar_ = 0;
  int openSoFar_ = 0;                // open half-edges of finished rows
  int repeatsSoFar_ = 0;
  int edgesSoFar_ = 0;               // edges that are not loops
  std::vector<int> openAdded_;       // open half-edges a cell's row closed with
  std::size_t position_ = 0;         // cells assigned
  bool started_ = false;
  bool finished_ = false;
  bool hasCurrent_ = false;
  bool descending_ = true;           // the search's direction, kept across a stop
  TFourValentGraph graph_;
  std::vector<std::vector<int>> automorphisms_;
  // Counts steps across calls, so that many short calls still poll.
  TStopPoll poll_{2048};
};
