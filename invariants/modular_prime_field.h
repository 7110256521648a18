// Arithmetic modulo a prime below 2^62 in Montgomery form, and the primes the
// state sums use.
//
// A residue x is held as x 2^64 mod p, so that a product needs no division:
// Mul reduces the 128-bit product by Montgomery's rule. The primes are all
// congruent to 1 modulo 1,441,440 = 2 lcm(3, .., 16), so that the field of
// each of them holds a primitive 2r-th root of unity for every order r = 3..16:
// the real cyclotomic field of order r then splits into as many copies of
// the prime field as its degree (one per embedding), and an element of it is
// a vector of residues that multiplies component by component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 128-bit products (a GCC and Clang extension; __extension__ keeps -Wpedantic quiet).
__extension__ using TUint128 = unsigned __int128;

class TMontgomeryField {
 public:
  explicit TMontgomeryField(std::uint64_t p);

  std::uint64_t Prime() const { return p_; }
  std::uint64_t One() const { return one_; }

  std::uint64_t Mul(std::uint64_t a, std::uint64_t b) const {
    const TUint128 t = static_cast<TUint128>(a) * b;
    const std::uint64_t m = static_cast<std::uint64_t>(t) * negInverse_;
    const TUint128 u = (t + static_cast<TUint128>(m) * p_) >> 64;
    const std::uint64_t r = static_cast<std::uint64_t>(u);
    return r >= p_ ? r - p_ : r;
  }
  std::uint64_t Add(std::uint64_t a, std::uint64_t b) const {
    const std::uint64_t s = a + b;
    return s >= p_ ? s - p_ : s;
  }
  std::uint64_t Sub(std::uint64_t a, std::uint64_t b) const { return a >= b ? a - b : a + p_ - b; }
  std::uint64_t Neg(std::uint64_t a) const { return a == 0 ? 0 : p_ - a; }
  std::uint64_t Pow(std::uint64_t a, std::uint64_t e) const;
  // The inverse of a non-zero residue (Fermat).
  std::uint64_t Inverse(std::uint64_t a) const { return Pow(a, p_ - 2); }

  // From and to the plain residue 0..p-1.
  std::uint64_t From(std::uint64_t x) const { return Mul(x % p_, r2_); }
  std::uint64_t FromSigned(std::int64_t x) const;
  std::uint64_t To(std::uint64_t a) const { return Mul(a, 1); }

 private:
  std::uint64_t p_;
  std::uint64_t negInverse_;  // -1/p mod 2^64
  std::uint64_t r2_;          // 2^128 mod p
  std::uint64_t one_;         // 2^64 mod p
};

// The first `count` primes below 2^62 that are 1 mod 1,441,440, descending.
// Thread-safe; computed once and kept.
std::vector<std::uint64_t> ModularPrimes(std::size_t count);
