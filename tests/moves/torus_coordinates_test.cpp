// Coordinates on torus boundaries, and the moves carrying them along.
#include "moves/torus_coordinates.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stop_flags.h"
#include "foundation/stop_poll.h"
#include "model/cell.h"
#include "model/complex.h"
#include "model/edge.h"
#include "model/spine.h"
#include "model/thickcell.h"
#include "model/thickedge.h"
#include "moves/cell_reductions.h"
#include "moves/collapsing.h"
#include "moves/move_types.h"
#include "shell/document_spine.h"
#include "shell/options.h"
#include "support/cell_holes.h"
#include "support/model_heap.h"
#include "support/spine_checker.h"
#include "support/thick_spine_support.h"

namespace {

// Two tetrahedra glued by odd maps into an orientable manifold with one torus
// boundary.
const char* const kTorusDetails =
    "Details:\n"
    "A1 = 1: A1_2 {2 1 3} 2: A1_1 {2 1 3} 3: B2_1 {2 1 3} 4: B2_2 {1 3 2}\n"
    "B2 = 1: A1_3 {2 1 3} 2: A1_4 {1 3 2} 3: B2_4 {1 3 2} 4: B2_3 {1 3 2}\n";

std::vector<int> AllLabels(TSpine& spine) {
  std::vector<int> labels;
  for (TSpine* s = &spine; s != nullptr; s = s->Next())
    for (int i = 0; i < s->BoundaryCount(); ++i) {
      TObjectManager& objects = s->BoundarySurfaceAt(i)->Objects();
      for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e))
        for (int k = 0; k < 4; ++k) labels.push_back(TEdge::Label(e, k));
    }
  return labels;
}

// Every torus of the chain carries curves 0 and 1, and nothing in 2 and 3.
void ExpectBasesOnTori(TSpine& spine) {
  for (TSpine* s = &spine; s != nullptr; s = s->Next())
    for (int i = 0; i < s->BoundaryCount(); ++i) {
      TComplex& surface = *s->BoundarySurfaceAt(i);
      if (s->BoundarySurfaceClass(&surface) != 2) {
        EXPECT_TRUE(surface.AllEdgeLabelsZero());
        continue;
      }
      bool curve0 = false;
      bool curve1 = false;
      TObjectManager& objects = surface.Objects();
      for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
        curve0 = curve0 || TEdge::Label(e, 0) != 0;
        curve1 = curve1 || TEdge::Label(e, 1) != 0;
        EXPECT_EQ(TEdge::Label(e, 2), 0);
        EXPECT_EQ(TEdge::Label(e, 3), 0);
      }
      EXPECT_TRUE(curve0 && curve1);
    }
}

TEST(TorusCoordinatesTest, ATorusGetsABasisOnceAndKeepsIt) {
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedDetails(spine, kTorusDetails));
  ASSERT_EQ(spine.CountBoundaries(2), 1);
  TSpineChecker checker(spine);
  SetBoundaryCoordinates(spine);
  ExpectBasesOnTori(spine);
  EXPECT_TRUE(checker.Check(spine));
  const std::vector<int> labels = AllLabels(spine);
  SetBoundaryCoordinates(spine);
  EXPECT_EQ(AllLabels(spine), labels);
}

TEST(TorusCoordinatesTest, SpinesWithoutTorusOrNotThickenedGetNoLabels) {
  TScopedModelHeap heap;
  TSpine closed;
  ASSERT_TRUE(LoadThickenedSpine(closed, "cMcabbjaj"));
  SetBoundaryCoordinates(closed);
  for (int label : AllLabels(closed)) EXPECT_EQ(label, 0);
  TSpine exterior;
  ASSERT_TRUE(LoadThickenedDetails(exterior, kTorusDetails));
  exterior.SetSourceKind(kSourceLinkExterior);  // its tori get their curves from the link
  SetBoundaryCoordinates(exterior);
  for (int label : AllLabels(exterior)) EXPECT_EQ(label, 0);
}

// Random orientable gluings give tori (and several of them) in every way.
TEST(TorusCoordinatesTest, EveryTorusOfRandomSpinesGetsABasis) {
  int tori = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE(seed);
    TScopedModelHeap heap;
    TSpine spine;
    if (!LoadRandomThickenedSpine(spine, 2 + static_cast<int>(seed % 7), seed)) continue;
    int count = 0;
    for (TSpine* s = &spine; s != nullptr; s = s->Next()) count += s->CountBoundaries(2);
    if (count == 0) continue;
    tori += count;
    TSpineChecker checker(spine);
    SetBoundaryCoordinates(spine);
    ExpectBasesOnTori(spine);
    EXPECT_TRUE(checker.Check(spine));
  }
  EXPECT_GT(tori, 5);
}

// Two copies of the one-torus manifold side by side: a chain of two
// components, whose tori are related without a thick cell between them.
TEST(TorusCoordinatesTest, ToriOfSeveralComponentsEachGetABasis) {
  std::string twice = kTorusDetails;
  twice += "C3 = 1: C3_2 {2 1 3} 2: C3_1 {2 1 3} 3: D4_1 {2 1 3} 4: D4_2 {1 3 2}\n"
           "D4 = 1: C3_3 {2 1 3} 2: C3_4 {1 3 2} 3: D4_4 {1 3 2} 4: D4_3 {1 3 2}\n";
  TScopedModelHeap heap;
  TSpine spine;
  ASSERT_TRUE(LoadThickenedDetails(spine, twice.c_str()));
  ASSERT_NE(spine.Next(), nullptr);
  TSpineChecker checker(spine);
  SetBoundaryCoordinates(spine);
  ExpectBasesOnTori(spine);
  EXPECT_TRUE(checker.Check(spine));
}

// The curves stay closed and a basis through cuts, collapsings and reductions.
TEST(TorusCoordinatesTest, CollapsingsCarryTheCoordinates) {
  InitMoveOrderTable();
  int collapsed = 0;
  for (unsigned seed = 0; seed <= 30; ++seed) {
    TScopedModelHeap heap;
    TSpine original;
    bool loaded = seed == 0 ? LoadThickenedDetails(original, kTorusDetails)
                            : LoadRandomThickenedSpine(original, 3 + static_cast<int>(seed % 3), seed);
    if (!loaded || original.CountBoundaries(2) == 0) continue;
    SetBoundaryCoordinates(original);
    ForEachCellHole(original, seed, [&](TSpine& spine, TSpineChecker& checker) {
      for (int step = 0; step < 40; ++step) {
        int cell = FindReductionCell(spine);
        if (cell == -1) break;
        ASSERT_EQ(PerformCellReduction(spine, cell, nullptr, nullptr), 1);
        ++collapsed;
        ASSERT_TRUE(checker.Check(spine));
      }
      RunCellReductions(spine);
      ASSERT_TRUE(checker.Check(spine));
    });
  }
  EXPECT_GT(collapsed, 0);
}

// The coherence of the bases of several tori, seen from outside the rule.
//
// The curves on the boundary of M that bound in M (rationally) form a
// Lagrangian subspace L of H_1(dM; Q) for the intersection form of dM with
// the orientation M induces: two surfaces with those boundaries meet in arcs,
// whose ends on dM cancel. On a torus whose basis (c1, c2) agrees with that
// orientation the form is x1 y2 - x2 y1 in the basis coordinates; on one whose
// basis disagrees it is the negative. So the bases are coherent exactly when
// the form with the same sign on every torus vanishes on L.
//
// L is found on the spine P, onto which M collapses: every edge of a boundary
// surface is a side of a thick edge, parallel to its spine edge, so a curve
// on dM projects to a 1-cycle of P, and it bounds in M when that cycle is a
// rational combination of the boundaries of the cells of P.
class TBoundingCurves {
 public:
  // The projected cycles of the two curves of every torus, in surface order.
  explicit TBoundingCurves(TSpine& spine) {
    std::map<const TObjectHeader*, int> edgeIndex;
    TObjectManager& objects = spine.Objects();
    for (TObjectHeader* e = objects.First(kEdgeKind); e != nullptr; e = objects.Next(e)) {
      edgeIndex.emplace(e, static_cast<int>(edges_.size()));
      edges_.push_back(e);
    }
    std::map<const TObjectHeader*, int> sideOf;
    for (TObjectHeader* t = objects.First(kThickEdgeKind); t != nullptr; t = objects.Next(t))
      for (int k = 0; k < 3; ++k)
        sideOf[TThickEdge::Side(t, k).Object()] = edgeIndex.at(TThickEdge::Edge(t).Object());
    for (TObjectHeader* c = objects.First(kCellKind); c != nullptr; c = objects.Next(c)) {
      std::vector<mpq_class> column(edges_.size(), 0);
      for (int i = 0; i < TCell::BoundaryLength(c); ++i)
        column[static_cast<std::size_t>(edgeIndex.at(TCell::EdgeAt(c, i).Object()))] +=
            TCell::DirectionAt(c, i) == 1 ? 1 : -1;
      columns_.push_back(column);
    }
    for (int i = 0; i < spine.BoundaryCount(); ++i) {
      TComplex& surface = *spine.BoundarySurfaceAt(i);
      if (spine.BoundarySurfaceClass(&surface) != 2) continue;
      ++tori_;
      for (int curve = 0; curve < 2; ++curve) {
        std::vector<mpq_class> column(edges_.size(), 0);
        TObjectManager& sides = surface.Objects();
        for (TObjectHeader* e = sides.First(kEdgeKind); e != nullptr; e = sides.Next(e))
          column[static_cast<std::size_t>(sideOf.at(e))] += TEdge::Label(e, curve);
        columns_.push_back(column);
      }
    }
  }

  int Tori() const { return tori_; }

  // Whether every projected curve is a cycle of P (a check of the projection).
  bool CurvesAreCycles() const {
    for (std::size_t c = columns_.size() - 2 * static_cast<std::size_t>(tori_); c < columns_.size(); ++c) {
      std::map<const TObjectHeader*, mpq_class> boundary;
      for (std::size_t e = 0; e < edges_.size(); ++e) {
        boundary[TEdge::End(edges_[e], 2).Object()] += columns_[c][e];
        boundary[TEdge::End(edges_[e], 1).Object()] -= columns_[c][e];
      }
      for (const auto& [vertex, value] : boundary)
        if (value != 0) return false;
    }
    return true;
  }

  // A basis of L, in the coordinates (torus 1 c1, c2, torus 2 c1, c2, ...).
  std::vector<std::vector<mpq_class>> Bounding() const {
    // The null space of [cell boundaries | curves], by reduced row echelon form.
    const std::size_t rows = edges_.size();
    const std::size_t cols = columns_.size();
    std::vector<std::vector<mpq_class>> m(rows, std::vector<mpq_class>(cols));
    for (std::size_t c = 0; c < cols; ++c)
      for (std::size_t r = 0; r < rows; ++r) m[r][c] = columns_[c][r];
    std::vector<int> pivotOf(cols, -1);
    std::size_t rank = 0;
    for (std::size_t c = 0; c < cols && rank < rows; ++c) {
      std::size_t p = rank;
      while (p < rows && m[p][c] == 0) ++p;
      if (p == rows) continue;
      std::swap(m[p], m[rank]);
      const mpq_class lead = m[rank][c];
      for (mpq_class& x : m[rank]) x /= lead;
      for (std::size_t r = 0; r < rows; ++r) {
        if (r == rank || m[r][c] == 0) continue;
        const mpq_class factor = m[r][c];
        for (std::size_t k = 0; k < cols; ++k) m[r][k] -= factor * m[rank][k];
      }
      pivotOf[c] = static_cast<int>(rank++);
    }
    const std::size_t first = cols - 2 * static_cast<std::size_t>(tori_);
    std::vector<std::vector<mpq_class>> basis;
    for (std::size_t free = 0; free < cols; ++free) {
      if (pivotOf[free] >= 0) continue;
      std::vector<mpq_class> x(cols, 0);
      x[free] = 1;
      for (std::size_t c = 0; c < cols; ++c)
        if (pivotOf[c] >= 0) x[c] = -m[static_cast<std::size_t>(pivotOf[c])][free];
      std::vector<mpq_class> curves(x.begin() + static_cast<std::ptrdiff_t>(first), x.end());
      bool zero = true;
      for (const mpq_class& v : curves) zero = zero && v == 0;
      if (!zero) basis.push_back(curves);
    }
    return basis;
  }

  // The intersection form with the sign signs[t] on torus t.
  static mpq_class Form(const std::vector<mpq_class>& x, const std::vector<mpq_class>& y,
                        const std::vector<int>& signs) {
    mpq_class sum = 0;
    for (std::size_t t = 0; t < signs.size(); ++t)
      sum += signs[t] * (x[2 * t] * y[2 * t + 1] - x[2 * t + 1] * y[2 * t]);
    return sum;
  }

  // Whether the form with these signs vanishes on L.
  static bool Vanishes(const std::vector<std::vector<mpq_class>>& bounding, const std::vector<int>& signs) {
    for (const auto& x : bounding)
      for (const auto& y : bounding)
        if (Form(x, y, signs) != 0) return false;
    return true;
  }

 private:
  std::vector<TObjectHeader*> edges_;
  std::vector<std::vector<mpq_class>> columns_;  // cells, then the curves
  int tori_ = 0;
};

// Two-cusped census manifolds (all with H_1 = Z + Z): after
// SetBoundaryCoordinates the form with one sign on every torus vanishes on the
// bounding curves. Where a manifold can tell (the form with the second torus
// negated does not vanish: five of the six), this catches a wrong rule; the
// bases as first chosen, before they are related, disagree on two of them, so
// the negation is exercised.
TEST(TorusCoordinatesTest, LabelOneOfADisagreeingTorusIsNegatedSoThatTheBasesAreCoherent) {
  const char* const census[] = {"fLAPcacceeennjksb",         "hLLLQkacfgfgfgjkgkkgkk",
                                "iLAwMPcbcbdfghhhxxnqwdisw", "iLALLQccbbeghhhgqhknqgjkj",
                                "iLLAMMccedefgghhiinamfsun", "iLLPPMcccdfggghhqjshwcjhw"};
  int telling = 0;
  int disagreeingAtFirst = 0;
  for (const char* signature : census) {
    SCOPED_TRACE(signature);
    TScopedModelHeap heap;
    TSpine spine;
    ASSERT_TRUE(LoadThickenedSpine(spine, signature));
    ASSERT_EQ(spine.Next(), nullptr);
    ASSERT_EQ(spine.CountBoundaries(2), 2);
    ASSERT_EQ(spine.BoundaryCount(), 2);
    TSpineChecker checker(spine);
    // The bases as chosen, each torus on its own.
    TSpine unrelated;
    spine.CopyTo(unrelated);
    for (int i = 0; i < unrelated.BoundaryCount(); ++i)
      SetTorusCoordinates(unrelated, *unrelated.BoundarySurfaceAt(i));
    SetBoundaryCoordinates(spine);
    ASSERT_TRUE(checker.Check(spine));
    const TBoundingCurves curves(spine);
    ASSERT_TRUE(curves.CurvesAreCycles());
    const std::vector<std::vector<mpq_class>> bounding = curves.Bounding();
    const std::vector<int> same(static_cast<std::size_t>(curves.Tori()), 1);
    EXPECT_TRUE(TBoundingCurves::Vanishes(bounding, same));
    bool tells = false;
    for (std::size_t t = 1; t < same.size(); ++t) {
      std::vector<int> flipped = same;
      flipped[t] = -1;
      tells = tells || !TBoundingCurves::Vanishes(bounding, flipped);
    }
    if (!tells) continue;
    ++telling;
    const TBoundingCurves first(unrelated);
    if (!TBoundingCurves::Vanishes(first.Bounding(), same)) ++disagreeingAtFirst;
  }
  EXPECT_GE(telling, 3);
  EXPECT_GE(disagreeingAtFirst, 1);
}

// A spine with four large torus boundaries (the star form's tori grow with
// its first number): the curves are drawn and related in time linear in the
// tori. A stop in the middle takes back every curve drawn, so that the tori
// are left without coordinates and get them, the same ones, when asked again.
TEST(TorusCoordinatesTest, AStopLeavesLargeToriWithoutCurvesAndTheNextRunDrawsTheSame) {
  TDocumentSpine document;
  TDocumentSpine::TScope scope(document);
  ASSERT_EQ(document.ParseDocumentText("heegaard * 1001 0 0 1 2 2", TOptionValues{}), 1);
  document.EnsureThickened();
  TSpine& spine = document.Spine();
  ASSERT_EQ(spine.CountBoundaries(2), 4);
  const std::vector<int> drawn = AllLabels(spine);
  auto clearAll = [](TSpine& s) {
    for (TSpine* c = &s; c != nullptr; c = c->Next())
      for (int i = 0; i < c->BoundaryCount(); ++i) c->BoundarySurfaceAt(i)->ResetEdgeLabels(-1);
  };
  clearAll(spine);
  const std::vector<int> none(drawn.size(), 0);
  {
    std::atomic<int> stop{1};
    TStopFlagScope stopScope(&stop);
    EXPECT_THROW(SetBoundaryCoordinates(spine), TComputationStopped);
  }
  EXPECT_EQ(AllLabels(spine), none);
  SetBoundaryCoordinates(spine);
  EXPECT_EQ(AllLabels(spine), drawn);
  ExpectBasesOnTori(spine);
}

}  // namespace
