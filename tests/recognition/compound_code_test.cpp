/*
 * Builds small molecules of Seifert atoms glued along tori, hands each to BuildCompoundCode
 * through a manifold description, and compares the resulting piece codes with ComparePieceCodes.
 * Presentations of one graph manifold must get one code: atoms created in another order, edges
 * read from the other end, the mirror image, a shear moved into an obstruction, and random
 * relabellings. Changed fibres, gluings or obstructions must get different codes.
 * NormalizeEdgeGluing is also checked on virtual and true edges, and a virtual atom on a solid
 * torus must be named as the solid torus. Every test opens a TScopedModelHeap before making
 * objects.
 */
#include "recognition/compound_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "molecule_fixture.h"
#include "recognition/edge_gluing_normal_form.h"
#include "recognition/piece_recognition.h"
#include "support/model_heap.h"

namespace {

using TBuilder = std::function<void(TObjectTable&)>;

// The compound code of the molecule a builder makes.
TPieceCode CodeOf(const TBuilder& build, int type = kCompoundCode, int* answer = nullptr) {
  auto table = std::make_unique<TObjectTable>();
  build(*table);
  TManifoldDescription d;
  // release hands the raw table to the description, so the unique_ptr no longer deletes it; it
  // only holds the table while the builder runs.
  d.SetMolecule(table.release());
  const int a = BuildCompoundCode(d, type);
  // The return value is passed out only when asked for: the tests expect 1 when a code is built
  // and 0 for a molecule without edges.
  if (answer != nullptr) *answer = a;
  return d.GetPieceCode();
}

// Two Seifert pieces over the disc glued along their boundaries with a
// gluing that does not match fibres: a graph manifold with one JSJ torus.
void Pair(TObjectTable& t, bool swapOrder, bool reverseEdge, bool mirror) {
  // With s = -1 every twist and both off-diagonal gluing entries change sign, which builds the
  // mirror image.
  const int s = mirror ? -1 : 1;
  auto first = [&] { return SeifertAtom(t, kBaseDisk, {{2, s * 1}, {3, s * 1}}); };
  auto second = [&] { return SeifertAtom(t, kBaseDisk, {{2, s * 1}, {5, s * 2}}); };
  THandle a, b;
  // Creating b first changes only the order the atoms enter the table; the handles a and b keep
  // their roles, so the gluing below is unchanged.
  if (swapOrder) {
    b = second();
    a = first();
  } else {
    a = first();
    b = second();
  }
  // (1 2; 1 1) read from a; its inverse (-1 2; 1 -1) read from b. The mirror
  // image negates the off-diagonal entries.
  if (!reverseEdge)
    Glue(t, a, b, 1, s * 2, s * 1, 1);
  else
    Glue(t, b, a, -1, s * 2, s * 1, -1);
}

}  // namespace

// The reference is the presentation with no flag set, so each of the five cases differs from it in
// at least one way.
TEST(CompoundCode, PresentationsOfOneManifoldGetOneCode) {
  TScopedModelHeap heap;
  const TPieceCode reference = CodeOf([](TObjectTable& t) { Pair(t, false, false, false); });
  ASSERT_EQ(reference.Type(), kCompoundCode);
  struct TCase {
    bool swapOrder, reverseEdge, mirror;
  };
  const TCase cases[] = {{true, false, false}, {false, true, false}, {true, true, false},
                         {false, false, true}, {true, true, true}};
  for (const TCase& c : cases) {
    const TPieceCode code = CodeOf([&](TObjectTable& t) { Pair(t, c.swapOrder, c.reverseEdge, c.mirror); });
    EXPECT_EQ(ComparePieceCodes(code, reference), kCodeEqual)
        << c.swapOrder << c.reverseEdge << c.mirror;
  }
}

TEST(CompoundCode, TwistMovedIntoTheObstructionGivesTheSameCode) {
  TScopedModelHeap heap;
  const TPieceCode reference = CodeOf([](TObjectTable& t) { Pair(t, false, false, false); });
  // A shear of the gluing at a, (1 2; 1 1) (1 0; 1 1) = (3 2; 2 1), with the
  // obstruction of a raised by one (adding the fibre (1, b) at end 1 is the
  // shear by -b): the same manifold.
  const TPieceCode sheared = CodeOf([](TObjectTable& t) {
    THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}, {1, 1}});
    THandle b = SeifertAtom(t, kBaseDisk, {{2, 1}, {5, 2}});
    // (1 2; 1 1) times (1 0; 1 1) gives (1 + 2, 2; 1 + 1, 1) = (3 2; 2 1), paired with the extra
    // fibre (1, 1) on a.
    Glue(t, a, b, 3, 2, 2, 1);
  });
  EXPECT_EQ(ComparePieceCodes(sheared, reference), kCodeEqual);
}

TEST(CompoundCode, DifferentManifoldsGetDifferentCodes) {
  TScopedModelHeap heap;
  const TPieceCode reference = CodeOf([](TObjectTable& t) { Pair(t, false, false, false); });
  const TBuilder others[] = {
      [](TObjectTable& t) {  // another fibre
        THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
        THandle b = SeifertAtom(t, kBaseDisk, {{2, 1}, {7, 2}});
        Glue(t, a, b, 1, 2, 1, 1);
      },
      [](TObjectTable& t) {  // another gluing
        THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}});
        THandle b = SeifertAtom(t, kBaseDisk, {{2, 1}, {5, 2}});
        // (1 3; 0 1) also has determinant 1, but it is not the reference gluing (1 2; 1 1).
        Glue(t, a, b, 1, 3, 0, 1);
      },
      [](TObjectTable& t) {  // the shear with the wrong obstruction
        THandle a = SeifertAtom(t, kBaseDisk, {{2, 1}, {3, 1}, {1, -1}});
        THandle b = SeifertAtom(t, kBaseDisk, {{2, 1}, {5, 2}});
        // This is the shear of the previous test with the fibre (1, -1) instead of (1, 1), so the
        // obstruction moves the wrong way.
        Glue(t, a, b, 3, 2, 2, 1);
      },
  };
  for (const TBuilder& build : others) EXPECT_NE(ComparePieceCodes(CodeOf(build), reference), kCodeEqual);
}

TEST(CompoundCode, VirtualAtomAndSolidTorusAreTheSolidTorus) {
  TScopedModelHeap heap;
  auto table = std::make_unique<TObjectTable>();
  THandle open(table->NewAtom(kVirtualAtom));
  THandle t = SolidTorusAtom(*table, 1, 0);
  // The virtual edge glues the open atom to the solid torus by the identity (1 0; 0 1).
  Glue(*table, open, t, 1, 0, 0, 1, kVirtualMoleculeEdge);
  TManifoldDescription d;
  d.SetMolecule(table.release());
  // With type 11 the code is built, and no molecule vertex is left afterwards.
  ASSERT_EQ(BuildCompoundCode(d, 11), 1);
  EXPECT_EQ(d.GetMolecule()->CountOfKind(kMoleculeVertexKind), 0);
  TOutput out;
  d.PrintPieceName(out);
  EXPECT_STREQ(out.Text(), "Solid torus");
}

TEST(CompoundCode, VirtualEdgeForgetsItsGluing) {
  TScopedModelHeap heap;
  struct TCase {
    int a, e, expected;
  };
  // Each case is {a, e, expected}. In the first three cases the expected value is e reduced into
  // [0, a): 5 mod 1 = 0, -1 mod 3 = 2 and 7 mod 3 = 1. With a = 0 the expected value is 1.
  const TCase cases[] = {{1, 5, 0}, {3, -1, 2}, {3, 7, 1}, {0, 4, 1}};
  for (const TCase& c : cases) {
    TObjectTable table;
    THandle open(table.NewAtom(kVirtualAtom));
    THandle v = SeifertAtom(table, kBaseAnnulus, {{2, 1}});
    TMoleculeVertex::AddPair(v, c.a, c.e);
    THandle e = Glue(table, open, v, 2, 1, 1, 1, kVirtualMoleculeEdge);
    NormalizeEdgeGluing(e, false);
    // Normalizing a virtual edge clears its gluing to all zeros, and the twist pair (a, e) takes
    // the reduced value instead.
    EXPECT_EQ(TMoleculeEdge::GluingQuad(e), (TIntQuad{0, 0, 0, 0}));
    EXPECT_EQ(TMoleculeVertex::PairComponent(v, 1, 1), c.expected) << c.a << " " << c.e;
  }
}

TEST(CompoundCode, TrueEdgeIsShearedIntoRange) {
  TScopedModelHeap heap;
  TObjectTable table;
  THandle a = SeifertAtom(table, kBaseDisk, {{2, 1}, {1, 0}});
  THandle b = SeifertAtom(table, kBaseDisk, {{3, 1}, {1, 0}});
  // (7 3; 9 4) has determinant 28 - 27 = 1. Normalizing must keep that determinant while bringing
  // both diagonal entries into [0, 3).
  THandle e = Glue(table, a, b, 7, 3, 9, 4);
  NormalizeEdgeGluing(e, false);
  const TIntQuad m = TMoleculeEdge::GluingQuad(e);
  EXPECT_GE(m.a, 0);
  EXPECT_LT(m.a, 3);
  EXPECT_GE(m.d, 0);
  EXPECT_LT(m.d, 3);
  EXPECT_EQ(QuadDet(m), 1);
}

TEST(CompoundCode, MoleculeWithoutEdgesIsNotCompound) {
  TScopedModelHeap heap;
  int answer = -1;
  // A single atom over the sphere has no edge at all.
  CodeOf([](TObjectTable& t) { SeifertAtom(t, kBaseSphere, {{2, 1}}); }, kCompoundCode, &answer);
  EXPECT_EQ(answer, 0);
}

TEST(CompoundCode, FreeTorusMakesTheObstructionIrrelevant) {
  // The trefoil exterior: (D^2; (2,1), (3,1)) with an open torus. With the
  // boundary free, the obstruction e is no invariant: any e gives one code,
  // while another fibre gives another.
  TScopedModelHeap heap;
  // exterior(e, q) gives the fibres (2,1) and (q,1) plus the twist (1, e), with its boundary left
  // open through a virtual edge. The test varies e to check the code ignores it, and q to check a
  // different fibre changes the code.
  auto exterior = [](int e, int q) {
    return [=](TObjectTable& t) {
      THandle open(t.NewAtom(kVirtualAtom));
      THandle v = SeifertAtom(t, kBaseDisk, {{2, 1}, {q, 1}, {1, e}});
      Glue(t, open, v, 1, 0, 0, 1, kVirtualMoleculeEdge);
    };
  };
  const TPieceCode reference = CodeOf(exterior(0, 3), 11);
  EXPECT_EQ(reference.Type(), 11);
  EXPECT_EQ(ComparePieceCodes(CodeOf(exterior(5, 3), 11), reference), kCodeEqual);
  EXPECT_EQ(ComparePieceCodes(CodeOf(exterior(-2, 3), 11), reference), kCodeEqual);
  EXPECT_NE(ComparePieceCodes(CodeOf(exterior(0, 5), 11), reference), kCodeEqual);
}

namespace {

// Describes a molecule by atom indices, not handles, so the same molecule can be rebuilt under any
// creation order and any choice of edge directions.
struct TRandomMolecule {
  struct TAtom {
    int base;
    std::vector<std::pair<int, int>> fibres;
  };
  struct TGlue {
    int u, w;
    TIntQuad m;
  };
  std::vector<TAtom> atoms;
  std::vector<TGlue> glues;

  // Builds it with the atoms created in the given order and the chosen edges
  // read from their other end.
  void Build(TObjectTable& t, const std::vector<int>& order, unsigned reverseMask) const {
    // made is indexed by atom index, not by creation order, so each glue finds its atoms whatever
    // order was used.
    std::vector<THandle> made(atoms.size());
    for (int i : order) {
      made[static_cast<std::size_t>(i)] = SeifertAtom(t, atoms[static_cast<std::size_t>(i)].base, {});
      for (const auto& [a, b] : atoms[static_cast<std::size_t>(i)].fibres)
        TMoleculeVertex::AddPair(made[static_cast<std::size_t>(i)], a, b);
    }
    for (std::size_t k = 0; k < glues.size(); ++k) {
      const TGlue& g = glues[k];
      const THandle& u = made[static_cast<std::size_t>(g.u)];
      const THandle& w = made[static_cast<std::size_t>(g.w)];
      // Bit k of reverseMask reverses glue k. The inverse unimodular matrix, read from w to u,
      // describes the same gluing.
      if ((reverseMask >> k) & 1U) {
        TIntQuad inverse;
        QuadInvertUnimodular(inverse, g.m);
        Glue(t, w, u, inverse.a, inverse.b, inverse.c, inverse.d);
      } else {
        Glue(t, u, w, g.m.a, g.m.b, g.m.c, g.m.d);
      }
    }
  }
};

}  // namespace

TEST(CompoundCode, RandomMoleculesKeepTheirCodeUnderRelabelling) {
  TScopedModelHeap heap;
  std::mt19937 random(12345);
  const int primes[] = {2, 3, 5, 7};
  for (int trial = 0; trial < 40; ++trial) {
    // A chain of discs and annuli, glued by (1 k; 1 k+1)-type matrices of
    // determinant -1 and non-matching fibres.
    TRandomMolecule m;
    // The chain has between 2 and 4 atoms.
    const int n = 2 + static_cast<int>(random() % 3);
    for (int i = 0; i < n; ++i) {
      TRandomMolecule::TAtom atom;
      // The end atoms have one edge and are discs. The middle atoms have two edges and are annuli.
      atom.base = i == 0 || i == n - 1 ? kBaseDisk : kBaseAnnulus;
      const int a = primes[random() % 4];
      // The first fibre has a prime order a and a second component in 1..a-1.
      atom.fibres.push_back({a, 1 + static_cast<int>(random() % static_cast<unsigned>(a - 1 > 0 ? a - 1 : 1))});
      // The second fibre has order 11, 12, 14 or 16, so it never matches the first.
      atom.fibres.push_back({primes[random() % 4] + 9, 1});
      m.atoms.push_back(atom);
    }
    for (int i = 0; i + 1 < n; ++i) {
      const int k = 1 + static_cast<int>(random() % 3);
      // (k 1; k+1 1) has determinant k - (k + 1) = -1 for every k from 1 to 3.
      m.glues.push_back({i, i + 1, TIntQuad{k, 1, k + 1, 1}});
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    const TPieceCode reference = CodeOf([&](TObjectTable& t) { m.Build(t, order, 0); });
    ASSERT_EQ(reference.Type(), kCompoundCode);
    // The fixed seed makes every trial repeatable; the creation order and the reverse mask come
    // from the same stream.
    std::shuffle(order.begin(), order.end(), random);
    const unsigned mask = static_cast<unsigned>(random());
    const TPieceCode other = CodeOf([&](TObjectTable& t) { m.Build(t, order, mask); });
    EXPECT_EQ(ComparePieceCodes(other, reference), kCodeEqual) << "trial " << trial;
  }
}
