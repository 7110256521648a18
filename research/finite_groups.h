// Small finite groups held as Cayley tables, for counting representations of
// fundamental groups.
//
// Element 0 is the identity; Product(x, y) is x times y. The families are the
// cyclic groups Z_n, the quaternion group Q_8, the dihedral groups D_n of
// order 2n and the symmetric groups S_3, S_4, S_5.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TFiniteGroup {
 public:
  enum class TFamily { kCyclic, kQuaternion, kDihedral, kSymmetric };

  // Z_n for n >= 1; Q_8 (n is ignored); D_n of order 2n for n >= 1; S_n for
  // n = 1..5. Throws std::invalid_argument outside these ranges.
  TFiniteGroup(TFamily family, int n);

  int Order() const { return order_; }
  int Product(int x, int y) const { return table_[static_cast<std::size_t>(x) * order_ + y]; }
  int Inverse(int x) const { return inverses_[x]; }
  // "Z_7", "Q_8", "D_5" (the number is n), "S_4".
  const std::string& Name() const { return name_; }

 private:
  int order_ = 0;
  std::vector<std::int32_t> table_;
  std::vector<std::int32_t> inverses_;
  std::string name_;
};

// The group of a command-line name: Z2..Z19, Q8, S3, S4, S5, D3..D15;
// nullopt for any other text.
std::optional<TFiniteGroup> FiniteGroupByName(std::string_view name);

// The group of a family code (1 cyclic Z_n, 2 quaternionic of order 4n, of
// which only n = 2 exists here, 3 dihedral D_n, 4 symmetric S_n); nullopt
// for a code or an n the constructor does not take.
std::optional<TFiniteGroup> BuildFiniteGroup(int family, int n);
