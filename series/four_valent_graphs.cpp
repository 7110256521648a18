// Connected 4-valent multigraphs, one per isomorphism class, by an orderly
// search over breadth-first numberings.
//
// The mathematics. Number the vertices of a connected graph by breadth-first
// search: vertex 0 is any vertex; when vertex k is processed, its neighbours
// that have no number yet get the next free numbers, in any order. Every
// isomorphism class has only finitely many such numberings, and the set of
// them is carried onto itself by any relabelling, so the greatest
// multiplicity matrix among them (compared row by row, each row over the
// columns from its diagonal on) is an invariant of the class. The generator
// fills the upper triangle row by row, which gives exactly the matrices whose
// identity numbering is breadth-first; the canonical test then searches the
// other breadth-first numberings for a greater matrix, comparing a row as
// soon as it is fixed (row k is fixed once vertex k is processed, because all
// its neighbours then have numbers) and cutting every branch that falls
// behind. A graph is kept when none is greater: one per class, and only
// connected ones, since a vertex after the first must have a number before
// its row is filled.
//
// Loops: a vertex with two loops is a whole component, so only the graph on
// one vertex has one; with two or more vertices each vertex has at most one.
// Fourfold edges likewise only occur on two vertices.
//
// Caveat: the search is exponential in the number of vertices (the
// breadth-first numberings of one class multiply by up to 4! per vertex),
// which is what the checkpoint of a long run is for.
#include "series/four_valent_graphs.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/stop_poll.h"

namespace {

constexpr int kDegree = 4;

// The search for a breadth-first numbering with a greater matrix than the
// graph's own numbering.
class TGreaterNumberingSearch {
 public:
  TGreaterNumberingSearch(const TFourValentGraph& graph, TStopPoll& poll)
      : graph_(graph),
        poll_(poll),
        n_(graph.vertices),
        order_(static_cast<std::size_t>(graph.vertices), -1),
        label_(static_cast<std::size_t>(graph.vertices), -1) {}

  bool Exists() {
    for (int start = 0; start < n_; ++start) {
      order_[0] = start;
      label_[static_cast<std::size_t>(start)] = 0;
      bool greater = Process(0, 1);
      label_[static_cast<std::size_t>(start)] = -1;
      if (greater) return true;
    }
    return false;
  }

 private:
  // Processes the vertex numbered k, with `numbered` numbers given; true when
  // a greater matrix is found below this branch.
  bool Process(int k, int numbered) {
    poll_.Step();
    if (k == n_) return false;  // equal all through: an automorphism
    int vertex = order_[static_cast<std::size_t>(k)];
    std::vector<int> fresh;
    for (int w = 0; w < n_; ++w) {
      if (w != vertex && label_[static_cast<std::size_t>(w)] < 0 && graph_.At(vertex, w) > 0) {
        fresh.push_back(w);
      }
    }
    std::sort(fresh.begin(), fresh.end());
    do {
      for (std::size_t t = 0; t < fresh.size(); ++t) {
        int number = numbered + static_cast<int>(t);
        order_[static_cast<std::size_t>(number)] = fresh[t];
        label_[static_cast<std::size_t>(fresh[t])] = number;
      }
      int after = numbered + static_cast<int>(fresh.size());
      int comparison = CompareRow(k, after);
      bool greater = comparison > 0 || (comparison == 0 && Process(k + 1, after));
      for (int w : fresh) label_[static_cast<std::size_t>(w)] = -1;
      if (greater) return true;
    } while (std::next_permutation(fresh.begin(), fresh.end()));
    return false;
  }

  // Row k of the renumbered matrix against row k of the graph, columns k on.
  int CompareRow(int k, int numbered) const {
    int vertex = order_[static_cast<std::size_t>(k)];
    for (int j = k; j < n_; ++j) {
      int mine = j < numbered ? graph_.At(vertex, order_[static_cast<std::size_t>(j)]) : 0;
      int theirs = graph_.At(k, j);
      if (mine != theirs) return mine > theirs ? 1 : -1;
    }
    return 0;
  }

  const TFourValentGraph& graph_;
  TStopPoll& poll_;
  int n_;
  std::vector<int> order_;  // number -> vertex
  std::vector<int> label_;  // vertex -> number, -1 when none yet
};

// Whether the graph's own numbering is breadth-first from vertex 0, in the
// generator's sense: before its row, a vertex has a number; in its row, the
// neighbours without one get the next numbers by increasing column.
bool IsBreadthFirstNumbering(const TFourValentGraph& graph) {
  int numbered = 1;
  for (int i = 0; i < graph.vertices; ++i) {
    if (i >= numbered) return false;
    for (int j = i + 1; j < graph.vertices; ++j) {
      if (graph.At(i, j) == 0) continue;
      if (j > numbered) return false;
      if (j == numbered) ++numbered;
    }
  }
  return true;
}

}  // namespace

int TFourValentGraph::Loops() const {
  int loops = 0;
  for (int i = 0; i < vertices; ++i) loops += At(i, i);
  return loops;
}

std::vector<TGraphCodeTriple> GraphCodeTriples(const TFourValentGraph& graph) {
  std::vector<TGraphCodeTriple> triples;
  for (int i = 0; i < graph.vertices; ++i) {
    for (int loop = 0; loop < graph.At(i, i); ++loop) triples.push_back({i + 1, i + 1, 2});
    for (int j = i + 1; j < graph.vertices; ++j) {
      if (graph.At(i, j) > 0) triples.push_back({i + 1, j + 1, graph.At(i, j)});
    }
  }
  return triples;
}

std::string GraphFileBlock(const TFourValentGraph& graph, std::uint64_t number) {
  std::string text = "No " + std::to_string(number) + "\r\nCode";
  for (const TGraphCodeTriple& triple : GraphCodeTriples(graph)) {
    text += " " + std::to_string(triple.first) + " " + std::to_string(triple.second) + " " +
            std::to_string(triple.multiplicity);
  }
  text += "\r\n";
  return text;
}

bool IsCanonicalFourValentGraph(const TFourValentGraph& graph) {
  int n = graph.vertices;
  if (n < 1 || n > kMaxFourValentGraphVertices) return false;
  if (graph.multiplicity.size() != static_cast<std::size_t>(n * n)) return false;
  for (int i = 0; i < n; ++i) {
    int degree = 0;
    for (int j = 0; j < n; ++j) {
      if (graph.At(i, j) != graph.At(j, i) || graph.At(i, j) > kDegree) return false;
      degree += (i == j ? 2 : 1) * graph.At(i, j);
    }
    if (degree != kDegree) return false;
  }
  if (!IsBreadthFirstNumbering(graph)) return false;
  TStopPoll poll;
  return !TGreaterNumberingSearch(graph, poll).Exists();
}

TFourValentGraphEnumerator::TFourValentGraphEnumerator(int vertices, int loops)
    : vertices_(vertices), loops_(loops) {
  if (vertices < 1 || vertices > kMaxFourValentGraphVertices) {
    throw std::invalid_argument("the number of vertices must lie in 1.." +
                                std::to_string(kMaxFourValentGraphVertices));
  }
  if (loops < 0 || loops > 2 * vertices) {
    throw std::invalid_argument("the number of loops must lie in 0.." + std::to_string(2 * vertices));
  }
  for (int i = 0; i < vertices; ++i) {
    for (int j = i; j < vertices; ++j) cells_.push_back({i, j});
  }
  values_.assign(cells_.size(), 0);
  labelledAfter_.assign(cells_.size(), 1);
  degree_.assign(static_cast<std::size_t>(vertices), 0);
  graph_.vertices = vertices;
  graph_.multiplicity.assign(static_cast<std::size_t>(vertices * vertices), 0);
}

bool TFourValentGraphEnumerator::Fits(std::size_t position, int value) const {
  const TCell& cell = cells_[position];
  int i = cell.row;
  int j = cell.column;
  int labelled = position == 0 ? 1 : labelledAfter_[position - 1];
  int room = kDegree - degree_[static_cast<std::size_t>(i)];
  if (i == j) {
    // A row may only be filled for a vertex already reached.
    if (i >= labelled) return false;
    if (2 * value > room) return false;
    if (value == 2 && vertices_ > 1) return false;  // a whole component
    int perVertex = vertices_ == 1 ? 2 : 1;
    if (loopsSoFar_ + value > loops_) return false;
    if (loopsSoFar_ + value + perVertex * (vertices_ - 1 - i) < loops_) return false;
    if (i == vertices_ - 1 && 2 * value != room) return false;
    return true;
  }
  if (value > room || value > kDegree - degree_[static_cast<std::size_t>(j)]) return false;
  if (value > 0 && j > labelled) return false;  // new vertices take the next number
  if (j == vertices_ - 1 && value != room) return false;  // the row must close the degree
  return true;
}

void TFourValentGraphEnumerator::Assign(std::size_t position, int value) {
  const TCell& cell = cells_[position];
  int labelled = position == 0 ? 1 : labelledAfter_[position - 1];
  values_[position] = value;
  if (cell.row == cell.column) {
    degree_[static_cast<std::size_t>(cell.row)] += 2 * value;
    loopsSoFar_ += value;
  } else {
    degree_[static_cast<std::size_t>(cell.row)] += value;
    degree_[static_cast<std::size_t>(cell.column)] += value;
    if (value > 0 && cell.column == labelled) ++labelled;
  }
  labelledAfter_[position] = labelled;
}

void TFourValentGraphEnumerator::Unassign(std::size_t position) {
  const TCell& cell = cells_[position];
  int value = values_[position];
  if (cell.row == cell.column) {
    degree_[static_cast<std::size_t>(cell.row)] -= 2 * value;
    loopsSoFar_ -= value;
  } else {
    degree_[static_cast<std::size_t>(cell.row)] -= value;
    degree_[static_cast<std::size_t>(cell.column)] -= value;
  }
  values_[position] = 0;
}

bool TFourValentGraphEnumerator::Next() {
  if (finished_) return false;
  hasCurrent_ = false;
  // Descending: assign the next cell from its largest value; otherwise go
  // back to the last assigned cell and try its next smaller value.
  bool descending = !started_;
  started_ = true;
  for (;;) {
    poll_.Step();
    if (descending) {
      if (position_ == cells_.size()) {
        for (std::size_t p = 0; p < cells_.size(); ++p) {
          int i = cells_[p].row;
          int j = cells_[p].column;
          graph_.multiplicity[static_cast<std::size_t>(i * vertices_ + j)] = static_cast<std::uint8_t>(values_[p]);
          graph_.multiplicity[static_cast<std::size_t>(j * vertices_ + i)] = static_cast<std::uint8_t>(values_[p]);
        }
        if (TGreaterNumberingSearch(graph_, poll_).Exists()) {
          descending = false;
          continue;
        }
        hasCurrent_ = true;
        return true;
      }
      int top = cells_[position_].row == cells_[position_].column ? 2 : kDegree;
      bool placed = false;
      for (int value = top; value >= 0 && !placed; --value) {
        if (Fits(position_, value)) {
          Assign(position_, value);
          ++position_;
          placed = true;
        }
      }
      descending = placed;
    } else {
      if (position_ == 0) {
        finished_ = true;
        return false;
      }
      --position_;
      int previous = values_[position_];
      Unassign(position_);
      for (int value = previous - 1; value >= 0; --value) {
        if (Fits(position_, value)) {
          Assign(position_, value);
          ++position_;
          descending = true;
          break;
        }
      }
    }
  }
}

bool TFourValentGraphEnumerator::ResumeAfter(const TFourValentGraph& graph) {
  if (graph.vertices != vertices_ || graph.Loops() != loops_ || !IsCanonicalFourValentGraph(graph)) {
    return false;
  }
  // Replay the graph's cells; every one fits, since the graph is one the
  // generator reaches.
  TFourValentGraphEnumerator replay(vertices_, loops_);
  for (std::size_t p = 0; p < replay.cells_.size(); ++p) {
    int value = graph.At(replay.cells_[p].row, replay.cells_[p].column);
    if (!replay.Fits(p, value)) return false;
    replay.Assign(p, value);
  }
  replay.position_ = replay.cells_.size();
  replay.started_ = true;
  replay.graph_ = graph;
  replay.hasCurrent_ = true;
  *this = std::move(replay);
  return true;
}
