/*
 * Computes the state sum exactly by variable elimination. The constructor plans an order of cells.
 * Sum builds one primitive factor per cell, edge and vertex. At each step it pulls out the factors
 * that hold the next cell and lets TBucketSum enumerate the colourings of their bag through
 * TEvaluator. Those factors are then replaced by a table factor on the remaining cells. Constants
 * from one-cell bags, and the colour count for cells that no factor holds, multiply into the
 * result. A tick closure maps progress within a step to a share of the whole, and a refusing poll
 * unwinds through a thrown marker into an empty result.
 */
#include "invariants/turaev_viro_tree_sum.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "foundation/limit_clock.h"
#include "foundation/stop_poll.h"
#include "invariants/elimination_order.h"
#include "invariants/turaev_viro_order_tables.h"

namespace {

using TKey = std::uint64_t;
// A key packs one colour into each 4-bit slot, so a key holds up to 16 cells of colours 0..15.
// This matches kMaxBag = 16 in 64 bits.
constexpr int kBitsPerCell = 4;
// Nodes of the enumeration between two polls (each costs a few field
// operations, so this is well under a millisecond).
constexpr unsigned kTreeSumPollInterval = 1024;
// Units of the clock of the limits (foundation/limit_clock.h) for a node:
// its look-ups of the factors' values and tables. The products of field
// numbers at a node count themselves (cyclotomic_number.cpp).
constexpr std::uint64_t kTreeSumWorkPerNode = 40;

// kTable factors are the ones elimination creates; the other kinds are looked up from the
// evaluator's precomputed weights.
enum class TFactorKind { kCell, kEdge, kVertex, kTable };

struct TFactor {
  TFactorKind kind = TFactorKind::kTable;
  int index = -1;          // the cell, edge or vertex of a primitive factor
  std::vector<int> scope;  // the distinct cells it depends on
  // Keyed by KeyOf(scope), so lookups must pack the cells in this scope's order.
  std::unordered_map<TKey, TCyclotomicNumber> table;  // kTable: absent means 0
};

// Sorts and removes duplicates, so an edge on cells {3,1,3} depends on {1,3}.
std::vector<int> Distinct(const int* cells, int n) {
  std::vector<int> scope(cells, cells + n);
  std::sort(scope.begin(), scope.end());
  scope.erase(std::unique(scope.begin(), scope.end()), scope.end());
  return scope;
}

// The weights of one order, and the colouring being built.
class TEvaluator {
 public:
  // The weight of colour c is [c+1] with sign (-1)^c, so c = 1 gives -[2]. Edge weights are signed
  // by the parity of (a+b+c)/2: (1,1,2) has half-sum 2, so it stays positive.
  TEvaluator(const TStateSumShape& shape, TTuraevViroOrderTables& tables)
      : shape_(shape), tables_(tables), colours_(tables.ColourCount()),
        colour_(static_cast<std::size_t>(shape.cellCount), 0) {
    for (int c = 0; c < colours_; ++c) {
      cellWeights_.push_back(tables.QuantumIntegerAt(c + 1));
      if (c % 2 != 0) cellWeights_.back().Negate();
    }
    // Only the admissible triples get a weight (about one in eight).
    const std::size_t n = static_cast<std::size_t>(colours_ * colours_ * colours_);
    edgeWeightAt_.assign(n, -1);
    for (int a = 0; a < colours_; ++a) {
      for (int b = 0; b < colours_; ++b) {
        for (int c = 0; c < colours_; ++c) {
          if (!tables.IsAdmissibleTriple(a, b, c)) continue;
          edgeWeightAt_[TripleIndex(a, b, c)] = static_cast<int>(edgeWeights_.size());
          edgeWeights_.push_back(tables.TriangleWeight(a, b, c));
          if (((a + b + c) / 2) % 2 != 0) edgeWeights_.back().Negate();
        }
      }
    }
  }

  // Returns a reference, so TBucketSum sets the colouring in place and every Value call sees it.
  int& Colour(int cell) { return colour_[static_cast<std::size_t>(cell)]; }

  // The factor's value at the current colouring; null for 0.
  const TCyclotomicNumber* Value(const TFactor& f) {
    switch (f.kind) {
      case TFactorKind::kCell:
        return &cellWeights_[static_cast<std::size_t>(Colour(f.index))];
      case TFactorKind::kEdge: {
        const std::array<int, 3>& e = shape_.edges[static_cast<std::size_t>(f.index)];
        const int at = edgeWeightAt_[TripleIndex(Colour(e[0]), Colour(e[1]), Colour(e[2]))];
        return at >= 0 ? &edgeWeights_[static_cast<std::size_t>(at)] : nullptr;
      }
      case TFactorKind::kVertex: {
        const std::array<int, 6>& v = shape_.vertices[static_cast<std::size_t>(f.index)];
        int c[6];
        for (int k = 0; k < 6; ++k) c[k] = Colour(v[static_cast<std::size_t>(k)]);
        if (edgeWeightAt_[TripleIndex(c[0], c[1], c[2])] < 0 ||
            edgeWeightAt_[TripleIndex(c[0], c[4], c[5])] < 0 ||
            edgeWeightAt_[TripleIndex(c[1], c[3], c[5])] < 0 ||
            edgeWeightAt_[TripleIndex(c[2], c[3], c[4])] < 0) {
          return nullptr;
        }
        const TCyclotomicNumber& s = tables_.RacahSum(c[0], c[1], c[2], c[3], c[4], c[5]);
        return s.IsZero() ? nullptr : &s;
      }
      case TFactorKind::kTable: {
        auto found = f.table.find(KeyOf(f.scope));
        return found == f.table.end() ? nullptr : &found->second;
      }
    }
    return nullptr;
  }

  // Colour of cells[i] goes into bits 4i..4i+3, so colours (2,5) give 0x52.
  TKey KeyOf(const std::vector<int>& cells) {
    TKey key = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      key |= static_cast<TKey>(Colour(cells[i])) << (kBitsPerCell * i);
    }
    return key;
  }

 private:
  // Row-major index into the colours^3 array; every colour must lie in 0..colours_-1.
  std::size_t TripleIndex(int a, int b, int c) const {
    return static_cast<std::size_t>((a * colours_ + b) * colours_ + c);
  }

  const TStateSumShape& shape_;
  TTuraevViroOrderTables& tables_;
  int colours_;
  std::vector<int> colour_;
  std::vector<TCyclotomicNumber> cellWeights_;
  std::vector<TCyclotomicNumber> edgeWeights_;  // of the admissible triples
  std::vector<int> edgeWeightAt_;  // by triple: the index of its weight, -1 if inadmissible
};

// One elimination step: the product of the bucket's factors over the
// colourings of the bag, summed over the colour of the eliminated cell (the
// first of the bag) into a table on the other cells.
class TBucketSum {
 public:
  // Each factor is attached at the depth of its deepest scope cell in the bag, so it is multiplied
  // in as soon as all its cells are coloured. others_ is the bag minus its first cell, in the same
  // order as the new factor's scope, so that keys agree.
  TBucketSum(TEvaluator& evaluator, std::vector<int> bag,
             const std::vector<std::unique_ptr<TFactor>>& bucket, int maxColour, int step,
             int order, const std::function<void(double)>& tick)
      : evaluator_(evaluator), bag_(std::move(bag)), maxColour_(maxColour), step_(step),
        tick_(tick), one_(order, 1), order_(order) {
    const std::size_t n = bag_.size();
    atDepth_.resize(n);
    for (const auto& f : bucket) {
      std::size_t deepest = 0;
      for (int cell : f->scope) {
        const auto at = static_cast<std::size_t>(std::find(bag_.begin(), bag_.end(), cell) - bag_.begin());
        deepest = std::max(deepest, at);
      }
      atDepth_[deepest].push_back(f.get());
    }
    work_.assign(n, TCyclotomicNumber(order));
    current_.assign(n, nullptr);
    others_.assign(bag_.begin() + 1, bag_.end());
  }

  // Fills the table of the new factor (on the bag minus its first cell); for
  // a bag of one cell the sum is the constant instead.
  void Run(std::unordered_map<TKey, TCyclotomicNumber>& table, TCyclotomicNumber& constant) {
    table_ = &table;
    constant_ = &constant;
    constant.SetInt64(0);
    Descend(0);
  }

 private:
  // Depth-first over the colours of bag_[d]. base is the product of the factors attached at
  // shallower depths, and a zero anywhere prunes the whole subtree.
  void Descend(std::size_t d) {
    const int cell = bag_[d];
    const bool last = d + 1 == bag_.size();
    const TCyclotomicNumber& base = d == 0 ? one_ : *current_[d - 1];
    const int count = maxColour_ / step_ + 1;
    for (int c = 0; c <= maxColour_; c += step_) {
      // Progress comes from the first two depths. With 5 colours and c = 2 at depth 0, share_[0]
      // is 0.4, and depth 1 adds its own share divided by 5.
      if (d <= 1) share_[d] = static_cast<double>(c / step_) / count;
      // Every 1024 nodes the work is charged to the limit clock and tick_ is called, which may
      // throw TTreeSumGaveUp.
      if (++nodes_ >= kTreeSumPollInterval) {
        nodes_ = 0;
        CountLimitWork(kTreeSumPollInterval * kTreeSumWorkPerNode);
        tick_(share_[0] + share_[1] / count);
      }
      evaluator_.Colour(cell) = c;
      const std::vector<const TFactor*>& here = atDepth_[d];
      // With no factor attached at this depth, the value just points to base, which avoids a copy.
      const TCyclotomicNumber* value = &base;
      if (!here.empty()) {
        TCyclotomicNumber& w = work_[d];
        bool zero = false;
        for (std::size_t k = 0; k < here.size() && !zero; ++k) {
          const TCyclotomicNumber* f = evaluator_.Value(*here[k]);
          if (f == nullptr) {
            zero = true;
          } else if (k == 0) {
            // The first factor copies base into w and later ones multiply into it. The loop stops
            // at the first zero factor, leaving w stale, which the zero flag covers.
            w = base;
            w.Multiply(*f);
          } else {
            w.Multiply(*f);
          }
        }
        // A zero product creates no table entry, which is why an absent key means 0.
        if (zero || w.IsZero()) continue;
        value = &w;
      }
      if (!last) {
        // The pointer stays valid while deeper levels run, because work_[d] is rewritten only at
        // the next colour of this depth.
        current_[d] = value;
        Descend(d + 1);
      } else if (bag_.size() == 1) {
        constant_->Add(*value);
      } else {
        // try_emplace starts a new key at zero of the given order; repeated keys then accumulate
        // the sum over the eliminated cell's colours.
        auto [entry, added] = table_->try_emplace(evaluator_.KeyOf(others_), order_);
        entry->second.Add(*value);
      }
    }
  }

  TEvaluator& evaluator_;
  std::vector<int> bag_;
  std::vector<int> others_;
  int maxColour_;
  int step_;
  // Held by reference, so the std::function must outlive this object; in Sum it is a local that
  // encloses every TBucketSum.
  const std::function<void(double)>& tick_;
  std::vector<std::vector<const TFactor*>> atDepth_;
  std::vector<TCyclotomicNumber> work_;
  std::vector<const TCyclotomicNumber*> current_;
  TCyclotomicNumber one_;
  int order_;
  std::unordered_map<TKey, TCyclotomicNumber>* table_ = nullptr;
  TCyclotomicNumber* constant_ = nullptr;
  unsigned nodes_ = 0;
  double share_[2] = {0, 0};
};

// A thrown marker: the caller's poll gave up.
struct TTreeSumGaveUp {};

}  // namespace

// Only edge and vertex scopes join cells in the planner, because a one-cell factor adds no
// adjacency.
TTuraevViroTreeSum::TTuraevViroTreeSum(TStateSumShape shape) : shape_(std::move(shape)) {
  std::vector<std::vector<int>> scopes;
  for (const auto& e : shape_.edges) scopes.emplace_back(e.begin(), e.end());
  for (const auto& v : shape_.vertices) scopes.emplace_back(v.begin(), v.end());
  TEliminationOrder plan = PlanEliminationOrder(shape_.cellCount, scopes);
  order_ = std::move(plan.order);
  width_ = plan.width;
}

std::optional<TCyclotomicNumber> TTuraevViroTreeSum::Sum(TTuraevViroOrderTables& tables,
                                                         bool evenOnly, const TPoll& poll) const {
  const int r = tables.Order();
  const int step = evenOnly ? 2 : 1;
  // For r = 7, all colours gives 0..5, a count of 6; even only gives maxColour ((5)/2)*2 = 4,
  // colours 0, 2, 4, a count of 3.
  const int maxColour = evenOnly ? ((r - 2) / 2) * 2 : r - 2;
  const int colourCount = maxColour / step + 1;
  TEvaluator evaluator(shape_, tables);

  std::vector<std::unique_ptr<TFactor>> live;
  auto add = [&live](TFactorKind kind, std::size_t index, const int* cells, int n) {
    auto f = std::make_unique<TFactor>();
    f->kind = kind;
    f->index = static_cast<int>(index);
    f->scope = Distinct(cells, n);
    live.push_back(std::move(f));
  };
  for (int c = 0; c < shape_.cellCount; ++c) add(TFactorKind::kCell, static_cast<std::size_t>(c), &c, 1);
  for (std::size_t e = 0; e < shape_.edges.size(); ++e) {
    add(TFactorKind::kEdge, e, shape_.edges[e].data(), 3);
  }
  for (std::size_t v = 0; v < shape_.vertices.size(); ++v) {
    add(TFactorKind::kVertex, v, shape_.vertices[v].data(), 6);
  }

  // The share of the work: each step weighed by the colourings of its bag.
  std::vector<double> weight;
  double total = 0;
  {
    std::vector<std::set<int>> scopes;
    for (const auto& f : live) scopes.emplace_back(f->scope.begin(), f->scope.end());
    // Replays the elimination on the scope sets alone. The bag is the union of the scopes that
    // hold x, weighed colourCount^|bag|, so 3 cells with 3 colours weigh 27. It then leaves the
    // bag minus x as a new scope.
    for (int x : order_) {
      std::set<int> bag;
      std::vector<std::set<int>> kept;
      for (const std::set<int>& s : scopes) {
        if (s.count(x) != 0) {
          bag.insert(s.begin(), s.end());
        } else {
          kept.push_back(s);
        }
      }
      double w = 1;
      for (std::size_t k = 0; k < bag.size(); ++k) w *= colourCount;
      weight.push_back(w);
      total += w;
      bag.erase(x);
      if (!bag.empty()) kept.push_back(bag);
      scopes = std::move(kept);
    }
  }
  double before = 0;
  std::size_t stepIndex = 0;
  // Captures before and stepIndex by reference, so it always weighs the current step. The share is
  // clamped to 1, and a false poll throws the marker caught below.
  const std::function<void(double)> tick = [&](double within) {
    const double share = (before + within * weight[stepIndex]) / (total > 0 ? total : 1);
    if (!poll(std::min(1.0, share))) throw TTreeSumGaveUp();
  };

  TCyclotomicNumber result(r, 1);
  try {
    for (stepIndex = 0; stepIndex < order_.size(); ++stepIndex) {
      const int x = order_[stepIndex];
      std::vector<std::unique_ptr<TFactor>> bucket;
      std::vector<std::unique_ptr<TFactor>> kept;
      for (auto& f : live) {
        if (std::find(f->scope.begin(), f->scope.end(), x) != f->scope.end()) {
          bucket.push_back(std::move(f));
        } else {
          kept.push_back(std::move(f));
        }
      }
      live = std::move(kept);
      // A cell held by no factor contributes 1 for each of its colours, so the result is
      // multiplied by the colour count, for example by 3.
      if (bucket.empty()) {
        result.MultiplyByInt64(colourCount);
        before += weight[stepIndex];
        continue;
      }
      std::vector<const std::vector<int>*> scopes;
      for (const auto& f : bucket) scopes.push_back(&f->scope);
      const std::vector<int> bag = BagColouringOrder({x}, scopes);
      // A larger bag could not be keyed in 64 bits.
      if (static_cast<int>(bag.size()) > kMaxBag) throw std::logic_error("bag above the planned width");

      auto made = std::make_unique<TFactor>();
      made->scope.assign(bag.begin() + 1, bag.end());
      TCyclotomicNumber constant(r, 1);
      TBucketSum(evaluator, bag, bucket, maxColour, step, r, tick).Run(made->table, constant);
      bucket.clear();
      // A one-cell bag leaves no new factor; its summed constant multiplies the result.
      if (made->scope.empty()) {
        result.Multiply(constant);
      } else if (made->table.empty()) {
        return TCyclotomicNumber(r);  // every colouring of the bag gives 0
      } else {
        live.push_back(std::move(made));
      }
      before += weight[stepIndex];
    }
  } catch (const TTreeSumGaveUp&) {
    return std::nullopt;
  }
  return result;
}
