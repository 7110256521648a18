// Cayley tables of the small groups.
//
// Cyclic: x y = (x + y) mod n. Dihedral D_n: elements 0..n-1 are the
// rotations r^c, n..2n-1 the reflections s r^k; the rules r^c s r^k =
// s r^(k-c), s r^k r^c = s r^(k+c) and s r^c s r^k = r^(k-c) follow from
// r s = s r^-1. Quaternion Q_8: a fixed table (elements 1, i, -1, -i, j, -j,
// k, -k in some order; the tests check associativity and the element orders).
// Symmetric S_n: the permutations in lexicographic order from the identity,
// x y the composition "y first, then x".
#include "research/finite_groups.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

namespace {

constexpr int kQuaternionTable[8][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 0, 6, 7, 5, 4}, {2, 3, 0, 1, 5, 4, 7, 6},
    {3, 0, 1, 2, 7, 6, 4, 5}, {4, 7, 5, 6, 2, 0, 1, 3}, {5, 6, 4, 7, 0, 2, 3, 1},
    {6, 4, 7, 5, 3, 1, 2, 0}, {7, 5, 6, 4, 1, 3, 0, 2}};

}  // namespace

TFiniteGroup::TFiniteGroup(TFamily family, int n) {
  auto fill = [this](int order) {
    order_ = order;
    table_.assign(static_cast<std::size_t>(order) * order, 0);
    inverses_.assign(order, 0);
  };
  auto set = [this](int x, int y, int value) { table_[static_cast<std::size_t>(x) * order_ + y] = value; };
  switch (family) {
    case TFamily::kCyclic:
      if (n < 1 || n > 1000) throw std::invalid_argument("cyclic group order out of range");
      fill(n);
      for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) set(x, y, (x + y) % n);
        inverses_[x] = (n - x) % n;
      }
      name_ = "Z_" + std::to_string(n);
      return;
    case TFamily::kQuaternion:
      fill(8);
      for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) set(x, y, kQuaternionTable[x][y]);
      }
      for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
          if (kQuaternionTable[x][y] == 0) inverses_[x] = y;
        }
      }
      name_ = "Q_8";
      return;
    case TFamily::kDihedral:
      if (n < 1 || n > 500) throw std::invalid_argument("dihedral group index out of range");
      fill(2 * n);
      for (int c = 0; c < n; ++c) {
        for (int k = 0; k < n; ++k) {
          set(c, k, (c + k) % n);
          set(c, n + k, n + ((k - c) % n + n) % n);
          set(n + k, c, n + (k + c) % n);
          set(n + c, n + k, ((k - c) % n + n) % n);
        }
        inverses_[c] = (n - c) % n;
        inverses_[n + c] = n + c;
      }
      name_ = "D_" + std::to_string(n);
      return;
    case TFamily::kSymmetric: {
      if (n < 1 || n > 5) throw std::invalid_argument("symmetric group degree out of range");
      std::vector<std::vector<int>> permutations;
      std::vector<int> p(n);
      std::iota(p.begin(), p.end(), 0);
      do permutations.push_back(p);
      while (std::next_permutation(p.begin(), p.end()));
      std::map<std::vector<int>, int> rank;
      for (std::size_t i = 0; i < permutations.size(); ++i) rank[permutations[i]] = static_cast<int>(i);
      fill(static_cast<int>(permutations.size()));
      std::vector<int> composed(n);
      for (int x = 0; x < order_; ++x) {
        for (int y = 0; y < order_; ++y) {
          for (int k = 0; k < n; ++k) composed[k] = permutations[x][permutations[y][k]];
          set(x, y, rank.at(composed));
        }
        for (int k = 0; k < n; ++k) composed[permutations[x][k]] = k;
        inverses_[x] = rank.at(composed);
      }
      name_ = "S_" + std::to_string(n);
      return;
    }
  }
  throw std::invalid_argument("unknown group family");
}

std::optional<TFiniteGroup> BuildFiniteGroup(int family, int n) {
  using F = TFiniteGroup::TFamily;
  try {
    switch (family) {
      case 1: return TFiniteGroup(F::kCyclic, n);
      case 2:
        if (n == 2) return TFiniteGroup(F::kQuaternion, 2);
        break;
      case 3: return TFiniteGroup(F::kDihedral, n);
      case 4: return TFiniteGroup(F::kSymmetric, n);
      default: break;
    }
  } catch (const std::invalid_argument&) {
  }
  return std::nullopt;
}

std::optional<TFiniteGroup> FiniteGroupByName(std::string_view name) {
  using F = TFiniteGroup::TFamily;
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  int n = 0;
  for (std::size_t k = 1; k < name.size(); ++k) {
    if (name[k] < '0' || name[k] > '9') return std::nullopt;
    n = n * 10 + (name[k] - '0');
  }
  if (name[1] == '0') return std::nullopt;
  switch (name[0]) {
    case 'Z':
      if (n >= 2 && n <= 19) return TFiniteGroup(F::kCyclic, n);
      break;
    case 'Q':
      if (n == 8) return TFiniteGroup(F::kQuaternion, 2);
      break;
    case 'S':
      if (n >= 3 && n <= 5) return TFiniteGroup(F::kSymmetric, n);
      break;
    case 'D':
      if (n >= 3 && n <= 15) return TFiniteGroup(F::kDihedral, n);
      break;
    default:
      break;
  }
  return std::nullopt;
}
