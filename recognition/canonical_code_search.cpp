// The least compound code over the presentations of a molecule. See
// canonical_code_search.h.
#include "recognition/canonical_code_search.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/vertex.h"
#include "recognition/atom_numbering.h"
#include "recognition/atom_table.h"
#include "recognition/edge_gluing_normal_form.h"
#include "recognition/exceptional_atom_separation.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "recognition/table_alternatives.h"

namespace {

// The choices of an edge, in the order the tree takes them.
enum : int { kAsItIs = 1, kNegated = 2, kReversed = 3, kReversedNegated = 4 };


// Over a non-orientable base with two or more boundary circles the sign of
// one gluing is no invariant: sliding one boundary circle once around a
// loop of the base that reverses orientation brings its torus back with
// fibre and section both reversed, and the other tori as they were.
bool AbsorbsSign(const TObjectHeader* v) {
  return TMoleculeVertex::IsSeifertAtom(v) && TMoleculeVertex::FlagB(v) == 0 && TMoleculeVertex::FlagC(v) > 1;
}

std::vector<int> EdgeChoices(const TObjectHeader* edge) {
  const THandle u = TEdge::End(edge, 1);
  const THandle w = TEdge::End(edge, 2);
  if (TMoleculeEdge::EdgeType(edge) != kTrueMoleculeEdge || !TMoleculeVertex::IsSeifertAtom(u) || !TMoleculeVertex::IsSeifertAtom(w)) return {kAsItIs};
  if (AbsorbsSign(u) || AbsorbsSign(w)) return {kAsItIs, kNegated, kReversed, kReversedNegated};
  return {kAsItIs, kReversed};
}

// A Seifert atom with its fibre and its section both reversed: every gluing
// at it that is not a loop times -1 (a loop meets the atom at both ends).
void ReverseFibreAndSection(TObjectHeader* v) {
  for (const THandle& f : DistinctEdges(v))
    if (!TEdge::IsLoop(f)) TMoleculeEdge::SetGluing(f, Negated(TMoleculeEdge::GluingQuad(f)), 1);
}

bool HasEdgeThatIsNoLoop(const TObjectHeader* v) {
  for (const THandle& f : DistinctEdges(v))
    if (!TEdge::IsLoop(f)) return true;
  return false;
}

void ApplyEdgeChoice(TObjectHeader* edge, int choice) {
  TIntQuad m = TMoleculeEdge::GluingQuad(edge);
  if (choice == kNegated || choice == kReversedNegated) m = Negated(m);
  if (choice == kReversed || choice == kReversedNegated) {
    m = Inverted(m);
    if (!TEdge::IsLoop(edge)) ExchangeEdgeEnds(edge);
  }
  TMoleculeEdge::SetGluing(edge, m, 1);
}

// The gluings in normal form: the true edges first, then the open tori
// (whose forgotten gluings reset the twists the true edges moved).
void NormalizeGluings(TObjectTable& molecule, bool keepOpenTori) {
  const std::vector<THandle> edges = MoleculeEdges(molecule);
  for (const THandle& e : edges)
    if (TMoleculeEdge::EdgeType(e) == kTrueMoleculeEdge) NormalizeEdgeGluing(e, keepOpenTori);
  for (const THandle& e : edges)
    if (TMoleculeEdge::EdgeType(e) != kTrueMoleculeEdge) NormalizeEdgeGluing(e, keepOpenTori);
}

// The atoms that share a number: the number and the atoms (indices of the
// table's vertices, in table order).
struct TNumberClass {
  int number = 0;
  std::vector<int> atoms;
};

std::vector<TNumberClass> NumberClasses(const std::vector<THandle>& vertices) {
  std::vector<int> byNumber(vertices.size());
  for (std::size_t i = 0; i < byNumber.size(); ++i) byNumber[i] = static_cast<int>(i);
  std::stable_sort(byNumber.begin(), byNumber.end(), [&](int a, int b) {
    return ObjectNumber(vertices[static_cast<std::size_t>(a)]) < ObjectNumber(vertices[static_cast<std::size_t>(b)]);
  });
  std::vector<TNumberClass> classes;
  for (int i : byNumber) {
    const int number = ObjectNumber(vertices[static_cast<std::size_t>(i)]);
    if (classes.empty() || classes.back().number != number) classes.push_back({number, {}});
    classes.back().atoms.push_back(i);
  }
  return classes;
}

// One order of every class: the odometer of the search, the class of the
// least number turning slowest.
class TOrderings {
 public:
  explicit TOrderings(const std::vector<TNumberClass>& classes) : classes_(classes) {
    for (const TNumberClass& c : classes_) orders_.emplace_back(static_cast<int>(c.atoms.size()));
  }
  // The number of each vertex (by table index) under the current orders.
  void Numbers(std::vector<int>& numbers) const {
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      const std::vector<int>& order = orders_[c].Order();
      for (std::size_t i = 0; i < classes_[c].atoms.size(); ++i)
        numbers[static_cast<std::size_t>(classes_[c].atoms[i])] = classes_[c].number + order[i];
    }
  }
  bool Next() {
    for (std::size_t c = orders_.size(); c-- > 0;)
      if (orders_[c].Next()) return true;
    return false;
  }

 private:
  const std::vector<TNumberClass>& classes_;
  std::vector<TAtomOrdering> orders_;
};

long long Factorial(std::size_t k) {
  long long f = 1;
  for (std::size_t i = 2; i <= k && f <= kCompoundSearchLimit; ++i) f *= static_cast<long long>(i);
  return f;
}

// The flips of a number counting the choices of flips: bit s - 1 - i flips
// the i-th flippable atom (of s), so that counting up is the tree's order,
// the first atom turning slowest.
void SetFlips(std::vector<char>& flips, const std::vector<int>& flippable, unsigned long long mask) {
  const std::size_t s = flippable.size();
  for (std::size_t i = 0; i < s; ++i)
    flips[static_cast<std::size_t>(flippable[i])] = static_cast<char>((mask >> (s - 1 - i)) & 1ULL);
}

// The next combination of one choice per edge (at[j] below count(j)), the
// last edge turning fastest; false, back at the first, after the last.
template <class TCount>
bool NextCombination(std::vector<std::size_t>& at, TCount count) {
  for (std::size_t j = at.size(); j-- > 0;) {
    if (++at[j] < count(j)) return true;
    at[j] = 0;
  }
  return false;
}

// The leaf of the given choices, made from the molecule of the complete
// choice of presentations: the flipped atoms (by table index of the
// vertices) reversed in fibre and section, each edge's choice applied, and
// the gluings in normal form.
void MakeLeaf(TObjectTable& molecule, const std::vector<char>& flips, const std::vector<int>& choices,
              bool keepOpenTori) {
  const std::vector<THandle> vertices = MoleculeVertices(molecule);
  const std::vector<THandle> edges = MoleculeEdges(molecule);
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (flips[i] != 0) ReverseFibreAndSection(vertices[i]);
  for (std::size_t j = 0; j < edges.size(); ++j)
    if (choices[j] != kAsItIs) ApplyEdgeChoice(edges[j], choices[j]);
  NormalizeGluings(molecule, keepOpenTori);
}

std::unique_ptr<TObjectTable> BuildLeaf(const TObjectTable& base, const std::vector<char>& flips,
                                        const std::vector<int>& choices, bool keepOpenTori) {
  auto leaf = std::make_unique<TObjectTable>();
  base.CopyTo(*leaf, nullptr, 2);
  MakeLeaf(*leaf, flips, choices, keepOpenTori);
  return leaf;
}

// The atoms numbered by an order of each class, and the edges by their
// records.
void NumberLeaf(TObjectTable& leaf, const std::vector<int>& numbers) {
  const std::vector<THandle> vertices = MoleculeVertices(leaf);
  for (std::size_t i = 0; i < vertices.size(); ++i) ObjectSetNumber(vertices[i], numbers[i]);
  NumberEdgesByRecords(leaf);
}

// The leaf's code replaces the best when there is none or it is less.
bool Improves(const TCodeSearchResult& best, const TPieceCode& code) {
  return best.code.Type() == 0 || ComparePieceCodes(code, best.code) == kCodeLess;
}

// ---- The pruned search over one complete choice of presentations ----
//
// Under a choice of flips an edge's gluing is its own or its negative: its
// sign is the parity of the flips at its two ends (a loop has none). So each
// edge has two signs, and under each sign its choices of the tree fall into
// two directions (as it is, reversed); of the choices of one direction only
// those of the least record count, and they can be found once for all. An
// order of the atoms then picks each edge's direction (its lower-numbered end
// first; a loop either way) and the order of the records by their first
// seven words, which hold the ends; only records that agree there are
// ordered by their gluings under each choice of flips.

// The record words that follow the ends (7 to 16).
using TRecordTail = std::array<std::int32_t, kEdgeRecordWords - 7>;

// One choice of an edge under one sign of its flips.
struct TChoiceEffect {
  int choice = kAsItIs;
  int end1 = 0;  // the atoms at its ends after the choice
  int end2 = 0;
  TRecordTail tail{};
  std::int64_t k1 = 0;  // the shears that move into end 1's and out of end 2's twist
  std::int64_t k2 = 0;
};

// What the search needs of an atom.
struct TAtomData {
  bool seifert = false;
  bool flippable = false;
  bool hasLastPair = false;  // a Seifert atom with pairs: its last collects shears
  std::int64_t lastA = 0;
  std::int64_t lastE = 0;
  std::int32_t fixedTwist = 0;  // the twist the code reads when the last pair is no (1, e)
};

// The choices of least record of one sign and direction: at most the four
// choices of an edge.
struct TLeastChoices {
  std::array<TChoiceEffect, 4> items;
  std::size_t count = 0;
};

struct TEdgeData {
  int u = 0;
  int w = 0;
  bool loop = false;
  bool trueEdge = true;
  bool included = true;    // its record is part of the code
  bool forgotten = false;  // an open torus that forgets its gluing
  TEdgeEndWords end[2];    // the ends' words but for their numbers
  // The least choices by sign (0 its own, 1 negated) and direction (0 as it
  // is, 1 reversed; a loop has one list for both).
  TLeastChoices least[2][2];
};

// The best leaf of one complete choice of presentations: the words of its
// code after the part that no choice changes, and the choices that give it.
struct TLeafChoice {
  bool found = false;
  std::vector<std::int32_t> words;
  std::vector<char> flips;
  std::vector<int> choices;
  long long ordering = 0;  // the order's place among the orders of the atoms
  std::vector<int> numbers;
};

class TPrunedSearch {
 public:
  TPrunedSearch(const TObjectTable& base, const TCompoundCodeOptions& options)
      : vertices_(MoleculeVertices(base)), classes_(NumberClasses(vertices_)) {
    for (const THandle& v : vertices_) {
      TAtomData a;
      a.seifert = TMoleculeVertex::IsSeifertAtom(v);
      a.flippable = a.seifert && HasEdgeThatIsNoLoop(v);
      const int n = TMoleculeVertex::PairCount(v);
      int pa = 0;
      int pe = 0;
      if (a.seifert && n > 0 && TMoleculeVertex::PairAt(v, n - 1, pa, pe) == 1) {
        a.hasLastPair = true;
        a.lastA = pa;
        a.lastE = pe;
      }
      for (int i = n - 1; i >= 0; --i) {
        int x = 0;
        int y = 0;
        TMoleculeVertex::PairAt(v, i, x, y);
        if (x == 1) {
          a.fixedTwist = y;
          break;
        }
      }
      atoms_.push_back(a);
    }
    for (const THandle& e : MoleculeEdges(base)) {
      TEdgeData d;
      d.u = IndexOf(TEdge::End(e, 1));
      d.w = IndexOf(TEdge::End(e, 2));
      d.loop = TEdge::IsLoop(e);
      d.trueEdge = TMoleculeEdge::EdgeType(e) == kTrueMoleculeEdge;
      d.included = d.trueEdge || options.recordOpenTori;
      d.forgotten = !d.trueEdge && !options.keepOpenTorusCoordinates;
      d.end[0] = EdgeEndWords(e, 1);
      d.end[1] = EdgeEndWords(e, 2);
      const TIntQuad gluing = TMoleculeEdge::GluingQuad(e);
      for (int sign = 0; sign < 2; ++sign)
        for (int choice : EdgeChoices(e)) Keep(d, sign, Effect(d, gluing, sign, choice));
      edges_.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < atoms_.size(); ++i)
      if (atoms_[i].flippable) flippable_.push_back(static_cast<int>(i));
  }

  TLeafChoice Run() {
    TLeafChoice best;
    TOrderings orderings(classes_);
    std::vector<int> numbers(atoms_.size(), 0);
    std::vector<char> flips(atoms_.size(), 0);
    const std::size_t s = flippable_.size();
    long long ordering = 0;
    do {
      orderings.Numbers(numbers);
      ArrangeRecords(numbers);
      for (unsigned long long mask = 0; mask < (1ULL << s); ++mask) {
        poll_.Step();
        SetFlips(flips, flippable_, mask);
        Consider(flips, numbers, ordering, best);
      }
      ++ordering;
    } while (orderings.Next());
    return best;
  }

 private:
  int IndexOf(const THandle& v) const {
    for (std::size_t i = 0; i < vertices_.size(); ++i)
      if (vertices_[i].Object() == v.Object()) return static_cast<int>(i);
    return 0;
  }

  // The choice applied to the gluing m under the sign: its ends, its gluing
  // in normal form and the shears.
  TChoiceEffect Effect(const TEdgeData& d, const TIntQuad& gluing, int sign, int choice) const {
    TChoiceEffect o;
    o.choice = choice;
    o.end1 = d.u;
    o.end2 = d.w;
    // The same steps as ApplyEdgeChoice on the gluing alone.
    TIntQuad g = gluing;
    if ((sign != 0) != (choice == kNegated || choice == kReversedNegated)) g = Negated(g);
    if (choice == kReversed || choice == kReversedNegated) {
      g = Inverted(g);
      if (!d.loop) std::swap(o.end1, o.end2);
    }
    std::int64_t n[4] = {0, 0, 0, 0};
    if (!d.forgotten) {
      const std::int64_t m[4] = {g.a, g.b, g.c, g.d};
      const TShearedGluing s = ShearNormalForm(m, atoms_[static_cast<std::size_t>(o.end1)].seifert,
                                               atoms_[static_cast<std::size_t>(o.end2)].seifert);
      for (int i = 0; i < 4; ++i) n[i] = Checked32(s.m[i]);
      o.k1 = s.k1;
      o.k2 = s.k2;
    }
    const TEdgeRecord record = MakeEdgeRecord(d.trueEdge, TEdgeEndWords{}, TEdgeEndWords{}, n);
    std::copy(record.begin() + 7, record.end(), o.tail.begin());
    return o;
  }

  // Keeps the choice when its record is the least of its sign and direction
  // (its ends' words are those of every choice of that direction); of choices
  // with equal records and equal shears only the first counts.
  static void Keep(TEdgeData& d, int sign, const TChoiceEffect& o) {
    const int direction = !d.loop && (o.choice == kReversed || o.choice == kReversedNegated) ? 1 : 0;
    TLeastChoices& list = d.least[sign][direction];
    if (list.count == 0 || o.tail < list.items[0].tail) {
      list.items[0] = o;
      list.count = 1;
      return;
    }
    if (o.tail != list.items[0].tail) return;
    for (std::size_t i = 0; i < list.count; ++i) {
      const TChoiceEffect& other = list.items[i];
      if (other.end1 == o.end1 && other.end2 == o.end2 && other.k1 == o.k1 && other.k2 == o.k2) return;
    }
    list.items[list.count++] = o;
  }

  // Under an order of the atoms: each edge's direction and its record's
  // first seven words, and the edges of the code in the order of those words
  // (groups of equal words are ordered under each choice of flips).
  void ArrangeRecords(const std::vector<int>& numbers) {
    direction_.assign(edges_.size(), 0);
    heads_.assign(edges_.size(), {});
    for (std::size_t j = 0; j < edges_.size(); ++j) {
      const TEdgeData& d = edges_[j];
      const int nu = numbers[static_cast<std::size_t>(d.u)];
      const int nw = numbers[static_cast<std::size_t>(d.w)];
      const int dir = d.loop || d.least[0][1].count == 0 ? 0 : (nw < nu ? 1 : 0);
      direction_[j] = dir;
      TEdgeEndWords a = d.end[dir];
      TEdgeEndWords b = d.end[1 - dir];
      a.number = dir == 0 ? nu : nw;
      b.number = dir == 0 ? nw : nu;
      heads_[j] = {d.trueEdge ? 1 : 0, a.number, a.tori, a.torus, b.number, b.tori, b.torus};
    }
    codeEdges_.clear();
    skipped_ = 0;
    for (std::size_t j = 0; j < edges_.size(); ++j) {
      if (edges_[j].included)
        codeEdges_.push_back(static_cast<int>(j));
      else
        ++skipped_;
    }
    std::stable_sort(codeEdges_.begin(), codeEdges_.end(),
                     [&](int a, int b) { return heads_[static_cast<std::size_t>(a)] < heads_[static_cast<std::size_t>(b)]; });
    byNumber_.resize(atoms_.size());
    for (std::size_t i = 0; i < byNumber_.size(); ++i) byNumber_[i] = i;
    std::stable_sort(byNumber_.begin(), byNumber_.end(),
                     [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
  }

  // The least leaf under the flips and the order of the atoms; where several
  // choices of an edge give its least record, every combination of them is
  // tried on the twists.
  void Consider(const std::vector<char>& flips, const std::vector<int>& numbers, long long ordering,
                TLeafChoice& best) {
    lists_.resize(edges_.size());
    for (std::size_t j = 0; j < edges_.size(); ++j) {
      const TEdgeData& d = edges_[j];
      const int sign = !d.loop && flips[static_cast<std::size_t>(d.u)] != flips[static_cast<std::size_t>(d.w)] ? 1 : 0;
      lists_[j] = &d.least[sign][direction_[j]];
    }
    at_.assign(edges_.size(), 0);
    chosen_.resize(edges_.size());
    choices_.resize(edges_.size());
    for (;;) {
      for (std::size_t j = 0; j < edges_.size(); ++j) {
        chosen_[j] = &lists_[j]->items[at_[j]];
        choices_[j] = chosen_[j]->choice;
      }
      Words(words_);
      if (!best.found || Precedes(words_, flips, choices_, ordering, best)) {
        best.found = true;
        best.words = words_;
        best.flips = flips;
        best.choices = choices_;
        best.ordering = ordering;
        best.numbers = numbers;
      }
      if (!NextCombination(at_, [&](std::size_t j) { return lists_[j]->count; })) break;
    }
  }

  // The less code first; of equal codes the leaf the tree meets first: the
  // earlier flips, then the earlier edge choices, then the earlier order.
  static bool Precedes(const std::vector<std::int32_t>& words, const std::vector<char>& flips,
                       const std::vector<int>& choices, long long ordering, const TLeafChoice& best) {
    if (words != best.words) return words < best.words;
    if (flips != best.flips) return flips < best.flips;
    if (choices != best.choices) return choices < best.choices;
    return ordering < best.ordering;
  }

  // The words of the code that depend on the choices: the records of the
  // edges in the code in their order, the fill of the others, then the
  // twists in the order of the atoms' numbers.
  void Words(std::vector<std::int32_t>& words) {
    words.clear();
    for (std::size_t k = 0; k < codeEdges_.size();) {
      // A group of records that agree in their first seven words, ordered by
      // the rest.
      std::size_t end = k + 1;
      while (end < codeEdges_.size() &&
             heads_[static_cast<std::size_t>(codeEdges_[end])] == heads_[static_cast<std::size_t>(codeEdges_[k])])
        ++end;
      if (end - k > 1)
        std::stable_sort(codeEdges_.begin() + static_cast<std::ptrdiff_t>(k),
                         codeEdges_.begin() + static_cast<std::ptrdiff_t>(end), [&](int a, int b) {
                           return chosen_[static_cast<std::size_t>(a)]->tail < chosen_[static_cast<std::size_t>(b)]->tail;
                         });
      for (; k < end; ++k) {
        const std::size_t j = static_cast<std::size_t>(codeEdges_[k]);
        words.insert(words.end(), heads_[j].begin(), heads_[j].end());
        words.insert(words.end(), chosen_[j]->tail.begin(), chosen_[j]->tail.end());
      }
    }
    words.insert(words.end(), static_cast<std::size_t>(skipped_ * kEdgeRecordWords), -1);
    twistSums_.resize(atoms_.size());
    for (std::size_t i = 0; i < atoms_.size(); ++i) twistSums_[i] = atoms_[i].lastE;
    for (std::size_t j = 0; j < edges_.size(); ++j) {
      if (edges_[j].forgotten) continue;
      const TChoiceEffect& o = *chosen_[j];
      const std::size_t u = static_cast<std::size_t>(o.end1);
      const std::size_t w = static_cast<std::size_t>(o.end2);
      if (atoms_[u].hasLastPair) twistSums_[u] = CheckedSum(twistSums_[u], o.k1);
      if (atoms_[w].hasLastPair) twistSums_[w] = CheckedDifference(twistSums_[w], o.k2);
    }
    for (const TEdgeData& d : edges_) {
      const std::size_t w = static_cast<std::size_t>(d.w);
      if (d.forgotten && atoms_[w].hasLastPair) twistSums_[w] = ForgottenTorusTwist(atoms_[w].lastA, twistSums_[w]);
    }
    twists_.clear();
    for (std::size_t i : byNumber_) {
      const TAtomData& a = atoms_[i];
      twists_.push_back(a.hasLastPair && a.lastA == 1 ? Checked32(twistSums_[i]) : a.fixedTwist);
    }
    AppendTwistWords(words, twists_);
  }

  std::vector<THandle> vertices_;
  std::vector<TNumberClass> classes_;
  std::vector<TAtomData> atoms_;
  std::vector<TEdgeData> edges_;
  std::vector<int> flippable_;
  // Under the current order of the atoms.
  std::vector<int> direction_;
  std::vector<std::array<std::int32_t, 7>> heads_;
  std::vector<int> codeEdges_;
  int skipped_ = 0;
  std::vector<std::size_t> byNumber_;
  // Scratch of one leaf.
  std::vector<const TLeastChoices*> lists_;
  std::vector<std::size_t> at_;
  std::vector<const TChoiceEffect*> chosen_;
  std::vector<int> choices_;
  std::vector<std::int32_t> words_;
  std::vector<std::int64_t> twistSums_;
  std::vector<std::int32_t> twists_;
  TStopPoll poll_{256};
};

// ---- The tree over the presentations of the table atoms ----

class TTreeSearch {
 public:
  TTreeSearch(std::unique_ptr<TObjectTable> molecule, const TCompoundCodeOptions& options, TCodeSearchResult& best)
      : molecule_(std::move(molecule)), options_(options), best_(best) {
    const std::vector<THandle> vertices = MoleculeVertices(*molecule_);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const TTableRecord* record = TableRecordOfAtom(vertices[i], options_.atomTable);
      if (record == nullptr || record->TotalSymmetryCount() <= 0) continue;
      positions_.push_back(static_cast<int>(i));
    }
  }

  // The number of leaves, as far as it can be told before the search.
  long long Estimate() const {
    long long leaves = 1;
    const std::vector<THandle> vertices = MoleculeVertices(*molecule_);
    auto grow = [&](long long factor) {
      leaves = leaves > kCompoundSearchLimit / (factor > 0 ? factor : 1) ? kCompoundSearchLimit + 1 : leaves * factor;
    };
    for (int p : positions_) {
      const TTableRecord* record = TableRecordOfAtom(vertices[static_cast<std::size_t>(p)], options_.atomTable);
      long long rows = 1;
      for (int k = 0; k < record->TotalSymmetryCount(); ++k)
        if (record->IsOrientationPreservingSymmetry(k)) ++rows;
      grow(rows);
    }
    for (const THandle& v : vertices)
      if (TMoleculeVertex::IsSeifertAtom(v) && HasEdgeThatIsNoLoop(v)) grow(2);
    for (const TNumberClass& c : NumberClasses(vertices)) grow(Factorial(c.atoms.size()));
    if (options_.everyLeaf)
      for (const THandle& e : MoleculeEdges(*molecule_)) grow(static_cast<long long>(EdgeChoices(e).size()));
    return leaves;
  }

  void Run() { Presentations(0); }

 private:
  void Presentations(std::size_t level) {
    if (level == positions_.size()) {
      Leaves();
      return;
    }
    const int p = positions_[level];
    auto saved = std::make_unique<TObjectTable>();
    molecule_->CopyTo(*saved, nullptr, 2);
    Presentations(level + 1);
    const TTableRecord* record = TableRecordOfAtom(MoleculeVertices(*saved)[static_cast<std::size_t>(p)], options_.atomTable);
    for (int k = 0; k < record->TotalSymmetryCount(); ++k) {
      if (!record->IsOrientationPreservingSymmetry(k)) continue;
      saved->CopyTo(*molecule_, nullptr, 2);
      if (ApplyTableAlternative(MoleculeVertices(*molecule_)[static_cast<std::size_t>(p)], *record, k) == 0) continue;
      Presentations(level + 1);
    }
    saved->CopyTo(*molecule_, nullptr, 2);
  }

  // A complete choice of presentations. The first leaf under it brings the
  // gluings to normal form and joins the annulus pieces between table atoms
  // (which then stay joined); every later leaf starts from there.
  void Leaves() {
    NormalizeGluings(*molecule_, options_.keepOpenTorusCoordinates);
    if (JoinExceptionalAtoms(*molecule_) != 0) NumberAtomsByPieceCode(*molecule_);
    if (options_.everyLeaf) {
      EveryLeaf();
      return;
    }
    TLeafChoice choice;
    {
      TPrunedSearch search(*molecule_, options_);
      choice = search.Run();
    }
    if (!choice.found) return;
    // The code is the frame that no choice changes around the words of the
    // least leaf; the leaf itself is made only when its code is the best.
    TPieceCode code = AssembleMoleculeCode(MoleculeCodeFrame(*molecule_), choice.words);
    if (!Improves(best_, code)) return;
    // Without presentations to try this was the only complete choice: its
    // molecule becomes the leaf itself.
    std::unique_ptr<TObjectTable> leaf;
    if (positions_.empty()) {
      leaf = std::move(molecule_);
      MakeLeaf(*leaf, choice.flips, choice.choices, options_.keepOpenTorusCoordinates);
    } else {
      leaf = BuildLeaf(*molecule_, choice.flips, choice.choices, options_.keepOpenTorusCoordinates);
    }
    NumberLeaf(*leaf, choice.numbers);
    best_.code = std::move(code);
    best_.molecule = std::move(leaf);
  }

  // Every leaf built and coded, in the tree's order.
  void EveryLeaf() {
    const std::vector<THandle> vertices = MoleculeVertices(*molecule_);
    const std::vector<THandle> edges = MoleculeEdges(*molecule_);
    const std::vector<TNumberClass> classes = NumberClasses(vertices);
    std::vector<int> flippable;
    for (std::size_t i = 0; i < vertices.size(); ++i)
      if (TMoleculeVertex::IsSeifertAtom(vertices[i]) && HasEdgeThatIsNoLoop(vertices[i])) flippable.push_back(static_cast<int>(i));
    std::vector<std::vector<int>> choices;
    for (const THandle& e : edges) choices.push_back(EdgeChoices(e));
    std::vector<char> flips(vertices.size(), 0);
    const std::size_t s = flippable.size();
    for (unsigned long long mask = 0; mask < (1ULL << s); ++mask) {
      SetFlips(flips, flippable, mask);
      std::vector<std::size_t> at(edges.size(), 0);
      for (;;) {
        std::vector<int> chosen(edges.size());
        for (std::size_t j = 0; j < edges.size(); ++j) chosen[j] = choices[j][at[j]];
        std::unique_ptr<TObjectTable> leaf = BuildLeaf(*molecule_, flips, chosen, options_.keepOpenTorusCoordinates);
        TOrderings orderings(classes);
        std::vector<int> numbers(vertices.size(), 0);
        do {
          ThrowIfStopRequested();
          orderings.Numbers(numbers);
          NumberLeaf(*leaf, numbers);
          TPieceCode code = BuildMoleculeCode(*leaf, 1, options_.recordOpenTori);
          if (!Improves(best_, code)) continue;
          best_.code = std::move(code);
          best_.molecule = std::make_unique<TObjectTable>();
          leaf->CopyTo(*best_.molecule, nullptr, 2);
        } while (orderings.Next());
        if (!NextCombination(at, [&](std::size_t j) { return choices[j].size(); })) break;
      }
    }
  }

  std::unique_ptr<TObjectTable> molecule_;
  const TCompoundCodeOptions& options_;
  TCodeSearchResult& best_;
  std::vector<int> positions_;  // the table atoms with presentations, by vertex index
};

}  // namespace

TCompoundCodeOptions CompoundCodeOptions(bool alwaysCreateCoordinates, bool ignoreCoordinates, int sourceKind) {
  TCompoundCodeOptions options;
  options.keepOpenTorusCoordinates = !ignoreCoordinates && (alwaysCreateCoordinates || sourceKind == 4);
  options.recordOpenTori = !ignoreCoordinates && alwaysCreateCoordinates;
  return options;
}

bool CanonicalCodeSearch(std::unique_ptr<TObjectTable> molecule, const TCompoundCodeOptions& options,
                         TCodeSearchResult& best) {
  TTreeSearch search(std::move(molecule), options, best);
  if (search.Estimate() > kCompoundSearchLimit) return false;
  search.Run();
  return true;
}
