// Presentations of an entry through the alternatives of its table atoms.
#include "recognition/atom_alternative_presentations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "molecule_fixture.h"
#include "recognition/atom_table.h"
#include "recognition/description_building.h"
#include "recognition/molecule_tools.h"
#include "support/model_heap.h"

namespace {

// A one-torus record with two alternatives: the exterior of a knot, whose
// torus coordinates are those of the record sheared by (1 1; 0 1), and a
// second spine of the atom in the record's own coordinates. The
// presentations are described again through the process-wide table, which
// reads the atom's key there: the record is the seventh, as Q3_5 is there, a
// record without alternatives of its own, and so is the ninth (Q3_7).
const std::string kTableText =
    "%*** Q2_1 sigA\r\n1 2\r\n%*** End of Q2_1\r\n"
    "%*** Q2_2 sigB\r\n1 2\r\n%*** End of Q2_2\r\n"
    "%*** Q3_1 sigC\r\n1 2\r\n%*** End of Q3_1\r\n"
    "%*** Q3_2 sigD\r\n1 2\r\n%*** End of Q3_2\r\n"
    "%*** Q3_3 sigE\r\n1 2\r\n%*** End of Q3_3\r\n"
    "%*** Q3_4 sigF\r\n1 2\r\n%*** End of Q3_4\r\n"
    "%*** Q3_5 sigG\r\n%Name=\"m004\"\r\n"
    "%Next={Type3| K4_1: Free (1 1) (0 1)}\r\n"
    "%Next={Type1| {1 -3 2 -1 3 -4} {1 -4 2 -3 4 -2} 1: Free (1 0) (0 1)}\r\n"
    "1 2\r\n%*** End of Q3_5\r\n"
    "%*** Q3_6 sigH\r\n1 2\r\n%*** End of Q3_6\r\n"
    "%*** Q3_7 sigI\r\n%Name=\"m003\"\r\n1 2\r\n%*** End of Q3_7\r\n";
constexpr int kRecordWithAlternatives = 7;
constexpr int kRecordWithout = 9;

// A table atom of the record with the index, filled along (p, q): the atom
// is end 2 of the filling's edge, whose gluing is the identity.
struct TFilledAtom {
  explicit TFilledAtom(int index, int p, int q) {
    atom = THandle(molecule.NewAtom(kExceptionalAtom));
    TMoleculeVertex::SetTriple(atom, TAtomTriple{index, 0, 0});
    edge = Glue(molecule, SolidTorusAtom(molecule, p, q), atom, 1, 0, 0, 1);
  }
  TObjectTable molecule;
  THandle atom, edge;
};

std::vector<const TManifoldDescription*> Derived(const TManifoldDescription& node) {
  std::vector<const TManifoldDescription*> list;
  for (const TManifoldDescription* p = node.GetNextPresentation(); p != nullptr; p = p->GetNextPresentation())
    list.push_back(p);
  return list;
}

}  // namespace

// Every alternative of the atom's record becomes a presentation, its key
// that of the alternative and its gluing carried into the alternative's
// coordinates; the filling keeps its slope.
TEST(AtomAlternativePresentations, EachAlternativeOfTheRecordBecomesAPresentation) {
  std::string error;
  const TAtomTable table = TAtomTable::FromText(kTableText, error);
  ASSERT_EQ(error, "");
  TScopedModelHeap heap;
  TFilledAtom filled(kRecordWithAlternatives, 5, 1);
  TManifoldDescription node;
  BuildFromSpine(node, filled.molecule, -1, TOptionValues());
  ASSERT_NE(node.GetMolecule(), nullptr);
  EXPECT_EQ(ClassifyByAtoms(node, table, TOptionValues()), 2);
  const std::vector<const TManifoldDescription*> derived = Derived(node);
  ASSERT_EQ(derived.size(), 2u);
  struct TExpected {
    int subIndex;
    TIntQuad gluing;
  };
  const TExpected expected[] = {{1, {1, 1, 0, 1}}, {2, {1, 0, 0, 1}}};
  for (std::size_t i = 0; i < derived.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(derived[i]->GetMolecule(), nullptr);
    TObjectHeader* atom = nullptr;
    for (const THandle& v : MoleculeVertices(*derived[i]->GetMolecule()))
      if (TMoleculeVertex::AtomType(v) == kExceptionalAtom) atom = v;
    ASSERT_NE(atom, nullptr);
    TAtomTriple key;
    ASSERT_NE(TMoleculeVertex::Triple(atom, key), 0);
    EXPECT_EQ(key.first, kRecordWithAlternatives);
    EXPECT_EQ(key.second, expected[i].subIndex);
    TObjectHeader* edge = TVertex::EdgeAt(atom, 0).Object();
    TObjectHeader* far = TEdge::End(edge, 1).Object();
    EXPECT_EQ(TMoleculeVertex::PairComponent(far, 0, 0), 5);
    EXPECT_EQ(TMoleculeVertex::PairComponent(far, 0, 1), 1);
    EXPECT_EQ(TMoleculeEdge::GluingQuad(edge), expected[i].gluing);
  }
}

// A record without alternatives, a spine record and a molecule without table
// atoms add nothing.
TEST(AtomAlternativePresentations, NothingWithoutAlternatives) {
  std::string error;
  const TAtomTable table = TAtomTable::FromText(kTableText, error);
  ASSERT_EQ(error, "");
  TScopedModelHeap heap;
  TFilledAtom filled(kRecordWithout, 5, 1);
  TManifoldDescription node;
  BuildFromSpine(node, filled.molecule, -1, TOptionValues());
  EXPECT_EQ(ClassifyByAtoms(node, table, TOptionValues()), 0);
  EXPECT_EQ(node.GetNextPresentation(), nullptr);
  TObjectTable seifert;
  SeifertAtom(seifert, kBaseSphere, {{2, 1}, {3, 1}, {5, -4}});
  TManifoldDescription plain;
  BuildFromSpine(plain, seifert, -1, TOptionValues());
  EXPECT_EQ(ClassifyByAtoms(plain, table, TOptionValues()), 0);
  TManifoldDescription empty;
  EXPECT_EQ(ClassifyByAtoms(empty, table, TOptionValues()), 0);
}
