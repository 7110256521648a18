// The steps around the canonical search of compound codes: the normal form
// of the molecule, the numbering of its atoms and the orders tried, the
// comparison records of its edges.
#include <gtest/gtest.h>

#include <vector>

#include "model/vertex.h"
#include "molecule_fixture.h"
#include "recognition/atom_numbering.h"
#include "recognition/compound_code.h"
#include "recognition/molecule_code.h"
#include "recognition/molecule_tools.h"
#include "support/model_heap.h"

TEST(AtomOrdering, ThreeAtomsByExchangesMoreInLexicographicOrder) {
  auto all = [](int k) {
    std::vector<std::vector<int>> orders;
    TAtomOrdering ordering(k);
    do orders.push_back(ordering.Order());
    while (ordering.Next());
    return orders;
  };
  EXPECT_EQ(all(1), (std::vector<std::vector<int>>{{0}}));
  EXPECT_EQ(all(2), (std::vector<std::vector<int>>{{0, 1}, {1, 0}}));
  EXPECT_EQ(all(3), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 1}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {1, 0, 2}}));
  const std::vector<std::vector<int>> four = all(4);
  ASSERT_EQ(four.size(), 24U);
  EXPECT_EQ(four[1], (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(four[6], (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(four.back(), (std::vector<int>{3, 2, 1, 0}));
}

// Open tori with coordinates keep their numbers; every other atom is
// numbered after the greatest of them, one number for each code, advanced
// by the atoms of each code.
TEST(AtomNumbering, EqualCodesShareANumberAfterTheOpenToriThatKeepTheirs) {
  TScopedModelHeap heap;
  TObjectTable t;
  THandle big = SeifertAtom(t, kBaseDisk, {{2, 1}, {5, 2}});
  THandle small1 = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
  THandle small2 = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
  THandle kept(t.NewAtom(kVirtualAtom));
  THandle forgotten(t.NewAtom(kVirtualAtom));
  ObjectSetNumber(kept, 7);
  Glue(t, kept, big, 1, 0, 0, 1, kVirtualMoleculeEdge);
  Glue(t, forgotten, small1, 0, 0, 0, 0, kVirtualMoleculeEdge);
  NumberAtomsByPieceCode(t);
  EXPECT_EQ(ObjectNumber(kept), 7);
  EXPECT_EQ(ObjectNumber(forgotten), 8);  // the least code: an open torus
  EXPECT_EQ(ObjectNumber(small1), 9);
  EXPECT_EQ(ObjectNumber(small2), 9);
  EXPECT_EQ(ObjectNumber(big), 11);
}

TEST(EdgeRecord, EndsThenTheGluingBySizeAbsoluteAndNegated) {
  TScopedModelHeap heap;
  TObjectTable t;
  THandle table(t.NewAtom(kExceptionalAtom));
  THandle s = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
  THandle open(t.NewAtom(kVirtualAtom));
  Glue(t, open, table, 0, 0, 0, 0, kVirtualMoleculeEdge);
  THandle e = Glue(t, table, s, 3, -2, 1, -1);
  ObjectSetNumber(table, 4);
  ObjectSetNumber(s, 2);
  TEdgeRecord r;
  BuildEdgeRecord(r, e);
  // A true edge; end 1 the table atom (two tori, this edge at its second
  // place); end 2 the Seifert atom (one edge end, no table torus); the
  // determinant -1; Euclid steps of (3 + 2, 1 + 1) = (5, 2): 2 + 2 = 4.
  EXPECT_EQ(r, (TEdgeRecord{1, 4, 2, 1, 2, 1, kNotTableTorus, -1, 4, 3, 2, 1, 1, -3, 2, -1, 1}));
  TEdgeRecord virtualRecord;
  BuildEdgeRecord(virtualRecord, TVertex::EdgeAt(open, 0));
  EXPECT_EQ(virtualRecord[0], 0);  // open tori come before the true edges
  EXPECT_LT(virtualRecord, r);
}

TEST(CompoundNormalForm, TableAtomsComeFirstByTheirCodes) {
  TScopedModelHeap heap;
  TObjectTable t;
  THandle s = SeifertAtom(t, kBaseAnnulus, {{2, 1}});
  THandle later(t.NewAtom(kExceptionalAtom));
  THandle earlier(t.NewAtom(kExceptionalAtom));
  TMoleculeVertex::SetTriple(later, {9, 0, 0});
  TMoleculeVertex::SetTriple(earlier, {3, 0, 0});
  Glue(t, later, s, 2, 1, 1, 0);
  Glue(t, earlier, s, 2, 1, 1, 0);
  NormalizeCompound(t);
  const std::vector<THandle> vertices = MoleculeVertices(t);
  EXPECT_EQ(vertices[0].Object(), earlier.Object());
  EXPECT_EQ(vertices[1].Object(), later.Object());
  EXPECT_EQ(vertices[2].Object(), s.Object());
  // Each edge now runs to its table atom, its gluing inverted.
  for (const THandle& e : MoleculeEdges(t)) {
    EXPECT_EQ(TMoleculeVertex::AtomType(TEdge::End(e, 2)), kExceptionalAtom);
    EXPECT_EQ(TMoleculeEdge::GluingQuad(e), (TIntQuad{0, 1, 1, -2}));
  }
}

// The twisted I-bundle over the Klein bottle, fibred over the Moebius band
// with the pair (1, 0), is fibred again over the disc with two fibres of
// order 2; its gluing M becomes (0 -1; 1 1) M when it is end 2 of its edge.
TEST(CompoundNormalForm, APieceOverTheMoebiusBandIsFibredOverTheDisc) {
  TScopedModelHeap heap;
  TObjectTable t;
  THandle disc = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
  THandle mobius = SeifertAtom(t, kBaseMobiusBand, {{1, 0}});
  THandle e = Glue(t, disc, mobius, 2, 1, 1, 0);
  NormalizeCompound(t);
  EXPECT_EQ(TMoleculeVertex::Classify(mobius), kBaseDisk);
  ASSERT_EQ(TMoleculeVertex::PairCount(mobius), 3);
  EXPECT_EQ(TMoleculeVertex::PairComponent(mobius, 0, 0), 2);
  EXPECT_EQ(TMoleculeVertex::PairComponent(mobius, 0, 1), 1);
  EXPECT_EQ(TMoleculeVertex::PairComponent(mobius, 1, 0), 2);
  EXPECT_EQ(TMoleculeVertex::PairComponent(mobius, 1, 1), 1);
  EXPECT_EQ(TMoleculeVertex::PairComponent(mobius, 2, 0), 1);
  EXPECT_EQ(TMoleculeVertex::PairComponent(mobius, 2, 1), 0);
  // (0 -1; 1 1) (2 1; 1 0) = (-1 0; 3 1): its determinant -1 already, so no
  // atom was reversed.
  EXPECT_EQ(TMoleculeEdge::GluingQuad(e), (TIntQuad{-1, 0, 3, 1}));
}

// The atoms are oriented so that every true gluing reverses orientation:
// the first atom of a chain keeps its orientation, and an atom reversed has
// its twists negated and its sections reversed in its gluings.
TEST(CompoundNormalForm, GluingsAreMadeOrientationReversing) {
  TScopedModelHeap heap;
  TObjectTable t;
  THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
  THandle b = SeifertAtom(t, kBaseDisk, {{2, 1}, {5, 2}});
  THandle e = Glue(t, a, b, 1, 1, 1, 2);  // determinant 1
  NormalizeCompound(t);
  EXPECT_EQ(QuadDet(TMoleculeEdge::GluingQuad(e)), -1);
  EXPECT_EQ(TMoleculeEdge::GluingQuad(e), (TIntQuad{-1, -1, 1, 2}));  // b reversed: row 1 negated
  EXPECT_EQ(TMoleculeVertex::PairComponent(a, 1, 1), 1);
  // b's pairs (2, -1), (5, -2) are (2, 1), (5, 3) with the twist (1, -2).
  EXPECT_EQ(TMoleculeVertex::PairComponent(b, 1, 1), 3);
  EXPECT_EQ(TMoleculeVertex::PairComponent(b, 2, 1), -2);
}

// A graph manifold and its mirror image (every twist negated, the gluing's
// off-diagonal entries negated) get one code, and the first presentation's
// molecule is the one kept when the two passes tie.
TEST(CompoundNormalForm, AGraphManifoldAndItsMirrorImageShareTheirCode) {
  TScopedModelHeap heap;
  auto code = [](int s) {
    auto t = std::make_unique<TObjectTable>();
    THandle a = SeifertAtom(*t, kBaseDisk, {{2, s}, {3, s}});
    THandle b = SeifertAtom(*t, kBaseDisk, {{2, s}, {5, 2 * s}});
    Glue(*t, a, b, 1, 2 * s, 1 * s, 1);
    TManifoldDescription d;
    d.SetMolecule(t.release());
    EXPECT_EQ(BuildCompoundCode(d, kCompoundCode), 1);
    return d.GetPieceCode();
  };
  EXPECT_EQ(ComparePieceCodes(code(1), code(-1)), kCodeEqual);
}
