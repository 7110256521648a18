/*
 * Answers two questions about a thickened spine by walking its object list: which boundary vertex
 * at an edge's end is not reached by that edge's own sides, and whether a symmetry map moves a
 * chosen cell's plus copy across the first boundary surface. Both functions find thick edges
 * through ThickEdgeOfEdge, a linear scan of all objects. SymmetrySwapsSides also lists the cells
 * in object order, and a cell's place in that list is the index it has in map.cellImage. Both
 * return a null handle or 0 whenever a lookup or a range check fails.
 */
#include "recognition/spine_symmetry_sides.h"

#include <algorithm>
#include <vector>

#include "model/complex.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "model/vertex.h"

namespace {

// The thick edge of a spine edge, found by the edge it thickens.
const TObjectHeader* ThickEdgeOfEdge(const TSpine& spine, const TObjectHeader* edge) {
  // Each call scans every object, so a lookup costs the object count; null means no thick edge
  // refers to this edge, as in a spine that was never thickened.
  const TObjectManager& objects = spine.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* o = objects.At(i);
    if (ObjectKind(o) == kThickEdgeKind && TThickEdge::Edge(o).Object() == edge) return o;
  }
  return nullptr;
}

// An invalid handle counts as off the surface, so a cell whose thick part is missing reads as
// having both copies off S.
bool OnSurface(const TComplex* surface, const THandle& object) {
  return object.IsValid() && ComplexContains(surface, object.Object());
}

}  // namespace

THandle FindBoundaryVertexAtEdgeEnd(const TSpine& spine, const TObjectHeader* edge, int end) {
  if (edge == nullptr || (end != 1 && end != 2)) return THandle();
  const TObjectHeader* thick = ThickEdgeOfEdge(spine, edge);
  if (thick == nullptr) return THandle();
  std::vector<const TObjectHeader*> reached;
  // At most three sides are read, whatever the valency. reached gets the boundary vertex at end
  // `end` of each valid side, and these are the vertices ruled out below.
  for (int k = 0; k < TEdge::Valency(edge) && k < 3; ++k) {
    const THandle side = TThickEdge::Side(thick, k);
    if (side.IsValid()) reached.push_back(TEdge::End(side, end).Object());
  }
  const THandle vertex = TEdge::End(edge, end);
  if (!vertex.IsValid()) return THandle();
  const TObjectHeader* other = nullptr;
  // Only the first edge at the vertex that differs from `edge` is used; if every slot holds `edge`
  // itself, there is no other edge and the result is null.
  for (int i = 0; i < TVertex::Valency(vertex) && other == nullptr; ++i) {
    const THandle f = TVertex::EdgeAt(vertex, i);
    if (f.IsValid() && f.Object() != edge) other = f.Object();
  }
  if (other == nullptr) return THandle();
  const TObjectHeader* otherThick = ThickEdgeOfEdge(spine, other);
  if (otherThick == nullptr) return THandle();
  // An end number of 0 is taken to mean both ends of `other` lie at the vertex, so both side ends
  // are tried.
  const int k = TEdge::EndNumber(other, vertex);
  const std::vector<int> ends = k == 0 ? std::vector<int>{1, 2} : std::vector<int>{k};
  for (int s = 0; s < 3; ++s) {
    const THandle side = TThickEdge::Side(otherThick, s);
    if (!side.IsValid()) continue;
    for (int sideEnd : ends) {
      THandle candidate = TEdge::End(side, sideEnd);
      // Sides are tried in order 0 to 2, and within a side in the order of `ends`; the first end
      // that is not already in reached is returned.
      if (candidate.IsValid() && std::find(reached.begin(), reached.end(), candidate.Object()) == reached.end())
        return candidate;
    }
  }
  return THandle();
}

int SymmetrySwapsSides(const TSpine& spine, const TSymmetryMap& map) {
  if (spine.BoundaryCount() == 0) return 0;
  const TComplex* surface = spine.BoundarySurfaceAt(0);
  const TObjectManager& objects = spine.Objects();
  std::vector<const TObjectHeader*> cells;
  const TObjectHeader* edge = nullptr;
  // The cells are kept in object order because a cell's position here is its index into
  // map.cellImage; only the first edge in that order is used.
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* o = objects.At(i);
    if (ObjectKind(o) == kCellKind) cells.push_back(o);
    if (ObjectKind(o) == kEdgeKind && edge == nullptr) edge = o;
  }
  if (edge == nullptr || TEdge::Valency(edge) == 0) return 0;
  auto copies = [&](const TObjectHeader* cell, bool& plus, bool& minus) {
    const THandle thick = ThickCellOfCell(spine, cell);
    plus = OnSurface(surface, TThickCell::Part(thick, 2));
    minus = OnSurface(surface, TThickCell::Part(thick, 3));
  };
  // Passages are capped at three, the same cap FindBoundaryVertexAtEdgeEnd uses for sides.
  const int valency = std::min(TEdge::Valency(edge), 3);
  const TObjectHeader* chosen = nullptr;
  const TObjectHeader* previous = nullptr;
  for (int i = 0; i < valency && chosen == nullptr; ++i) {
    const TObjectHeader* cell = TEdge::CellAt(edge, i).Object();
    // Only a cell that repeats the one just before it is skipped; a cell seen two passages earlier
    // is tested again.
    if (cell == previous) continue;
    previous = cell;
    bool plus = false, minus = false;
    copies(cell, plus, minus);
    // plus == minus holds both when the two copies lie on S and when both lie off it.
    if (plus == minus) chosen = cell;
  }
  // If no passage qualifies, the last passage read is used; with valency 5 that is passage 2,
  // since valency is capped at 3.
  if (chosen == nullptr) chosen = TEdge::CellAt(edge, valency - 1).Object();
  const auto at = std::find(cells.begin(), cells.end(), chosen);
  if (at == cells.end()) return 0;
  const std::size_t ordinal = static_cast<std::size_t>(at - cells.begin());
  // A map entry that is missing or outside the cell list gives 0, the same result as a map that
  // fixes the cell.
  if (ordinal >= map.cellImage.size()) return 0;
  const int imageOrdinal = map.cellImage[ordinal];
  if (imageOrdinal < 0 || imageOrdinal >= static_cast<int>(cells.size())) return 0;
  const TObjectHeader* image = cells[static_cast<std::size_t>(imageOrdinal)];
  if (image == chosen) return 0;
  bool chosenPlus = false, chosenMinus = false, imagePlus = false, imageMinus = false;
  copies(chosen, chosenPlus, chosenMinus);
  copies(image, imagePlus, imageMinus);
  // Example: the chosen cell's plus copy lies on S and the image's plus copy lies off it, so the
  // result is 1; only the plus copies are compared.
  return chosenPlus != imagePlus ? 1 : 0;
}
