// The checks on crossing tables and the hint-pruned search over them.
//
// Why the hints are sound: every check below reads T only through a few
// cells, and a failure is reported with the largest of them. A table that
// agrees with the current one on all cells up to that one reads the same
// values at the same cells and fails the same check. The sideways table S is
// the one place where more is read than a cell: S(j, k) is defined only when
// exactly one cell of row j has image column k. Agreement up to the cell
// (j, m) that supplied S(j, k) keeps that cell; any later cell of row j that
// took image column k too would make S fail to exist, so such a table fails
// as well. Skipping all tables that share the prefix therefore never skips a
// table that passes (the tests compare the pruned search with a full one).
//
// The diagonal is fixed by sigma; a hint on a diagonal cell (r, r) is taken as
// the off-diagonal cell that follows it, which covers every earlier cell.
#include "research/crossing_tables.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "foundation/digit_counter.h"
#include "foundation/permutation.h"
#include "foundation/stop_poll.h"

TCrossingTable TCrossingTable::Identity(int n) {
  TCrossingTable table;
  table.n = n;
  for (int cell = 0; cell < n * n; ++cell) table.image[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell);
  return table;
}

TCrossingTable TCrossingTable::Inverse() const {
  TCrossingTable inverse;
  inverse.n = n;
  for (int cell = 0; cell < Cells(); ++cell) {
    inverse.image[image[static_cast<std::size_t>(cell)]] = static_cast<std::uint8_t>(cell);
  }
  return inverse;
}

bool TCrossingTable::GreaterOrEqual(const TCrossingTable& other) const {
  for (int cell = 0; cell < Cells(); ++cell) {
    const auto a = image[static_cast<std::size_t>(cell)];
    const auto b = other.image[static_cast<std::size_t>(cell)];
    if (a != b) return a > b;
  }
  return true;
}

namespace {

inline int At(const TCrossingTable& table, int cell) { return table.image[static_cast<std::size_t>(cell)]; }

}  // namespace

void CellImage(const TCrossingTable& table, int a, int b, int& p, int& q, int* position, TCellPositionKind kind) {
  const int n = table.n;
  const int value = At(table, n * a + b);
  p = value / n;
  q = value % n;
  if (position == nullptr) return;
  switch (kind) {
    case TCellPositionKind::kOwn: *position = n * a + b; break;
    case TCellPositionKind::kSideways: *position = n * a + q; break;
    case TCellPositionKind::kInverse: *position = n * p + q; break;
    case TCellPositionKind::kSidewaysInverse: *position = n * p + b; break;
    case TCellPositionKind::kNone: break;
  }
}

int IsTransposeSymmetric(const TCrossingTable& table, const TCrossingTable& inverse) {
  const int n = table.n;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      int p = 0, q = 0, r = 0, c = 0;
      CellImage(table, i, j, p, q);
      CellImage(inverse, q, p, r, c);
      if (r != j || c != i) return 0;
    }
  }
  return 1;
}

int BuildSidewaysTable(const TCrossingTable& table, TCrossingTable& sideways, int& hint) {
  const int n = table.n;
  sideways.n = n;
  std::array<bool, kCrossingTableMaxElements * kCrossingTableMaxElements> marked{};
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < n; ++k) {
      int found = -1;
      for (int m = 0; m < n; ++m) {
        if (At(table, n * j + m) % n != k) continue;
        if (found >= 0) {
          hint = n * j + m;
          return 0;
        }
        found = m;
      }
      if (found < 0) {
        hint = n * j + n - 1;
        return 0;
      }
      const int a = (At(table, n * j + found) / n) * n + found;
      if (marked[static_cast<std::size_t>(a)]) {
        hint = n * j + found;
        return 0;
      }
      marked[static_cast<std::size_t>(a)] = true;
      sideways.image[static_cast<std::size_t>(n * j + k)] = static_cast<std::uint8_t>(a);
    }
  }
  return 1;
}

int CheckTripleRelation(const TCrossingTable& table, const TCrossingTable& inverse, const TCrossingTable& sideways,
                        const TCrossingTable& sidewaysInverse, int& hint) {
  const int n = table.n;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0, r3 = 0, c3 = 0, r4 = 0, c4 = 0, r5 = 0, c5 = 0, r6 = 0, c6 = 0;
        std::array<int, 6> at{};
        CellImage(inverse, i, j, r1, c1, &at[0], TCellPositionKind::kInverse);
        CellImage(inverse, r1, k, r2, c2, &at[1], TCellPositionKind::kInverse);
        CellImage(sideways, c2, c1, r3, c3, &at[2], TCellPositionKind::kSideways);
        CellImage(table, r2, c3, r4, c4, &at[3], TCellPositionKind::kOwn);
        CellImage(table, r4, r3, r5, c5, &at[4], TCellPositionKind::kOwn);
        CellImage(sidewaysInverse, c5, c4, r6, c6, &at[5], TCellPositionKind::kSidewaysInverse);
        if (r6 != k || c6 != j || r5 != i) {
          hint = *std::max_element(at.begin(), at.end());
          return 0;
        }
      }
    }
  }
  return 1;
}

int CompareCornerTables(const TCrossingTable& first, const TCrossingTable& second, int& hint) {
  const int n = first.n;
  hint = n * n - 1;
  for (int i = 0; i < n; ++i) {
    int p = 0, q = 0;
    CellImage(first, i, i, p, q);
    if (p != q || p == i) hint = std::min(hint, n * i + i);
    CellImage(second, i, i, p, q);
    if (p != q || p == i) hint = std::min(hint, n * p + q);
  }
  return hint == n * n - 1 ? 1 : 0;
}

std::uint64_t CountCyclicTriples(const TCrossingTable& table) {
  const int n = table.n;
  auto image = [&](int a, int b) { return At(table, n * a + b); };
  std::uint64_t count = 0;
  std::optional<TDigitCounter> digits = TDigitCounter::Create(n, 6);
  if (!digits) return 0;
  do {
    const auto d = digits->Digits();
    if (image(d[0], d[2]) == n * d[3] + d[1] && image(d[2], d[4]) == n * d[5] + d[3] &&
        image(d[4], d[0]) == n * d[1] + d[5]) {
      ++count;
    }
  } while (digits->Next(5));
  return count;
}

bool TAcceptedCrossingTables::IsNewUpToRelabelling(const TCrossingTable& table) {
  const int n = table.n;
  std::vector<int> tau(static_cast<std::size_t>(n));
  for (const TCrossingTable& kept : tables_) {
    ThrowIfStopRequested();
    if (kept.n != n) continue;
    std::iota(tau.begin(), tau.end(), 0);
    do {
      bool same = true;
      for (int cell = 0; cell < n * n && same; ++cell) {
        const int value = At(table, cell);
        const int j = tau[static_cast<std::size_t>(cell / n)];
        const int k = tau[static_cast<std::size_t>(cell % n)];
        const int p = tau[static_cast<std::size_t>(value / n)];
        const int q = tau[static_cast<std::size_t>(value % n)];
        same = At(kept, n * j + k) == n * p + q;
      }
      if (same) return false;
    } while (std::next_permutation(tau.begin(), tau.end()));
  }
  tables_.push_back(table);
  return true;
}

TCrossingTable CrossingTableOf(int n, const std::vector<int>& sigma, const std::vector<std::uint16_t>& pi) {
  TCrossingTable table;
  table.n = n;
  auto offDiagonalCell = [n](int b) {
    const int row = b / (n - 1);
    const int k = b % (n - 1);
    return n * row + (k < row ? k : k + 1);
  };
  for (int c = 0; c < n; ++c) {
    table.image[static_cast<std::size_t>(n * c + c)] = static_cast<std::uint8_t>((n + 1) * sigma[static_cast<std::size_t>(c)]);
  }
  for (int b = 0; b < n * n - n; ++b) {
    table.image[static_cast<std::size_t>(offDiagonalCell(b))] =
        static_cast<std::uint8_t>(offDiagonalCell(pi[static_cast<std::size_t>(b)]));
  }
  return table;
}

int ArrangementPositionOfHint(int n, int hint) {
  const int row = hint / n;
  int column = hint % n;
  if (row < column) --column;
  if (column == n - 1) column = n - 2;
  return (n - 1) * row + column;
}

void SearchCrossingTables(const TCrossingTableSearchOptions& options, TAcceptedCrossingTables& accepted,
                          TCrossingTableSearchCounts& counts) {
  const int n = options.n;
  if (n < 2 || n > kCrossingTableMaxElements) {
    throw std::invalid_argument("crossing tables need 2 to 5 elements, not " + std::to_string(n));
  }
  const int noHint = n * n - 1;
  const auto offCells = static_cast<std::uint32_t>(n * n - n);
  counts.finished = false;
  TStopPoll poll;
  std::vector<int> sigma(static_cast<std::size_t>(n));
  std::iota(sigma.begin(), sigma.end(), 0);
  std::vector<std::uint16_t> values;
  do {
    TPermutation pi(offCells);
    for (;;) {
      poll.Step();
      if (options.maxVariants != 0 && counts.variants >= options.maxVariants) return;
      values.assign(pi.Values().begin(), pi.Values().end());
      const TCrossingTable table = CrossingTableOf(n, sigma, values);
      const TCrossingTable inverse = table.Inverse();
      int hint = noHint;
      TCrossingTable sideways;
      auto hinted = [&] {
        return BuildSidewaysTable(table, sideways, hint) == 1 &&
               CheckTripleRelation(table, inverse, sideways, sideways.Inverse(), hint) == 1;
      };
      auto unhinted = [&] { return inverse.GreaterOrEqual(table) && IsTransposeSymmetric(table, inverse) == 0; };
      const bool passes = options.hintsFirst ? hinted() && unhinted() : unhinted() && hinted();
      if (passes) {
        if (options.onCandidate) options.onCandidate(table);
        if (accepted.IsNewUpToRelabelling(table)) {
          ++counts.solutions;
          if (options.onSolution) options.onSolution(table, counts.solutions);
        }
      }
      ++counts.variants;
      if (options.onProgress && (counts.variants & ((std::uint64_t{1} << 22) - 1)) == 0) options.onProgress(counts);
      const int position = options.useHints ? ArrangementPositionOfHint(n, hint) : -1;
      if (!pi.Next(position)) break;
    }
  } while (std::next_permutation(sigma.begin(), sigma.end()));
  counts.finished = true;
}

std::string CrossingTableText(const TCrossingTable& table) {
  std::string text = "{ ";
  for (int cell = 0; cell < table.Cells(); ++cell) text += std::to_string(At(table, cell)) + " ";
  return text + "}";
}
