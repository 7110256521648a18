// Numbering atoms by piece code, and their orders. See atom_numbering.h.
#include "recognition/atom_numbering.h"

#include <algorithm>
#include <cstddef>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/vertex.h"
#include "recognition/molecule_tools.h"
#include "recognition/piece_code.h"

namespace {

TPieceCode NumberingCode(const TObjectHeader* vertex) {
  if (const void* piece = TMoleculeVertex::Piece(vertex)) {
    const auto* words = static_cast<const std::int32_t*>(piece);
    TPieceCode code;
    code.Resize(words[0]);
    // Word 0 of a held piece is its word count and becomes the code's size; words 1 onward are
    // copied at the same positions.
    for (int i = 1; i < words[0]; ++i) code.SetWord(i, words[i]);
    return code;
  }
  return BuildPieceCode(vertex, 2);
}

bool KeepsItsNumber(const TObjectHeader* vertex) {
  // Only a virtual atom with at least one edge is tested, so EdgeAt(vertex, 0) is never asked of a
  // vertex without edges.
  if (TMoleculeVertex::AtomType(vertex) != kVirtualAtom || TVertex::Valency(vertex) == 0) return false;
  return QuadDet(TMoleculeEdge::GluingQuad(TVertex::EdgeAt(vertex, 0))) != 0;
}

// The six orders of three atoms, in the order the search takes them: each
// differs from the one before by one exchange.
constexpr int kThreeOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {1, 0, 2}};

}  // namespace

void NumberAtomsByPieceCode(TObjectTable& molecule) {
  TStopPoll poll;
  std::vector<THandle> others;
  std::vector<TPieceCode> codes;
  // m is the greatest kept number, 0 when none, so the new numbers start above every kept one.
  int m = 0;
  for (const THandle& v : MoleculeVertices(molecule)) {
    poll.Step();
    if (KeepsItsNumber(v)) {
      m = std::max(m, ObjectNumber(v));
      continue;
    }
    others.push_back(v);
    codes.push_back(NumberingCode(v));
  }
  std::vector<std::size_t> order(others.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices stably leaves vertices of equal codes in table order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ComparePieceCodes(codes[a], codes[b]) == kCodeLess; });
  int next = m + 1;
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    // A run of equal codes shares one number, and the next run skips past it: with m = 3 and codes
    // A, A, B, both A vertices get 4 and B gets 6.
    while (j < order.size() && ComparePieceCodes(codes[order[i]], codes[order[j]]) == kCodeEqual) {
      ObjectSetNumber(others[order[j]], next);
      ++j;
    }
    // CheckedIntSum guards the running number against overflowing int32.
    next = CheckedIntSum(next, static_cast<std::int32_t>(j - i));
    i = j;
  }
}

TAtomOrdering::TAtomOrdering(int k) : order_(static_cast<std::size_t>(k > 0 ? k : 0)) {
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
}

bool TAtomOrdering::Next() {
  if (order_.size() == 3) {
    // After the sixth order, step_ wraps to 0, so the identity returns and false ends the cycle.
    step_ = (step_ + 1) % 6;
    std::copy(kThreeOrders[step_], kThreeOrders[step_] + 3, order_.begin());
    return step_ != 0;
  }
  // next_permutation also returns to the identity order when it returns false.
  return std::next_permutation(order_.begin(), order_.end());
}
