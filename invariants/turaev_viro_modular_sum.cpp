#include "invariants/turaev_viro_modular_sum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include <gmpxx.h>

#include "foundation/limit_clock.h"
#include "foundation/stop_poll.h"
#include "invariants/cyclotomic_basis.h"
#include "invariants/modular_prime_field.h"
#include "invariants/turaev_viro_lane_weights.h"

namespace {

using TMask = std::uint64_t;
using TKey = std::uint64_t;
using TWord = std::uint64_t;
// Nodes of the sweep between two polls (each a few dozen modular products).
constexpr unsigned kPollInterval = 4096;
// The sweep allocates next to nothing while it runs, so it counts its work
// on the clock of the limits itself (foundation/limit_clock.h): units for
// each node of the colouring tree and leaf (the key, the edge checks, the
// Racah look-ups, the table entry), and for each word of an entry multiplied
// by a weight (a modular product in a lane, a double in the bounds). Found
// on the sweeps of orders 3 to 16 over census spines of 6 to 11 cells, so
// that a second of the clock is about a second of an idle machine's
// processor time (clock units over processor time came to 0.95 to 1.6).
constexpr std::uint64_t kSweepWorkPerNode = 8;
constexpr std::uint64_t kSweepWorkPerWordProduct = 2;
// A prime of the list exceeds 2^61.9; count 61 bits each.
constexpr double kBitsPerPrime = 61.0;
// The planner's guess of the colours a cell effectively takes.
constexpr double kPlanBase = 8;
// Greedy plans tried for a spine beyond the exact planning.
constexpr int kGreedyRuns = 64;

struct TGaveUp {};

// The entries of a table, each a fixed number of words: the key, the
// residues, and with bounds the absolute bounds (doubles) and the valuations.
// Held in blocks, so that growing never copies the table or holds it twice.
class TEntryStore {
 public:
  explicit TEntryStore(std::size_t words) : words_(words) {}

  std::size_t Size() const { return size_; }
  TWord* At(std::size_t i) { return &blocks_[i >> kShift][(i & (kBlock - 1)) * words_]; }
  const TWord* At(std::size_t i) const { return &blocks_[i >> kShift][(i & (kBlock - 1)) * words_]; }
  TWord* Append() {
    if ((size_ & (kBlock - 1)) == 0) blocks_.push_back(std::make_unique_for_overwrite<TWord[]>(kBlock * words_));
    return At(size_++);
  }

 private:
  static constexpr int kShift = 13;
  static constexpr std::size_t kBlock = std::size_t{1} << kShift;
  std::size_t words_;
  std::size_t size_ = 0;
  std::vector<std::unique_ptr<TWord[]>> blocks_;
};

// The layout of an entry's words.
struct TLayout {
  int lanes = 0;
  int degree = 0;      // bounds: doubles, one per embedding
  int valuations = 0;  // one per prime dividing 2r
  std::size_t Words() const { return 1 + static_cast<std::size_t>(lanes + degree + valuations); }
  std::size_t AbsAt() const { return 1 + static_cast<std::size_t>(lanes); }
  std::size_t ValuationAt() const { return AbsAt() + static_cast<std::size_t>(degree); }
};

double AsDouble(TWord w) { return std::bit_cast<double>(w); }
TWord AsWord(double x) { return std::bit_cast<TWord>(x); }
std::int64_t AsInt(TWord w) { return static_cast<std::int64_t>(w); }
TWord IntWord(std::int64_t x) { return static_cast<TWord>(x); }

// Accumulates entries by key into a store (open addressing on indexes).
class TAccumulator {
 public:
  TAccumulator(const TLaneWeights& w, const TLayout& layout, TEntryStore& out)
      : w_(w), layout_(layout), out_(out) {
    Rehash(1024);
  }

  // Adds the product `entry` (words after the key) under the key.
  void Add(TKey key, const TWord* entry) {
    std::size_t at = Hash(key);
    for (;;) {
      const std::uint32_t i = slots_[at];
      if (i == 0) break;
      TWord* e = out_.At(i - 1);
      if (e[0] == key) {
        Merge(e, entry);
        return;
      }
      at = (at + 1) & (slots_.size() - 1);
    }
    TWord* e = out_.Append();
    e[0] = key;
    std::memcpy(e + 1, entry, (layout_.Words() - 1) * sizeof(TWord));
    slots_[at] = static_cast<std::uint32_t>(out_.Size());
    if (2 * out_.Size() > slots_.size()) Rehash(2 * slots_.size());
  }

 private:
  void Merge(TWord* e, const TWord* entry) const {
    for (int lane = 0; lane < layout_.lanes; ++lane) {
      e[1 + lane] = w_.FieldOfLane(lane).Add(e[1 + lane], entry[lane]);
    }
    for (int t = 0; t < layout_.degree; ++t) {
      const std::size_t k = layout_.AbsAt() + static_cast<std::size_t>(t);
      e[k] = AsWord(AsDouble(e[k]) + AsDouble(entry[k - 1]));
    }
    for (int i = 0; i < layout_.valuations; ++i) {
      const std::size_t k = layout_.ValuationAt() + static_cast<std::size_t>(i);
      e[k] = IntWord(std::min(AsInt(e[k]), AsInt(entry[k - 1])));
    }
  }
  std::size_t Hash(TKey key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_); }
  void Rehash(std::size_t capacity) {
    if (capacity > (std::size_t{1} << 32)) throw std::bad_alloc();
    slots_.assign(capacity, 0);
    shift_ = 64 - std::countr_zero(capacity);
    for (std::size_t i = 0; i < out_.Size(); ++i) {
      std::size_t at = Hash(out_.At(i)[0]);
      while (slots_[at] != 0) at = (at + 1) & (capacity - 1);
      slots_[at] = static_cast<std::uint32_t>(i + 1);
    }
  }

  const TLaneWeights& w_;
  const TLayout& layout_;
  TEntryStore& out_;
  std::vector<std::uint32_t> slots_;  // entry index + 1; 0 empty
  int shift_ = 54;
};

}  // namespace

TTuraevViroModularSum::TTuraevViroModularSum(TStateSumShape shape) : shape_(std::move(shape)) {
  const int cells = shape_.cellCount;
  const int vertices = static_cast<int>(shape_.vertices.size());
  if (vertices == 0 || cells == 0 || cells > 64) return;
  std::vector<TMask> at(static_cast<std::size_t>(vertices), 0);
  TMask covered = 0;
  for (int v = 0; v < vertices; ++v) {
    for (int c : shape_.vertices[static_cast<std::size_t>(v)]) at[static_cast<std::size_t>(v)] |= TMask{1} << c;
    covered |= at[static_cast<std::size_t>(v)];
  }
  // Every cell must be summed out at a vertex.
  if (covered != (cells == 64 ? ~TMask{0} : (TMask{1} << cells) - 1)) return;
  PlanOrder(at);
  // The width of the plan.
  TMask seen = 0;
  for (std::size_t i = 0; i < vertexOrder_.size(); ++i) {
    TMask ahead = 0;
    for (std::size_t k = i; k < vertexOrder_.size(); ++k) ahead |= at[static_cast<std::size_t>(vertexOrder_[k])];
    const TMask here = at[static_cast<std::size_t>(vertexOrder_[i])];
    width_ = std::max(width_, std::popcount((seen & ahead) | (here & ~seen)));
    seen |= here;
  }
  feasible_ = width_ <= kMaxWidth;
  if (feasible_) PlanSteps();
}

// The order of the vertices. Taking vertex v after a set S holds the cells
// met both by S and by v or a later vertex, and the cells of v new to S; the
// cost of the step is about kPlanBase^(cells held), and the plan minimises
// the sum over its steps: exactly, by dynamic programming over the subsets
// (the cells held depend on the set taken only), up to kExactPlanVertices;
// beyond, the best of several greedy runs (the fewest cells held, then the
// fewest left active).
void TTuraevViroModularSum::PlanOrder(const std::vector<TMask>& at) {
  const int vertices = static_cast<int>(at.size());
  auto held = [&](TMask seen, TMask ahead, int v) {
    return std::popcount((seen & ahead) | (at[static_cast<std::size_t>(v)] & ~seen));
  };
  TStopPoll poll(4096);
  if (vertices <= kExactPlanVertices) {
    const std::size_t subsets = std::size_t{1} << vertices;
    const std::size_t all = subsets - 1;
    std::vector<TMask> unionOf(subsets, 0);
    for (std::size_t s = 1; s < subsets; ++s) {
      unionOf[s] = unionOf[s & (s - 1)] | at[static_cast<std::size_t>(std::countr_zero(s))];
    }
    std::vector<double> costOfHeld(65, 0);
    for (int h = 0; h <= 64; ++h) costOfHeld[static_cast<std::size_t>(h)] = std::pow(kPlanBase, h);
    std::vector<double> best(subsets, std::numeric_limits<double>::infinity());
    std::vector<signed char> last(subsets, -1);
    best[0] = 0;
    for (std::size_t s = 0; s < all; ++s) {
      poll.Step();
      const TMask ahead = unionOf[all & ~s];
      for (int v = 0; v < vertices; ++v) {
        if ((s >> v & 1) != 0) continue;
        const std::size_t next = s | (std::size_t{1} << v);
        const double cost = best[s] + costOfHeld[static_cast<std::size_t>(held(unionOf[s], ahead, v))];
        if (cost < best[next]) {
          best[next] = cost;
          last[next] = static_cast<signed char>(v);
        }
      }
    }
    for (std::size_t s = all; s != 0; s &= ~(std::size_t{1} << last[s])) vertexOrder_.push_back(last[s]);
    std::reverse(vertexOrder_.begin(), vertexOrder_.end());
    return;
  }
  // Greedy runs, the first as the rule says, the others each from another
  // first vertex and with ties broken at random (a fixed seed: a spine
  // always gets the same plan). The plan kept is the cheapest by a finer
  // estimate: a step costs kPlanBase^(cells held - 2/3 of the edges among
  // them), an edge's admissibility passing about one colouring in four.
  std::vector<TMask> edgeMasks;
  for (const auto& e : shape_.edges) edgeMasks.push_back((TMask{1} << e[0]) | (TMask{1} << e[1]) | (TMask{1} << e[2]));
  auto estimate = [&](TMask heldMask) {
    int edges = 0;
    for (TMask e : edgeMasks) edges += (e & heldMask) == e ? 1 : 0;
    return std::pow(kPlanBase, std::popcount(heldMask) - 2.0 * edges / 3);
  };
  std::mt19937 random(12345);
  double bestCost = std::numeric_limits<double>::infinity();
  const int runs = std::min(vertices, kGreedyRuns);
  for (int run = 0; run < runs; ++run) {
    std::vector<char> taken(static_cast<std::size_t>(vertices), 0);
    std::vector<int> order;
    TMask seen = 0;
    double cost = 0;
    int width = 0;
    for (int step = 0; step < vertices; ++step) {
      auto untakenExcept = [&](int skip) {
        TMask mask = 0;
        for (int u = 0; u < vertices; ++u) {
          if (u != skip && taken[static_cast<std::size_t>(u)] == 0) mask |= at[static_cast<std::size_t>(u)];
        }
        return mask;
      };
      const TMask ahead = untakenExcept(-1);
      std::vector<int> best;
      int bestHeld = 0;
      int bestAfter = 0;
      for (int v = 0; v < vertices; ++v) {
        if (taken[static_cast<std::size_t>(v)] != 0) continue;
        if (step == 0 && run > 0 && v != run * vertices / runs) continue;
        poll.Step();
        const int h = held(seen, ahead, v);
        const int after = std::popcount((seen | at[static_cast<std::size_t>(v)]) & untakenExcept(v));
        if (best.empty() || h < bestHeld || (h == bestHeld && after < bestAfter)) {
          best.assign(1, v);
          bestHeld = h;
          bestAfter = after;
        } else if (h == bestHeld && after == bestAfter) {
          best.push_back(v);
        }
      }
      const int v = run == 0 ? best.front()
                             : best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(random)];
      cost += estimate((seen & ahead) | (at[static_cast<std::size_t>(v)] & ~seen));
      width = std::max(width, bestHeld);
      taken[static_cast<std::size_t>(v)] = 1;
      seen |= at[static_cast<std::size_t>(v)];
      order.push_back(v);
    }
    // A plan within the keys' width beats any beyond it.
    if (width > kMaxWidth) cost = 1e300 * width;
    if (cost < bestCost) {
      bestCost = cost;
      vertexOrder_ = std::move(order);
    }
  }
}

// The steps of the plan: the slots of the cells, the cells first met at each
// vertex in the order they are coloured (first the one that completes the
// most edges, so that inadmissible colours are cut early), the edges each
// completes (an edge is checked, and its weight taken, as soon as its three
// cells are known) and the cells finished.
void TTuraevViroModularSum::PlanSteps() {
  const int cells = shape_.cellCount;
  std::vector<int> slotOf(static_cast<std::size_t>(cells), -1);
  std::vector<int> remaining(static_cast<std::size_t>(cells), 0);  // vertices still to take
  auto distinct = [](std::array<int, 6> six) {
    std::sort(six.begin(), six.end());
    return std::vector<int>(six.begin(), std::unique(six.begin(), six.end()));
  };
  for (const auto& v : shape_.vertices) {
    for (int c : distinct(v)) ++remaining[static_cast<std::size_t>(c)];
  }
  std::vector<int> freeSlots;
  for (int s = kMaxWidth - 1; s >= 0; --s) freeSlots.push_back(s);
  std::vector<char> edgeDone(shape_.edges.size(), 0);
  for (int v : vertexOrder_) {
    TStep st;
    const std::array<int, 6>& six = shape_.vertices[static_cast<std::size_t>(v)];
    std::vector<int> fresh;
    for (int c : distinct(six)) {
      if (slotOf[static_cast<std::size_t>(c)] < 0) fresh.push_back(c);
    }
    for (int c : fresh) {
      slotOf[static_cast<std::size_t>(c)] = freeSlots.back();
      freeSlots.pop_back();
    }
    std::vector<std::size_t> completed;
    for (std::size_t e = 0; e < shape_.edges.size(); ++e) {
      if (edgeDone[e] != 0) continue;
      bool known = true;
      for (int c : shape_.edges[e]) known = known && slotOf[static_cast<std::size_t>(c)] >= 0;
      if (known) {
        completed.push_back(e);
        edgeDone[e] = 1;
      }
    }
    std::vector<int> order;
    auto coloured = [&](int c) {
      return std::find(order.begin(), order.end(), c) != order.end() ||
             std::find(fresh.begin(), fresh.end(), c) == fresh.end();
    };
    std::vector<int> pending = fresh;
    while (!pending.empty()) {
      std::size_t best = 0;
      int bestCount = -1;
      for (std::size_t i = 0; i < pending.size(); ++i) {
        int count = 0;
        for (std::size_t e : completed) {
          bool ready = true;
          for (int c : shape_.edges[e]) ready = ready && (c == pending[i] || coloured(c));
          count += ready ? 1 : 0;
        }
        if (count > bestCount) {
          best = i;
          bestCount = count;
        }
      }
      order.push_back(pending[best]);
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(best));
    }
    st.checks.assign(order.size(), {});
    for (std::size_t e : completed) {
      // Every edge completed here has a new cell: its cells were not all known before.
      std::size_t depth = 0;
      for (int c : shape_.edges[e]) {
        const auto found = std::find(order.begin(), order.end(), c);
        if (found != order.end()) depth = std::max(depth, static_cast<std::size_t>(found - order.begin()));
      }
      std::array<int, 3> slots{};
      for (std::size_t k = 0; k < 3; ++k) slots[k] = slotOf[static_cast<std::size_t>(shape_.edges[e][k])];
      st.checks[depth].push_back(slots);
    }
    for (int c : order) st.newSlots.push_back(slotOf[static_cast<std::size_t>(c)]);
    std::array<int, 6> vertexSlots{};
    for (std::size_t k = 0; k < 6; ++k) vertexSlots[k] = slotOf[static_cast<std::size_t>(six[k])];
    st.vertexSlots.push_back(vertexSlots);
    st.keepMask = ~TKey{0};
    for (int c : distinct(six)) {
      if (--remaining[static_cast<std::size_t>(c)] != 0) continue;
      const int s = slotOf[static_cast<std::size_t>(c)];
      st.keepMask &= ~(TKey{15} << (4 * s));
      freeSlots.push_back(s);
    }
    // A vertex without new cells completes no edge: it joins the step before.
    if (fresh.empty() && !steps_.empty()) {
      steps_.back().vertexSlots.push_back(vertexSlots);
      steps_.back().keepMask &= st.keepMask;
      continue;
    }
    steps_.push_back(std::move(st));
  }
}

TTuraevViroModularSum::TPassResult TTuraevViroModularSum::Pass(
    int r, const std::vector<std::uint64_t>& primes, bool bounds, bool evenOnly,
    const std::function<void(double)>& tick) const {
  const int step = evenOnly ? 2 : 1;
  const int maxColour = evenOnly ? ((r - 2) / 2) * 2 : r - 2;
  TLaneWeights w(r, primes, bounds);
  TLayout layout;
  layout.lanes = w.Lanes();
  layout.degree = bounds ? w.Degree() : 0;
  layout.valuations = w.ValuationCount();
  const std::size_t words = layout.Words();
  const std::size_t absAt = layout.AbsAt() - 1;  // within the words after the key
  const std::size_t valuationAt = layout.ValuationAt() - 1;

  auto table = std::make_unique<TEntryStore>(words);
  {
    TWord* e = table->Append();
    e[0] = 0;
    for (int lane = 0; lane < layout.lanes; ++lane) e[1 + lane] = w.FieldOfLane(lane).One();
    for (int t = 0; t < layout.degree; ++t) e[layout.AbsAt() + static_cast<std::size_t>(t)] = AsWord(1.0);
    for (int i = 0; i < layout.valuations; ++i) e[layout.ValuationAt() + static_cast<std::size_t>(i)] = 0;
  }
  // partial[depth]: the entry times the weights of the new cells and edges
  // coloured down to that depth (words after the key).
  const std::size_t maxDepth = 7;
  std::vector<TWord> partial((maxDepth + 1) * (words - 1));
  std::vector<TWord> leaf(words - 1);
  std::vector<int> weights;
  std::vector<int> racahs;
  for (std::size_t si = 0; si < steps_.size(); ++si) {
    const TStep& st = steps_[si];
    auto next = std::make_unique<TEntryStore>(words);
    TAccumulator out(w, layout, *next);
    const std::size_t entries = table->Size();
    const std::size_t depths = st.newSlots.size();
    unsigned nodes = 0;
    // Units of work not yet counted on the limit clock: counted before each
    // poll, so that the poll sees them, and at the end of the step.
    std::uint64_t work = 0;
    auto node = [&](std::size_t e) {
      work += kSweepWorkPerNode;
      if (++nodes < kPollInterval) return;
      nodes = 0;
      CountLimitWork(work);
      work = 0;
      tick((static_cast<double>(si) + static_cast<double>(e) / static_cast<double>(entries)) /
           static_cast<double>(steps_.size()));
    };
    // Multiplies `from` by the weights into `to` (words after the key).
    auto multiply = [&](const TWord* from, TWord* to, const int* ws, std::size_t count) {
      work += count * (words - 1) * kSweepWorkPerWordProduct;
      for (int lane = 0; lane < layout.lanes; ++lane) {
        const TMontgomeryField& f = w.FieldOfLane(lane);
        TWord v = from[lane];
        for (std::size_t k = 0; k < count; ++k) v = f.Mul(v, w.Residues(ws[k])[lane]);
        to[lane] = v;
      }
      for (int t = 0; t < layout.degree; ++t) {
        double v = AsDouble(from[absAt + static_cast<std::size_t>(t)]);
        for (std::size_t k = 0; k < count; ++k) v *= w.Abs(ws[k])[t];
        to[absAt + static_cast<std::size_t>(t)] = AsWord(v);
      }
      for (int i = 0; i < layout.valuations; ++i) {
        std::int64_t v = AsInt(from[valuationAt + static_cast<std::size_t>(i)]);
        for (std::size_t k = 0; k < count; ++k) v += w.Valuation(ws[k])[i];
        to[valuationAt + static_cast<std::size_t>(i)] = IntWord(v);
      }
    };
    for (std::size_t e = 0; e < entries; ++e) {
      const TWord* entry = table->At(e);
      TKey key = entry[0];
      std::copy_n(entry + 1, words - 1, partial.begin());
      auto finish = [&](std::size_t depth) {
        racahs.clear();
        for (const std::array<int, 6>& six : st.vertexSlots) {
          int c[6];
          for (std::size_t k = 0; k < 6; ++k) c[k] = static_cast<int>(key >> (4 * six[k]) & 15);
          racahs.push_back(w.RacahSum(c[0], c[1], c[2], c[3], c[4], c[5]));
        }
        multiply(&partial[depth * (words - 1)], leaf.data(), racahs.data(), racahs.size());
        bool zero = true;
        for (int lane = 0; lane < layout.lanes && zero; ++lane) zero = leaf[static_cast<std::size_t>(lane)] == 0;
        for (int t = 0; t < layout.degree && zero; ++t) zero = AsDouble(leaf[absAt + static_cast<std::size_t>(t)]) == 0;
        if (!zero) out.Add(key & st.keepMask, leaf.data());
        work += kSweepWorkPerNode;
      };
      if (depths == 0) {
        node(e);
        finish(0);
        continue;
      }
      std::array<int, 8> colour{};
      std::size_t depth = 0;
      colour[0] = -step;
      for (;;) {
        colour[depth] += step;
        if (colour[depth] > maxColour) {
          if (depth == 0) break;
          --depth;
          continue;
        }
        node(e);
        const int slot = st.newSlots[depth];
        key = (key & ~(TKey{15} << (4 * slot))) | (static_cast<TKey>(colour[depth]) << (4 * slot));
        const auto& checks = st.checks[depth];
        weights.resize(checks.size() + 1);
        std::size_t count = 0;
        weights[count++] = w.CellWeight(colour[depth]);
        bool admissible = true;
        for (const std::array<int, 3>& edge : checks) {
          const int ew = w.EdgeWeight(static_cast<int>(key >> (4 * edge[0]) & 15),
                                      static_cast<int>(key >> (4 * edge[1]) & 15),
                                      static_cast<int>(key >> (4 * edge[2]) & 15));
          if (ew < 0) {
            admissible = false;
            break;
          }
          weights[count++] = ew;
        }
        if (!admissible) continue;
        multiply(&partial[depth * (words - 1)], &partial[(depth + 1) * (words - 1)], weights.data(), count);
        if (depth + 1 == depths) {
          finish(depth + 1);
        } else {
          ++depth;
          colour[depth] = -step;
        }
      }
    }
    CountLimitWork(work);
    table = std::move(next);  // the previous table is freed here
  }

  // Every cell is summed out: one entry of key 0, or none for the sum 0.
  TPassResult result;
  const int d = w.Degree();
  const bool empty = table->Size() == 0;
  const TWord* e = empty ? nullptr : table->At(0);
  for (std::size_t m = 0; m < primes.size(); ++m) {
    std::vector<std::uint64_t> values(static_cast<std::size_t>(d), 0);
    for (int t = 0; t < d && !empty; ++t) {
      values[static_cast<std::size_t>(t)] = w.Field(m).To(e[1 + m * static_cast<std::size_t>(d) + static_cast<std::size_t>(t)]);
    }
    result.residues.push_back(std::move(values));
  }
  for (int t = 0; t < layout.degree; ++t) {
    result.abs.push_back(empty ? 0.0 : AsDouble(e[layout.AbsAt() + static_cast<std::size_t>(t)]));
  }
  for (int i = 0; i < layout.valuations; ++i) {
    result.valuation.push_back(empty ? 0 : static_cast<int>(AsInt(e[layout.ValuationAt() + static_cast<std::size_t>(i)])));
  }
  return result;
}

namespace {

// Bound on the coefficients c on the independent slots of a value whose
// embeddings are bounded by `abs`: c = A^-1 sigma, A[j][t] = sigma_j(slot_t),
// inverted in floating point (d <= 8, well conditioned) with a margin.
double CoefficientBound(int r, const std::vector<int>& js, const std::vector<int>& slots,
                        const std::vector<double>& abs) {
  const std::size_t d = js.size();
  std::vector<std::vector<double>> a(d, std::vector<double>(2 * d, 0));
  for (std::size_t j = 0; j < d; ++j) {
    for (std::size_t t = 0; t < d; ++t) {
      a[j][t] = slots[t] == 0 ? 1.0 : 2 * std::cos(std::numbers::pi * js[j] * slots[t] / r);
    }
    a[j][d + j] = 1;
  }
  for (std::size_t col = 0; col < d; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < d; ++row) {
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    std::swap(a[pivot], a[col]);
    const double p = a[col][col];
    for (double& x : a[col]) x /= p;
    for (std::size_t row = 0; row < d; ++row) {
      if (row == col) continue;
      const double f = a[row][col];
      for (std::size_t c = 0; c < 2 * d; ++c) a[row][c] -= f * a[col][c];
    }
  }
  double bound = 0;
  for (std::size_t t = 0; t < d; ++t) {
    double sum = 0;
    for (std::size_t j = 0; j < d; ++j) sum += std::fabs(a[t][d + j]) * abs[j];
    bound = std::max(bound, sum);
  }
  return bound * 1.01 + 1;
}

// The coefficients on the independent slots, modulo the prime, of the value
// with the given residues under the embeddings: solves A c = sigma mod p.
std::vector<std::uint64_t> SolveModular(const TMontgomeryField& f, int r, const std::vector<int>& js,
                                        const std::vector<int>& slots,
                                        const std::vector<std::uint64_t>& residues) {
  const std::size_t d = js.size();
  const std::uint64_t omega = TLaneWeights::PrimitiveRoot(f, r);
  std::vector<std::vector<std::uint64_t>> a(d, std::vector<std::uint64_t>(d + 1));
  for (std::size_t j = 0; j < d; ++j) {
    const std::uint64_t q = f.Pow(omega, static_cast<std::uint64_t>(js[j]));
    const std::uint64_t qInverse = f.Inverse(q);
    for (std::size_t t = 0; t < d; ++t) {
      const std::uint64_t k = static_cast<std::uint64_t>(slots[t]);
      a[j][t] = k == 0 ? f.One() : f.Add(f.Pow(q, k), f.Pow(qInverse, k));
    }
    a[j][d] = f.From(residues[j]);
  }
  for (std::size_t col = 0; col < d; ++col) {
    std::size_t pivot = col;
    while (pivot < d && a[pivot][col] == 0) ++pivot;
    if (pivot == d) throw std::logic_error("singular embedding matrix modulo a prime");
    std::swap(a[pivot], a[col]);
    const std::uint64_t inverse = f.Inverse(a[col][col]);
    for (std::uint64_t& x : a[col]) x = f.Mul(x, inverse);
    for (std::size_t row = 0; row < d; ++row) {
      const std::uint64_t factor = a[row][col];
      if (row == col || factor == 0) continue;
      for (std::size_t c = col; c <= d; ++c) a[row][c] = f.Sub(a[row][c], f.Mul(factor, a[col][c]));
    }
  }
  std::vector<std::uint64_t> c(d);
  for (std::size_t t = 0; t < d; ++t) c[t] = f.To(a[t][d]);
  return c;
}

mpz_class FromUnsigned(std::uint64_t x) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, 1, sizeof x, 0, 0, &x);
  return z;
}

}  // namespace

TTuraevViroModularSum::TResult TTuraevViroModularSum::Sum(int r, bool evenOnly, const TPoll& poll) const {
  if (!feasible_) throw std::logic_error("Turaev-Viro sweep beyond its width");
  if (r < 3 || r > 16) throw std::out_of_range("Turaev-Viro order out of range");
  const TCyclotomicBasis& basis = TCyclotomicBasis::OfOrder(r);
  const std::vector<int>& slots = basis.IndependentSlots();
  std::vector<int> js;
  for (int j = 1; j < r; ++j) {
    if (std::gcd(j, 2 * r) == 1) js.push_back(j);
  }
  if (slots.size() != js.size()) throw std::logic_error("cyclotomic degree mismatch");
  const std::size_t d = js.size();

  TResult result;
  // The share of the work: the first pass counts as half, the further
  // passes (known after it) share the other half.
  std::size_t passes = 1;
  std::size_t passIndex = 0;
  const std::function<void(double)> tick = [&](double share) {
    const double whole =
        passIndex == 0 ? share / 2
                       : 0.5 + (static_cast<double>(passIndex - 1) + share) / (2.0 * static_cast<double>(std::max<std::size_t>(passes - 1, 1)));
    if (!poll(std::min(1.0, whole))) throw TGaveUp();
  };
  try {
    // The first prime, with the bounds of the value's size and denominator.
    const TPassResult first = Pass(r, ModularPrimes(1), true, evenOnly, tick);
    ++passIndex;
    const double coefficients = CoefficientBound(r, js, slots, first.abs);
    if (!std::isfinite(coefficients)) {
      result.status = TResult::TStatus::kOutOfRange;
      return result;
    }
    const TQuantumValuations valuations(r);
    mpz_class denominator = 1;
    for (int i = 0; i < valuations.PrimeCount(); ++i) {
      const long least = first.valuation[static_cast<std::size_t>(i)];
      if (least >= 0) continue;
      const long unit = valuations.Unit(i);
      mpz_class power;
      mpz_ui_pow_ui(power.get_mpz_t(), static_cast<unsigned long>(valuations.Prime(i)),
                    static_cast<unsigned long>((-least + unit - 1) / unit));
      denominator *= power;
    }
    // D times the value has integer coefficients below the bound times D; a
    // modulus above twice that determines them.
    const double bits = std::log2(coefficients) + static_cast<double>(mpz_sizeinbase(denominator.get_mpz_t(), 2)) + 2;
    const std::size_t primeCount = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(bits / kBitsPerPrime))) +
                                   static_cast<std::size_t>(extraPrimes_);
    passes = primeCount;
    const std::vector<std::uint64_t> primes = ModularPrimes(primeCount);
    std::vector<std::vector<std::uint64_t>> residues{first.residues[0]};
    for (std::size_t m = 1; m < primeCount; ++m) {
      residues.push_back(Pass(r, {primes[m]}, false, evenOnly, tick).residues[0]);
      ++passIndex;
    }

    // Chinese remainders of D c, then c = (D c)/D.
    std::vector<mpz_class> combined(d, 0);
    mpz_class modulus = 1;
    for (std::size_t m = 0; m < primeCount; ++m) {
      const TMontgomeryField f(primes[m]);
      const std::vector<std::uint64_t> c = SolveModular(f, r, js, slots, residues[m]);
      const std::uint64_t scale = f.From(mpz_fdiv_ui(denominator.get_mpz_t(), primes[m]));
      const std::uint64_t modulusInverse = f.Inverse(f.From(mpz_fdiv_ui(modulus.get_mpz_t(), primes[m])));
      for (std::size_t t = 0; t < d; ++t) {
        mpz_class& x = combined[t];
        const std::uint64_t want = f.Mul(f.From(c[t]), scale);
        const std::uint64_t have = f.From(mpz_fdiv_ui(x.get_mpz_t(), primes[m]));
        x += modulus * FromUnsigned(f.To(f.Mul(f.Sub(want, have), modulusInverse)));
      }
      modulus *= FromUnsigned(primes[m]);
    }
    result.value = TCyclotomicNumber(r);
    const mpz_class half = modulus / 2;
    for (std::size_t t = 0; t < d; ++t) {
      mpz_class x = combined[t];
      if (x > half) x -= modulus;
      if (x == 0) continue;
      mpq_class q(x, denominator);
      q.canonicalize();
      result.value.SetCoefficient(slots[t], q);
    }
  } catch (const TGaveUp&) {
    result.status = TResult::TStatus::kGaveUp;
  }
  return result;
}
