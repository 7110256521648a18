/*
 * Finds, on a boundary torus whose edges carry coordinate labels, the two vertices where the three
 * coordinate arcs meet, and traces each arc as a chain of edge numbers between them.
 * TraceTorusCoordinateCurves picks the wanted torus among the boundary surfaces of class 2, sets
 * coordinates when every label is zero, and passes it to TraceTorusCurves. That one takes the
 * first two valency-3 vertices whose edges are all labelled and sorts the edges at one of them
 * into first, second and diagonal arcs. It then walks each arc to the other vertex by matching
 * absolute labels. Each failure writes its reason to *error and returns false.
 */
#include "research/torus_curves.h"

#include <cstdlib>

#include "foundation/stop_poll.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/vertex.h"
#include "moves/torus_coordinates.h"

namespace {

bool Labelled(const TObjectHeader* edge) { return !TEdge::LabelsAreZero(edge); }

// A vertex of valency 3 whose three edges all carry some label.
bool IsMeetingPoint(const TObjectHeader* vertex) {
  if (TVertex::Valency(vertex) != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!Labelled(TVertex::EdgeAt(vertex, i).Object())) return false;
  }
  return true;
}

struct TArcs {
  TObjectHeader* first = nullptr;
  TObjectHeader* second = nullptr;
  TObjectHeader* diagonal = nullptr;
};

// The three edges at the vertex by their labels; false when the first arc's
// edge does not leave the vertex with a positive first coordinate.
bool Classify(const TObjectHeader* vertex, TArcs& arcs) {
  // Reset, so no edge from an earlier call survives a failed classification.
  arcs = TArcs{};
  bool accepted = false;
  for (int i = 0; i < 3; ++i) {
    TObjectHeader* edge = TVertex::EdgeAt(vertex, i).Object();
    const int l0 = TEdge::Label(edge, 0);
    const int l1 = TEdge::Label(edge, 1);
    // Both labels nonzero makes the diagonal, label 0 alone the first arc, anything else the
    // second; a repeated kind overwrites its slot and leaves another null, which fails the test
    // below.
    if (l0 != 0 && l1 != 0) {
      arcs.diagonal = edge;
    } else if (l0 != 0) {
      arcs.first = edge;
      // The sign of label 0 is turned by the edge's direction: with l0 = -1 and the vertex at end
      // 2, (-1)(-1) = 1, which is accepted.
      const int orientation = TEdge::End(edge, 1).Object() == vertex ? 1 : -1;
      accepted = l0 * orientation >= 1;
    } else {
      arcs.second = edge;
    }
  }
  return accepted && arcs.first != nullptr && arcs.second != nullptr && arcs.diagonal != nullptr;
}

// The edges from start along firstEdge to end, continuing at every vertex on
// the other edge with the same absolute labels. False when no edge continues
// or the walk runs longer than the torus has edges (it never reaches end).
bool TraceTorusCurve(const TObjectHeader* start, TObjectHeader* firstEdge, const TObjectHeader* end, int edgeCount,
              std::vector<int>& numbers) {
  numbers.clear();
  const TObjectHeader* vertex = start;
  TObjectHeader* edge = firstEdge;
  while (true) {
    // Checked before the push, so a walk that cycles without meeting end stops after edgeCount + 1
    // numbers.
    if (static_cast<int>(numbers.size()) > edgeCount) return false;
    numbers.push_back(ObjectNumber(edge));
    const TObjectHeader* a = TEdge::End(edge, 1).Object();
    const TObjectHeader* b = TEdge::End(edge, 2).Object();
    vertex = a == vertex ? b : a;
    if (vertex == end) return true;
    const int l0 = std::abs(TEdge::Label(edge, 0));
    const int l1 = std::abs(TEdge::Label(edge, 1));
    TObjectHeader* next = nullptr;
    // The first other edge with the same absolute labels is taken; any later match is ignored.
    for (int i = 0; i < TVertex::Valency(vertex) && next == nullptr; ++i) {
      TObjectHeader* other = TVertex::EdgeAt(vertex, i).Object();
      if (other != edge && std::abs(TEdge::Label(other, 0)) == l0 && std::abs(TEdge::Label(other, 1)) == l1) {
        next = other;
      }
    }
    if (next == nullptr) return false;
    edge = next;
  }
}

}  // namespace

bool TraceTorusCurves(TComplex& torus, TTorusCurves& curves, std::string* error) {
  TObjectManager& objects = torus.Objects();
  TObjectHeader* p = nullptr;
  TObjectHeader* q = nullptr;
  for (int i = 0;; ++i) {
    TObjectHeader* vertex = objects.NthOfKind(kVertexKind, i);
    if (vertex == nullptr) break;
    if (!IsMeetingPoint(vertex)) continue;
    (p == nullptr ? p : q) = vertex;
    if (q != nullptr) break;
  }
  if (q == nullptr) {
    *error = "the torus has no two vertices where the three coordinate arcs meet";
    return false;
  }
  TArcs arcs;
  if (!Classify(p, arcs)) {
    // The roles swap when p fails, so the arcs always start at the vertex that classifies, and
    // curves.p names that vertex.
    std::swap(p, q);
    if (!Classify(p, arcs)) {
      *error = "the coordinate arcs do not leave either meeting vertex as a basis";
      return false;
    }
  }
  const int edgeCount = objects.CountOfKind(kEdgeKind);
  curves.torusNumber = ObjectNumber(torus.Component().Object());
  curves.p = ObjectNumber(p);
  curves.q = ObjectNumber(q);
  const std::pair<TObjectHeader*, std::vector<int>*> traces[] = {
      {arcs.first, &curves.first}, {arcs.second, &curves.second}, {arcs.diagonal, &curves.diagonal}};
  for (const auto& [edge, numbers] : traces) {
    ThrowIfStopRequested();
    if (!TraceTorusCurve(p, edge, q, edgeCount, *numbers)) {
      *error = "a coordinate arc from edge " + std::to_string(ObjectNumber(edge)) + " breaks off before it meets the other vertex";
      return false;
    }
  }
  return true;
}

bool TraceTorusCoordinateCurves(TSpine& spine, int torus, TTorusCurves& curves, std::string* error) {
  // Thicken is called only when the spine is not thickened already, and only a return of 1 counts
  // as success.
  if (!spine.IsThickened() && spine.Thicken(1) != 1) {
    *error = "the spine does not thicken";
    return false;
  }
  TComplex* chosen = nullptr;
  int tori = 0;
  for (int i = 0; i < spine.BoundaryCount(); ++i) {
    TComplex* surface = spine.BoundarySurfaceAt(i);
    if (surface == nullptr || surface->SurfaceClass() != 2) continue;
    // The index counts tori alone, so torus 1 picks the second surface of class 2. The loop still
    // runs to the end, so the message gives the total.
    if (tori++ == torus) chosen = surface;
  }
  if (chosen == nullptr) {
    *error = "the spine has " + std::to_string(tori) + (tori == 1 ? " boundary torus" : " boundary tori") +
             ", not " + std::to_string(torus + 1);
    return false;
  }
  // The second test catches a torus that SetTorusCoordinates left with all labels zero.
  if (chosen->AllEdgeLabelsZero()) SetTorusCoordinates(spine, *chosen);
  if (chosen->AllEdgeLabelsZero()) {
    *error = "no coordinates can be chosen on the torus";
    return false;
  }
  return TraceTorusCurves(*chosen, curves, error);
}
