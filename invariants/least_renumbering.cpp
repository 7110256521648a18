#include "invariants/least_renumbering.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

#include "foundation/stop_poll.h"
#include "invariants/dw_union_find.h"

namespace {

struct TLine {
  std::vector<int> discs;  // compact disc ids 0..n-1
  std::vector<std::int64_t> tail;
};

// Symmetries kept for pruning; each is n integers, so a bound keeps the
// memory small on records with very many.
constexpr std::size_t kMaxSymmetries = 256;

// An ordered partition of the discs: cell c takes the numbers lo .. lo +
// size - 1, in an order not yet chosen. A numbering is one that gives every
// cell its numbers.
struct TPartition {
  struct TCell {
    std::int64_t lo = 1;
    std::vector<int> discs;
  };
  std::vector<TCell> cells;
  std::vector<int> cellOf;  // per disc

  // Cell c split in two: the discs of `first` (a proper part of it) take its
  // first numbers.
  void Split(std::size_t c, const std::vector<int>& first) {
    TCell front{cells[c].lo, first};
    TCell back{cells[c].lo + static_cast<std::int64_t>(first.size()), {}};
    for (int d : cells[c].discs) {
      if (std::find(first.begin(), first.end(), d) == first.end()) back.discs.push_back(d);
    }
    cells[c] = std::move(back);
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(c), std::move(front));
    for (std::size_t i = c; i < cells.size(); ++i) {
      for (int d : cells[i].discs) cellOf[static_cast<std::size_t>(d)] = static_cast<int>(i);
    }
  }
};

// What the partition tells of the least sequence below it (Prefix).
struct TPrefix {
  std::vector<std::int64_t> entries;  // known for every numbering of the partition
  bool complete = false;              // the whole sequence
  std::int64_t bound = 0;             // the next entry is at least this
  int refineLine = -1;                // a line whose least form splits cells
  int branchCell = -1;                // else the cell to choose a first disc in
};

class TLeastRenumberingSearch {
 public:
  TLeastRenumberingSearch(std::vector<TLine> lines, int discs) : lines_(std::move(lines)), n_(discs) {
    AddExchangesOfTwins();
  }

  std::vector<std::int64_t> Run() {
    ThrowIfStopRequested();
    Search(FirstPartition(), 0);
    return best_;
  }

 private:
  // The lines of one disc come first among the lines of discs, sorted by
  // their numbers and then tails: (1, l, tail of the disc numbered l) for
  // every disc l that has one. Where every disc has at most one, the least
  // sequence numbers the s discs that have one 1..s in the order of their
  // tails (any other numbering gives a larger entry in that part, whatever
  // it does later: a number above l at the l-th entry, or at the first
  // number with a later tail, a larger tail): one cell per tail, in order,
  // then the discs without such a line. Otherwise one cell of all discs.
  TPartition FirstPartition() const {
    std::vector<int> count(static_cast<std::size_t>(n_), 0);
    std::map<std::vector<std::int64_t>, std::vector<int>> byTail;
    bool rule = true;
    for (const TLine& line : lines_) {
      if (line.discs.size() != 1) continue;
      if (++count[static_cast<std::size_t>(line.discs[0])] > 1) rule = false;
      byTail[line.tail].push_back(line.discs[0]);
    }
    TPartition p;
    p.cellOf.assign(static_cast<std::size_t>(n_), 0);
    std::vector<std::vector<int>> groups;
    if (rule) {
      for (auto& [tail, discs] : byTail) groups.push_back(discs);
    }
    std::vector<int> rest;
    for (int d = 0; d < n_; ++d) {
      if (!rule || count[static_cast<std::size_t>(d)] == 0) rest.push_back(d);
    }
    if (!rest.empty()) groups.push_back(rest);
    std::int64_t lo = 1;
    for (std::vector<int>& g : groups) {
      for (int d : g) p.cellOf[static_cast<std::size_t>(d)] = static_cast<int>(p.cells.size());
      const auto size = static_cast<std::int64_t>(g.size());
      p.cells.push_back({lo, std::move(g)});
      lo += size;
    }
    return p;
  }

  // The least sequence of a partition, as far as it is known. A line's key
  // is (m, its numbers, tail) where the j discs of a cell that the line holds
  // in part stand for the cell's first j numbers: every numbering of the
  // partition gives the line a sequence at least its key, entry by entry
  // (the j numbers, sorted, are at least those), and the key is reached when
  // the line's discs take their cells' first numbers. The
  // lines are sorted by key; a line whose numbers are all known (it holds
  // every cell it meets whole) is in place and written out. At the first line
  // that is not, the least line there is at least its key, and no other line
  // but those of equal key can reach it: a line alone with that key will
  // reach it (refineLine: its discs go first in their cells); lines of one
  // key each holding one disc of one cell, and all of its discs between
  // them, are in place whatever the order within the cell (written out);
  // otherwise some disc of the first cell the line holds in part must come
  // first in it (branchCell). What follows the first unknown entry is at
  // least `bound`.
  void Prefix(const TPartition& p, TPrefix& out) {
    const std::size_t count = lines_.size();
    poll_.Steps(static_cast<unsigned>(count) + 1);
    keys_.resize(count);
    fuzzy_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const TLine& line = lines_[i];
      std::vector<std::int64_t>& key = keys_[i];
      std::vector<int>& fuzzy = fuzzy_[i];  // key positions of numbers not known, and their cells
      key.assign(1, static_cast<std::int64_t>(line.discs.size()));
      fuzzy.clear();
      cellsOfLine_.clear();
      for (int d : line.discs) cellsOfLine_.push_back(p.cellOf[static_cast<std::size_t>(d)]);
      std::sort(cellsOfLine_.begin(), cellsOfLine_.end());
      for (std::size_t a = 0; a < cellsOfLine_.size();) {
        std::size_t b = a;
        while (b < cellsOfLine_.size() && cellsOfLine_[b] == cellsOfLine_[a]) ++b;
        const TPartition::TCell& cell = p.cells[static_cast<std::size_t>(cellsOfLine_[a])];
        const std::size_t held = b - a;
        for (std::size_t k = 0; k < held; ++k) {
          if (held == cell.discs.size()) {
            key.push_back(cell.lo + static_cast<std::int64_t>(k));
          } else {
            fuzzy.push_back(static_cast<int>(key.size()));
            key.push_back(cell.lo + static_cast<std::int64_t>(k));
          }
        }
        a = b;
      }
      key.insert(key.end(), line.tail.begin(), line.tail.end());
    }
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
      if (keys_[a] != keys_[b]) return keys_[a] < keys_[b];
      return fuzzy_[a].empty() && !fuzzy_[b].empty();
    });
    out.entries.clear();
    out.complete = false;
    out.refineLine = -1;
    out.branchCell = -1;
    for (std::size_t at = 0; at < count;) {
      const std::size_t i = order_[at];
      const std::vector<std::int64_t>& key = keys_[i];
      if (fuzzy_[i].empty()) {
        out.entries.insert(out.entries.end(), key.begin(), key.end());
        ++at;
        continue;
      }
      std::size_t end = at + 1;
      while (end < count && keys_[order_[end]] == key) ++end;
      if (end - at > 1 && CoversOneCell(p, at, end)) {
        const auto r = static_cast<std::size_t>(fuzzy_[i][0]);
        for (std::size_t k = 0; k < end - at; ++k) {
          const std::size_t start = out.entries.size();
          out.entries.insert(out.entries.end(), key.begin(), key.end());
          out.entries[start + r] += static_cast<std::int64_t>(k);
        }
        at = end;
        continue;
      }
      const auto r = static_cast<std::size_t>(fuzzy_[i][0]);
      out.entries.insert(out.entries.end(), key.begin(), key.begin() + static_cast<std::ptrdiff_t>(r));
      out.bound = key[r];
      if (end - at == 1) {
        out.refineLine = static_cast<int>(i);
      } else {
        out.branchCell = p.cellOf[static_cast<std::size_t>(FuzzyDisc(p, i, r))];
      }
      return;
    }
    out.complete = true;
  }

  // The lines order_[at .. end) share one key and each holds one disc of
  // one cell (at one key position r), the cell's discs one to a line; and
  // the next line's key is above theirs with the cell's last number at r.
  // Then their sequences are the key with the cell's numbers at r, in order,
  // whichever disc takes which.
  bool CoversOneCell(const TPartition& p, std::size_t at, std::size_t end) {
    const std::size_t first = order_[at];
    if (fuzzy_[first].size() != 1) return false;
    const auto r = static_cast<std::size_t>(fuzzy_[first][0]);
    const int cell = p.cellOf[static_cast<std::size_t>(FuzzyDisc(p, first, r))];
    const TPartition::TCell& c = p.cells[static_cast<std::size_t>(cell)];
    if (c.discs.size() != end - at) return false;
    seen_.assign(static_cast<std::size_t>(n_), 0);
    for (std::size_t k = at; k < end; ++k) {
      const std::size_t i = order_[k];
      if (fuzzy_[i].size() != 1 || static_cast<std::size_t>(fuzzy_[i][0]) != r) return false;
      const int d = FuzzyDisc(p, i, r);
      if (p.cellOf[static_cast<std::size_t>(d)] != cell || seen_[static_cast<std::size_t>(d)] != 0) return false;
      seen_[static_cast<std::size_t>(d)] = 1;
    }
    if (end == order_.size()) return true;
    std::vector<std::int64_t> last(keys_[first].begin(), keys_[first].begin() + static_cast<std::ptrdiff_t>(r) + 1);
    last[r] = c.lo + static_cast<std::int64_t>(c.discs.size()) - 1;
    const std::vector<std::int64_t>& next = keys_[order_[end]];
    return std::lexicographical_compare(last.begin(), last.end(), next.begin(),
                                        next.begin() + static_cast<std::ptrdiff_t>(std::min(next.size(), r + 1)));
  }

  // A disc of line i in the cell whose first number stands at key position r
  // (held in part).
  int FuzzyDisc(const TPartition& p, std::size_t i, std::size_t r) const {
    const std::int64_t lo = keys_[i][r];
    for (int d : lines_[i].discs) {
      const TPartition::TCell& c = p.cells[static_cast<std::size_t>(p.cellOf[static_cast<std::size_t>(d)])];
      if (c.lo == lo && c.discs.size() > 1) return d;
    }
    return lines_[i].discs.front();
  }

  // No sequence below with this prefix is smaller than the best found: the
  // prefix is larger than the best's, or equal to it and followed there by
  // an entry the bound says is larger.
  bool Dominated(const TPrefix& prefix) const {
    if (!haveBest_) return false;
    const std::vector<std::int64_t>& e = prefix.entries;
    const std::size_t length = std::min(e.size(), best_.size());
    const auto mismatch = std::mismatch(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(length), best_.begin());
    if (mismatch.first != e.begin() + static_cast<std::ptrdiff_t>(length)) return *mismatch.first > *mismatch.second;
    return !prefix.complete && e.size() < best_.size() && best_[e.size()] < prefix.bound;
  }

  // The orbits, under the symmetries found that keep every cell, of the discs.
  TUnionFind Orbits(const TPartition& p) const {
    TUnionFind orbits(static_cast<std::size_t>(n_));
    for (const std::vector<int>& gamma : symmetries_) {
      bool keeps = true;
      for (int d = 0; d < n_ && keeps; ++d) {
        keeps = p.cellOf[static_cast<std::size_t>(gamma[static_cast<std::size_t>(d)])] ==
                p.cellOf[static_cast<std::size_t>(d)];
      }
      if (!keeps) continue;
      for (int d = 0; d < n_; ++d) orbits.Join(d, gamma[static_cast<std::size_t>(d)]);
    }
    return orbits;
  }

  // Searches the numberings of the partition, reached by `depth` choices of
  // a first disc (path_). Answers -1, or the number of choices to go back to:
  // a numbering that gives the best sequence again is the best one moved by
  // a symmetry that keeps the cells of the partition where the two paths
  // part, and takes the branch of the one to that of the other, already
  // searched.
  int Search(TPartition p, std::size_t depth) {
    TPrefix prefix;
    for (;;) {
      poll_.Step();
      Prefix(p, prefix);
      if (prefix.complete) return Leaf(p, prefix.entries, depth);
      if (Dominated(prefix)) return -1;
      if (prefix.refineLine < 0) break;
      // The line alone reaches its key: its discs go first in their cells.
      const TLine& line = lines_[static_cast<std::size_t>(prefix.refineLine)];
      std::map<int, std::vector<int>> held;
      for (int d : line.discs) held[p.cellOf[static_cast<std::size_t>(d)]].push_back(d);
      for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (it->second.size() < p.cells[static_cast<std::size_t>(it->first)].discs.size()) {
          p.Split(static_cast<std::size_t>(it->first), it->second);
        }
      }
    }
    const auto cell = static_cast<std::size_t>(prefix.branchCell);
    struct TChild {
      int disc;
      TPartition partition;
      TPrefix prefix;
      std::vector<std::int64_t> order;  // the prefix and its bound
    };
    std::vector<TChild> children;
    // One disc of each orbit of the symmetries found so far that keep the
    // cells: the others' branches give the same sequences.
    TUnionFind known = Orbits(p);
    std::vector<int> roots;
    for (int d : p.cells[cell].discs) {
      const int root = known.Find(d);
      if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
      roots.push_back(root);
      TChild child{d, p, {}, {}};
      child.partition.Split(cell, {d});
      Prefix(child.partition, child.prefix);
      child.order = child.prefix.entries;
      if (!child.prefix.complete) child.order.push_back(child.prefix.bound);
      children.push_back(std::move(child));
    }
    // The most promising first, so that the best is found early.
    std::stable_sort(children.begin(), children.end(),
                     [](const TChild& a, const TChild& b) { return a.order < b.order; });
    std::vector<int> tried;
    if (path_.size() <= depth) path_.resize(depth + 1);
    for (TChild& child : children) {
      TUnionFind orbits = Orbits(p);
      const int root = orbits.Find(child.disc);
      if (std::any_of(tried.begin(), tried.end(), [&](int t) { return orbits.Find(t) == root; })) continue;
      tried.push_back(child.disc);
      if (Dominated(child.prefix)) continue;
      path_[depth] = child.disc;
      const int back = Search(std::move(child.partition), depth + 1);
      if (back >= 0 && static_cast<std::size_t>(back) < depth) return back;
    }
    return -1;
  }

  // A partition whose lines are all known: any numbering of it (cells whose
  // discs no line tells apart) gives the sequence.
  int Leaf(const TPartition& p, std::vector<std::int64_t>& sequence, std::size_t depth) {
    std::vector<int> label(static_cast<std::size_t>(n_));
    for (const TPartition::TCell& c : p.cells) {
      for (std::size_t k = 0; k < c.discs.size(); ++k) {
        label[static_cast<std::size_t>(c.discs[k])] = static_cast<int>(c.lo) + static_cast<int>(k);
      }
    }
    if (!haveBest_ || sequence < best_) {
      best_ = std::move(sequence);
      bestLabel_ = std::move(label);
      bestPath_.assign(path_.begin(), path_.begin() + static_cast<std::ptrdiff_t>(depth));
      haveBest_ = true;
      return -1;
    }
    if (sequence != best_) return -1;
    // The discs the two numberings give one number: a symmetry of the lines.
    std::vector<int> discOfBestLabel(static_cast<std::size_t>(n_) + 1, 0);
    for (int d = 0; d < n_; ++d) discOfBestLabel[static_cast<std::size_t>(bestLabel_[static_cast<std::size_t>(d)])] = d;
    std::vector<int> gamma(static_cast<std::size_t>(n_));
    bool identity = true;
    for (int d = 0; d < n_; ++d) {
      gamma[static_cast<std::size_t>(d)] = discOfBestLabel[static_cast<std::size_t>(label[static_cast<std::size_t>(d)])];
      identity = identity && gamma[static_cast<std::size_t>(d)] == d;
    }
    if (!identity && symmetries_.size() < kMaxSymmetries) symmetries_.push_back(std::move(gamma));
    std::size_t part = 0;
    while (part < depth && part < bestPath_.size() && path_[part] == bestPath_[part]) ++part;
    return static_cast<int>(part);
  }

  // The lines as a sorted list of (m, sorted discs, tail) under a map of the discs.
  std::vector<std::vector<std::int64_t>> Image(const std::vector<int>& map) const {
    std::vector<std::vector<std::int64_t>> image;
    for (const TLine& line : lines_) {
      std::vector<std::int64_t> entry{static_cast<std::int64_t>(line.discs.size())};
      for (int d : line.discs) entry.push_back(map[static_cast<std::size_t>(d)]);
      std::sort(entry.begin() + 1, entry.end());
      entry.insert(entry.end(), line.tail.begin(), line.tail.end());
      image.push_back(std::move(entry));
    }
    std::sort(image.begin(), image.end());
    return image;
  }

  // Two discs that lie in the same lines (apart from each other) can be
  // exchanged: a symmetry known before the search starts.
  void AddExchangesOfTwins() {
    std::vector<int> identity(static_cast<std::size_t>(n_));
    std::iota(identity.begin(), identity.end(), 0);
    const auto lines = Image(identity);
    // Discs with different lines around them are no twins: compare the
    // (m, tail) of their lines first.
    std::vector<std::vector<std::vector<std::int64_t>>> profile(static_cast<std::size_t>(n_));
    for (const TLine& line : lines_) {
      std::vector<std::int64_t> entry{static_cast<std::int64_t>(line.discs.size())};
      entry.insert(entry.end(), line.tail.begin(), line.tail.end());
      for (int d : line.discs) profile[static_cast<std::size_t>(d)].push_back(entry);
    }
    for (auto& p : profile) std::sort(p.begin(), p.end());
    for (int x = 0; x < n_; ++x) {
      for (int y = x + 1; y < n_ && symmetries_.size() < kMaxSymmetries; ++y) {
        poll_.Steps(static_cast<unsigned>(lines_.size()) + 1);
        if (profile[static_cast<std::size_t>(x)] != profile[static_cast<std::size_t>(y)]) continue;
        std::vector<int> exchange = identity;
        std::swap(exchange[static_cast<std::size_t>(x)], exchange[static_cast<std::size_t>(y)]);
        if (Image(exchange) == lines) symmetries_.push_back(std::move(exchange));
      }
    }
  }

  std::vector<TLine> lines_;
  int n_;
  std::vector<std::int64_t> best_;
  std::vector<int> bestLabel_;
  std::vector<int> bestPath_;
  std::vector<int> path_;  // the first disc chosen at each branching
  bool haveBest_ = false;
  std::vector<std::vector<int>> symmetries_;
  // Counted in lines looked at: a poll every few thousand.
  TStopPoll poll_{4096};
  // Scratch of Prefix.
  std::vector<std::vector<std::int64_t>> keys_;
  std::vector<std::vector<int>> fuzzy_;
  std::vector<int> cellsOfLine_;
  std::vector<std::size_t> order_;
  std::vector<char> seen_;
};

}  // namespace

std::vector<std::int64_t> LeastRenumberedLines(const std::vector<std::vector<std::int64_t>>& lines,
                                               std::int64_t k) {
  // The discs that lie in some line, numbered compactly in increasing order.
  std::map<std::int64_t, int> compact;
  std::size_t tail = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::vector<std::int64_t>& line = lines[l];
    if (line.empty() || line[0] < 0 || line.size() < static_cast<std::size_t>(line[0]) + 1) {
      throw std::invalid_argument("an epsilon record line that runs past its end");
    }
    const std::size_t m = static_cast<std::size_t>(line[0]);
    if (l == 0) tail = line.size() - 1 - m;
    if (line.size() - 1 - m != tail) throw std::invalid_argument("epsilon record lines of different lengths");
    std::vector<std::int64_t> discs(line.begin() + 1, line.begin() + 1 + static_cast<std::ptrdiff_t>(m));
    std::sort(discs.begin(), discs.end());
    for (std::size_t i = 0; i < m; ++i) {
      if (discs[i] < 1 || discs[i] > k) throw std::invalid_argument("an epsilon record disc outside 1..k");
      if (i > 0 && discs[i] == discs[i - 1]) throw std::invalid_argument("an epsilon record line with a disc twice");
      compact.emplace(discs[i], 0);
    }
  }
  int next = 0;
  for (auto& [disc, id] : compact) id = next++;
  std::vector<TLine> work;
  for (const std::vector<std::int64_t>& line : lines) {
    const std::size_t m = static_cast<std::size_t>(line[0]);
    TLine w;
    for (std::size_t i = 1; i <= m; ++i) w.discs.push_back(compact.at(line[i]));
    w.tail.assign(line.begin() + 1 + static_cast<std::ptrdiff_t>(m), line.end());
    work.push_back(std::move(w));
  }
  return TLeastRenumberingSearch(std::move(work), next).Run();
}
