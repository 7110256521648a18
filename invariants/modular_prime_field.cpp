/*
 * Finds the prime moduli and provides Montgomery arithmetic modulo each one. ModularPrimes
 * searches downward through the numbers k·1,441,440 + 1 below 2^62 with a Miller-Rabin test and
 * caches what it finds. A TMontgomeryField built on one prime precomputes -1/p mod 2^64, 2^64 mod
 * p and 2^128 mod p, which Mul, From, To and Pow then use.
 */
#include "invariants/modular_prime_field.h"

#include <mutex>

namespace {

using u128 = TUint128;

std::uint64_t MulMod(std::uint64_t a, std::uint64_t b, std::uint64_t p) {
  return static_cast<std::uint64_t>(static_cast<u128>(a) * b % p);
}

std::uint64_t PowMod(std::uint64_t a, std::uint64_t e, std::uint64_t p) {
  std::uint64_t result = 1 % p;
  a %= p;
  for (; e != 0; e >>= 1) {
    if ((e & 1) != 0) result = MulMod(result, a, p);
    a = MulMod(a, a, p);
  }
  return result;
}

// Miller-Rabin with the first twelve prime bases: exact below 3.3e24.
bool IsPrime(std::uint64_t n) {
  if (n < 2) return false;
  static const std::uint64_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  for (std::uint64_t b : kBases) {
    if (n % b == 0) return n == b;
  }
  std::uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  for (std::uint64_t b : kBases) {
    std::uint64_t x = PowMod(b, d, n);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int i = 1; i < s && composite; ++i) {
      x = MulMod(x, x, n);
      if (x == n - 1) composite = false;
    }
    if (composite) return false;
  }
  return true;
}

}  // namespace

TMontgomeryField::TMontgomeryField(std::uint64_t p) : p_(p) {
  // Newton's iteration for 1/p mod 2^64 (p odd): each step doubles the bits.
  std::uint64_t inverse = p;
  // An odd p satisfies p² ≡ 1 mod 8, so starting from p is right to 3 bits; six doublings give 3,
  // 6, 12, 24, 48 and 96 ≥ 64 bits.
  for (int i = 0; i < 6; ++i) inverse *= 2 - p * inverse;
  negInverse_ = ~inverse + 1;
  // r is the Montgomery form of 1; r2 lets From turn x into x·2^64 mod p with a single Mul, and
  // To's Mul(a, 1) divides by 2^64.
  const std::uint64_t r = static_cast<std::uint64_t>((static_cast<u128>(1) << 64) % p);
  one_ = r;
  r2_ = MulMod(r, r, p);
}

std::uint64_t TMontgomeryField::Pow(std::uint64_t a, std::uint64_t e) const {
  std::uint64_t result = one_;
  for (; e != 0; e >>= 1) {
    if ((e & 1) != 0) result = Mul(result, a);
    a = Mul(a, a);
  }
  return result;
}

std::uint64_t TMontgomeryField::FromSigned(std::int64_t x) const {
  const std::uint64_t magnitude =
      x < 0 ? static_cast<std::uint64_t>(-(x + 1)) + 1 : static_cast<std::uint64_t>(x);
  const std::uint64_t a = From(magnitude);
  return x < 0 ? Neg(a) : a;
}

std::vector<std::uint64_t> ModularPrimes(std::size_t count) {
  static std::mutex mutex;
  static std::vector<std::uint64_t> primes;
  constexpr std::uint64_t kStep = 1441440;
  const std::lock_guard<std::mutex> lock(mutex);
  // A first call starts at the largest k with k·kStep ≤ 2^62 − 1; later calls resume one step
  // below the last cached prime, so the cache only grows, stays descending, and a smaller count
  // returns a prefix of it.
  std::uint64_t k = primes.empty() ? ((std::uint64_t{1} << 62) - 1) / kStep
                                   : (primes.back() - 1) / kStep - 1;
  while (primes.size() < count) {
    const std::uint64_t candidate = k * kStep + 1;
    if (IsPrime(candidate)) primes.push_back(candidate);
    --k;
  }
  return std::vector<std::uint64_t>(primes.begin(), primes.begin() + static_cast<std::ptrdiff_t>(count));
}
