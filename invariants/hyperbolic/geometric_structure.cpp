/*
 * Decides whether the store's shape parameters give a geometric hyperbolic structure: every
 * tetrahedron must be positively oriented with positive parameters and angles at least
 * kGeometricAngleMargin from 0 and pi, and the angles around each edge must total close to 2 pi.
 */
#include "invariants/hyperbolic/geometric_structure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/stop_poll.h"
#include "invariants/hyperbolic/tetrahedron_formulas.h"
#include "invariants/hyperbolic/triangulation_store.h"

bool IsGeometricHyperbolicStructure(const TTriangulationStore& store) {
  // An empty store never counts as a structure.
  if (store.TetrahedronCount() == 0) return false;
  std::vector<double> sums(static_cast<std::size_t>(store.EdgeCount()), 0.0);
  TStopPoll poll(256);
  for (int p = 0; p < store.TetrahedronCount(); ++p) {
    poll.Step();
    const int d = store.TetrahedronDart(p);
    if (store.Orientation(d) < 0) return false;
    // The local edges in parameter order (see TetrahedronParameters).
    const int r1 = RotateDart(d, 1), r2 = RotateDart(d, 2);
    const int darts[6] = {d, d ^ 2, r1, r1 ^ 2, r2, r2 ^ 2};
    const TTetrahedronParameters x = store.TetrahedronParameters(d);
    for (double value : x) {
      // Written as !(value > 0) so that a NaN parameter is rejected too.
      if (!(value > 0)) return false;
    }
    TTetrahedronAngles theta;
    if (!TetrahedronAngles(x, theta)) return false;
    for (int k = 0; k < 6; ++k) {
      const double t = theta[static_cast<std::size_t>(k)];
      if (!(std::min(t, kPi - t) >= kGeometricAngleMargin)) return false;
      sums[static_cast<std::size_t>(store.EdgeOf(darts[k]))] += t;
    }
  }
  double norm = 0;
  // Edge sums of 2 pi + 0.01 and 2 pi − 0.01 give a norm of sqrt(0.0002), about 0.014.
  for (double s : sums) norm += (s - 2 * kPi) * (s - 2 * kPi);
  return std::sqrt(norm) < kGeometricDefectNorm;
}
