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
// Open half-edges: the same search fills rows that may leave their vertex
// short of degree 4, as long as the shortfalls add up to the number asked;
// the graphs stay connected, since the numbering still reaches every vertex.
// Repeated-edge counts and a fixed prefix of the edge list are cut as soon
// as a cell breaks them.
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
  // With `automorphisms`, every numbering that gives the graph's own matrix
  // back is recorded there (as the vertex numbered k at entry k): when no
  // greater numbering exists the search has seen every breadth-first
  // numbering, so these are all the automorphisms of the graph.
  TGreaterNumberingSearch(const TFourValentGraph& graph, TStopPoll& poll,
                          std::vector<std::vector<int>>* automorphisms = nullptr)
      : graph_(graph),
        poll_(poll),
        automorphisms_(automorphisms),
        n_(graph.vertices),
        order_(static_cast<std::size_t>(graph.vertices), -1),
        label_(static_cast<std::size_t>(graph.vertices), -1) {}

  bool Exists() {
    if (automorphisms_) automorphisms_->clear();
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
    if (k == n_) {  // equal all through: an automorphism
      if (automorphisms_) automorphisms_->push_back(order_);
      return false;
    }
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
  std::vector<std::vector<int>>* automorphisms_;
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

std::string WriteEnumeratedGraph(const TFourValentGraph& graph, std::uint64_t number) {
  std::string text = "No " + std::to_string(number) + "\r\nCode";
  for (const TGraphCodeTriple& triple : GraphCodeTriples(graph)) {
    text += " " + std::to_string(triple.first) + " " + std::to_string(triple.second) + " " +
            std::to_string(triple.multiplicity);
  }
  text += "\r\n";
  return text;
}

int RepeatedEdgeCount(const TFourValentGraph& graph) {
  int repeated = 0;
  for (int i = 0; i < graph.vertices; ++i) {
    for (int j = i + 1; j < graph.vertices; ++j) repeated += std::max(0, graph.At(i, j) - 1);
  }
  return repeated;
}

std::vector<int> LargerPartnerList(const TFourValentGraph& graph) {
  std::vector<int> partners;
  for (int i = 0; i < graph.vertices; ++i) {
    for (int j = i + 1; j < graph.vertices; ++j) partners.insert(partners.end(), static_cast<std::size_t>(graph.At(i, j)), j + 1);
  }
  return partners;
}

namespace {

// IsCanonicalFourValentGraph, recording the automorphisms its search meets
// when given somewhere to put them.
bool IsCanonicalGraph(const TFourValentGraph& graph, int openHalfEdges,
                      std::vector<std::vector<int>>* automorphisms) {
  int n = graph.vertices;
  if (n < 1 || n > kMaxFourValentGraphVertices) return false;
  if (graph.multiplicity.size() != static_cast<std::size_t>(n * n)) return false;
  int open = 0;
  for (int i = 0; i < n; ++i) {
    int degree = 0;
    for (int j = 0; j < n; ++j) {
      if (graph.At(i, j) != graph.At(j, i) || graph.At(i, j) > kDegree) return false;
      degree += (i == j ? 2 : 1) * graph.At(i, j);
    }
    if (degree > kDegree) return false;
    open += kDegree - degree;
  }
  if (open != openHalfEdges) return false;
  if (!IsBreadthFirstNumbering(graph)) return false;
  TStopPoll poll;
  return !TGreaterNumberingSearch(graph, poll, automorphisms).Exists();
}

}  // namespace

bool IsCanonicalFourValentGraph(const TFourValentGraph& graph, int openHalfEdges) {
  return IsCanonicalGraph(graph, openHalfEdges, nullptr);
}

TFourValentGraphEnumerator::TFourValentGraphEnumerator(int vertices, int loops, TFourValentGraphShape shape)
    : vertices_(vertices), loops_(loops), shape_(std::move(shape)) {
  if (vertices < 1 || vertices > kMaxFourValentGraphVertices) {
    throw std::invalid_argument("the number of vertices must lie in 1.." +
                                std::to_string(kMaxFourValentGraphVertices));
  }
  if (loops < 0 || loops > 2 * vertices) {
    throw std::invalid_argument("the number of loops must lie in 0.." + std::to_string(2 * vertices));
  }
  if (shape_.openHalfEdges < 0 || shape_.openHalfEdges > kDegree * vertices || shape_.openHalfEdges % 2 != 0) {
    throw std::invalid_argument("the number of open half-edges must be even and lie in 0.." +
                                std::to_string(kDegree * vertices));
  }
  if (shape_.repeatedEdges < -1) throw std::invalid_argument("the number of repeated edges must be -1 (any) or more");
  for (int partner : shape_.edgePrefix) {
    if (partner < 0 || partner >= vertices) {
      throw std::invalid_argument("the partner " + std::to_string(partner) + " is no vertex number");
    }
  }
  // A prefix longer than the edges besides the loops fits no graph.
  if (static_cast<int>(shape_.edgePrefix.size()) > 2 * vertices - shape_.openHalfEdges / 2 - loops) finished_ = true;
  for (int i = 0; i < vertices; ++i) {
    for (int j = i; j < vertices; ++j) cells_.push_back({i, j});
  }
  values_.assign(cells_.size(), 0);
  openAdded_.assign(cells_.size(), 0);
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
    // The last row closes the graph with exactly the open half-edges left.
    if (i == vertices_ - 1 && openSoFar_ + room - 2 * value != shape_.openHalfEdges) return false;
    return true;
  }
  if (value > room || value > kDegree - degree_[static_cast<std::size_t>(j)]) return false;
  if (value > 0 && j > labelled) return false;  // new vertices take the next number
  // The row's last cell leaves its vertex's open half-edges for good.
  if (j == vertices_ - 1 && openSoFar_ + room - value > shape_.openHalfEdges) return false;
  if (shape_.repeatedEdges >= 0 && repeatsSoFar_ + std::max(0, value - 1) > shape_.repeatedEdges) return false;
  for (int t = 0; t < value; ++t) {
    std::size_t at = static_cast<std::size_t>(edgesSoFar_ + t);
    if (at < shape_.edgePrefix.size() && shape_.edgePrefix[at] != j) return false;
  }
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
    repeatsSoFar_ += std::max(0, value - 1);
    edgesSoFar_ += value;
    if (value > 0 && cell.column == labelled) ++labelled;
  }
  labelledAfter_[position] = labelled;
  openAdded_[position] = cell.column == vertices_ - 1 ? kDegree - degree_[static_cast<std::size_t>(cell.row)] : 0;
  openSoFar_ += openAdded_[position];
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
    repeatsSoFar_ -= std::max(0, value - 1);
    edgesSoFar_ -= value;
  }
  openSoFar_ -= openAdded_[position];
  openAdded_[position] = 0;
  values_[position] = 0;
}

bool TFourValentGraphEnumerator::Next() {
  if (finished_) return false;
  // Descending: assign the next cell from its largest value; otherwise go
  // back to the last assigned cell and try its next smaller value. After a
  // graph the search goes back from it; after a stop it carries on in the
  // direction it had, so that the branch (or the canonical test) it was in
  // is not skipped.
  if (hasCurrent_ || !started_) descending_ = !started_;
  hasCurrent_ = false;
  started_ = true;
  bool& descending = descending_;
  for (;;) {
    poll_.Step();
    if (descending) {
      if (position_ == cells_.size()) {
        if (shape_.repeatedEdges >= 0 && repeatsSoFar_ != shape_.repeatedEdges) {
          descending = false;
          continue;
        }
        for (std::size_t p = 0; p < cells_.size(); ++p) {
          int i = cells_[p].row;
          int j = cells_[p].column;
          graph_.multiplicity[static_cast<std::size_t>(i * vertices_ + j)] = static_cast<std::uint8_t>(values_[p]);
          graph_.multiplicity[static_cast<std::size_t>(j * vertices_ + i)] = static_cast<std::uint8_t>(values_[p]);
        }
        if (TGreaterNumberingSearch(graph_, poll_, &automorphisms_).Exists()) {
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

std::vector<std::vector<int>> CanonicalGraphAutomorphisms(const TFourValentGraph& graph) {
  std::vector<std::vector<int>> automorphisms;
  if (!IsCanonicalGraph(graph, 0, &automorphisms)) return {};
  return automorphisms;
}

bool TFourValentGraphEnumerator::ResumeAfter(const TFourValentGraph& graph) {
  if (graph.vertices != vertices_ || graph.Loops() != loops_ ||
      !IsCanonicalFourValentGraph(graph, shape_.openHalfEdges)) {
    return false;
  }
  if (shape_.repeatedEdges >= 0 && RepeatedEdgeCount(graph) != shape_.repeatedEdges) return false;
  // Replay the graph's cells; every one fits, since the graph is one the
  // generator reaches.
  TFourValentGraphEnumerator replay(vertices_, loops_, shape_);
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
