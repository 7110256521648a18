/*
 * Turns a crystallization code text into an n x 4 table, builds four-sheeted lifts of it from 24
 * sheet-permutation digits, and counts the lifts whose spine is connected and made only of
 * hexagons. VariantSuccessExperiment drives the search: for each digit vector it calls
 * LiftCrystallization, which picks permutations from SheetPermutations, then loads the lifted text
 * into a fresh spine and tests it with IsConnectedHexagonalSpine.
 */
#include "research/crystallization_lifts.h"

#include <algorithm>

#include "foundation/heap_string.h"
#include "foundation/int_matrix.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/cell_components.h"
#include "model/spine.h"
#include "presentations/crystallizations/crystallization_code.h"
#include "presentations/crystallizations/crystallization_reader.h"
#include "research/experiment_support.h"

std::optional<std::vector<std::array<int, 4>>> CrystallizationCodeTable(const std::string& text, std::string* error) {
  TIntMatrix graph;
  // A code that reads but does not have exactly three words (rows) is refused too.
  if (ReadCrystallizationCode(text.c_str(), graph) != 1 || graph.Rows() != 3) {
    TString status;
    GetLastStatusText(status);
    *error = status.CStr() != nullptr && *status.CStr() != '\0' ? WithLineFeeds(status.CStr())
                                                                 : "the text is no crystallization code";
    while (!error->empty() && (error->back() == '\n' || error->back() == ' ')) error->pop_back();
    return std::nullopt;
  }
  std::vector<std::array<int, 4>> code(graph.Columns());
  for (std::uint32_t j = 0; j < graph.Columns(); ++j) {
    code[j] = {static_cast<int>(j), graph.Row(0)[j], graph.Row(1)[j], graph.Row(2)[j]};
  }
  return code;
}

const std::array<std::array<int, 4>, 24>& SheetPermutations() {
  // Built once on first use; stepping next_permutation from the identity 23 times yields all 24
  // permutations in lexicographic order.
  static const std::array<std::array<int, 4>, 24> permutations = [] {
    std::array<std::array<int, 4>, 24> list{};
    std::array<int, 4> p{0, 1, 2, 3};
    for (auto& entry : list) {
      entry = p;
      std::next_permutation(p.begin(), p.end());
    }
    return list;
  }();
  return permutations;
}

std::optional<std::string> LiftCrystallization(const std::vector<std::array<int, 4>>& code,
                                                     const std::vector<int>& digits) {
  const int n = static_cast<int>(code.size());
  const std::string alphabet = CodeAlphabet();
  // Each lifted letter indexes the alphabet with a value up to 4n - 1, so 4n must fit; the digit
  // vector must hold one permutation per (vertex, colour).
  if (4 * n > static_cast<int>(alphabet.size()) || digits.size() != static_cast<std::size_t>(4 * n)) {
    return std::nullopt;
  }
  // Row n*l + j of the lift is vertex j on sheet l; column k sends it to
  // vertex code[j][k] on sheet pi(l). Rows are then put in the order of
  // column 0, so that colour 0 again pairs 2r with 2r + 1.
  std::vector<std::array<int, 4>> lift(static_cast<std::size_t>(4 * n));
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < 4; ++k) {
      const std::array<int, 4>& pi = SheetPermutations().at(static_cast<std::size_t>(digits[static_cast<std::size_t>(4 * j + k)]));
      for (int l = 0; l < 4; ++l) {
        // Example: n = 6, vertex j = 2 on sheet l = 1 with digit 0 (identity) gets row 8 and, in
        // column k, the value 6 + code[2][k].
        lift[static_cast<std::size_t>(n * l + j)][static_cast<std::size_t>(k)] =
            n * pi[static_cast<std::size_t>(l)] + code[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
      }
    }
  }
  std::vector<std::array<int, 4>> ordered(lift.size());
  // Column 0 holds a bijection over all 4n rows (for each j the sheets are permuted), so every
  // slot of ordered is filled exactly once.
  for (const std::array<int, 4>& row : lift) ordered.at(static_cast<std::size_t>(row[0])) = row;
  std::string text;
  for (int k = 1; k < 4; ++k) {
    if (k > 1) text += "*";
    for (const std::array<int, 4>& row : ordered) text += alphabet[static_cast<std::size_t>(row[static_cast<std::size_t>(k)])];
  }
  return text;
}

namespace {

bool IsConnectedHexagonalSpine(TSpine& spine, int cells) {
  if (CellComponents(spine, nullptr) != 1) return false;
  int count = 0;
  for (int n = 0;; ++n) {
    const THandle cell = spine.NthCell(n);
    if (cell.Object() == nullptr) break;
    // Any cell whose boundary is not six long rejects the spine at once.
    if (TCell::BoundaryLength(cell.Object()) != 6) return false;
    ++count;
  }
  // The cell count must also equal the expected number, 8n for a lift.
  return count == cells;
}

}  // namespace

bool VariantSuccessExperiment(const std::string& codeText, std::uint64_t maxVariants, TLiftCounts& counts,
                       const std::function<void(const TLiftCounts&)>& progress, std::string* error) {
  const std::optional<std::vector<std::array<int, 4>>> code = CrystallizationCodeTable(codeText, error);
  if (!code) return false;
  const int n = static_cast<int>(code->size());
  // The preset digits belong to vertices 4 and 5, and 4n letters must stay
  // within the alphabet: only six letters fit both.
  if (n != 6) {
    *error = "the code has " + std::to_string(n) + " letters per word; the lift experiment takes codes of 6";
    return false;
  }
  std::vector<int> digits(24, 0);
  // Digits 16 to 23 (vertices 4 and 5) start at this preset and run upward from it; digits 0 to 15
  // stay 0, the identity.
  const int preset[8] = {0, 9, 0, 9, 9, 0, 9, 0};
  std::copy(std::begin(preset), std::end(preset), digits.begin() + 16);
  TStatusSuppressionScope quiet;
  std::uint64_t run = 0;
  // Digit 15 turns nonzero only when the carry runs past digit 16, which ends the enumeration.
  while (digits[15] == 0 && (maxVariants == 0 || run < maxVariants)) {
    ThrowIfStopRequested();
    const std::optional<std::string> lifted = LiftCrystallization(*code, digits);
    TSpine spine;
    // A lift that overflows the alphabet or fails to load counts as a variant but not a success.
    if (lifted && LoadCrystallization(spine, lifted->c_str()) == 1 && IsConnectedHexagonalSpine(spine, 8 * n)) {
      ++counts.successes;
    }
    ++counts.variants;
    ++run;
    if (run % 5000 == 0 && progress) progress(counts);
    // The odometer, last digit fastest; running into digit 15 ends the run.
    std::size_t i = digits.size();
    while (i > 0 && ++digits[i - 1] == 24) digits[--i] = 0;
    if (i == 0) break;
  }
  return true;
}
