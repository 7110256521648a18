// The star form of a genus-2 Heegaard diagram ("heegaard * ...").
//
// A star-form diagram is one closed curve on the genus-2 Heegaard surface,
// without inner arcs, whose a and d families are odd and whose b1, c1 and
// shifts are even. Like every one-curve diagram it presents the genus-2
// handlebody with a 2-handle attached along the curve. Under the star form's
// rules the curve passes each handle as often one way as the other, so its
// abelianised relation vanishes and H_1 is Z + Z; and the curve separates the
// surface, so the manifold is bounded by two tori (the tests check both on
// every small diagram). The simplest, * 1 0 0 1 0 0, reads the commutator of
// the two handles: T^2 x I.
//
// The star form is built by the ordinary road, as the one-curve kind 3 whose
// rules it refines. A construction glued from details (a ring of tetrahedra
// for the arcs between the handles, two rows per handle, the handles opened
// by removing cells) gave H_1 = Z^4 and four torus boundaries whatever the
// curve, which is not the manifold of any one curve.
#include "presentations/heegaard/heegaard_complex.h"

bool StarFormAllowed(const THeegaardDiagram& diagram) {
  THeegaardDiagram copy(diagram);
  if (copy.CurveCount() != 1) return false;
  if (diagram.B2() != 0 || diagram.C2() != 0) return false;
  if (diagram.A() % 2 == 0 || diagram.D() % 2 == 0) return false;
  return diagram.B1() % 2 == 0 && diagram.C1() % 2 == 0 && diagram.Shift1() % 2 == 0 &&
         diagram.Shift2() % 2 == 0;
}
