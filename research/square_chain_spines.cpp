// Square-chain spines: path tracing and the four printers.
//
// Edge labels: the 8m edges are numbered 1..8m. Labels 1..4m are the sides of
// the m squares of the core cells (rows R1), 4m+1..8m the edges along the two
// chains: a square side and the side it is glued to along its chain carry the
// same label with opposite signs. The traced rows are the cells whose
// boundaries run alternately across the permutation and along a chain; each
// crossing adds one label, so every label of 4m+1..8m appears in exactly one
// traced row and the whole list uses every label three times (a simple
// polyhedron).
#include "research/square_chain_spines.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "foundation/stop_poll.h"

namespace {

constexpr const char* kMarkerTitle = "% ***";  // the comment marker opening a block
constexpr const char* kMarkerDouble = "%%";

int At(const std::vector<int>& values, int i) { return values.at(static_cast<std::size_t>(i)); }

// One signed label per side of every square of both chains.
class TSideLabels {
 public:
  explicit TSideLabels(int m) : m_(m), labels_(static_cast<std::size_t>(8 * m), 0) {}
  int& operator()(int colour, int cell, int side) {
    return labels_.at(static_cast<std::size_t>((colour * m_ + cell) * 4 + side));
  }
  int& operator()(const TSquarePosition& p) { return (*this)(p.colour, p.cell, p.side); }
  int M() const { return m_; }

 private:
  int m_;
  std::vector<int> labels_;
};

// The three label fills. A: both chains wrap around. B: the x-chain turns
// back at its ends (its end sides pair up within the end squares). C: both
// chains turn back.
enum class TFill { kA, kB, kC };

void FillChain(TSideLabels& labels, int colour, int base, bool turnsBack) {
  const int m = labels.M();
  // The turned-back first square pairs sides 0 and 3; the x-chain gives side
  // 0 the positive label, the y-chain side 3.
  const int turnSign = colour == 0 ? 1 : -1;
  for (int q = 0; q < m; ++q) {
    // base = 4m for x, 6m for y: sides 1 and 2 start the labels of the edges
    // to the next square, sides 0 and 3 end those of the previous one.
    if (turnsBack) {
      labels(colour, q, 0) = q == 0 ? turnSign * (base + 2 * m) : -(base + q);
      labels(colour, q, 3) = q == 0 ? -turnSign * (base + 2 * m) : -(base + m + q);
      labels(colour, q, 1) = q < m - 1 ? base + q + 1 : base + m;
      labels(colour, q, 2) = q < m - 1 ? base + m + q + 1 : -(base + m);
    } else {
      labels(colour, q, 0) = q == 0 ? -(base + m) : -(base + q);
      labels(colour, q, 3) = q == 0 ? -(base + 2 * m) : -(base + m + q);
      labels(colour, q, 1) = base + q + 1;
      labels(colour, q, 2) = base + m + q + 1;
    }
  }
}

TSideLabels FilledLabels(int m, TFill fill) {
  TSideLabels labels(m);
  FillChain(labels, 0, 4 * m, fill != TFill::kA);
  FillChain(labels, 1, 6 * m, fill == TFill::kC);
  return labels;
}

// Row writers: "N:" and the labels.
class TRows {
 public:
  void Row(std::initializer_list<int> labels) {
    text_ += std::to_string(++row_) + ":";
    for (int label : labels) text_ += " " + std::to_string(label);
    text_ += "\n";
  }
  void Row(const std::vector<int>& labels) {
    text_ += std::to_string(++row_) + ":";
    for (int label : labels) text_ += " " + std::to_string(label);
    text_ += "\n";
  }
  std::string& Text() { return text_; }
  int NextNumber() { return ++row_; }

 private:
  std::string text_;
  int row_ = 0;
};

// The crossing of the printers: pi from x, rho from y; with a turn given, the
// last square of each chain crosses to itself, its side turned by +turn from
// x and -turn from y.
TSquarePosition PrinterCross(const TSquarePosition& p, const std::vector<int>& pi, const std::vector<int>& rho,
                             int m, int turn) {
  if (turn >= 0 && p.cell == m - 1) {
    return {1 - p.colour, p.cell, ((p.side + (p.colour == 0 ? turn : -turn)) % 4 + 4) % 4};
  }
  return CrossToOtherChain(p, p.colour == 0 ? pi : rho);
}

// The traced rows: from every x-side still labelled, cross, write the label
// met, step along that chain and cross again, until a crossing meets a side
// already taken. The step partner of a written side carries the same label
// with the other sign and is only marked.
void TraceRows(TRows& rows, TSideLabels& labels, const std::vector<int>& pi, const std::vector<int>& rho,
               TChainEnd afterX, TChainEnd afterY, int turn) {
  const int m = labels.M();
  for (int cell = 0; cell < m; ++cell) {
    for (int side = 0; side < 4; ++side) {
      if (labels(0, cell, side) == 0) continue;
      ThrowIfStopRequested();
      std::string& text = rows.Text();
      text += std::to_string(rows.NextNumber()) + ":";
      TSquarePosition current{0, cell, side};
      while (true) {
        labels(current) = 0;
        TSquarePosition next = PrinterCross(current, pi, rho, m, turn);
        if (labels(next) == 0) break;
        text += " " + std::to_string(labels(next));
        labels(next) = 0;
        StepAlongChain(m, next.colour == 0 ? afterX : afterY, next.cell, next.side);
        current = next;
      }
      text += "\n";
    }
  }
}

void CoreRows(TRows& rows, int m) {
  for (int i = 0; i < m; ++i) rows.Row({4 * i + 1, 4 * i + 2, 4 * i + 3, 4 * i + 4});
  for (int d = 0; d + 1 < m; ++d) rows.Row({4 * m + d + 1, -4 * d - 8, -5 * m - d - 1, -4 * d - 2});
}

void ClosingRowAndLoops(TRows& rows, int m) {
  rows.Row({5 * m, -4, -6 * m, 2 - 4 * m});
  std::vector<int> first;
  std::vector<int> second;
  for (int c = 0; c < m; ++c) {
    first.insert(first.end(), {4 * c + 1, 4 * m + c + 1});
    second.insert(second.end(), {-4 * c - 3, 5 * m + c + 1});
  }
  rows.Row(first);
  rows.Row(second);
}

// The two-label pair T and the long row LM of the alternative printers.
void TurnedRows(TRows& rows, int m) {
  rows.Row({5 * m, 2 - 4 * m});
  rows.Row({6 * m, 4});
  std::vector<int> long_row;
  for (int c = 0; c < m; ++c) long_row.insert(long_row.end(), {4 * c + 1, 4 * m + c + 1});
  for (int c = 0; c < m; ++c) long_row.insert(long_row.end(), {4 * (m - c) - 1, c < m - 1 ? c - 6 * m + 1 : -6 * m});
  rows.Row(long_row);
}

// R4 for f = 0..count-1.
void PermutedRows(TRows& rows, int m, const std::vector<int>& rho, int count) {
  for (int f = 0; f < count; ++f) {
    rows.Row({6 * m + f + 1, -4 * At(rho, f + 1) - 3, -7 * m - f - 1, -4 * At(rho, f) - 1});
  }
}

void PermutedLoops(TRows& rows, int m, const std::vector<int>& rho) {
  rows.Row({7 * m, -4 * At(rho, 0) - 3, -8 * m, -4 * At(rho, m - 1) - 1});
  std::vector<int> first;
  std::vector<int> second;
  for (int f = 0; f < m; ++f) {
    first.insert(first.end(), {4 * At(rho, f) + 4, 6 * m + f + 1});
    second.insert(second.end(), {-4 * At(rho, f) - 2, 7 * m + f + 1});
  }
  rows.Row(first);
  rows.Row(second);
}

void RequirePermutation(const std::vector<int>& pi) {
  std::vector<int> sorted = pi;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != static_cast<int>(i)) throw std::invalid_argument("not a permutation of 0..m-1");
  }
  if (pi.empty()) throw std::invalid_argument("an empty permutation");
}

}  // namespace

bool StepAlongChain(int m, TChainEnd end, int& cell, int& side) {
  const bool down = side == 0 || side == 3;
  const bool atEnd = down ? cell == 0 : cell == m - 1;
  if (atEnd) {
    if (end == TChainEnd::kStop) return false;
    if (end == TChainEnd::kTurnBack) {
      side = 3 - side;
      return true;
    }
    cell = down ? m - 1 : 0;
  } else {
    cell += down ? -1 : 1;
  }
  // 0 <-> 1 and 3 <-> 2.
  side = side == 0 ? 1 : side == 1 ? 0 : side == 2 ? 3 : 2;
  return true;
}

TSquarePosition CrossToOtherChain(const TSquarePosition& position, const std::vector<int>& permutation) {
  const int side = position.colour == 0 ? (position.side + 1) % 4 : (position.side + 3) % 4;
  return {1 - position.colour, At(permutation, position.cell), side};
}

std::string PrintSquarePosition(const TSquarePosition& position) {
  return std::string(position.colour == 0 ? "x(" : "y(") + std::to_string(position.cell + 1) + "," +
         std::to_string(position.side) + ")";
}

std::vector<int> InversePermutation(const std::vector<int>& pi) {
  std::vector<int> inverse(pi.size(), 0);
  for (std::size_t i = 0; i < pi.size(); ++i) inverse.at(static_cast<std::size_t>(pi[i])) = static_cast<int>(i);
  return inverse;
}

const std::vector<int>& DefaultSquareChainPermutation() {
  static const std::vector<int> s{0, 4, 1, 5, 3, 2};
  return s;
}

std::string PrintRecolouredGraySpine(const std::vector<int>& pi) {
  RequirePermutation(pi);
  const int m = static_cast<int>(pi.size());
  const std::vector<int> rho = InversePermutation(pi);
  TRows rows;
  CoreRows(rows, m);
  ClosingRowAndLoops(rows, m);
  PermutedRows(rows, m, rho, m - 1);
  PermutedLoops(rows, m, rho);
  TSideLabels labels = FilledLabels(m, TFill::kA);
  TraceRows(rows, labels, pi, rho, TChainEnd::kWrap, TChainEnd::kWrap, -1);
  return rows.Text();
}

std::string PrintMixedAlternativeSpine(const std::vector<int>& pi) {
  RequirePermutation(pi);
  const int m = static_cast<int>(pi.size());
  const std::vector<int> rho = InversePermutation(pi);
  TRows rows;
  CoreRows(rows, m);
  TurnedRows(rows, m);
  PermutedRows(rows, m, rho, m - 1);
  PermutedLoops(rows, m, rho);
  TSideLabels labels = FilledLabels(m, TFill::kB);
  TraceRows(rows, labels, pi, rho, TChainEnd::kTurnBack, TChainEnd::kWrap, -1);
  return rows.Text();
}

std::string PrintAlternativeSpine(const std::vector<int>& pi) {
  RequirePermutation(pi);
  const int m = static_cast<int>(pi.size());
  const std::vector<int> rho = InversePermutation(pi);
  TRows rows;
  CoreRows(rows, m);
  TurnedRows(rows, m);
  PermutedRows(rows, m, rho, m - 1);
  rows.Row({7 * m, -4 * At(rho, m - 1) - 1});
  rows.Row({8 * m, -4 * At(rho, 0) - 3});
  std::vector<int> long_row;
  for (int f = 0; f < m; ++f) long_row.insert(long_row.end(), {4 * At(rho, f) + 4, 6 * m + f + 1});
  for (int f = m - 1; f >= 0; --f) long_row.insert(long_row.end(), {4 * At(rho, f) + 2, f == 0 ? 8 * m : -7 * m - f});
  rows.Row(long_row);
  TSideLabels labels = FilledLabels(m, TFill::kC);
  TraceRows(rows, labels, pi, rho, TChainEnd::kTurnBack, TChainEnd::kTurnBack, -1);
  return rows.Text();
}

std::string PrintAdditionalGluingSpine(const std::vector<int>& pi, int a) {
  RequirePermutation(pi);
  if (a < 0 || a > 3) throw std::invalid_argument("the additional gluing turns by 0..3");
  const int m = static_cast<int>(pi.size()) + 1;
  const std::vector<int> rho = InversePermutation(pi);
  TRows rows;
  CoreRows(rows, m);
  ClosingRowAndLoops(rows, m);
  PermutedRows(rows, m, rho, m - 2);
  const int b = a > 1 ? a - 2 : a + 2;
  const int g = a > 0 ? a - 1 : 3;
  const int h = a == 3 ? 0 : a + 1;
  rows.Row({7 * m - 1, a - 4 * m, 1 - 8 * m, -4 * At(rho, m - 2) - 1});
  rows.Row({7 * m, -4 * At(rho, 0) - 3, -8 * m, b - 4 * m});
  std::vector<int> first;
  std::vector<int> second;
  for (int f = 0; f + 1 < m; ++f) {
    first.insert(first.end(), {4 * At(rho, f) + 4, 6 * m + f + 1});
    second.insert(second.end(), {-4 * At(rho, f) - 2, 7 * m + f + 1});
  }
  first.insert(first.end(), {4 * m - g, 7 * m});
  second.insert(second.end(), {h - 4 * m, 8 * m});
  rows.Row(first);
  rows.Row(second);
  TSideLabels labels = FilledLabels(m, TFill::kA);
  TraceRows(rows, labels, pi, rho, TChainEnd::kWrap, TChainEnd::kWrap, a);
  return rows.Text();
}

std::array<std::vector<int>, 8> PermutationSymmetries(const std::vector<int>& pi) {
  RequirePermutation(pi);
  const std::size_t m = pi.size();
  std::vector<int> reversal(m);
  for (std::size_t i = 0; i < m; ++i) reversal[i] = static_cast<int>(m - 1 - i);
  // X then Y: i -> Y[X[i]].
  auto then = [](const std::vector<int>& x, const std::vector<int>& y) {
    std::vector<int> result(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) result[i] = At(y, x[i]);
    return result;
  };
  std::array<std::vector<int>, 8> result;
  result[0] = pi;
  result[1] = InversePermutation(pi);
  result[2] = then(pi, reversal);
  result[3] = InversePermutation(result[2]);
  result[4] = then(reversal, pi);
  result[5] = InversePermutation(result[4]);
  result[6] = then(result[4], reversal);
  result[7] = InversePermutation(result[6]);
  return result;
}

std::string ColouredSpinePaths(const std::vector<int>& s) {
  RequirePermutation(s);
  const int m = static_cast<int>(s.size());
  const std::vector<int> p = InversePermutation(s);
  std::string text = std::string(kMarkerTitle) + "Order " + std::to_string(m) + "\n\n" + kMarkerDouble + "\n";
  text += "#1: { ";
  for (int v : p) text += std::to_string(v + 1) + " ";
  text += "} -- { ";
  for (int v : s) text += std::to_string(v + 1) + " ";
  text += "}\n\n";

  // Open paths start at the chain ends, where a step along the chain stops.
  std::vector<char> used(static_cast<std::size_t>(8 * m), 0);
  auto isUsed = [&](const TSquarePosition& q) -> char& {
    return used[static_cast<std::size_t>((q.colour * m + q.cell) * 4 + q.side)];
  };
  auto cross = [&](const TSquarePosition& q) { return CrossToOtherChain(q, q.colour == 0 ? p : s); };
  text += "Unclosed:\n";
  int path = 0;
  for (int colour = 0; colour < 2; ++colour) {
    for (int side = 0; side < 4; ++side) {
      TSquarePosition current{colour, side == 0 || side == 3 ? 0 : m - 1, side};
      if (isUsed(current)) continue;
      ThrowIfStopRequested();
      text += std::to_string(++path) + ": ";
      int length = 0;
      while (true) {
        text += PrintSquarePosition(current) + "-";
        ++length;
        isUsed(current) = 1;
        TSquarePosition next = cross(current);
        text += PrintSquarePosition(next);
        ++length;
        isUsed(next) = 1;
        if (!StepAlongChain(m, TChainEnd::kStop, next.cell, next.side)) break;
        text += "-";
        current = next;
      }
      text += " Length=" + std::to_string(length) + "\n";
    }
  }

  // Closed paths: every x-side not yet met; the first side is written again
  // where the path closes.
  std::string closed;
  int closedCount = 0;
  for (int cell = 0; cell < m; ++cell) {
    for (int side = 0; side < 4; ++side) {
      TSquarePosition current{0, cell, side};
      if (isUsed(current)) continue;
      ThrowIfStopRequested();
      closed += std::to_string(++closedCount) + ": ";
      while (true) {
        closed += PrintSquarePosition(current);
        isUsed(current) = 1;
        TSquarePosition next = cross(current);
        if (isUsed(next)) break;
        closed += "-" + PrintSquarePosition(next);
        isUsed(next) = 1;
        if (!StepAlongChain(m, TChainEnd::kStop, next.cell, next.side)) break;
        closed += "-";
        current = next;
      }
      closed += "\n";
    }
  }
  text += "\nClosed " + std::to_string(closedCount) + ":\n" + closed + "\n\n\n" + kMarkerDouble + "\n";

  struct TBlock {
    const char* title;
    std::string rows;
  };
  const TBlock blocks[] = {
      {" Spine with recolored gray", PrintRecolouredGraySpine(p)},
      {" alternative", PrintAlternativeSpine(p)},
      {" Mixed alternative", PrintMixedAlternativeSpine(p)},
      {" Reversed mixed alternative", PrintMixedAlternativeSpine(s)},
      {" With additional gluing 0", PrintAdditionalGluingSpine(p, 0)},
      {" With additional gluing 1", PrintAdditionalGluingSpine(p, 1)},
      {" With additional gluing 2", PrintAdditionalGluingSpine(p, 2)},
      {" With additional gluing 3", PrintAdditionalGluingSpine(p, 3)},
  };
  for (const TBlock& block : blocks) {
    text += std::string("\n") + kMarkerTitle + " 1" + block.title + "\n" + block.rows + "\n";
  }
  text += "\n";
  return text;
}
