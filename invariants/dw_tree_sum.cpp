#include "invariants/dw_tree_sum.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <gmpxx.h>

#include "foundation/checked_int64.h"
#include "foundation/limit_clock.h"
#include "invariants/elimination_order.h"

namespace {

using TDWKey = std::uint64_t;

// The two number types of the sum: checked 64-bit integers, and GMP's when
// those overflow.
std::int64_t Plus(std::int64_t a, std::int64_t b) { return CheckedSum(a, b); }
std::int64_t Times(std::int64_t a, std::int64_t b) { return CheckedProduct(a, b); }
mpz_class Plus(const mpz_class& a, const mpz_class& b) { return a + b; }
mpz_class Times(const mpz_class& a, const mpz_class& b) { return a * b; }
// Nodes of the enumeration between two polls: well under a millisecond.
constexpr unsigned kDWTreeSumPollInterval = 4096;
// The sum allocates little while it runs (a table entry now and then), so it
// counts its nodes on the clock of the limits (foundation/limit_clock.h):
// units for a node, its factors' values and table look-ups, found on the
// sums over census spines so that a second of the clock is about a second
// of an idle machine's processor time (0.93 of it there).
constexpr std::uint64_t kDWTreeSumWorkPerNode = 20;

enum class TDWFactorKind { kEdge, kVertex, kTable };

template <typename TValue>
struct TDWFactor {
  TDWFactorKind kind = TDWFactorKind::kTable;
  std::array<int, 3> cells{};  // kEdge: the passages; kVertex: A, B, C
  std::vector<int> scope;      // the distinct cells it depends on
  std::unordered_map<TDWKey, TValue> table;  // kTable: absent means 0
};

// A thrown marker: the caller's poll gave up.
struct TDWTreeSumGaveUp {};

// One elimination step: the product of the bucket's factors over the
// colourings of the bag, summed over the colour of the eliminated cell into
// a table on the other cells (bit i of a key the colour of others[i]). The
// colourings are not run through bit by bit where a factor is a sparse
// table: the cells of one such table (the driver) are coloured entry by
// entry, the rest bit by bit, and every factor is looked at as soon as its
// last cell is coloured, so a branch dies at the first factor that is 0.
template <typename TValue>
class TDWBucketSum {
 public:
  using TFactor = TDWFactor<TValue>;
  using TTable = std::unordered_map<TDWKey, TValue>;

  TDWBucketSum(int x, const std::vector<std::unique_ptr<TFactor>>& bucket,
               std::vector<std::uint8_t>& colour, const std::function<void()>& tick)
      : colour_(colour), tick_(tick) {
    std::vector<const std::vector<int>*> scopes;
    for (const auto& f : bucket) scopes.push_back(&f->scope);
    // The driver: the table that leaves the fewest colourings to run
    // through, about its entries times 2^(cells of the bag it lacks).
    const std::vector<int> all = BagColouringOrder({x}, scopes);
    double bestCost = 0;
    for (const auto& f : bucket) {
      if (f->kind != TDWFactorKind::kTable) continue;
      const double cost = std::log2(static_cast<double>(f->table.size()) + 1) +
                          static_cast<double>(all.size() - f->scope.size());
      if (driver_ == nullptr || cost < bestCost) {
        driver_ = f.get();
        bestCost = cost;
      }
    }
    bag_ = driver_ != nullptr ? BagColouringOrder(driver_->scope, scopes) : all;
    block_ = driver_ != nullptr ? driver_->scope.size() : 0;
    keyBit_.assign(bag_.size(), -1);
    for (std::size_t d = 0; d < bag_.size(); ++d) {
      if (bag_[d] == x) continue;
      keyBit_[d] = static_cast<int>(others_.size());
      others_.push_back(bag_[d]);
    }
    atDepth_.resize(bag_.size());
    for (const auto& f : bucket) {
      if (f.get() == driver_) continue;
      std::size_t deepest = 0;
      for (int cell : f->scope) {
        const auto at = static_cast<std::size_t>(std::find(bag_.begin(), bag_.end(), cell) - bag_.begin());
        deepest = std::max(deepest, at);
      }
      // Within the driver's block all cells are coloured at once.
      atDepth_[block_ > 0 && deepest < block_ ? block_ - 1 : deepest].push_back(f.get());
    }
  }

  // The cells of the new factor, in the order of its keys.
  const std::vector<int>& Others() const { return others_; }

  void Run(TTable& table, TValue& constant) {
    table_ = &table;
    constant_ = &constant;
    constant = 0;
    if (driver_ == nullptr) {
      Descend(0, 1, 0);
    } else {
      for (const auto& [entryKey, entryValue] : driver_->table) {
        Tick();
        TDWKey key = 0;
        for (std::size_t d = 0; d < block_; ++d) {
          const auto c = static_cast<std::uint8_t>((entryKey >> d) & 1U);
          colour_[static_cast<std::size_t>(bag_[d])] = c;
          if (keyBit_[d] >= 0) key |= static_cast<TDWKey>(c) << keyBit_[d];
        }
        const TValue value = Weigh(block_ - 1, entryValue);
        if (value != 0) Next(block_ - 1, value, key);
      }
    }
    // Cancelled entries are zeros: dropped, so that they cut branches later.
    std::erase_if(table, [](const auto& entry) { return entry.second == 0; });
  }

 private:
  // 1, 0 or -1, or a table's entry.
  TValue Value(const TFactor& f) const {
    switch (f.kind) {
      case TDWFactorKind::kEdge:
        return ((colour_[static_cast<std::size_t>(f.cells[0])] + colour_[static_cast<std::size_t>(f.cells[1])] +
                 colour_[static_cast<std::size_t>(f.cells[2])]) & 1) == 0 ? 1 : 0;
      case TDWFactorKind::kVertex:
        return (colour_[static_cast<std::size_t>(f.cells[0])] & colour_[static_cast<std::size_t>(f.cells[1])] &
                colour_[static_cast<std::size_t>(f.cells[2])]) != 0 ? -1 : 1;
      case TDWFactorKind::kTable: {
        TDWKey key = 0;
        for (std::size_t i = 0; i < f.scope.size(); ++i) {
          key |= static_cast<TDWKey>(colour_[static_cast<std::size_t>(f.scope[i])]) << i;
        }
        auto found = f.table.find(key);
        return found == f.table.end() ? 0 : found->second;
      }
    }
    return 0;
  }

  void Tick() {
    if (++nodes_ >= kDWTreeSumPollInterval) {
      nodes_ = 0;
      CountLimitWork(kDWTreeSumPollInterval * kDWTreeSumWorkPerNode);
      tick_();
    }
  }

  // The value times the factors whose last cell is at depth d; 0 at the first that is 0.
  TValue Weigh(std::size_t d, TValue value) const {
    for (const TFactor* f : atDepth_[d]) {
      const TValue w = Value(*f);
      if (w == 0) return TValue(0);
      if (w != 1) value = Times(value, w);
    }
    return value;
  }

  // After the cells up to depth d are coloured: on to the next, or into the table.
  void Next(std::size_t d, const TValue& value, TDWKey key) {
    if (d + 1 < bag_.size()) {
      Descend(d + 1, value, key);
    } else if (others_.empty()) {
      *constant_ = Plus(*constant_, value);
    } else {
      TValue& entry = (*table_)[key];
      entry = Plus(entry, value);
    }
  }

  void Descend(std::size_t d, const TValue& base, TDWKey key) {
    const auto cell = static_cast<std::size_t>(bag_[d]);
    for (std::uint8_t c = 0; c <= 1; ++c) {
      Tick();
      colour_[cell] = c;
      const TValue value = Weigh(d, base);
      if (value == 0) continue;
      Next(d, value, keyBit_[d] >= 0 ? key | static_cast<TDWKey>(c) << keyBit_[d] : key);
    }
  }

  std::vector<std::uint8_t>& colour_;
  const std::function<void()>& tick_;
  const TFactor* driver_ = nullptr;
  std::vector<int> bag_;
  std::size_t block_ = 0;      // the driver's cells, first in the bag
  std::vector<int> keyBit_;    // per depth: the bit of the new key, -1 for x
  std::vector<int> others_;
  std::vector<std::vector<const TFactor*>> atDepth_;
  TTable* table_ = nullptr;
  TValue* constant_ = nullptr;
  unsigned nodes_ = 0;
};

// The cells a factor depends on: its distinct cells not held at 0.
std::vector<int> FreeCells(const std::array<int, 3>& cells, const std::vector<char>& fixedZero) {
  std::vector<int> scope;
  for (int c : cells) {
    if (fixedZero.empty() || fixedZero[static_cast<std::size_t>(c)] == 0) scope.push_back(c);
  }
  std::sort(scope.begin(), scope.end());
  scope.erase(std::unique(scope.begin(), scope.end()), scope.end());
  return scope;
}

std::size_t DistinctCount(const std::array<int, 3>& cells) {
  return 1 + (cells[1] != cells[0] ? 1U : 0U) + (cells[2] != cells[0] && cells[2] != cells[1] ? 1U : 0U);
}


// The sum of the free cells' colourings in the number type TValue, times
// 2^(the gauge and the cells no factor holds); empty when the poll gave up.
// Throws Out_of_Range when a checked 64-bit value overflows.
template <typename TValue>
std::optional<mpz_class> SumIn(const TDWSumShape& shape, const std::vector<int>& order,
                               const TDWTreeSum::TPoll& poll) {
  using TFactor = TDWFactor<TValue>;
  std::vector<std::unique_ptr<TFactor>> live;
  // A factor whose cells are all held at 0 is 1 (an even edge, a vertex
  // not all 1), and so is a vertex with one of them held at 0.
  auto add = [&](TDWFactorKind kind, const std::array<int, 3>& cells) {
    auto f = std::make_unique<TFactor>();
    f->kind = kind;
    f->cells = cells;
    f->scope = FreeCells(cells, shape.fixedZero);
    if (f->scope.empty()) return;
    if (kind == TDWFactorKind::kVertex && f->scope.size() < DistinctCount(cells)) return;
    live.push_back(std::move(f));
  };
  for (const auto& e : shape.edges) add(TDWFactorKind::kEdge, e);
  for (const auto& t : shape.triples) add(TDWFactorKind::kVertex, t);

  std::vector<std::uint8_t> colour(static_cast<std::size_t>(shape.cellCount), 0);
  const std::function<void()> tick = [&poll] {
    if (!poll()) throw TDWTreeSumGaveUp();
  };
  TValue result = 1;
  std::size_t twos = static_cast<std::size_t>(shape.gaugeFactorLog2);
  try {
    for (const int x : order) {
      if (!shape.fixedZero.empty() && shape.fixedZero[static_cast<std::size_t>(x)] != 0) continue;
      std::vector<std::unique_ptr<TFactor>> bucket;
      std::vector<std::unique_ptr<TFactor>> kept;
      for (auto& f : live) {
        (std::find(f->scope.begin(), f->scope.end(), x) != f->scope.end() ? bucket : kept)
            .push_back(std::move(f));
      }
      live = std::move(kept);
      if (bucket.empty()) {
        ++twos;  // a cell no factor holds: either colour
        continue;
      }
      TDWBucketSum<TValue> step(x, bucket, colour, tick);
      if (static_cast<int>(step.Others().size()) >= TDWTreeSum::kMaxBag) {
        throw std::length_error("the spine is too wide for the DW state sum");
      }
      auto made = std::make_unique<TFactor>();
      made->scope = step.Others();
      TValue constant = 0;
      step.Run(made->table, constant);
      bucket.clear();
      if (made->scope.empty()) {
        result = Times(result, constant);
      } else if (made->table.empty()) {
        return mpz_class(0);  // every colouring of the bag gives 0
      } else {
        live.push_back(std::move(made));
      }
    }
  } catch (const TDWTreeSumGaveUp&) {
    return std::nullopt;
  }
  mpz_class sum(result);
  sum <<= twos;
  return sum;
}

}  // namespace

TDWTreeSum::TDWTreeSum(TDWSumShape shape) : shape_(std::move(shape)) {
  if (shape_.gaugeFactorLog2 < 0) throw std::invalid_argument("the gauge factor is negative");
  std::vector<std::vector<int>> scopes;
  for (const auto& e : shape_.edges) scopes.push_back(FreeCells(e, shape_.fixedZero));
  for (const auto& t : shape_.triples) scopes.push_back(FreeCells(t, shape_.fixedZero));
  TEliminationOrder plan = PlanEliminationOrder(shape_.cellCount, scopes);
  order_ = std::move(plan.order);
  width_ = plan.width;
}

std::optional<mpz_class> TDWTreeSum::Sum(const TPoll& poll) const {
  if (!Feasible()) throw std::length_error("the spine is too wide for the DW state sum");
  try {
    return SumIn<std::int64_t>(shape_, order_, poll);
  } catch (const Out_of_Range&) {
    // Entries past 64 bits: the same sum again with GMP's integers.
    return SumIn<mpz_class>(shape_, order_, poll);
  }
}
