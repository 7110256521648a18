/*
 * Works on a copy of the complex, so the original never changes. It applies vertex, edge and
 * needle removals to the copy until none of them succeeds. It then returns 1 only when exactly one
 * cell remains and that cell's algebraic passage count through every edge is 0.
 */
#include "moves/orientable_cell_reduction.h"

#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/object_header.h"
#include "moves/reduction.h"

int ReducesToOrientableCell(const TComplex& complex) {
  TComplex scratch;
  complex.CopyTo(scratch);
  // Each removal takes away a vertex, an edge or a cell, so this ends.
  for (;;) {
    ThrowIfStopRequested();
    if (RemoveSuperfluousVertex(scratch) != 0) continue;
    if (RemoveSuperfluousEdge(scratch) != 0) continue;
    if (RemoveNeedle(scratch) != 0) continue;
    break;
  }
  const TObjectManager& objects = scratch.Objects();
  if (objects.CountOfKind(kCellKind) != 1) return 0;
  const TObjectHeader* cell = nullptr;
  for (int i = 0; i < objects.Count() && cell == nullptr; ++i)
    if (ObjectKind(objects.At(i)) == kCellKind) cell = objects.At(i);
  for (int i = 0; i < objects.Count(); ++i) {
    const TObjectHeader* object = objects.At(i);
    if (ObjectKind(object) == kEdgeKind && CellAlgebraicPassages(cell, object) != 0) return 0;
  }
  return 1;
}
