#include "research/piece_table_sweep.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "foundation/rational.h"
#include "foundation/stop_poll.h"
#include "model/molecule_vertex.h"
#include "model/object_table.h"
#include "model/spine.h"
#include "recognition/manifold_description.h"
#include "recognition/result_table.h"
#include "research/piece_estimates.h"

namespace {

// The sweep's table of bounds: the Fibonacci numbers from 2 up to 987, then
// 243 and 2574, which stand where 1597 and 2584 would. Only the first
// fifteen are ever reached (16 div 1 - 2 = 14 is the largest index), so the
// fibre next to the twist is bounded by 243.
constexpr std::int64_t kFibonacci[] = {2,  3,   5,   8,   13,  21,  34,  55,
                                       89, 144, 233, 377, 610, 987, 243, 2574};

// More new manifolds than this end the sweep: the table would outgrow what
// a comparison with a census table can use.
constexpr std::uint64_t kMaxNewEntries = 40000;

// The base of the piece: the closed non-orientable surface of Euler
// characteristic -1 (flags A, B, C: Euler characteristic, orientable,
// boundary circles).
void MakeSweptPiece(TObjectHeader* vertex, const std::vector<std::pair<int, int>>& pairs) {
  TMoleculeVertex::SetFlagA(vertex, -1);
  TMoleculeVertex::SetFlagB(vertex, 0);
  TMoleculeVertex::SetFlagC(vertex, 0);
  for (const auto& [a, b] : pairs) TMoleculeVertex::AddPair(vertex, a, b);
}

int FirstTwist(int n) { return -((n - 1) / 2); }

std::string PairsText(const std::vector<std::pair<int, int>>& pairs) {
  std::string text;
  for (const auto& [a, b] : pairs) {
    if (!text.empty()) text += ' ';
    text += "(" + std::to_string(a) + "," + std::to_string(b) + ")";
  }
  return text;
}

}  // namespace

std::int64_t PieceSweepBound(int position) {
  if (position < 0 || position > 7) throw std::out_of_range("piece sweep position");
  return kFibonacci[16 / (position + 1) - 2];
}

TPieceSweep::TPieceSweep(int pairs) {
  if (pairs < 1 || pairs > 8) throw std::out_of_range("piece sweep pairs");
  pairs_.assign(pairs - 1, {2, 1});
  pairs_.push_back({1, FirstTwist(pairs)});
  position_ = 2 * pairs - 1;
}

void TPieceSweep::RestartAfter(int fibre) {
  const int n = static_cast<int>(pairs_.size());
  for (int j = fibre + 1; j < n - 1; ++j) {
    pairs_[j].second = pairs_[j].first == pairs_[fibre].first ? pairs_[fibre].second : 1;
  }
  pairs_.back().second = FirstTwist(n);
  position_ = 2 * n - 1;
}

bool TPieceSweep::Next(std::int64_t estimate) {
  const int n = static_cast<int>(pairs_.size());
  for (;;) {
    if (position_ >= 2 * n - 2) {
      // The twist: it rises while the piece stays under the bound.
      if (estimate < kPieceSweepBound) {
        ++pairs_.back().second;
        return true;
      }
      if (n == 1) return false;
      position_ = 2 * n - 3;
    } else if (position_ % 2 == 1) {
      // The b of a fibre: the next value coprime to its a.
      auto& [a, b] = pairs_[position_ / 2];
      if (b < a - 1) {
        do {
          ++b;
        } while (std::gcd(a, b) != 1);
        RestartAfter(position_ / 2);
        return true;
      }
      position_ = position_ > 1 ? position_ - 2 : 2 * n - 4;
    } else {
      // The a of a fibre, up to its bound; the later fibres follow it, and
      // every b starts again.
      const int i = position_ / 2;
      if (pairs_[i].first < PieceSweepBound(n - 2 - i)) {
        const int a = pairs_[i].first + 1;
        for (int j = i; j < n - 1; ++j) pairs_[j].first = a;
        for (int j = 0; j < n - 1; ++j) pairs_[j].second = 1;
        pairs_.back().second = FirstTwist(n);
        position_ = 2 * n - 1;
        return true;
      }
      if (position_ < 2) return false;
      position_ -= 2;
    }
  }
}

std::int64_t PieceSweepEstimate(const std::vector<std::pair<int, int>>& pairs) {
  // The rule for a piece over this base: n - 6 (-1) + 5 plus the costs.
  std::int64_t cost = static_cast<std::int64_t>(pairs.size()) + 11;
  for (const auto& [a, b] : pairs) {
    cost += SubtractiveEuclidSteps(a, b);
    if (cost > kPieceSweepBound) return kPieceSweepBound;
  }
  TObjectTable scratch;
  TObjectHeader* vertex = scratch.NewAtom(kSeifertAtom);
  MakeSweptPiece(vertex, pairs);
  return SpecialPieceEstimate(vertex);
}

TPieceSweepCounts FibonacciTableExperiment(const TManifoldTable& given, int pairs, std::string& report) {
  int largest = 0;
  for (int i = 0; i < given.CountEntries(); ++i) {
    if (const TManifoldDescription* entry = given.GetEntry(i)) largest = std::max(largest, entry->GetComplexity());
  }
  TPieceSweepCounts counts;
  TManifoldTable fresh(1, 1);
  TPieceSweep sweep(pairs);
  TStopPoll poll(1024);
  for (;;) {
    poll.Step();
    ++counts.states;
    const std::int64_t estimate = PieceSweepEstimate(sweep.Pairs());
    if (estimate <= largest) {
      ++counts.lookups;
      TSpine spine;
      MakeSweptPiece(spine.MoleculeTable()->NewAtom(kSeifertAtom), sweep.Pairs());
      spine.MoleculeTable()->SetVertexCount(static_cast<int>(estimate));
      const int before = fresh.CountEntries();
      int index = -1;
      fresh.LookUpSpine(index, spine);
      if (fresh.CountEntries() > before && index >= 0) {
        ++counts.newEntries;
        TManifoldDescription* made = fresh.GetEntry(index);
        for (int i = 0; made != nullptr && i < given.CountEntries(); ++i) {
          TManifoldDescription* entry = given.GetEntry(i);
          TManifoldDescription* found = nullptr;
          if (entry == nullptr || entry->FindEqualPresentation(*made, found, nullptr) != 1) continue;
          ++counts.matches;
          report += PairsText(sweep.Pairs()) + "\testimate " + std::to_string(estimate) + "\tentry " +
                    std::to_string(i + 1) + "\tcomplexity " + std::to_string(entry->GetComplexity()) + "\n";
          break;
        }
        if (counts.newEntries > kMaxNewEntries) break;
      }
    }
    if (!sweep.Next(estimate)) break;
  }
  return counts;
}
