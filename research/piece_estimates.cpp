#include "research/piece_estimates.h"

#include <algorithm>
#include <vector>

#include "foundation/checked_int64.h"
#include "foundation/rational.h"
#include "foundation/stop_poll.h"
#include "model/edge.h"
#include "model/molecule_edge.h"
#include "model/molecule_vertex.h"
#include "model/object_header.h"
#include "model/object_table.h"
#include "recognition/manifold_description.h"
#include "research/twist_bounds.h"

namespace {

// A 2x2 matrix in 64 bits while twists are tried on it.
struct TMatrix64 {
  std::int64_t m11, m12, m21, m22;
};

TMatrix64 Widen(const TIntQuad& q) { return {q.a, q.b, q.c, q.d}; }

// The cost of a gluing matrix: steps of its two column sums, less 2 when a
// column changes sign (the two pieces then share a crossing), else less 3.
std::int64_t MatrixCost(const TMatrix64& m) {
  const std::int64_t steps = PairCost(CheckedSum(CheckedAbs(m.m11), CheckedAbs(m.m12)), CheckedSum(CheckedAbs(m.m21), CheckedAbs(m.m22)));
  const bool mixed = CheckedProduct(m.m11, m.m21) < 0 || CheckedProduct(m.m12, m.m22) < 0;
  return std::max<std::int64_t>(CheckedDifference(steps, mixed ? 2 : 3), 0);
}

int Component(const TObjectHeader* vertex, int i, int k) {
  return TMoleculeVertex::PairComponent(vertex, i, k);
}

// The twist of a piece: the fibre paired with 1 in its lists, or -1.
int TwistPosition(const TObjectHeader* vertex) {
  int out = -1;
  return TMoleculeVertex::FindPair(vertex, out) ? out : -1;
}

std::vector<TObjectHeader*> OfKind(const TObjectTable& molecule, int kind) {
  std::vector<TObjectHeader*> objects;
  for (int i = 0; i < molecule.Count(); ++i) {
    if (molecule.At(i)->kind == kind) objects.push_back(molecule.At(i));
  }
  return objects;
}

// The twists a piece can take at a gluing: from FlagA - PairCount + 1 to
// 1 - FlagC - FlagA.
std::int64_t TwistLow(const TObjectHeader* v) {
  return CheckedSum(CheckedDifference(TMoleculeVertex::FlagA(v), TMoleculeVertex::PairCount(v)), 1);
}
std::int64_t TwistHigh(const TObjectHeader* v) {
  return CheckedDifference(CheckedDifference(1, TMoleculeVertex::FlagC(v)), TMoleculeVertex::FlagA(v));
}

// The gluing of an edge, searched over the twists of its two ends.
std::int64_t EdgeCost(const TObjectHeader* edge) {
  const TObjectHeader* p = TEdge::End(edge, 1).Object();
  const TObjectHeader* r = TEdge::End(edge, 2).Object();
  TIntQuad matrix = TMoleculeEdge::GluingQuad(edge);
  return BestGluingMatrix(matrix, TwistPosition(p), TwistLow(p), TwistHigh(p), TwistPosition(r),
                          TwistLow(r), TwistHigh(r));
}

// The twist of a piece as a number: the b of its pair (1, b), 0 when it has
// none. (TwistPosition answers -1 for "none", which a twist of -1 cannot be
// told apart from, and the formula needs the negative twists as they are:
// t alpha + beta folds the twist into the first fibre.)
std::int64_t TwistValue(const TObjectHeader* vertex) {
  int out = 0;
  return TMoleculeVertex::FindPair(vertex, out) ? out : 0;
}

// Whether a gluing exchanges fibre and section: (0 1; 1 0), or its negative
// (0 -1; -1 0), which is how the recognizer writes it. The two glue the same
// manifold with the same invariants: reflecting the base and reversing the
// fibres of a Seifert piece keeps its orientation, acts as -I on each of its
// boundary tori, and keeps each exceptional fibre (its slope
// alpha s + beta f goes to -(alpha s + beta f), the same unoriented curve).
// Every edge of these chains ends at a piece over the disc, whose only
// boundary torus is that edge's, so each gluing may be negated on its own. Negating one row or column
// alone is not such a change: it flips the sign of the determinant.
bool ExchangesFibreAndSection(const TIntQuad& gluing) {
  return gluing == TIntQuad{0, 1, 1, 0} || gluing == TIntQuad{0, -1, -1, 0};
}

// A gluing with its end-1 piece twisted by i (the first column shifted by i
// times the second) and then its end-2 piece by j (the second row reduced by
// j times the first).
TMatrix64 TwistedGluing(const TMatrix64& m, std::int64_t i, std::int64_t j) {
  const std::int64_t h = CheckedSum(m.m11, CheckedProduct(i, m.m12));
  const std::int64_t l = CheckedDifference(CheckedSum(m.m21, CheckedProduct(i, m.m22)), CheckedProduct(j, h));
  const std::int64_t g = CheckedDifference(m.m22, CheckedProduct(j, m.m12));
  return {h, m.m12, l, g};
}

// Moves the twist of one end of a gluing from the piece's own position
// (count) to the start of its range: end 1 acts on the columns, end 2 on
// the rows.
void MoveTwistToStart(TMatrix64& m, int end, std::int64_t count, std::int64_t start) {
  if (count == start) return;
  const std::int64_t k = CheckedDifference(count, start);
  if (end == 1) {
    m.m11 = CheckedDifference(m.m11, CheckedProduct(k, m.m12));
    m.m21 = CheckedDifference(m.m21, CheckedProduct(k, m.m22));
  } else {
    m.m21 = CheckedSum(m.m21, CheckedProduct(k, m.m11));
    m.m22 = CheckedSum(m.m22, CheckedProduct(k, m.m12));
  }
}

// A chain of three pieces A - M - B: the twist of the middle piece M is one
// choice, made at its first edge (its own twist pair sits on one boundary
// torus; the other gluing keeps M's section as it is), while each end piece
// is twisted at its own edge. Each edge matrix is priced with the sign
// adjustment of MatrixCost; two edges of cost 1 each count 0 together.
// Returns the least total, or -1 when the molecule is not such a chain.
std::int64_t ThreePieceGluingCost(const std::vector<TObjectHeader*>& vertices,
                                  const std::vector<TObjectHeader*>& edges) {
  auto touches = [](const TObjectHeader* e, const TObjectHeader* v) {
    return TEdge::End(e, 1).Object() == v || TEdge::End(e, 2).Object() == v;
  };
  const TObjectHeader* middle = nullptr;
  for (const TObjectHeader* v : vertices) {
    if (touches(edges[0], v) && touches(edges[1], v)) middle = v;
  }
  if (middle == nullptr) return -1;
  struct TSide {
    TMatrix64 matrix;
    int middleEnd;                 // 1 or 2: the end of the edge at M
    std::int64_t outerSteps;       // twists of the end piece: 0 .. outerSteps (none below 0)
  };
  TSide sides[2];
  for (int k = 0; k < 2; ++k) {
    const TObjectHeader* e = edges[static_cast<std::size_t>(k)];
    const TObjectHeader* p = TEdge::End(e, 1).Object();
    const TObjectHeader* r = TEdge::End(e, 2).Object();
    if (p == r) return -1;  // a loop: not a chain
    const int middleEnd = p == middle ? 1 : 2;
    const TObjectHeader* outer = middleEnd == 1 ? r : p;
    TMatrix64 m = Widen(TMoleculeEdge::GluingQuad(e));
    MoveTwistToStart(m, 3 - middleEnd, TwistPosition(outer), TwistLow(outer));
    if (k == 0) MoveTwistToStart(m, middleEnd, TwistPosition(middle), TwistLow(middle));
    sides[k] = {m, middleEnd, CheckedDifference(TwistHigh(outer), TwistLow(outer))};
  }
  const std::int64_t middleSteps = CheckedDifference(TwistHigh(middle), TwistLow(middle));
  // Edge k's matrix with M twisted by x and the outer piece by y.
  auto price = [](const TSide& side, std::int64_t x, std::int64_t y) {
    return MatrixCost(side.middleEnd == 1 ? TwistedGluing(side.matrix, x, y) : TwistedGluing(side.matrix, y, x));
  };
  std::int64_t best = -1;
  TStopPoll poll(1024);
  // An empty range of twists leaves that piece as it is (one choice, 0).
  for (std::int64_t x = 0; x <= std::max<std::int64_t>(middleSteps, 0); ++x) {
    for (std::int64_t a = 0; a <= std::max<std::int64_t>(sides[0].outerSteps, 0); ++a) {
      const std::int64_t first = price(sides[0], x, a);
      for (std::int64_t b = 0; b <= std::max<std::int64_t>(sides[1].outerSteps, 0); ++b) {
        poll.Step();
        const std::int64_t second = price(sides[1], 0, b);
        const std::int64_t total = first == 1 && second == 1 ? 0 : CheckedSum(first, second);
        if (best < 0 || total < best) best = total;
      }
    }
  }
  return best;
}

// Searches far enough for any matrix of 32-bit entries: the cost grows
// linearly in |d| once d has passed the matrix's own continued fraction.
constexpr std::int64_t kMaxTwist = 1 << 16;

}  // namespace

std::int64_t PairCost(std::int64_t p, std::int64_t q) { return SubtractiveEuclidSteps(p, q); }

std::int64_t PieceEstimate(const TObjectHeader* vertex) {
  const int n = TMoleculeVertex::PairCount(vertex);
  std::int64_t estimate = CheckedSum(CheckedDifference(CheckedDifference(n, CheckedProduct(6, TMoleculeVertex::FlagA(vertex))),
                                  CheckedProduct(3, TMoleculeVertex::FlagC(vertex))),
                              5);
  for (int i = 0; i + 1 < n; ++i) {
    estimate = CheckedSum(estimate, PairCost(Component(vertex, i, 0), Component(vertex, i, 1)));
  }
  return estimate;
}

std::int64_t SpecialPieceEstimate(const TObjectHeader* vertex) {
  const int n = TMoleculeVertex::PairCount(vertex);
  auto comp = [vertex](int i, int k) { return Component(vertex, i, k); };
  if (TMoleculeVertex::Classify(vertex) == kBaseSphere && n == 4) {
    if (comp(0, 0) == 2 && comp(0, 1) == 1 && comp(1, 1) == 1 && comp(2, 1) == 1 && comp(3, 1) == -1) {
      const std::int64_t a = comp(1, 0);
      const std::int64_t b = comp(2, 0);
      return a == 3 && b > 4 ? b : CheckedDifference(CheckedSum(b, a), 2);
    }
    if (comp(0, 0) == 2 && comp(0, 1) == 1 && comp(1, 0) == 3 && comp(1, 1) == 1 && comp(2, 1) > 1 &&
        comp(2, 0) / comp(2, 1) > 4 && comp(3, 1) == -1) {
      return CheckedSum(PairCost(comp(2, 0), comp(2, 1)), 1);
    }
  }
  const int flagA = TMoleculeVertex::FlagA(vertex);
  std::int64_t estimate = 0;
  for (int i = 0; i + 1 < n; ++i) estimate = CheckedSum(estimate, CheckedSum(PairCost(comp(i, 0), comp(i, 1)), 1));
  estimate = CheckedSum(estimate, CheckedDifference(6, CheckedProduct(6, flagA)));
  if (n > 0) estimate = CheckedSum(estimate, std::max<std::int64_t>(CheckedDifference(CheckedSum(comp(n - 1, 1), flagA), 1), 0));
  return estimate;
}

std::int64_t BestGluingMatrix(TIntQuad& matrix, std::int64_t count, std::int64_t start,
                              std::int64_t end, std::int64_t n, std::int64_t first,
                              std::int64_t last) {
  TMatrix64 m = Widen(matrix);
  MoveTwistToStart(m, 1, count, start);
  MoveTwistToStart(m, 2, n, first);
  TMatrix64 best = m;
  std::int64_t bestCost = -1;
  TStopPoll poll(1024);
  for (std::int64_t i = start; i <= end; ++i) {
    for (std::int64_t j = first; j <= last; ++j) {
      poll.Step();
      const TMatrix64 t = TwistedGluing(m, CheckedDifference(i, start), CheckedDifference(j, first));
      const std::int64_t steps = PairCost(CheckedSum(CheckedAbs(t.m11), CheckedAbs(t.m12)), CheckedSum(CheckedAbs(t.m21), CheckedAbs(t.m22)));
      const std::int64_t cost = std::max<std::int64_t>(CheckedDifference(steps, 2), 0);
      if (bestCost < 0 || cost < bestCost) {
        bestCost = cost;
        best = t;
      }
    }
  }
  if (bestCost < 0) {  // an empty range: the normalised matrix itself
    bestCost = std::max<std::int64_t>(
        CheckedDifference(PairCost(CheckedSum(CheckedAbs(m.m11), CheckedAbs(m.m12)), CheckedSum(CheckedAbs(m.m21), CheckedAbs(m.m22))), 2), 0);
  }
  // The matrix goes back into 32-bit words; a value that does not fit is an
  // overflow like any other.
  auto narrow = [](std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) throw Out_of_Range(TInt64::FromLongLong(v), TInt64(), kOverflowMultiply);
    return static_cast<std::int32_t>(v);
  };
  matrix = {narrow(best.m11), narrow(best.m12), narrow(best.m21), narrow(best.m22)};
  return bestCost;
}

std::int64_t MoleculeComplexityEstimate(const TManifoldDescription& description) {
  const TObjectTable* molecule = description.GetMolecule();
  if (description.GetTypeCode() != 5 || molecule == nullptr ||
      molecule->CountAtomsOfType(kExceptionalAtom) != 0) {
    return -1;
  }
  const std::vector<TObjectHeader*> vertices = OfKind(*molecule, kMoleculeVertexKind);
  const std::vector<TObjectHeader*> edges = OfKind(*molecule, kMoleculeEdgeKind);

  if (vertices.size() == 1 && edges.size() == 1) {
    // One piece glued to itself: twist the gluing by d fibres both ways from
    // the piece's own twist, keeping the cheapest matrix met.
    const TObjectHeader* v = vertices[0];
    TMatrix64 m = Widen(TMoleculeEdge::GluingQuad(edges[0]));
    const int t = TwistPosition(v);
    if (t != -1) {
      m.m11 = CheckedDifference(m.m11, CheckedProduct(t + 1, m.m12));
      m.m21 = CheckedDifference(m.m21, CheckedProduct(t + 1, m.m22));
    }
    std::int64_t carried = MatrixCost(m);
    TStopPoll poll(256);
    for (int s : {-1, 1}) {
      for (std::int64_t d = s; CheckedAbs(d) <= kMaxTwist; d += s) {
        poll.Step();
        // Twisting the piece by d twists both ends of its self-gluing.
        const std::int64_t cost = MatrixCost(TwistedGluing(m, d, CheckedDifference(0, d)));
        if (cost > carried) break;
        carried = cost;
      }
    }
    return CheckedSum(CheckedSum(PieceEstimate(v), carried), 6);
  }
  if (vertices.size() == 2 && edges.size() == 1) {
    return CheckedSum(CheckedSum(PieceEstimate(vertices[0]), PieceEstimate(vertices[1])), EdgeCost(edges[0]));
  }
  if (vertices.size() == 3 && edges.size() == 2) {
    const std::int64_t gluings = ThreePieceGluingCost(vertices, edges);
    if (gluings < 0) return -1;
    std::int64_t estimate = gluings;
    for (const TObjectHeader* v : vertices) estimate = CheckedSum(estimate, PieceEstimate(v));
    return estimate;
  }
  return -1;
}

int AnalyseTwoVertexMolecule(const TManifoldDescription& description,
                             TMoleculeFormulaCounts& counts,
                             TMoleculeFormulaValue* formula) {
  if (formula != nullptr) *formula = {};
  const int type = description.GetTypeCode();
  const TObjectTable* molecule = description.GetMolecule();
  if (type != 5 || molecule == nullptr) return type;
  const std::vector<TObjectHeader*> vertices = OfKind(*molecule, kMoleculeVertexKind);
  const std::vector<TObjectHeader*> edges = OfKind(*molecule, kMoleculeEdgeKind);
  for (const TObjectHeader* e : edges) {
    if (!ExchangesFibreAndSection(TMoleculeEdge::GluingQuad(e))) return type;
  }
  // A disc piece with three fibres: (alpha, beta) = pair 0, (gamma, delta) = pair 1.
  auto isEnd = [](const TObjectHeader* v) {
    return TMoleculeVertex::Classify(v) == kBaseDisk && TMoleculeVertex::PairCount(v) == 3;
  };
  auto twisted = [](const TObjectHeader* v) {
    const std::int64_t t = TwistValue(v);
    const std::int64_t alpha = Component(v, 0, 0);
    return CombinedTwistCount(alpha, CheckedSum(CheckedProduct(t, alpha), Component(v, 0, 1)), Component(v, 1, 0),
                              Component(v, 1, 1));
  };
  const std::int64_t stored = description.GetComplexity();

  if (vertices.size() == 2 && edges.size() == 1) {
    const TObjectHeader* s = vertices[0];
    const TObjectHeader* r = vertices[1];
    if (!isEnd(s) || !isEnd(r)) return type;
    const std::int64_t e = CheckedSum(CheckedSum(CheckedProduct(Component(s, 0, 0), Component(r, 1, 0)),
                                   CheckedProduct(Component(s, 1, 0), Component(r, 0, 0))),
                               CheckedSum(twisted(s), twisted(r)));
    if (formula != nullptr) *formula = {2, e};
    ++(e == stored ? counts.twoPieceAgree : counts.twoPieceDisagree);
    return type;
  }
  if (vertices.size() == 3 && edges.size() == 2) {
    const TObjectHeader* b = nullptr;
    const TObjectHeader* a = nullptr;
    const TObjectHeader* m = nullptr;
    int middles = 0;
    for (const TObjectHeader* v : vertices) {
      const int base = TMoleculeVertex::Classify(v);
      if (base == kBaseDisk) {
        (b == nullptr ? b : a) = v;
      } else if (base == kBaseAnnulus) {
        m = v;
        ++middles;
      }
    }
    if (a == nullptr || b == nullptr || m == nullptr || middles != 1) return type;
    if (!isEnd(a) || !isEnd(b) || TMoleculeVertex::PairCount(m) != 2 || TwistValue(m) != 0) {
      return type;
    }
    const std::int64_t mu = Component(m, 0, 0);
    auto alpha = [](const TObjectHeader* v) { return static_cast<std::int64_t>(Component(v, 0, 0)); };
    auto gamma = [](const TObjectHeader* v) { return static_cast<std::int64_t>(Component(v, 1, 0)); };
    const std::int64_t q = CheckedProduct(CheckedDifference(mu, 1), CheckedSum(CheckedProduct(gamma(b), alpha(b)), CheckedProduct(alpha(a), gamma(a))));
    const std::int64_t crossed = CheckedSum(CheckedProduct(CheckedSum(CheckedProduct(alpha(b), gamma(a)), CheckedProduct(gamma(b), alpha(a))), mu), q);
    const std::int64_t straight = CheckedSum(CheckedProduct(CheckedSum(CheckedProduct(gamma(b), gamma(a)), CheckedProduct(alpha(b), alpha(a))), mu), q);
    const std::int64_t e = CheckedSum(std::min(crossed, straight), twisted(a));
    if (formula != nullptr) *formula = {3, e};
    ++(e == stored ? counts.threePieceAgree : counts.threePieceDisagree);
  }
  return type;
}
