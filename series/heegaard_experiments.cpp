// Experiments on genus-2 Heegaard diagrams (see the header).
//
// Composition from two quadruples. Each quadruple (a, b, c, d) stands for a
// piece of a diagram on one handle: a arcs wound b times around the handle,
// with a twist c, d that is first reduced modulo c (the whole turns of d move
// into b). A unit solution c n = b c' + 1 of the twist gives the shift at
// which the piece closes up. The two pieces are drawn on the two handles and
// their counts and shifts added; the tables below are the arithmetic of the
// drawing, case by case by the sign and size of b (resp. f). The arithmetic
// is done on inputs bounded by the 16-bit range of a diagram, so no product
// overflows a 64-bit integer; a sum that comes out negative or too large is
// refused rather than wrapped.
//
// The splitting searches enumerate every increment of a given total weight,
// and every pair of shifts, and trace the curves of each candidate: the cost
// grows like the sixth power of the weight. They poll the stop flag once per
// candidate.
#include "series/heegaard_experiments.h"

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

#include "foundation/output.h"
#include "foundation/status_reporter.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "recognition/heegaard_store.h"
#include "recognition/result_table.h"
#include "series/heegaard_level_search.h"

namespace {

constexpr long long kLimit = THeegaardDiagram::kMaxNumber;

// a, b1, b2, c1, c2, d, shift1, shift2 of one piece.
using TPiece = std::array<long long, 8>;

// d modulo c into 0..c-1, the whole turns taken moved into b (weighted by a).
void ReduceTwist(long long a, long long& b, long long c, long long& d) {
  if (c <= 0) return;
  long long turns = d / c;
  if (d % c < 0) --turns;  // floor, so that d ends in 0..c-1
  d -= turns * c;
  b += a * turns;
}

bool FirstPiece(TPiece& p, long long a, long long b, long long c, long long d, long long g, long long c1,
                long long k1, long long c2) {
  const long long bigD = a * (g - 1);
  const long long bigG = c * b;
  const long long s1 = a * c2;
  if (c < 2) {
    // The first shift of these four cases is -(a + b) in each.
    const long long s0 = -(a + b);
    if (b > a) p = {0, b - a, 0, bigD, 0, a, s0, s1};
    else if (0 < b && b < a) p = {0, 0, 0, bigD, a - b, b, s0, s1};
    else if (-a < b && b < 0) p = {-b, 0, 0, bigD, a + b, 0, s0, s1};
    else if (b < -a) p = {a, -a - b, 0, bigD, 0, 0, s0, s1};
    else return false;
    return true;
  }
  if (b >= 1) p = {0, d < 1 ? bigG : a * (d - 1) + bigG, 0, bigD, 0, a, a * k1 + b * c1, s1};
  else if (-a < b && b < 0) p = {-b, d * (a + 2 * b) - bigG - a, 0, bigD, 0, a + b, a * k1 + b * (2 * k1 - c1), s1};
  else if (b < -a) p = {a, -bigG - a * (d + 1), 0, bigD, 0, 0, a * (c1 - k1) - (a + b) * c1, s1};
  else return false;
  return true;
}

bool SecondPiece(TPiece& p, long long e, long long f, long long g, long long h, long long c, long long c1,
                 long long c2, long long k2) {
  const long long bigP = (c - 1) * e;
  const long long s0 = e * c1;
  if (g < 2) {
    if (f > e) p = {0, bigP, 0, f - e, 0, e, s0, e};
    else if (0 < f && f < e) p = {0, bigP, e - f, 0, 0, f, s0, f};
    else if (-e < f && f < 0) p = {-f, bigP, e + f, 0, 0, 0, s0, 0};
    else if (f < -e) p = {e, bigP, 0, -e - f, 0, 0, s0, -e - f};
    else return false;
    return true;
  }
  if (f >= 1) p = {0, bigP, 0, e * (h - 1) + g * f, 0, e, s0, e * k2 + f * c2};
  else if (-e < f && f < 0) p = {-f, bigP, 0, h * (e + 2 * f) - g * f - e, 0, e + f, s0, e * k2 + f * (2 * k2 - c2)};
  else if (f < -e) p = {e, bigP, 0, -g * f - e * (h + 1), 0, 0, s0, e * (c2 - k2) - (e + f) * c2};
  else return false;
  return true;
}

// The diagram with the counts raised by the increments (a, d, b1, b2, c1, c2)
// and shifts 0; false when b2 and c1, or b1 and c2, would both be non-zero
// (no such diagram is drawn) or a count does not fit.
bool Enlarged(THeegaardDiagram& out, const THeegaardDiagram& d, int i, int j, int k, int l, int m, int n) {
  const int b1 = d.B1() + k, b2 = d.B2() + l, c1 = d.C1() + m, c2 = d.C2() + n;
  if ((b2 != 0 && c1 != 0) || (b1 != 0 && c2 != 0)) return false;
  return out.SetFromSix(d.A() + i, b1, b2, c1, c2, d.D() + j, 0, 0);
}

// Calls found(parts) for every pair of shifts of the candidate under which it
// has exactly three curves, with the diagrams of the three; stops at the
// first call that answers true (and answers true). Polls the stop flag.
template <class TFound>
bool ForEachThreeCurveShifts(THeegaardDiagram& candidate, TFound&& found) {
  const int n1 = candidate.N1();
  const int n2 = candidate.N2();
  for (int s0 = 0; s0 < n1; ++s0) {
    for (int s1 = 0; s1 < n2; ++s1) {
      ThrowIfHeegaardStopRequested();
      candidate.SetShift(0, s0);
      candidate.SetShift(1, s1);
      candidate.FreeCurveArray();
      THeegaardDiagram parts[3];
      if (candidate.CurveArcCounts(parts, 3) != 3) continue;
      if (found(parts)) return true;
    }
  }
  return false;
}

}  // namespace

int DiagramIsMoreComplex(const THeegaardDiagram& d, const THeegaardDiagram& e) {
  const int cd = d.ArcSum();
  const int ce = e.ArcSum();
  if (ce != cd) return ce < cd ? 1 : 0;
  if (d.HasInnerArcs() != e.HasInnerArcs()) return d.HasInnerArcs();
  const std::array<int, 6> left = {d.A(), d.D(), d.B1(), d.B2(), d.C1(), d.C2()};
  const std::array<int, 6> right = {e.A(), e.D(), e.B1(), e.B2(), e.C1(), e.C2()};
  for (std::size_t k = 0; k < left.size(); ++k)
    if (left[k] != right[k]) return right[k] < left[k] ? 1 : 0;
  return 0;
}

void FindUnitSolution(long long a, long long b, long long& c, long long& n) {
  if ((a == 1 && b == 0) || (a == 0 && b == 1)) {
    c = n = 1;
    return;
  }
  for (long long x = 1; x < a; ++x) {
    const long long value = b * x + 1;
    if (value % a != 0) continue;
    const long long y = value / a;
    if (y >= 1 && y < a) {
      c = x;
      n = y;
      return;
    }
  }
  c = n = a;
}

bool ComposeDiagramFromPairs(THeegaardDiagram& result, long long a, long long b, long long c, long long d,
                             long long e, long long f, long long g, long long h) {
  for (long long v : {a, b, c, d, e, f, g, h})
    if (v < -kLimit || v > kLimit) return false;
  if (a <= 0 || e <= 0) return false;
  ReduceTwist(a, b, c, d);
  ReduceTwist(e, f, g, h);
  if (std::llabs(b) > kLimit * kLimit || std::llabs(f) > kLimit * kLimit) return false;
  long long c1 = 0, k1 = 0, c2 = 0, k2 = 0;
  FindUnitSolution(c, d, c1, k1);
  FindUnitSolution(g, h, c2, k2);
  TPiece first{};
  TPiece second{};
  if (!FirstPiece(first, a, b, c, d, g, c1, k1, c2) || !SecondPiece(second, e, f, g, h, c, c1, c2, k2)) return false;
  std::array<long long, 6> counts{};
  for (std::size_t k = 0; k < counts.size(); ++k) {
    counts[k] = first[k] + second[k];
    if (counts[k] < 0 || counts[k] > kLimit) return false;
  }
  THeegaardDiagram made;
  if (!made.SetFromSix(static_cast<int>(counts[0]), static_cast<int>(counts[1]), static_cast<int>(counts[2]),
                       static_cast<int>(counts[3]), static_cast<int>(counts[4]), static_cast<int>(counts[5]),
                       first[6] + second[6], first[7] + second[7]))
    return false;
  result.CopyFrom(made);
  return true;
}

THeegaardSplittingCounters& HeegaardSplittingCounters() {
  static THeegaardSplittingCounters counters;
  return counters;
}

int FindDiagramBySplitting(TOutput& output, THeegaardDiagram& found, const THeegaardDiagram& source,
                           int maxComplexity) {
  THeegaardSplittingCounters& counters = HeegaardSplittingCounters();
  ++counters.calls;
  THeegaardDiagram halves[2];
  THeegaardDiagram work(source);
  const bool twoCurves = work.CurveArcCounts(halves, 2) == 2;
  for (int t = 4; twoCurves && t <= maxComplexity; t += 2) {
    for (int i = 1; 2 * i < t; i += 2) {
      for (int j = 1; 2 * (i + j) <= t; j += 2) {
        const int rest = t - 2 * (i + j);
        for (int k = 0; k <= rest; k += 2) {
          for (int l = 0; k + l <= rest; l += 2) {
            for (int m = 0; k + l + m <= rest; m += 2) {
              const int n = rest - k - l - m;
              ThrowIfHeegaardStopRequested();
              THeegaardDiagram increment;
              THeegaardDiagram candidate;
              if (!increment.SetFromSix(i, k, l, m, n, j, 0, 0) || !Enlarged(candidate, source, i, j, k, l, m, n))
                continue;
              const bool accepted = ForEachThreeCurveShifts(candidate, [&](const THeegaardDiagram* parts) {
                for (int p = 0; p < 3; ++p) {
                  const THeegaardDiagram& x = parts[(p + 1) % 3];
                  const THeegaardDiagram& y = parts[(p + 2) % 3];
                  const bool halvesMatch = (x.IsEqual(halves[0]) != 0 && y.IsEqual(halves[1]) != 0) ||
                                           (x.IsEqual(halves[1]) != 0 && y.IsEqual(halves[0]) != 0);
                  if (parts[p].Compare(increment, 0) == 0 || !halvesMatch) continue;
                  if (parts[p].Shift1() % 2 != 0 || parts[p].Shift2() % 2 != 0) continue;
                  found.CopyFrom(parts[p]);
                  return true;
                }
                return false;
              });
              if (accepted) {
                if (t > counters.maxComplexity.load()) counters.maxComplexity.store(t);
                if (2 * (i + j) > counters.maxOuter.load()) counters.maxOuter.store(2 * (i + j));
                return 1;
              }
            }
          }
        }
      }
    }
  }
  ++counters.failures;
  output.AppendText(" Failure!!!");
  output.NewLines(1);
  return 0;
}

int RunHeegaardSeriesDraft(TOutput& output, const THeegaardDiagram& diagram, const THeegaardDraftRecognise& recognise,
                           int maxTotal) {
  static std::atomic<unsigned> calls{0};
  static std::atomic<unsigned> failures{0};
  const unsigned call = ++calls;
  ShowStatusText((std::to_string(diagram.A()) + " " + std::to_string(diagram.Parameter(4)) + " " +
                  std::to_string(diagram.Parameter(7)) + " " + std::to_string(diagram.D()) + " " +
                  std::to_string(diagram.Shift1()) + " " + std::to_string(diagram.Shift2()) + " Diagram " +
                  std::to_string(call) + ",Faled " + std::to_string(failures.load()))
                     .c_str());
  const std::string own = HeegaardParametersText(diagram);
  if (diagram.A() + diagram.D() + diagram.B2() < 7) {
    output.AppendText((own + " Ignored").c_str());
    output.NewLines(1);
    return 0;
  }
  for (int t = 2; t <= maxTotal; ++t) {
    for (int i = 0; 2 * i <= t; ++i) {
      for (int j = 0; 2 * (i + j) <= t; ++j) {
        const int rest = t - 2 * (i + j);
        for (int k = 0; k <= rest; ++k) {
          for (int l = 0; k + l <= rest; ++l) {
            const int m = rest - k - l;
            THeegaardDiagram r;
            if (!Enlarged(r, diagram, i, j, k, l, m, 0)) continue;
            const bool found = ForEachThreeCurveShifts(r, [&](const THeegaardDiagram* parts) {
              int equal = -1;
              for (int p = 0; p < 3; ++p)
                if (equal < 0 && parts[p].IsEqual(diagram) != 0) equal = p;
              if (equal < 0 || parts[0].IsEqual(parts[1]) != 0 || parts[1].IsEqual(parts[2]) != 0 ||
                  parts[0].IsEqual(parts[2]) != 0)
                return false;
              const std::string numbers = HeegaardParametersText(r);
              std::string entry;
              if (!recognise("heegaard " + numbers, entry)) return false;
              std::string line = own;
              for (int p = 0; p < 3; ++p)
                if (p != equal) line += " + " + HeegaardParametersText(parts[p]);
              output.AppendText((line + " = " + numbers + "\t" + entry).c_str());
              output.NewLines(1);
              return true;
            });
            if (found) return 1;
          }
        }
      }
    }
  }
  ++failures;
  output.AppendText((own + " Failure!!!").c_str());
  output.NewLines(1);
  return 0;
}

int CompareTableNamesBySearch(TManifoldTable& table) {
  int pairs = 0;
  for (int i = table.CountEntries() - 1; i >= 0; --i) {
    std::set<std::string> unique;
    std::vector<std::string> names;
    for (int p = 0; p < table.CountEntryPresentations(i); ++p) {
      const TManifoldDescription* d = table.GetEntry(i, p);
      if (d == nullptr) continue;
      int name = 0, at = 0, sub = 0;
      for (int k = 0; d->GetSource(k, name, at, sub) != 0; ++k) {
        const std::string* text = table.GetSourceName(name);
        if (text != nullptr && unique.insert(*text).second) names.push_back(*text);
      }
    }
    if (names.size() == 1) {
      table.RemoveEntry(i);
      continue;
    }
    for (std::size_t x = 0; x < names.size(); ++x) {
      for (std::size_t y = x + 1; y < names.size(); ++y) {
        THeegaardDiagram first;
        THeegaardDiagram second;
        const char* end = nullptr;
        const std::string one = "Heegaard " + names[x];
        const std::string two = "Heegaard " + names[y];
        if (first.ParseText(one.c_str(), end) == 0 || second.ParseText(two.c_str(), end) == 0) continue;
        first.Normalize();
        second.Normalize();
        THeegaardDiagramStore store;
        store.InitDiagramStore();
        THeegaardLevelSettings settings;
        settings.withDuals = 0;
        SearchHeegaardLevels(store, first, kLevelsDestination, &second, settings);
        ++pairs;
      }
    }
  }
  return pairs;
}
