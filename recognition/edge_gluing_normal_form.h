// The normal form of a molecule edge's gluing under the shears of its ends.
//
// A gluing G of a molecule edge takes the torus coordinates (section, fibre)
// at end 1 to those at end 2. A Seifert atom's section is fixed only up to
// adding multiples of the fibre: changing the section at end 1 by k fibres
// makes G into G (1 0; k 1) and moves k into the obstruction class e of that
// atom (its last pair (1, e) becomes (1, e + k)); at end 2 the change is
// (1 0; k 1) G with e - k. The manifold is the same. The normal form takes
// the k's for which the first-column entry at end 1 and the second-row entry
// at end 2 fall in [0, |M12|): a gluing that does not glue fibre to fibre
// (M12 != 0) then has one form per class, whatever shears it came with. When
// fibre goes to fibre (M12 = 0) the whole shear goes to end 1 (to end 2 when
// end 1 is no Seifert atom), and the split of the twist between the two
// atoms stays as it was: both readings are the same manifold.
//
// An open torus (a virtual edge) keeps its gluing only when boundary
// coordinates are kept; otherwise the gluing is forgotten and so is the twist
// of the atom behind it: with the torus free, e is no invariant and becomes 0.
#pragma once

#include <cstdint>

#include "model/object_header.h"

// The integer k with q + k r in [0, |r|); r != 0.
std::int64_t ShearInto(std::int64_t q, std::int64_t r);

// A gluing in normal form and the shears that made it: the obstruction of
// the Seifert atom at end 1 grows by k1, that at end 2 by -k2.
struct TShearedGluing {
  std::int64_t m[4] = {0, 0, 0, 0};  // M11, M12, M21, M22
  std::int64_t k1 = 0;
  std::int64_t k2 = 0;
};

// M := (1 0; k2 1) M (1 0; k1 1) with k1 taken only when end 1 is a Seifert
// atom and k2 only when end 2 is one (see above). A matrix of determinant 0
// (a fibre gluing with M22 = 0 and M11 = 0) is left as it is. Throws
// Out_of_Range when an entry leaves the 64-bit range on the way.
TShearedGluing ShearNormalForm(const std::int64_t m[4], bool end1Seifert, bool end2Seifert);

// The twist e of the last pair (a, e) of a Seifert atom whose open torus
// forgets its coordinates: 1 for a = 0, 0 for a = 1, a - ((-e) mod a) for
// e < 1, else e mod a.
std::int64_t ForgottenTorusTwist(std::int64_t a, std::int64_t e);

// NormalizeEdgeGluing (edge, keep): a true edge, or a virtual one when keep
// is set, gets its gluing in normal form and its end atoms' last pairs the
// shears. Any other virtual edge forgets its gluing: the zero matrix, the
// twist of the Seifert atom at its end 2 as ForgottenTorusTwist, and both
// end slots the edge's number minus 1 (the index of the boundary torus it
// stands for). Throws Out_of_Range, the edge and its atoms unchanged, when a
// value leaves the 32-bit range.
void NormalizeEdgeGluing(TObjectHeader* edge, bool keepVirtualCoordinates);
