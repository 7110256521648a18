// Crossing tables: invertible maps T of X x X onto itself, X = {0, .., n-1}
// (n = 5 in the experiment), that could colour the arcs of a link diagram at
// its crossings.
//
// A table is stored as the permutation of the n^2 cells of the n x n grid:
// cell (r, c) is position n r + c and its value names the image cell. The
// search keeps the tables that
//   - are not transpose symmetric (T^-1(q, p) = (j, i) whenever
//     T(i, j) = (p, q) would make the colourings of a diagram and of its
//     mirror image the same),
//   - have a sideways table S: S(j, k) = (p, m) where T(j, m) = (p, k), which
//     asks every row of T to meet every column of the grid exactly once and S
//     to be a permutation again (the exchange relation: a crossing can be read
//     from its side as well as from below),
//   - satisfy the triple relation over all i, j, k (the third Reidemeister
//     move, written through T^-1, S and S^-1),
// with the diagonal mapped to the diagonal, and one of T and T^-1 examined,
// taken up to relabelling of X.
//
// The search runs through n! diagonals times (n^2 - n)! off-diagonal
// arrangements in lexicographic order (120 x 20! for n = 5). What makes it
// feasible is the position hint: a failing sideways or triple check reports
// the largest cell its failure depends on, and every table that agrees with
// the current one up to that cell fails the same way, so the enumeration
// skips them all in one step (TPermutation::Next at that position). The checks
// run in the order: one of T and T^-1, transpose symmetry, sideways table,
// triple relation, relabelling; a table the first two turn away gives no
// hint, unless the hint-giving checks are asked to run first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The largest set the tables are built over (the experiment's five).
inline constexpr int kCrossingTableMaxElements = 5;

struct TCrossingTable {
  int n = 5;
  // image[n r + c] = n p + q when T(r, c) = (p, q); the first n^2 entries.
  std::array<std::uint8_t, kCrossingTableMaxElements * kCrossingTableMaxElements> image{};

  int Cells() const { return n * n; }
  // The identity table over n elements (1 <= n <= kCrossingTableMaxElements).
  static TCrossingTable Identity(int n);
  // The inverse permutation of the cells.
  TCrossingTable Inverse() const;
  // Lexicographic comparison of the cell values.
  bool GreaterOrEqual(const TCrossingTable& other) const;
  bool operator==(const TCrossingTable& other) const = default;
};

// The kinds of position CellImage reports: the cell of T that the lookup
// depends on, written for the table actually read.
enum class TCellPositionKind {
  kNone = 0,
  kOwn = 1,         // the cell (a, b) read
  kSideways = 2,    // S read at (a, b) with result (p, q): T's cell (a, q)
  kInverse = -1,    // T^-1 read at (a, b) with result (p, q): T's cell (p, q)
  kSidewaysInverse = -2,  // S^-1 read at (a, b) with result (p, q): T's cell (p, b)
};

// T(a, b) = (p, q); *position (when asked) the cell of T it depends on.
void CellImage(const TCrossingTable& table, int a, int b, int& p, int& q, int* position = nullptr,
               TCellPositionKind kind = TCellPositionKind::kNone);

// 1 when T^-1(q, p) = (j, i) for every cell (i, j) with T(i, j) = (p, q).
int IsTransposeSymmetric(const TCrossingTable& table, const TCrossingTable& inverse);

// Builds the sideways table S. 1 when it exists; else 0 with *hint the
// largest cell the failure depends on.
int BuildSidewaysTable(const TCrossingTable& table, TCrossingTable& sideways, int& hint);

// 1 when, for all i, j, k: with (r1, c1) = T^-1(i, j), (r2, c2) = T^-1(r1, k),
// (r3, c3) = S(c2, c1), (r4, c4) = T(r2, c3), (r5, c5) = T(r4, r3) and
// (r6, c6) = S^-1(c5, c4), r6 = k, c6 = j and r5 = i. Else 0, with the hint
// the largest cell of T the failing triple read.
int CheckTripleRelation(const TCrossingTable& table, const TCrossingTable& inverse,
                        const TCrossingTable& sideways, const TCrossingTable& sidewaysInverse, int& hint);

// 1 when both tables send every diagonal cell (i, i) to a diagonal cell other
// than itself. The hint is the smallest failing position (the cell (i, i) of
// the first table, the image cell of the second), n^2 - 1 when none fails.
int CompareCornerTables(const TCrossingTable& first, const TCrossingTable& second, int& hint);

// The number of digit sextuples d0..d5 with T(d0, d2) = (d3, d1),
// T(d2, d4) = (d5, d3) and T(d4, d0) = (d1, d5).
std::uint64_t CountCyclicTriples(const TCrossingTable& table);

// Tables accepted so far, up to relabelling of X. IsNew answers true, and
// keeps the table, when no kept table becomes it under a permutation tau of
// X (U(tau j, tau k) = (tau p, tau q) for every T(j, k) = (p, q)).
class TAcceptedCrossingTables {
 public:
  bool IsNewUpToRelabelling(const TCrossingTable& table);
  const std::vector<TCrossingTable>& Tables() const { return tables_; }

 private:
  std::vector<TCrossingTable> tables_;
};

// The table of the diagonal sigma and the off-diagonal arrangement pi: T(c, c)
// = (sigma c, sigma c), and the off-diagonal cells, row by row, get the
// off-diagonal cells numbered by pi (value b: row b div (n-1), and as column
// the (b mod (n-1))-th of the columns other than that row).
TCrossingTable CrossingTableOf(int n, const std::vector<int>& sigma, const std::vector<std::uint16_t>& pi);

// The position in pi from which a table must change after a failure at cell
// `hint`: everything left of and at it agrees with the failing cells. The last
// position (a plain step) for hint n^2 - 1.
int ArrangementPositionOfHint(int n, int hint);

struct TCrossingTableSearchCounts {
  std::uint32_t solutions = 0;
  std::uint64_t variants = 0;  // tables visited
  bool finished = false;       // every table was visited (no limit reached)
};

struct TCrossingTableSearchOptions {
  int n = 5;
  // Stop after this many tables visited; 0 for none.
  std::uint64_t maxVariants = 0;
  // Take the position hints (false: visit every table, for comparison).
  bool useHints = true;
  // Run the checks that give hints (sideways table, triple relation) before
  // the order and transpose tests, so that the tables those tests pass over
  // give hints too. The same tables pass, in the same order; far fewer are
  // visited, each at a higher cost.
  bool hintsFirst = false;
  // Called with each table that passes every check but the relabelling test
  // (the search's candidates, in order).
  std::function<void(const TCrossingTable&)> onCandidate;
  // Called with each new table (a solution); its number from 1.
  std::function<void(const TCrossingTable&, std::uint32_t)> onSolution;
  // Called every 2^22 tables visited.
  std::function<void(const TCrossingTableSearchCounts&)> onProgress;
};

// Runs the search; the accepted list is kept across calls (a second search
// finds only tables new to it). Polls the stop flag (throws
// TComputationStopped; the counts then hold what was visited). Throws
// std::invalid_argument for n outside 2..kCrossingTableMaxElements.
void SearchCrossingTables(const TCrossingTableSearchOptions& options, TAcceptedCrossingTables& accepted,
                          TCrossingTableSearchCounts& counts);

// The table as the solution file writes it: "{ v0 v1 ... }".
std::string CrossingTableText(const TCrossingTable& table);
