// |Hom(pi_1, G)| for a finite group G.
//
// A homomorphism from a finitely presented group <x_1..x_k | r_1..r_m> to G
// is the same as a k-tuple of elements of G under which every relator
// evaluates to the identity, so the count is exact and independent of the
// presentation: two spines of one manifold give equal counts for every G.
// For G abelian it is |Hom(H_1, G)|, e.g. gcd(|H_1|, p) for Z_p and a finite
// H_1 that is cyclic.
//
// The tuples are run through as an odometer over k digits in radix |G|; a
// counter of no digits has exactly one state (the empty tuple), so a
// presentation without generators counts the trivial homomorphism once.
// Each relator is evaluated left to right with the table, a letter -e by the
// inverse of the element of e; the first relator that is not the identity
// rejects the tuple. The cost is |G|^k times the total relator length; for
// the dual spine of a 2-tetrahedron triangulation k = 3, so S_5 takes
// 120^3 = 1.7 million tuples.
#include "research/representation_counts.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "invariants/group_presentation.h"
#include "model/object_header.h"
#include "model/spine.h"
#include "model/thickening_report.h"
#include "research/covering_builder.h"
#include "research/finite_groups.h"

std::uint64_t CountHomomorphisms(const TGroupPresentation& presentation, const TFiniteGroup& group) {
  const int k = presentation.GeneratorCount();
  std::unordered_map<std::int32_t, int> slot;
  for (int i = 0; i < k; ++i) slot.emplace(presentation.Generators()[i], i);
  // A letter as (digit position, inverted).
  struct TLetter {
    int position;
    bool inverted;
  };
  std::vector<std::vector<TLetter>> relators;
  for (int j = 0; j < presentation.RelationCount(); ++j) {
    std::vector<TLetter> letters;
    for (const std::int32_t letter : presentation.Relation(j)) {
      letters.push_back({slot.at(letter < 0 ? -letter : letter), letter < 0});
    }
    relators.push_back(std::move(letters));
  }
  const int order = group.Order();
  std::vector<int> digits(k, 0);
  std::uint64_t count = 0;
  TStopPoll poll(1024);
  while (true) {
    poll.Step();
    bool holds = true;
    for (const std::vector<TLetter>& relator : relators) {
      int x = 0;
      for (const TLetter& letter : relator) {
        const int element = digits[letter.position];
        x = group.Product(x, letter.inverted ? group.Inverse(element) : element);
      }
      if (x != 0) {
        holds = false;
        break;
      }
    }
    if (holds) ++count;
    int i = 0;
    while (i < k && ++digits[i] == order) digits[i++] = 0;
    if (i == k) break;
  }
  return count;
}

// The edge-based count. A special spine with two vertices has four edges;
// its loops come in pairs (each vertex has four edge ends, and the edges
// between the two vertices take an even number of them), so it has no loop
// or two. The fixed edge f is chosen among the edges that are no loop, so it
// is a maximal tree, and the three other edges are e1, e2 and a:
//   no loop: f = 0, e1 = 1, e2 = 2, a = 3;
//   loops: e1 the first loop, e2 the last further one (none with a single
//   loop), a = 2 when edges 0 and 1 are loops, 1 when only edge 0 is, else
//   0; f = 0 when e1, e2 and a are all non-zero, else 3 when one of them is
//   1 and one is 2, else 2 when one of them is 1, else 1.
// Collapsing the tree edge leaves pi_1 presented by the three others and
// one relation per 2-cell, so the distinct triples (e1, e2, a) of the
// assignments that pass are exactly the homomorphisms. A position that
// names no edge reads as 255, as a digit counter reports outside itself.
std::uint64_t CountGroupRepresentations(const TSpineCombinatorics& spine, const std::vector<int>* cellMarks,
                                        const TFiniteGroup& group) {
  const int edges = static_cast<int>(spine.edgeEnds.size());
  std::vector<int> loops;
  for (int k = 0; k < edges; ++k)
    if (spine.edgeEnds[static_cast<std::size_t>(k)].first == spine.edgeEnds[static_cast<std::size_t>(k)].second)
      loops.push_back(k);
  int f = 0;
  int e1 = 1;
  int e2 = 2;
  int a = 3;
  if (!loops.empty()) {
    e1 = loops.front();
    e2 = loops.size() > 1 ? loops.back() : -1;
    auto isLoop = [&loops](int k) { return std::find(loops.begin(), loops.end(), k) != loops.end(); };
    a = isLoop(0) && isLoop(1) ? 2 : isLoop(0) ? 1 : 0;
    auto isOne = [&](int v) { return e1 == v || e2 == v || a == v; };
    if (e1 != 0 && e2 != 0 && a != 0) {
      f = 0;
    } else if (isOne(1) && isOne(2)) {
      f = 3;
    } else if (isOne(1)) {
      f = 2;
    } else {
      f = 1;
    }
  }
  const int order = group.Order();
  std::vector<int> digits(static_cast<std::size_t>(edges), 0);
  auto valueAt = [&](int position) {
    return position >= 0 && position < edges ? digits[static_cast<std::size_t>(position)] : 255;
  };
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(1000);
  TStopPoll poll(1024);
  while (true) {
    poll.Step();
    bool holds = true;
    for (std::size_t c = 0; c < spine.cells.size() && holds; ++c) {
      int x = 0;
      for (const auto& [edge, direction] : spine.cells[c]) {
        const int element = digits[static_cast<std::size_t>(edge)];
        x = group.Product(x, direction == 2 ? group.Inverse(element) : element);
      }
      if (cellMarks != nullptr && c < cellMarks->size() && (*cellMarks)[c] != 0) x = group.Product(x, x);
      holds = x == 0;
    }
    if (holds) {
      const std::uint64_t key = (static_cast<std::uint64_t>(valueAt(e1)) << 32) |
                                (static_cast<std::uint64_t>(valueAt(e2)) << 16) | static_cast<std::uint64_t>(valueAt(a));
      seen.insert(key);
    }
    // The next assignment, the fixed edge staying at the identity.
    int i = edges - 1;
    while (i >= 0 && (i == f || ++digits[static_cast<std::size_t>(i)] == order)) {
      if (i != f) digits[static_cast<std::size_t>(i)] = 0;
      --i;
    }
    if (i < 0) break;
  }
  return seen.size();
}

namespace {

constexpr std::array<unsigned, 8> kCyclicOrders = {2, 3, 5, 7, 11, 13, 17, 19};

}  // namespace

int FiniteGroupTables(TOutput* output, TSpine& spine, int type, std::string* buffer) {
  if (spine.Objects().CountOfKind(kVertexKind) != 2) return 0;
  TSpineCombinatorics combinatorics;
  if (!ReadSpineCombinatorics(spine, combinatorics)) return 0;
  TThickeningReport report;
  const bool thickened = spine.Thicken(1, &report) == 1;
  std::vector<int> marks(combinatorics.cells.size(), 0);
  for (std::size_t c = 0; c < marks.size() && c < report.cells.size(); ++c) marks[c] = report.cells[c].failed;
  const bool table = type == 1 && output != nullptr;
  const bool compact = type == 2 && buffer != nullptr;
  auto line = [&](const std::string& text) {
    if (table) output->AppendText(text.c_str());
  };
  auto counts = [&](const TFiniteGroup& group) {
    const std::uint64_t plain = CountGroupRepresentations(combinatorics, nullptr, group);
    if (thickened) {
      line("\t" + group.Name() + "\t" + std::to_string(plain) + "\r\n");
      if (compact) *buffer += group.Name() + " " + std::to_string(plain) + " ";
      return;
    }
    const std::uint64_t marked = CountGroupRepresentations(combinatorics, &marks, group);
    const std::string pair = "(" + std::to_string(plain) + " " + std::to_string(marked) + ")";
    line("\t" + group.Name() + "\t" + pair + "\r\n");
    if (compact) *buffer += group.Name() + " " + pair + " ";
  };
  if (type != 1 && type != 2) return 1;
  if (type == 1) {
    line("\tCyclic groups\r\n\r\n");
    for (const unsigned p : kCyclicOrders) {
      const TFiniteGroup group = *BuildFiniteGroup(1, static_cast<int>(p));
      line("\t" + group.Name() + "\t" + std::to_string(CountGroupRepresentations(combinatorics, nullptr, group)) +
           "\r\n");
    }
  }
  line("\r\n\r\n\tQuaternionic group\r\n\r\n");
  counts(*BuildFiniteGroup(2, 2));
  line("\r\n\r\n\tPermutation group\r\n\r\n");
  for (int n = 3; n <= 5; ++n) counts(*BuildFiniteGroup(4, n));
  line("\r\n\r\n\tDihedral group\r\n\r\n");
  for (int n = 3; n <= 15; ++n) counts(*BuildFiniteGroup(3, n));
  return 1;
}
