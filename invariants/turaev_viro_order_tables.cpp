/*
 * Builds the constants of one order r at construction and answers Racah sums and tetrahedral
 * symbols on demand. The steps must run in this order: factorials use the quantum integers,
 * inverse factorials use the factorials, and inverse integers and triangle weights use both. Racah
 * sums are cached under a key made from the six colours. Tetrahedral symbols attach the square
 * roots of the triangle weights as a monomial form.
 */
#include "invariants/turaev_viro_order_tables.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/stop_poll.h"

TTuraevViroOrderTables::TTuraevViroOrderTables(int r) : order_(r) {
  if (r < kFirstOrder || r > kLastOrder) throw std::out_of_range("Turaev-Viro order out of range");
  quantumIntegers_.assign(Index(r + 1), TCyclotomicNumber(r));
  quantumIntegers_[1].SetInt64(1);
  // [r-1] equals [1] = 1. Entries 0 and r are never set here.
  quantumIntegers_[Index(r - 1)].SetInt64(1);
  // Only n up to r/2 is built; the symmetry [r-n] = [n] fills the upper half. For r = 5, n = 2
  // gives [2] = s_1, which is also stored as [3].
  for (int n = 2; n <= r / 2; ++n) {
    // Summed slot by slot, since a dependent slot is rewritten as it is set.
    TCyclotomicNumber sum(r);
    // Even n starts at slot 1 and odd n at slot 0, stepping by two. For n = 3 this sets slots 0
    // and 2, that is 1 + s_2.
    for (int k = n % 2 == 0 ? 1 : 0; k < n; k += 2) {
      TCyclotomicNumber slot(r);
      slot.SetCoefficientInt64(k, 1);
      sum.Add(slot);
    }
    quantumIntegers_[Index(n)] = sum;
    quantumIntegers_[Index(r - n)] = sum;
  }

  // [0]! and [1]! keep the initial value; the loop stops below r.
  factorials_.assign(Index(r + 1), TCyclotomicNumber(r, 1));
  for (int n = 2; n < r; ++n) {
    factorials_[Index(n)] = factorials_[Index(n - 1)];
    factorials_[Index(n)].Multiply(quantumIntegers_[Index(n)]);
  }
  // [r]! is zero because [r] is zero.
  factorials_[Index(r)].SetInt64(0);

  // Entry k holds 1/[k+1]!, so the zero [r]! is never inverted. Each inversion solves a linear
  // system, so the stop flag is polled between them.
  inverseFactorials_.reserve(Index(r - 1));
  for (int k = 0; k <= r - 2; ++k) {
    ThrowIfStopRequested();
    inverseFactorials_.push_back(factorials_[Index(k + 1)].Inverted());
  }

  inverseIntegers_.assign(Index(r + 1), TCyclotomicNumber(r));
  for (int i = 1; i <= r - 1; ++i) {
    // 1/[i] = [i-1]! / [i]!. For i = 1 this is [0]! times 1/[1]!, which is 1.
    TCyclotomicNumber inverse = factorials_[Index(i - 1)];
    inverse.Multiply(inverseFactorials_[Index(i - 1)]);
    inverseIntegers_[Index(i)] = inverse;
  }

  const int colours = ColourCount();
  // Flat table indexed (a*colours + b)*colours + c. Inadmissible triples keep their default entry.
  triangleWeights_.assign(Index(colours * colours * colours), TCyclotomicNumber(r));
  for (int a = 0; a < colours; ++a) {
    for (int b = 0; b < colours; ++b) {
      for (int c = 0; c < colours; ++c) {
        if (!IsAdmissibleTriple(a, b, c)) continue;
        const int s = (a + b + c) / 2;
        TCyclotomicNumber w = factorials_[Index(s - a)];
        w.Multiply(factorials_[Index(s - b)]);
        w.Multiply(factorials_[Index(s - c)]);
        w.Multiply(inverseFactorials_[Index(s)]);
        triangleWeights_[Index((a * colours + b) * colours + c)] = std::move(w);
      }
    }
  }
}

const TCyclotomicNumber& TTuraevViroOrderTables::QuantumInteger(int r, int k) const {
  if (r != order_ || k < 0 || k > r) throw std::out_of_range("quantum integer out of range");
  return quantumIntegers_[Index(k)];
}

const TCyclotomicNumber& TTuraevViroOrderTables::InverseQuantumInteger(int r, int k) const {
  if (r != order_ || k < 1 || k > r - 1) throw std::out_of_range("quantum integer out of range");
  return inverseIntegers_[Index(k)];
}

bool TTuraevViroOrderTables::IsAdmissibleTripleOfOrder(int r, int a, int b, int c) {
  return a + b >= c && b + c >= a && a + c >= b && (a + b + c) % 2 == 0 && a + b + c <= 2 * r - 4;
}

const TCyclotomicNumber& TTuraevViroOrderTables::RacahSum(int i, int j, int k, int l, int m,
                                                          int n) {
  const std::uint32_t b = static_cast<std::uint32_t>(ColourCount());
  std::uint32_t key = 0;
  // Six base-(r-1) digits. At order 16 that gives at most 15^6, about 11.4 million, which fits in
  // 32 bits.
  for (int c : {i, j, k, l, m, n}) key = key * b + static_cast<std::uint32_t>(c);
  auto found = racahSums_.find(key);
  if (found != racahSums_.end()) return found->second;
  // The returned reference stays valid when later insertions rehash the map.
  return racahSums_.emplace(key, ComputeRacahSum(i, j, k, l, m, n)).first->second;
}

TCyclotomicNumber TTuraevViroOrderTables::ComputeRacahSum(int i, int j, int k, int l, int m,
                                                          int n) const {
  const int t[4] = {(i + j + k) / 2, (i + m + n) / 2, (j + l + n) / 2, (k + l + m) / 2};
  const int q[3] = {(i + j + l + m) / 2, (i + k + l + n) / 2, (j + k + m + n) / 2};
  const int from = *std::max_element(t, t + 4);
  const int to = *std::min_element(q, q + 3);
  TCyclotomicNumber sum(order_);
  TCyclotomicNumber term;  // takes its order and storage from the first factorial
  for (int z = from; z <= to; ++z) {
    // [z+1]! is zero once z + 1 reaches r. Since z only grows, every later term is zero too.
    if (z + 1 >= order_) break;
    term = factorials_[Index(z + 1)];
    for (int tt : t) {
      // inverseFactorials_[n-1] is 1/[n]!. A difference of 0 means [0]! = 1, so nothing is
      // multiplied.
      if (z - tt >= 1) term.Multiply(inverseFactorials_[Index(z - tt - 1)]);
    }
    for (int qq : q) {
      if (qq - z >= 1) term.Multiply(inverseFactorials_[Index(qq - z - 1)]);
    }
    if (z % 2 != 0) term.Negate();
    sum.Add(term);
  }
  return sum;
}

TCyclotomicNumber TTuraevViroOrderTables::TetrahedralSymbol(int i, int j, int k, int l, int m,
                                                            int n) {
  TCyclotomicNumber symbol = RacahSum(i, j, k, l, m, n);
  TQuantumMonomial deltas(order_);
  deltas.SetConstant(1);
  const int triples[4][3] = {{i, j, k}, {i, m, n}, {j, l, n}, {k, l, m}};
  for (const auto& triple : triples) {
    const int a = triple[0], b = triple[1], c = triple[2];
    const int s = (a + b + c) / 2;
    // Delta is the square root of F. Its factorials are therefore booked as square roots: three in
    // the numerator and [s+1]! in the denominator.
    deltas.MultiplyBySqrtQuantumFactorial(static_cast<unsigned>(s - a));
    deltas.MultiplyBySqrtQuantumFactorial(static_cast<unsigned>(s - b));
    deltas.MultiplyBySqrtQuantumFactorial(static_cast<unsigned>(s - c));
    deltas.DivideBySqrtQuantumFactorial(static_cast<unsigned>(s + 1));
  }
  symbol.SetMonomialForm(&deltas, *this);
  return symbol;
}
