// The search for colour-3 matchings of a graph code, and the series over a
// list of graph codes.
//
// The mathematics. A 4-coloured graph on 2n vertices with g bicoloured
// cycles represents a closed 3-manifold exactly when each of its four
// 3-coloured residues is a 2-sphere; summing the Euler characteristics of
// the residues gives the condition g = 2n + 4 for a connected graph whose
// residues are connected. The graph of colours 0-2 is given as a sphere
// (n+2 cycles), so the matching τ must add n+2 cycles of the pairs {a,3}.
//
// The search. τ is placed position by position (even vertex 2p gets its
// colour-3 partner). A newly placed edge can close at most one {a,3} cycle
// for each a, found by walking the cycle from 2p along colour a and colour 3
// until it returns (closed) or meets an odd vertex whose colour-3 edge is not
// placed yet (open). Every unplaced edge lies on exactly three {a,3} cycles,
// and every cycle still open contains one, so the final count is at most the
// closed count plus three per unplaced edge: a bound that only drops
// matchings that cannot reach n+2. The crossing rule is checked on each
// cycle when it closes for the colour-a edges (their sphere cycles are
// known) and, at the end, for the colour-3 edges (their {3,b} cycles are
// known only then).
//
// Canonical codes come from CanonicalGraphCode, which also refuses a
// disconnected graph; repeats are recognised by equal code texts.
#include "series/graph_crystallizations.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "foundation/comment_rules.h"
#include "foundation/stray_words.h"
#include "foundation/stop_poll.h"
#include "presentations/crystallizations/canonical_graph_code.h"
#include "presentations/crystallizations/crystallization_code.h"

namespace {

// The fixed data of one graph code and the running state of the search.
class TMatchingSearch {
 public:
  explicit TMatchingSearch(const TIntMatrix& graph) : n_(static_cast<int>(graph.Columns())) {
    BuildColorTables(graph);
    BuildSphereCycles();
    taken_.assign(static_cast<std::size_t>(n_), false);
    tau_.assign(static_cast<std::size_t>(n_), -1);
  }

  // The matchings of colours 0-2; colour 3 unplaced.
  void BuildColorTables(const TIntMatrix& graph) {
    const std::size_t vertices = static_cast<std::size_t>(2 * n_);
    for (auto& row : neighbour_) row.assign(vertices, -1);
    for (int i = 0; i < n_; ++i) {
      Join(0, 2 * i, 2 * i + 1);
      Join(1, 2 * i, 2 * graph.Row(0)[i] + 1);
      Join(2, 2 * i, 2 * graph.Row(1)[i] + 1);
    }
  }

  // The sphere cycles: one identifier per cycle, over all three pairs.
  void BuildSphereCycles() {
    const std::size_t vertices = static_cast<std::size_t>(2 * n_);
    for (auto& row : sphereCycle_) row.assign(vertices, -1);
    int next = 0;
    for (int x = 0; x < 3; ++x) {
      for (int y = x + 1; y < 3; ++y) {
        for (int start = 0; start < 2 * n_; ++start) {
          if (SphereCycle(start, x, y) >= 0) continue;
          int v = start;
          int colour = x;
          do {
            sphereCycle_[static_cast<std::size_t>(3 * x + y)][static_cast<std::size_t>(v)] = next;
            v = neighbour_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(v)];
            colour = colour == x ? y : x;
          } while (v != start || colour != x);
          ++next;
        }
      }
    }
    cycleCount_ = next;
    marks_.assign(static_cast<std::size_t>(std::max(next, 2 * n_) + 1), 0);
  }

  // Whether colour 3 may join 2i and 2k+1.
  bool Joinable(int i, int k) const {
    for (int x = 0; x < 3; ++x) {
      for (int y = x + 1; y < 3; ++y) {
        int here = SphereCycle(2 * i, x, y);
        for (int s = 0; s < 3; ++s) {
          for (int t = s + 1; t < 3; ++t) {
            if (here == SphereCycle(2 * k + 1, s, t)) return false;
          }
        }
      }
    }
    return true;
  }

  void Search(std::vector<std::vector<int>>& found) { Place(0, 0, found); }

  // Places τ whole; the {a,3} cycles then number `closed`, and the result is
  // whether the rules hold (for the brute-force reference).
  bool Accepts(const std::vector<int>& tau) {
    for (int i = 0; i < n_; ++i) {
      if (!Joinable(i, tau[static_cast<std::size_t>(i)])) return false;
    }
    for (int i = 0; i < n_; ++i) SetTau(i, tau[static_cast<std::size_t>(i)]);
    int closed = 0;
    bool ok = true;
    for (int a = 0; a < 3 && ok; ++a) {
      std::vector<bool> seen(static_cast<std::size_t>(2 * n_), false);
      for (int i = 0; i < n_ && ok; ++i) {
        if (seen[static_cast<std::size_t>(2 * i)]) continue;
        std::vector<int> evens;
        WalkFrom(i, a, &evens);
        for (int v : evens) seen[static_cast<std::size_t>(v)] = true;
        ++closed;
        ok = ColourEdgesCross(evens, a);
      }
    }
    ok = ok && closed == n_ + 2 && ThreeEdgesCross();
    for (int i = 0; i < n_; ++i) ClearTau(i);
    return ok;
  }

 private:
  void Join(int colour, int even, int odd) {
    neighbour_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(even)] = odd;
    neighbour_[static_cast<std::size_t>(colour)][static_cast<std::size_t>(odd)] = even;
  }
  int SphereCycle(int v, int x, int y) const {
    if (x > y) std::swap(x, y);
    return sphereCycle_[static_cast<std::size_t>(3 * x + y)][static_cast<std::size_t>(v)];
  }
  int Three(int v) const { return neighbour_[3][static_cast<std::size_t>(v)]; }
  void SetTau(int i, int k) {
    tau_[static_cast<std::size_t>(i)] = k;
    taken_[static_cast<std::size_t>(k)] = true;
    Join(3, 2 * i, 2 * k + 1);
  }
  void ClearTau(int i) {
    int k = tau_[static_cast<std::size_t>(i)];
    taken_[static_cast<std::size_t>(k)] = false;
    neighbour_[3][static_cast<std::size_t>(2 * i)] = -1;
    neighbour_[3][static_cast<std::size_t>(2 * k + 1)] = -1;
    tau_[static_cast<std::size_t>(i)] = -1;
  }

  // Walks the {a,3} cycle through the colour-3 edge of 2i: true when it
  // closes, with the even vertices of its colour-a edges (each a-edge named
  // by its even end) in `evens`.
  bool WalkFrom(int i, int a, std::vector<int>* evens) const {
    int v = 2 * i;
    for (;;) {
      poll_.Step();
      int w = neighbour_[static_cast<std::size_t>(a)][static_cast<std::size_t>(v)];
      if (evens) evens->push_back(v);
      int u = Three(w);
      if (u < 0) return false;
      if (u == 2 * i) return true;
      v = u;
    }
  }

  // No two colour-a edges of the cycle on one {a,b} sphere cycle.
  bool ColourEdgesCross(const std::vector<int>& evens, int a) {
    for (int b = 0; b < 3; ++b) {
      if (b == a) continue;
      bool ok = true;
      for (int v : evens) {
        char& mark = marks_[static_cast<std::size_t>(SphereCycle(v, a, b))];
        if (mark) ok = false;
        mark = 1;
      }
      for (int v : evens) marks_[static_cast<std::size_t>(SphereCycle(v, a, b))] = 0;
      if (!ok) return false;
    }
    return true;
  }

  // With τ complete: along every {a,3} cycle no two colour-3 edges on one
  // {3,b} cycle. The {3,b} cycle of a colour-3 edge is named by the least
  // even vertex on it.
  bool ThreeEdgesCross() {
    std::vector<std::vector<int>> label(3, std::vector<int>(static_cast<std::size_t>(n_), -1));
    for (int b = 0; b < 3; ++b) {
      for (int i = 0; i < n_; ++i) {
        if (label[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)] >= 0) continue;
        std::vector<int> evens;
        WalkFrom(i, b, &evens);
        // The colour-3 edges of the {b,3} cycle start at the evens of its
        // colour-b edges, which are those of its colour-3 edges as well.
        for (int v : evens) label[static_cast<std::size_t>(b)][static_cast<std::size_t>(v / 2)] = i;
      }
    }
    for (int a = 0; a < 3; ++a) {
      std::vector<bool> seen(static_cast<std::size_t>(n_), false);
      for (int i = 0; i < n_; ++i) {
        if (seen[static_cast<std::size_t>(i)]) continue;
        std::vector<int> evens;
        WalkFrom(i, a, &evens);
        for (int v : evens) seen[static_cast<std::size_t>(v / 2)] = true;
        for (int b = 0; b < 3; ++b) {
          if (b == a) continue;
          std::set<int> met;
          for (int v : evens) {
            if (!met.insert(label[static_cast<std::size_t>(b)][static_cast<std::size_t>(v / 2)]).second) return false;
          }
        }
      }
    }
    return true;
  }

  void Place(int p, int closed, std::vector<std::vector<int>>& found) {
    if (p == n_) {
      if (closed == n_ + 2 && ThreeEdgesCross()) found.push_back(tau_);
      return;
    }
    for (int k = 0; k < n_; ++k) {
      poll_.Step();
      if (taken_[static_cast<std::size_t>(k)] || !Joinable(p, k)) continue;
      SetTau(p, k);
      int now = closed;
      if (PlaceColorThreeEdge(p, now)) Place(p + 1, now, found);
      ClearTau(p);
    }
  }

  // With τ(p) set: the {a,3} cycles the edge of 2p closes are added to
  // `closed`; false when one breaks the crossing rule or the count can no
  // longer end at n+2.
  bool PlaceColorThreeEdge(int p, int& closed) {
    bool ok = true;
    for (int a = 0; a < 3 && ok; ++a) {
      std::vector<int> evens;
      if (WalkFrom(p, a, &evens)) {
        ++closed;
        ok = ColourEdgesCross(evens, a);
      }
    }
    const int unplaced = n_ - 1 - p;
    return ok && closed <= n_ + 2 && closed + 3 * unplaced >= n_ + 2;
  }

  int n_;
  std::vector<int> neighbour_[4];    // per colour, per vertex; colour 3 -1 when unplaced
  std::vector<int> sphereCycle_[9];  // per pair (3x+y, x<y<3), per vertex
  int cycleCount_ = 0;
  std::vector<char> marks_;
  std::vector<bool> taken_;
  std::vector<int> tau_;
  mutable TStopPoll poll_{4096};
};

// The next graph code line of the text (comments already blanked out) from
// `at`; false at the end or at a line that is no graph code. The reader is
// given one line at a time, so a long series is read in linear time.
// Reads the next line that is not blank into the graph; false at the end of
// the text (comments blanked). A line that is no graph code is added to
// `bad`, with its number in the original text, and passed over.
struct TLineCount {
  std::size_t position = 0;  // lines counted up to here
  unsigned line = 1;         // the line at `position`
  unsigned LineAt(std::string_view text, std::size_t at) {
    line += LineOfPosition(text.substr(position), at - position) - 1;
    position = at;
    return line;
  }
};

bool NextGraphCode(const std::string& text, std::string_view original, std::size_t& at, TIntMatrix& graph,
                   std::vector<TBadGraphLine>& bad, TLineCount& lines) {
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string code = text.substr(at, end - at);
    const std::size_t start = at;
    at = end < text.size() ? end + 1 : end;
    if (code.find_first_not_of(" \t\v") == std::string::npos) continue;  // blank (or a comment, now blank)
    if (ReadGraphCodeLine(code.c_str(), &graph) != 0) return true;
    std::string shown = code.substr(code.find_first_not_of(" \t\v"));
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t')) shown.pop_back();
    if (shown.size() > 64) shown = shown.substr(0, 64) + "...";
    bad.push_back({lines.LineAt(original, start), shown});
  }
  return false;
}

// The code of the 4-coloured graph: rows σ1, σ2 and τ.
TIntMatrix WriteCrystallizationCode(const TIntMatrix& graph, const std::vector<int>& tau) {
  const std::uint32_t n = graph.Columns();
  TIntMatrix code(3, n);
  for (std::uint32_t i = 0; i < n; ++i) {
    code.Row(0)[i] = graph.Row(0)[i];
    code.Row(1)[i] = graph.Row(1)[i];
    code.Row(2)[i] = tau[i];
  }
  return code;
}

}  // namespace

bool AreResiduesConnected(const TIntMatrix& code) {
  return IsResidueConnected(code, 0) && IsResidueConnected(code, 1) && IsResidueConnected(code, 2) &&
         IsResidueConnected(code, 3);
}

std::vector<std::vector<int>> ColorThreeMatchings(const TIntMatrix& graph) {
  std::vector<std::vector<int>> found;
  TMatchingSearch(graph).Search(found);
  return found;
}

std::vector<std::vector<int>> ColorThreeMatchingsByBruteForce(const TIntMatrix& graph) {
  const int n = static_cast<int>(graph.Columns());
  TMatchingSearch search(graph);
  std::vector<int> tau(static_cast<std::size_t>(n));
  std::iota(tau.begin(), tau.end(), 0);
  std::vector<std::vector<int>> found;
  do {
    ThrowIfStopRequested();
    if (search.Accepts(tau)) found.push_back(tau);
  } while (std::next_permutation(tau.begin(), tau.end()));
  return found;
}

bool IsResidueConnected(const TIntMatrix& code, int missing) {
  const TIntMatrix adjacency = CodeAdjacency(code);
  const std::size_t vertices = adjacency.Columns();
  std::vector<bool> reached(vertices, false);
  std::vector<std::int32_t> stack{0};
  reached[0] = true;
  std::size_t count = 1;
  while (!stack.empty()) {
    std::int32_t v = stack.back();
    stack.pop_back();
    for (std::uint32_t colour = 0; colour < adjacency.Rows(); ++colour) {
      if (static_cast<int>(colour) == missing) continue;
      std::int32_t w = adjacency.Row(colour)[v];
      if (!reached[static_cast<std::size_t>(w)]) {
        reached[static_cast<std::size_t>(w)] = true;
        ++count;
        stack.push_back(w);
      }
    }
  }
  return count == vertices;
}

namespace {

// The crystallizations of one graph's matchings: each reduced to its
// canonical code, repeats (of any graph of the run) dropped, the rest added
// to the good or the bad text by their residues. A stop (thrown by the
// canonical labelling) leaves the texts, the set and the counts as they
// were: a graph is added whole or not at all.
void FindGraphCrystallizations(const TIntMatrix& graph, const std::vector<std::vector<int>>& matchings,
                               std::set<std::string>& seen, std::string& good, std::string& bad,
                               TGraphCrystallizationTotals& counts) {
  const std::uint32_t n = graph.Columns();
  std::set<std::string> found;
  std::vector<std::pair<std::string, bool>> codes;  // in the order found, with their residues
  for (const std::vector<int>& tau : matchings) {
    TIntMatrix code = WriteCrystallizationCode(graph, tau);
    const bool residues = AreResiduesConnected(code);
    if (CanonicalGraphCode(code) == 0) continue;  // the 4-coloured graph falls apart
    std::string codeText = CrystallizationCodeText(code);
    if (seen.count(codeText) != 0 || !found.insert(codeText).second) continue;
    codes.emplace_back(std::move(codeText), residues);
  }
  for (auto& [codeText, residues] : codes) {
    if (residues) {
      if (counts.crystallizations == 0) good += "%" + std::to_string(n) + "\r\n";
      good += codeText + "\r\n";
      ++counts.crystallizations;
    } else {
      bad += codeText + "\r\n";
      ++counts.badCrystallizations;
    }
  }
  seen.merge(found);
}

}  // namespace

std::string RunGraphCrystallizationSeries(std::string_view input, TGraphCrystallizationTotals* totals) {
  std::string text(input);
  BlankOutComments(text.data());
  std::string good;
  std::string bad;
  std::set<std::string> seen;
  TGraphCrystallizationTotals counts;
  std::size_t at = 0;
  TIntMatrix graph;
  TLineCount lines;
  while (NextGraphCode(text, input, at, graph, counts.badLines, lines)) {
    try {
      ThrowIfStopRequested();
      const std::vector<std::vector<int>> matchings = ColorThreeMatchings(graph);
      FindGraphCrystallizations(graph, matchings, seen, good, bad, counts);
    } catch (const TComputationStopped&) {
      counts.stopped = true;
      break;
    }
    ++counts.graphs;
  }
  std::string report = good;
  report += "%" + std::to_string(counts.crystallizations) + "\r\n\r\n";
  if (counts.badCrystallizations > 0) report += "%BadCrystallizations\r\n" + bad + "\r\n";
  report += "%Crystallizations:" + std::to_string(counts.crystallizations) + "\r\n";
  report += "%BadCrystallizations:" + std::to_string(counts.badCrystallizations) + "\r\n";
  report += "%Graphs:" + std::to_string(counts.graphs) + "\r\n";
  report += "%BadGraphs:" + std::to_string(counts.badLines.size()) + "\r\n";
  if (totals) *totals = counts;
  return report;
}
