// The curves of an extended Heegaard diagram on the surface: their words in
// the arcs, whether any two of them leave the surface connected, and two
// small operations on the words.
//
// The curve cells of the diagram's complex (ext_heegaard_complex.h) run
// along arc edges; an arc of family j (joining the two cut curves other than
// j) is written j + 1 in a curve's word, positive in the first pair of pants
// and negative in the second. The three curves bound the discs of the second
// handlebody; for a Heegaard splitting of genus 2 they cut the surface into
// two pairs of pants, and then no two of them separate it. The test cuts the
// surface (the complex without its cut discs) open along two curve cells at
// a time, the third curve cell removed, and asks whether the remaining
// cells still form one piece.
#pragma once

#include <vector>

#include "presentations/heegaard/ext_heegaard_diagram.h"

class TComplex;
struct TObjectHeader;

// The words of the curves the diagram's complex traces, in the order of the
// curve cells: for every passage of a curve along an arc of family j, j + 1
// for an arc of the first pair of pants, -(j + 1) for one of the second.
std::vector<std::vector<int>> ExtHeegaardCurveWords(const TExtHeegaardDiagram& diagram);

// Cuts the surface open along a curve cell of the complex: every vertex the
// curve passes loses its edges and leaves the complex; the curve cell's
// passages are cut away one by one, and for each the first cell left around
// its edge takes a new edge in its place, the second keeps the old one; the
// curve cell leaves the complex, and the corners of every cell touched are
// joined afresh, which gives the doubled edges vertices of their own.
void CutOutCurveCell(TComplex& complex, TObjectHeader* curveCell);

// 1 when, for every pair of curves of the diagram, the surface cut open
// along both (the cut discs and the other curve cells removed) stays one
// connected piece; 0 when some pair separates it, or the diagram has fewer
// than two curves. Builds the complex in a heap context of its own.
int CurvePairsKeepSurfaceConnected(const TExtHeegaardDiagram& diagram);

// Turns each word by moving its first entry to its end, at most as many times
// as it has entries, until it reads the same backwards and its first or
// second entry has absolute value `value`; when no turn does both, until it
// only reads the same backwards; a word with no such turn ends as it was.
void TurnCurveWords(std::vector<std::vector<int>>& words, int value);

// The number of consecutive entries from the position on that equal the entry
// there (at least 1); 0 for a position outside the word.
int CurveWordRunLength(const std::vector<int>& word, int position);
