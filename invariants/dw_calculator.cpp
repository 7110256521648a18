#include "invariants/dw_calculator.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "foundation/limit_clock.h"
#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "invariants/dw_detail_classes.h"
#include "invariants/dw_pre_reductions.h"
#include "invariants/dw_tree_sum.h"
#include "invariants/dw_union_find.h"
#include "model/detail.h"
#include "model/details_description.h"
#include "model/object_header.h"
#include "model/spine.h"

namespace {

// The four faces of a detail sorted by their corner numbers, equal numbers
// keeping their face order (a stable insertion sort).
std::array<int, 4> FacesByCornerNumber(const std::array<int, 4>& corner) {
  std::array<int, 4> faces = {0, 1, 2, 3};
  for (std::size_t i = 1; i < 4; ++i) {
    for (std::size_t j = i; j > 0 && corner[static_cast<std::size_t>(faces[j])] <
                                         corner[static_cast<std::size_t>(faces[j - 1])];
         --j) {
      std::swap(faces[j], faces[j - 1]);
    }
  }
  return faces;
}

}  // namespace

void TDWCalculator::Setup(TSpine& spine) {
  if (spine.Next() != nullptr) throw std::invalid_argument("the spine is not connected");
  if (spine.IsSpecial(0) == 0) throw std::invalid_argument("the spine is not special");
  TDetailsDescription description;
  if (description.FromSpine(spine) == 0) {
    throw std::invalid_argument("the spine is not special or its details are incomplete");
  }
  // A spine built afresh from the details, so that every detail edge knows
  // its cell (the edge value is the cell's place in the object list).
  TSpine dual;
  {
    TSuppressObjectNamesScope numbersOnly(1);
    if (description.BuildSpine(dual, 1) == 0) {
      throw std::invalid_argument("the details of the spine are incomplete");
    }
  }
  const TDWDetailClasses classes(description);
  cornerClasses_ = classes.CornerClassCount();
  sphereClasses_ = classes.SphereCornerClassCount();

  cells_.Clear();
  const int edgeCount = cells_.Load(dual);
  // The three passages of every edge, from the boundary words in table order.
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(edgeCount) + 1);
  for (int c = 0; c < cells_.Count(); ++c) {
    for (std::int32_t signedEdge : cells_.Cell(static_cast<unsigned>(c))->edges) {
      const auto e = static_cast<std::size_t>(std::abs(signedEdge));
      if (e >= 1 && e < rows.size()) rows[e].push_back(c);
    }
  }
  TDWSumShape shape;
  shape.cellCount = cells_.Count();
  for (std::size_t e = 1; e < rows.size(); ++e) {
    if (rows[e].size() != 3) throw std::invalid_argument("the spine is not special");
    shape.edges.push_back({rows[e][0], rows[e][1], rows[e][2]});
  }
  edgeCount_ = edgeCount;

  // Corner numbers and the ordered triples, detail by detail.
  std::unordered_map<int, int> cellOrdinal;  // object-list place -> cell position in spine order
  for (int i = 0, ordinal = 0; i < dual.Objects().Count(); ++i) {
    if (ObjectKind(dual.Objects().At(i)) == kCellKind) cellOrdinal.emplace(i, ordinal++);
  }
  TUnionFind joined(static_cast<std::size_t>(std::max(cornerClasses_, 1)));
  shape.fixedZero.assign(static_cast<std::size_t>(cells_.Count()), 0);
  corners_.assign(static_cast<std::size_t>(classes.DetailCount()), {});
  triples_.assign(static_cast<std::size_t>(classes.DetailCount()), {});
  for (int v = 0; v < classes.DetailCount(); ++v) {
    std::array<int, 4>& corner = corners_[static_cast<std::size_t>(v)];
    for (int f = 0; f < 4; ++f) corner[static_cast<std::size_t>(f)] = classes.Corner(v, f);
    const std::array<int, 4> s = FacesByCornerNumber(corner);
    for (std::size_t k = 1; k < 4; ++k) {
      if (corner[static_cast<std::size_t>(s[k])] == corner[static_cast<std::size_t>(s[k - 1])]) {
        throw std::invalid_argument(
            "two corners of a dual tetrahedron lie in one vertex class (the spine is not reduced)");
      }
    }
    // The cell on the tetrahedron edge that faces a and b share.
    auto cellOn = [&](int a, int b) {
      const int value = TDetail::EdgeValue(classes.Detail(v), a, SharedEdgePosition(a, b));
      auto found = cellOrdinal.find(value);
      if (found == cellOrdinal.end()) throw std::invalid_argument("a detail edge has no cell");
      return found->second;
    };
    // Faces s2, s3 share the edge from the first corner to the second,
    // s0, s3 the one from the second to the third, s0, s1 the last.
    triples_[static_cast<std::size_t>(v)] = {cellOn(s[2], s[3]), cellOn(s[0], s[3]),
                                             cellOn(s[0], s[1])};
    // A spanning forest of the vertex classes, cell by cell (the cell on the
    // edge that faces a and b share joins the corners of the other two).
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        const std::array<int, 2> ends = ComplementaryFacePair(a, b);
        const int from = joined.Find(corner[static_cast<std::size_t>(ends[0])]);
        const int to = joined.Find(corner[static_cast<std::size_t>(ends[1])]);
        if (from == to) continue;
        joined.Join(from, to);
        shape.fixedZero[static_cast<std::size_t>(cellOn(a, b))] = 1;
      }
    }
  }
  // Gauge: on a closed manifold a coboundary changes no weight, and every
  // class of cocycles modulo coboundaries holds exactly one cocycle that is 0
  // on the forest's cells, so those cells can be held at 0 and the sum
  // multiplied by the 2^(b-1) coboundaries. With boundary all cells run: the
  // same holds there, but the sum over every cocycle is what shows it (the
  // tests compare it with 2^(b-1) times the cohomology route's sum over the
  // classes), and the cusped census manifolds cost a fraction of a second.
  if (IsClosed() && cornerClasses_ > 0) {
    shape.gaugeFactorLog2 = cornerClasses_ - 1;
  } else {
    shape.fixedZero.assign(static_cast<std::size_t>(cells_.Count()), 0);
  }
  shape.triples = triples_;
  treeSum_ = std::make_shared<const TDWTreeSum>(std::move(shape));
}

TDWCalculator::TStatus TDWCalculator::Compute(int timeLimitMs) {
  // On the clock of the search limits: the sum ends at the same place
  // however busy the machine is.
  const TLimitWorkBudget budget(timeLimitMs);
  sum_ = 0;
  TStatus status = kDone;
  // Polled every few thousand steps of the sum.
  const TDWTreeSum::TPoll poll = [&] {
    if (IsStopRequested()) {
      status = kStopped;
      return false;
    }
    if (budget.Spent()) {
      timeLimitWord_ = timeLimitMs;
      status = kTimedOut;
      return false;
    }
    return true;
  };
  std::optional<mpz_class> sum = treeSum_->Sum(poll);
  if (!sum) return status;
  sum_ = std::move(*sum);
  return kDone;
}
