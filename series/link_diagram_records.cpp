// Link-diagram experiments over many diagrams (link_diagram_records.h).
//
// The triple relation tests read a knot's Gauss code as a chord diagram:
// crossing x is the chord joining the positions x1 < x2 of its passages.
// When the chords of x and y cross, their four ends cut the circle into
// arcs A1 (x1 to the end of y inside (x1, x2)), A2 (on to x2), A3 (on to the
// other end of y) and A4 (back to x1). A third chord crosses both x and y
// exactly when it joins opposite arcs; the first test compares the signed
// number of chords joining A1 and A3 with that of chords joining A2 and A4:
//   C(x2, w, x1, u) + C(x1, u, x2, w) - C(w, x1, u, x2) - C(u, x2, w, x1),
// (u the end of y inside (x1, x2), w the other), each chord being met once
// from either of its arcs. The second test, for two chords y and z that
// both cross x, sums e(p) e(q) C(p1, p2, q1, q2) over the nine ordered pairs
// (p, q) of the three chords: the signed passages inside each chord's span
// met along each chord's span, a span running from the chord's first
// passage to its second as the code is written (so this sum, unlike the
// first, depends on where the code starts). Both are experiments: a test
// that holds over a family of diagrams is a conjecture to look at, nothing
// more.
#include "series/link_diagram_records.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "foundation/output.h"
#include "foundation/stop_poll.h"
#include "invariants/kauffman_bracket.h"
#include "presentations/links/link.h"
#include "series/link_diagram_experiments.h"

namespace {

std::string PrintedText(const TLaurentPolynomial& p) {
  TOutput out;
  p.Print(out);
  return out.Text();
}

int CountEqual(const std::vector<std::string>& list, const std::string& text) {
  return static_cast<int>(std::count(list.begin(), list.end(), text));
}

// "%u %u\r\n" per group size: the size and how many groups have it.
std::string GroupSizeLines(const std::vector<int>& sizes) {
  std::map<int, unsigned> bySize;
  for (int size : sizes) ++bySize[size];
  std::string text;
  for (const auto& [size, groups] : bySize) text += std::to_string(size) + " " + std::to_string(groups) + "\r\n";
  return text;
}

// Whether position p lies strictly inside the cyclic interval (a, b) of a
// circle of n positions.
bool Inside(int a, int b, int p, int n) {
  const int span = ((b - a) % n + n) % n;
  const int at = ((p - a) % n + n) % n;
  return at > 0 && at < span;
}

bool Chord(const TLink& link, int x, int& first, int& second) {
  if (link.FindPassages(0, x, first, second, 1) != 2) return false;
  if (first > second) std::swap(first, second);
  return true;
}

}  // namespace

int TorusBracketProbe(const TLink& link, TOutput* output, unsigned* singleLoop) {
  TBracketPolynomial bracket(2);
  bracket.SetHomologyMode(1);
  bracket.SetVariableLetter(0, 't');
  bracket.SetVariableLetter(1, 'z');
  ComputeBracketPolynomial(bracket, link);
  if (output != nullptr) {
    bracket.Print(*output);
    output->NewLines(2);
  }
  bool single = bracket.TermCount() > 0;
  for (int i = 0; i < bracket.TermCount() && single; ++i) {
    const TBracketMonomial& term = bracket.TermAt(i);
    single = term.ExponentRows() == 1 && term.GetExponents(0) == 1;
  }
  if (single && singleLoop != nullptr) ++*singleLoop;
  if (output != nullptr) {
    output->AppendText("Prime!");
    output->NewLines(1);
  }
  return 0;
}

bool TTorusDiagramGroups::Add(const TLink& link) {
  ++calls_;
  if (calls_ > kCalls) return false;
  TBracketPolynomial bracket(2);
  bracket.SetHomologyMode(0);
  bracket.SetVariableLetter(0, 't');
  bracket.SetVariableLetter(1, 'z');
  ComputeBracketPolynomial(bracket, link);
  brackets_.push_back(bracket);
  std::pair<TLaurentPolynomial, TLaurentPolynomial> pair;
  DeterminantPolynomials(link, pair.first, pair.second);
  polynomials_.push_back(std::move(pair));
  if (calls_ != kCalls) return false;
  text_ = GroupText();
  return true;
}

std::string TTorusDiagramGroups::GroupText() const {
  // Greedy grouping: each item joins the first group whose first member it
  // matches. Similarity is tested against that member only.
  auto groupSizes = [](std::size_t count, const auto& same) {
    std::vector<std::size_t> heads;
    std::vector<int> sizes;
    TStopPoll poll;
    for (std::size_t i = 0; i < count; ++i) {
      poll.Step();
      std::size_t g = 0;
      while (g < heads.size() && !same(heads[g], i)) ++g;
      if (g == heads.size()) {
        heads.push_back(i);
        sizes.push_back(0);
      }
      ++sizes[g];
    }
    return sizes;
  };
  const std::vector<int> bracketSizes = groupSizes(
      brackets_.size(), [this](std::size_t a, std::size_t b) { return BracketsSimilar(brackets_[a], brackets_[b]); });
  const std::vector<int> polynomialSizes = groupSizes(polynomials_.size(), [this](std::size_t a, std::size_t b) {
    return polynomials_[a].first.Equals(polynomials_[b].first) && polynomials_[a].second.Equals(polynomials_[b].second);
  });
  return "Brackets\r\n" + GroupSizeLines(bracketSizes) + "Polynomial pairs\r\n" + GroupSizeLines(polynomialSizes);
}

std::string TPairClassRecords::VectorText(const std::vector<int>& vector) {
  std::string text;
  for (int value : vector) text += std::to_string(value) + " ";
  return text;
}

int TPairClassRecords::Add(const TLink& link, const std::string& name) {
  const std::string text = VectorText(PairClassVector(link));
  const int before = CountEqual(texts_, text);
  texts_.push_back(text);
  names_.push_back(name);
  return before;
}

TPairRecords::TPresent TPairRecords::Add(const std::string& name, int a, int b, const TLaurentPolynomial& p,
                                         const TLaurentPolynomial& q) {
  names_.push_back(name);
  TPresent present;
  const std::string ab = std::to_string(a) + " " + std::to_string(b);
  const std::string ba = std::to_string(b) + " " + std::to_string(a);
  const std::string numbers = std::min(ab, ba);
  present.numbers = CountEqual(numbers_, numbers);
  numbers_.push_back(numbers);
  const std::string pq = PrintedText(p) + "," + PrintedText(q);
  const std::string qp = PrintedText(q) + "," + PrintedText(p);
  const std::string polynomials = std::min(pq, qp);
  present.polynomials = CountEqual(polynomials_, polynomials);
  polynomials_.push_back(polynomials);
  return present;
}

int SignedChordCount(const TLink& link, int a, int b, int s, int t) {
  const int n = link.CodeLength(0, 1);
  if (n <= 0) return 0;
  int sum = 0;
  for (int p = (s + 1) % n; p != ((t % n) + n) % n; p = (p + 1) % n) {
    const TLinkCodeEntry* e = link.CodeEntry(0, p, 1);
    if (e == nullptr) continue;
    const int x = std::abs(e->number);
    int x1 = -1, x2 = -1;
    if (!Chord(link, x, x1, x2)) continue;
    if (Inside(a, b, x1, n) || Inside(a, b, x2, n)) sum += link.CrossingSign(x);
  }
  return sum;
}

bool ChordsCross(int a, int b, int c, int d) {
  // Positions are distinct; the interval (a, b) is taken cyclically upward,
  // and crossing does not depend on which way round it is taken.
  const int n = std::max({a, b, c, d}) + 1;
  return Inside(a, b, c, n) != Inside(a, b, d, n);
}

int TripleRelationSum(const TLink& link, int x, int y) {
  int x1 = -1, x2 = -1, y1 = -1, y2 = -1;
  if (!Chord(link, x, x1, x2) || !Chord(link, y, y1, y2) || !ChordsCross(x1, x2, y1, y2)) return 0;
  const int n = link.CodeLength(0, 1);
  const int u = Inside(x1, x2, y1, n) ? y1 : y2;
  const int w = u == y1 ? y2 : y1;
  return SignedChordCount(link, x2, w, x1, u) + SignedChordCount(link, x1, u, x2, w) -
         SignedChordCount(link, w, x1, u, x2) - SignedChordCount(link, u, x2, w, x1);
}

int SharedCrossingRelationSum(const TLink& link, int x, int y, int z) {
  const int chords[3] = {x, y, z};
  int ends[3][2];
  for (int k = 0; k < 3; ++k) {
    if (!Chord(link, chords[k], ends[k][0], ends[k][1])) return 0;
  }
  int sum = 0;
  for (int p = 0; p < 3; ++p) {
    for (int q = 0; q < 3; ++q) {
      sum += link.CrossingSign(chords[p]) * link.CrossingSign(chords[q]) *
             SignedChordCount(link, ends[p][0], ends[p][1], ends[q][0], ends[q][1]);
    }
  }
  return sum;
}

TTripleRelationCounts TestTripleRelations(const TLink& link) {
  TTripleRelationCounts counts;
  const int crossings = link.CrossingCount();
  std::vector<std::pair<int, int>> chords(static_cast<std::size_t>(crossings + 1), {-1, -1});
  for (int x = 1; x <= crossings; ++x) Chord(link, x, chords[static_cast<std::size_t>(x)].first, chords[static_cast<std::size_t>(x)].second);
  auto cross = [&chords](int x, int y) {
    const auto [a, b] = chords[static_cast<std::size_t>(x)];
    const auto [c, d] = chords[static_cast<std::size_t>(y)];
    return a >= 0 && c >= 0 && ChordsCross(a, b, c, d);
  };
  TStopPoll poll;
  for (int x = 1; x <= crossings; ++x) {
    for (int y = x + 1; y <= crossings; ++y) {
      poll.Step();
      if (link.CrossingSign(x) == link.CrossingSign(y) || !cross(x, y)) continue;
      ++counts.pairs;
      if (TripleRelationSum(link, x, y) == 0) ++counts.pairsHolding;
    }
  }
  for (int x = 1; x <= crossings; ++x) {
    for (int y = 1; y <= crossings; ++y) {
      for (int z = y + 1; z <= crossings; ++z) {
        poll.Step();
        if (y == x || z == x || !cross(x, y) || !cross(x, z)) continue;
        ++counts.triples;
        if (SharedCrossingRelationSum(link, x, y, z) == 0) ++counts.triplesHolding;
      }
    }
  }
  return counts;
}
