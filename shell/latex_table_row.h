// One row of a LaTeX table of spines, for papers that list a census:
//   $T<v>^{<c>}_{<k>}$ & <dehydrated description> & <H_1> & -- \\ \hline
// with v the number of vertices of the spine's dual triangulation (the
// boundary spheres of its thickening), c its complexity (its true vertices)
// and k the row's number from 1.
#pragma once

#include "foundation/output.h"

struct TOptionValues;

// Reads the spine text into a fresh spine and appends its row, number being
// the row's number from 0 (the row shows number + 1). 0, nothing written,
// when the text gives no connected special spine that thickens; 1 otherwise.
// The description is empty for a spine the dehydrated form cannot hold (more
// than 25 vertices).
int LatexTableRow(TOutput& output, const char* spineText, unsigned number, const TOptionValues& options);
