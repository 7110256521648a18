// Crystallizations of graph codes: the series of graph codes (series kind 5).
//
// A graph code "σ1*σ2" is a bipartite 3-coloured graph of the 2-sphere on 2n
// vertices. A fourth colour (colour 3) is a perfect matching τ between the
// even and the odd vertices; the 4-coloured graph is that of a closed
// 3-manifold when its bicoloured cycles number 2n+4 and every residue is
// connected. The search keeps the matchings under these rules:
//   - joinable: colour 3 never joins two vertices that lie on one bicoloured
//     cycle of the colours 0-2;
//   - crossing: along every {a,3} cycle (a = 0, 1, 2) no two colour-a edges
//     lie on one {a,b} cycle and no two colour-3 edges lie on one {3,b}
//     cycle (b = 0, 1, 2, b != a);
//   - count: the {a,3} cycles number n+2, so that with the n+2 cycles of the
//     sphere there are 2n+4.
// Each kept matching is reduced to its canonical crystallization code;
// repeats are dropped; a code whose residues are all connected is a
// crystallization, else a bad one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/int_matrix.h"

// The colour-3 matchings of the graph (2 x n, rows σ1 and σ2, each a
// permutation of 0..n-1) under the three rules, each as τ (τ(i) = k when
// colour 3 joins 2i and 2k+1), in increasing lexicographic order. The search
// places τ(0), τ(1), ... and cuts a partial matching as soon as a closed
// {a,3} cycle breaks the crossing rule or the count can no longer end at
// n+2 (each unplaced colour-3 edge closes at most three cycles); both cuts
// only drop matchings the rules drop. Polls the stop flag (throws
// TComputationStopped). Cost: at worst n! leaves, far fewer in practice.
std::vector<std::vector<int>> ColorThreeMatchings(const TIntMatrix& graph);

// The same set by brute force over every permutation (for n up to about 8):
// the reference the search is tested against.
std::vector<std::vector<int>> ColorThreeMatchingsByBruteForce(const TIntMatrix& graph);

// Whether the residue of the 4-coloured graph (3 x n code, rows σ1, σ2, τ)
// without colour `missing` (0..3) is connected.
bool IsResidueConnected(const TIntMatrix& code, int missing);
// Whether every residue (without colour 0, 1, 2 and 3) is connected.
bool AreResiduesConnected(const TIntMatrix& code);

// A line of the list that is no graph code: its 1-based number in the text
// and its text (cut to 64 characters).
struct TBadGraphLine {
  unsigned line = 0;
  std::string text;
};

struct TGraphCrystallizationTotals {
  std::uint64_t crystallizations = 0;
  std::uint64_t badCrystallizations = 0;
  std::uint64_t graphs = 0;
  // The lines that are no graph code, in text order; "%BadGraphs:" counts them.
  std::vector<TBadGraphLine> badLines;
  // The run was stopped: the report holds the graphs finished before.
  bool stopped = false;
};

// Runs the series on the text (after the series header): one graph code a
// line, blank and comment lines skipped; a line that is no graph code is
// passed over and listed in `totals` (never taken silently for the end of
// the list). Returns the report (CR LF line ends): "%n" before the first
// crystallization, each crystallization's canonical code as found, then "%"
// and their number with an empty line, the block "%BadCrystallizations" with
// the bad codes (when there are any), and the totals "%Crystallizations:",
// "%BadCrystallizations:", "%Graphs:", "%BadGraphs:". A stopped run reports
// the graphs it finished (the one it was searching is left out and not
// counted) and says so in `totals`, which receives the counts.
std::string RunGraphCrystallizationSeries(std::string_view text, TGraphCrystallizationTotals* totals = nullptr);
