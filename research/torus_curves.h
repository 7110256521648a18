// The coordinate curves on a boundary torus of a thickened spine.
//
// A torus that carries coordinates has two curves drawn on its edges (labels
// 0 and 1 of each edge: how often the first and the second curve run along
// it). Where they were chosen on a theta graph, the first curve runs along
// e1 and back along e3, the second along e2 and back along e3; the three arcs
// e1, e2, e3 meet at two vertices P and Q. Traced on the unreduced torus, each
// arc is a chain of edges from P to Q with the same absolute labels.
#pragma once

#include <string>
#include <vector>

class TComplex;
class TSpine;

struct TTorusCurves {
  int torusNumber = 0;  // the surface's number
  int p = 0;            // the numbers of the two vertices where the arcs meet
  int q = 0;
  std::vector<int> first;     // edge numbers of each arc, from P to Q
  std::vector<int> second;
  std::vector<int> diagonal;
};

// Thickens the spine when it is not thickened, takes its torus-th boundary
// torus (counted from 0), gives it coordinates when it has none, and traces
// the three arcs. False with *error saying why: the spine does not thicken,
// has no such torus, no coordinates can be chosen, or an arc breaks off.
bool TraceTorusCoordinateCurves(TSpine& spine, int torus, TTorusCurves& curves, std::string* error);

// The arcs on a torus that carries coordinates (see above).
bool TraceTorusCurves(TComplex& torus, TTorusCurves& curves, std::string* error);
