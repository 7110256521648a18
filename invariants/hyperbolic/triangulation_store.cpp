// The engine's triangulation store and its local moves.
//
// A triangulation is the gluing permutation of darts (see the header). The
// moves are the Pachner moves 2-3 and 3-2, the 2-0 move that flattens a pair
// of tetrahedra around an edge of order 2 (pushing their outer faces
// together), and the removal of an edge of order 1 by a 2-3 move followed by
// a 2-0 move. Each move writes the new gluing with Glue, which identifies two
// faces by naming one dart of each, and then checks the result: a move whose
// outer faces reach back into the tetrahedra it removes, or that would glue a
// face to itself, is undone and refused. Every successful reduction removes
// at least one tetrahedron, so the simplification ends after at most as many
// moves as there are tetrahedra.
#include "invariants/hyperbolic/triangulation_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "foundation/stop_poll.h"

namespace {

int Find(std::span<int> parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    int& p = parent[static_cast<std::size_t>(i)];
    p = parent[static_cast<std::size_t>(p)];
    i = p;
  }
  return i;
}

}  // namespace

int DartFromLetters(int a, int b) { return RotateDart(a, (a ^ b) - 1); }

int TTriangulationStore::Components(std::vector<int>& component) const {
  const int count = TetrahedronCount();
  std::vector<int> parent(static_cast<std::size_t>(count));
  std::iota(parent.begin(), parent.end(), 0);
  for (int p = 0; p < count; ++p) {
    const int base = TetrahedronDart(p);
    // The four faces: the darts uv, vu, wx, xw have the tails u, v, w, x.
    for (int code = 0; code < 4; ++code) {
      const int q = position_[static_cast<std::size_t>(next_[static_cast<std::size_t>(base + code)] / 12)];
      parent[static_cast<std::size_t>(Find(parent, p))] = Find(parent, q);
    }
  }
  component.assign(static_cast<std::size_t>(count), -1);
  std::vector<int> number(static_cast<std::size_t>(count), -1);
  int pieces = 0;
  for (int p = 0; p < count; ++p) {
    int& n = number[static_cast<std::size_t>(Find(parent, p))];
    if (n < 0) n = pieces++;
    component[static_cast<std::size_t>(p)] = n;
  }
  return pieces;
}

TTriangulationStore::TTriangulationStore(const TTriangulationStore& other)
    : messages_(other.messages_),
      edges_(other.edges_),
      lensSummand_(other.lensSummand_),
      facesConsistent_(other.facesConsistent_),
      walkOrdered_(other.walkOrdered_) {
  // A copy is mostly made to try moves on, and every move hands out new ids
  // before it removes any: room for as many again, so that the first moves
  // do not move the arrays.
  const std::size_t room = 2 * other.position_.size() + 8;
  next_.reserve(12 * room);
  next_ = other.next_;
  tetrahedra_ = other.tetrahedra_;
  position_.reserve(room);
  position_ = other.position_;
  edgeClass_.reserve(6 * room);
  edgeClass_ = other.edgeClass_;
  orientation_.reserve(room);
  orientation_ = other.orientation_;
}

void TTriangulationStore::Swap(TTriangulationStore& other) noexcept {
  std::swap(messages_, other.messages_);
  next_.swap(other.next_);
  tetrahedra_.swap(other.tetrahedra_);
  position_.swap(other.position_);
  edgeClass_.swap(other.edgeClass_);
  edges_.swap(other.edges_);
  orientation_.swap(other.orientation_);
  std::swap(lensSummand_, other.lensSummand_);
  std::swap(facesConsistent_, other.facesConsistent_);
  std::swap(walkOrdered_, other.walkOrdered_);
  scratch_.Swap(other.scratch_);
}

void TTriangulationStore::Clear() {
  next_.clear();
  tetrahedra_.clear();
  position_.clear();
  edgeClass_.clear();
  edges_.clear();
  orientation_.clear();
  lensSummand_ = false;
  facesConsistent_ = false;
  walkOrdered_ = false;
}

void TTriangulationStore::ResetOrientations() { std::fill(orientation_.begin(), orientation_.end(), 1); }

bool TTriangulationStore::BuildFromDartCycles(const std::vector<int>& list) {
  Clear();
  int largest = -1;
  for (int d : list) {
    if (d == -2) break;
    largest = std::max(largest, d);
  }
  const int count = largest < 0 ? 0 : largest / 12 + 1;
  next_.assign(static_cast<std::size_t>(12 * count), -1);
  edgeClass_.assign(static_cast<std::size_t>(6 * count), -1);
  orientation_.assign(static_cast<std::size_t>(count), 1);
  for (int t = 0; t < count; ++t) {
    tetrahedra_.push_back(t);
    position_.push_back(t);
  }
  std::vector<int> firsts;
  auto set = [&](int dart, int value) {
    int& slot = next_[static_cast<std::size_t>(dart)];
    if (slot != -1) return false;
    slot = value;
    return true;
  };
  bool ok = true;
  std::size_t i = 0;
  while (ok && i < list.size() && list[i] != -2) {
    std::size_t end = i;
    while (end < list.size() && list[end] >= 0) ++end;
    if (end == list.size()) {
      ok = false;
      break;
    }
    if (end > i) {
      firsts.push_back(list[i]);
      for (std::size_t k = i; k < end; ++k) {
        const int d = list[k];
        const int e = list[k + 1 < end ? k + 1 : i];
        ok = ok && set(d, e) && set(e ^ 1, d ^ 1);
      }
    }
    i = end + 1;
  }
  for (int value : next_) ok = ok && value >= 0;
  if (!ok) {
    Clear();
    return false;
  }
  for (int d : firsts) {
    if (edgeClass_[static_cast<std::size_t>(d / 2)] == -1) CreateEdgeClass(d);
  }
  if (std::find(edgeClass_.begin(), edgeClass_.end(), -1) != edgeClass_.end()) RebuildAllEdges();
  // A face map reverses the turn of the corners at all three darts of its
  // face (and then at those of the partner face) when it does at one: the
  // test at the first dart of each face decides it.
  facesConsistent_ = true;
  for (int d = 0; d < 12 * count && facesConsistent_; d += (d % 12 == 3 ? 9 : 1)) {
    facesConsistent_ = RotateDart(d, 1) == (Next(RotateDart(Next(d) ^ 1, 2)) ^ 1);
  }
  return true;
}

std::vector<int> TTriangulationStore::WriteDartCycles() const {
  std::vector<int> list;
  for (const TEngineEdge& edge : edges_) {
    int d = edge.dart;
    for (int k = 0; k < edge.order; ++k) {
      list.push_back(12 * position_[static_cast<std::size_t>(d / 12)] + d % 12);
      d = Next(d);
    }
    list.push_back(-1);
  }
  list.push_back(-2);
  return list;
}

int TTriangulationStore::CheckGluingConsistency() const {
  for (const TEngineEdge& edge : edges_) {
    int b = edge.dart;
    for (int k = 0; k < edge.order; ++k) {
      if (RotateDart(b, 1) != (Next(RotateDart(Next(b) ^ 1, 2)) ^ 1)) return 0;
      b = Next(b);
    }
    if (b != edge.dart) return 0;
  }
  return EdgeCount();
}

void TTriangulationStore::CreateEdgeClass(int dart) {
  const int index = EdgeCount();
  TEngineEdge edge;
  edge.dart = dart;
  int d = dart;
  const int limit = 12 * TetrahedronCount() + 1;
  do {
    edgeClass_[static_cast<std::size_t>(d / 2)] = 2 * index + (d & 1);
    ++edge.order;
    d = Next(d);
  } while (d != dart && edge.order < limit);
  edges_.push_back(edge);
}

void TTriangulationStore::RebuildAllEdges() {
  walkOrdered_ = false;
  edges_.clear();
  // Only live ids can have a class: a removed one's are cleared with it.
  for (int id : tetrahedra_) {
    std::fill_n(edgeClass_.begin() + 6 * static_cast<std::ptrdiff_t>(id), 6, -1);
  }
  for (int id : tetrahedra_) {
    for (int code = 0; code < 12; code += 2) {
      const int d = 12 * id + code;
      if (edgeClass_[static_cast<std::size_t>(d / 2)] == -1) CreateEdgeClass(d);
    }
  }
}

void TTriangulationStore::SortEdgesByOrder() {
  const std::size_t count = edges_.size();
  std::size_t first = 1;  // the first edge of higher order than the one before it
  while (first < count && edges_[first].order <= edges_[first - 1].order) ++first;
  if (first >= count) return;  // already from the highest order down
  // A stable insertion sort (the lists are short), carrying each edge's old
  // position along: the same order as a stable sort by decreasing order.
  std::vector<int>& from = scratch_.sortFrom;
  from.resize(2 * count);
  std::iota(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count), 0);
  for (std::size_t i = first; i < count; ++i) {
    const TEngineEdge edge = edges_[i];
    const int old = from[i];
    std::size_t j = i;
    for (; j > 0 && edges_[j - 1].order < edge.order; --j) {
      edges_[j] = edges_[j - 1];
      from[j] = from[j - 1];
    }
    edges_[j] = edge;
    from[j] = old;
  }
  int* const newPosition = from.data() + count;
  for (std::size_t k = 0; k < count; ++k) newPosition[from[k]] = static_cast<int>(k);
  for (int id : tetrahedra_) {
    for (std::size_t i = 6 * static_cast<std::size_t>(id), end = i + 6; i < end; ++i) {
      int& c = edgeClass_[i];
      if (c >= 0) c = 2 * newPosition[c >> 1] + (c & 1);
    }
  }
}

TTetrahedronParameters TTriangulationStore::TetrahedronParameters(int dart) const {
  const int r1 = RotateDart(dart, 1), r2 = RotateDart(dart, 2);
  const int darts[6] = {dart, dart ^ 2, r1, r1 ^ 2, r2, r2 ^ 2};
  TTetrahedronParameters x;
  for (int k = 0; k < 6; ++k) x[static_cast<std::size_t>(k)] = Edge(EdgeOf(darts[k])).parameter;
  return x;
}

void TTriangulationStore::SetAllParameters(double value) {
  for (TEngineEdge& edge : edges_) edge.parameter = value;
}

int TTriangulationStore::LabelVertices(std::vector<int>& ends) const {
  std::vector<int> work;
  const int vertices = NumberVertices(ends, work);
  if (vertices != EdgeCount() - TetrahedronCount()) messages_->Warning("warning: not a closed manifold\n");
  return vertices;
}

std::size_t TTriangulationStore::JoinCorners(std::span<int> parent, bool stopAtOne) const {
  // Corners (tetrahedron position, letter of the opposite face) are joined
  // across every face gluing: the dart (F, h) crosses face F, and the corner
  // opposite h meets the corner opposite the tail of next(F, h).
  std::iota(parent.begin(), parent.end(), 0);
  std::size_t classes = parent.size();
  // A face gluing joins the same corners seen from either face: each is
  // taken from the face first in (position, letter) order (n has the other
  // face as its head). The classes, and so the numbering of NumberVertices,
  // do not depend on the order of the joins.
  const int count = TetrahedronCount();
  for (int p = 0; p < count; ++p) {
    const unsigned base = static_cast<unsigned>(TetrahedronDart(p));
    for (unsigned code = 0; code < 12; ++code) {
      const unsigned n = static_cast<unsigned>(next_[base + code]);
      const int q = position_[n / 12u];
      if (4 * q + kEngineDartHead[n % 12u] < 4 * p + kEngineDartTail[code]) continue;
      const int a = Find(parent, 4 * p + kEngineDartHead[code]);
      const int b = Find(parent, 4 * q + kEngineDartTail[n % 12u]);
      if (a == b) continue;
      parent[static_cast<std::size_t>(a)] = b;
      if (--classes == 1 && stopAtOne) return classes;
    }
  }
  return classes;
}

int TTriangulationStore::NumberVertices(std::vector<int>& ends, std::vector<int>& work) const {
  const std::size_t corners = static_cast<std::size_t>(4 * TetrahedronCount());
  work.resize(2 * corners);
  const std::span<int> parent(work.data(), corners);
  JoinCorners(parent, false);
  const std::span<int> number(work.data() + corners, corners);
  std::fill(number.begin(), number.end(), -1);
  int vertices = 0;
  for (std::size_t c = 0; c < parent.size(); ++c) {
    const int root = Find(parent, static_cast<int>(c));
    if (number[static_cast<std::size_t>(root)] < 0) number[static_cast<std::size_t>(root)] = vertices++;
  }
  // The ends of the edge of dart d (faces a, b) are the corners opposite the
  // faces of d xor 2.
  ends.assign(2 * edges_.size(), 0);
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    const int d = edges_[e].dart;
    const int p = position_[static_cast<std::size_t>(d / 12)];
    ends[2 * e] = number[static_cast<std::size_t>(Find(parent, 4 * p + DartHead(d ^ 2)))];
    ends[2 * e + 1] = number[static_cast<std::size_t>(Find(parent, 4 * p + DartTail(d ^ 2)))];
  }
  return vertices;
}

// ---- Moves ----

int TTriangulationStore::NewTetrahedron() {
  const int id = static_cast<int>(next_.size() / 12);
  // One value at a time: cheaper than a resize for so few.
  for (int k = 0; k < 12; ++k) next_.push_back(-1);
  for (int k = 0; k < 6; ++k) edgeClass_.push_back(-1);
  orientation_.push_back(1);
  position_.push_back(static_cast<int>(tetrahedra_.size()));
  tetrahedra_.push_back(id);
  return 12 * id;
}

void TTriangulationStore::RemoveTetrahedron(int dart) {
  const int id = dart / 12;
  const int at = position_[static_cast<std::size_t>(id)];
  if (at < 0) return;
  const int last = tetrahedra_.back();
  tetrahedra_[static_cast<std::size_t>(at)] = last;
  position_[static_cast<std::size_t>(last)] = at;
  tetrahedra_.pop_back();
  position_[static_cast<std::size_t>(id)] = -1;
  std::fill(next_.begin() + 12 * id, next_.begin() + 12 * id + 12, -1);
  std::fill(edgeClass_.begin() + 6 * id, edgeClass_.begin() + 6 * id + 6, -1);
}

void TTriangulationStore::Glue(int a, int b) {
  // RotateDart(a, i) against RotateDart(b, 3 - i) for i = 0, 1, 2, each
  // code read once.
  const unsigned ca = static_cast<unsigned>(a) % 12u, cb = static_cast<unsigned>(b) % 12u;
  const int p[3] = {a, a + kEngineRotateOne[ca], a - kEngineRotateTwo[ca]};
  const int q[3] = {b, b - kEngineRotateTwo[cb], b + kEngineRotateOne[cb]};
  for (int i = 0; i < 3; ++i) {
    next_[static_cast<std::size_t>(p[i])] = q[i] ^ 1;
    next_[static_cast<std::size_t>(q[i])] = p[i] ^ 1;
  }
}

void TTriangulationStore::Save(TState& state) const {
  // Assignments into the slot's vectors reuse their storage.
  state.ids = position_.size();
  state.live = tetrahedra_.size();
  state.arrays.resize(19 * state.ids + state.live);
  int* to = std::copy(next_.begin(), next_.end(), state.arrays.data());
  to = std::copy(edgeClass_.begin(), edgeClass_.end(), to);
  to = std::copy(position_.begin(), position_.end(), to);
  std::copy(tetrahedra_.begin(), tetrahedra_.end(), to);
  state.edges = edges_;
}

TTriangulationStore::TSavedState::TSavedState(TTriangulationStore& store)
    : store_(store),
      state_(store.scratch_.savedDepth < store.scratch_.saved.size() ? store.scratch_.saved[store.scratch_.savedDepth]
                                                                      : store.scratch_.saved.emplace_back()) {
  ++store_.scratch_.savedDepth;
  store_.Save(state_);
  store_.walkOrdered_ = false;  // a move follows
}

void TTriangulationStore::Restore(const TState& state) {
  walkOrdered_ = false;
  const std::span<const int> next = state.Next(), tetrahedra = state.Tetrahedra(), position = state.Position();
  next_.assign(next.begin(), next.end());
  tetrahedra_.assign(tetrahedra.begin(), tetrahedra.end());
  position_.assign(position.begin(), position.end());
  orientation_.resize(next_.size() / 12, 1);
  if (RestoreEdgesFromClasses(state)) return;
  edgeClass_.assign(next_.size() / 2, -1);
  RebuildAllEdges();
  const std::size_t savedEdges = state.edges.size();
  for (TEngineEdge& edge : edges_) {
    edge.parameter = 0.0;
    int d = edge.dart;
    for (int k = 0; k < edge.order; ++k, d = Next(d)) {
      const std::size_t i = static_cast<std::size_t>(d / 2);
      const int c = i < state.Classes().size() ? state.Classes()[i] : -1;
      if (c < 0 || static_cast<std::size_t>(c >> 1) >= savedEdges) continue;
      const double value = state.edges[static_cast<std::size_t>(c >> 1)].parameter;
      if (!std::isnan(value)) {
        edge.parameter = value;
        break;
      }
    }
  }
}

bool TTriangulationStore::RestoreEdgesFromClasses(const TState& state) {
  // The saved gluing has the saved edges: RebuildAllEdges would meet each
  // one first at its first local edge in the order of the live tetrahedra,
  // make that local edge's even dart its representative (flipping the
  // orientation bits when the saved cycle runs the other way), and give it
  // the saved parameter (0 for NaN).
  const std::span<const int> classes = state.Classes();
  edgeClass_.assign(classes.begin(), classes.end());
  return RenameEdgesInWalkOrder(state.edges);
}

bool TTriangulationStore::RenameEdgesInWalkOrder(const std::vector<TEngineEdge>& saved) {
  const std::size_t savedEdges = saved.size();
  std::vector<int>& renamed = scratch_.sortFrom;  // 2 x new position + flip, per saved edge
  renamed.assign(savedEdges, -1);
  edges_.clear();
  for (int id : tetrahedra_) {
    for (std::size_t i = 6 * static_cast<std::size_t>(id), end = i + 6; i < end; ++i) {
      int& c = edgeClass_[i];
      if (c < 0 || static_cast<std::size_t>(c >> 1) >= savedEdges) return false;  // Restore rebuilds it all
      int& to = renamed[static_cast<std::size_t>(c >> 1)];
      if (to < 0) {
        const TEngineEdge& old = saved[static_cast<std::size_t>(c >> 1)];
        to = 2 * EdgeCount() + (c & 1);
        TEngineEdge edge;
        edge.dart = static_cast<int>(2 * i);
        edge.order = old.order;
        edge.parameter = std::isnan(old.parameter) ? 0.0 : old.parameter;
        edges_.push_back(edge);
      }
      c = (to & ~1) + ((c ^ to) & 1);
    }
  }
  return true;
}

void TTriangulationStore::RestoreInPlace() {
  walkOrdered_ = false;
  // The gluing is the saved one, so only the edge list changes: renamed
  // from the classes as they stand, when every live local edge has an edge.
  const int edges = EdgeCount();
  bool named = true;
  for (int id : tetrahedra_) {
    for (std::size_t i = 6 * static_cast<std::size_t>(id), end = i + 6; i < end; ++i) {
      const int c = edgeClass_[i];
      named = named && c >= 0 && (c >> 1) < edges;
    }
  }
  if (!named) {
    const TSavedState saved(*this);
    Restore(saved);
    return;
  }
  std::vector<TEngineEdge>& old = scratch_.edges;
  old.assign(edges_.begin(), edges_.end());
  RenameEdgesInWalkOrder(old);
}

bool TTriangulationStore::FinishMove(const TState& saved) {
  if (!RebuildEdgesCarryingParameters()) {
    Restore(saved);
    return false;
  }
  SortEdgesByOrder();
  // The rebuild walks as a restore's renaming does and carries no NaN.
  walkOrdered_ = true;
  return true;
}

bool TTriangulationStore::RebuildEdgesCarryingParameters() {
  // The classes of the tetrahedra kept still name the old edges: each new
  // edge takes the parameter of the first of its local edges that had one
  // (not NaN), 0 when none had. Read by position, over the live tetrahedra
  // only.
  const std::size_t live = tetrahedra_.size();
  const int oldEdges = EdgeCount();
  std::vector<int>& oldClass = scratch_.classes;
  oldClass.resize(6 * live);
  for (std::size_t p = 0; p < live; ++p) {
    int* const from = edgeClass_.data() + 6 * static_cast<std::size_t>(tetrahedra_[p]);
    std::copy(from, from + 6, oldClass.begin() + 6 * static_cast<std::ptrdiff_t>(p));
    std::fill(from, from + 6, -1);
  }
  std::vector<double>& oldParameter = scratch_.parameters;
  oldParameter.resize(static_cast<std::size_t>(oldEdges));
  for (int e = 0; e < oldEdges; ++e) oldParameter[static_cast<std::size_t>(e)] = edges_[static_cast<std::size_t>(e)].parameter;
  edges_.clear();
  // The move must leave a closed triangulation: every dart of a live
  // tetrahedron goes on to a dart of a live one, the reverse way back, and
  // no face is glued to itself. Each walk tests every dart it meets before
  // it goes on, so it stays among the live darts. The test of a dart d with
  // n = next(d) is also the test of n xor 1 (its next is d xor 1, which
  // leads back to n, across the same face), so the test of each dart of a
  // walk covers the reverse of the dart after it, and the last one, when
  // the walk closes, the reverse of the first. The walks together meet
  // every live local edge: every live dart is tested. next is then a
  // permutation of the live darts, and every cycle closes.
  const int* const next = next_.data();
  const int* const position = position_.data();
  // Where every face was consistent before the move, the test of
  // CheckGluingConsistency cannot fail once the gluing passed the test
  // above: a face the move glued has its partner from the same Glue (had
  // either been glued again, the darts of the other would not lead back),
  // and Glue makes consistent maps; a face it left alone has its old
  // partner, which it left alone too.
  const bool testFaces = !facesConsistent_;
  const int limit = 12 * static_cast<int>(live) + 1;
  for (std::size_t p = 0; p < live; ++p) {
    const unsigned id = static_cast<unsigned>(tetrahedra_[p]);
    for (unsigned code = 0; code < 12; code += 2) {
      const unsigned dart = 12 * id + code;
      if (edgeClass_[dart / 2] != -1) continue;
      const int index = EdgeCount();
      TEngineEdge edge;
      edge.dart = static_cast<int>(dart);
      bool carried = false;
      unsigned d = dart, dId = id;  // the walk's dart and its tetrahedron
      do {
        // The test of the dart: its next is live, leads back, and lies
        // across another face.
        const int ni = next[d];
        if (ni < 0) return false;
        const unsigned n = static_cast<unsigned>(ni), nId = n / 12u;
        const unsigned dCode = d - 12u * dId;
        if (position[nId] < 0 || next[n ^ 1u] != static_cast<int>(d ^ 1u) ||
            (nId == dId && kEngineDartHead[n - 12u * nId] == kEngineDartTail[dCode]))
          return false;
        edgeClass_[d / 2] = 2 * index + static_cast<int>(d & 1u);
        if (!carried) {
          const int c = oldClass[6 * static_cast<unsigned>(position[dId]) + dCode / 2];
          if (c >= 0 && (c >> 1) < oldEdges) {
            const double value = oldParameter[static_cast<std::size_t>(c >> 1)];
            if (!std::isnan(value)) {
              edge.parameter = value;
              carried = true;
            }
          }
        }
        if (testFaces && RotateDart(static_cast<int>(d), 1) != (Next(RotateDart(static_cast<int>(n ^ 1u), 2)) ^ 1)) return false;
        ++edge.order;
        d = n;
        dId = nId;
      } while (d != dart && edge.order < limit);
      if (d != dart) return false;
      edges_.push_back(edge);
    }
  }
  return true;
}

bool TTriangulationStore::DistinctAround(int dart, int order) const {
  // Each tetrahedron met is compared with those met before it on the cycle.
  int d = dart;
  for (int k = 0; k < order; ++k) {
    for (int e = dart, j = 0; j < k; ++j, e = Next(e)) {
      if (e / 12 == d / 12) return false;
    }
    d = Next(d);
  }
  return true;
}

// A move replaces some tetrahedra by new ones; each outer face of the old
// ones (dart X of it) becomes a face of a new one (dart Y), with
// RotateDart(Y, i) in the place of RotateDart(X, i). Where an outer face is
// glued to another outer face of the same move, the gluing is carried over
// to the new faces.
void TTriangulationStore::GlueOuterFaces(std::span<const std::array<int, 2>> faces) {
  // Each face named once by tetrahedron and tail: 4 x id + tail. The moves
  // have at most 8 outer faces; more would go to the heap.
  constexpr std::size_t kInline = 8;
  const std::size_t count = faces.size();
  std::array<int, 2 * kInline> inlineWork;
  std::vector<int> heapWork(count > kInline ? 2 * count : 0);
  int* const outer = count > kInline ? heapWork.data() : inlineWork.data();
  int* const key = outer + count;
  // Keys modulo 64 as bits: most outer darts lie on no outer face, and the
  // mask says so without a search.
  std::uint64_t keys = 0;
  for (std::size_t k = 0; k < count; ++k) {
    outer[k] = Next(faces[k][0]) ^ 1;
    key[k] = 4 * (faces[k][0] / 12) + DartTail(faces[k][0]);
    keys |= std::uint64_t{1} << (static_cast<unsigned>(key[k]) % 64u);
  }
  for (std::size_t k = 0; k < count; ++k) {
    // The dart of a new face in the place of an outer dart, or the dart
    // itself where its face is no outer face of the move.
    const int dart = outer[k];
    const int dartKey = 4 * (dart / 12) + DartTail(dart);
    int moved = dart;
    bool found = ((keys >> (static_cast<unsigned>(dartKey) % 64u)) & 1u) == 0;
    for (std::size_t f = 0; f < count && !found; ++f) {
      if (key[f] != dartKey) continue;
      for (int i = 0; i < 3 && !found; ++i) {
        if (RotateDart(faces[f][0], i) == dart) {
          moved = RotateDart(faces[f][1], i);
          found = true;
        }
      }
    }
    Glue(faces[k][1], moved);
  }
}

int TTriangulationStore::TwoThreeMove(int a) {
  const int b = Next(a) ^ 1;
  if (SameTetrahedron(a, b)) return -1;
  const TSavedState saved(*this);
  int t[3];
  for (int& d : t) d = NewTetrahedron();
  for (int k = 0; k < 3; ++k) Glue(t[k], t[(k + 1) % 3] ^ 1);
  std::array<std::array<int, 2>, 6> faces;
  for (int k = 0; k < 3; ++k) {
    faces[static_cast<std::size_t>(2 * k)] = {RotateDart(a, 3 - k) ^ 1, t[k] ^ 2};
    faces[static_cast<std::size_t>(2 * k + 1)] = {RotateDart(b, k) ^ 1, t[k] ^ 3};
  }
  GlueOuterFaces(faces);
  RemoveTetrahedron(a);
  RemoveTetrahedron(b);
  return FinishMove(saved) ? t[0] : -1;
}

int TTriangulationStore::ThreeTwoMove(int a) {
  if (Edge(EdgeOf(a)).order != 3 || !DistinctAround(a, 3)) return -1;
  const int around[3] = {a, Next(a), Next(Next(a))};
  const TSavedState saved(*this);
  const int r = NewTetrahedron();
  const int s = NewTetrahedron();
  Glue(r, s);
  std::array<std::array<int, 2>, 6> faces;
  for (int i = 0; i < 3; ++i) {
    faces[static_cast<std::size_t>(2 * i)] = {around[i] ^ 2, RotateDart(r, 3 - i) ^ 1};
    faces[static_cast<std::size_t>(2 * i + 1)] = {around[i] ^ 3, RotateDart(s, i) ^ 1};
  }
  GlueOuterFaces(faces);
  for (int d : around) RemoveTetrahedron(d);
  return FinishMove(saved) ? r : -1;
}

int TTriangulationStore::TwoZeroMove(int a) {
  if (Edge(EdgeOf(a)).order != 2 || !DistinctAround(a, 2)) return -1;
  const int b = Next(a);
  // When the two edges opposite the flattened one are one edge, run the
  // same way, flattening squeezes a projective space out of the manifold.
  const bool projective = OrientedClass(a ^ 2) == OrientedClass(b ^ 2);
  const std::vector<int> lens = LensSummandsAround(a, 2);
  const int p = Next(a ^ 2) ^ 1, q = Next(b ^ 2) ^ 1;
  const int r = Next(a ^ 3) ^ 1, s = Next(b ^ 3) ^ 1;
  const TSavedState saved(*this);
  Glue(p, q);
  Glue(r, s);
  RemoveTetrahedron(a);
  RemoveTetrahedron(b);
  if (!FinishMove(saved)) return -1;
  if (projective) {
    messages_->Message("L(2, 1) summand\n");
    lensSummand_ = true;
  }
  ReportLensSummands(lens, 2);
  return p;
}

int TTriangulationStore::FourFourMove(int a) {
  if (Edge(EdgeOf(a)).order != 4 || !DistinctAround(a, 4)) return -1;
  int around[4];
  around[0] = a;
  for (int k = 1; k < 4; ++k) around[k] = Next(around[k - 1]);
  const TSavedState saved(*this);
  int t[4];
  for (int& d : t) d = NewTetrahedron();
  for (int k = 0; k < 4; ++k) Glue(t[k], t[(k + 1) % 4] ^ 1);
  std::array<std::array<int, 2>, 8> faces;
  int q = t[0];
  for (int k = 0; k < 4; ++k) {
    const int c = k % 2;
    faces[static_cast<std::size_t>(2 * k)] = {around[k] ^ 2, RotateDart(q, 2 - c) ^ 1};
    faces[static_cast<std::size_t>(2 * k + 1)] = {around[k] ^ 3, RotateDart(Next(q) ^ 1, c + 1) ^ 1};
    if (c == 1) q = Next(q ^ 1);
  }
  GlueOuterFaces(faces);
  for (int d : around) RemoveTetrahedron(d);
  if (!FinishMove(saved)) return -1;
  // The dart of t1 on the new edge of order 4 (edge ids change with the
  // rebuild; darts do not).
  return t[1];
}

bool TTriangulationStore::FourFourMayLeaveLowOrderEdge(int a) const {
  for (const TEngineEdge& edge : edges_)
    if (edge.order <= 3) return true;
  // The tetrahedra T0..T3 around the edge NS fill an octahedron with poles
  // N, S and equator E0..E3, Tk = N S Ek Ek+1. The tail face of the dart of
  // Tk is the face N S Ek+1 it shares with Tk+1; the two other edges of that
  // face are N Ek+1 and S Ek+1, and the edge opposite NS in Tk is Ek Ek+1.
  // A move to the diagonal Ej Ej+2 keeps the octahedron's boundary: each
  // equatorial edge gains a tetrahedron, the four edges from the poles to
  // Ej+1 and Ej+3 lose one, the others keep theirs, and the new diagonal
  // has order 4. Orders are of edge classes, so positions of one class add.
  int around[4];
  around[0] = a;
  for (int k = 1; k < 4; ++k) around[k] = Next(around[k - 1]);
  int equator[4];
  int side[4][2];  // by equatorial vertex
  for (int k = 0; k < 4; ++k) {
    equator[k] = EdgeOf(around[k] ^ 2);
    side[(k + 1) % 4][0] = EdgeOf(RotateDart(around[k], 1));
    side[(k + 1) % 4][1] = EdgeOf(RotateDart(around[k], 2));
  }
  for (int parity = 0; parity < 2; ++parity) {
    for (int j = parity; j < 4; j += 2) {
      for (const int c : side[j]) {
        int order = Edge(c).order;
        for (const int q : equator) order += q == c ? 1 : 0;
        for (int i = parity; i < 4; i += 2) order -= (side[i][0] == c ? 1 : 0) + (side[i][1] == c ? 1 : 0);
        if (order <= 3) return true;
      }
    }
  }
  return false;
}

int TTriangulationStore::FourFourSearch() {
  int found = 0;
  bool again = true;
  while (again) {
    ThrowIfStopRequested();
    again = false;
    // A trial that keeps nothing leaves the store as a restore of the state
    // before it leaves it (edges renamed as a fresh walk meets them, then
    // sorted); doing that once more changes nothing, so until a trial keeps
    // its moves, a trial known to find nothing needs no work at all.
    bool restored = false;
    for (int e = EdgeCount() - 1; e >= 0 && !again; --e) {
      if (Edge(e).order != 4) continue;
      if (!FourFourMayLeaveLowOrderEdge(Edge(e).dart)) {
        if (!restored) {
          // Already so after a move, unless the solver left a NaN.
          if (!walkOrdered_ || std::any_of(edges_.begin(), edges_.end(),
                                           [](const TEngineEdge& edge) { return std::isnan(edge.parameter); })) {
            RestoreInPlace();
            SortEdgesByOrder();
          }
          restored = true;
        }
        continue;
      }
      const TSavedState saved(*this);
      // The octahedron around an edge of order 4 has three diagonals: try the
      // two others, keeping one only when low-order reductions follow.
      int d = FourFourMove(Edge(e).dart);
      for (int turn = 0; turn < 2 && d >= 0 && !again; ++turn) {
        if (ReduceLowOrderEdges() > 0) again = true;
        else if (turn == 0) d = FourFourMove(d);
      }
      if (again) {
        ++found;
      } else {
        Restore(saved);
        SortEdgesByOrder();
        restored = true;
      }
    }
  }
  return found;
}

int TTriangulationStore::ReduceOrderOneEdge(int a) {
  if (Edge(EdgeOf(a)).order != 1) return 0;
  const TSavedState saved(*this);
  const int b = TwoThreeMove(a ^ 2);
  if (b < 0) {
    // The tetrahedron can go on its own only when it is a whole component,
    // a triangulation of S^3: of the closed one-tetrahedron triangulations
    // (two of S^3, L(4, 1), L(5, 2)) only those of S^3 have an edge of
    // order 1.
    RemoveTetrahedron(a);
    return FinishMove(saved) ? 1 : 0;
  }
  if (TwoZeroMove(RotateDart(Next(b), 1)) < 0) {
    messages_->Warning("order 1 edge not reduced\n");
    Restore(saved);  // a 2-3 move alone adds a tetrahedron: not a reduction
    SortEdgesByOrder();
    return 0;
  }
  return 1;
}

int TTriangulationStore::ReduceLowOrderEdges() {
  int made = 0;
  bool again = true;
  while (again) {
    ThrowIfStopRequested();
    again = false;
    for (int e = EdgeCount() - 1; e >= 0 && !again; --e) {
      const TEngineEdge edge = Edge(e);
      if (edge.order > 3) break;  // sorted: every edge before has a higher order
      if (edge.order == 1) again = ReduceOrderOneEdge(edge.dart) == 1;
      else if (edge.order == 2) again = TwoZeroMove(edge.dart) >= 0;
      else again = ThreeTwoMove(edge.dart) >= 0;
    }
    if (again) ++made;
  }
  return made;
}

// The tetrahedra around the edge form a ring; each has two faces across the
// edge opposite to the ring's edge (positions 2k and 2k + 1 for the k-th).
// A position whose face is glued to a face of the ring links to that face,
// with the rotation (0, 1 or 2 thirds of a turn) by which the gluing turns
// the face's corners. The move identifies the faces of a position and of
// position xor mode; a closed chain of links whose rotations do not add up
// to whole turns bounds a triangle folded onto itself with a twist of k
// thirds: a lens space L(3, k) that the move squeezes out.
std::vector<int> TTriangulationStore::LensSummandsAround(int a, int mode) const {
  const int c = Edge(EdgeOf(a)).order;
  std::vector<int> ring(static_cast<std::size_t>(c));
  ring[0] = a;
  for (int k = 1; k < c; ++k) ring[static_cast<std::size_t>(k)] = Next(ring[static_cast<std::size_t>(k - 1)]);
  const int positions = 2 * c;
  std::vector<int> link(static_cast<std::size_t>(positions), -1), turn(static_cast<std::size_t>(positions), 0);
  for (int i = 0; i < positions; ++i) {
    const int n = Next(ring[static_cast<std::size_t>(i / 2)] ^ (2 + (i & 1))) ^ 1;
    for (int m = 0; m < c; ++m) {
      const int s = ring[static_cast<std::size_t>(m)] ^ 2;
      if (s / 12 != n / 12) continue;
      const int d = DartTail(n) != DartTail(s) ? 1 : 0;
      link[static_cast<std::size_t>(i)] = 2 * m + d;
      turn[static_cast<std::size_t>(i)] = (((n % 12) / 4 - ((s ^ d) % 12) / 4) % 3 + 3) % 3;
      break;
    }
  }
  std::vector<int> summands;
  std::vector<char> visited(static_cast<std::size_t>(positions), 0);
  for (int i = 0; i < positions; ++i) {
    if (visited[static_cast<std::size_t>(i)]) continue;
    int at = i, sum = 0;
    bool closed = false;
    for (int step = 0; step <= positions && link[static_cast<std::size_t>(at)] >= 0; ++step) {
      const int target = link[static_cast<std::size_t>(at)];
      visited[static_cast<std::size_t>(at)] = visited[static_cast<std::size_t>(target)] = 1;
      sum += turn[static_cast<std::size_t>(at)];
      at = target ^ mode;
      if (at >= positions) break;
      if (at == i) {
        closed = true;
        break;
      }
    }
    if (closed && sum % 3 != 0) summands.push_back(3 - sum % 3);
  }
  return summands;
}

void TTriangulationStore::ReportLensSummands(const std::vector<int>& summands, int mode) {
  for (int k : summands) {
    messages_->Message("L(3%s %d) summand\n", mode == 2 ? "," : ";", k);
    lensSummand_ = true;
  }
}

int TTriangulationStore::CheckLensSummand(int dart, int mode) {
  const std::vector<int> summands = LensSummandsAround(dart, mode);
  ReportLensSummands(summands, mode);
  return static_cast<int>(summands.size());
}

int TTriangulationStore::ContractEdge(int a) {
  const int order = Edge(EdgeOf(a)).order;
  if (!DistinctAround(a, order)) return -1;
  std::vector<int>& ends = scratch_.ends;
  const int vertices = NumberVertices(ends, scratch_.vertexWork);
  const int edge = EdgeOf(a);
  if (ends[static_cast<std::size_t>(2 * edge)] == ends[static_cast<std::size_t>(2 * edge + 1)]) return -1;
  const std::vector<int> lens = LensSummandsAround(a, 1);
  std::vector<int> ring(static_cast<std::size_t>(order));
  ring[0] = a;
  for (int k = 1; k < order; ++k) ring[static_cast<std::size_t>(k)] = Next(ring[static_cast<std::size_t>(k - 1)]);
  const int kept = Next(a ^ 2) ^ 1;
  const TSavedState saved(*this);
  // One tetrahedron after the other: a face glued to a face of the ring is
  // carried on through the ring by the gluings made before it.
  for (int b : ring) Glue(Next(b ^ 2) ^ 1, Next(b ^ 3) ^ 1);
  for (int b : ring) RemoveTetrahedron(b);
  if (!FinishMove(saved)) return -1;
  const int left = NumberVertices(ends, scratch_.vertexWork);
  if (left != vertices - 1 || left != EdgeCount() - TetrahedronCount()) {
    Restore(saved);
    SortEdgesByOrder();
    return -1;
  }
  ReportLensSummands(lens, 1);
  if (TetrahedronCount() == 0) return 0;
  return position_[static_cast<std::size_t>(kept / 12)] >= 0 ? kept : TetrahedronDart(0);
}

bool TTriangulationStore::HasOneVertex(std::vector<int>& work) const {
  // The usual answer after a simplification is one, known as soon as the
  // last join is made.
  const std::size_t corners = static_cast<std::size_t>(4 * TetrahedronCount());
  if (corners == 0) return false;
  work.resize(corners);
  return JoinCorners(std::span<int>(work.data(), corners), true) == 1;
}

int TTriangulationStore::ContractOneEdge() {
  // With one vertex no edge has two ends to bring together.
  if (HasOneVertex(scratch_.vertexWork)) return 0;
  std::vector<int>& ends = scratch_.candidateEnds;
  NumberVertices(ends, scratch_.vertexWork);
  std::vector<int>& candidates = scratch_.candidates;
  candidates.clear();
  for (int e = 0; e < EdgeCount(); ++e) {
    if (ends[static_cast<std::size_t>(2 * e)] != ends[static_cast<std::size_t>(2 * e + 1)]) candidates.push_back(Edge(e).dart);
  }
  for (int dart : candidates) {
    ThrowIfStopRequested();
    if (ContractEdge(dart) >= 0) return 1;
  }
  return 0;
}

void TTriangulationStore::CompactIds() {
  // Renumbers the live tetrahedra by their positions, as writing the dart
  // cycles and building from them would: the edges keep their order,
  // orders, parameters and classes (a cycle read back from its
  // representative gives each dart its old orientation bit), every
  // tetrahedron turns positive, and a lens summand stays found.
  const std::size_t count = tetrahedra_.size();
  std::vector<int>& next = scratch_.classes;
  next.resize(12 * count);
  std::vector<int>& classes = scratch_.sortFrom;
  classes.resize(6 * count);
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t id = static_cast<std::size_t>(tetrahedra_[p]);
    for (std::size_t code = 0; code < 12; ++code) {
      const int n = next_[12 * id + code];
      // A live dart's next is a dart (not negative): its code kept, its
      // tetrahedron's id turned into the position.
      if (n >= 0) {
        const unsigned at = static_cast<unsigned>(n) / 12u;
        next[12 * p + code] = static_cast<int>(static_cast<unsigned>(n) + 12u * (static_cast<unsigned>(position_[at]) - at));
      } else {
        next[12 * p + code] = 12 * position_[static_cast<std::size_t>(n / 12)] + n % 12;
      }
    }
    std::copy_n(edgeClass_.begin() + static_cast<std::ptrdiff_t>(6 * id), 6, classes.begin() + static_cast<std::ptrdiff_t>(6 * p));
  }
  for (TEngineEdge& edge : edges_) edge.dart = 12 * position_[static_cast<std::size_t>(edge.dart / 12)] + edge.dart % 12;
  next_.swap(next);
  edgeClass_.swap(classes);
  position_.resize(count);
  std::iota(position_.begin(), position_.end(), 0);
  std::iota(tetrahedra_.begin(), tetrahedra_.end(), 0);
  orientation_.assign(count, 1);
}

void TTriangulationStore::SimplifyTriangulation() {
  SortEdgesByOrder();
  ReduceLowOrderEdges();
  // Each turn that goes on has removed a tetrahedron.
  for (;;) {
    ThrowIfStopRequested();
    if (FourFourSearch() > 0) continue;
    while (ContractOneEdge() == 1) {
    }
    if (ReduceLowOrderEdges() == 0) break;
  }
  CompactIds();
  SortEdgesByOrder();
}
