// Spines with a hole: a thickened spine without one of its 2-cells and that
// cell's thick cell. The manifold loses the 2-handle the cell stood for, and
// the cells that ran along the cell's edges get free arcs: material for the
// collapsing and cutting moves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/spine.h"
#include "model/thickcell.h"
#include "moves/move_types.h"
#include "support/spine_checker.h"

// For each cell of the thickened spine in turn: a copy of it with that cell
// and its thick cell removed (under the cutting's creation tag), which the
// checker passes, handed to body(spine, checker); cells where that does not
// go are passed over. The seed names the spine in the trace.
template <typename TBody>
void ForEachCellHole(TSpine& original, unsigned seed, TBody&& body) {
  for (int i = 0; i < original.Objects().CountOfKind(kCellKind); ++i) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " cell " + std::to_string(i));
    TSpine spine;
    original.CopyTo(spine);
    spine.Objects().SetCreationTag(kMoveCutting);
    if (spine.RemoveThickCell(ThickCellOfCell(spine, spine.NthCell(i))) != 1) continue;
    TSpineChecker checker(spine);
    if (!checker.Check(spine)) continue;
    body(spine, checker);
  }
}
