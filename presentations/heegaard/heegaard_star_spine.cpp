// The star road of the genus-2 spine builder: the spine of a diagram in star
// form (heegaard_star_complex.cpp glues its details).
//
// The details glue into a spine with one true vertex per detail. A copy of
// it is kept; then each handle is opened by removing the two cells around
// the edge of its first detail's face 1, and the cell reductions unite the
// cells that met only there. The opened spine is thickened: on success its
// ring is numbered by the boundary, so that a reader sees which cells face
// which side. The two reference cells (around the ring's first detail) are
// cells 1 and 2; the ring's vertices are 1 .. n in ring order; walking the
// ring, the cells around the edge from each ring vertex to the one before get
// the numbers from 3 upward when one of their two copies lies in the
// boundary surface of the first reference cell's "-" copy, and from
// n/2 + 2 upward otherwise; every edge is then named "v<i>v<j>" after the
// numbers of its two ends. Cells that meet the ring nowhere keep the number
// -1. When the opened spine cannot be thickened, the copy is put back: the
// spine of the details as they were glued, without the removals.
//
// Either way the result is the spine of a manifold with boundary as a rule
// (the details' triangulation has vertices whose links are tori, not
// spheres): every command treats it as it treats any spine with boundary.
//
// Cost: linear in the arc counts (the thickening and the reductions are).
#include <string>

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/edge.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/vertex.h"
#include "moves/cell_reductions.h"
#include "presentations/heegaard/heegaard_complex.h"
#include "presentations/heegaard/heegaard_diagram.h"

namespace {

// The number of a cell around the ring: through its thick cell, so that its
// two copies carry it too.
void NumberThroughThickCell(TThickCellFinder& thick, TObjectHeader* cell, int number) {
  const THandle thickCell = thick.Of(cell);
  if (thickCell.IsValid()) TThickCell::SetNumber(thickCell, number);
}

// Numbers the cells and vertices of the ring on the thickened spine and
// names every edge after its ends (see the essay above). A reference cell or
// a ring vertex that the reductions took away is passed over.
void NumberStarRing(TSpine& spine, const THeegaardStarBuild& build) {
  TObjectManager& objects = spine.Objects();
  const int n = static_cast<int>(build.ring.size());
  if (n == 0) return;
  TThickCellFinder thick(spine);
  TStopPoll poll;
  THandle reference[2];
  for (int k = 0; k < 2; ++k) {
    if (objects.Contains(build.reference[k])) reference[k] = thick.Of(build.reference[k]);
  }
  const TComplex* surface =
      reference[0].IsValid() ? spine.BoundarySurfaceOf(TThickCell::Part(reference[0], 3)) : nullptr;
  for (TObjectHeader* cell = objects.First(kCellKind); cell != nullptr; cell = objects.Next(cell)) {
    poll.Step();
    NumberThroughThickCell(thick, cell, -1);
  }
  if (reference[0].IsValid()) TThickCell::SetNumber(reference[0], 1);
  if (reference[1].IsValid()) TThickCell::SetNumber(reference[1], 2);
  int p = 2;
  int q = n / 2 + 1;
  THandle previous = TDetail::Vertex(build.ring[static_cast<std::size_t>(n - 1)]);
  for (int i = 0; i < n; ++i) {
    poll.Step();
    const THandle vertex = TDetail::Vertex(build.ring[static_cast<std::size_t>(i)]);
    if (objects.Contains(vertex)) {
      vertex.SetNumber(i + 1);
      const THandle edge = TVertex::CommonEdge(vertex, previous);
      for (int k = 0; k < 3 && edge.IsValid(); ++k) {
        const THandle cell = TEdge::CellAt(edge, k);
        if (!cell.IsValid() || cell.Equals(build.reference[0]) || cell.Number() != -1) continue;
        const THandle thickCell = thick.Of(cell);
        if (!thickCell.IsValid()) continue;
        const bool facing = surface != nullptr && (surface->Objects().Contains(TThickCell::Part(thickCell, 3)) ||
                                                   surface->Objects().Contains(TThickCell::Part(thickCell, 2)));
        TThickCell::SetNumber(thickCell, facing ? ++p : ++q);
      }
    }
    previous = vertex;
  }
  // Numbers are written as unsigned, as the names of the other presentations
  // are: a vertex off the ring keeps its detail's number.
  for (TObjectHeader* edge = objects.First(kEdgeKind); edge != nullptr; edge = objects.Next(edge)) {
    poll.Step();
    const std::string name = "v" + std::to_string(static_cast<unsigned>(TEdge::End(edge, 1).Number())) + "v" +
                             std::to_string(static_cast<unsigned>(TEdge::End(edge, 2).Number()));
    THandle(edge).SetName(nullptr, name.c_str());
  }
}

}  // namespace

int THeegaardDiagram::BuildStarSpine(TSpine& spine) {
  // A diagram that breaks the star form's conditions is refused, and its
  // numbers, which describe no star form, are cleared to the empty plain
  // diagram rather than left for a caller to go on with.
  if (!StarFormAllowed(*this)) {
    SetFromFour(0, 0, 0, 0, 0, 0);
    return 0;
  }
  TDetailsDescription description;
  THeegaardStarBuild build;
  GlueHeegaardStarDetails(*this, description, build);
  if (description.BuildSpine(spine, 2) == 0) return 0;
  FindStarReferenceCells(build);
  TSpine closed;
  spine.CopyTo(closed);
  RemoveStarHandleCells(spine, build);
  RunCellReductions(spine);
  if (spine.Thicken(1) == 1) {
    NumberStarRing(spine, build);
  } else {
    // The opened spine has no thickening: the spine of the glued details
    // stands, its cells and edges as they were built.
    closed.CopyTo(spine);
  }
  spine.RemoveThickObjects();
  if (spine.MoleculeTable() != nullptr) spine.MoleculeTable()->Clear();
  spine.Objects().SortKindByNumber(kVertexKind);
  spine.Objects().SortKindByNumber(kCellKind);
  for (TObjectHeader* detail = description.Objects().First(kDetailKind); detail != nullptr;
       detail = description.Objects().Next(detail)) {
    TDetail::SetMark(detail, 0);
  }
  spine.SetSourceKind(kSourceHeegaardDiagram);
  return 1;
}
