// The hyperbolic structure solver.
//
// Unknowns are the edge lengths l (parameters x = cosh l - 1). A set of
// lengths is a hyperbolic structure when every tetrahedron with those edge
// lengths exists and the dihedral angles around each edge add up to 2 pi.
//
// First stage (ideal). Far from the solution Newton's method on lengths
// wanders, so the start is taken from the ideal limit: when all lengths grow
// by the same large amount, the tetrahedra tend to ideal ones whose angles
// depend only on the products of opposite decorations lambda (Penner's lambda
// lengths, x ~ lambda / epsilon). Newton's method on log lambda makes the ideal
// angle sums at all edges equal (2 pi T / E, T tetrahedra, E edges); the
// rescalings of lambda at a vertex change no angle, so the system is bordered
// with one row per vertex to fix them. The first-order correction of the
// angles as the tetrahedra shrink from ideal then gives the scale and the
// direction in which to leave the ideal limit (x = lambda e^(-2 pi c q) /
// (2 pi c)), halving c until every tetrahedron is valid.
//
// Second stage (lengths). The Jacobian of the angle sums with respect to the
// lengths is singular at a solution of a closed manifold: moving a vertex
// of the triangulation changes lengths and no angle sum. Levenberg-Marquardt
// steps (J^T J + mu I) d = -J^T F handle that kernel, converge quadratically
// near the solution, and are accepted only when the defect norm falls and
// every tetrahedron stays valid.
//
// Both stages are bounded (50 and 200 iterations, 100 halvings); a failure
// is reported as an outcome, never by looping.
#include "invariants/hyperbolic/structure_solver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "foundation/stop_poll.h"
#include "invariants/hyperbolic/symmetric_indefinite_solve.h"
#include "invariants/hyperbolic/tetrahedron_formulas.h"
#include "invariants/hyperbolic/volume_evaluation.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kIdealIterations = 50;
constexpr int kLengthIterations = 200;
constexpr int kPolishIterations = 30;
constexpr double kMeasureThreshold = 0.0001;
// A length stage succeeds with defects of norm below kSolvedNorm, or below
// kPolishableNorm and then polished; the stall test (StageStalled) looks at
// the rate over the last kStallWindow iterations, from kStallCheckFrom on.
constexpr int kStallCheckFrom = 40;
constexpr int kStallWindow = 10;
constexpr double kPolishableNorm = 1e-4;
constexpr double kSolvedNorm = 1e-9;
constexpr int kMostTurnedTetrahedra = 3;
constexpr double kRestartFlatness[] = {0.1, 0.01, 0.05, 0.2};

// The number of negative eigenvalues of a symmetric matrix (the index the
// progress lines show); -1 when the matrix is singular.
int NegativeEigenvalues(TDenseMatrix m) {
  std::vector<int> pivots;
  return FactorSymmetric(m, pivots) ? NegativeIndex(m, pivots) : -1;
}

double Norm(const std::vector<double>& v) {
  double s = 0;
  for (double a : v) s += a * a;
  return std::sqrt(s);
}

// Near a solution the Levenberg-Marquardt steps converge faster than
// linearly. A stage whose defects still shrink only slowly after many
// iterations is sliding toward a tetrahedron that folds flat (a structure on
// the boundary of the space of shapes: the manifold, or this triangulation
// of it, carries none there). Projected at the rate of its last window over
// the iterations left, such a stage ends either above the norm from which a
// polish could finish it, or, with a tetrahedron already flatter than a
// solution may be (which rules the polish out too), above a solution's
// norm; then the iterations left would only move it further along the
// same slide, and it ends here.
bool StageStalled(const std::vector<double>& normHistory, int iteration, double norm, double measure) {
  if (iteration + 1 < kStallCheckFrom) return false;
  const std::size_t n = normHistory.size();
  if (n <= static_cast<std::size_t>(kStallWindow)) return false;
  const double before = normHistory[n - 1 - kStallWindow];
  if (!(before > 0)) return false;
  const double rate = norm / before;
  const double windowsLeft = static_cast<double>(kLengthIterations - 1 - iteration) / kStallWindow;
  const double projected = rate < 1.0 ? norm * std::pow(rate, windowsLeft) : norm;
  if (projected > kPolishableNorm) return true;
  return measure <= kMeasureThreshold && projected > kSolvedNorm;
}

// The darts of a tetrahedron's six local edges, in the parameter order.
void LocalDarts(int d, int darts[6]) {
  const int r1 = RotateDart(d, 1), r2 = RotateDart(d, 2);
  darts[0] = d;
  darts[1] = d ^ 2;
  darts[2] = r1;
  darts[3] = r1 ^ 2;
  darts[4] = r2;
  darts[5] = r2 ^ 2;
}

// Faces of the local edges uv, wx, uw, xv, ux, vw (u, v, w, x = 0..3).
constexpr int kEdgeFaces[6][2] = {{0, 1}, {2, 3}, {0, 2}, {3, 1}, {0, 3}, {1, 2}};

// The dihedral angles, in parameter order, of the tetrahedron at position p
// under the edge parameters x, and the darts of its local edges; false when
// the parameters give no valid tetrahedron.
bool TetrahedronAnglesAt(const TTriangulationStore& store, const std::vector<double>& x, int p,
                         int darts[6], TTetrahedronAngles& theta) {
  LocalDarts(store.TetrahedronDart(p), darts);
  TTetrahedronParameters params;
  for (int k = 0; k < 6; ++k) params[static_cast<std::size_t>(k)] = x[static_cast<std::size_t>(store.EdgeOf(darts[k]))];
  return TetrahedronAngles(params, theta);
}

}  // namespace

std::vector<double> THyperbolicStructureSolver::Parameters() const {
  std::vector<double> x(static_cast<std::size_t>(store_.EdgeCount()));
  for (int e = 0; e < store_.EdgeCount(); ++e) x[static_cast<std::size_t>(e)] = store_.Edge(e).parameter;
  return x;
}

void THyperbolicStructureSolver::SetParameters(const std::vector<double>& x) {
  for (int e = 0; e < store_.EdgeCount(); ++e) store_.Edge(e).parameter = x[static_cast<std::size_t>(e)];
}

std::vector<THyperbolicStructureSolver::TTetrahedronEdges> THyperbolicStructureSolver::TetrahedronEdgeTable() const {
  std::vector<TTetrahedronEdges> table(static_cast<std::size_t>(store_.TetrahedronCount()));
  for (int p = 0; p < store_.TetrahedronCount(); ++p) {
    int darts[6];
    LocalDarts(store_.TetrahedronDart(p), darts);
    TTetrahedronEdges& row = table[static_cast<std::size_t>(p)];
    for (int k = 0; k < 6; ++k) row.edge[static_cast<std::size_t>(k)] = store_.EdgeOf(darts[k]);
    row.orientation = store_.Orientation(darts[0]);
    row.wide = store_.WideAngleMask(darts[0]);
  }
  return table;
}

double THyperbolicStructureSolver::AngleDefects(const std::vector<double>& x, std::vector<double>& defects,
                                                std::vector<TTetrahedronGram>* grams) const {
  return AngleDefectsOn(TetrahedronEdgeTable(), x, defects, grams);
}

double THyperbolicStructureSolver::AngleDefectsOn(const std::vector<TTetrahedronEdges>& table,
                                                  const std::vector<double>& x, std::vector<double>& defects,
                                                  std::vector<TTetrahedronGram>* grams) const {
  // Every tetrahedron is tested before any angle is computed: a trial step
  // that leaves one invalid (a third of the trials, where the damping is
  // still small) then costs no arc tangents. The angles come from the same
  // Gram data by the same operations as in one pass.
  std::vector<TTetrahedronGram>& gram = grams != nullptr ? *grams : gramScratch_;
  gram.resize(table.size());
  parameterScratch_.resize(table.size());
  const auto valid = [&](std::size_t p) {
    const TTetrahedronEdges& row = table[p];
    TTetrahedronParameters& params = parameterScratch_[p];
    for (std::size_t k = 0; k < 6; ++k) params[k] = x[static_cast<std::size_t>(row.edge[k])];
    return TetrahedronGramOf(params, gram[p]);
  };
  // The tetrahedron that was invalid last time first: trials of growing
  // damping along one direction tend to fold the same one. Whether all are
  // valid does not depend on the order of the tests.
  const std::size_t first = lastInvalid_ < table.size() ? lastInvalid_ : 0;
  if (!table.empty() && !valid(first)) return 0.0;
  TStopPoll poll(256);
  for (std::size_t p = 0; p < table.size(); ++p) {
    poll.Step();
    if (p != first && !valid(p)) {
      lastInvalid_ = p;
      return 0.0;
    }
  }
  defects.assign(x.size(), -kTwoPi);
  double least = kPi;
  for (std::size_t p = 0; p < table.size(); ++p) {
    poll.Step();
    const TTetrahedronEdges& row = table[p];
    TTetrahedronAngles theta;
    TetrahedronAnglesFromGram(parameterScratch_[p], gram[p], theta);
    const bool turned = row.orientation < 0;
#pragma GCC unroll 6
    for (int k = 0; k < 6; ++k) {
      const double t = theta[static_cast<std::size_t>(k)];
      defects[static_cast<std::size_t>(row.edge[static_cast<std::size_t>(k)])] +=
          !turned ? t : ((row.wide >> k) & 1) ? kTwoPi - t : -t;
      least = std::min(least, std::min(theta[static_cast<std::size_t>(k)], kPi - theta[static_cast<std::size_t>(k)]));
    }
  }
  double sum = 0;
  for (double d : defects) sum += d;
  return sum > 0 ? -least : least;
}

bool THyperbolicStructureSolver::IdealResidual(const std::vector<double>& lambda,
                                               std::vector<double>& residual) const {
  const int edges = store_.EdgeCount();
  residual.assign(static_cast<std::size_t>(edges),
                  -kTwoPi * store_.TetrahedronCount() / static_cast<double>(edges));
  for (int p = 0; p < store_.TetrahedronCount(); ++p) {
    int darts[6];
    LocalDarts(store_.TetrahedronDart(p), darts);
    double l[6];
    for (int k = 0; k < 6; ++k) l[k] = lambda[static_cast<std::size_t>(store_.EdgeOf(darts[k]))];
    std::array<double, 3> alpha;
    if (!IdealAngles(l[0] * l[1], l[2] * l[3], l[4] * l[5], alpha)) return false;
    for (int k = 0; k < 6; ++k) residual[static_cast<std::size_t>(store_.EdgeOf(darts[k]))] += alpha[static_cast<std::size_t>(k / 2)];
  }
  return true;
}

void THyperbolicStructureSolver::AssembleIdeal(const std::vector<double>& lambda, const std::vector<int>& ends,
                                               int vertices, TDenseMatrix& m) const {
  const int edges = store_.EdgeCount();
  std::fill(m.a.begin(), m.a.end(), 0.0);
  for (int p = 0; p < store_.TetrahedronCount(); ++p) {
    int darts[6], e[6];
    LocalDarts(store_.TetrahedronDart(p), darts);
    double l[6];
    for (int k = 0; k < 6; ++k) {
      e[k] = store_.EdgeOf(darts[k]);
      l[k] = lambda[static_cast<std::size_t>(e[k])];
    }
    std::array<double, 3> alpha;
    std::array<std::array<double, 3>, 3> d;
    if (!IdealAngles(l[0] * l[1], l[2] * l[3], l[4] * l[5], alpha, &d)) continue;
    for (int k = 0; k < 6; ++k) {
      for (int j = 0; j < 6; ++j) m(e[k], e[j]) += d[static_cast<std::size_t>(k / 2)][static_cast<std::size_t>(j / 2)];
    }
  }
  const double border = 1.0 / edges;
  for (int e = 0; e < edges; ++e) {
    for (int side = 0; side < 2; ++side) {
      const int v = edges + ends[static_cast<std::size_t>(2 * e + side)];
      if (v >= edges + vertices) continue;
      m(e, v) += border;
      m(v, e) += border;
    }
  }
}

bool THyperbolicStructureSolver::IdealStage() {
  std::vector<int> ends;
  const int vertices = store_.LabelVertices(ends);
  const int edges = store_.EdgeCount();
  const int order = edges + vertices;
  std::vector<double> lambda = Parameters();
  auto normalise = [&] {
    double logSum = 0;
    for (double l : lambda) logSum += std::log(l);
    const double scale = std::exp(-logSum / edges);
    for (double& l : lambda) l *= scale;
  };
  for (double l : lambda) {
    if (!(l > 0)) return false;
  }
  normalise();
  std::vector<double> residual;
  bool converged = false;
  for (int iteration = 0; iteration < kIdealIterations; ++iteration) {
    ThrowIfStopRequested();
    if (!IdealResidual(lambda, residual)) return false;
    const double norm = Norm(residual);
    if (norm < 1e-8) {
      converged = true;
      break;
    }
    TDenseMatrix m(order);
    AssembleIdeal(lambda, ends, vertices, m);
    const int index = messages_.Verbose() ? NegativeEigenvalues(m) : 0;
    std::vector<double> z(static_cast<std::size_t>(order), 0.0);
    std::copy(residual.begin(), residual.end(), z.begin());
    if (!SolveDense(m, z)) {
      std::fill(z.begin(), z.end(), 0.0);
      std::copy(residual.begin(), residual.end(), z.begin());
    }
    if (messages_.Verbose()) {
      const auto [lo, hi] = std::minmax_element(residual.begin(), residual.end());
      const double base = kTwoPi * (edges - 1) / edges;
      messages_.Message("K < 0\t  [%.8f, %.8f]\t", base + *lo, base + *hi);
      messages_.Message("index %-4d", index);
    }
    // The longest step (halving from 1) after which every tetrahedron's
    // triangle of products stays non-degenerate with a margin.
    double t = 1.0;
    std::vector<double> trial(lambda.size());
    std::vector<double> probe;
    bool found = false;
    for (int halving = 0; halving < 100 && t > 0.0001; ++halving, t *= 0.5) {
      for (std::size_t e = 0; e < lambda.size(); ++e) trial[e] = lambda[e] * std::exp(-t * z[e]);
      if (IdealResidual(trial, probe)) {
        found = true;
        break;
      }
    }
    if (messages_.Verbose()) messages_.Message("step  %g\n", t);
    if (!found) return false;
    lambda = trial;
    normalise();
  }
  if (!converged) return false;

  // The first-order change of the angle sums as the ideal tetrahedra shrink
  // gives the direction q and the scale v in which to leave the ideal limit.
  TDenseMatrix m(order);
  AssembleIdeal(lambda, ends, vertices, m);
  std::vector<double> z(static_cast<std::size_t>(order), 0.0);
  for (int p = 0; p < store_.TetrahedronCount(); ++p) {
    int darts[6], e[6];
    LocalDarts(store_.TetrahedronDart(p), darts);
    TTetrahedronParameters x;
    for (int k = 0; k < 6; ++k) {
      e[k] = store_.EdgeOf(darts[k]);
      x[static_cast<std::size_t>(k)] = lambda[static_cast<std::size_t>(e[k])];
    }
    const double p01 = x[0] * x[1], p23 = x[2] * x[3], p45 = x[4] * x[5];
    const double pairs[3] = {p01, p23, p45};
    std::array<double, 6> cof;
    IdealAngleCofactors(x, cof);
    const double faces[4] = {
        IdealTriangleQuantity(x[0], x[2], x[4]) / (2 * x[0] * x[2] * x[4]),
        IdealTriangleQuantity(x[0], x[3], x[5]) / (2 * x[0] * x[3] * x[5]),
        IdealTriangleQuantity(x[1], x[2], x[5]) / (2 * x[1] * x[2] * x[5]),
        IdealTriangleQuantity(x[1], x[3], x[4]) / (2 * x[1] * x[3] * x[4]),
    };
    const double d = IdealTriangleQuantity(p01, p23, p45);
    if (d < 0) return false;
    const double s = 2 * std::sqrt(d);
    for (int k = 0; k < 6; ++k) {
      const double r = x[static_cast<std::size_t>(k)] * (p01 + p23 + p45 - 2 * pairs[k / 2]);
      const double tk = ((faces[kEdgeFaces[k][0]] + faces[kEdgeFaces[k][1]]) * r - 2 * cof[static_cast<std::size_t>(k)]) / s;
      z[static_cast<std::size_t>(e[k])] += tk / x[static_cast<std::size_t>(k)];
    }
  }
  if (!SolveDense(m, z)) return false;
  const double v = z[static_cast<std::size_t>(edges)];
  if (!(v != 0.0) || !std::isfinite(v)) return false;
  std::vector<double> q(static_cast<std::size_t>(edges));
  for (int e = 0; e < edges; ++e) {
    lambda[static_cast<std::size_t>(e)] *= v;
    q[static_cast<std::size_t>(e)] = z[static_cast<std::size_t>(e)] / v;
  }
  std::vector<double> x(static_cast<std::size_t>(edges));
  std::vector<double> defects;
  double measure = 0;
  double c = 1.0;
  for (int halving = 0; halving < 100; ++halving, c *= 0.5) {
    ThrowIfStopRequested();
    for (int e = 0; e < edges; ++e) {
      x[static_cast<std::size_t>(e)] =
          lambda[static_cast<std::size_t>(e)] * std::exp(-kTwoPi * c * q[static_cast<std::size_t>(e)]) / (kTwoPi * c);
    }
    measure = AngleDefects(x, defects);
    if (measure > 0) break;
  }
  SetParameters(x);
  return measure > kMeasureThreshold;
}

bool THyperbolicStructureSolver::LengthNewtonStage() {
  const int edges = store_.EdgeCount();
  std::vector<double> x = Parameters();
  std::vector<double> defects;
  // Near a solution the defects add up to almost 0 and the measure's sign
  // flips with them; validity is a non-zero measure.
  path_.assign(1, x);
  pathSteps_ = 0;
  // The stage moves no tetrahedron: their edges and orientations are read once.
  const std::vector<TTetrahedronEdges> table = TetrahedronEdgeTable();
  // What the angles at x were computed from, per tetrahedron: the
  // derivatives at x start from it.
  std::vector<TTetrahedronGram> grams, trialGrams;
  double measure = std::fabs(AngleDefectsOn(table, x, defects, &grams));
  stageEnd_.known = false;
  if (measure == 0.0) return false;
  double norm = Norm(defects);
  std::vector<double> length(static_cast<std::size_t>(edges));
  for (int e = 0; e < edges; ++e) length[static_cast<std::size_t>(e)] = EdgeLength(x[static_cast<std::size_t>(e)]);
  double mu = -1;
  // Whether x is computed from length (as a trial's parameters are).
  bool fromLengths = false;
  // Scratch of the iterations, sized once: every entry is written before it
  // is read in each iteration.
  TDenseMatrix jt(edges), jtj(edges), a(edges);
  std::vector<double> g(static_cast<std::size_t>(edges)), step;
  std::vector<double> trialLength(length.size()), trial(x.size()), trialDefects;
  std::vector<double> refusedLength(length.size());
  // The norm after each iteration, for the stall test.
  std::vector<double> normHistory;
  normHistory.reserve(kLengthIterations);
  for (int iteration = 0; iteration < kLengthIterations && norm >= 1e-13; ++iteration) {
    ThrowIfStopRequested();
    // J assembled transposed: its columns are then rows, read in order.
    std::fill(jt.a.begin(), jt.a.end(), 0.0);
    AssembleAngleDerivatives(table, x, jt, true, &grams);
    // Normal equations of the least-squares step. Each product of two
    // columns once for both halves, a few products at a time; each sum
    // still runs over k from 0 up alone, so the sums are the same, term by
    // term.
    const std::size_t n = static_cast<std::size_t>(edges);
    double largest = 0;
    for (int ai = 0; ai < edges; ++ai) {
      const double* column = &jt.a[static_cast<std::size_t>(ai) * n];
      int b = ai;
      for (; b + 3 < edges; b += 4) {
        const double* o0 = &jt.a[static_cast<std::size_t>(b) * n];
        const double* o1 = o0 + n;
        const double* o2 = o1 + n;
        const double* o3 = o2 + n;
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (std::size_t k = 0; k < n; ++k) {
          const double c = column[k];
          s0 += c * o0[k];
          s1 += c * o1[k];
          s2 += c * o2[k];
          s3 += c * o3[k];
        }
        jtj(ai, b) = s0;
        jtj(b, ai) = s0;
        jtj(ai, b + 1) = s1;
        jtj(b + 1, ai) = s1;
        jtj(ai, b + 2) = s2;
        jtj(b + 2, ai) = s2;
        jtj(ai, b + 3) = s3;
        jtj(b + 3, ai) = s3;
      }
      // The columns left (at most three) two at a time, the last one with
      // the gradient entry (column . defects).
      for (; b + 1 < edges; b += 2) {
        const double* o0 = &jt.a[static_cast<std::size_t>(b) * n];
        const double* o1 = o0 + n;
        double s0 = 0, s1 = 0;
        for (std::size_t k = 0; k < n; ++k) {
          const double c = column[k];
          s0 += c * o0[k];
          s1 += c * o1[k];
        }
        jtj(ai, b) = s0;
        jtj(b, ai) = s0;
        jtj(ai, b + 1) = s1;
        jtj(b + 1, ai) = s1;
      }
      double ga = 0.0;
      if (b < edges) {
        const double* other = &jt.a[static_cast<std::size_t>(b) * n];
        double s = 0;
        for (std::size_t k = 0; k < n; ++k) {
          const double c = column[k];
          s += c * other[k];
          ga += c * defects[k];
        }
        jtj(ai, b) = s;
        jtj(b, ai) = s;
      } else {
        for (std::size_t k = 0; k < n; ++k) ga += column[k] * defects[k];
      }
      g[static_cast<std::size_t>(ai)] = ga;
      largest = std::max(largest, jtj(ai, ai));
    }
    if (mu < 0) mu = 1e-3 * largest;
    bool accepted = false;
    bool refused = false;  // refusedLength holds this iteration's last refused trial
    for (int attempt = 0; attempt < 40 && !accepted; ++attempt) {
      std::copy(jtj.a.begin(), jtj.a.end(), a.a.begin());
      for (int e = 0; e < edges; ++e) a(e, e) += mu;
      step = g;
      if (!SolveSymmetricPositive(a, step)) {
        mu = mu * 10 + 1e-12;
        continue;
      }
      for (std::size_t e = 0; e < x.size(); ++e) trialLength[e] = length[e] - step[e];
      // Where the damping has made the step too short to change any length
      // in its last bit, the trial is the one just refused, bit for bit, and
      // is refused again without its angles.
      if (refused &&
          std::memcmp(trialLength.data(), refusedLength.data(), trialLength.size() * sizeof(double)) == 0) {
        mu *= 4;
        continue;
      }
      // Once a step was accepted, x is computed from the lengths as a
      // trial's parameters are; a trial at the lengths themselves is then x,
      // bit for bit, with the same defects: its norm is not below norm, and
      // it is refused without its angles.
      if (fromLengths &&
          std::memcmp(trialLength.data(), length.data(), trialLength.size() * sizeof(double)) == 0) {
        mu *= 4;
        refusedLength.swap(trialLength);
        refused = true;
        continue;
      }
      for (std::size_t e = 0; e < x.size(); ++e) {
        const double h = std::sinh(trialLength[e] / 2);
        trial[e] = 2 * h * h;  // cosh l - 1, exact for short edges too
      }
      const double trialMeasure = std::fabs(AngleDefectsOn(table, trial, trialDefects, &trialGrams));
      const double trialNorm = trialMeasure > 0 ? Norm(trialDefects) : norm;
      if (trialMeasure > 0 && trialNorm < norm) {
        // The trial buffers are rewritten whole before their next use.
        x.swap(trial);
        // Only the start and the last point of the path are read: the
        // second entry is overwritten in place.
        if (path_.size() < 2) path_.push_back(x);
        else path_.back() = x;
        ++pathSteps_;
        length.swap(trialLength);
        defects.swap(trialDefects);
        grams.swap(trialGrams);
        norm = trialNorm;
        measure = trialMeasure;
        mu = std::max(mu / 3, 1e-15 * largest);
        accepted = true;
        fromLengths = true;
      } else {
        mu *= 4;
        refusedLength.swap(trialLength);
        refused = true;
      }
    }
    if (messages_.Verbose()) {
      const auto [lo, hi] = std::minmax_element(defects.begin(), defects.end());
      messages_.Message("K %c 0\t  [%.8f, %.8f]\t", x[0] > 0 ? '<' : (x[0] == 0 ? '=' : '>'), kTwoPi + *lo,
                        kTwoPi + *hi);
      TDenseMatrix j(edges);
      for (int r = 0; r < edges; ++r) {
        for (int c = 0; c < edges; ++c) j(r, c) = jt(c, r);
      }
      messages_.Message("index %-4d", NegativeEigenvalues(j));
      messages_.Message("step  %g\n", mu);
    }
    normHistory.push_back(norm);
    if (!accepted) break;
    if (StageStalled(normHistory, iteration, norm, measure)) break;
  }
  SetParameters(x);
  if (nearest_.parameters.empty() || norm < nearest_.norm) {
    nearest_.norm = norm;
    nearest_.parameters = x;
  }
  // Unpolished, the store holds x, whose measure and norm are known.
  if (measure > kMeasureThreshold && norm < kPolishableNorm) {
    PolishStage();
    x = Parameters();
    measure = std::fabs(AngleDefects(x, defects));
    norm = measure > 0 ? Norm(defects) : 0.0;
  }
  stageEnd_.known = true;
  stageEnd_.parameters = x;
  stageEnd_.measure = measure;
  stageEnd_.norm = norm;
  return measure > kMeasureThreshold && norm < kSolvedNorm;
}

void THyperbolicStructureSolver::AssembleAngleDerivatives(const std::vector<TTetrahedronEdges>& table,
                                                          const std::vector<double>& x, TDenseMatrix& j,
                                                          bool transposed,
                                                          const std::vector<TTetrahedronGram>* grams) const {
  const std::size_t n = static_cast<std::size_t>(j.n);
  double* const base = j.a.data();
  for (std::size_t p = 0; p < table.size(); ++p) {
    const TTetrahedronEdges& row = table[p];
    std::size_t e[6];
    TTetrahedronParameters params;
    for (std::size_t k = 0; k < 6; ++k) {
      e[k] = static_cast<std::size_t>(row.edge[k]);
      params[k] = x[e[k]];
    }
    TAngleDerivativeMatrix d;
    if (grams != nullptr) TetrahedronAngleDerivatives(params, (*grams)[p], d);
    else TetrahedronAngleDerivatives(params, d);
    // Entry (e[a], e[b]) of J gets the same terms in the same order either
    // way; only where it is stored differs.
    const std::size_t rowStride = transposed ? 1 : n, columnStride = transposed ? n : 1;
    std::size_t at[6];
    for (int b = 0; b < 6; ++b) at[b] = e[b] * columnStride;
    // A turned tetrahedron's terms are subtracted: t - v is t + (-1 v),
    // to the bit.
    if (row.orientation > 0) {
      for (int a = 0; a < 6; ++a) {
        double* const target = base + e[a] * rowStride;
        const auto& da = d[static_cast<std::size_t>(a)];
        target[at[0]] += da[0];
        target[at[1]] += da[1];
        target[at[2]] += da[2];
        target[at[3]] += da[3];
        target[at[4]] += da[4];
        target[at[5]] += da[5];
      }
    } else {
      for (int a = 0; a < 6; ++a) {
        double* const target = base + e[a] * rowStride;
        const auto& da = d[static_cast<std::size_t>(a)];
        target[at[0]] -= da[0];
        target[at[1]] -= da[1];
        target[at[2]] -= da[2];
        target[at[3]] -= da[3];
        target[at[4]] -= da[4];
        target[at[5]] -= da[5];
      }
    }
  }
}

void THyperbolicStructureSolver::PolishStage() {
  const int edges = store_.EdgeCount();
  std::vector<double> x = Parameters();
  std::vector<double> defects;
  if (AngleDefects(x, defects) == 0.0) return;
  double norm = Norm(defects);
  for (int iteration = 0; iteration < kPolishIterations && norm > 0; ++iteration) {
    ThrowIfStopRequested();
    std::vector<double> motion;
    const int columns = 3 * VertexMotionMatrix(store_, motion);
    const int order = edges + columns;
    TDenseMatrix m(order);
    TDenseMatrix j(edges);
    AssembleAngleDerivatives(TetrahedronEdgeTable(), x, j, false);
    for (int a = 0; a < edges; ++a) {
      for (int b = 0; b < edges; ++b) m(a, b) = j(a, b);
      for (int c = 0; c < columns; ++c) {
        const double v = motion[static_cast<std::size_t>(a) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
        m(a, edges + c) = v;
        m(edges + c, a) = v;
      }
    }
    const int index = messages_.Verbose() ? NegativeEigenvalues(m) : 0;
    std::vector<double> z(static_cast<std::size_t>(order), 0.0);
    std::copy(defects.begin(), defects.end(), z.begin());
    if (!SolveDense(m, z)) return;
    std::vector<double> trial(x.size()), trialDefects;
    for (std::size_t e = 0; e < x.size(); ++e) {
      const double h = std::sinh((EdgeLength(x[e]) - z[e]) / 2);
      trial[e] = 2 * h * h;
    }
    if (AngleDefects(trial, trialDefects) == 0.0) return;
    const double trialNorm = Norm(trialDefects);
    if (messages_.Verbose()) {
      const auto [lo, hi] = std::minmax_element(trialDefects.begin(), trialDefects.end());
      messages_.Message("K %c 0\t  [%.8f, %.8f]\t", trial[0] > 0 ? '<' : (trial[0] == 0 ? '=' : '>'),
                        kTwoPi + *lo, kTwoPi + *hi);
      messages_.Message("index %-4d", index);
      messages_.Message("step  1\n");
    }
    if (!(trialNorm < norm)) return;
    x = trial;
    defects = trialDefects;
    norm = trialNorm;
    SetParameters(x);
  }
}

THyperbolicOutcome THyperbolicStructureSolver::Solve() {
  if (store_.EdgeCount() == 0) return kNoEdgesOrSpherical;
  store_.ResetOrientations();
  stageEnd_.known = false;
  path_.clear();
  nearest_ = {};
  // The paths of the failed length stages, each ending where it stalled.
  std::vector<std::vector<std::vector<double>>> stalled;
  // The path is taken, not copied: every length stage starts a new one.
  auto remember = [&] {
    std::vector<double> x = Parameters();
    double norm = 0;
    if (path_.empty() || StageEndMeasure(x, norm) == 0.0) return;
    stalled.push_back(std::move(path_));
    path_.clear();
    stalled.back().push_back(std::move(x));
  };
  bool solved = IdealStage() && LengthNewtonStage();
  // Where the ideal stage finds no start (an ideal structure with equal angle
  // sums need not exist on every triangulation), the length stage, which
  // only ever lowers the defects, is tried from regular tetrahedra of a few
  // sizes.
  for (double start : {2.0, 0.5, 8.0}) {
    if (solved) break;
    remember();
    store_.SetAllParameters(start);
    solved = LengthNewtonStage();
  }
  if (!solved) {
    remember();
    for (std::size_t k = 0; k < stalled.size() && !solved && turning_; ++k) {
      solved = SolveWithTurnedTetrahedra(std::move(stalled[k]));
    }
  }
  if (!solved) {
    // Leave the nearest approach in the store: the faces where it folds
    // guide the moves that follow.
    if (!nearest_.parameters.empty()) SetParameters(nearest_.parameters);
    store_.ResetOrientations();
    stageEnd_.known = false;
    return kSolverGaveUp;
  }
  bool below = false, above = false;
  for (int e = 0; e < store_.EdgeCount(); ++e) {
    const double x = store_.Edge(e).parameter;
    below = below || x < -0.0001;
    above = above || x > 0.0001;
  }
  if (!below && above) return kHyperbolicStructureFound;
  if (below && !above) return kNoEdgesOrSpherical;
  return kNoSolutionParameters;
}

double THyperbolicStructureSolver::StageEndMeasure(const std::vector<double>& x, double& norm) const {
  if (stageEnd_.known && x.size() == stageEnd_.parameters.size() &&
      std::memcmp(x.data(), stageEnd_.parameters.data(), x.size() * sizeof(double)) == 0) {
    norm = stageEnd_.norm;
    return stageEnd_.measure;
  }
  std::vector<double> defects;
  const double measure = std::fabs(AngleDefects(x, defects));
  norm = measure > 0 ? Norm(defects) : 0.0;
  return measure;
}

double THyperbolicStructureSolver::Flatness(const std::vector<double>& x, int position) const {
  int darts[6];
  TTetrahedronAngles theta;
  if (!TetrahedronAnglesAt(store_, x, position, darts, theta)) return 0.0;
  double least = kPi;
  for (double t : theta) least = std::min(least, std::min(t, kPi - t));
  return least;
}

int THyperbolicStructureSolver::WideAngles(const std::vector<double>& x, int position) const {
  int darts[6];
  TTetrahedronAngles theta;
  if (!TetrahedronAnglesAt(store_, x, position, darts, theta)) return 0;
  int mask = 0;
  for (int k = 0; k < 6; ++k) {
    if (theta[static_cast<std::size_t>(k)] > kPi / 2) mask |= 1 << k;
  }
  return mask;
}

int THyperbolicStructureSolver::FlattestTetrahedron(const std::vector<double>& x,
                                                    const std::vector<char>& excluded) const {
  int flattest = -1;
  double least = kPi;
  for (int p = 0; p < store_.TetrahedronCount(); ++p) {
    if (excluded[static_cast<std::size_t>(p)]) continue;
    const double flatness = Flatness(x, p);
    if (flatness > 0 && flatness < least) {
      least = flatness;
      flattest = p;
    }
  }
  return flattest;
}

bool THyperbolicStructureSolver::SolveWithTurnedTetrahedra(std::vector<std::vector<double>> path) {
  const int count = store_.TetrahedronCount();
  std::vector<char> turned(static_cast<std::size_t>(count), 0);
  const int turns = std::min(count, kMostTurnedTetrahedra);
  for (int turn = 0; turn < turns && !path.empty(); ++turn) {
    ThrowIfStopRequested();
    const int p = FlattestTetrahedron(path.back(), turned);
    if (p < 0) break;
    turned[static_cast<std::size_t>(p)] = 1;
    // Turned where it lies flat, the tetrahedron's angles hardly move the
    // sums, but its angles change infinitely fast with the lengths there; so
    // the length stage restarts from points on the segment from the start of
    // the path to where it stalled, at which the tetrahedron is not yet
    // quite flat (found by bisection, a few flatnesses).
    const int dart = store_.TetrahedronDart(p);
    const std::vector<double>& from = path.front();
    const std::vector<double>& to = path.back();
    std::vector<double> point(to.size());
    auto blend = [&](double t) {
      for (std::size_t e = 0; e < point.size(); ++e) point[e] = (1 - t) * from[e] + t * to[e];
      return Flatness(point, p);
    };
    // The turn goes on from the path that got nearest to a solution.
    std::vector<std::vector<double>> nearest;
    double nearestNorm = 0;
    int nearestMask = 0;
    for (double flatness : kRestartFlatness) {
      double low = 0, high = 1;
      if (blend(low) < flatness) continue;
      for (int halving = 0; halving < 40; ++halving) {
        const double middle = (low + high) / 2;
        (blend(middle) >= flatness ? low : high) = middle;
      }
      blend(low);
      // Turned, the tetrahedron's angle theta at an edge adds -theta, up to
      // a whole turn: 2 pi - theta for the angles near pi, so that the sums
      // change little where it is turned, and the sums stay continuous
      // while it moves (the whole turn is fixed here, not chosen anew).
      store_.SetOrientation(dart, -1, WideAngles(point, p));
      stageEnd_.known = false;
      SetParameters(point);
      const bool ok = LengthNewtonStage();
      if (ok) return true;
      const std::vector<double> x = Parameters();
      double norm = 0;
      if (StageEndMeasure(x, norm) != 0.0 && (nearest.empty() || norm < nearestNorm)) {
        nearest = std::move(path_);  // the next length stage starts a new path
        path_.clear();
        nearest.push_back(x);
        nearestNorm = norm;
        nearestMask = store_.WideAngleMask(dart);
      }
    }
    if (nearest.size() < 2) break;
    path = std::move(nearest);
    store_.SetOrientation(dart, -1, nearestMask);
    stageEnd_.known = false;
  }
  store_.ResetOrientations();
  stageEnd_.known = false;
  return false;
}
