// Experiments on Gauss codes of (torus) knot diagrams (link_diagram_experiments.h).
//
// On a torus the homology class of a closed curve is its winding (h, v),
// read off the exits of the curve through the sides of the square. A
// crossing splits the knot into two loops (smooth the crossing along the
// orientation): their classes w1 and w2 add up to the knot's class, and the
// crossing polynomial records, per crossing, the pair of classes with the
// crossing's sign. Two diagrams that differ by a homeomorphism of the torus
// have brackets that differ by an element of GL(2, Z) acting on the class
// rows; the similarity test looks for such an element among the changes of
// basis that carry a pair of independent classes of one bracket to a pair
// of the other.
//
// Caveat: the similarity test is one-sided evidence. Brackets that are not
// similar come from different diagrams up to homeomorphism; similar ones
// need not.
#include "series/link_diagram_experiments.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <map>
#include <numeric>
#include <utility>

#include "foundation/checked_int64.h"
#include "foundation/output.h"
#include "foundation/rational.h"
#include "invariants/bracket_polynomial.h"
#include "invariants/laurent_polynomial.h"
#include "presentations/links/link.h"

namespace {

// gcd(|a|, |b|) with gcd(x, 0) = |x| and gcd(0, 0) = 0: a diagram whose
// windings are all zero has degree 0 (its knot is null-homologous), and a
// pair of null-homologous stretches gives the term z^0.
long DiagramGcd(int a, int b) { return std::gcd(static_cast<long>(a), static_cast<long>(b)); }

// The exits of the side entries strictly between global entries begin+from
// and begin+to (cyclic, within the component of `length` entries).
TWinding SumExits(const TLink& link, int begin, int length, int from, int to) {
  TWinding w;
  bool reentry = false;
  for (int step = 1; step < length; ++step) {
    const int k = (from + step) % length;
    if (k == to) break;
    const TLinkCodeEntry& e = link.Entry(begin + k);
    if (e.kind == 1) {
      reentry = false;
      continue;
    }
    if (e.kind != 2) continue;
    // Side entries come in pairs: the exit, then the re-entry on the glued side.
    if (reentry) {
      reentry = false;
      continue;
    }
    reentry = true;
    switch (e.side) {
      case 0: --w.h; break;
      case 2: ++w.h; break;
      case 1: ++w.v; break;
      case 3: --w.v; break;
      default: break;
    }
  }
  return w;
}

// The global index (within component 0) of the crossing entry at crossing
// position p; -1 when there is none.
int EntryIndexOfPosition(const TLink& link, int p) {
  int index = -1;
  if (link.CodeEntry(0, p, 1, &index) == nullptr) return -1;
  return index;
}

std::int64_t Det(const std::int32_t m[2][2]) {
  // Columns are the vectors: det = a1.x * a2.y - a2.x * a1.y.
  return static_cast<std::int64_t>(m[0][0]) * m[1][1] - static_cast<std::int64_t>(m[1][0]) * m[0][1];
}

struct TTermStats {
  std::int64_t terms = 0;
  std::int64_t absSum = 0;
  std::int64_t sum = 0;
};

TTermStats Stats(const TBracketPolynomial& p) {
  TTermStats s;
  s.terms = p.TermCount();
  for (int i = 0; i < p.TermCount(); ++i) {
    const std::int64_t c = p.TermAt(i).GetCoefficient();
    s.absSum += std::llabs(c);
    s.sum += c;
  }
  return s;
}

// The first two class rows of term i; false when it has fewer than two.
bool TwoRows(const TBracketPolynomial& p, int i, std::int32_t rows[2][2]) {
  const TBracketMonomial& m = p.TermAt(i);
  if (m.ExponentRows() < 2) return false;
  m.GetExponents(0, rows[0]);
  m.GetExponents(1, rows[1]);
  return true;
}

bool FirstRow(const TBracketPolynomial& p, int i, std::int32_t row[2]) {
  const TBracketMonomial& m = p.TermAt(i);
  if (m.ExponentRows() < 1) return false;
  m.GetExponents(0, row);
  return true;
}

bool Independent(const std::int32_t a[2][2]) { return Det(a) != 0; }

int IndependentTerms(const TBracketPolynomial& p) {
  int count = 0;
  std::int32_t rows[2][2];
  for (int i = 0; i < p.TermCount(); ++i) count += TwoRows(p, i, rows) && Independent(rows) ? 1 : 0;
  return count;
}

// The bases from the first rows of two terms (earlier, later) of p.
std::vector<std::array<std::int32_t, 4>> FirstRowBases(const TBracketPolynomial& p) {
  std::vector<std::array<std::int32_t, 4>> bases;
  for (int i = 0; i < p.TermCount(); ++i) {
    std::int32_t a[2];
    if (!FirstRow(p, i, a)) continue;
    for (int j = i + 1; j < p.TermCount(); ++j) {
      std::int32_t b[2];
      if (!FirstRow(p, j, b)) continue;
      const std::int32_t m[2][2] = {{a[0], a[1]}, {b[0], b[1]}};
      if (Independent(m)) bases.push_back({a[0], a[1], b[0], b[1]});
    }
  }
  return bases;
}

// Classes are kept up to sign and the rows of a term sorted, so a pair of
// B stands for its vectors in either order and with either sign. With
// `tryNegated`, A's first vector is also tried negated when a basis has a
// coordinate 0 (the comparison of the link sign experiment).
bool TestBases(const TBracketPolynomial& f, const TBracketPolynomial& g, const std::array<std::int32_t, 4>& a,
               const std::array<std::int32_t, 4>& b, bool tryNegated) {
  const bool zero = std::find(a.begin(), a.end(), 0) != a.end() || std::find(b.begin(), b.end(), 0) != b.end();
  const int aSigns = tryNegated && zero ? 2 : 1;
  for (int na = 0; na < aSigns; ++na) {
    const std::int32_t sa = na == 0 ? 1 : -1;
    const std::int32_t ma[2][2] = {{sa * a[0], sa * a[1]}, {a[2], a[3]}};
    for (int swap = 0; swap < 2; ++swap) {
      const std::int32_t* b1 = swap == 0 ? &b[0] : &b[2];
      const std::int32_t* b2 = swap == 0 ? &b[2] : &b[0];
      for (int s1 = 1; s1 >= -1; s1 -= 2) {
        for (int s2 = 1; s2 >= -1; s2 -= 2) {
          const std::int32_t mb[2][2] = {{s1 * b1[0], s1 * b1[1]}, {s2 * b2[0], s2 * b2[1]}};
          if (BracketBasisTest(f, g, ma, mb)) return true;
        }
      }
    }
  }
  return false;
}

// Row r of X applied to a class, checked to fit a class entry.
std::int32_t MappedEntry(const std::int64_t row[2], const std::int32_t cls[2]) {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t sum = 0;
  if (__builtin_mul_overflow(row[0], static_cast<std::int64_t>(cls[0]), &a) ||
      __builtin_mul_overflow(row[1], static_cast<std::int64_t>(cls[1]), &b) || __builtin_add_overflow(a, b, &sum) ||
      sum < INT32_MIN || sum > INT32_MAX)
    throw Out_of_Range(TInt64::FromLongLong(row[0]), TInt64::FromLongLong(cls[0]), kOverflowMultiply);
  return static_cast<std::int32_t>(sum);
}

}  // namespace

TWinding StretchWinding(const TLink& link, int from) {
  if (link.ComponentCount() < 1) return {};
  const int begin = link.ComponentStart(0);
  const int length = link.CodeLength(0, 0);
  const int at = EntryIndexOfPosition(link, from);
  if (at < 0) return {};
  const int x = std::abs(link.Entry(begin + at).number);
  int p1 = -1;
  int p2 = -1;
  if (link.FindPassages(0, x, p1, p2, 1) != 2) return {};
  const int other = EntryIndexOfPosition(link, p1 == from ? p2 : p1);
  return SumExits(link, begin, length, at, other);
}

TWinding ComponentWinding(const TLink& link) {
  if (link.ComponentCount() < 1) return {};
  const int begin = link.ComponentStart(0);
  const int length = link.CodeLength(0, 0);
  // Start at a crossing passage when there is one, so that exits and
  // re-entries pair up from the start; a whole loop ends where it began.
  int start = EntryIndexOfPosition(link, 0);
  if (start < 0) start = length - 1;
  TWinding w = SumExits(link, begin, length + 1, start, start + length);
  return w;
}

TTorusKnotDegree TorusKnotDegree(const TLink& link, TBracketPolynomial& q) {
  q.Clear();
  TTorusKnotDegree degree;
  const TWinding whole = ComponentWinding(link);
  degree.hQ = DiagramGcd(whole.h, whole.v);
  const int crossings = link.CodeLength(0, 1);
  for (int p = 0; p < crossings; ++p) {
    const TLinkCodeEntry* e = link.CodeEntry(0, p, 1);
    if (e == nullptr) continue;
    const int x = std::abs(e->number);
    int p1 = -1;
    int p2 = -1;
    if (link.FindPassages(0, x, p1, p2, 1) != 2 || p != std::min(p1, p2)) continue;
    const TWinding w1 = StretchWinding(link, p);
    const TWinding w2{whole.h - w1.h, whole.v - w1.v};
    if ((w1.h == 0 && w1.v == 0) || (w2.h == 0 && w2.v == 0)) continue;
    const bool over = e->number > 0;
    const std::int32_t first[2] = {over ? w1.h : w2.h, over ? w1.v : w2.v};
    const std::int32_t second[2] = {over ? w2.h : w1.h, over ? w2.v : w1.v};
    TBracketMonomial m(2, 0);
    m.SetFlag(q.HomologyMode());
    m.SetCoefficient(link.CrossingSign(x));
    m.AddExponentRow(1, first);
    m.AddExponentRow(1, second);
    q.AddMonomial(m);
  }
  for (int i = 0; i < q.TermCount(); ++i) degree.absQ += std::llabs(q.TermAt(i).GetCoefficient());
  return degree;
}

std::string TorusKnotDegreeText(const TLink& link) {
  TBracketPolynomial q;
  const TTorusKnotDegree d = TorusKnotDegree(link, q);
  TOutput out;
  out.AppendText(("h(Q)=" + std::to_string(d.hQ) + "\t|Q| =" + std::to_string(d.absQ) + "\r\nq=").c_str());
  q.Print(out);
  out.NewLines(1);
  return out.Text();
}

void TransformBracketRows(TBracketPolynomial& result, const TBracketPolynomial& f, const std::int64_t x[2][2]) {
  TBracketPolynomial out(f.ClassLength());
  out.SetHomologyMode(f.HomologyMode());
  out.SetVariableLetter(0, f.VariableLetter(0));
  out.SetVariableLetter(1, f.VariableLetter(1));
  for (int i = 0; i < f.TermCount(); ++i) {
    const TBracketMonomial& t = f.TermAt(i);
    TBracketMonomial m(t.ClassLength(), 0);
    m.SetFlag(t.Flag());
    m.SetCoefficient(t.GetCoefficient());
    m.SetExponent(t.GetExponent());
    for (int r = 0; r < t.ExponentRows(); ++r) {
      std::int32_t cls[2] = {0, 0};
      const std::int32_t power = t.GetExponents(r, cls);
      const std::int32_t mapped[2] = {MappedEntry(x[0], cls), MappedEntry(x[1], cls)};
      m.AddExponentRow(power, mapped);
    }
    out.AddMonomial(m);
  }
  result = out;
}

bool BracketBasisTest(const TBracketPolynomial& f, const TBracketPolynomial& g, const std::int32_t a[2][2],
                      const std::int32_t b[2][2]) {
  const std::int64_t da = Det(a);
  const std::int64_t db = Det(b);
  if (da == 0 || std::llabs(da) != std::llabs(db)) return false;
  // M_A has the columns a[0], a[1]; adj(M_A) = [[a1.y, -a2.x], [-a1.y, a1.x]].
  const std::int64_t adj[2][2] = {{a[1][1], -static_cast<std::int64_t>(a[1][0])},
                                  {-static_cast<std::int64_t>(a[0][1]), a[0][0]}};
  const std::int64_t mb[2][2] = {{b[0][0], b[1][0]}, {b[0][1], b[1][1]}};
  std::int64_t x[2][2];
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      const std::int64_t v = mb[r][0] * adj[0][c] + mb[r][1] * adj[1][c];
      if (v % da != 0) return false;
      x[r][c] = v / da;
    }
  }
  try {
    TBracketPolynomial mapped;
    TransformBracketRows(mapped, f, x);
    return mapped.Equals(g);
  } catch (const Out_of_Range&) {
    return false;
  }
}

bool BracketsSimilar(const TBracketPolynomial& fIn, const TBracketPolynomial& gIn, bool tryNegated) {
  if (fIn.Equals(gIn)) return true;
  TBracketPolynomial f = fIn;
  TBracketPolynomial g = gIn;
  const TTermStats sf = Stats(f);
  const TTermStats sg = Stats(g);
  if (sf.terms != sg.terms || sf.absSum != sg.absSum || std::llabs(sf.sum) != std::llabs(sg.sum)) return false;
  if (sf.sum < 0) f.MultiplyByInt(-1);
  if (sg.sum < 0) g.MultiplyByInt(-1);
  // The same numbers of coefficients j and -j for every j.
  std::map<std::int64_t, std::int64_t> cf;
  std::map<std::int64_t, std::int64_t> cg;
  for (int i = 0; i < f.TermCount(); ++i) ++cf[f.TermAt(i).GetCoefficient()];
  for (int i = 0; i < g.TermCount(); ++i) ++cg[g.TermAt(i).GetCoefficient()];
  if (cf != cg) return false;
  const int independentF = IndependentTerms(f);
  if (independentF != IndependentTerms(g)) return false;
  if (independentF == 0 || tryNegated) {
    const auto basesF = FirstRowBases(f);
    const auto basesG = FirstRowBases(g);
    for (const auto& a : basesF)
      for (const auto& b : basesG)
        if (TestBases(f, g, a, b, tryNegated)) return true;
    if (tryNegated || independentF == 0) return false;
  }
  std::int32_t a[2][2];
  std::int32_t b[2][2];
  for (int i = 0; i < f.TermCount(); ++i) {
    if (!TwoRows(f, i, a) || !Independent(a)) continue;
    for (int j = 0; j < g.TermCount(); ++j) {
      if (g.TermAt(j).GetCoefficient() != f.TermAt(i).GetCoefficient()) continue;
      if (!TwoRows(g, j, b) || !Independent(b)) continue;
      if (TestBases(f, g, {a[0][0], a[0][1], a[1][0], a[1][1]}, {b[0][0], b[0][1], b[1][0], b[1][1]}, false))
        return true;
    }
  }
  return false;
}

std::vector<int> PairClassVector(const TLink& link) {
  const int crossings = link.CodeLength(0, 1);
  // Positive and negative passage positions per crossing number.
  std::map<int, std::pair<int, int>> passages;
  for (int p = 0; p < crossings; ++p) {
    const TLinkCodeEntry* e = link.CodeEntry(0, p, 1);
    if (e == nullptr) continue;
    auto& slot = passages.try_emplace(std::abs(e->number), -1, -1).first->second;
    (e->number > 0 ? slot.first : slot.second) = p;
  }
  std::vector<std::pair<int, int>> pairs;
  for (const auto& [k, kpn] : passages) {
    for (const auto& [m, mpn] : passages) {
      if (k == m || kpn.first < 0 || kpn.second < 0 || mpn.first < 0 || mpn.second < 0) continue;
      if (kpn.first < mpn.second && mpn.second < kpn.second && kpn.second < mpn.first) pairs.emplace_back(k, m);
    }
  }
  // Classes: pairs that share their first or their second crossing, closed
  // under that relation (union-find over the pairs).
  std::vector<std::size_t> parent(pairs.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&parent](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t i = 0; i < pairs.size(); ++i)
    for (std::size_t j = i + 1; j < pairs.size(); ++j)
      if (pairs[i].first == pairs[j].first || pairs[i].second == pairs[j].second) parent[find(j)] = find(i);
  std::map<std::size_t, int> sums;
  for (std::size_t i = 0; i < pairs.size(); ++i)
    sums[find(i)] += link.CrossingSign(pairs[i].first) * link.CrossingSign(pairs[i].second);
  std::vector<int> vector;
  for (const auto& [root, sum] : sums)
    if (sum != 0) vector.push_back(sum);
  std::sort(vector.begin(), vector.end());
  return vector;
}

namespace {

// The positions (crossing entries of component 0) of crossing x's passages,
// first < second; false when it has not two.
bool ChordOf(const TLink& link, int x, int& first, int& second) {
  if (link.FindPassages(0, x, first, second, 1) != 2) return false;
  if (first > second) std::swap(first, second);
  return true;
}

// The stretch windings of every crossing of component 0, with its sign.
struct TCrossingWindings {
  int sign = 0;
  TWinding w1, w2;
};

std::vector<TCrossingWindings> CrossingWindings(const TLink& link) {
  std::vector<TCrossingWindings> list;
  const TWinding whole = ComponentWinding(link);
  for (int x = 1; x <= link.CrossingCount(); ++x) {
    int a = -1, b = -1;
    if (!ChordOf(link, x, a, b)) continue;
    const TWinding w1 = StretchWinding(link, a);
    list.push_back({link.CrossingSign(x), w1, TWinding{whole.h - w1.h, whole.v - w1.v}});
  }
  return list;
}

}  // namespace

TKnotLatexData KnotLatexNumbers(const TLink& link) {
  TKnotLatexData data;
  data.first.SetVariable('z');
  data.second.SetVariable('z');
  for (int i = 1; i <= link.CrossingCount(); ++i) {
    int i1 = -1, i2 = -1;
    if (!ChordOf(link, i, i1, i2)) continue;
    const TLinkCodeEntry* ei = link.CodeEntry(0, i1, 1);
    for (int j = 1; j <= link.CrossingCount(); ++j) {
      int j1 = -1, j2 = -1;
      if (j == i || !ChordOf(link, j, j1, j2) || !(i1 < j1 && j1 < i2 && i2 < j2)) continue;
      const TLinkCodeEntry* ej = link.CodeEntry(0, j1, 1);
      if ((ei->number > 0) == (ej->number > 0)) continue;
      const int c = link.CrossingSign(i) * link.CrossingSign(j);
      const int g = static_cast<int>(DiagramGcd(StretchWinding(link, i1).h, StretchWinding(link, j1).h));
      if (ei->number > 0) {
        data.p += c;
        data.first.AddTerm({c, g});
      } else {
        data.q += c;
        data.second.AddTerm({c, g});
      }
    }
  }
  return data;
}

std::string KnotLatexRow(const TLink& link, const std::string& name) {
  std::string row;
  if (!name.empty()) row = "$" + name.substr(0, name.find_first_of("\r\n")) + "$ & ";
  const TKnotLatexData data = KnotLatexNumbers(link);
  TOutput out;
  // A polynomial without terms (no interleaving pair of that kind) is 0 in
  // the formula; the printer's word for an empty one is no LaTeX.
  auto print = [&out](const TLaurentPolynomial& polynomial) {
    if (polynomial.IsZero())
      out.AppendText("0");
    else
      polynomial.Print(out);
  };
  out.AppendText((row + "$" + std::to_string(data.p) + "$ & $" + std::to_string(data.q) + "$ & $").c_str());
  print(data.first);
  out.AppendText("$ & $");
  print(data.second);
  out.AppendText("$ \\\\\r\n");
  return out.Text();
}

void TTorusDiagramHistograms::AddCrossingExcess(const TLink& link) {
  TBracketPolynomial q;
  const std::int64_t excess = link.CrossingCount() - TorusKnotDegree(link, q).absQ;
  if (excess >= 0 && excess < 6) ++crossingExcess_[excess];
}

void DeterminantPolynomials(const TLink& link, TLaurentPolynomial& positive, TLaurentPolynomial& negative) {
  positive = TLaurentPolynomial();
  negative = TLaurentPolynomial();
  positive.SetVariable('z');
  negative.SetVariable('z');
  for (const TCrossingWindings& c : CrossingWindings(link)) {
    const std::int64_t det = static_cast<std::int64_t>(c.w1.h) * c.w2.v - static_cast<std::int64_t>(c.w1.v) * c.w2.h;
    const TLaurentTerm term{c.sign, static_cast<std::int32_t>(std::llabs(det))};
    if (c.sign * det > 0) {
      positive.AddTerm(term);
    } else {
      negative.AddTerm(term);
    }
  }
}

void TTorusDiagramHistograms::AddDeterminantExcess(const TLink& link) {
  TLaurentPolynomial positive;
  TLaurentPolynomial negative;
  DeterminantPolynomials(link, positive, negative);
  const std::int64_t excess = link.CrossingCount() - positive.CoefficientWeight() - negative.CoefficientWeight();
  if (excess >= 0 && excess < 6) ++determinantExcess_[excess];
}

std::string TTorusDiagramHistograms::Text(const unsigned (&counts)[6]) {
  std::string text;
  for (int k = 0; k < 6; ++k) text += std::to_string(k) + "\t" + std::to_string(counts[k]) + "\r\n";
  return text;
}
