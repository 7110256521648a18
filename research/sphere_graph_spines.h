// Spines over graphs on the 2-sphere.
//
// A trivalent graph drawn on the sphere (given by the 2-cells of the sphere)
// becomes a gluing of tetrahedra: every vertex is a detail whose faces 0, 1, 2
// are glued along the graph's edges, in the cyclic order of the edges around
// the vertex. The free faces 3 are then glued in pairs: for every pairing of
// the vertices (a fixed-point-free involution) and every one of the three
// orientation-reversing maps of each pair, the spine of the closed result is
// written. A graph with V vertices has (V-1)!! pairings, each with 3^(V/2)
// gluings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The graph: per edge its two end vertices and its position (0..2) in the
// rotation at each end; a loop has two positions at one vertex.
struct TSphereGraph {
  int vertices = 0;
  std::vector<std::array<int, 2>> ends;
  std::vector<std::array<int, 2>> positions;
  std::string cellsText;  // the sphere's 2-cells, oriented coherently, one a line (" a -b")
};

// Reads the 2-cells of a sphere (a cell presentation) whose vertices all have
// three edge ends. Nullopt with *error saying why when the text gives no
// cells, the cells do not form a sphere, a vertex has another valency, or the
// number of vertices is odd. Any even number is taken: the enumeration is
// bounded by its limit or its stop, not by the size of the graph.
std::optional<TSphereGraph> ReadSphereGraph(const std::string& text, std::string* error);

// The index-th pairing of 0..points-1 (points even): pairs (first, second),
// first the smallest point not yet paired; index 0 gives (0,1), (2,3), ....
// Nullopt when the index is beyond the last of the (points-1)!! pairings.
std::optional<std::vector<std::pair<int, int>>> NthPairing(int points, std::uint64_t index);

// The three face maps, by row: position k of one face goes to position
// kTranspositionRows[t][k] of the other.
inline constexpr int kTranspositionRows[3][3] = {{0, 2, 1}, {2, 1, 0}, {1, 0, 2}};

struct TSphereGraphCounts {
  std::uint64_t involutions = 0;  // pairings begun
  std::uint64_t gluings = 0;      // gluings tried
  std::uint64_t spines = 0;       // spines built and written
};

// Receives each block of the enumeration's file as soon as it is complete:
// the sphere, each pairing's heading with its pairs, each spine.
using TSphereGraphBlockSink = std::function<void(std::string_view block)>;

// Every pairing and gluing (or the first maxGluings gluings when that is not
// 0), handed block by block to appendBlock ("\n" line ends): the sphere
// ("% Sphere:" and its cells), then per pairing "%% Involution N" with its
// pairs as NthPairing gives them (points from 0, "\t0 1"), and per gluing
// "% Spine N" with the spine's cells. Nothing is kept between blocks, so the
// memory stays bounded however long the run. Polls the stop flag before
// each gluing (throws TComputationStopped): the blocks handed over by then
// are every complete one.
void EnumerateInvolutions(const TSphereGraph& graph, const TSphereGraphBlockSink& appendBlock,
                          TSphereGraphCounts& counts, std::uint64_t maxGluings = 0);
