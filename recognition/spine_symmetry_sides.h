// Two questions about a thickened special spine and its symmetries: which
// boundary vertex lies at an end of an edge away from the edge's own sides,
// and whether a symmetry exchanges the two sides of the spine.
//
// At a vertex V of a special spine four edges meet, and the boundary of a
// small ball around V is a sphere cut by the six wings into four triangles:
// four boundary vertices of the thickening lie at V. The three sides of an
// edge e (the strips of boundary surface between its wings) end at three of
// them; the fourth is the one across from e, reached along the sides of
// another edge at V.
//
// The two copies of a 2-cell in the boundary (its plus and minus copy, one on
// each side of the cell) lie on one boundary surface or on two. A symmetry
// "swaps sides" when it carries a cell whose two copies are told apart by the
// first boundary surface S to a cell whose plus copy lies on the other side
// of S; the test looks at one cell only, chosen at the first edge.
#pragma once

#include "model/handle.h"
#include "recognition/spine_symmetries.h"

class TSpine;

// The boundary vertex at end 1 or 2 of the edge at which no side of the
// edge's own thick edge ends: the sides of the first other edge f at the end
// vertex are tried in order, at f's end there (end 1 then end 2 for a loop),
// and the first boundary vertex not reached by a side of the given edge is
// the answer. A null handle when none qualifies, when the spine is not
// thickened, or for an end other than 1 or 2.
THandle FindBoundaryVertexAtEdgeEnd(const TSpine& spine, const TObjectHeader* edge, int end);

// For a symmetry of a thickened spine onto itself: the cell at the first
// edge's passages 0, 1, 2 (a cell repeated at the next passage is passed
// over) whose plus and minus copies lie both on the first boundary surface S
// or both off it, else the cell at passage 2, is the chosen cell. 0 when the
// map sends it to itself; otherwise 1 exactly when one of the chosen cell's
// and its image's plus copies lies on S and the other does not. 0 for a spine
// without edges or boundary surfaces.
int SymmetrySwapsSides(const TSpine& spine, const TSymmetryMap& map);
