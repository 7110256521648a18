// The subcomplex of a spine made of chosen 2-cells, and the test that it is a
// closed surface.
//
// A plate-degree-1 candidate of the surface search chooses a set of 2-cells;
// its surface is the union of the chosen cells. It is a closed surface
// exactly when every edge it keeps lies on two chosen wings (an edge on
// none leaves the union with its last cell). These two routines build that
// union as a complex of its own and test it, edge by edge, the way the
// search's edge equations test the counts; the search itself never builds
// rejected candidates.
#pragma once

#include <cstdint>
#include <span>

class TComplex;
class TSpine;

// The complex := a copy of the spine without its thickening, less every 2-cell
// whose digit is 0 (digit i stands for the i-th 2-cell in list order; cells
// past the end of the digits count as 0), together with the edges and
// vertices no cell is left on. No connectivity test.
void SubcomplexOfCells(TComplex& complex, const TSpine& spine, std::span<const std::uint8_t> digits);

// 1 when every edge of the complex has valency 2. Otherwise 0, and skip :=
// the smallest of (the spine's 2-cell count - 1) and the per-edge values of
// the edges of another valency; an edge's value is read at the edge's
// ordinal among the spine's edges in list order, the edge being found by its
// number (the spine's edges must be numbered distinctly, as after a
// renumbering). With the largest wing cell of each edge as its value, skip is
// the digit the search's counter can jump past.
int CheckClosedSubcomplex(const TComplex& complex, const TSpine& spine, std::span<const int> perEdge,
                          int& skip);
