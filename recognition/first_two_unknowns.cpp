/*
 * Solves the system with Gauss-Jordan elimination on 64-bit integers, and only when a checked
 * operation throws Out_of_Range starts again on GMP rationals. Both passes pivot on the first row
 * with a nonzero entry in each column and end with the same two tests: rows past the rank must
 * have zero right sides, and each of the first two unknowns must be fixed.
 */
#include "recognition/first_two_unknowns.h"

#include <cstddef>
#include <numeric>
#include <utility>

#include "foundation/checked_int64.h"

namespace {

// The first row from `rank` on with a nonzero entry in the column;
// rows.size() when there is none.
template <typename TRows>
std::size_t PivotRowFrom(const TRows& rows, std::size_t rank, std::size_t col) {
  std::size_t pick = rank;
  while (pick < rows.size() && rows[pick][col] == 0) ++pick;
  return pick;
}

// Whether the reduced system fixes unknown u: it has a pivot, and its pivot
// row holds no free unknown.
template <typename TRows>
bool IsFixed(const TRows& rows, const std::vector<int>& pivotRow, std::size_t u, std::size_t columns) {
  // Gauss-Jordan clears each pivot column from every other row. Any other nonzero entry left in
  // u's pivot row therefore lies in a free column, and u would then vary with that free unknown.
  if (u >= columns || pivotRow[u] < 0) return false;
  const auto& row = rows[static_cast<std::size_t>(pivotRow[u])];
  for (std::size_t j = 0; j < columns; ++j)
    if (j != u && pivotRow[j] < 0 && row[j] != 0) return false;
  return true;
}

// Gauss-Jordan elimination on rationals, pivoting on the first row with a
// nonzero entry in each column.
bool SolveFirstTwoRational(const std::vector<std::vector<std::int64_t>>& system, mpq_class out[2][2]) {
  const std::size_t columns = system.front().size() - 2;
  std::vector<std::vector<mpq_class>> rows;
  std::vector<mpq_class> right[2];
  rows.reserve(system.size());
  for (const std::vector<std::int64_t>& equation : system) {
    std::vector<mpq_class> row(columns);
    for (std::size_t j = 0; j < columns; ++j) row[j] = mpz_class(static_cast<long>(equation[j]));
    rows.push_back(std::move(row));
    for (std::size_t k = 0; k < 2; ++k) right[k].push_back(mpz_class(static_cast<long>(equation[columns + k])));
  }
  std::vector<int> pivotRow(columns, -1);
  std::size_t rank = 0;
  for (std::size_t col = 0; col < columns && rank < rows.size(); ++col) {
    const std::size_t pick = PivotRowFrom(rows, rank, col);
    if (pick == rows.size()) continue;
    std::swap(rows[pick], rows[rank]);
    for (int k = 0; k < 2; ++k) std::swap(right[k][pick], right[k][rank]);
    const mpq_class lead = rows[rank][col];
    for (std::size_t j = col; j < columns; ++j) rows[rank][j] /= lead;
    for (int k = 0; k < 2; ++k) right[k][rank] /= lead;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i == rank || rows[i][col] == 0) continue;
      const mpq_class factor = rows[i][col];
      for (std::size_t j = col; j < columns; ++j) rows[i][j] -= factor * rows[rank][j];
      for (int k = 0; k < 2; ++k) right[k][i] -= factor * right[k][rank];
    }
    pivotRow[col] = static_cast<int>(rank);
    ++rank;
  }
  // Each column was either pivoted and cleared, or found zero from the rank on. So rows past the
  // rank have no coefficients left, and a nonzero right side there means 0 = c, with no solution.
  for (std::size_t i = rank; i < rows.size(); ++i)
    if (right[0][i] != 0 || right[1][i] != 0) return false;
  for (std::size_t u = 0; u < 2; ++u) {
    if (!IsFixed(rows, pivotRow, u, columns)) return false;
    for (int k = 0; k < 2; ++k) out[k][u] = right[k][static_cast<std::size_t>(pivotRow[u])];
  }
  return true;
}

// Divides the row by the gcd of its entries (a zero row stays).
void DivideByContent(std::vector<std::int64_t>& row) {
  std::int64_t content = 0;
  // The right sides are in the row too, so dividing by the gcd of the absolute values keeps the
  // solutions.
  for (std::int64_t x : row) content = std::gcd(content, CheckedAbs(x));
  if (content > 1)
    for (std::int64_t& x : row) x /= content;
}

// The same elimination with every row scaled instead of divided. Throws
// Out_of_Range when an entry would leave the 64-bit range.
bool SolveFirstTwoInIntegers(std::vector<std::vector<std::int64_t>> rows, mpq_class out[2][2]) {
  const std::size_t width = rows.front().size();
  const std::size_t columns = width - 2;
  std::vector<int> pivotRow(columns, -1);
  std::size_t rank = 0;
  for (std::size_t col = 0; col < columns && rank < rows.size(); ++col) {
    const std::size_t pick = PivotRowFrom(rows, rank, col);
    if (pick == rows.size()) continue;
    std::swap(rows[pick], rows[rank]);
    const std::vector<std::int64_t>& pivot = rows[rank];
    const std::int64_t lead = pivot[col];
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i == rank || rows[i][col] == 0) continue;
      std::vector<std::int64_t>& row = rows[i];
      const std::int64_t factor = row[col];
      // Each row becomes row * lead - factor * pivot, which zeroes its entry in col. For x + y = 3
      // | 0 and x - y = 1 | 2, col 0 turns row 1 into (0, -2, -2, 2), divided to (0, -1, -1, 1).
      // Col 1, with lead -1, turns row 0 into (-1, 0, -2, -1).
      for (std::size_t j = 0; j < width; ++j)
        row[j] = CheckedDifference(CheckedProduct(row[j], lead), CheckedProduct(factor, pivot[j]));
      DivideByContent(row);
    }
    pivotRow[col] = static_cast<int>(rank);
    ++rank;
  }
  for (std::size_t i = rank; i < rows.size(); ++i)
    if (rows[i][columns] != 0 || rows[i][columns + 1] != 0) return false;
  for (std::size_t u = 0; u < 2; ++u) {
    if (!IsFixed(rows, pivotRow, u, columns)) return false;
    const std::vector<std::int64_t>& row = rows[static_cast<std::size_t>(pivotRow[u])];
    for (std::size_t k = 0; k < 2; ++k) {
      // The pivot keeps its scaled lead, so each value is right side over lead. In the example
      // this gives x = 2, y = 1 for the first right side and x = 1, y = -1 for the second.
      // canonicalize reduces the fraction and moves its sign onto the numerator.
      out[k][u] = mpq_class(mpz_class(static_cast<long>(row[columns + k])), mpz_class(static_cast<long>(row[u])));
      out[k][u].canonicalize();
    }
  }
  return true;
}

}  // namespace

bool SolveFirstTwoUnknowns(const std::vector<std::vector<std::int64_t>>& system, mpq_class out[2][2]) {
  if (system.empty() || system.front().size() < 4) return false;
  try {
    // The integer pass takes its rows by value, so a throw partway through leaves system untouched
    // for the rational pass.
    return SolveFirstTwoInIntegers(system, out);
  } catch (const Out_of_Range&) {
    return SolveFirstTwoRational(system, out);
  }
}
