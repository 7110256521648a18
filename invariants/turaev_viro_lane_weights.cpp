/*
 * Builds, for order r, the weights that a state sum multiplies: the signed cell weights (-1)^c
 * [c+1], the signed triangle weight of each admissible edge triple, and Racah sums made one at a
 * time. Each weight holds one residue per lane, where a lane is a prime field paired with one
 * primitive 2r-th root omega^j, j prime to 2r. With bounds on, a weight also keeps an upper bound
 * on its absolute value at each real conjugate, and a lower bound on its valuation at each prime
 * of 2r, taken from TQuantumValuations. NewWeight appends a zeroed weight, so weights are numbered
 * in the order they are made.
 */
#include "invariants/turaev_viro_lane_weights.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// Far above the rounding of the few operations that make a weight's bound.
constexpr double kMargin = 1.0 + 1e-9;

}  // namespace

TQuantumValuations::TQuantumValuations(int r) {
  const int n2r = 2 * r;
  // Trial division of 2r: each q that still divides m is prime, because every smaller prime has
  // already been divided out.
  for (long q = 2, m = n2r; m > 1; ++q) {
    if (m % q != 0) continue;
    int power = 1;  // q^A, the power of q in 2r
    while (m % q == 0) {
      m /= q;
      power *= static_cast<int>(q);
    }
    // v(1 - zeta^k) in units of 1/phi(q^A): phi(q^A)/phi(q^a) = q^(A-a)
    // when zeta^k has order q^a, a >= 1.
    auto rootMinusOne = [&](int k) {
      const int order = n2r / std::gcd(k % n2r, n2r);
      int rest = order;
      while (rest % q == 0) rest /= static_cast<int>(q);
      // This is 0 unless zeta^k has order q^a with a >= 1. For example, with r = 6, q = 2 and
      // power = 4, k = 6 gives order 2 and so 4/2 = 2, while k = 2 gives order 6 and so 0.
      return rest != 1 || order == 1 ? 0 : power / order;
    };
    std::vector<int> factorial(static_cast<std::size_t>(r), 0);
    // [n] = q^(1-n)(q^(2n) - 1)/(q^2 - 1), so factorial[n] sums v(1 - zeta^(2m)) - v(1 - zeta^2)
    // over m = 1..n. For r = 6 and q = 2 this gives 0, 0, 0, 2, 2, 2 for n = 0..5.
    for (int n = 1; n < r; ++n) {
      factorial[static_cast<std::size_t>(n)] =
          factorial[static_cast<std::size_t>(n - 1)] + rootMinusOne(2 * n) - rootMinusOne(2);
    }
    primes_.push_back(q);
    // phi(q^A) = q^(A-1)(q - 1), the unit the valuations are counted in.
    units_.push_back(power / static_cast<int>(q) * (static_cast<int>(q) - 1));
    factorials_.push_back(std::move(factorial));
  }
}

// Tries a = 2, 3, ... and returns the first a^((p-1)/2r) whose order is exactly 2r, which holds
// when w^(2r/q) is not 1 for any prime q of 2r. The loop ends only when 2r divides p - 1.
std::uint64_t TLaneWeights::PrimitiveRoot(const TMontgomeryField& f, int r) {
  const std::uint64_t n = static_cast<std::uint64_t>(2 * r);
  std::vector<std::uint64_t> primeFactors;
  for (std::uint64_t m = n, q = 2; m > 1; ++q) {
    if (m % q != 0) continue;
    primeFactors.push_back(q);
    while (m % q == 0) m /= q;
  }
  for (std::uint64_t a = 2;; ++a) {
    const std::uint64_t w = f.Pow(f.From(a), (f.Prime() - 1) / n);
    bool primitive = true;
    for (std::uint64_t q : primeFactors) primitive = primitive && f.Pow(w, n / q) != f.One();
    if (primitive) return w;
  }
}

TLaneWeights::TLaneWeights(int r, const std::vector<std::uint64_t>& primes, bool bounds)
    : r_(r), b_(r - 1), cube_(static_cast<std::size_t>(b_ * b_ * b_)), d_(0), lanes_(0),
      bounds_(bounds), valuations_(r) {
  // Each j in 1..r-1 prime to 2r gives a distinct primitive 2r-th root. For r = 5 these are j = 1
  // and j = 3, so d_ = 2 and there are 2 lanes per prime.
  for (int j = 1; j < r; ++j) {
    if (std::gcd(j, 2 * r) == 1) js_.push_back(j);
  }
  d_ = static_cast<int>(js_.size());
  lanes_ = static_cast<int>(primes.size()) * d_;
  for (std::uint64_t p : primes) fields_.emplace_back(p);
  const std::size_t rows = static_cast<std::size_t>(r + 1);
  std::vector<std::uint64_t> integer(rows * static_cast<std::size_t>(lanes_), 0);
  factorial_.assign(rows * static_cast<std::size_t>(lanes_), 0);
  inverseFactorial_.assign(rows * static_cast<std::size_t>(lanes_), 0);
  for (std::size_t m = 0; m < fields_.size(); ++m) {
    const TMontgomeryField& f = fields_[m];
    const std::uint64_t omega = PrimitiveRoot(f, r);
    for (int t = 0; t < d_; ++t) {
      // Lanes of one prime are contiguous: lane = prime index * d_ + t.
      const std::size_t lane = m * static_cast<std::size_t>(d_) + static_cast<std::size_t>(t);
      const std::uint64_t q = f.Pow(omega, static_cast<std::uint64_t>(js_[static_cast<std::size_t>(t)]));
      const std::uint64_t qInverse = f.Inverse(q);
      const std::uint64_t unit = f.Inverse(f.Sub(q, qInverse));
      std::uint64_t qn = f.One();
      std::uint64_t qnInverse = f.One();
      std::uint64_t fact = f.One();
      // Rows n = 0..r are stored at n * lanes_ + lane. The inverse factorial stays 0 at n = r,
      // because q^r = -1 makes [r] and hence [r]! vanish.
      for (int n = 0; n <= r; ++n) {
        // [n] = (q^n - q^-n)/(q - q^-1); [0]! = 1 and [r]! = 0.
        const std::uint64_t value = f.Mul(f.Sub(qn, qnInverse), unit);
        const std::size_t at = static_cast<std::size_t>(n) * static_cast<std::size_t>(lanes_) + lane;
        integer[at] = value;
        if (n >= 1) fact = f.Mul(fact, value);
        factorial_[at] = fact;
        if (n < r) inverseFactorial_[at] = f.Inverse(fact);
        qn = f.Mul(qn, q);
        qnInverse = f.Mul(qnInverse, qInverse);
      }
    }
  }
  std::vector<double> realInteger(rows * static_cast<std::size_t>(d_), 0);
  realFactorial_.assign(rows * static_cast<std::size_t>(d_), 0);
  for (int t = 0; t < d_; ++t) {
    // These are the same quantum integers at q = e^(i pi j/r), where [n] = sin(n pi j/r)/sin(pi
    // j/r) is real; only the bounds use them.
    const double angle = std::numbers::pi * js_[static_cast<std::size_t>(t)] / r;
    double fact = 1;
    for (int n = 0; n <= r; ++n) {
      const double value = std::sin(n * angle) / std::sin(angle);
      if (n >= 1) fact *= value;
      const std::size_t at = static_cast<std::size_t>(n) * static_cast<std::size_t>(d_) + static_cast<std::size_t>(t);
      realInteger[at] = value;
      realFactorial_[at] = fact;
    }
  }
  const int primeCount = valuations_.PrimeCount();

  // The cell weights for colours 0..r-2 are made first, in colour order. The valuation of [c+1] is
  // the difference of two consecutive factorial valuations.
  for (int c = 0; c < b_; ++c) {
    const int w = NewWeight();
    for (int lane = 0; lane < lanes_; ++lane) {
      const std::uint64_t v = Quantum(integer, c + 1, lane);
      residues_[static_cast<std::size_t>(w * lanes_ + lane)] = c % 2 != 0 ? FieldOfLane(lane).Neg(v) : v;
    }
    if (!bounds_) continue;
    for (int t = 0; t < d_; ++t) {
      abs_[static_cast<std::size_t>(w * d_ + t)] = std::fabs(Real(realInteger, c + 1, t)) * kMargin;
    }
    for (int i = 0; i < primeCount; ++i) {
      valuation_[static_cast<std::size_t>(w * primeCount + i)] =
          valuations_.Factorial(i, c + 1) - valuations_.Factorial(i, c);
    }
  }

  // A weight whose value is zero.
  zero_ = NewWeight();  // all residues, bounds and valuations 0
  edgeWeightAt_.assign(cube_, -1);
  tripleOrdinal_.assign(cube_, -1);
  int ordinal = 0;
  // One edge weight is made per admissible triple, numbered in loop order by tripleOrdinal_. It is
  // (-1)^s [s-a]![s-c1]![s-c2]!/[s+1]! with s the half sum, which is the triangle weight F times
  // the edge sign. For example, (1, 1, 2) gives s = 2 and +[1]![1]![0]!/[3]!.
  for (int a = 0; a < b_; ++a) {
    for (int c1 = 0; c1 < b_; ++c1) {
      for (int c2 = 0; c2 < b_; ++c2) {
        if (!Admissible(a, c1, c2)) continue;
        tripleOrdinal_[TripleIndex(a, c1, c2)] = ordinal++;
        const int s = (a + c1 + c2) / 2;
        const int w = NewWeight();
        edgeWeightAt_[TripleIndex(a, c1, c2)] = w;
        for (int lane = 0; lane < lanes_; ++lane) {
          const TMontgomeryField& f = FieldOfLane(lane);
          std::uint64_t v = f.Mul(Quantum(factorial_, s - a, lane), Quantum(factorial_, s - c1, lane));
          v = f.Mul(v, Quantum(factorial_, s - c2, lane));
          v = f.Mul(v, Quantum(inverseFactorial_, s + 1, lane));
          residues_[static_cast<std::size_t>(w * lanes_ + lane)] = s % 2 != 0 ? f.Neg(v) : v;
        }
        if (!bounds_) continue;
        for (int t = 0; t < d_; ++t) {
          const double v = Real(realFactorial_, s - a, t) * Real(realFactorial_, s - c1, t) *
                           Real(realFactorial_, s - c2, t) / Real(realFactorial_, s + 1, t);
          abs_[static_cast<std::size_t>(w * d_ + t)] = std::fabs(v) * kMargin;
        }
        for (int i = 0; i < primeCount; ++i) {
          valuation_[static_cast<std::size_t>(w * primeCount + i)] =
              valuations_.Factorial(i, s - a) + valuations_.Factorial(i, s - c1) +
              valuations_.Factorial(i, s - c2) - valuations_.Factorial(i, s + 1);
        }
      }
    }
  }
  // One slot per admissible triple ordinal and per cube index, each starting at -1.
  racahAt_.assign(static_cast<std::size_t>(ordinal) * cube_, -1);
}

// Appends one weight with every residue 0. The bound and valuation arrays grow only when bounds
// are kept.
int TLaneWeights::NewWeight() {
  const int w = count_++;
  residues_.resize(residues_.size() + static_cast<std::size_t>(lanes_), 0);
  if (bounds_) {
    abs_.resize(abs_.size() + static_cast<std::size_t>(d_), 0);
    valuation_.resize(valuation_.size() + static_cast<std::size_t>(valuations_.PrimeCount()), 0);
  }
  return w;
}

// The t are the half sums of the triangles (i,j,k), (i,m,n), (j,l,n) and (k,l,m), which are the
// wing triples of the tetrahedral order; the q are the half sums of the three quadrilaterals. The
// sum is of (-1)^z [z+1]! / (prod [z-t]! prod [q-z]!). With all six colours 0 the only term is z =
// 0, which gives 1. An empty range of z gives residue 0.
int TLaneWeights::MakeRacahSum(int i, int j, int k, int l, int m, int n) {
  const int t[4] = {(i + j + k) / 2, (i + m + n) / 2, (j + l + n) / 2, (k + l + m) / 2};
  const int q[3] = {(i + j + l + m) / 2, (i + k + l + n) / 2, (j + k + m + n) / 2};
  const int from = *std::max_element(t, t + 4);
  // Terms with z + 1 >= r hold [r]! = 0.
  const int to = std::min(*std::min_element(q, q + 3), r_ - 2);
  const int w = NewWeight();
  for (int lane = 0; lane < lanes_; ++lane) {
    const TMontgomeryField& f = FieldOfLane(lane);
    std::uint64_t sum = 0;
    for (int z = from; z <= to; ++z) {
      std::uint64_t term = Quantum(factorial_, z + 1, lane);
      for (int tt : t) term = f.Mul(term, Quantum(inverseFactorial_, z - tt, lane));
      for (int qq : q) term = f.Mul(term, Quantum(inverseFactorial_, qq - z, lane));
      sum = z % 2 != 0 ? f.Sub(sum, term) : f.Add(sum, term);
    }
    residues_[static_cast<std::size_t>(w * lanes_ + lane)] = sum;
  }
  if (!bounds_) return w;
  for (int tt = 0; tt < d_; ++tt) {
    double sum = 0;
    double magnitude = 0;
    for (int z = from; z <= to; ++z) {
      double term = Real(realFactorial_, z + 1, tt);
      for (int x : t) term /= Real(realFactorial_, z - x, tt);
      for (int x : q) term /= Real(realFactorial_, x - z, tt);
      sum += z % 2 != 0 ? -term : term;
      magnitude += std::fabs(term);
    }
    // The rounding of the alternating sum is far below 1e-12 of its terms.
    abs_[static_cast<std::size_t>(w * d_ + tt)] = std::fabs(sum) * kMargin + magnitude * 1e-12;
  }
  const int primeCount = valuations_.PrimeCount();
  // A sum's valuation is at least the least valuation of its terms, so the minimum over z is a
  // lower bound. With no terms it stays 0.
  for (int p = 0; p < primeCount; ++p) {
    int least = 0;
    for (int z = from; z <= to; ++z) {
      int v = valuations_.Factorial(p, z + 1);
      for (int x : t) v -= valuations_.Factorial(p, z - x);
      for (int x : q) v -= valuations_.Factorial(p, x - z);
      least = z == from ? v : std::min(least, v);
    }
    valuation_[static_cast<std::size_t>(w * primeCount + p)] = least;
  }
  return w;
}
