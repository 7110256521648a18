// One-vertex spines: a special spine re-cut along a maximal tree.
//
// Dually, a special spine P with V vertices is a singular triangulation of
// its manifold by V tetrahedra (details), one glued pair of faces per edge of
// P (2V edges). Glue the tetrahedra only along the faces of the V-1 edges of
// a maximal tree of P's 1-skeleton: they make a ball B, whose boundary
// sphere is triangulated by the 2V+2 faces left free, paired by the V+1
// edges outside the tree. Cone each free triangle to a point in the middle of
// B: the 2V+2 cones are tetrahedra again, glued to each other along their
// sides (two cones meet where their triangles meet on the sphere) and by
// their bases as the free faces were paired. This triangulates the same
// manifold with one new vertex, the centre, which every tetrahedron meets
// exactly once; its dual special spine is the one-vertex spine of the tree.
// It has 2V+2 vertices, and the link of the centre is the sphere graph: the
// dual graph of the triangulated sphere (trivalent, 2V+2 vertices).
//
// Different trees can give the same one-vertex spine. The search keeps one
// record per spine up to isomorphism, grouped by the sphere graph: a new
// spine joins the group whose graph is isomorphic to its own (a covering of
// degree one of the graphs as 2-complexes on the sphere), and a record of
// that group when the spines are isomorphic as special spines. The graph's
// vertices are the free faces in the order of the cut, 2c and 2c+1 (from 0)
// for the two ends of the c-th edge outside the tree, so the cut pairs them.
// The isomorphism of the graphs, read as a permutation p of the new graph's
// vertices (vertex x goes to p[x] of the group's graph), carries that
// pairing over: the group's vertices p[2c] and p[2c+1] are paired to give
// the spine. Every different permutation that gives a record's spine is kept
// with it; the first find of a group has the identity.
//
// The trees are met as ordered selections of their edges
// (maximal_tree_selections.h): a tree comes once for every order in which it
// can be grown edge by edge, and every selection counts as a tree built.
// Cost: a tree cut for the first time costs a spine build, a canonical code
// of its graph and a signature, then the exhaustive covering test for a
// group with the same code and the exhaustive isomorphism test for a record
// with the same signature, which are exponential in the worst case but fast
// on graphs of few faces; the same tree met again in another order gives the
// same cut, and only counts for the record it gave. The number of
// selections grows exponentially with V (a spine of 10 vertices already has
// about 10^5): the run polls the stop flag throughout, and a stopped run
// keeps what it found.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TComplex;
class TOutput;
class TDetailsDescription;
class TSpine;

// Details are at most 127 (the trees are selections among at most 254 edges).
inline constexpr int kMaxOneVertexSourceVertices = 127;

struct TOneVertexSpineRecord {
  std::string signature;  // isomorphism signature of the one-vertex spine
  std::string cells;      // its cell presentation
  std::string homology;   // "H_1=..."
  int vertices = 0;
  std::vector<int> firstTree;  // edges (from 0, in the order selected) of the first tree giving it
  std::uint64_t trees = 0;     // selections of this run that gave it
  // The different permutations that carried the cut's graph onto the
  // group's graph for this spine, in the order found: entry x is the vertex
  // of the group's graph that vertex x of the cut went to (the identity for
  // the first find of a group).
  std::vector<std::vector<int>> permutations;
  std::shared_ptr<TSpine> spine;  // for the isomorphism test
};

struct TCentreSphereGraph {
  // Canonical code of the graph with its embedding in the sphere (equal codes
  // exactly for isomorphic graphs on the sphere, mirror images included).
  std::string code;
  // In the numbering of the cut (from 0): the three neighbours of each
  // vertex in the cyclic order around it.
  std::vector<std::vector<int>> neighbours;
  // The faces of the embedding as words of signed edge numbers (from 1):
  // edge k runs from vertex edgeEnds[k-1].first to .second.
  std::vector<std::vector<int>> faces;
  std::vector<std::pair<int, int>> edgeEnds;
};

// The graph as a 2-complex (its vertices, edges and faces on the sphere),
// built into the empty spine and renumbered; `numberOf` receives the
// complex's vertex number (from 1) of each graph vertex.
void BuildSphereGraphComplex(const TCentreSphereGraph& graph, TSpine& complex, std::vector<int>& numberOf);

struct TOneVertexGroup {
  TCentreSphereGraph graph;  // of the group's first find
  std::vector<TOneVertexSpineRecord> spines;
  std::shared_ptr<TSpine> complex;  // the graph as a 2-complex
  std::vector<int> vertexOfNumber;  // complex vertex number - 1 to graph vertex
};

class TOneVertexSpineSearch {
 public:
  // Reads the details of the spine (connected and special). 0 with *error
  // saying why when it has none.
  int SetSource(const TComplex& spine, std::string* error);

  int SourceVertices() const { return vertices_; }
  // The pairs of glued faces, one per edge of the source, in edge order:
  // (detail, face) of its first end and of its second end.
  struct TGluedPair {
    int detail1, face1, detail2, face2;
  };
  const std::vector<TGluedPair>& Edges() const { return edges_; }

  // Whether the flags (one per edge) mark a maximal tree: V-1 edges, no cycle.
  bool IsMaximalTree(const std::vector<char>& inTree) const;
  // Builds into the (empty) description the cone triangulation of the tree
  // (inTree: one flag per edge). False, with nothing built, when the flags
  // are not a maximal tree.
  bool BuildDetails(const std::vector<char>& inTree, TDetailsDescription& out) const;
  // The sphere graph of the tree's ball (as above); false when the flags are
  // not a maximal tree.
  bool SphereGraph(const std::vector<char>& inTree, TCentreSphereGraph& out) const;

  // Runs over the maximal trees, as ordered selections, until `maxSpines`
  // records exist (0: no such bound) or the selections run out.
  // The records of an earlier run are dropped first. Throws
  // TComputationStopped on a stop; what was found so far is kept.
  void Run(int maxSpines);

  std::uint64_t TreesBuilt() const { return trees_; }
  const std::vector<TOneVertexGroup>& Groups() const { return groups_; }
  int SpineCount() const;
  // Appends the report: "Builded maximal tree: N", then, when records
  // exist, their counts and per sphere graph its faces, the vertices around
  // its first face and its edges, then for each spine its permutations, one
  // a line, as the pairs "{p[0] p[1]} {p[2] p[3]} ..." (from 1).
  void Report(TOutput& output) const;

 private:
  // The group and the record (indices) that the cut along the tree gave.
  std::pair<std::size_t, std::size_t> BuildOneVertexSpine(const std::vector<char>& inTree, const std::vector<int>& tree);
  // The one-vertex spine of the cut's details, with its signature.
  static std::shared_ptr<TSpine> FinishOneVertexSpine(TDetailsDescription& details, std::string& sig);
  // Keeps the spine unless a record of its graph's group is isomorphic to
  // it; that record then gains the tree and its permutation. Returns the
  // group and the record.
  std::pair<std::size_t, std::size_t> AddIfNew(std::shared_ptr<TSpine> spine, const std::string& sig, TCentreSphereGraph graph,
                const std::vector<int>& tree);

  int vertices_ = 0;
  std::vector<TGluedPair> edges_;
  // Per detail and face: the detail, face and position map it is glued to.
  struct TGluing {
    int detail = -1, face = -1;
    int positions[3] = {-1, -1, -1};
  };
  std::vector<std::array<TGluing, 4>> gluings_;
  std::vector<std::array<int, 4>> edgeOfFace_;  // per detail and face: its edge
  std::uint64_t trees_ = 0;
  std::vector<TOneVertexGroup> groups_;
};
