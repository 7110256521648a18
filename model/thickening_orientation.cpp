/*
 * Decides whether a thickened spine's manifold is orientable by keeping the spine's edges in a
 * union-find where each node also stores a parity relative to its parent. AddCell relates every
 * passage's edge to the cell's first edge. Join either merges two classes or, when both ends are
 * already in one class with the opposite parity, marks that class as conflicting. Orientability
 * reads the conflict flag of the class that holds the first vertex's first edge. A rejected cell,
 * or a call to Decline, turns the answer into -1.
 */
#include "model/thickening_orientation.h"

#include <cstddef>
#include <utility>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/object_kinds.h"
#include "model/vertex.h"

void TThickeningOrientation::AddCell(const TObjectHeader* cell, const std::vector<signed char>& forward,
                                     TStopPoll& poll) {
  const TCell* c = TCell::Of(cell);
  // Only type-1 cells are read; a cell of any other type, or with an empty boundary, counts as
  // length 0 and is refused.
  const int length = c == nullptr || c->type != 1 ? 0 : c->boundaryEdges.Count();
  if (length == 0 || forward.size() != static_cast<std::size_t>(length)) {
    incomplete_ = true;
    return;
  }
  poll.Steps(static_cast<unsigned>(length));
  int first = -1;
  int firstParity = 0;
  for (int i = 0; i < length; ++i) {
    const TObjectHeader* edge = c->boundaryEdges.At(i);
    if (edge == nullptr) {
      incomplete_ = true;
      return;
    }
    // Parity 0 stands for sign +1. For example, direction 2 with forward 0 gives 1 ^ 1 = 0, the
    // same sign as direction 1 with forward 1.
    const int parity = (c->directions.ValueAt(i) == 2 ? 1 : 0) ^ (forward[static_cast<std::size_t>(i)] != 0 ? 0 : 1);
    const int node = NodeOf(edge);
    if (i == 0) {
      first = node;
      firstParity = parity;
    } else {
      // Tying each passage to the first one is enough, because the classes are transitive.
      Join(first, node, firstParity ^ parity);
    }
  }
}

void TThickeningOrientation::Reserve(std::size_t edges) {
  nodeOf_.Reserve(edges);
  parent_.reserve(edges);
  parity_.reserve(edges);
  size_.reserve(edges);
  conflict_.reserve(edges);
}

int TThickeningOrientation::Orientability(const TComplex& spine) const {
  if (incomplete_) return -1;
  const TObjectManager& objects = spine.Objects();
  for (int k = 0; k < objects.Count(); ++k) {
    const TObjectHeader* vertex = objects.At(k);
    if (vertex == nullptr || vertex->kind != kVertexKind) continue;
    const int* node = nodeOf_.Find(TVertex::EdgeAt(vertex, 0).Object());
    if (node == nullptr) return -1;
    int parity = 0;
    // The answer comes from the first vertex found; nodeOf_ stores node + 1, so 0 can mean absent.
    return conflict_[static_cast<std::size_t>(Find(*node - 1, parity))] ? 0 : 1;
  }
  return -1;
}

int TThickeningOrientation::NodeOf(const TObjectHeader* edge) {
  int& node = nodeOf_[edge];
  if (node == 0) {
    parent_.push_back(static_cast<int>(parent_.size()));
    parity_.push_back(0);
    size_.push_back(1);
    conflict_.push_back(false);
    node = static_cast<int>(parent_.size());
  }
  return node - 1;
}

// The root of x's class and x's parity relative to it; the path is made to
// point at the root on the way (parities composed).
int TThickeningOrientation::Find(int x, int& parity) const {
  int root = x;
  int total = 0;
  while (parent_[static_cast<std::size_t>(root)] != root) {
    total ^= parity_[static_cast<std::size_t>(root)];
    root = parent_[static_cast<std::size_t>(root)];
  }
  parity = total;
  int at = x;
  int toRoot = total;
  // toRoot is the parity from at to the root; step removes at's own link before moving on to the
  // next node.
  while (at != root && parent_[static_cast<std::size_t>(at)] != root) {
    const int next = parent_[static_cast<std::size_t>(at)];
    const int step = parity_[static_cast<std::size_t>(at)];
    parent_[static_cast<std::size_t>(at)] = root;
    parity_[static_cast<std::size_t>(at)] = static_cast<signed char>(toRoot);
    toRoot ^= step;
    at = next;
  }
  return root;
}

// o(a) o(b) = (-1)^parity; a class that would need both is marked.
void TThickeningOrientation::Join(int a, int b, int parity) {
  int pa = 0;
  int pb = 0;
  int ra = Find(a, pa);
  int rb = Find(b, pb);
  if (ra == rb) {
    if ((pa ^ pb) != parity) conflict_[static_cast<std::size_t>(ra)] = true;
    return;
  }
  // Union by size. If a is 1 from ra, b is 0 from rb and parity is 0, then rb gets parity 1, so
  // that pa ^ pb ^ parity holds.
  if (size_[static_cast<std::size_t>(ra)] < size_[static_cast<std::size_t>(rb)]) std::swap(ra, rb);
  parent_[static_cast<std::size_t>(rb)] = ra;
  parity_[static_cast<std::size_t>(rb)] = static_cast<signed char>(pa ^ pb ^ parity);
  size_[static_cast<std::size_t>(ra)] += size_[static_cast<std::size_t>(rb)];
  // A conflict in the absorbed class survives the merge.
  if (conflict_[static_cast<std::size_t>(rb)]) conflict_[static_cast<std::size_t>(ra)] = true;
}
