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

#include <unordered_map>
#include <vector>

#include "foundation/stop_poll.h"
#include "invariants/group_presentation.h"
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
