// The 4-valent graph enumeration as a source of graphs for code that links
// the library: one graph per call, with its code triples and sign rows, or,
// for graphs with open half-edges counted by edges, as a list of partners.
//
// A session is the state between calls (the enumeration under way and the
// number of graphs handed out); it runs the same search as the graph file
// runs (TFourValentGraphEnumerator), so every rule of that search holds here.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/int_matrix.h"
#include "foundation/stop_poll.h"
#include "series/four_valent_graphs.h"

class TGraphEnumerationSession {
 public:
  // The number of vertices n (1..14) of the graphs to come; ends the
  // enumeration under way and sets the count to 0. Throws
  // std::invalid_argument outside the range.
  void SetGraphComplexity(int vertices);
  // The open half-edges h of the graphs NextEnumeratedGraph builds (even,
  // 0..4n; 0 for closed 4-valent graphs); ends the enumeration under way.
  // Throws std::invalid_argument when h is odd or out of range.
  void SetGraphOpenHalfEdges(int openHalfEdges);
  // Confines the next enumeration to one branch: its graphs have this many
  // loops and repeated edges (-1: any), and their list of partners
  // (LargerPartnerList, numbers from 1) begins with `values` (at most 28);
  // the loop and repeated-edge arguments of the next calls are then
  // ignored. Ends the enumeration under way. Throws std::invalid_argument
  // for more than 28 values or a value that is no vertex number.
  void PresetGraphEnumeration(int loops, int multipleEdges, const std::vector<int>& values);

  // The next graph with that many loops and repeated edges (-1: any): the
  // first call, or one after the end of an enumeration or with other
  // arguments, starts a new enumeration. On success fills `codeMatrix` with
  // one row (i, j, m) per code triple (GraphCodeTriples), and, when there
  // are no open half-edges and `signMatrix` is given, that with the row of n
  // ones and then the sign rows (+1/-1 per vertex) in reverse order; sets
  // `count` to the number of graphs handed out since the complexity was set
  // and returns true. False when no graph is left (the next call starts
  // again). Throws std::logic_error before SetGraphComplexity,
  // std::invalid_argument for a loop count out of range, and
  // TComputationStopped when the stop flag is set (the enumeration then
  // continues at the same graph).
  bool NextEnumeratedGraph(int loops, int multipleEdges, TIntMatrix& codeMatrix, TIntMatrix* signMatrix,
                           std::uint64_t& count);
  // The next connected graph on n vertices with that many loops and `edges`
  // further edges (degree at most 4, so 4n - 2 (loops + edges) open
  // half-edges, which must be 0 or more), as its partner list
  // (LargerPartnerList). The open half-edges set for NextEnumeratedGraph do
  // not apply. Otherwise as NextEnumeratedGraph.
  bool NextPartialGraph(int loops, int edges, std::vector<int>& partners, std::uint64_t& count);

 private:
  // What the enumeration under way was started for.
  struct TRequest {
    bool partial = false;
    int loops = 0;
    int edges = 0;  // partial graphs: the edges besides the loops
    int repeatedEdges = -1;
    int openHalfEdges = 0;
    bool operator==(const TRequest&) const = default;
  };
  const TFourValentGraph* Advance(const TRequest& request);

  int vertices_ = 0;
  int openHalfEdges_ = 0;
  std::optional<TRequest> preset_;
  std::vector<int> presetPrefix_;  // from 0
  std::optional<TRequest> running_;
  std::optional<TFourValentGraphEnumerator> enumerator_;
  bool delivered_ = false;  // the enumerator's current graph reached the caller
  std::uint64_t count_ = 0;
  // Counts sign-row steps across calls, so that many small tables still poll.
  TStopPoll signPoll_{256};
};
