// A key of the manifold a name describes, for the names whose manifold is
// known up to homeomorphism from the name alone, so that two presentations
// of one entry can be held against each other.
//
// - Lens spaces: L(p, q) and L(p, q') are homeomorphic exactly when
//   q' = +-q^(+-1) mod p; the key holds p and the least such q.
// - Seifert manifolds over S^2. With at most two exceptional fibres the
//   manifold is the lens space glued from the two solid tori round them:
//   with the fibres (a1, b1) and (a2, b2) (the obstruction folded into the
//   second), the meridians are a1 s + b1 h and -a2 s + b2 h on the torus
//   between, so p = |a1 b2 + a2 b1|, and with a1 y - b1 x = 1 (a longitude
//   (x, y) of the first) q = x b2 + y a2. With three or more exceptional
//   fibres the fibration is unique, and the manifold is given by the fibres
//   (a_i, b_i mod a_i) and the Euler number e = sum b_i / a_i up to
//   orientation, which negates every b_i.
// - Seifert manifolds over RP^2 with at most one exceptional fibre (a, b),
//   prism manifolds: they are (S^2, (2,1), (2,1), (b, a - b)), the other
//   fibration the entry classification derives.
// Every other name (other bases, graph manifolds, bundles, fillings) has no
// key. A connected sum has the keys of its summands, sorted, when all have
// one, and the copies of S^2 x S^1 and solid tori beside them.
#pragma once

#include <string>

class TManifoldDescription;

// "" when the name gives no key.
std::string ManifoldKey(const TManifoldDescription& d);

// The key of a lens space L(p, q) (p >= 0), and of a Seifert manifold over
// S^2 with the fibres (a_i, b_i); "" for a zero fibre or an overflow.
std::string LensKey(long long p, long long q);
struct TSeifertFibre {
  long long a = 1;
  long long b = 0;
};
std::string SeifertOverSphereKey(const TSeifertFibre* fibres, int count);
// "" also with more than one exceptional fibre.
std::string SeifertOverProjectivePlaneKey(const TSeifertFibre* fibres, int count);
