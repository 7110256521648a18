/*
 * Provides the molecule helpers the recognition code shares: 32-bit checked arithmetic on gluing
 * quads, edits of edges and vertices, gathering vertex and edge handles in table order, and
 * reordering a table by object numbers. Quad results go through Checked32, so any entry outside
 * the 32-bit range throws Out_of_Range instead of wrapping. GluingFrom reads an edge's gluing from
 * either end, and ExchangeEdgeEnds swaps both the ends and their slots so the two stay matched.
 * ReorderMoleculeObjects puts vertices first and edges next, each group in number order, and
 * checks for a stop request before every swap.
 */
#include "recognition/molecule_tools.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/vertex.h"

// Returns the value unchanged when it fits in 32 bits and throws Out_of_Range when it does not.
std::int32_t Checked32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    throw Out_of_Range(TInt64::FromLongLong(value), TInt64::FromInt(0), 88);
  return static_cast<std::int32_t>(value);
}

TIntQuad Inverted(const TIntQuad& m) {
  TIntQuad r;
  QuadInvertUnimodular(r, m);
  return r;
}

TIntQuad Product(const TIntQuad& x, const TIntQuad& y) {
  TIntQuad r;
  QuadProduct(r, x, y);
  return r;
}

// Negating in 64 bits lets Checked32 catch the negation of INT32_MIN instead of overflowing.
TIntQuad Negated(const TIntQuad& m) {
  return TIntQuad{Checked32(-static_cast<std::int64_t>(m.a)), Checked32(-static_cast<std::int64_t>(m.b)),
                  Checked32(-static_cast<std::int64_t>(m.c)), Checked32(-static_cast<std::int64_t>(m.d))};
}

TIntQuad GluingFrom(const TObjectHeader* edge, int side) {
  const TIntQuad m = TMoleculeEdge::GluingQuad(edge);
  // Reading from end 2 takes the inverse of the stored gluing; any other side takes it as stored.
  return side == 2 ? Inverted(m) : m;
}

void ForgetOpenToriGluings(TObjectTable& table) {
  for (const THandle& e : MoleculeEdges(table))
    if (TMoleculeEdge::EdgeType(e) == kVirtualMoleculeEdge) TMoleculeEdge::SetGluingValues(e, 0, 0, 0, 0);
}

void ExchangeEdgeEnds(TObjectHeader* edge) {
  TEdge* e = TEdge::Of(edge);
  // Anything that is not a molecule edge is left unchanged.
  if (e == nullptr || TMoleculeEdge::Of(edge) == nullptr) return;
  std::swap(e->end1, e->end2);
  // The end slots are swapped with the ends, so each end keeps its own slot.
  const int slot1 = TMoleculeEdge::EndSlot(edge, 1);
  TMoleculeEdge::SetEndSlot(edge, 1, TMoleculeEdge::EndSlot(edge, 2));
  TMoleculeEdge::SetEndSlot(edge, 2, slot1);
}

void ClearPairs(TObjectHeader* vertex) {
  // A solid-torus atom keeps its pairs; any other atom loses pair 0 until RemovePairAt returns 0.
  if (TMoleculeVertex::AtomType(vertex) == kSolidTorusAtom) return;
  while (TMoleculeVertex::RemovePairAt(vertex, 0) != 0) {
  }
}

namespace {

// The objects of a kind in a table's list, counted first so that the
// handles are gathered into one block instead of a growing vector (each
// growth copies the handles with their references).
std::size_t CountMoleculeObjectsOfKind(const TObjectList& objects, int kind) {
  std::size_t n = 0;
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* o = objects.At(i);
    if (o != nullptr && o->kind == kind) ++n;
  }
  return n;
}

}  // namespace

std::vector<THandle> MoleculeVertices(const TObjectTable& table) {
  std::vector<THandle> out;
  const TObjectList& objects = table.Objects();
  out.reserve(CountMoleculeObjectsOfKind(objects, kMoleculeVertexKind));
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* o = objects.At(i);
    if (o != nullptr && o->kind == kMoleculeVertexKind) out.emplace_back(o);
  }
  return out;
}

std::vector<THandle> MoleculeEdges(const TObjectTable& table) {
  std::vector<THandle> out;
  const TObjectList& objects = table.Objects();
  out.reserve(CountMoleculeObjectsOfKind(objects, kMoleculeEdgeKind));
  for (int i = 0; i < objects.Count(); ++i) {
    TObjectHeader* o = objects.At(i);
    if (o != nullptr && o->kind == kMoleculeEdgeKind) out.emplace_back(o);
  }
  return out;
}

// A loop occurs twice in a vertex's list but is kept once; edges keep the order of their first
// occurrence, and empty entries are skipped.
std::vector<THandle> DistinctEdges(const TObjectHeader* vertex) {
  std::vector<THandle> out;
  const int n = TVertex::Valency(vertex);
  for (int i = 0; i < n; ++i) {
    THandle e = TVertex::EdgeAt(vertex, i);
    if (e.Object() == nullptr) continue;
    if (std::none_of(out.begin(), out.end(), [&](const THandle& h) { return h.Object() == e.Object(); }))
      out.push_back(e);
  }
  return out;
}

void ReorderMoleculeObjects(TObjectTable& table) {
  std::vector<TObjectHeader*> order;
  order.reserve(static_cast<std::size_t>(table.Count()));
  // Each kind's block is sorted stably by number, so equal numbers keep table order; objects of
  // other kinds are not listed and end up after the edges.
  for (int kind : {static_cast<int>(kMoleculeVertexKind), static_cast<int>(kMoleculeEdgeKind)}) {
    const std::size_t first = order.size();
    for (int i = 0; i < table.Count(); ++i)
      if (table.At(i) != nullptr && table.At(i)->kind == kind) order.push_back(table.At(i));
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
                     [](const TObjectHeader* a, const TObjectHeader* b) { return ObjectNumber(a) < ObjectNumber(b); });
  }
  // The object for position p is found where it now sits and swapped in; positions before p are
  // already final, so each object moves at most once.
  for (int p = 0; p < static_cast<int>(order.size()); ++p) {
    // A stop request thrown here leaves the table partly reordered.
    ThrowIfStopRequested();
    const int at = table.IndexOf(order[static_cast<std::size_t>(p)]);
    if (at != p) table.SwapAt(p, at);
  }
}
