// Dipoles of crystallizations, and two scans of a spine that look for where a
// crystallization could be changed.
//
// A k-dipole of a coloured graph is a pair of vertices x, y joined by k
// edges whose colours form a set C, such that x and y lie in different
// components of the subgraph of the other colours. Cancelling it (joining
// the loose ends colour by colour) and inserting it leave the manifold of a
// crystallization unchanged. Here a dipole is inserted into the adjacency
// form by cutting one edge of colour a and one of colour b: the two new
// vertices x = 2n and y = 2n + 1 are joined by colour 0 and by every colour
// other than a and b, and take the loose ends of the cut edges. The result
// is a dipole exactly when the two cut edges lie on one {a, b}-coloured
// cycle (which the insertion splits in two); otherwise x and y share their
// {a, b}-cycle and the manifold may change.
#pragma once

#include "foundation/int_matrix.h"
#include "model/handle.h"

class TComplex;

// Inserts two vertices 2n and 2n + 1 into an adjacency form of w + 1 rows
// and 2n columns (CodeAdjacency), cutting the colour-a edge at vertex
// vertexA and the colour-b edge at vertex vertexB (the new even vertex 2n
// takes the odd end of each cut edge, the new odd vertex the even end). 1
// when inserted; 0 and nothing changed when a or b is not one of the colours
// 1..w, a = b, or a vertex is out of range.
int InsertDipole(TIntMatrix& adjacency, int a, int vertexA, int b, int vertexB);

// 1 when the colour-a edge at vertexA and the colour-b edge at vertexB lie on
// one {a, b}-coloured cycle of the adjacency form (the insertion above is
// then a dipole).
int OnOneBicolouredCycle(const TIntMatrix& adjacency, int a, int vertexA, int b, int vertexB);

// A cursor over pairs of passage positions of the long cells of a complex:
// the cell's position among the cells in list order, then positions p < q.
struct TLongCellCursor {
  int cell = 0;
  int first = 0;
  int second = 1;
};
// From the cursor on, the first cell with more than 5 passages and a pair of
// passage positions p < q on it, in the order cell, p, q; the cursor then
// stands on the next pair. 1 with *cell, *p and *q set; 0 when none is left.
int FindLongCellPair(const TComplex& complex, TLongCellCursor& cursor, THandle* cell, int* p, int* q);

// 1 when two different edges of valency 3 of the complex meet the same three
// cells (compared by their numbers, sorted; a cell counted once per wing);
// the first such pair in list order is handed back. 0 when there is none.
int FindEdgesWithSameCells(const TComplex& complex, THandle* first = nullptr, THandle* second = nullptr);
