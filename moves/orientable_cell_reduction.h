// Whether a 2-complex reduces, by the cell reductions alone, to a single
// orientable cell.
//
// The cell reductions (moves/reduction.h) unite different cells across
// edges of valency 2, drop superfluous vertices and contract needles; none
// of them changes the homotopy type of the complex. When they leave exactly
// one cell through each of whose edges the cell passes as often along as
// against, the complex is a connected orientable closed surface, or a
// surface with extra edges the single cell meets in cancelling pairs. This is
// the test the model's own surface test (TComplex::IsOrientableSurface) makes
// for closed surfaces, here without the closed-surface requirement, for any
// complex. It lives with the moves because it needs their reductions.
#pragma once

class TComplex;

// 1 when the reductions leave exactly one cell and every edge of it has net
// passage count 0; 0 otherwise (an empty complex, several cells, an edge
// passed more often one way). Works on a copy: the complex is not changed.
// Cost: linear passes over the copy per reduction, so quadratic at worst.
// Polls the stop flag (TComputationStopped).
int ReducesToOrientableCell(const TComplex& complex);
