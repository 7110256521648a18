#include "invariants/hyperbolic/dense_linear_solve.h"

#include <cmath>
#include <utility>

#include "foundation/stop_poll.h"

bool SolveDense(TDenseMatrix& m, std::vector<double>& rhs) {
  const int n = m.n;
  TStopPoll poll(64);
  for (int k = 0; k < n; ++k) {
    poll.Step();
    int pivot = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::fabs(m(i, k)) > std::fabs(m(pivot, k))) pivot = i;
    }
    if (m(pivot, k) == 0.0) return false;
    if (pivot != k) {
      for (int j = 0; j < n; ++j) std::swap(m(k, j), m(pivot, j));
      std::swap(rhs[static_cast<std::size_t>(k)], rhs[static_cast<std::size_t>(pivot)]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double f = m(i, k) / m(k, k);
      if (f == 0.0) continue;
      for (int j = k; j < n; ++j) m(i, j) -= f * m(k, j);
      rhs[static_cast<std::size_t>(i)] -= f * rhs[static_cast<std::size_t>(k)];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    double s = rhs[static_cast<std::size_t>(k)];
    for (int j = k + 1; j < n; ++j) s -= m(k, j) * rhs[static_cast<std::size_t>(j)];
    rhs[static_cast<std::size_t>(k)] = s / m(k, k);
  }
  return true;
}

bool SolveSymmetricPositive(TDenseMatrix& m, std::vector<double>& rhs) {
  // Column by column (left-looking): L(i, j) = (m(i, j) - sum over k < j of
  // L(i, k) L(j, k)) / L(j, j). The forward substitution L y = rhs is the
  // same recurrence with rhs as one more row (y_j = (rhs_j - sum L(j, k)
  // y_k) / L(j, j)), so it runs in step j too. Each sum is still taken
  // alone over k from 0 up; only the reads of row j are shared, by the
  // diagonal, y_j and the rows below, a few at a time.
  const int n = m.n;
  const std::size_t stride = static_cast<std::size_t>(n);
  double* const y = rhs.data();
  TStopPoll poll(64);
  for (int j = 0; j < n; ++j) {
    poll.Step();
    double* const rj = m.a.data() + static_cast<std::size_t>(j) * stride;
    double d = rj[j];
    double yj = y[j];
    int i = j + 1;
    if (i + 1 < n) {
      double* const r0 = rj + stride;
      double* const r1 = r0 + stride;
      double s0 = r0[j], s1 = r1[j];
      for (int k = 0; k < j; ++k) {
        const double b = rj[k];
        d -= b * b;
        yj -= b * y[k];
        s0 -= r0[k] * b;
        s1 -= r1[k] * b;
      }
      if (!(d > 0)) return false;
      d = std::sqrt(d);
      r0[j] = s0 / d;
      r1[j] = s1 / d;
      i += 2;
    } else {
      for (int k = 0; k < j; ++k) {
        const double b = rj[k];
        d -= b * b;
        yj -= b * y[k];
      }
      if (!(d > 0)) return false;
      d = std::sqrt(d);
    }
    rj[j] = d;
    y[j] = yj / d;
    for (; i + 3 < n; i += 4) {
      double* const r0 = m.a.data() + static_cast<std::size_t>(i) * stride;
      double* const r1 = r0 + stride;
      double* const r2 = r1 + stride;
      double* const r3 = r2 + stride;
      double s0 = r0[j], s1 = r1[j], s2 = r2[j], s3 = r3[j];
      for (int k = 0; k < j; ++k) {
        const double b = rj[k];
        s0 -= r0[k] * b;
        s1 -= r1[k] * b;
        s2 -= r2[k] * b;
        s3 -= r3[k] * b;
      }
      r0[j] = s0 / d;
      r1[j] = s1 / d;
      r2[j] = s2 / d;
      r3[j] = s3 / d;
    }
    for (; i + 1 < n; i += 2) {
      double* const r0 = m.a.data() + static_cast<std::size_t>(i) * stride;
      double* const r1 = r0 + stride;
      double s0 = r0[j], s1 = r1[j];
      for (int k = 0; k < j; ++k) {
        const double b = rj[k];
        s0 -= r0[k] * b;
        s1 -= r1[k] * b;
      }
      r0[j] = s0 / d;
      r1[j] = s1 / d;
    }
    if (i < n) {
      double* const r0 = m.a.data() + static_cast<std::size_t>(i) * stride;
      double s0 = r0[j];
      for (int k = 0; k < j; ++k) s0 -= r0[k] * rj[k];
      r0[j] = s0 / d;
    }
  }
  // L^T z = y, from the last row up (column i of L read downward).
  for (int i = n - 1; i >= 0; --i) {
    double s = y[i];
    const double* column = m.a.data() + static_cast<std::size_t>(i + 1) * stride + static_cast<std::size_t>(i);
    for (int k = i + 1; k < n; ++k, column += stride) s -= *column * y[k];
    y[i] = s / m(i, i);
  }
  return true;
}
