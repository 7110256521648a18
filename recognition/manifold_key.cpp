// Keys of manifolds known from their names. See manifold_key.h.
#include "recognition/manifold_key.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "recognition/manifold_description.h"
#include "recognition/piece_code.h"

namespace {

// Past this the key is not attempted: products of two such values stay far
// inside 64 bits.
constexpr long long kKeyBound = 1LL << 30;

bool InBound(long long x) { return x < kKeyBound && x > -kKeyBound; }

long long Mod(long long x, long long m) { return ((x % m) + m) % m; }

// x, y with a y - b x = 1 for coprime a, b (a > 0); false when not coprime.
bool Longitude(long long a, long long b, long long& x, long long& y) {
  // Extended Euclid on (a, b): s a + t b = g.
  long long r0 = a, r1 = b, s0 = 1, s1 = 0, t0 = 0, t1 = 1;
  while (r1 != 0) {
    const long long k = r0 / r1;
    long long r = r0 - k * r1;
    r0 = r1;
    r1 = r;
    r = s0 - k * s1;
    s0 = s1;
    s1 = r;
    r = t0 - k * t1;
    t0 = t1;
    t1 = r;
  }
  if (r0 != 1 && r0 != -1) return false;
  // s0 a + t0 b = r0 = +-1: y = s0 r0, x = -t0 r0.
  y = s0 * r0;
  x = -t0 * r0;
  return true;
}

// The inverse of q modulo p (coprime, p > 1); -1 when there is none.
long long Inverse(long long q, long long p) {
  long long x = 0, y = 0;
  if (!Longitude(p, q, x, y)) return -1;
  // p y - q x = 1: q (-x) = 1 mod p.
  return Mod(-x, p);
}

}  // namespace

std::string LensKey(long long p, long long q) {
  if (p < 0 || !InBound(p) || !InBound(q)) return "";
  if (p <= 1) return "L(" + std::to_string(p) + ")";
  q = Mod(q, p);
  const long long inverse = Inverse(q, p);
  if (inverse < 0) return "";
  const long long least = std::min({q, p - q, inverse, p - inverse});
  return "L(" + std::to_string(p) + "," + std::to_string(least) + ")";
}

std::string SeifertOverSphereKey(const TSeifertFibre* fibres, int count) {
  std::vector<TSeifertFibre> exceptional;
  long long obstruction = 0;
  for (int i = 0; i < count; ++i) {
    long long a = fibres[i].a;
    long long b = fibres[i].b;
    if (a == 0 || !InBound(a) || !InBound(b)) return "";
    if (a < 0) {
      a = -a;
      b = -b;
    }
    if (a == 1) {
      obstruction += b;
      if (!InBound(obstruction)) return "";
    } else {
      exceptional.push_back({a, b});
    }
  }
  if (exceptional.size() <= 2) {
    exceptional.resize(2);  // missing fibres are (1, 0)
    const TSeifertFibre f1 = exceptional[0];
    const TSeifertFibre f2{exceptional[1].a, exceptional[1].b + obstruction * exceptional[1].a};
    if (!InBound(f2.b)) return "";
    long long x = 0, y = 0;
    if (!Longitude(f1.a, f1.b, x, y)) return "";
    if (!InBound(x) || !InBound(y)) return "";
    return LensKey(std::llabs(f1.a * f2.b + f2.a * f1.b), x * f2.b + y * f2.a);
  }
  // The normal form of each orientation: 0 < b_i < a_i, the rest in e.
  std::string best;
  for (int sign : {1, -1}) {
    long long e = sign * obstruction;
    std::vector<std::pair<long long, long long>> rows;
    for (const TSeifertFibre& f : exceptional) {
      const long long b = sign * f.b;
      const long long r = Mod(b, f.a);
      e += (b - r) / f.a;
      rows.emplace_back(f.a, r);
    }
    std::sort(rows.begin(), rows.end());
    std::string key = "S2";
    for (const auto& [a, b] : rows) key += "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    key += "e" + std::to_string(e);
    if (best.empty() || key < best) best = key;
  }
  return best;
}

// Over RP^2 with at most one exceptional fibre (a, b) (the unit fibres
// folded into it) the manifold is a prism manifold, also fibred over S^2 as
// (S^2, (2,1), (2,1), (b, a - b)): the refibring of the twisted I-bundle
// over the Klein bottle that the entry classification derives.
std::string SeifertOverProjectivePlaneKey(const TSeifertFibre* fibres, int count) {
  TSeifertFibre one;
  long long twist = 0;
  int exceptional = 0;
  for (int i = 0; i < count; ++i) {
    TSeifertFibre f = fibres[i];
    if (f.a < 0) {
      f.a = -f.a;
      f.b = -f.b;
    }
    if (f.a == 1) {
      twist += f.b;
    } else if (++exceptional > 1) {
      return "";
    } else {
      one = f;
    }
  }
  if (one.a == 0 || !InBound(twist) || !InBound(one.b)) return "";
  const long long b = one.b + one.a * twist;
  if (!InBound(b)) return "";
  const TSeifertFibre sphere[3] = {{2, 1}, {2, 1}, {b, one.a - b}};
  return SeifertOverSphereKey(sphere, 3);
}

namespace {

std::string SummandKey(const TManifoldDescription& d) {
  int p = 0;
  int q = 0;
  if (d.GetTypeCode() == kTrivialCode) return "L(1)";
  if (d.GetLensParameters(p, q) != 0) return LensKey(p, q);
  if (d.GetTypeCode() != kSeifertCode || d.GetMolecule() == nullptr) return "";
  const TObjectHeader* v = d.GetMolecule()->First(kMoleculeVertexKind);
  if (v == nullptr || d.GetMolecule()->CountOfKind(kMoleculeVertexKind) != 1 ||
      TMoleculeVertex::AtomType(v) != kSeifertAtom)
    return "";
  std::vector<TSeifertFibre> fibres;
  for (int i = 0; i < TMoleculeVertex::PairCount(v); ++i) {
    int a = 0;
    int b = 0;
    TMoleculeVertex::PairAt(v, i, a, b);
    fibres.push_back({a, b});
  }
  switch (TMoleculeVertex::Classify(v)) {
    case kBaseSphere:
      return SeifertOverSphereKey(fibres.data(), static_cast<int>(fibres.size()));
    case kBaseProjectivePlane:
      return SeifertOverProjectivePlaneKey(fibres.data(), static_cast<int>(fibres.size()));
    default:
      return "";
  }
}

}  // namespace

std::string ManifoldKey(const TManifoldDescription& d) {
  std::vector<std::string> keys;
  int s2xs1 = 0;
  int solidTori = 0;
  for (const TManifoldDescription* s = &d; s != nullptr; s = s->GetNextSummand()) {
    const std::string key = SummandKey(*s);
    if (key.empty()) return "";
    // S^3 adds nothing to a sum; S^2 x S^1 is counted with the copies
    // beside the summands, however it is written.
    if (key == "L(0)") ++s2xs1;
    else if (key != "L(1)") keys.push_back(key);
    s2xs1 += s->GetPieceCode().Word(kCodeS2xS1Count);
    solidTori += s->GetPieceCode().Word(kCodeSolidTorusCount);
  }
  std::sort(keys.begin(), keys.end());
  std::string all;
  for (const std::string& k : keys) all += k + "#";
  return all + std::to_string(s2xs1) + "," + std::to_string(solidTori);
}
