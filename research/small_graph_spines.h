// Special spines over small 4-valent graphs: every vertex of the graph is a
// detail (a truncated tetrahedron seen from its dual vertex), every edge glues
// a face of one detail to a face of another, and the gluing's slot map is
// chosen by an odometer. The distinct spines found are written as cell lists.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TSpine;

// A graph: per detail, the edge label at each of its four faces; each label
// stands exactly twice (first occurrence in row order is one end).
using TGraphTable = std::vector<std::array<int, 4>>;

// The ten connected 4-regular multigraphs on four vertices (labels 1..8) and
// the two on two vertices (labels 1..4).
const std::vector<TGraphTable>& FourVertexGraphs();
const std::vector<TGraphTable>& TwoVertexGraphs();

// The six slot maps of a face gluing, by colour 0..5, for the four-vertex
// enumeration.
const std::array<std::array<int, 3>, 6>& GraphSlotTriples();

// Glues the details of the graph, edge k with slot map triples[k - 1], and
// builds the dual spine into the (empty) spine. False when the gluing is not
// complete (the spine is then left empty).
bool BuildGraphSpine(const TGraphTable& graph, const std::vector<std::array<int, 3>>& triples, TSpine& spine);

// Advances a list of permutations of 0..3 like an odometer whose last wheel
// turns fastest, each wheel running through the permutations in
// lexicographic order and starting again at the identity; false, with the
// list unchanged, once every wheel stands at (3, 2, 1, 0).
bool NextPermutationList(std::span<std::array<int, 4>> list);

struct TGraphSpineCounts {
  std::uint64_t variants = 0;  // gluings built
  std::uint64_t passed = 0;    // gluings whose spine passed the tests
  std::uint64_t written = 0;   // distinct spines written (numbers them)
};

// Every one of the 6^8 gluings of the four-vertex graph (index 0..9): the
// spines whose 2-cells all have boundary length 6, that thicken and are not
// orientable, one per isomorphism class, are appended to *report as
// "% N" and the cell list. With maxVariants > 0 only the first that many
// gluings are run. Polls the stop flag (throws TComputationStopped).
void WriteGraphSpines(int graphIndex, std::string* report, TGraphSpineCounts& counts,
                                    std::uint64_t maxVariants = 0);

// The 24 x 24 renumberings of the faces of the two details of the two-vertex
// graph (index 0..1), the slot map of each gluing fixed by the faces it
// joins: the spines that thicken, one per isomorphism class. With
// triangulations given, the singular triangulation of each spine written is
// appended there under the same number ("%% N").
void WriteKashaevSpines(int graphIndex, std::string* report, TGraphSpineCounts& counts,
                                   std::string* triangulations = nullptr);
