/*
 * Boundary helpers for spine tests: the sorted Euler characteristics of the boundary surfaces of
 * every spine in a chain, and a test of one thick cell part's boundary surface.
 */
#include "support/boundary_characteristics.h"

#include <algorithm>

#include "model/complex.h"
#include "model/spine.h"
#include "model/thickcell.h"

std::vector<int> BoundaryCharacteristics(TSpine& spine) {
  std::vector<int> list;
  // Follows Next() through the chain. Sorting afterwards makes the list independent of boundary
  // order.
  for (TSpine* s = &spine; s != nullptr; s = s->Next())
    for (int i = 0; i < s->BoundaryCount(); ++i) {
      int euler = 0;
      s->BoundarySurfaceClass(s->BoundarySurfaceAt(i), &euler);
      list.push_back(euler);
    }
  std::sort(list.begin(), list.end());
  return list;
}

bool FacesLabelledTorus(TSpine& spine, int cell, int part) {
  THandle thick = ThickCellOfCell(spine, spine.NthCell(cell));
  TComplex* surface = spine.BoundarySurfaceOf(TThickCell::Part(thick, part));
  // A part with no boundary surface gives false; otherwise the surface must be of class 2 and have
  // some nonzero edge label.
  return surface != nullptr && surface->SurfaceClass() == 2 && !surface->AllEdgeLabelsZero();
}
