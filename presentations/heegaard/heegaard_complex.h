// The cells of the spine of a genus-2 Heegaard diagram, on a bare complex,
// up to the point where the spine class takes over (cell reductions,
// numbering); and the rules of the star form. See heegaard_complex.cpp and
// heegaard_star_form.cpp.
#pragma once

#include "presentations/heegaard/heegaard_diagram.h"

class TComplex;

// Ordinary road: the diagram in normal form, rewritten as an extended diagram,
// built into the (empty) complex, and the cut disc it does not need removed.
// Returns 5 (nothing built) for a diagram without arcs, 0 when the extended
// build gives no code in 1..4, else 2 when a = d = 0 and 1 otherwise. The
// diagram is not changed.
int BuildHeegaardComplex(const THeegaardDiagram& diagram, TComplex& complex);

// The star form's conditions: one traced curve, no inner arcs, a and d odd,
// b1, c1 and both shifts even. The diagram is not changed.
bool StarFormAllowed(const THeegaardDiagram& diagram);
