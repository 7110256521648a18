// The weights of the Turaev-Viro state sum of one order under the embeddings
// of its field, modulo primes, for the sweep of turaev_viro_modular_sum.h.
//
// Let zeta = exp(i pi/r). The real cyclotomic field K of order r has degree
// d = phi(2r)/2, and its embeddings send 2cos(pi/r) to 2cos(j pi/r) for the
// j in 1..r-1 prime to 2r. Modulo a prime p = 1 (mod 2r) with a primitive
// 2r-th root of unity w, the same j send zeta to w^j; a weight is then a
// vector of residues, one per prime and embedding ("lanes"), which multiply
// lane by lane. The weights are:
//  - of a cell of colour c: (-1)^c [c+1];
//  - of an edge with colours (a, b, c): (-1)^s F(a, b, c), s = (a+b+c)/2, for
//    an admissible triple (see turaev_viro_order_tables.h);
//  - of a vertex: the Racah sum of its six colours, made on first use.
//
// With `bounds` a weight also carries, per embedding, an upper bound of its
// absolute value (double precision with a margin far above the rounding),
// and per prime l dividing 2r a lower bound of its l-adic valuation:
// normalise the valuations of Q(zeta) at the primes above l by v(l) = 1; then
// v(1 - zeta^k) is 1/phi(l^a) when zeta^k has order l^a (a >= 1) and 0 when
// its order is no power of l, alike at every prime above l, so [n] =
// zeta^(1-n) (zeta^(2n) - 1)/(zeta^2 - 1) has v([n]) = v(1 - zeta^(2n)) -
// v(1 - zeta^2), exactly, and a product of quantum factorials and their
// inverses the sum of their valuations. A sum has at least the least
// valuation of its terms. Valuations are counted in units of 1/phi(l^A),
// l^A the power of l in 2r, which makes them integers.
#pragma once

#include <cstdint>
#include <vector>

#include "invariants/modular_prime_field.h"

// The primes dividing 2r and the valuations of the quantum factorials at them.
class TQuantumValuations {
 public:
  explicit TQuantumValuations(int r);

  int PrimeCount() const { return static_cast<int>(primes_.size()); }
  long Prime(int i) const { return primes_[static_cast<std::size_t>(i)]; }
  // The unit of the valuations at prime i: phi(l^A).
  int Unit(int i) const { return units_[static_cast<std::size_t>(i)]; }
  // v([n]!) at prime i, 0 <= n <= r-1.
  int Factorial(int i, int n) const {
    return factorials_[static_cast<std::size_t>(i)][static_cast<std::size_t>(n)];
  }

 private:
  std::vector<long> primes_;
  std::vector<int> units_;
  std::vector<std::vector<int>> factorials_;
};

class TLaneWeights {
 public:
  // The weights of order r modulo the primes (all 1 mod 2r), with bounds
  // and valuations when asked.
  TLaneWeights(int r, const std::vector<std::uint64_t>& primes, bool bounds);

  int Order() const { return r_; }
  // The embeddings j, ascending.
  const std::vector<int>& Embeddings() const { return js_; }
  int Degree() const { return d_; }
  int Lanes() const { return lanes_; }
  bool Bounds() const { return bounds_; }
  int ValuationCount() const { return bounds_ ? valuations_.PrimeCount() : 0; }
  const TQuantumValuations& Valuations() const { return valuations_; }
  const TMontgomeryField& FieldOfLane(int lane) const {
    return fields_[static_cast<std::size_t>(lane / d_)];
  }
  const TMontgomeryField& Field(std::size_t m) const { return fields_[m]; }

  // A weight: its residues (Lanes()), bounds (Degree()) and valuations.
  const std::uint64_t* Residues(int w) const {
    return &residues_[static_cast<std::size_t>(w) * static_cast<std::size_t>(lanes_)];
  }
  const double* Abs(int w) const { return &abs_[static_cast<std::size_t>(w) * static_cast<std::size_t>(d_)]; }
  const int* Valuation(int w) const {
    return &valuation_[static_cast<std::size_t>(w) * static_cast<std::size_t>(valuations_.PrimeCount())];
  }

  int CellWeight(int c) const { return c; }
  // The weight of an edge's triple; -1 when the triple is not admissible.
  int EdgeWeight(int a, int b, int c) const { return edgeWeightAt_[TripleIndex(a, b, c)]; }
  // The Racah sum of a 6-tuple whose four triples are admissible (0 for a
  // tuple whose first triple is not).
  int RacahSum(int i, int j, int k, int l, int m, int n) {
    const int ordinal = tripleOrdinal_[TripleIndex(i, j, k)];
    if (ordinal < 0) return zero_;
    const std::size_t at = static_cast<std::size_t>(ordinal) * cube_ + TripleIndex(l, m, n);
    int& w = racahAt_[at];
    if (w < 0) w = MakeRacahSum(i, j, k, l, m, n);
    return w;
  }

  // A primitive 2r-th root of unity modulo the field's prime (Montgomery form).
  static std::uint64_t PrimitiveRoot(const TMontgomeryField& f, int r);

 private:
  bool Admissible(int a, int b, int c) const {
    return a + b >= c && b + c >= a && a + c >= b && (a + b + c) % 2 == 0 && a + b + c <= 2 * r_ - 4;
  }
  std::size_t TripleIndex(int a, int b, int c) const {
    return static_cast<std::size_t>((a * b_ + b) * b_ + c);
  }
  int NewWeight();
  int MakeRacahSum(int i, int j, int k, int l, int m, int n);
  std::uint64_t Quantum(const std::vector<std::uint64_t>& table, int n, int lane) const {
    return table[static_cast<std::size_t>(n) * static_cast<std::size_t>(lanes_) + static_cast<std::size_t>(lane)];
  }
  double Real(const std::vector<double>& table, int n, int t) const {
    return table[static_cast<std::size_t>(n) * static_cast<std::size_t>(d_) + static_cast<std::size_t>(t)];
  }

  int r_;
  int b_;
  std::size_t cube_;
  std::vector<int> js_;
  int d_;
  int lanes_;
  bool bounds_;
  TQuantumValuations valuations_;
  std::vector<TMontgomeryField> fields_;
  std::vector<std::uint64_t> factorial_, inverseFactorial_;  // per n and lane
  std::vector<double> realFactorial_;                         // per n and embedding
  std::vector<std::uint64_t> residues_;
  std::vector<double> abs_;
  std::vector<int> valuation_;
  int count_ = 0;
  int zero_ = 0;  // the weight 0
  std::vector<int> edgeWeightAt_;
  std::vector<int> tripleOrdinal_;
  std::vector<int> racahAt_;
};
